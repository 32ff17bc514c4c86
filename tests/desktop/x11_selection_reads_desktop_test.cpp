// Other programs' selections on a real X server, read by our own reader:
// what ordinary owners offer reads as Qt's clipboard read it, byte for
// byte; an owner that lists its formats and does not answer, or answers
// in chunks without end, costs one action's time once, and is asked again
// only when it copies anew. The actions here are given half a second,
// which is all these cases need to show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/qt_pasteboard.h"
#include "platform/linux/x11_connection.h"
#include "tests/desktop/support/desktop_key_host.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/selection_owner.h"

namespace wf {

// What a failure shows of a read.
void PrintTo(const PasteboardContents& contents, std::ostream* out) {
  *out << (contents.whole ? "whole:" : "not whole:");
  for (const auto& item : contents.items) {
    *out << " [";
    for (const auto& r : item.representations)
      *out << " " << r.type << "=" << (r.data ? testing::PrintToString(*r.data) : std::string("(none)"));
    *out << " ]";
  }
}

namespace test {
namespace {

constexpr double actionSeconds = 0.5;

class SelectionReadsDesktopTest : public testing::Test {
 protected:
  Pasteboard& selection(QtPasteboard::Selection which) {
    return which == QtPasteboard::Selection::primary ? host.desktop().primarySelection() : host.desktop().pasteboard();
  }

  DesktopKeyHost host;
};

TEST_F(SelectionReadsDesktopTest, OrdinaryOwnersReadAsQtsClipboardReadThem) {
  struct Case {
    const char* name;
    std::vector<std::string> offers;
  };
  const Case cases[] = {
      {"text under every name", {"--offer", "UTF8_STRING", "naïve ✓", "--offer", "STRING", "x", "--offer", "TEXT", "x"}},
      {"UTF-8 stated, and HTML in UTF-16 as a browser sends it",
       {"--offer", "text/plain;charset=utf-8", "one two", "--offer", "UTF8_STRING", "one two", "--offer-hex",
        "text/html", "FFFE3C0062003E006F006E0065003C002F0062003E00"}},
      {"Latin-1 alone, ending in NUL", {"--offer-hex", "STRING", "636166E900"}},
      {"HTML in UTF-8 ending in NUL", {"--offer-hex", "text/html", "3C623E783C2F623E00", "--offer", "UTF8_STRING", "x"}},
      {"a picture's bytes", {"--offer-hex", "image/png", "89504E470D0A1A0A0000000D49484452"}},
      {"a format in chunks", {"--offer-large", "text/html", "300000", "--offer", "UTF8_STRING", "large"}},
      {"a listed format refused", {"--offer", "UTF8_STRING", "kept", "--refuse", "application/x-refused"}},
      {"Mozilla's address with its title",
       {"--offer-hex", "text/x-moz-url", "680074007400700073003A002F002F0061002E006F00720067002F000A0041000000",
        "--offer", "UTF8_STRING", "https://a.org/"}},
  };
  // Qt's own reads of the same clipboard, as the program made them before.
  X11Connection& connection = *host.desktop().connection();
  QtPasteboard qtReads([&connection] { return std::uint32_t(connection.serverTime()); });
  Pasteboard& ours = host.desktop().pasteboard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionOwner owner(c.offers);
    ASSERT_TRUE(owner.ready());
    const PasteboardReads reads;
    const PasteboardContents contents = ours.items(reads);
    EXPECT_TRUE(contents.whole);
    ASSERT_EQ(contents.items.size(), 1u);
    EXPECT_EQ(contents, qtReads.items(PasteboardReads()));
    EXPECT_EQ(ours.string(reads), qtReads.string(PasteboardReads()));
    EXPECT_EQ(ours.data(PasteboardType::html, reads), qtReads.data(PasteboardType::html, PasteboardReads()));
    EXPECT_FALSE(reads.timedOut());
  }
}

TEST_F(SelectionReadsDesktopTest, AnOwnerThatDoesNotAnswerIsAskedOnceUntilItCopiesAgain) {
  for (const auto which : {QtPasteboard::Selection::clipboard, QtPasteboard::Selection::primary}) {
    const bool primary = which == QtPasteboard::Selection::primary;
    SCOPED_TRACE(primary ? "primary selection" : "clipboard");
    SelectionOwner owner({"--selection", primary ? "PRIMARY" : "CLIPBOARD", "--formats", "30", "--silent"});
    ASSERT_TRUE(owner.ready());
    Pasteboard& pasteboard = selection(which);

    const PasteboardReads action(actionSeconds);
    EXPECT_EQ(pasteboard.items(action), (PasteboardContents{{}, false}));
    EXPECT_TRUE(action.timedOut());
    // The list of formats, then the first of them; no more.
    EXPECT_EQ(owner.requests(), (std::vector<std::string>{"TARGETS", "application/x-wrenfold-test-0"}));

    // The rest of the action, and the next one, ask it nothing.
    EXPECT_EQ(pasteboard.string(action), std::nullopt);
    const PasteboardReads next(actionSeconds);
    EXPECT_EQ(pasteboard.string(next), std::nullopt);
    EXPECT_EQ(pasteboard.items(next), (PasteboardContents{{}, false}));
    EXPECT_FALSE(next.timedOut());
    EXPECT_EQ(owner.requests().size(), 2u);

    // A new copy, by the same program, is asked again.
    ASSERT_TRUE(owner.command("claim"));
    EXPECT_FALSE(pasteboard.items(PasteboardReads(actionSeconds)).whole);
    EXPECT_EQ(owner.requests().size(), 4u);
  }
}

TEST_F(SelectionReadsDesktopTest, AnAnswerThatTricklesInEndsWithTheActionsTime) {
  SelectionOwner owner({"--offer", "UTF8_STRING", "never all of it", "--trickle", "20"});
  ASSERT_TRUE(owner.ready());
  const PasteboardReads action(actionSeconds);
  EXPECT_EQ(host.desktop().pasteboard().string(action), std::nullopt);
  EXPECT_TRUE(action.timedOut());
  // Chunks came, and were taken, until the read gave up and left.
  EXPECT_TRUE(owner.said(" chunk 2"));
  EXPECT_TRUE(waitFor([&] { return owner.said("requestor gone"); }));
  // Its text is not asked for again.
  EXPECT_EQ(host.desktop().pasteboard().string(PasteboardReads(actionSeconds)), std::nullopt);
  EXPECT_EQ(owner.dataRequests(), std::vector<std::string>{"UTF8_STRING"});
}

// Our own contents are read from Qt, asking nobody: not even ourselves over
// the X server, which would wait on this very thread.
TEST_F(SelectionReadsDesktopTest, OurOwnContentsAreReadWithoutAsking) {
  Pasteboard& pasteboard = host.desktop().pasteboard();
  pasteboard.clearContents();
  pasteboard.setString("ours");
  pasteboard.setData(PasteboardType::html, "<p>ours</p>");
  const PasteboardReads spent(0);
  EXPECT_EQ(pasteboard.string(spent), "ours");
  EXPECT_EQ(pasteboard.data(PasteboardType::html, spent), "<p>ours</p>");
  EXPECT_TRUE(pasteboard.items(spent).whole);
}

}  // namespace
}  // namespace test
}  // namespace wf
