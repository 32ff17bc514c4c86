/*
 * Turns a timeline entry into the texts, styles and line limits that the view paints, with the
 * widget family deciding how much is shown. make() builds the header and the empty state's texts
 * first, then picks one body and passes the entries it needs through entryContent(). Times are
 * written against the entry's own date and never against a clock, so the same arguments describe
 * the same moment however late they are drawn. The calendar and locale are passed down to both
 * kinds of date text.
 */
#include "widget/notebook_widget_content.h"

#include "app/notebook/note_time_label.h"
#include "platform/base/date_format.h"
#include "platform/base/text.h"

namespace wf {

namespace {

using Text = NotebookWidgetContent::Text;
using Style = NotebookWidgetContent::TextStyle;
using Weight = Style::Weight;
using Role = Theme::Role;

constexpr Style faceStyle{12, Weight::bold, true, false, Role::accentText};
constexpr Style titleStyle{12, Weight::semibold, false, false, Role::primaryText};
constexpr Style headerDateStyle{11, Weight::medium, false, false, Role::accentText};
constexpr Style emptyTitleStyle{12, Weight::medium, false, false, Role::primaryText};
constexpr Style emptyHintStyle{11, Weight::regular, false, false, Role::secondaryText};
constexpr Style primaryStyle{12, Weight::medium, false, false, Role::primaryText};
constexpr Style secondaryStyle{11, Weight::regular, false, false, Role::secondaryText};
constexpr Style timeStyle{11, Weight::regular, false, true, Role::secondaryText};

// What `lines` lines can show of the text, cut before it is laid out: the
// drawing is the same as of the whole text.
std::string shownPart(std::string text, int lines) {
  // The prefix starts where the text starts, so its length in bytes is the place to cut. Only that
  // length is used, because resizing changes the string being looked at.
  const std::string_view shown = graphemePrefix(text, charactersShownIn(lines));
  if (shown.size() < text.size()) text.resize(shown.size());
  return text;
}

NotebookWidgetContent::Entry entryContent(const WidgetNotebookEntry& entry, bool asCard, WidgetFamily family,
                                          Date now, const Calendar& calendar, const Locale& locale) {
  NotebookWidgetContent::Entry content;
  content.id = entry.id;
  content.highlighted = entry.isHighlighted;
  auto secondary = entry.secondaryText();
  // A card has four lines to give: two and two when there is a secondary text, all four to the
  // primary text when there is none. A list row keeps its primary text to one line in either
  // family.
  int primaryLines = asCard ? (secondary ? 2 : 4) : 1;
  content.primary = Text{shownPart(entry.primaryText(), primaryLines), primaryStyle, primaryLines};
  if (secondary) {
    // A medium row gets one secondary line and a large row two, while a card gets two although its
    // family is small.
    int secondaryLines = asCard || family == WidgetFamily::systemLarge ? 2 : 1;
    // The secondary text is moved from here, so anything that depends on whether there is one must
    // be decided above.
    content.secondary = Text{shownPart(std::move(*secondary), secondaryLines), secondaryStyle, secondaryLines};
  }
  content.time = Text{entryTimeLabel(entry, now, calendar, locale), timeStyle, 0};
  return content;
}

}  // namespace

NotebookWidgetContent NotebookWidgetContent::make(const NotebookTimelineEntry& entry, WidgetFamily family,
                                                  const Calendar& calendar, const Locale& locale) {
  const bool small = family == WidgetFamily::systemSmall;
  NotebookWidgetContent content;
  content.header.face = Text{"[^_^]", faceStyle, 0};
  if (!small) content.header.title = Text{"Notebook", titleStyle, 0};
  content.header.date = Text{headerDateText(entry.date, family, calendar, locale), headerDateStyle, 1};
  // The empty state's texts are filled in for every body, so body alone tells whether they are to
  // be shown.
  content.emptyTitle = Text{"No notes yet", emptyTitleStyle, 0};
  content.emptyHint = Text{"Select text and press \u21EA+S", emptyHintStyle, 0};

  // This must come before the card, which takes front() and so needs at least one entry.
  if (entry.entries.empty()) {
    content.body = Body::emptyState;
  } else if (small) {
    content.body = Body::entryCard;
    content.entries.push_back(entryContent(entry.entries.front(), true, family, entry.date, calendar, locale));
  } else {
    content.body = Body::list;
    for (const WidgetNotebookEntry& row : entry.entries)
      content.entries.push_back(entryContent(row, false, family, entry.date, calendar, locale));
  }
  return content;
}

std::string headerDateText(Date date, WidgetFamily family, const Calendar& calendar, const Locale& locale) {
  // The skeleton names only the fields; their order and punctuation come from the locale. "dMMM"
  // gives "Mar 14" in en_US and "14. März" in de_DE.
  const char* skeleton = family == WidgetFamily::systemSmall ? "dMMM" : "EEEdMMM";
  return DateFormat::fromSkeleton(skeleton, calendar.timeZone(), locale).format(date);
}

std::string entryTimeLabel(const WidgetNotebookEntry& entry, Date now, const Calendar& calendar,
                           const Locale& locale) {
  return noteTimeLabel(entry.timestamp, now, calendar, locale);
}

}  // namespace wf
