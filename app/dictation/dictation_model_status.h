#pragma once
// The speech model's status as the settings show it, and the one table that
// moves it: every change of the store's status goes through applying().
#include <string>

#include "app/dictation/dictation_model_event.h"

namespace wf {

class DictationModelStatus {
 public:
  enum class Kind { downloading, failed, notDownloaded, preparing, ready };

  static DictationModelStatus downloading(double fraction) { return {Kind::downloading, fraction, {}}; }
  static DictationModelStatus failed(std::string reason) { return {Kind::failed, 0, std::move(reason)}; }
  static DictationModelStatus notDownloaded() { return {Kind::notDownloaded, 0, {}}; }
  static DictationModelStatus preparing() { return {Kind::preparing, 0, {}}; }
  static DictationModelStatus ready() { return {Kind::ready, 0, {}}; }

  Kind kind() const { return kind_; }
  // downloading: how much is done, 0...1.
  double fraction() const { return fraction_; }
  // failed: what went wrong, for the user.
  const std::string& reason() const { return reason_; }

  // The status line of the settings.
  std::string text() const;

  // The status after `event`; a pair the table does not list leaves the
  // status as it is.
  DictationModelStatus applying(const DictationModelEvent& event) const;

  friend bool operator==(const DictationModelStatus&, const DictationModelStatus&) = default;

 private:
  DictationModelStatus(Kind kind, double fraction, std::string reason)
      : kind_(kind), fraction_(fraction), reason_(std::move(reason)) {}
  Kind kind_;
  double fraction_;
  std::string reason_;
};

}  // namespace wf
