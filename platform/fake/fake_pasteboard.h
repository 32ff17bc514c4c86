#pragma once
// An in-memory pasteboard with the system's rules: several items, ordered
// types, and a change count that moves on every clear and every write. A
// test plays the other applications with the simulate... operations.
//
// Contents written by another application are held by it, and it may be
// slow to answer: each request of a read (the list of types, then each
// type) takes the time the test gave it, charged to the action's reads
// and, given a scheduler, passed on the virtual clock while the main
// thread waits. Contents we wrote answer at once.
#include <limits>

#include "platform/fake/manual_scheduler.h"
#include "platform/pasteboard.h"

namespace wf {

class FakePasteboard : public Pasteboard {
 public:
  // How the application holding the contents answers each request:
  // seconds until it answers the list of types, and each type's bytes.
  struct Answers {
    double listing = 0;
    double eachType = 0;
  };
  // An application that does not answer.
  static constexpr double never = std::numeric_limits<double>::infinity();

  FakePasteboard() = default;
  // Starts holding `items`, written by another application (which answers
  // reads as `answers` says), with change count 0.
  explicit FakePasteboard(std::vector<PasteboardItem> items) : items_(std::move(items)) {}
  FakePasteboard(std::vector<PasteboardItem> items, Answers answers) : items_(std::move(items)), answers_(answers) {}

  std::int64_t changeCount() const override { return changeCount_; }
  void clearContents() override;
  void setData(std::string_view type, std::string data) override;
  void writeItems(const std::vector<PasteboardItem>& items) override;
  bool reportsPasteReads() const override { return reportsPasteReads_; }
  Subscription onPasteRead(std::function<void()> handler) override { return pasteReads_.add(std::move(handler)); }

  // The reads of the seam, and for a test's checks what the pasteboard
  // holds now, as the application receiving a paste would read it (no
  // waiting, no action).
  using Pasteboard::data;
  using Pasteboard::items;
  using Pasteboard::string;
  std::vector<PasteboardItem> items() const { return items_; }
  std::optional<std::string> data(std::string_view type) const;
  std::optional<std::string> string() const { return data(PasteboardType::string); }

  // Another application replaced the contents (as a copy does): the items
  // become `items` and the change count moves. It answers reads as
  // `answers` says.
  void simulateOtherAppWrite(std::vector<PasteboardItem> items, Answers answers);
  void simulateOtherAppWrite(std::vector<PasteboardItem> items) { simulateOtherAppWrite(std::move(items), Answers()); }
  // Another application copied plain text.
  void simulateOtherAppCopy(std::string_view text, Answers answers);
  void simulateOtherAppCopy(std::string_view text) { simulateOtherAppCopy(text, Answers()); }

  // Reads that wait hold the main thread on this scheduler's clock.
  void waitOn(ManualScheduler& scheduler) { scheduler_ = &scheduler; }
  // Requests another application was asked (the list of types counts as
  // one), and the seconds our reads waited for answers, in all.
  int requestsToOthers() const { return requestsToOthers_; }
  double waitedSeconds() const { return waitedSeconds_; }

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

 protected:
  Holder holder() const override { return ours_ ? Holder::ourselves : Holder::anotherProgram; }
  PasteboardContents readItems(Holder holder, const PasteboardReads& reads) const override;
  std::optional<std::string> readData(Holder holder, std::string_view type,
                                      const PasteboardReads& reads) const override;
  std::optional<std::string> readString(Holder holder, const PasteboardReads& reads) const override;

 private:
  void bump() { ++changeCount_; }
  void ownWrite();
  // One request to the holder, answered after `seconds`; false when the
  // reads could not wait that long.
  bool ask(double seconds, const PasteboardReads& reads) const;
  std::vector<PasteboardItem> items_;
  std::int64_t changeCount_ = 0;
  int ownWrites_ = 0;
  bool ours_ = false;
  Answers answers_;
  ManualScheduler* scheduler_ = nullptr;
  mutable int requestsToOthers_ = 0;
  mutable double waitedSeconds_ = 0;
  bool reportsPasteReads_ = false;
  detail::Slots<> pasteReads_;
};

}  // namespace wf
