#pragma once
// What the notebook window's tests share: a window over a store in a
// temporary home, fakes for the clipboard and the desktop, virtual time
// (2026-03-14 09:30 in Berlin), and ways to read and click the lists.
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/notebook/notebook_file.h"
#include "app/notebook/notebook_test_support.h"
#include "app/notebook/ui/notebook_window.h"
#include "platform/fake/fake_background_queues.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_workspace.h"
#include "tests/support/qt_warning_guard.h"

namespace wf::test {

inline NotebookEntry note(std::string text, Date time, std::optional<NoteSource> source = std::nullopt,
                          std::optional<std::string> comment = std::nullopt, bool highlighted = false) {
  NotebookEntry entry;
  entry.id = Uuid::random();
  entry.text = std::move(text);
  entry.userComment = std::move(comment);
  entry.timestamp = time;
  entry.isHighlighted = highlighted;
  entry.source = std::move(source);
  return entry;
}

// Types `utf8` into the field key by key; characters beyond ASCII, which
// QTest cannot press, are entered as an input method would.
inline void type(QLineEdit& field, const char* utf8) {
  for (QChar c : QString::fromUtf8(utf8)) {
    if (c.unicode() < 0x80)
      QTest::keyClick(&field, c.toLatin1());
    else
      field.insert(QString(c));
  }
}

struct NotebookWindowHarness {
  QtWarningGuard warnings;
  NotebookHarness notebook;
  std::unique_ptr<NotebookStore> store;
  FakePasteboard pasteboard;
  FakeWorkspace workspace;
  FakeBackgroundQueues background;
  std::unique_ptr<NotebookWindow> window;

  // A notebook file of these days, whatever their keys.
  struct Days {
    explicit Days(NotebookDays days) : days(std::move(days)) {}
    NotebookDays days;
  };

  explicit NotebookWindowHarness(const std::vector<NotebookEntry>& entries, QSize size = QSize(700, 500))
      : NotebookWindowHarness(Days{daysOf(entries)}, size) {}
  explicit NotebookWindowHarness(const Days& file, QSize size = QSize(700, 500)) {
    const NotebookDays& days = file.days;
    // Written as one file, as if saved earlier.
    notebook.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());
    store = notebook.makeStore();
    window = std::make_unique<NotebookWindow>(NotebookWindow::Services{
        .store = *store,
        .pasteboard = pasteboard,
        .workspace = workspace,
        .mainQueue = notebook.clock,
        .background = background,
        .clock = notebook.clock,
        .theme = [] { return Theme{CaretColour(CaretColour::iris).tones()}; },
        .timeZone = berlin(),
        .locale = Locale("en_US"),
    });
    window->resize(size);
    window->show();
    window->entryList().layoutRows();
  }

  // The entries under the keys of their days.
  static NotebookDays daysOf(const std::vector<NotebookEntry>& entries) {
    NotebookDays days;
    for (const auto& entry : entries) days[formatDate(entry.timestamp, "yyyy-MM-dd", berlin())].push_back(entry);
    return days;
  }

  ManualScheduler& scheduler() { return notebook.clock; }
  // One turn of the main loop, as the application would take it: our
  // queued work, then Qt's posted events (the item views lay out there).
  void turn() {
    scheduler().runUntilIdle();
    QCoreApplication::processEvents();
  }

  std::vector<std::string> sidebar() const {
    std::vector<std::string> days;
    for (const auto& day : window->sidebarModel().days()) days.push_back(day.key + " " + std::to_string(day.count));
    return days;
  }
  // The list's rows: "# <day>" for a header, the text for an entry, "--"
  // for a divider.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    auto& model = window->entryModel();
    for (int row = 0; row < model.rowCount(); ++row) {
      switch (model.row(row).kind) {
        case NotebookListModel::Kind::header: out.push_back("# " + model.section(model.row(row).section).key); break;
        case NotebookListModel::Kind::entry: out.push_back(model.entry(row) ? model.entry(row)->text : "?"); break;
        case NotebookListModel::Kind::divider: out.push_back("--"); break;
      }
    }
    return out;
  }
  int rowOf(const std::string& text) const {
    const auto all = rows();
    auto found = std::find(all.begin(), all.end(), text);
    EXPECT_NE(found, all.end()) << text;
    return static_cast<int>(found - all.begin());
  }

  QPoint partCentre(int row, NotebookEntryDelegate::Part part) {
    auto& list = window->entryList();
    list.scrollTo(list.model()->index(row, 0));
    const QRect rect = window->entryDelegate().partRect(list.rowOption(row), list.model()->index(row, 0), part);
    EXPECT_TRUE(rect.isValid());
    return rect.center();
  }
  void click(const std::string& text, NotebookEntryDelegate::Part part) {
    const QPoint at = partCentre(rowOf(text), part);
    QTest::mouseMove(window->entryList().viewport(), at);
    QTest::mouseClick(window->entryList().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  void clickSidebarDay(const std::string& key) {
    auto& sidebar = window->sidebar();
    for (int row = 0; row < sidebar.model()->rowCount(); ++row) {
      const QModelIndex index = sidebar.model()->index(row, 0);
      if (index.data(NotebookDayListModel::dayKeyRole).toString().toStdString() != key) continue;
      sidebar.scrollTo(index);
      QTest::mouseClick(sidebar.viewport(), Qt::LeftButton, Qt::NoModifier, sidebar.visualRect(index).center());
      return;
    }
    ADD_FAILURE() << "no sidebar day " << key;
  }
};

}  // namespace wf::test
