// Every text the menu window draws has its glyphs in the fonts this desktop
// has: no box where a character should be (as "selection → ⭐" showed on a
// desktop without an emoji font). The menu draws in the states that between
// them show each kind of line, each kind of shortcut the menu lists and
// each key a shortcut can be on; whatever it paints is recorded with its
// font and laid out again the way QPainter lays text out, fallback fonts
// and all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionViewItem>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/menu/ui/menu_test_day.h"
#include "platform/event_tap.h"
#include "tests/support/drawn_texts.h"

namespace wf::test {
namespace {

// The characters of `text` that no font draws in `font`, as "U+2B50".
// QPainter::drawText shapes a text as a QTextLayout in the painter's font
// does: each glyph run names the font its glyphs came from, the fallback
// fonts included, and glyph 0 is that font's missing-glyph box. Where no
// font is found at all, Qt draws boxes from a stand-in without any font
// tables, or gives the character no run.
// (The font's own cmap, QRawFont::supportsCharacter, knows nothing of
// fallback; QFontMetrics::inFontUcs4 asks about one code point outside the
// text it is drawn in.) Each character is looked up within the whole
// text's layout, so it keeps the script and neighbours it is shaped with.
QStringList boxedCharacters(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  QStringList boxed;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  for (int start = 0, end = characters.toNextBoundary(); end != -1;
       start = end, end = characters.toNextBoundary()) {
    bool drawn = false;
    bool box = false;
    for (const QGlyphRun& run : layout.glyphRuns(start, end - start)) {
      const bool aFont = !run.rawFont().fontTable("cmap").isEmpty();
      for (quint32 glyph : run.glyphIndexes()) {
        drawn = true;
        box = box || !aFont || glyph == 0;
      }
    }
    if (drawn && !box) continue;
    QString codes;
    for (char32_t code : text.mid(start, end - start).toUcs4())
      codes += QStringLiteral("U+%1 ").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    boxed.push_back(codes.trimmed());
  }
  return boxed;
}

void settle(MenuDay& day) {
  for (int i = 0; i < 3; ++i) {
    day.h.queues.drainAll();
    day.h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
}

void expandEverySection(MenuDay& day) {
  for (const MenuSection& section : std::vector(day.state.menuSectionStore().sections()))
    if (section.isCollapsed) day.state.menuSectionStore().toggleCollapsed(section.id);
}

// What the window draws now: its header, banner and footer as it paints
// itself, and every line of its sections as its delegate draws it, the
// lines past the screen's height too. Tool tips in the tool tips' font.
void recordWindow(MenuWindow& window, DrawnTexts& into, std::vector<DrawnText>& toolTips) {
  window.render(&into);
  MenuSectionsView& sections = window.view().sections();
  QPainter painter(&into);
  for (int row = 0; row < sections.linesModel().rowCount(); ++row) {
    QStyleOptionViewItem option;
    option.initFrom(sections.viewport());
    const int height = sections.delegate().height(sections.linesModel().line(row));
    option.rect = QRect(0, 0, sections.viewport()->width(), height);
    sections.delegate().paint(&painter, option, sections.linesModel().index(row));
  }
  // A tool tip has no place in the window.
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (!widget->toolTip().isEmpty()) toolTips.push_back({widget->toolTip(), QRectF(), std::nullopt, QToolTip::font()});
}

constexpr std::uint64_t everyModifier =
    ModifierFlag::command | ModifierFlag::option | ModifierFlag::shift | ModifierFlag::control;

struct MenuState {
  const char* name;
  std::function<void(MenuDay&)> arrange;
};

// Each kind of line, the calendar's three answers, the header's banner and
// the footer's update; the shortcuts of every kind the menu lists; every
// key a shortcut can be on, with every modifier a combination can send.
const std::vector<MenuState> menuStates = {
    {"a full day, every section open, every kind of shortcut",
     [](MenuDay& day) {
       day.fillRealisticDay();
       for (int minute = 0; minute < 5; ++minute) day.addNote(10, minute, "A note to pass the rows shown");
       using A = ShortcutAction;
       for (A action : {A::insertDateTime("yyyy-MM-dd HH:mm"), A::openPicker(Uuid::random()),
                        A::simulateKeyCombo(21, everyModifier), A::runAppleShortcut("", false),
                        A::runAppleShortcut("Resize the window", true)})
         day.state.addShortcut(Shortcut(Uuid::random(), Shortcut::noKey, "row", std::move(action), true));
       day.state.hasAccessibility.set(false);
       day.updater.reportValidUpdateFound();
       expandEverySection(day);
     }},
    {"a day with no notes and no meetings left",
     [](MenuDay& day) {
       day.allowCalendar();
       day.state.meetingsStore().refresh(day.h.scheduler.now());
     }},
    {"calendar access not asked yet", [](MenuDay&) {}},
    {"calendars unavailable",
     [](MenuDay& day) {
       day.h.calendar.setAuthorization(CalendarAuthorization::unavailable);
       day.state.meetingsStore().refresh(day.h.scheduler.now());
     }},
    {"every key",
     [](MenuDay& day) {
       std::vector<Shortcut> rows;
       for (const Shortcut::KeyName& key : Shortcut::keyNames())
         rows.emplace_back(Uuid::random(), key.keyCode, std::string(key.name),
                           ShortcutAction::simulateKeyCombo(key.keyCode, everyModifier), true);
       day.state.shortcuts.set(std::move(rows));
       expandEverySection(day);
     }},
};

TEST(MenuGlyphs, EveryTextTheMenuDrawsHasItsGlyphsInTheFontsPresent) {
  std::vector<DrawnText> drawn;
  std::set<MenuLine::Kind> lineKinds;
  std::set<ShortcutAction::Kind> listedKinds;
  for (const MenuState& state : menuStates) {
    SCOPED_TRACE(state.name);
    MenuDay day;
    day.state.hasAccessibility.set(true);
    // Arranged before it shows: showing scans the prompt folders.
    auto window = day.window(true);
    state.arrange(day);
    window->show();
    settle(day);
    // A note's row clicked shows its "Copied" mark.
    MenuSectionsView& sections = window->view().sections();
    for (int row = 0; row < sections.linesModel().rowCount(); ++row)
      if (sections.linesModel().line(row).kind == MenuLine::Kind::notebookRow) {
        sections.activateRow(row);
        break;
      }
    settle(day);
    // Taller than the screen: the lines past its height are drawn too.
    DrawnTexts recorder(QSize(4000, 8000));
    recordWindow(*window, recorder, drawn);
    drawn.insert(drawn.end(), recorder.texts().begin(), recorder.texts().end());
    for (int row = 0; row < sections.linesModel().rowCount(); ++row) {
      const MenuLine& line = sections.linesModel().line(row);
      lineKinds.insert(line.kind);
      if (line.kind != MenuLine::Kind::shortcutRow) continue;
      for (const Shortcut& shortcut : *day.state.shortcuts)
        if (line.item && shortcut.id() == line.item->id) listedKinds.insert(shortcut.action.kind());
    }
  }

  // The states between them show every kind of line (the last kind is
  // "View Full Notebook…") and every kind of shortcut the menu lists
  // (dictation's has no section there).
  for (int kind = 0; kind <= int(MenuLine::Kind::viewFullNotebook); ++kind)
    EXPECT_TRUE(lineKinds.contains(MenuLine::Kind(kind))) << "no line of kind " << kind;
  for (int kind = 0; kind < ShortcutAction::caseCount; ++kind) {
    if (ShortcutAction::Kind(kind) == ShortcutAction::Kind::dictate) continue;
    EXPECT_TRUE(listedKinds.contains(ShortcutAction::Kind(kind))) << "no row of shortcut kind " << kind;
  }
  // The highlighted save's star, drawn in a run of its own where another
  // font draws it.
  const bool starDrawn =
      std::ranges::any_of(drawn, [](const DrawnText& text) { return text.text.contains(QStringLiteral("⭐")); });
  EXPECT_TRUE(starDrawn) << "the highlighted save's detail was not drawn";

  std::set<std::pair<QString, QString>> checked;
  for (const DrawnText& text : drawn) {
    if (!checked.emplace(text.text, text.font.key()).second) continue;
    const QStringList boxed = boxedCharacters(text.text, text.font);
    EXPECT_TRUE(boxed.isEmpty()) << "\"" << text.text.toStdString() << "\" in " << text.font.family().toStdString()
                                 << ": no font present draws " << boxed.join(QStringLiteral(", ")).toStdString();
  }
}

}  // namespace
}  // namespace wf::test
