/*
 * Reads a rule by wrapping its text in an RRULE property, then releases the rule before its
 * property.
 */
#include "tests/support/ical_rule.h"

namespace wf::test {

IcalRule::IcalRule(const std::string& text)
    : property_(i_cal_property_new_from_string(("RRULE:" + text).c_str())),
      rule_(property_ ? i_cal_property_get_rrule(property_) : nullptr) {}

IcalRule::~IcalRule() {
  if (rule_) g_object_unref(rule_);
  if (property_) g_object_unref(property_);
}

}  // namespace wf::test
