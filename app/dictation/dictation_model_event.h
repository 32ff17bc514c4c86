/*
 * Carries one happening as a plain value: a kind with the text or number that belongs to it. The
 * named functions build each event and leave the unused fields empty or zero, so a reader looks at
 * the kind before it looks at the message or the fraction.
 */
#pragma once
// What happens to the speech model: the inputs of its status table.
#include <string>

namespace wf {

struct DictationModelEvent {
  enum class Kind {
    insufficientSpace,
    progress,
    failed,
    downloadStarted,
    downloadFinished,
    loadStarted,
    loadFinished,
    loadCancelled,
    deleted,
    // The model's files could not be removed.
    deleteFailed,
  };
  Kind kind;
  // insufficientSpace, failed, deleteFailed.
  std::string message;
  // progress.
  double fraction = 0;

  static DictationModelEvent insufficientSpace(std::string m) { return {Kind::insufficientSpace, std::move(m), 0}; }
  // The number is kept as given, without a range check. The status table clamps it, so 1.4 is
  // accepted here and becomes 1 there.
  static DictationModelEvent progress(double f) { return {Kind::progress, {}, f}; }
  static DictationModelEvent failed(std::string m) { return {Kind::failed, std::move(m), 0}; }
  static DictationModelEvent downloadStarted() { return {Kind::downloadStarted, {}, 0}; }
  static DictationModelEvent downloadFinished() { return {Kind::downloadFinished, {}, 0}; }
  static DictationModelEvent loadStarted() { return {Kind::loadStarted, {}, 0}; }
  static DictationModelEvent loadFinished() { return {Kind::loadFinished, {}, 0}; }
  static DictationModelEvent loadCancelled() { return {Kind::loadCancelled, {}, 0}; }
  static DictationModelEvent deleted() { return {Kind::deleted, {}, 0}; }
  static DictationModelEvent deleteFailed(std::string m) { return {Kind::deleteFailed, std::move(m), 0}; }
};

}  // namespace wf
