/*
 * Drives the Connections section as a user would, through its buttons, fields and dialogs, and
 * checks the result in the connection store, the token files, the pasteboard and the rows on
 * screen. Most tests use a fixture that builds the tab over a test app state; one opens the
 * section in its settings window to measure real layout. Because the tab redraws after a change
 * and not during it, a test that changes the store or the log must call settle before it looks at
 * the rows.
 */
#include "app/settings/ui/connections_tab.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/settings/mcp_client_config.h"
#include "app/picker/ui/input_frame_style.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

// The folder name has a space, so the set-up texts are built and wrapped with a blank inside a
// path.
constexpr const char* relay = "/opt/wren fold/bin/wrenfold-mcp";

// The order of the members matters: state refers into the harness and the tab refers to both, so
// the tab is declared last and destroyed first.
struct ConnectionsFixture {
  test::AppStateHarness h;
  AppState& state = h.build();
  std::unique_ptr<ConnectionsTab> tab;

  ConnectionsFixture() {
    // The zone and locale are fixed so that a date such as “Jun 10, 2025” reads the same on every
    // machine.
    tab = std::make_unique<ConnectionsTab>(
        ConnectionsTab::Services{.store = state.mcpConnections(),
                                 .activity = state.mcpActivity(),
                                 .pasteboard = h.pasteboard,
                                 .clock = h.scheduler,
                                 .timeZone = TimeZone::utc(),
                                 .locale = Locale("en_US")},
        relay);
    tab->resize(760, 600);
    tab->show();
    settle();
  }
  void settle() { test::settle(h); }
  MCPConnectionStore& store() { return state.mcpConnections(); }
  // Reads the first line of the connection's token file; a file that cannot be opened gives an
  // empty string.
  std::string token(const MCPConnection& connection) {
    std::ifstream in(store().tokenFilePath(connection.id));
    std::string text;
    std::getline(in, text);
    return text;
  }
};

std::vector<QString> labelTexts(QWidget& widget) {
  std::vector<QString> texts;
  // The search goes through all descendants, so labels deep inside rows and sheets are found too.
  for (QLabel* label : widget.findChildren<QLabel*>()) texts.push_back(label->text());
  return texts;
}

bool shows(QWidget& widget, const QString& text) {
  // The whole text must match; a label that merely contains it does not count.
  for (const QString& shown : labelTexts(widget))
    if (shown == text) return true;
  return false;
}

TEST(ConnectionsTab, EmptyBoxesSayThereIsNothingYet) {
  ConnectionsFixture f;
  EXPECT_TRUE(shows(f.tab->connectionList(), QStringLiteral("No connections yet.")));
  EXPECT_TRUE(shows(f.tab->activityBox(), QStringLiteral("No requests yet.")));
  EXPECT_TRUE(f.tab->connectionRows().empty());
}

TEST(ConnectionsTab, AddingAConnectionWritesItsTokenAndShowsItsSetUpWithoutTheToken) {
  ConnectionsFixture f;
  f.tab->addConnectionButton().click();
  AddConnectionSheet* sheet = f.tab->addSheet();
  ASSERT_NE(sheet, nullptr);
  // Add stays disabled until there is both a name and a space, which the next steps supply one at
  // a time.
  EXPECT_FALSE(sheet->addButton().isEnabled());
  // Meetings are switched off in the store at first, so the sheet offers no such space.
  EXPECT_EQ(sheet->spaceToggle(MCPSpace::meetings), nullptr);
  // The blanks around the name are typed on purpose: the stored name below must be “Claude”
  // without them.
  QTest::keyClicks(&sheet->nameField(), "  Claude  ");
  EXPECT_FALSE(sheet->addButton().isEnabled());
  sheet->spaceToggle(MCPSpace::snippets)->click();
  // Adding notes is a choice within the notebook space, so picking only snippets leaves it
  // disabled.
  EXPECT_FALSE(sheet->readAndAddNotes().isEnabled());
  ASSERT_TRUE(sheet->addButton().isEnabled());
  // Return reaches Add.
  QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
  ASSERT_EQ(f.store().connections().size(), 1u);
  // A copy, so that the checks below do not depend on a reference into the store's list.
  const MCPConnection made = f.store().connections()[0];
  EXPECT_EQ(made.name, "Claude");
  EXPECT_EQ(made.spaces, (std::vector<MCPSpace>{MCPSpace::snippets}));
  EXPECT_TRUE(made.writeSpaces.empty());
  const std::string token = f.token(made);
  EXPECT_EQ(token.size(), 64u);

  // The sheet stays open after the add and shows the set-up itself, so the tab's own config sheet
  // plays no part here.
  ConnectionConfigView* setUp = sheet->setUp();
  ASSERT_NE(setUp, nullptr);
  const std::string tokenFile = f.store().tokenFilePath(made.id);
  EXPECT_EQ(setUp->desktopSnippet().text().toStdString(), MCPClientConfig::desktopJSON(relay, tokenFile));
  EXPECT_EQ(setUp->terminalSnippet().text().toStdString(), MCPClientConfig::terminalCommand(relay, tokenFile));
  // The token must not appear in any label; the two snippets were compared in full above and name
  // only its file.
  for (const QString& text : labelTexts(*sheet)) EXPECT_FALSE(text.contains(QString::fromStdString(token)));
  setUp->copyTerminalButton().click();
  EXPECT_EQ(f.h.pasteboard.string(), MCPClientConfig::terminalCommand(relay, tokenFile));
  setUp->doneButton().click();
  // Closing the sheet clears the tab's pointer at once; settling lets the deferred redraw bring in
  // the new row.
  f.settle();
  EXPECT_EQ(f.tab->addSheet(), nullptr);
  ASSERT_EQ(f.tab->connectionRows().size(), 1u);
  EXPECT_EQ(f.tab->connectionRows()[0]->useLine(), QStringLiteral("Created Jun 10, 2025 · Never used"));
}

// The sheet is a window of the settings look even when the tab stands
// outside the settings window.
TEST(ConnectionsTab, TheAddSheetDrawsItsInputsWithTheSettingsEdges) {
  ConnectionsFixture f;
  f.tab->showAddSheet();
  AddConnectionSheet* sheet = f.tab->addSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(dynamic_cast<const InputFrameStyle*>(sheet->nameField().style()), nullptr);
  // Comparing the pointers shows that the checkbox and the name field share one style object, not
  // just the same kind of style.
  EXPECT_EQ(sheet->spaceToggle(MCPSpace::notebook)->style(), sheet->nameField().style());
}

TEST(ConnectionsTab, NotebookWritingAndSpacesFollowTheSheetsChoices) {
  ConnectionsFixture f;
  f.tab->showAddSheet();
  AddConnectionSheet* sheet = f.tab->addSheet();
  QTest::keyClicks(&sheet->nameField(), "Desk");
  sheet->spaceToggle(MCPSpace::notebook)->click();
  sheet->readAndAddNotes().click();
  EXPECT_TRUE(sheet->readAndAddNotes().isChecked());
  // The notebook off again: its choice stays shown but disabled.
  sheet->spaceToggle(MCPSpace::notebook)->click();
  // The checked state outlives the disabling, so the saved connection must be decided by the
  // notebook toggle and not by this button alone; the empty writeSpaces at the end confirms it.
  EXPECT_FALSE(sheet->readAndAddNotes().isEnabled());
  EXPECT_TRUE(sheet->readAndAddNotes().isChecked());
  sheet->spaceToggle(MCPSpace::prompts)->click();
  // Meetings switched on while the sheet is open, chosen, then switched off.
  f.tab->meetingsToggles().enabledToggle().click();
  // The open sheet hears of the meetings switch through the store, so its toggle exists only after
  // settling.
  f.settle();
  ASSERT_NE(sheet->spaceToggle(MCPSpace::meetings), nullptr);
  sheet->spaceToggle(MCPSpace::meetings)->click();
  f.tab->meetingsToggles().enabledToggle().click();
  f.settle();
  // Switching meetings off takes the toggle away although it was chosen, and the choice must not
  // reach the store.
  EXPECT_EQ(sheet->spaceToggle(MCPSpace::meetings), nullptr);
  sheet->addButton().click();
  ASSERT_EQ(f.store().connections().size(), 1u);
  // Of the three spaces picked along the way only prompts is left: notebook was unticked and
  // meetings withdrawn.
  EXPECT_EQ(f.store().connections()[0].spaces, (std::vector<MCPSpace>{MCPSpace::prompts}));
  EXPECT_TRUE(f.store().connections()[0].writeSpaces.empty());
}

TEST(ConnectionsTab, AFailedAddShowsWhyAndKeepsTheForm) {
  ConnectionsFixture f;
  // A file where the tokens folder must go.
  std::filesystem::create_directories(std::filesystem::path(f.store().tokensDirectory()).parent_path());
  // A plain file at the folder's path makes creating the folder fail without relying on file
  // permissions, which would not stop a privileged user.
  std::ofstream(f.store().tokensDirectory()) << "in the way";
  f.tab->showAddSheet();
  AddConnectionSheet* sheet = f.tab->addSheet();
  QTest::keyClicks(&sheet->nameField(), "Claude");
  sheet->spaceToggle(MCPSpace::notebook)->click();
  sheet->addButton().click();
  EXPECT_TRUE(f.store().connections().empty());
  EXPECT_TRUE(sheet->errorText().startsWith(QStringLiteral("Can't write the token file: "))) << sheet->errorText().toStdString();
  EXPECT_TRUE(shows(*sheet, sheet->errorText()));
  EXPECT_EQ(sheet->nameField().text(), QStringLiteral("Claude"));
  // No set-up page may appear, since there is no connection for it to describe.
  EXPECT_EQ(sheet->setUp(), nullptr);
  // Escape closes it without adding.
  sheet->cancelButton().click();
  f.settle();
  EXPECT_EQ(f.tab->addSheet(), nullptr);
}

TEST(ConnectionsTab, RevokingAsksFirstAndDeletesTheTokenFile) {
  ConnectionsFixture f;
  // The connection goes straight into the store, as the add sheet has tests of its own.
  auto made = f.store().add("Claude", {MCPSpace::notebook}, {}, f.h.scheduler.now());
  ASSERT_TRUE(made);
  f.settle();
  ASSERT_EQ(f.tab->connectionRows().size(), 1u);
  f.tab->connectionRows()[0]->revokeButton().click();
  ASSERT_NE(f.tab->revokeDialog(), nullptr);
  // Alt+R is the revoke's own key.
  EXPECT_EQ(f.tab->revokeConfirmButton()->text(), QStringLiteral("&Revoke “Claude”"));
  // Cancel comes first: the connection must survive it, and the dialog must be gone so that the
  // second press can open a new one.
  f.tab->revokeDialog()->button(QMessageBox::Cancel)->click();
  f.settle();
  EXPECT_EQ(f.store().connections().size(), 1u);
  EXPECT_EQ(f.tab->revokeDialog(), nullptr);

  f.tab->connectionRows()[0]->revokeButton().click();
  f.tab->revokeConfirmButton()->click();
  f.settle();
  EXPECT_TRUE(f.store().connections().empty());
  // The path is worked out from the id kept in made, since the store no longer lists the
  // connection.
  EXPECT_FALSE(std::filesystem::exists(f.store().tokenFilePath(made->id)));
  EXPECT_TRUE(shows(f.tab->connectionList(), QStringLiteral("No connections yet.")));
}

// Revoking deletes the token file for good: Return, typed on purpose or
// still held from typing the name, never revokes.
TEST(ConnectionsTab, ReturnInTheRevokeConfirmationCancels) {
  ConnectionsFixture f;
  // The ampersand in the name tests the escaping of the button's text along with the key presses.
  auto made = f.store().add("R&D", {MCPSpace::notebook}, {}, f.h.scheduler.now());
  ASSERT_TRUE(made);
  f.settle();
  struct Press {
    const char* name;
    bool onTheRevokeButton;
    bool held;
  };
  const Press presses[] = {
      {"Return on the dialog", false, false},
      {"a held Return on the dialog", false, true},
      {"Return with the revoke button focused", true, false},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    // Every pass opens a dialog of its own from the same row, which works only while no pass has
    // revoked the connection.
    f.tab->connectionRows()[0]->revokeButton().click();
    QMessageBox* dialog = f.tab->revokeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->defaultButton(), dialog->button(QMessageBox::Cancel));
    // The name's ampersand is shown, not taken for a second key.
    EXPECT_EQ(f.tab->revokeConfirmButton()->text(), QStringLiteral("&Revoke “R&&D”"));
    // The first single ampersand sets the key, so the doubled one in the name must leave Alt+R in
    // place.
    EXPECT_EQ(QKeySequence::mnemonic(f.tab->revokeConfirmButton()->text()), QKeySequence(Qt::ALT | Qt::Key_R));
    QWidget* target = dialog;
    if (press.onTheRevokeButton) {
      // With autoDefault off, the focused revoke button should not take Return as a press; this is
      // the case where a wrong setting would revoke.
      f.tab->revokeConfirmButton()->setFocus();
      target = f.tab->revokeConfirmButton();
    }
    // The last argument marks the event as an auto-repeat, which is how a key still held down
    // arrives.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), press.held);
    // Sending the event straight to the target makes the test independent of which window the
    // system has made active.
    QApplication::sendEvent(target, &key);
    f.settle();
    EXPECT_EQ(f.store().connections().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(f.store().tokenFilePath(made->id)));
    // A press may leave the dialog open. It has to be closed before the next pass, because
    // askToRevoke does nothing while one is showing.
    if (f.tab->revokeDialog()) f.tab->revokeDialog()->button(QMessageBox::Cancel)->click();
    f.settle();
  }
}

// Its name, access and use are three lines 3 points apart, however tall
// the list box makes the row.
TEST(ConnectionsTab, AConnectionsThreeLinesStayTogether) {
  // Added while the section is shown, as a user adds one.
  test::OpenSection<ConnectionsTab> open(SettingsTab::connections);
  open.window->resize(760, 520);
  open.window->show();
  open.s.settle();
  ASSERT_TRUE(open.s.state.mcpConnections().add("Claude Desktop", {MCPSpace::notebook, MCPSpace::prompts},
                                                {MCPSpace::notebook}, open.s.h.scheduler.now()));
  open.s.settle();
  ASSERT_EQ(open.tab->connectionRows().size(), 1u);
  // Children are listed in the order they were created, so these are the name, the access and the
  // use, from top to bottom.
  const QList<QLabel*> lines = open.tab->connectionRows()[0]->findChildren<QLabel*>();
  ASSERT_EQ(lines.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each line as tall as its text, no taller.
    EXPECT_EQ(lines[i]->height(), lines[i]->heightForWidth(lines[i]->width()));
    // QRect::bottom() is the last row inside the label, hence the extra 1: a line at y 4 and 16
    // high has its bottom at 19, and with the next at 23 the gap is 23 - 19 - 1 = 3.
    if (i > 0) {
      EXPECT_EQ(lines[i]->y() - lines[i - 1]->geometry().bottom() - 1, 3);
    }
  }
}

TEST(ConnectionsTab, SetUpOfAListedConnectionCopiesTheDesktopEntry) {
  ConnectionsFixture f;
  auto made = f.store().add("Claude", {MCPSpace::notebook}, {MCPSpace::notebook}, f.h.scheduler.now());
  f.settle();
  f.tab->connectionRows()[0]->setupButton().click();
  ASSERT_NE(f.tab->configView(), nullptr);
  // The desktop button is pressed here, the terminal one in the adding test, so each Copy button
  // is tied to its own text.
  f.tab->configView()->copyDesktopButton().click();
  EXPECT_EQ(f.h.pasteboard.string(), MCPClientConfig::desktopJSON(relay, f.store().tokenFilePath(made->id)));
  f.tab->configView()->doneButton().click();
  f.settle();
  EXPECT_EQ(f.tab->configSheet(), nullptr);
}

// A token path longer than the sheet is wide stays under its key in the
// JSON, the command's options stay whole, and a selection copies the texts
// as they are, without the breaks.
TEST(ConnectionsTab, TheSetUpWrapsLongPathsAndCopiesTheTextsAsTheyAre) {
  ConnectionsFixture f;
  const std::string tokenFile = "/home/someone-with-a-long-name/.local/share/Wrenfold/connections/"
                                "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.token";
  MCPConnection connection;
  // The view needs no stored connection: it reads only the name, and the paths are passed in
  // separately.
  connection.name = "Claude";
  ConnectionConfigView view(connection, relay, tokenFile, f.h.pasteboard, [] {});
  view.show();
  f.settle();
  for (SnippetText* snippet : {&view.desktopSnippet(), &view.terminalSnippet()}) {
    // shownText() holds the text with the line breaks put in for display, while text() is the
    // original without them.
    const QStringList lines = snippet->shownText().split(QLatin1Char('\n'));
    SCOPED_TRACE(snippet->shownText().toStdString());
    for (const QString& line : lines)
      EXPECT_LE(snippet->fontMetrics().horizontalAdvance(line), snippet->viewport()->width() - 16);
    // A selection spans the added breaks, so equality with text() proves they are left out of what
    // is copied.
    snippet->selectAll();
    snippet->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), snippet->text());
  }
  const QStringList json = view.desktopSnippet().shownText().split(QLatin1Char('\n'));
  // Finds the line on which the token path starts; the relay's path does not contain “/home/” and
  // cannot be taken for it.
  const auto path = std::find_if(json.begin(), json.end(),
                                 [](const QString& line) { return line.contains(QStringLiteral("/home/")); });
  ASSERT_NE(path, json.end());
  // A further line must exist before path[1] is read. With a path this long it is the
  // continuation.
  ASSERT_NE(path + 1, json.end());
  // The two conditions together mean exactly eight spaces: at least eight, but not nine.
  EXPECT_TRUE(path[1].startsWith(QStringLiteral("        ")) && !path[1].startsWith(QStringLiteral("         ")))
      << "the path goes on under its own indentation: " << path[1].toStdString();
  // A break inside “--token-file” would show at one of its two sides. A line may end in a
  // free-standing “ --” as far as the first check goes, but then the second catches “token-file”
  // at the start of the next.
  for (const QString& line : view.terminalSnippet().shownText().split(QLatin1Char('\n'))) {
    EXPECT_FALSE(line.endsWith(QStringLiteral("-")) && !line.endsWith(QStringLiteral(" --"))) << line.toStdString();
    EXPECT_FALSE(line.startsWith(QStringLiteral("token-file"))) << line.toStdString();
  }
}

TEST(ConnectionsTab, MeetingSwitchesAndActivityLines) {
  ConnectionsFixture f;
  MeetingsAccessToggles& toggles = f.tab->meetingsToggles();
  // The attendees switch depends on the meetings switch and is disabled until that one is on.
  EXPECT_FALSE(toggles.attendeesToggle().isEnabled());
  toggles.enabledToggle().click();
  f.settle();
  EXPECT_TRUE(f.store().meetingsEnabled());
  EXPECT_TRUE(toggles.attendeesToggle().isEnabled());
  toggles.attendeesToggle().click();
  toggles.enabledToggle().click();
  f.settle();
  EXPECT_FALSE(toggles.attendeesToggle().isEnabled());
  // Turning meetings off disables the attendees switch but keeps its tick, so the choice is there
  // when meetings come back.
  EXPECT_TRUE(toggles.attendeesToggle().isChecked());

  f.state.mcpActivity().record({.id = Uuid::random(), .time = f.h.scheduler.now(), .connection = "Claude",
                                .tool = "read_file", .space = MCPSpace::notebook, .result = "ok"});
  // The second entry has neither connection nor space, which the row must put into words: “Unknown
  // token” and “all”.
  f.state.mcpActivity().record({.id = Uuid::random(), .time = f.h.scheduler.now(), .connection = std::nullopt,
                                .tool = "list_spaces", .space = std::nullopt, .result = "unauthorized"});
  f.settle();
  ASSERT_EQ(f.tab->activityRows().size(), 2u);
  // The log lists the latest entry first, so the one recorded second is row 0.
  ActivityRow& newest = *f.tab->activityRows()[0];
  EXPECT_EQ(newest.connectionLabel().text(), QStringLiteral("Unknown token"));
  EXPECT_EQ(newest.spaceLabel().text(), QStringLiteral("all"));
  EXPECT_TRUE(newest.resultIsProblem());
  EXPECT_FALSE(f.tab->activityRows()[1]->resultIsProblem());
}

TEST(ConnectionsTab, TheListStopsGrowingAndTheActivityFillsTheRest) {
  ConnectionsFixture f;
  // Measures the box with a single row. The lambda uses EXPECT_TRUE because gtest's ASSERT macros
  // return without a value and do not compile in a function that returns one.
  const int oneRow = [&] {
    EXPECT_TRUE(f.store().add("One", {MCPSpace::notebook}, {}, f.h.scheduler.now()));
    f.settle();
    return f.tab->connectionList().height();
  }();
  EXPECT_LT(oneRow, ConnectionsTab::connectionListMaximumHeight);
  // Eight more make nine rows, enough to pass the maximum and leave the list scrolling.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(f.store().add("More", {MCPSpace::prompts}, {}, f.h.scheduler.now()));
  f.settle();
  EXPECT_EQ(f.tab->connectionList().height(), ConnectionsTab::connectionListMaximumHeight);
  QWidget& top = f.tab->topGroup();
  EXPECT_EQ(f.tab->activityBox().y(), top.height() + 10);
  // bottom() is the last row inside the box, so height - 1 means that the activity reaches the
  // tab's lower edge exactly.
  EXPECT_EQ(f.tab->activityBox().geometry().bottom(), f.tab->height() - 1);
  // Too short for both: the activity keeps its 120 points below the group.
  f.tab->resize(760, top.height() + 50);
  // The new size reaches the children only once the pending layout events have been handled.
  QApplication::processEvents();
  EXPECT_EQ(f.tab->activityBox().height(), 120);
  // The box starts 10 below the group and is 120 high, so its bottom is at the group's height +
  // 129, past the tab's height of the group + 50; it is cut off rather than squeezed.
  EXPECT_GT(f.tab->activityBox().geometry().bottom(), f.tab->height());
}

}  // namespace
}  // namespace wf
