#pragma once
// An in-memory pasteboard with the system's rules: several items, ordered
// types, and a change count that moves on every clear and every write. A
// test plays the other applications with the simulate... operations.
#include "platform/pasteboard.h"

namespace wf {

class FakePasteboard : public Pasteboard {
 public:
  FakePasteboard() = default;
  // Starts holding `items`, with change count 0.
  explicit FakePasteboard(std::vector<PasteboardItem> items) : items_(std::move(items)) {}

  std::int64_t changeCount() const override { return changeCount_; }
  std::vector<PasteboardItem> items() const override { return items_; }
  std::optional<std::string> data(std::string_view type) const override;
  std::optional<std::string> string() const override { return data(PasteboardType::string); }
  void clearContents() override;
  void setData(std::string_view type, std::string data) override;
  void writeItems(const std::vector<PasteboardItem>& items) override;
  bool reportsPasteReads() const override { return reportsPasteReads_; }
  Subscription onPasteRead(std::function<void()> handler) override { return pasteReads_.add(std::move(handler)); }

  // Another application replaced the contents (as a copy does): the items
  // become `items` and the change count moves.
  void simulateOtherAppWrite(std::vector<PasteboardItem> items);
  // Another application copied plain text.
  void simulateOtherAppCopy(std::string_view text);

  // Plays a clipboard that sees the receiving application read a paste
  // (off by default: the macOS model, where a paste waits a fixed time).
  void setReportsPasteReads(bool reports) { reportsPasteReads_ = reports; }
  // The receiving application reads what we wrote.
  void simulatePasteRead() { pasteReads_.emit(); }

  // The notice of a change that happened before our last write, told only
  // after it (on X11 the owner change reaches the clipboard's connection
  // later than a key event reaches another): the count moves, the contents
  // stay.
  void simulateLateChangeNotice() { bump(); }

  // How many clears and writes this process made.
  int ownWrites() const { return ownWrites_; }

 private:
  void bump() { ++changeCount_; }
  std::vector<PasteboardItem> items_;
  std::int64_t changeCount_ = 0;
  int ownWrites_ = 0;
  bool reportsPasteReads_ = false;
  detail::Slots<> pasteReads_;
};

}  // namespace wf
