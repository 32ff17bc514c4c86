/*
 * Assembles the settings window: the constructor registers a factory for each section, and
 * makeWindow builds a view over them. No page is made at registration; each factory runs later and
 * draws on the services kept in this object. Acknowledgement texts are read from the program's
 * resources through a function handed to their holder.
 */
#include "app/settings/ui/settings_root.h"

#include <QFile>

#include "app/core/app_state.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/settings/ui/accessibility_banner.h"
#include "app/settings/ui/dictation_tab.h"
#include "app/settings/ui/formats_tab.h"
#include "app/settings/ui/general_tab.h"
#include "app/settings/ui/menu_tab.h"
#include "app/settings/ui/section_pages.h"
#include "app/settings/ui/settings_view.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that would otherwise be
// looked up inside it and not be found by the linker.
static void registerAcknowledgementResources() { Q_INIT_RESOURCE(acknowledgements); }

namespace wf {

namespace {

// The notices compiled into the program (":/acknowledgements/<name>.txt").
std::optional<std::string> readAcknowledgement(std::string_view name) {
  registerAcknowledgementResources();
  QFile file(QStringLiteral(":/acknowledgements/") + QString::fromUtf8(name.data(), qsizetype(name.size())) +
             QStringLiteral(".txt"));
  // A missing notice gives nullopt, which stays distinct from a notice that is present but empty.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

}  // namespace

SettingsRoot::SettingsRoot(Services services)
    // Packages update the program here; there is no update framework whose
    // notice the sheet would add.
    : services_(std::move(services)), acknowledgements_(&readAcknowledgement, {}) {
  // These factories capture this, so the root must stay where it is and outlive any use of its
  // sections; a copied or moved root would leave them pointing at the old object.
  sections_.add({SettingsTab::general, [this] {
                   return new GeneralTab({.state = services_.state,
                                          .workspace = services_.workspace,
                                          .alerts = services_.alerts,
                                          .addresses = services_.addresses,
                                          .acknowledgements = acknowledgements_,
                                          .modelCredits = std::string(modelCreditsText()),
                                          .mayFollowTerminal = services_.mayFollowTerminal});
                 }});
  sections_.add({SettingsTab::menu, [this] { return new MenuTab(services_.state.menuSectionStore()); }});
  sections_.add({SettingsTab::formats, [this] {
                   return new FormatsTab(
                       {.state = services_.state, .clock = services_.clock, .timeZone = services_.timeZone});
                 }});
  // A reference to the application's state itself, so the banner factory below captures that and
  // not this object.
  AppState& state = services_.state;
  SectionPages::registerWith(sections_, state,
                             {.clock = services_.clock,
                              .workspace = services_.workspace,
                              .pasteboard = services_.pasteboard,
                              .relayPath = services_.relayPath,
                              .timeZone = services_.timeZone,
                              .makeAccessibilityBanner = [&state](QWidget* parent) -> QWidget* {
                                return new AccessibilityBanner(state, parent);
                              }});
  // Listed nowhere in the sidebar: dictation opens it when it needs to.
  sections_.add(DictationTab::section(state, services_.workspace, services_.mainQueue));
}

// Each call makes a new view, while the state and the registered sections stay the same ones.
QWidget* SettingsRoot::makeWindow() { return new SettingsView(services_.state, sections_); }

}  // namespace wf
