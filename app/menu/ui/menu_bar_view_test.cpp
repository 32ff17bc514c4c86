#include "app/menu/ui/menu_bar_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/caret/colour_contrast.h"
#include "app/caret/ui/theme_colours.h"
#include "app/menu/ui/menu_test_day.h"
#include "tests/support/drawn_texts.h"

namespace wf {
namespace {

const RunningApplication editor{501, "Editor", "org.example.editor"};

// The section lines as text, in order: "> TITLE n" for a collapsed header,
// "v TITLE" for an expanded one, a row's title with " | " and its detail.
std::vector<std::string> shownLines(MenuBarView& view, std::string_view section = {}) {
  std::vector<std::string> out;
  const MenuLinesModel& model = view.sections().linesModel();
  for (int row = 0; row < model.rowCount(); ++row) {
    const MenuLine& line = model.line(row);
    if (!section.empty() && line.sectionID != section) continue;
    const QModelIndex index = model.index(row);
    const std::string title = model.data(index, Qt::DisplayRole).toString().toStdString();
    const std::string detail = model.data(index, MenuLinesModel::detailRole).toString().toStdString();
    switch (line.kind) {
      case MenuLine::Kind::separator: break;
      case MenuLine::Kind::collapsedHeader: out.push_back("> " + title + " " + std::to_string(line.count)); break;
      case MenuLine::Kind::expandedHeader: out.push_back("v " + title); break;
      default: out.push_back(detail.empty() ? title : title + " | " + detail);
    }
  }
  return out;
}

int rowOf(MenuBarView& view, const std::string& title) {
  const MenuLinesModel& model = view.sections().linesModel();
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.line(row).title == title) return row;
  return -1;
}

void settle(test::MenuDay& day);

// The menu window as a tray click shows it.
std::unique_ptr<MenuWindow> shownWindow(test::MenuDay& day, bool withUpdater = false) {
  auto window = day.window(withUpdater);
  window->show();
  settle(day);
  return window;
}

void settle(test::MenuDay& day) {
  for (int i = 0; i < 3; ++i) {
    day.h.queues.drainAll();
    day.h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
}

TEST(MenuBarView, AnEmptyDayShowsTheAlwaysShownSectionsAndCollapsedShortcutCategories) {
  test::MenuDay day;
  day.allowCalendar();
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  const auto lines = shownLines(view);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"v MEETINGS", "No more meetings today", "v TODAY'S NOTES",
                                      "No notes yet today.", "View Full Notebook…", "> DATE & TIME 4"}));
  // An empty prompts section is not shown at all.
  EXPECT_EQ(shownLines(view, "prompts"), std::vector<std::string>{});
}

TEST(MenuBarView, TheAccessibilityRowAsksForThePermissionUntilItIsGranted) {
  test::MenuDay day;
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  ASSERT_NE(view.accessibilityRow(), nullptr);
  EXPECT_EQ(view.accessibilityRow()->accessibleName(), QStringLiteral("Grant Accessibility Access…"));
  QTest::mouseClick(view.accessibilityRow(), Qt::LeftButton);
  EXPECT_FALSE(day.h.workspace.openedURLs().empty());

  day.state.hasAccessibility.set(true);
  settle(day);
  EXPECT_EQ(view.accessibilityRow(), nullptr);
}

TEST(MenuBarView, HeadersCollapseAndExpandTheirSection) {
  test::MenuDay day;
  day.fillRealisticDay();
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  EXPECT_EQ(shownLines(view, "prompts"), std::vector<std::string>{"> PROMPTS 3"});

  view.sections().activateRow(rowOf(view, "PROMPTS"));
  settle(day);
  EXPECT_EQ(shownLines(view, "prompts"),
            (std::vector<std::string>{"v PROMPTS", "Code review | Prompts", "Release notes | Prompts",
                                      "Summarise | Prompts"}));
  EXPECT_FALSE(day.state.menuSectionStore().sections()[2].isCollapsed);

  view.sections().activateRow(rowOf(view, "PROMPTS"));
  settle(day);
  EXPECT_EQ(shownLines(view, "prompts"), std::vector<std::string>{"> PROMPTS 3"});
}

TEST(MenuBarView, MeetingsWithTheNextInACardAndTheCalendarAccessRow) {
  test::MenuDay day;
  day.fillRealisticDay();
  auto window = shownWindow(day);
  day.noteMeeting("Design review");
  settle(day);
  MenuBarView& view = window->view();
  EXPECT_EQ(shownLines(view, "meetings"),
            (std::vector<std::string>{"v MEETINGS", "Design review | 09:20 – 10:00", "Standup | 11:00",
                                      "1:1 with Grace | 14:30"}));
  EXPECT_EQ(view.sections().linesModel().line(1).kind, MenuLine::Kind::nextMeetingCard);
  EXPECT_EQ(view.sections().linesModel().line(1).countdown, "in 20 min");

  // Thirty seconds on, the countdown is drawn again.
  day.h.scheduler.advance(600);
  settle(day);
  EXPECT_EQ(view.sections().linesModel().line(1).countdown, "in 10 min");
}

TEST(MenuBarView, UndecidedCalendarAccessIsAskedForFromItsRow) {
  test::MenuDay day;
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  EXPECT_EQ(shownLines(view, "meetings"), (std::vector<std::string>{"v MEETINGS", "Allow calendar access"}));
  view.sections().activateRow(rowOf(view, "Allow calendar access"));
  EXPECT_EQ(day.h.calendar.pendingAccessRequests(), 1u);
}

// Where the desktop offers no calendars, the access row says under its
// title, in the secondary colour and in full, how to add them.
TEST(MenuBarView, WithoutCalendarsTheAccessRowSaysHowToAddThem) {
  test::MenuDay day;
  day.h.calendar.setAuthorization(CalendarAuthorization::unavailable);
  day.state.meetingsStore().refresh(day.h.scheduler.now());
  auto window = shownWindow(day);
  MenuSectionsView& sections = window->view().sections();
  const int row = rowOf(window->view(), "Calendars unavailable");
  ASSERT_GE(row, 0);
  ASSERT_FALSE(sections.linesModel().line(row).detail.empty());
  const QRect rect = sections.visualRect(sections.linesModel().index(row));
  // The window's picture, where the row is drawn over the window's background.
  const QImage picture =
      window->grab(QRect(sections.viewport()->mapTo(window.get(), rect.topLeft()), rect.size())).toImage();
  const MenuLineDelegate::Style& style = sections.delegate().style();
  const QColor background = themeColour(style.theme, Theme::Role::background, style.scheme);
  const QColor secondary = themeColour(style.theme, Theme::Role::secondaryText, style.scheme);

  // Under the title's line: several lines of text in the secondary colour.
  const QFontMetrics metrics(systemFont(12));
  const int titleLine = MenuRow::minimumHeight;
  int inkTop = -1, inkBottom = -1;
  double closest = 21;
  for (int y = titleLine; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      if (std::abs(pixel.lightness() - background.lightness()) < 40) continue;
      if (inkTop < 0) inkTop = y;
      inkBottom = y;
      closest = std::min(closest, contrastRatio(RgbColour(pixel.rgb() & 0xFFFFFF), RgbColour(secondary.rgb() & 0xFFFFFF)));
    }
  ASSERT_GE(inkTop, 0) << "no help under the title";
  EXPECT_GE(inkBottom - inkTop, 2 * metrics.height()) << "the help is cut to a line or two";
  EXPECT_LT(closest, 1.1) << "not drawn in the secondary colour";
  // The sections' room holds the whole row.
  EXPECT_GE(sections.viewport()->height(), rect.bottom());
}

// What each shortcut row of a section draws, by its title: the row's
// rectangle and the runs of text painted into it.
struct DrawnRow {
  QRect row;
  std::vector<test::DrawnText> texts;
};

std::map<std::string, DrawnRow> drawnShortcutRows(MenuSectionsView& sections, std::string_view sectionID) {
  const MenuLinesModel& model = sections.linesModel();
  std::map<std::string, DrawnRow> drawn;
  for (int row = 0; row < model.rowCount(); ++row) {
    const MenuLine& line = model.line(row);
    if (line.sectionID != sectionID || line.kind != MenuLine::Kind::shortcutRow) continue;
    QStyleOptionViewItem option;
    option.rect = sections.visualRect(model.index(row));
    option.state = QStyle::State_Enabled;
    test::DrawnTexts device(sections.viewport()->size());
    {
      QPainter painter(&device);
      sections.delegate().paint(&painter, option, model.index(row));
    }
    drawn[line.title] = {option.rect, device.texts()};
  }
  return drawn;
}

// The starter snippets' details are their first 20 characters: the
// signature's holds a line break, drawn as a space and measured so, and
// every text of the section is drawn whole inside the room it is given.
TEST(MenuBarView, TheStarterSnippetsDrawTheirDetailsWholeOnOneLine) {
  test::MenuDay day;
  day.state.menuSectionStore().toggleCollapsed("shortcuts.personalSnippets");
  auto window = shownWindow(day);
  const std::map<std::string, DrawnRow> drawn = drawnShortcutRows(window->view().sections(), "shortcuts.personalSnippets");
  // Beside their short titles these details fit in the right half of
  // their row, inside the row's padding of 8.
  auto drawsText = [&](const std::string& title, const char* text) {
    const DrawnRow& row = drawn.at(title);
    return std::ranges::any_of(row.texts, [&](const test::DrawnText& run) {
      return run.text == QString::fromUtf8(text) && run.extent.left() >= row.row.center().x() - 0.5 &&
             run.extent.right() <= row.row.right() + 1 - 8 + 0.5;
    });
  };
  EXPECT_TRUE(drawsText("Signature", "Best regards, Your N"));
  // Cut at 20 characters, without an ellipsis, as meant.
  EXPECT_TRUE(drawsText("Website", "https://www.example."));
  // Qt clips a text to its room only when it does not fit there.
  for (const auto& [title, row] : drawn)
    for (const test::DrawnText& run : row.texts) {
      SCOPED_TRACE(title + ": " + run.text.toStdString());
      EXPECT_TRUE(run.isWhole()) << "drawn over " << run.extent.left() << "-" << run.extent.right()
                                 << ", clipped to " << run.clip->left() << "-" << run.clip->right();
    }
}

// A shortcut row's title keeps its width and its detail takes the rest:
// in the starter menu's Notebook section "Save with Comment" is read
// whole, and its detail, too long for what is left, is cut in the middle
// so its end still shows.
TEST(MenuBarView, TheNotebookShortcutsKeepTheirTitlesWholeAndCutTheirDetails) {
  test::MenuDay day;
  day.state.menuSectionStore().toggleCollapsed("shortcuts.notebook");
  auto window = shownWindow(day);
  const std::map<std::string, DrawnRow> drawn = drawnShortcutRows(window->view().sections(), "shortcuts.notebook");
  ASSERT_TRUE(drawn.contains("Save with Comment"));
  std::map<std::string, QString> details;
  for (const auto& [title, row] : drawn) {
    SCOPED_TRACE(title);
    const auto titleRun = std::ranges::find(row.texts, QString::fromStdString(title), &test::DrawnText::text);
    ASSERT_NE(titleRun, row.texts.end()) << "the title is not drawn whole";
    EXPECT_TRUE(titleRun->isWhole());
    // The key cap before it, the detail after it (in runs where a glyph
    // comes from another font).
    for (const test::DrawnText& run : row.texts) {
      if (run.extent.left() <= titleRun->extent.right()) continue;
      SCOPED_TRACE(run.text.toStdString());
      // After the title and the gap of 6, inside the row's padding of 8,
      // inside its clip.
      EXPECT_GE(run.extent.left(), titleRun->extent.right() + 6 - 0.5);
      EXPECT_LE(run.extent.right(), row.row.right() + 1 - 8 + 0.5);
      EXPECT_TRUE(run.isWhole());
      details[title] += run.text;
    }
  }
  const QString detail = details["Save with Comment"];
  EXPECT_TRUE(detail.startsWith(QStringLiteral("select"))) << detail.toStdString();
  EXPECT_TRUE(detail.contains(QChar(0x2026))) << detail.toStdString();
  EXPECT_TRUE(detail.endsWith(QStringLiteral("comment"))) << detail.toStdString();
}

TEST(MenuBarView, ANoteRowCopiesItsTextAndShowsCopiedForOneAndAHalfSeconds) {
  test::MenuDay day;
  day.fillRealisticDay();
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  const std::string note = "Ada suggested caching the key column width";
  view.sections().activateRow(rowOf(view, note));
  settle(day);
  EXPECT_EQ(day.h.pasteboard.string(), note);
  // Only copied: nothing is typed anywhere.
  EXPECT_TRUE(day.h.keys.posted().empty());
  EXPECT_EQ(shownLines(view, "notebook.today")[3], note + " | Copied");
  day.h.scheduler.advance(1.49);
  settle(day);
  EXPECT_EQ(shownLines(view, "notebook.today")[3], note + " | Copied");
  day.h.scheduler.advance(0.01);
  settle(day);
  EXPECT_EQ(shownLines(view, "notebook.today")[3], note + " | 09:05");
}

TEST(MenuBarView, TheKeyboardRunsAShortcutRowInTheApplicationThatWasInFront) {
  test::MenuDay day;
  day.h.workspace.simulateActivation(editor);
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  view.sections().activateRow(rowOf(view, "DATE & TIME"));
  settle(day);
  const int date = rowOf(view, "Insert Date");
  ASSERT_GE(date, 0);
  view.sections().setFocus();
  view.sections().setCurrentIndex(view.sections().linesModel().index(date - 1));
  QTest::keyClick(&view.sections(), Qt::Key_Down);
  QTest::keyClick(&view.sections(), Qt::Key_Return);
  // The menu went away first, then the date was typed with a paste once
  // the editor had the keyboard back.
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(day.h.keys.posted().empty());
  day.h.scheduler.advance(FocusHandback::settleDelay);
  EXPECT_EQ(day.h.pasteboard.string(), "2025-06-10");
  EXPECT_FALSE(day.h.keys.posted().empty());
}

TEST(MenuBarView, TheSwitchTurnsTheVetchKeyOffAndOn) {
  test::MenuDay day;
  auto window = shownWindow(day);
  MenuSwitch& toggle = window->view().header().enabledSwitch();
  EXPECT_TRUE(toggle.isChecked());
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_FALSE(*day.state.isActive);
  settle(day);
  EXPECT_FALSE(toggle.isChecked());
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_TRUE(*day.state.isActive);
}

TEST(MenuBarView, TheUpdateButtonCarriesItsDotOnlyWithAnUpdaterThatFoundOne) {
  {
    test::MenuDay day;
    auto window = shownWindow(day, false);
    EXPECT_FALSE(window->view().updateButton().isEnabled());
    EXPECT_FALSE(window->view().showsUpdateDot());
  }
  test::MenuDay day;
  auto window = shownWindow(day, true);
  MenuBarView& view = window->view();
  EXPECT_TRUE(view.updateButton().isEnabled());
  EXPECT_FALSE(view.showsUpdateDot());
  day.updater.reportValidUpdateFound();
  settle(day);
  EXPECT_TRUE(view.showsUpdateDot());
  // The whole 6-point dot shows, not the sliver the symbol's own frame
  // would leave of it: a disc of 6 × 6 pixels is at least 20 of them
  // in its colour.
  {
    const QColor dot = themeColour(Theme{day.state.caretColours()}, Theme::Role::shell, ColourScheme::light);
    const QImage button = view.updateButton().grab().toImage();
    int inDotColour = 0;
    for (int y = 0; y < button.height(); ++y)
      for (int x = 0; x < button.width(); ++x) {
        const QColor pixel = button.pixelColor(x, y);
        if (std::abs(pixel.red() - dot.red()) + std::abs(pixel.green() - dot.green()) +
                std::abs(pixel.blue() - dot.blue()) <= 24)
          ++inDotColour;
      }
    EXPECT_GE(inDotColour, 20);
  }
  QTest::mouseClick(&view.updateButton(), Qt::LeftButton);
  EXPECT_EQ(day.updater.checkCount(), 1);
  day.updater.reportUserChoice(UpdateUserChoice::skip);
  settle(day);
  EXPECT_FALSE(view.showsUpdateDot());
}

// The highlight goes where the pointer goes and nowhere else: a line keeps
// it only while the pointer is on it, so leaving for the header, the
// footer, a line that takes no click or another window leaves no line
// highlighted beside the row the pointer is on.
TEST(MenuBarView, ALineLosesItsHighlightWhenThePointerLeavesIt) {
  test::MenuDay day;
  day.state.hasAccessibility.set(true);
  auto window = shownWindow(day, true);
  MenuBarView& view = window->view();
  MenuSectionsView& sections = view.sections();
  const struct {
    const char* name;
    std::function<void()> go;
  } destinations[] = {
      {"the footer", [&] { QTest::mouseMove(&view.settingsButton(), view.settingsButton().rect().center()); }},
      {"the header", [&] { QTest::mouseMove(&view.header(), QPoint(20, view.header().height() / 2)); }},
      {"a line that takes no click",
       [&] {
         const int heading = rowOf(view, "No notes yet today.");
         ASSERT_GE(heading, 0);
         ASSERT_FALSE(sections.linesModel().flags(sections.linesModel().index(heading)) & Qt::ItemIsEnabled);
         QTest::mouseMove(sections.viewport(), sections.visualRect(sections.linesModel().index(heading)).center());
       }},
      {"outside the window", [&] { QTest::mouseMove(window.get(), QPoint(-40, -40)); }},
  };
  const int line = rowOf(view, "View Full Notebook…");
  ASSERT_GE(line, 0);
  const QPoint onLine = sections.visualRect(sections.linesModel().index(line)).center();
  for (const auto& destination : destinations) {
    SCOPED_TRACE(destination.name);
    QTest::mouseMove(sections.viewport(), onLine);
    ASSERT_EQ(sections.currentIndex().row(), line);
    destination.go();
    EXPECT_FALSE(sections.currentIndex().isValid());
    EXPECT_FALSE(sections.selectionModel()->hasSelection());
  }
  // On the footer, only the footer's row is highlighted.
  QTest::mouseMove(sections.viewport(), onLine);
  QTest::mouseMove(&view.quitButton(), view.quitButton().rect().center());
  EXPECT_TRUE(view.quitButton().isHovered());
  EXPECT_FALSE(sections.currentIndex().isValid());

  // Closed with the pointer on a row, the menu opens again (the pointer
  // now on the tray icon) with none highlighted.
  const QPoint trayIcon = window->mapToGlobal(QPoint(-40, -40));
  QTest::mouseMove(sections.viewport(), onLine);
  window->hide();
  QTest::mouseMove(window.get(), window->mapFromGlobal(trayIcon));
  window->show();
  settle(day);
  EXPECT_FALSE(sections.currentIndex().isValid());
  QTest::mouseMove(&view.quitButton(), view.quitButton().rect().center());
  window->hide();
  QTest::mouseMove(window.get(), window->mapFromGlobal(trayIcon));
  window->show();
  settle(day);
  EXPECT_FALSE(view.quitButton().isHovered());
}

// Without an updater the Update button is disabled and takes no highlight.
TEST(MenuBarView, TheDisabledUpdateButtonIsNotHighlightedUnderThePointer) {
  test::MenuDay day;
  auto window = shownWindow(day, false);
  MenuRow& update = window->view().updateButton();
  ASSERT_FALSE(update.isEnabled());
  QTest::mouseMove(&update, update.rect().center());
  EXPECT_FALSE(update.isHovered());
  QTest::mouseMove(&window->view().quitButton(), window->view().quitButton().rect().center());
  EXPECT_TRUE(window->view().quitButton().isHovered());
}

TEST(MenuBarView, TheFooterTextsTakeTheThemesColoursInTheDark) {
  test::MenuDay day;
  auto window = day.window();
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, QColor(0x22, 0x1E, 0x1B));
  window->setPalette(palette);
  window->show();
  settle(day);
  const Theme theme{day.state.caretColours()};
  // The colour a label is drawn in, whatever role it draws with.
  auto drawn = [](MenuRow& button) {
    const QLabel* title = button.findChild<QLabel*>(QStringLiteral("title"));
    return title->palette().color(title->foregroundRole());
  };
  MenuBarView& view = window->view();
  EXPECT_EQ(drawn(view.settingsButton()), themeColour(theme, Theme::Role::primaryText, ColourScheme::dark));
  EXPECT_EQ(drawn(view.quitButton()), themeColour(theme, Theme::Role::primaryText, ColourScheme::dark));
  // No updater here: the button is disabled.
  EXPECT_EQ(drawn(view.updateButton()), themeColour(theme, Theme::Role::secondaryText, ColourScheme::dark));
}

TEST(MenuBarView, SettingsAndQuit) {
  test::MenuDay day;
  day.state.start();
  auto window = shownWindow(day);
  MenuBarView& view = window->view();
  day.state.settingsTab.set(SettingsTab::prompts);
  const int activations = day.h.activation.activationCount();
  QTest::mouseClick(&view.settingsButton(), Qt::LeftButton);
  EXPECT_EQ(*day.state.settingsTab, SettingsTab::general);
  EXPECT_EQ(day.h.activation.activationCount(), activations + 1);

  ASSERT_TRUE(day.h.eventTap.hasTap());
  QTest::mouseClick(&view.quitButton(), Qt::LeftButton);
  EXPECT_FALSE(day.h.eventTap.hasTap());
  EXPECT_EQ(day.quits, 1);
}

// The Vetch key's badge is a key cap whose outline and label are both the
// accent text colour, and its label is the Caps Lock sign drawn as high as
// the cap's font: the desktop's monospaced font draws "⇪" at half that,
// in hairlines, and the badge read as an information sign.
TEST(MenuHeader, TheVetchKeysBadgeShowsTheCapsLockSignLargeInTheAccentColour) {
  const QColor accent(0x5B, 0x4B, 0xD6);
  KeyBadge badge(vetchKeyLabel);
  badge.setColour(accent);
  badge.resize(badge.sizeHint());
  const QImage image = badge.grab().toImage();
  // Inside the outline: the rows the sign's solid pixels cover.
  int top = image.height(), bottom = -1, solid = 0;
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 2; x < image.width() - 3; ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() > 200 && std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green()) +
                                         std::abs(pixel.blue() - accent.blue()) <= 60) {
        ++solid;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  EXPECT_GE(bottom - top + 1, 9);
  EXPECT_GE(solid, 20);
  // The outline in the same colour.
  EXPECT_EQ(image.pixelColor(image.width() / 2, 0).rgb() & 0xFFFFFF, accent.rgb() & 0xFFFFFF);
}

TEST(MenuWindow, RegistersAsTheMenuPanelAndEscapeClosesIt) {
  test::MenuDay day;
  auto first = shownWindow(day);
  EXPECT_EQ(day.state.menuBarPanel(), &first->panel());
  auto second = day.window();
  second->show();
  EXPECT_EQ(day.state.menuBarPanel(), &first->panel());

  QTest::keyClick(first.get(), Qt::Key_Escape);
  EXPECT_FALSE(first->isVisible());
  first.reset();
  EXPECT_EQ(day.state.menuBarPanel(), nullptr);
  second->hide();
  second->show();
  EXPECT_EQ(day.state.menuBarPanel(), &second->panel());
}

TEST(MenuWindow, ADoubleTapShowsAndHidesItAndClosingItOnlyHidesIt) {
  test::MenuDay day;
  auto window = shownWindow(day);
  // As the window router makes it: a window that closes is destroyed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  const QPointer<MenuWindow> alive(window.get());
  ASSERT_EQ(day.state.menuBarPanel(), &window->panel());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!alive) {
    (void)window.release();
    FAIL() << "the closed menu window was destroyed";
  }
  EXPECT_FALSE(window->isVisible());
  // Still made and registered, for the double tap.
  EXPECT_EQ(day.state.menuBarPanel(), &window->panel());

  day.state.toggleMenuPanel();
  settle(day);
  EXPECT_TRUE(window->isVisible());
  day.state.toggleMenuPanel();
  settle(day);
  EXPECT_FALSE(window->isVisible());

  // A click elsewhere closes a popup as close() does: the window hides and
  // the next double tap shows it again.
  day.state.toggleMenuPanel();
  settle(day);
  ASSERT_TRUE(window->isVisible());
  window->close();
  settle(day);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(window->isVisible());
  day.state.toggleMenuPanel();
  settle(day);
  EXPECT_TRUE(window->isVisible());
}

// On X11 Qt hears that the application lost the keyboard only a moment
// late, and closes its popups when it does: a menu shown by a double tap
// in that moment would close as it appears. The application turning
// inactive never closes the menu; a person's close (a click elsewhere)
// still does, whatever the application's state.
TEST(MenuWindow, TheApplicationTurningInactiveLeavesItShown) {
  test::MenuDay day;
  auto window = day.window();
  QWidget notebook;
  notebook.show();
  notebook.activateWindow();
  settle(day);
  ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);

  // The notebook lost the keyboard; Qt hears of it after the double tap.
  QWindowSystemInterface::handleWindowActivated(nullptr);
  day.state.toggleMenuPanel();
  settle(day);
  EXPECT_TRUE(window->isVisible());

  // While it is shown.
  QWindowSystemInterface::handleWindowActivated(nullptr);
  settle(day);
  ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
  EXPECT_TRUE(window->isVisible());
  window->close();
  settle(day);
  EXPECT_FALSE(window->isVisible());
}

TEST(MenuWindow, HangsUnderTheTrayIconCappedToTheScreen) {
  test::MenuDay day;
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  day.tray = QRect(available.left() + 400, available.top(), 24, 24);
  for (int i = 0; i < 60; ++i) day.addNote(8, i % 60, "Note " + std::to_string(i));
  day.state.menuSectionStore().toggleCollapsed("shortcuts.dateTime");
  day.state.menuSectionStore().toggleCollapsed("shortcuts.clipboard");
  day.state.menuSectionStore().toggleCollapsed("shortcuts.notebook");
  auto window = shownWindow(day);
  EXPECT_EQ(window->width(), MenuBarView::width);
  EXPECT_EQ(window->y(), available.top() + 24 + 6);
  EXPECT_NEAR(window->x() + window->width() / 2.0, available.left() + 412, 1);
  EXPECT_LE(window->height(), available.height() - 80 + 1);
}

}  // namespace
}  // namespace wf
