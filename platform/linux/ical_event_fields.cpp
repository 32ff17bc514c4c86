/*
 * Copies the texts and people of an event component into strings the result owns. Single texts go
 * straight through `text`; organizer and attendees share `participant`, which is handed the getter
 * for its kind of property. Each property comes back as a reference the caller owns, so a GRef
 * adopts it and releases it.
 */
#include "platform/linux/ical_event_fields.h"

#include "platform/linux/glib_ref.h"

namespace wf {

namespace {

// Null and "" both become nullopt, so callers have one absent state to test.
std::optional<std::string> text(const char* value) {
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The property's CN parameter and its value, read by `valueOf`.
CalendarParticipant participant(ICalProperty* property, const char* (*valueOf)(ICalProperty*)) {
  CalendarParticipant person;
  auto name = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(property, I_CAL_CN_PARAMETER));
  if (name) person.name = text(i_cal_parameter_get_cn(name.get()));
  person.url = text(valueOf(property));
  return person;
}

}  // namespace

CalendarEventDetails icalEventFields(ICalComponent* component) {
  CalendarEventDetails event;
  event.externalIdentifier = text(i_cal_component_get_uid(component));
  event.eventIdentifier = event.externalIdentifier;
  event.title = text(i_cal_component_get_summary(component));
  event.location = text(i_cal_component_get_location(component));
  event.notes = text(i_cal_component_get_description(component));

  if (auto url = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY))) {
    event.url = text(i_cal_property_get_url(url.get()));
  }
  if (auto organizer =
          GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, I_CAL_ORGANIZER_PROPERTY))) {
    event.organizer = participant(organizer.get(), i_cal_property_get_organizer);
  }
  // The component itself keeps the position of this walk, so the body must not start another
  // property walk on it.
  for (auto attendee =
           GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY));
       attendee;
       attendee = GRef<ICalProperty>::adopt(i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY))) {
    event.attendees.push_back(participant(attendee.get(), i_cal_property_get_attendee));
  }
  return event;
}

}  // namespace wf
