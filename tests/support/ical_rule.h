#pragma once
// A recurrence rule read from its text ("FREQ=...;...") as a calendar
// file's RRULE line is read: through a property, which owns what the rule
// points to, as the program reads rules. libical's reading of a bare rule
// (i_cal_recurrence_new_from_string) never frees the calendar name an
// RSCALE part gives.
#include <libecal/libecal.h>

#include <string>

namespace wf::test {

class IcalRule {
 public:
  explicit IcalRule(const std::string& text);
  ~IcalRule();
  IcalRule(const IcalRule&) = delete;
  IcalRule& operator=(const IcalRule&) = delete;

  // Null when the text is no rule.
  ICalRecurrence* get() const { return rule_; }

 private:
  ICalProperty* property_ = nullptr;
  ICalRecurrence* rule_ = nullptr;
};

}  // namespace wf::test
