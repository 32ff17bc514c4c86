/*
 * Drives the Dictation page through its own buttons and switch, over a model store and a
 * controller whose downloader, recognizer loader, microphone and free space the tests supply. A
 * download test clicks, calls the progress or completion callback that the fake downloader
 * recorded, lets the queued work run and then reads the widgets. How far that work runs matters:
 * redraw() stops while the model is still being prepared, settle() carries on to the end. The
 * closing tests leave this setup, one for the whole settings window with the application's own
 * controller, the other for the spinner alone.
 */
#include "app/settings/ui/dictation_tab.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "app/caret/ui/theme_colours.h"
#include "app/dictation/dictation_controller.h"
#include "app/dictation/dictation_model_store.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/dictation/testing/fake_audio_source.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "app/dictation/testing/fake_recognizer_loader.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

using S = DictationModelStatus;

// Two small files stand for the model, so a finished download finds it
// complete.
ModelManifest smallManifest() { return {"https://models.invalid/", {{"encoder", 3}, {"tokens.txt", 2}}}; }

// The section over a model store and a dictation controller of its own, so
// the free space and the download are the test's to decide.
struct Screen {
  // The order of these members matters, since each is built from ones above it: the store from the
  // downloader and the loader, the controller from the store, the microphone and the caret. The
  // tab comes last, so it is destroyed before everything it refers to.
  test::SettingsHarness s;
  test::FakeModelDownloader downloader;
  test::FakeRecognizerLoader loader;
  // The store asks for this through the lambda below, so a test can change it after the store is
  // built, as long as it does so before the click.
  std::optional<std::int64_t> freeBytes = 10'000'000'000;
  DictationModelStore model{s.h.home / "Models",
                            {s.h.scheduler, s.h.queues, downloader, loader, FileWriteOps::system()},
                            [this] { return freeBytes; },
                            smallManifest()};
  test::FakeAudioSource microphone;
  CaretStateModel caret{{s.h.scheduler, s.h.scheduler, s.h.workspace}};
  DictationController dictation{{model, microphone, caret, s.h.defaults, s.h.scheduler, s.h.scheduler}, true, {}};
  // The values follow the order of Services. The state supplies only the shortcuts and the caret
  // colours here; the controller and the store are this struct's own, not the state's.
  DictationTab tab{{s.state, dictation, model, s.h.workspace, s.h.scheduler}};

  void writeModel() {
    // The contents match the manifest's sizes, 3 bytes for the encoder and 2 for the tokens. With
    // other lengths the files would no longer agree with it.
    s.h.home.write("Models/parakeet-tdt-0.6b-v3/encoder", "abc");
    s.h.home.write("Models/parakeet-tdt-0.6b-v3/tokens.txt", "ab");
  }
  // Delivers the main queue's work and redraws, while the model's
  // preparation stays where it is.
  void redraw() {
    // Two queues are emptied: first the scheduler that serves as the main queue, then Qt's own
    // pending events.
    s.h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
  // Worked out at each call from the tab's present palette, the same way refresh() does it.
  QColor errorColour() { return themeColour(Theme{s.state.caretColours()}, Theme::Role::error, tab); }
  // Both halves are needed. After an error the red may remain in the palette while the role has
  // gone back to PlaceholderText, so the colour alone would not prove that it is shown.
  bool showsAsError() {
    return tab.statusLine().foregroundRole() == QPalette::WindowText &&
           tab.statusLine().palette().color(QPalette::WindowText) == errorColour();
  }
};

TEST(DictationTab, EachStatusShowsItsLineIndicatorAndButtons) {
  using E = DictationModelEvent;
  // The last two fields say whether the Download and the Delete button are expected to be enabled.
  struct Case {
    const char* name;
    std::vector<E> events;
    S status;
    bool spinner;
    int progress;  // -1: no progress bar
    bool download;
    bool remove;
  };
  // A progress of 0.25 is expected as 250 of the bar's 1000 steps. Only the failed row enables
  // both buttons, as a failure can be retried or cleared away.
  const std::vector<Case> cases = {
      {"not downloaded", {}, S::notDownloaded(), false, -1, true, false},
      {"downloading", {E::downloadStarted(), E::progress(0.25)}, S::downloading(0.25), false, 250, false, false},
      {"preparing", {E::downloadStarted(), E::downloadFinished()}, S::preparing(), true, -1, false, false},
      {"ready", {E::downloadStarted(), E::downloadFinished(), E::loadFinished()}, S::ready(), false, -1, false, true},
      {"failed", {E::downloadStarted(), E::failed("The server went away.")}, S::failed("The server went away."),
       false, -1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, so no status or leftover colour carries over from the one
    // before.
    Screen screen;
    // The events go straight to the store, past the downloader and the loader. So the preparing
    // case is still preparing after settle(), while a download made by a click goes on to ready.
    for (const E& event : c.events) screen.model.apply(event);
    screen.s.settle();
    ASSERT_EQ(screen.model.status(), c.status);
    EXPECT_EQ(screen.tab.statusLine().text().toStdString(), c.status.text());
    EXPECT_EQ(screen.showsAsError(), c.status.kind() == S::Kind::failed);
    if (!screen.showsAsError()) {
      EXPECT_EQ(screen.tab.statusLine().foregroundRole(), QPalette::PlaceholderText);
    }
    // The tab itself is never shown here, so isVisible() would be false for every child.
    // isHidden() tells what refresh() set on the widget itself.
    EXPECT_EQ(!screen.tab.spinner().isHidden(), c.spinner);
    EXPECT_EQ(!screen.tab.progressBar().isHidden(), c.progress >= 0);
    // The value counts only while the bar is shown; refresh() leaves it alone otherwise.
    if (c.progress >= 0) {
      EXPECT_EQ(screen.tab.progressBar().value(), c.progress);
    }
    EXPECT_EQ(screen.tab.downloadButton().isEnabled(), c.download);
    EXPECT_EQ(screen.tab.deleteButton().isEnabled(), c.remove);
  }
}

TEST(DictationTab, DownloadFollowsTheProgressThenPreparesTheModel) {
  Screen screen;
  EXPECT_EQ(screen.tab.downloadButton().text().toStdString(), "Download (" + std::string(modelDownloadSizeLabel) + ")");
  screen.tab.downloadButton().click();
  // The download starts within the click itself, so this needs no redraw; the labels below do.
  ASSERT_EQ(screen.downloader.calls.size(), 1u);
  screen.redraw();
  EXPECT_EQ(screen.tab.statusLine().text().toStdString(), S::downloading(0).text());
  EXPECT_FALSE(screen.tab.downloadButton().isEnabled());
  EXPECT_FALSE(screen.tab.deleteButton().isEnabled());

  // The downloader's share is half the bar.
  screen.downloader.calls[0].progress(0.3);
  screen.redraw();
  // The reported 0.3 becomes a status of 0.6, and 0.6 of 1000 steps is 600.
  EXPECT_EQ(screen.tab.progressBar().value(), 600);
  EXPECT_EQ(screen.tab.statusLine().text().toStdString(), S::downloading(0.6).text());

  // The files must be in place before the completion is called, because the store then looks for a
  // complete model.
  screen.writeModel();
  screen.downloader.calls[0].completion({});
  // Not settle(), which would finish the preparation and skip the status checked next.
  screen.redraw();
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Preparing for this computer, once (about 45 s)"));
  EXPECT_TRUE(screen.tab.progressBar().isHidden());
  EXPECT_FALSE(screen.tab.spinner().isHidden());

  screen.s.settle();
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Ready"));
  EXPECT_TRUE(screen.tab.spinner().isHidden());
  EXPECT_TRUE(screen.tab.deleteButton().isEnabled());
  EXPECT_FALSE(screen.tab.downloadButton().isEnabled());
}

TEST(DictationTab, AFailedDownloadIsRetriedAndAFailedModelDeleted) {
  Screen screen;
  screen.tab.downloadButton().click();
  // An unexpected value reports a failed download; the empty braces used in other tests report
  // success.
  screen.downloader.calls[0].completion(std::unexpected(ModelDownloadError{"The server went away."}));
  screen.s.settle();
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Failed: The server went away."));
  EXPECT_TRUE(screen.showsAsError());

  screen.tab.downloadButton().click();
  EXPECT_EQ(screen.downloader.calls.size(), 2u);
  // The retry is a call of its own, so its outcome goes to the second entry and not to the
  // finished first one.
  screen.downloader.calls[1].completion(std::unexpected(ModelDownloadError{"Still away."}));
  screen.s.settle();
  // Asserted, because clicking a disabled button does nothing and the checks after it would then
  // fail for a misleading reason.
  ASSERT_TRUE(screen.tab.deleteButton().isEnabled());
  // No model files were written in this test, so Delete here only clears the failure and brings
  // back the first status.
  screen.tab.deleteButton().click();
  screen.s.settle();
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Not downloaded"));
  EXPECT_FALSE(screen.showsAsError());
  EXPECT_TRUE(screen.tab.downloadButton().isEnabled());
}

TEST(DictationTab, DeleteRemovesAReadyModel) {
  Screen screen;
  screen.tab.downloadButton().click();
  screen.writeModel();
  screen.downloader.calls[0].completion({});
  screen.s.settle();
  ASSERT_EQ(screen.model.status(), S::ready());
  EXPECT_EQ(screen.tab.deleteButton().text().toStdString(), "Delete (" + std::string(modelDownloadSizeLabel) + ")");
  screen.tab.deleteButton().click();
  screen.s.settle();
  // The whole folder must be gone, not just the two files in it.
  EXPECT_FALSE(std::filesystem::exists(screen.model.modelFolder()));
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Not downloaded"));
  EXPECT_FALSE(screen.tab.deleteButton().isEnabled());
}

TEST(DictationTab, TooLittleSpaceShowsTheMessageInTheErrorColourWithBothButtons) {
  Screen screen;
  // One byte short of 600 million. The message is expected to say 599 MB, so the size is cut down
  // to whole megabytes and not rounded up to 600.
  screen.freeBytes = 599'999'999;
  screen.tab.downloadButton().click();
  screen.s.settle();
  // The space is checked before the downloader is called, so a refused download leaves no call
  // behind.
  EXPECT_TRUE(screen.downloader.calls.empty());
  EXPECT_EQ(screen.tab.statusLine().text().toStdString(), "Failed: " + *modelDiskSpaceMessage(599'999'999));
  EXPECT_TRUE(screen.tab.statusLine().text().endsWith(QStringLiteral("and this computer has 599 MB.")));
  EXPECT_TRUE(screen.showsAsError());
  EXPECT_TRUE(screen.tab.downloadButton().isEnabled());
  EXPECT_TRUE(screen.tab.deleteButton().isEnabled());
}

TEST(DictationTab, TheSwitchIsTheControllersAndIsStoredAtOnce) {
  Screen screen;
  EXPECT_FALSE(screen.tab.enabledSwitch().isChecked());
  screen.tab.enabledSwitch().click();
  // Checked without settling in between: the toggled handler runs inside the click, and the
  // controller stores the value before it returns.
  EXPECT_TRUE(screen.dictation.isEnabled());
  EXPECT_EQ(screen.s.h.defaults.boolean("dictationEnabled"), true);

  // Switched off elsewhere, it follows.
  screen.dictation.setEnabled(false);
  // Unlike the click, a change made elsewhere reaches the box only through a queued refresh.
  screen.s.settle();
  EXPECT_FALSE(screen.tab.enabledSwitch().isChecked());
  // Still false after the redraw, so filling in the box did not write a value back.
  EXPECT_EQ(screen.s.h.defaults.boolean("dictationEnabled"), false);
}

TEST(DictationTab, SwitchingOffWhilePreparingShowsReadyAndThePreparationIsForgotten) {
  Screen screen;
  // Dictation has to be on first, so that the click further down switches it off in the middle of
  // the preparation.
  screen.tab.enabledSwitch().click();
  screen.tab.downloadButton().click();
  screen.writeModel();
  screen.downloader.calls[0].completion({});
  screen.redraw();
  ASSERT_EQ(screen.tab.statusLine().text(), QStringLiteral("Preparing for this computer, once (about 45 s)"));

  screen.tab.enabledSwitch().click();
  screen.redraw();
  // The files are complete, so the status becomes Ready without waiting for the loader.
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Ready"));
  EXPECT_TRUE(screen.tab.spinner().isHidden());
  // The preparation that ends now changes nothing.
  screen.s.settle();
  // The store is checked as well as the label, so a late result that changed the status without a
  // redraw would be noticed too.
  EXPECT_EQ(screen.model.status(), S::ready());
  EXPECT_EQ(screen.tab.statusLine().text(), QStringLiteral("Ready"));
}

TEST(DictationTab, TheSwitchNamesTheDictateKeyOfTheShortcutList) {
  Screen screen;
  // Where this computer cannot dictate the built-in list has no dictate row.
  EXPECT_EQ(screen.tab.switchSubtitle().text(),
            QStringLiteral("Hold ⇪+Space, speak, and let go to type what you said at the cursor. Your voice never "
                           "leaves your computer."));
  // The list is copied, extended and set as a whole, because it is set() that announces the change
  // to the tab.
  std::vector<Shortcut> shortcuts = *screen.s.state.shortcuts;
  shortcuts.emplace_back(Uuid::random(), 17, "Dictate (hold)", ShortcutAction::dictate(), true);
  screen.s.state.shortcuts.set(shortcuts);
  screen.s.settle();
  EXPECT_TRUE(screen.tab.switchSubtitle().text().startsWith(QStringLiteral("Hold ⇪+T, speak")));
}

TEST(DictationTab, TheModelsLinesAndCreditsWithLinksOpenedInTheBrowser) {
  Screen screen;
  EXPECT_EQ(screen.tab.requirementText().text().toStdString(), dictationRequirementText());
  EXPECT_EQ(screen.tab.languagesText().text(),
            QStringLiteral("Parakeet TDT v3 understands 25 European languages, English and Danish among them, and "
                           "detects the language by itself. It downloads once from Hugging Face."));
  // The Markdown's links, in the window's link colour.
  const QString credits = screen.tab.credits().text();
  EXPECT_EQ(screen.tab.credits().textFormat(), Qt::RichText);
  // An href for each address shows that the Markdown links became real anchors; the check for
  // leftover brackets below covers links that were not converted.
  for (const char* address : {"https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3",
                              "https://creativecommons.org/licenses/by/4.0/", "https://github.com/k2-fsa/sherpa-onnx"})
    EXPECT_TRUE(credits.contains(QStringLiteral("href=\"%1\"").arg(QString::fromUtf8(address)))) << address;
  // name() gives the colour as # and six hex digits, the form in which toHtml() writes it.
  EXPECT_TRUE(credits.contains(screen.tab.palette().color(QPalette::Link).name()));
  EXPECT_FALSE(credits.contains(QStringLiteral("](")));
  // Emitting the signal takes the place of a click, so the test need not find where the link lies
  // in the label.
  Q_EMIT screen.tab.credits().linkActivated(QStringLiteral("https://creativecommons.org/licenses/by/4.0/"));
  EXPECT_EQ(screen.s.h.workspace.openedURLs(),
            (std::vector<std::string>{"https://creativecommons.org/licenses/by/4.0/"}));
}

TEST(DictationTab, DictationOpensItsSectionOverTheApplicationsController) {
  test::SettingsHarness s;
  // The section is registered before the window is made and opened, so the window can find it by
  // its tab.
  s.root.sections().add(DictationTab::section(s.state, s.h.workspace, s.h.scheduler));
  auto window = s.window();
  s.state.openSettings(SettingsTab::dictation);
  s.settle();
  EXPECT_EQ(window->splitView().title().text(), QStringLiteral("Dictation"));
  // No row is selected or framed as the current one, even once the list
  // has the focus.
  QListWidget& sidebar = window->splitView().sidebar();
  // A Qt item view without a current item may pick one by itself when it gains the focus. Sending
  // the event directly brings that about without needing an active window.
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&sidebar, &focus);
  EXPECT_TRUE(sidebar.selectedItems().isEmpty());
  EXPECT_EQ(sidebar.currentItem(), nullptr);
  auto* tab = dynamic_cast<DictationTab*>(window->splitView().page());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->statusLine().text().toStdString(), s.state.dictationModel().status().text());

  // Here the switch works on the controller that the state itself owns, unlike in the tests built
  // on Screen.
  tab->enabledSwitch().click();
  EXPECT_TRUE(s.state.dictation().isEnabled());
  EXPECT_EQ(s.h.defaults.boolean("dictationEnabled"), true);
}

TEST(ActivitySpinner, TurnsOnlyWhileShown) {
  ManualScheduler scheduler;
  ActivitySpinner spinner(scheduler);
  // A spinner that was never shown must not count this time, so the phase stays at 0.
  scheduler.advance(1);
  EXPECT_EQ(spinner.phase(), 0);
  spinner.show();
  // Three and a half steps end midway between two turns, so a small rounding error in the time
  // cannot change the expected phase of 3.
  scheduler.advance(ActivitySpinner::stepSeconds * 3.5);
  EXPECT_EQ(spinner.phase(), 3);
  spinner.hide();
  EXPECT_FALSE(spinner.isTurning());
  scheduler.advance(1);
  // Hiding keeps the phase where it was: it neither goes on nor returns to 0.
  EXPECT_EQ(spinner.phase(), 3);
}

}  // namespace
}  // namespace wf
