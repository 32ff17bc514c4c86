#pragma once
// The general clipboard, modelled as the system's pasteboard: an ordered list
// of items, each holding ordered representations (a type and its bytes), and
// a change count that moves whenever anyone writes or clears it. Logic keeps
// pasteboard snapshots as plain values of these types and compares change
// counts to notice that another application copied something.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/published.h"
#include "platform/pasteboard_reads.h"

namespace wf {

// The representations the application reads and writes by name. Any other
// type is carried through unchanged (a snapshot of an image is restored as
// that image).
namespace PasteboardType {
inline constexpr std::string_view string = "text/plain";  // UTF-8 text
inline constexpr std::string_view html = "text/html";     // UTF-8 HTML
inline constexpr std::string_view rtf = "text/rtf";
}  // namespace PasteboardType

// One representation of an item. `data` is absent when the item declares the
// type but its bytes cannot be read (promised data that never arrived); a
// snapshot leaves such a type out.
struct PasteboardRepresentation {
  std::string type;
  std::optional<std::string> data;
  friend bool operator==(const PasteboardRepresentation&, const PasteboardRepresentation&) = default;
};

struct PasteboardItem {
  std::vector<PasteboardRepresentation> representations;  // in the item's type order

  // An item with one readable representation.
  static PasteboardItem of(std::string_view type, std::string data) {
    PasteboardItem item;
    item.representations.push_back({std::string(type), std::move(data)});
    return item;
  }

  std::vector<std::string> types() const {
    std::vector<std::string> result;
    for (const auto& r : representations) result.push_back(r.type);
    return result;
  }

  // The bytes of `type`; absent when the item lacks the type or its bytes
  // cannot be read.
  std::optional<std::string> data(std::string_view type) const {
    for (const auto& r : representations)
      if (r.type == type) return r.data;
    return std::nullopt;
  }

  // Replaces the bytes of `type` in place, or appends it as the last type.
  void setData(std::string_view type, std::string bytes) {
    for (auto& r : representations)
      if (r.type == type) {
        r.data = std::move(bytes);
        return;
      }
    representations.push_back({std::string(type), std::move(bytes)});
  }

  friend bool operator==(const PasteboardItem&, const PasteboardItem&) = default;
};

// What a read of every item found.
struct PasteboardContents {
  std::vector<PasteboardItem> items;
  // Every type the holder listed was asked for and answered (an answer may
  // be that it cannot give the type: its data is then absent). False when
  // the holder did not answer within the action's time, or had not before,
  // or gave more than a read keeps: `items` then holds only what arrived,
  // which is not all the pasteboard holds.
  bool whole = true;
  friend bool operator==(const PasteboardContents&, const PasteboardContents&) = default;
};

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;

  // Moves on every write and every clear, ours or another application's.
  // Only equality with an earlier reading means anything.
  virtual std::int64_t changeCount() const = 0;

  // Every item in order; no items when the pasteboard holds nothing.
  PasteboardContents items(const PasteboardReads& reads) const;

  // The bytes of `type` from the first item that has it.
  std::optional<std::string> data(std::string_view type, const PasteboardReads& reads) const;

  // The plain string: the first item's text representation, if any.
  std::optional<std::string> string(const PasteboardReads& reads) const;

  // Removes every item.
  virtual void clearContents() = 0;

  // Sets one representation on the first item (creating the item on an
  // empty pasteboard); a type already there is replaced. Several writes
  // after a clear therefore build one item.
  virtual void setData(std::string_view type, std::string data) = 0;

  void setString(std::string_view text) { setData(PasteboardType::string, std::string(text)); }

  // Appends the items after those already there (after a clear: exactly
  // these items). Representations without data are skipped, and so is an
  // item left with none.
  virtual void writeItems(const std::vector<PasteboardItem>& items) = 0;

  // Reads of a paste. Where the clipboard learns when another application
  // reads what we wrote (an X11 clipboard owner serves each request
  // itself), it says so here and calls the handlers on the main thread for
  // each read of our data by the application receiving the paste (not for
  // the list of formats, not for a clipboard manager's copy): the user's
  // contents can come back as soon as the paste is taken. Where it cannot
  // tell (the macOS model, the fake by default) the handlers never run and
  // a paste waits a fixed time instead.
  virtual bool reportsPasteReads() const { return false; }
  virtual Subscription onPasteRead(std::function<void()> handler) {
    (void)handler;
    return {};
  }

 protected:
  // Who holds the contents now. A backend that cannot tell answers
  // `ourselves`: its reads are then not bounded.
  enum class Holder { ourselves, anotherProgram };
  virtual Holder holder() const = 0;

  // The reads themselves, of what `holder` holds. Reads of another
  // program's contents charge `reads` with each wait (PasteboardReads::spend)
  // and give up when an answer takes longer than it has left
  // (PasteboardReads::timeOut); they are only made while something is left.
  virtual PasteboardContents readItems(Holder holder, const PasteboardReads& reads) const = 0;
  virtual std::optional<std::string> readData(Holder holder, std::string_view type,
                                              const PasteboardReads& reads) const = 0;
  virtual std::optional<std::string> readString(Holder holder, const PasteboardReads& reads) const = 0;

 private:
  // Runs `read` unless another program holds the contents and must not be
  // asked (the action's time is spent, or it did not answer before), in
  // which case the answer is `nothing`.
  template <class Result, class Read>
  Result bounded(const PasteboardReads& reads, Result nothing, const Read& read) const;

  // The change count at which another program last did not answer in time.
  mutable std::optional<std::int64_t> silentHolder_;
};

}  // namespace wf
