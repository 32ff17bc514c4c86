#pragma once
// Another program's selection as Qt's clipboard presents it, read through
// X11SelectionReader within an action's reads: the same formats (the
// owner's targets under Qt's names, X11SelectionFormats) and the same
// bytes and text for each, so that what an ordinary owner gives is what Qt
// gave; only the waiting differs. Each target is asked for when first
// read, once: an owner that did not answer in time is not asked again
// within the reads.
//
// What it keeps of the answers is bounded (maximumBytes in all, at most
// maximumTargets formats); past a bound, as after a read that timed out,
// it is not whole().
//
// Main thread only.
#include <QMimeData>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/pasteboard_reads.h"

namespace wf {

class X11SelectionReader;

class X11SelectionMimeData : public QMimeData {
 public:
  static constexpr std::size_t maximumBytes = std::size_t(256) << 20;
  static constexpr std::size_t maximumTargets = 1024;

  // Asks the selection's owner, if any, for the list of its targets.
  X11SelectionMimeData(X11SelectionReader& reader, unsigned long selection, PasteboardReads reads);

  QStringList formats() const override;
  bool hasFormat(const QString& format) const override;

  // Whether every read so far came whole: the owner answered in time, and
  // within the bounds.
  bool whole() const { return whole_; }

 protected:
  QVariant retrieveData(const QString& format, QMetaType type) const override;

 private:
  // The bytes of `target`, asked for once: null when the owner gave none.
  QByteArray fetch(const std::string& target) const;
  // `format` as the xcb platform hands it to QMimeData.
  QVariant converted(const QString& format, QMetaType type) const;

  X11SelectionReader& reader_;
  unsigned long selection_;
  PasteboardReads reads_;
  bool owned_ = false;
  std::vector<unsigned long> atoms_;
  std::vector<std::string> targets_;  // their names, in the owner's order
  mutable std::map<std::string, QByteArray> fetched_;
  mutable bool whole_ = true;
  mutable std::size_t bytesLeft_ = maximumBytes;
};

}  // namespace wf
