/*
 * Lists the occurrences of an iCalendar text's events within a time window, worked out with
 * libical. Events are grouped by UID; each group's moved occurrences are taken first, then its
 * master is expanded by its rule, leaving out the excluded and replaced starts. Times keep their
 * own zone while a rule runs and are compared as instants. The component pointers are borrowed
 * from the parsed root, which must outlive the expansion.
 */
#include "tests/support/ical_reference_occurrences.h"

#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>

namespace wf::test {

namespace {

// `shown` is the zone that gives dates and zoneless times their instant.
struct Reader {
  icalcomponent* root;
  icaltimezone* shown;

  icaltimezone* zoneNamed(const char* tzid) const {
    if (!tzid) return nullptr;
    // A zone defined in the text wins over libical's built-in one of the same name. If neither
    // exists the time stays without a zone and is read in `shown`.
    if (auto* zone = icalcomponent_get_timezone(root, tzid)) return zone;
    return icaltimezone_get_builtin_timezone(tzid);
  }

  // The property's time with the zone its TZID names attached.
  icaltimetype timeOf(icalproperty* property, icaltimetype value) const {
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
      value = icaltime_set_timezone(&value, zoneNamed(icalparameter_get_tzid(tzid)));
    }
    return value;
  }

  // A date becomes midnight in the shown zone: 10 June 2024 in Europe/Berlin is 2024-06-09T22:00Z.
  Date instant(icaltimetype time) const {
    if (time.is_date) {
      time.is_date = 0;
      time.hour = time.minute = time.second = 0;
      return Date::fromUnix(static_cast<double>(icaltime_as_timet_with_zone(time, shown)));
    }
    if (icaltime_is_utc(time)) return Date::fromUnix(static_cast<double>(icaltime_as_timet(time)));
    const icaltimezone* zone = time.zone ? time.zone : shown;
    return Date::fromUnix(static_cast<double>(icaltime_as_timet_with_zone(time, zone)));
  }
};

// `master` stays null when the text holds only moved occurrences of a UID; of several masters the
// last one counts.
struct Series {
  icalcomponent* master = nullptr;
  std::vector<icalcomponent*> moved;
};

// Handles DTSTART, DTEND, RECURRENCE-ID and EXDATE only: any other kind would reach the EXDATE
// getter. Empty when the event lacks the property; callers rely on DTSTART being there.
std::optional<icaltimetype> propertyTime(const Reader& reader, icalcomponent* event, icalproperty_kind kind) {
  icalproperty* property = icalcomponent_get_first_property(event, kind);
  if (!property) return std::nullopt;
  icaltimetype value = kind == ICAL_DTSTART_PROPERTY       ? icalproperty_get_dtstart(property)
                       : kind == ICAL_DTEND_PROPERTY       ? icalproperty_get_dtend(property)
                       : kind == ICAL_RECURRENCEID_PROPERTY ? icalproperty_get_recurrenceid(property)
                                                            : icalproperty_get_exdate(property);
  return reader.timeOf(property, value);
}

// Where the event's first occurrence ends: its DURATION after its start
// (which wins over DTEND, as it does for the calendar service), else its
// DTEND.
std::optional<icaltimetype> firstEndOf(const Reader& reader, icalcomponent* event, icaltimetype firstStart) {
  if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
    const icaldurationtype lasting = icalproperty_get_duration(duration);
    // A negative duration counts as none, so the end never comes before the start.
    if (lasting.is_neg) return firstStart;
    return icaltime_add(firstStart, lasting);
  }
  return propertyTime(reader, event, ICAL_DTEND_PROPERTY);
}

// One occurrence starting at `start` (a time of the event's own zone) of an
// event lasting like `event` does.
ReferenceOccurrence occurrence(const Reader& reader, icalcomponent* event, icaltimetype start) {
  // The length is measured on the event's own first start and end, then applied to `start`.
  const icaltimetype firstStart = *propertyTime(reader, event, ICAL_DTSTART_PROPERTY);
  const auto firstEnd = firstEndOf(reader, event, firstStart);
  ReferenceOccurrence found;
  found.uid = icalcomponent_get_uid(event);
  const char* summary = icalcomponent_get_summary(event);
  found.title = summary ? summary : "";
  found.isAllDay = start.is_date;
  found.start = reader.instant(start);
  if (start.is_date) {
    // DTEND is the day after the last one: from the 10th to the 12th is two days, so the end
    // becomes 23:59:59 on the 11th. A missing end, or one on the same day, counts as one day.
    const int days = firstEnd ? icaldurationtype_as_int(icaltime_subtract(*firstEnd, firstStart)) / 86400 : 1;
    icaltimetype last = start;
    // Moves by calendar days before turning into an instant, so a day of 23 or 25 hours still ends
    // at midnight.
    icaltime_adjust(&last, std::max(days, 1), 0, 0, 0);
    found.end = reader.instant(last).adding(-1);
  } else {
    // Elapsed time between instants, so 09:00 to 10:30 is 5400 seconds even if the two ends name
    // different zones. Without an end the length is zero.
    const double length = firstEnd ? reader.instant(*firstEnd).timeIntervalSince(reader.instant(firstStart)) : 0;
    found.end = found.start.adding(length);
  }
  return found;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ReferenceOccurrence& o) {
  auto stamp = [](Date date) {
    std::time_t seconds = static_cast<std::time_t>(date.unixSeconds());
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&seconds));
    return std::string(text);
  };
  return out << o.uid << " \"" << o.title << "\" " << stamp(o.start) << ".." << stamp(o.end)
             << (o.isAllDay ? " all-day" : "");
}

std::vector<ReferenceOccurrence> referenceOccurrences(const std::string& ics, Date start, Date end,
                                                      const std::string& shownIn) {
  icalcomponent* root = icalparser_parse_string(ics.c_str());
  if (!root) throw std::invalid_argument("not an iCalendar text");
  Reader reader{root, icaltimezone_get_builtin_timezone(shownIn.c_str())};
  if (!reader.shown) throw std::invalid_argument("unknown zone " + shownIn);

  std::map<std::string, Series> byUID;
  for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
       event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
    Series& series = byUID[icalcomponent_get_uid(event)];
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
      series.moved.push_back(event);
    } else {
      series.master = event;
    }
  }

  std::vector<ReferenceOccurrence> found;
  auto keep = [&](const ReferenceOccurrence& o) {
    // The window includes its start but not its end. For 10:00 to 11:00, an event ending at 10:00
    // is out, while one without length is in at 10:00 and out at 11:00.
    const bool overlaps = o.start == o.end ? (o.start >= start && o.start < end) : (o.start < end && o.end > start);
    if (overlaps) found.push_back(o);
  };
  // Iterating further than this past the window finds nothing it needs.
  const Date iterateUntil = end.adding(86400.0 * 7);

  for (auto& [uid, series] : byUID) {
    std::vector<Date> replaced;
    for (icalcomponent* moved : series.moved) {
      // Remembers the start it stands in for, so the master's expansion skips it. The moved
      // occurrence itself is judged by its new time, wherever the old one was.
      replaced.push_back(reader.instant(*propertyTime(reader, moved, ICAL_RECURRENCEID_PROPERTY)));
      keep(occurrence(reader, moved, *propertyTime(reader, moved, ICAL_DTSTART_PROPERTY)));
    }
    if (!series.master) continue;
    icalcomponent* master = series.master;
    const icaltimetype first = *propertyTime(reader, master, ICAL_DTSTART_PROPERTY);
    std::vector<Date> excluded;
    for (icalproperty* exdate = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY)) {
      // Kept as instants, so an exclusion written in UTC still matches a start given in a named
      // zone.
      excluded.push_back(reader.instant(reader.timeOf(exdate, icalproperty_get_exdate(exdate))));
    }
    auto add = [&](icaltimetype at) {
      const Date instant = reader.instant(at);
      if (std::find(excluded.begin(), excluded.end(), instant) != excluded.end()) return;
      if (std::find(replaced.begin(), replaced.end(), instant) != replaced.end()) return;
      keep(occurrence(reader, master, at));
    };
    icalproperty* rule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY);
    // Without a rule the start is the only occurrence, still subject to the exclusions.
    if (!rule) {
      add(first);
      continue;
    }
    // The rule runs on the start's local time, so a daily 09:00 stays at 09:00 when the clocks
    // change.
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), first);
    for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(iterator)) {
      // Gives the iterator's time the series' zone again, as instant() would otherwise read a
      // zoneless time in the shown zone.
      next = icaltime_set_timezone(&next, first.zone);
      // Ends rules that have neither COUNT nor UNTIL; starts come in rising order, so nothing
      // later can fall in the window.
      if (reader.instant(next) >= iterateUntil) break;
      add(next);
    }
    icalrecur_iterator_free(iterator);
  }
  // Only now, since the groups above point into the tree.
  icalcomponent_free(root);
  // Makes the order independent of UIDs and of moved occurrences having been added first.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace wf::test
