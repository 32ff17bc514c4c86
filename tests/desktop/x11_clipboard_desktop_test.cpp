// Copy and paste on a real X server: our text pasted into the Qt target
// and into xterm, a busy target, copies that land, copy nothing, or the
// same text again, and the user's clipboard coming back whole.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include <X11/Xlib.h>

#include "platform/paste_sessions.h"
#include "platform/linux/x11_rules/x11_clipboard_targets.h"
#include "tests/desktop/support/desktop_key_host.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/selection_owner.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

class ClipboardDesktopTest : public testing::Test {
 protected:
  Pasteboard& pasteboard() { return host.desktop().pasteboard(); }
  // The clipboard's text and items, each read as an action of its own.
  std::optional<std::string> clipboardText() { return pasteboard().string(PasteboardReads()); }
  std::vector<PasteboardItem> clipboardItems() { return pasteboard().items(PasteboardReads()).items; }

  // The user's clipboard, owned by another application; done once we have
  // heard of the new owner (as we would have long before a shortcut).
  void userCopies(TargetWindow& owner, const std::string& text) {
    const auto before = pasteboard().changeCount();
    ASSERT_TRUE(owner.command("copy " + text));
    ASSERT_TRUE(waitFor([&] { return pasteboard().changeCount() != before && clipboardText() == text; }));
  }
  bool clipboardBecomes(const std::string& text) {
    return waitFor([&] { return clipboardText() == text; });
  }

  XTestDriver driver;
  DesktopKeyHost host;
};

TEST_F(ClipboardDesktopTest, TextIsPastedIntoTheApplicationAndTheUsersClipboardComesBack) {
  struct Case {
    const char* name;
    std::vector<std::string> targetArguments;
  };
  // The busy application reads the clipboard 300 ms after the keystroke,
  // long after a fixed 0.1 s restore would have put the user's text back.
  const Case cases[] = {{"an idle application", {}}, {"a busy application", {"--busy-paste", "300"}}};
  ASSERT_TRUE(pasteboard().reportsPasteReads());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TargetWindow target(c.targetArguments);
    ASSERT_TRUE(target.ready());
    driver.focus(target.window());
    ASSERT_TRUE(waitFor([&] { return target.process().find("focus line").has_value(); }));
    userCopies(target, "user's clipboard");
    host.keystrokes().insertText("2024-05-06 pasted");
    EXPECT_TRUE(target.waitForLineText("2024-05-06 pasted")) << target.lineText();
    EXPECT_TRUE(clipboardBecomes("user's clipboard"));
  }
}

TEST_F(ClipboardDesktopTest, ACopyIsToldFromNothingCopiedAndFromTheSameTextAgain) {
  TargetWindow target;
  ASSERT_TRUE(target.ready());
  driver.focus(target.window());
  ASSERT_TRUE(waitFor([&] { return target.process().find("focus line").has_value(); }));
  ASSERT_TRUE(target.command("set hello copy world"));

  struct Step {
    const char* name;
    const char* command;  // to the target before the copy
    bool copies;
  };
  const Step steps[] = {
      {"a selection is copied", "select-all", true},
      {"the same selection copied again still counts", "select-all", true},
      {"nothing selected copies nothing", "set only this", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(target.command(step.command));
    const auto before = pasteboard().changeCount();
    host.keystrokes().copy(PasteboardReads());
    if (step.copies) {
      EXPECT_TRUE(waitFor([&] { return pasteboard().changeCount() != before; }));
      EXPECT_EQ(clipboardText(), "hello copy world");
    } else {
      // The application would have answered by now; nothing came.
      EXPECT_FALSE(waitFor([&] { return pasteboard().changeCount() != before; }, 0.5));
    }
  }
}

// Another program's copy counts from the moment the server made it, before
// our event loop has turned: a shortcut pressed right after that copy,
// whose own copy takes nothing, must not take it for its own. Each change
// counts once, however its notice reaches us, our own writes included.
TEST_F(ClipboardDesktopTest, EveryChangeCountsOnceFromTheMomentTheServerMadeIt) {
  Display* other = driver.display();
  const Atom clipboard = XInternAtom(other, "CLIPBOARD", False);
  const Window owner = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"another program copies", [&] { XSetSelectionOwner(other, clipboard, owner, CurrentTime); }},
      {"the same program copies again", [&] { XSetSelectionOwner(other, clipboard, owner, CurrentTime); }},
      {"its window goes away", [&] { XDestroyWindow(other, owner); }},
      {"we write", [&] { pasteboard().setString("ours"); }},
      {"we clear", [&] { pasteboard().clearContents(); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const auto before = pasteboard().changeCount();
    step.change();
    XSync(other, False);
    const auto after = pasteboard().changeCount();
    EXPECT_EQ(after, before + 1);
    settle();
    EXPECT_EQ(pasteboard().changeCount(), after);
  }
}

TEST_F(ClipboardDesktopTest, TheProtocolsOwnTargetsAreNeitherSnapshotNorWrittenBack) {
  const auto before = pasteboard().changeCount();
  test::DesktopProcess xclip("xclip", {"-quiet", "-selection", "clipboard", "-i"});
  xclip.send("from xclip");
  xclip.closeInput();
  ASSERT_TRUE(waitFor([&] { return pasteboard().changeCount() != before && clipboardText() == "from xclip\n"; }));
  const auto snapshot = PasteSessions::snapshot(pasteboard(), PasteboardReads()).items;
  ASSERT_EQ(snapshot.size(), 1u);
  for (const auto& type : snapshot[0].types()) EXPECT_FALSE(X11ClipboardTargets::isMetaTarget(type)) << type;
  EXPECT_EQ(snapshot[0].data(PasteboardType::string), "from xclip\n");

  host.keystrokes().insertText("ours for a moment");
  EXPECT_TRUE(clipboardBecomes("from xclip\n"));
  ASSERT_EQ(clipboardItems().size(), 1u);
  for (const auto& type : clipboardItems()[0].types()) EXPECT_FALSE(X11ClipboardTargets::isMetaTarget(type)) << type;
}

// xterm: pasting goes through the primary selection and Shift-Insert,
// copying reads the selection, and its program never gets ^C or ^V.
class XTermDesktopTest : public ClipboardDesktopTest {
 protected:
  void SetUp() override {
    idFile = dir / "window";
    output = dir / "output";
    xterm = std::make_unique<test::DesktopProcess>(
        "xterm", std::vector<std::string>{"-geometry", "80x10+0+0", "-e", "sh", "-c",
                                          "echo $WINDOWID > " + idFile + "; echo started; exec cat > " + output});
    // The shell has run when cat's output file exists.
    ASSERT_TRUE(waitFor([&] { return ::access(output.c_str(), F_OK) == 0; }));
    window = std::stoul(readFile(idFile));
    focusXTerm();
  }

  void focusXTerm() {
    // Its window may not be shown yet: focus it until it has the focus.
    auto focused = [&] {
      auto front = host.desktop().workspace().frontmostApplication();
      return front && front->localizedName == "XTerm";
    };
    for (int attempt = 0; attempt < 10 && !focused(); ++attempt) {
      driver.focus(window);
      waitFor(focused, 2);
    }
    ASSERT_TRUE(focused());
  }

  bool catStillRuns() { return xterm->running(); }

  test::TempDir dir;
  std::string idFile;
  std::string output;
  std::unique_ptr<test::DesktopProcess> xterm;
  unsigned long window = 0;
};

TEST_F(XTermDesktopTest, PastesThroughThePrimarySelectionWithoutInterruptingItsProgram) {
  host.keystrokes().insertText("pasted line\n");
  EXPECT_TRUE(waitFor([&] { return readFile(output) == "pasted line\n"; })) << readFile(output);
  EXPECT_TRUE(catStillRuns());
}

// What the user had selected (the primary selection, which a middle click
// pastes) comes back once the terminal has read our text, as the
// clipboard does; with nothing selected before, our text stays.
TEST_F(XTermDesktopTest, ThePrimarySelectionComesBackAfterAPaste) {
  // Another application holds the user's selection.
  TargetWindow owner;
  ASSERT_TRUE(owner.ready());
  focusXTerm();
  struct Case {
    const char* name;
    const char* selected;  // null: nothing is selected
    const char* pasted;
    const char* afterwards;  // the primary selection then, as the target shows it
  };
  const Case cases[] = {
      {"a selection elsewhere", "user's selection", "first paste\n", "user's selection"},
      // The target shows a newline as \n.
      {"nothing selected", nullptr, "second paste\n", "second paste\\n"},
  };
  std::string typed;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.selected) {
      ASSERT_TRUE(owner.command(std::string("copy-primary ") + c.selected));
    } else {
      // Nobody owns the selection.
      QGuiApplication::clipboard()->setText("ours", QClipboard::Selection);
      QGuiApplication::clipboard()->clear(QClipboard::Selection);
    }
    ASSERT_TRUE(waitFor([&] { return owner.ask("primary") == (c.selected ? c.selected : ""); }));
    host.keystrokes().insertText(c.pasted);
    typed += c.pasted;
    EXPECT_TRUE(waitFor([&] { return readFile(output) == typed; })) << readFile(output);
    EXPECT_TRUE(waitFor([&] { return owner.ask("primary") == c.afterwards; })) << owner.ask("primary");
  }
  EXPECT_TRUE(catStillRuns());
}

// A program that holds the primary selection and does not answer costs a
// terminal's paste one wait: the text still arrives; what the selection
// held cannot come back, so ours stays in it, and the next paste asks
// nobody.
TEST_F(XTermDesktopTest, APrimarySelectionThatDoesNotAnswerCostsAPasteOneWait) {
  SelectionOwner owner({"--selection", "PRIMARY", "--formats", "30", "--silent"});
  ASSERT_TRUE(owner.ready());
  focusXTerm();
  host.keystrokes().insertText("first paste\n");
  EXPECT_TRUE(waitFor([&] { return readFile(output) == "first paste\n"; })) << readFile(output);
  EXPECT_EQ(owner.dataRequests().size(), 1u);
  host.keystrokes().insertText("second paste\n");
  EXPECT_TRUE(waitFor([&] { return readFile(output) == "first paste\nsecond paste\n"; })) << readFile(output);
  EXPECT_EQ(owner.dataRequests().size(), 1u);
  EXPECT_TRUE(catStillRuns());
}

TEST_F(XTermDesktopTest, CopiesWhatIsSelectedWithoutAKeystroke) {
  // Double-click the word the shell printed at the top left, again if xterm
  // had not shown it yet.
  auto selected = [] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == "started"; };
  for (int attempt = 0; attempt < 10 && !selected(); ++attempt) {
    driver.doubleClick(12, 8);
    waitFor(selected, 2);
  }
  ASSERT_TRUE(selected());
  const auto before = pasteboard().changeCount();
  host.keystrokes().copy(PasteboardReads());
  EXPECT_TRUE(waitFor([&] { return pasteboard().changeCount() != before; }));
  EXPECT_EQ(clipboardText(), "started");
  // cat got nothing: no ^C (it would have ended), no other key.
  host.keystrokes().insertText("still here\n");
  EXPECT_TRUE(waitFor([&] { return readFile(output) == "still here\n"; })) << readFile(output);
  EXPECT_TRUE(catStillRuns());
}

}  // namespace
}  // namespace wf::test
