// The notebook window and the comment popup as people see them, light and
// dark, into the gallery: a researcher's real day of notes (with sources,
// highlights and comments) and the days before it, the same while
// searching, and an empty notebook; the popup blank and with a comment.
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/ui/app_palette.h"
#include "app/notebook/ui/comment_popup_window.h"
#include "app/notebook/ui/notebook_window_test_support.h"
#include "app/picker/ui/floating_panel.h"
#include "tests/support/gallery.h"

namespace wf {
namespace {

using test::berlinTime;
using test::note;

// The sources differ in whether they carry an address: the first three do, Slack and Preview have
// none. The pictures so show both kinds, beside notes without a source at all.
const NoteSource mdn{"Firefox", "org.mozilla.firefox",
                     "https://developer.mozilla.org/en-US/docs/Web/HTTP/Headers/Cache-Control"};
const NoteSource wikipedia{"Safari", "com.apple.Safari", "https://en.wikipedia.org/wiki/Cache_invalidation"};
const NoteSource arxiv{"Google Chrome", "com.google.Chrome", "https://arxiv.org/abs/2403.01234"};
const NoteSource slack{"Slack", "com.tinyspeck.slackmacgap", std::nullopt};
const NoteSource preview{"Preview", "com.apple.Preview", std::nullopt};

// The notes fall on five days: the 14th, 13th, 10th, 9th and 6th of March. The 15:47 note stands
// last of its day here but is expected first under its header, as the list runs from the newest
// down. Both tests take the note at index 1 by its place: it must stay highlighted and too long
// for the popup's excerpt. Wording counts too, since a note with "cache" on the 10th or the 6th
// would raise the number of days the search is expected to leave.
std::vector<NotebookEntry> researchNotes() {
  return {
      // Today, the 14th.
      note("There are only two hard things in Computer Science: cache invalidation and naming things.",
           berlinTime(2026, 3, 14, 8, 5), wikipedia),
      note("stale-while-revalidate indicates that the cache could reuse a stale response while it revalidates it to "
           "a cache. The response remains fresh for the given max-age and can then be served stale for the extra "
           "seconds while the cache fetches a fresh copy in the background.",
           berlinTime(2026, 3, 14, 9, 12), mdn, "Use this for the dashboard API", true),
      note("Can we move the nightly export to 02:00 so it no longer overlaps the backup window?",
           berlinTime(2026, 3, 14, 10, 40), slack, "Ask Priya before Thursday"),
      note("Call the venue about the projector before Friday", berlinTime(2026, 3, 14, 11, 2)),
      note("Little's law: the long-term average number L of customers in a stable system equals the long-term "
           "average arrival rate λ multiplied by the average time W a customer spends in the system; L = λW.",
           berlinTime(2026, 3, 14, 13, 25), preview, std::nullopt, true),
      note("We find that modest amounts of jitter in retry intervals remove most of the synchronised load spikes "
           "that follow an outage.",
           berlinTime(2026, 3, 14, 15, 47), arxiv),
      // Yesterday.
      note("Exponential backoff with full jitter: sleep = random_between(0, min(cap, base * 2 ** attempt)).",
           berlinTime(2026, 3, 13, 16, 30), arxiv, "Compare with decorrelated jitter"),
      note("Budget review moved to Tuesday 10:00.", berlinTime(2026, 3, 13, 9, 15), slack),
      note("Invalidate on write, not on read: a read-through cache keeps serving the old value until its TTL ends.",
           berlinTime(2026, 3, 13, 11, 48), wikipedia),
      // Earlier.
      note("Café Einstein, Kurfürstenstraße 58 — team dinner at 19:30", berlinTime(2026, 3, 10, 12, 0)),
      note("Cache-Control: no-store means nothing of the response is stored, not even in memory.",
           berlinTime(2026, 3, 9, 14, 20), mdn),
      note("Reading list: Designing Data-Intensive Applications, chapter 5 (replication).",
           berlinTime(2026, 3, 6, 18, 5)),
  };
}

// The name goes into the failure trace and the picture's file name, so the two must differ, or one
// scheme's picture would take the other's name.
struct Scheme {
  const char* name;
  ColourScheme scheme;
};
const Scheme schemes[] = {{"light", ColourScheme::light}, {"dark", ColourScheme::dark}};

const Theme iris{CaretColour(CaretColour::iris).tones()};

TEST(NotebookGallery, RendersTheWindowInEachStateLightAndDark) {
  // An empty search string means that nothing is searched for. The rows are compared only as far
  // as firstRows goes, while days is the full count in the sidebar.
  struct State {
    const char* name;
    bool empty;
    const char* search;
    std::vector<std::string> firstRows;
    std::size_t days;
  };
  // The search leaves three of the five days: the 14th, the 13th and the 9th, whose note has only
  // a capital "Cache-Control", so case must not count. For the empty notebook firstRows checks
  // nothing, and the count of 0 days does the work.
  const State states[] = {
      {"notes", false, "", {"# 2026-03-14", "We find that modest amounts of jitter in retry intervals remove most of the "
                                             "synchronised load spikes that follow an outage."}, 5},
      {"searching", false, "cache", {"# 2026-03-14"}, 3},
      {"empty", true, "", {}, 0},
  };
  for (const State& state : states) {
    for (const Scheme& s : schemes) {
      SCOPED_TRACE(std::string(state.name) + " " + s.name);
      test::NotebookWindowHarness h(state.empty ? std::vector<NotebookEntry>{} : researchNotes(), QSize(820, 600));
      // The clock starts at 09:30, before four of today's notes were taken; 6.5 hours later even
      // the last of them, from 15:47, lies in the past.
      h.scheduler().advance(6.5 * 3600);  // 16:00
      h.window->setPalette(makeAppPalette(iris, s.scheme));
      test::type(h.window->searchField(), state.search);
      // The window takes up the search before the pointer is placed on a row and the rows are
      // read.
      h.turn();
      // The pointer rests on the highlighted note, so its buttons show.
      if (!state.empty && *state.search == '\0') {
        auto& list = h.window->entryList();
        // The pointer may still rest on the note from the scheme before, so it goes to the corner
        // first and the second move is a real one.
        QTest::mouseMove(list.viewport(), QPoint(1, 1));
        QTest::mouseMove(list.viewport(), list.visualRect(list.model()->index(h.rowOf(researchNotes()[1].text), 0))
                                              .center());
      }

      const auto rows = h.rows();
      // Ends the test when there are too few rows, because the loop below reads rows[i] unchecked.
      ASSERT_GE(rows.size(), state.firstRows.size());
      for (std::size_t i = 0; i < state.firstRows.size(); ++i) EXPECT_EQ(rows[i], state.firstRows[i]);
      EXPECT_EQ(h.window->sidebarModel().days().size(), state.days);

      const QImage image = h.window->grab().toImage();
      // The grab is in device pixels: at a ratio of 2 it measures 1640 by 1200, and the division
      // brings it back to the size asked for.
      EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(820, 600));
      test::writeToGallery(image, QStringLiteral("notebook-window-%1-%2").arg(state.name, s.name));
    }
  }
}

TEST(NotebookGallery, RendersTheCommentPopupLightAndDark) {
  struct State {
    const char* name;
    const char* comment;
  };
  for (const State& state : {State{"blank", ""}, State{"comment", "Use this for the dashboard API"}}) {
    for (const Scheme& s : schemes) {
      SCOPED_TRACE(std::string(state.name) + " " + s.name);
      test::QtWarningGuard warnings;
      test::NotebookHarness notebook;
      auto store = notebook.makeStore();
      // Made without a parent and before the panel, so the panel is destroyed first at the end of
      // each round.
      CommentPopupWindow popup({.capturedText = researchNotes()[1].text,
                                .source = mdn,
                                .notebookStore = *store,
                                .onSave = {},
                                .onSaveFailed = {},
                                .onCancel = {}});
      const QSize size(int(CommentPopup::panelSize.width), int(CommentPopup::panelSize.height));
      FloatingPanel panel(size, true);
      panel.setColourScheme(s.scheme);
      panel.setPalette(makeAppPalette(iris, s.scheme));
      // The popup has to be inside before the panel is shown: show() takes the children along, but
      // a child added to a visible parent stays hidden until it is shown itself.
      popup.setParent(panel.contentView());
      popup.setGeometry(panel.rect());
      panel.show();
      popup.commentField().setText(QString::fromUtf8(state.comment));

      // The captured text ends in a full stop, so an ellipsis here can only come from the popup
      // cutting it.
      EXPECT_TRUE(popup.excerptLabel().text().endsWith(QStringLiteral("…")));
      const QImage image = panel.grab().toImage();
      EXPECT_EQ(image.size() / image.devicePixelRatio(), size);
      const QColor backdrop = s.scheme == ColourScheme::light ? QColor(0xD8, 0xDC, 0xE2) : QColor(0x1B, 0x1D, 0x22);
      test::writeToGallery(test::onBackdrop(image, backdrop),
                           QStringLiteral("notebook-comment-popup-%1-%2").arg(state.name, s.name));
      // Takes the stack-allocated popup back from the panel, which would otherwise delete it as a
      // child and leave it to be destroyed a second time. The checks above are EXPECTs, which let
      // the round run on to this line.
      popup.setParent(nullptr);
    }
  }
}

}  // namespace
}  // namespace wf
