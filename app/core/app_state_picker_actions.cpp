// The keyboard pickers (snippets, prompts, links), prompt insertion with its
// placeholders, the menu window that a double tap of the Vetch key shows
// and hides, and menu actions that run in the user's application.
//
// Our panels take the keyboard when shown (X11 gives it to no window that
// is not activated), so every action that types into the user's application
// first gives that application the keyboard back (FocusHandback).
#include "app/core/app_state.h"
#include "app/core/app_window.h"
#include "app/core/prompt_placeholders.h"
#include "app/core/selection_capture.h"

namespace wf {

// ---- Group pickers ----

void AppState::openPicker(const Uuid& groupID) {
  if (auto group = PickerGroup::find(*pickerGroups, groupID)) showPicker(*group);
}

void AppState::showPicker(const PickerGroup& group) {
  if (group.groupType == PickerGroupType::aiPrompts) {
    openPromptPicker();
    return;
  }
  rememberPanelReturnTarget();
  // The old picker leaves the screen before it is replaced.
  pickerPanelController_->dismiss();
  picker_ = makePicker_({
      .items = group.items,
      .showsPreview = false,
      .onSelect =
          lifetime_.guard([this](const PickerItem& item) { performPickerItem(item); }),
      .onCancel = weakly([](AppState& state) { state.dismissPicker(); }),
  });
  pickerPanelController_->show(*picker_, PickerView::groupPickerSize(group.items.size()));
}

void AppState::performPickerItem(const PickerItem& item) {
  pickerPanelController_->dismiss();
  const PickerAction::Payload& payload = item.action.payload();
  if (auto insert = std::get_if<PickerAction::InsertText>(&payload)) {
    returnFocusThen([text = insert->text](AppState& state) { state.insertCustomText(text); });
  } else if (auto prompt = std::get_if<PickerAction::InsertPrompt>(&payload)) {
    returnFocusThen([body = prompt->body](AppState& state) { state.insertPrompt(body); });
  } else if (auto shortcut = std::get_if<PickerAction::RunShortcut>(&payload)) {
    returnFocusThen([name = shortcut->name](AppState& state) { state.runAppleShortcut(name, false); });
  } else if (auto link = std::get_if<PickerAction::OpenURL>(&payload)) {
    // The browser comes forward by itself; a text that is no address opens
    // nothing.
    services_.workspace.openURL(link->address);
  } else {
    returnFocusThen({});
  }
}

void AppState::dismissPicker() {
  pickerPanelController_->dismiss();
  returnFocusThen({});
}

// ---- The prompt picker and prompt insertion ----

void AppState::openPromptPicker() {
  if (promptsStore_.folders().empty()) {
    openSettings(SettingsTab::prompts);
    return;
  }
  if (promptCaptureRunning_) return;
  promptCaptureRunning_ = true;
  captureSelectedText(lifetime_.guard([this](std::string selection, std::string clipboard) {
    promptCaptureRunning_ = false;
    promptsStore_.rescan(lifetime_.guard([this, selection = std::move(selection), clipboard = std::move(clipboard)](
                                             const std::vector<Prompt>& prompts) {
      if (prompts.empty())
        openSettings(SettingsTab::prompts);
      else
        showPromptPicker(prompts, selection, clipboard);
    }));
  }));
}

void AppState::showPromptPicker(const std::vector<Prompt>& prompts, const std::string& selection,
                                const std::string& clipboard) {
  std::vector<PickerItem> rows;
  rows.reserve(prompts.size());
  for (const auto& prompt : prompts) rows.push_back(prompt.pickerItem());
  const PanelSize size = PickerView::promptPickerSize(rows.size());
  rememberPanelReturnTarget();
  pickerPanelController_->dismiss();
  picker_ = makePicker_({
      .items = std::move(rows),
      .showsPreview = true,
      .onSelect =
          lifetime_.guard([this, selection, clipboard](const PickerItem& item) {
            promptPicked(item, selection, clipboard);
          }),
      .onCancel = weakly([](AppState& state) { state.dismissPicker(); }),
  });
  pickerPanelController_->show(*picker_, size);
}

void AppState::promptPicked(const PickerItem& item, const std::string& selection, const std::string& clipboard) {
  pickerPanelController_->dismiss();
  auto prompt = item.action.as<PickerAction::InsertPrompt>();
  if (!prompt) {
    returnFocusThen({});
    return;
  }
  returnFocusThen([body = prompt->body, selection, clipboard](AppState& state) {
    state.insertFilledPrompt(body, selection, clipboard);
  });
}

void AppState::insertPrompt(const std::string& body) {
  if (promptCaptureRunning_) return;
  promptCaptureRunning_ = true;
  markWorkStart();
  captureSelectedText(lifetime_.guard([this, body](std::string selection, std::string clipboard) {
    promptCaptureRunning_ = false;
    insertFilledPrompt(body, selection, clipboard);
    markWorkEnd();
  }));
}

void AppState::insertFilledPrompt(std::string_view body, std::string_view selection, std::string_view clipboard) {
  const std::string date = Prompt::dateString(services_.clock.now(), services_.timeZone);
  auto filled = fillPromptPlaceholders(body, {.selection = selection, .clipboard = clipboard, .date = date});
  if (!filled) {
    markFailure();
    showFeedback(CaretFeedback::error(filled.error().description()));
    return;
  }
  // Reported as a snippet is: typed, or "Nothing to insert" when empty.
  insertCustomText(*filled);
}

void AppState::captureSelectedText(std::function<void(std::string, std::string)> completion) {
  SelectionCapture::capture({.pasteboard = services_.pasteboard,
                             .keystrokes = keystrokes_,
                             .mainQueue = services_.mainQueue,
                             .clock = services_.clock},
                            std::move(completion));
}

// ---- Giving the keyboard back ----

void AppState::rememberPanelReturnTarget() {
  // A panel of ours may already be in front (one picker replacing another):
  // then the application before it is still the one to return to.
  auto front = services_.workspace.frontmostApplication();
  if (!front)
    panelReturnTarget_ = previousApp_;
  else if (front->processIdentifier != services_.processIdentifier)
    panelReturnTarget_ = std::move(front);
  else if (!panelReturnTarget_)
    panelReturnTarget_ = previousApp_;
}

void AppState::returnFocusThen(std::function<void(AppState&)> step) {
  focusHandback_.run(panelReturnTarget_, step ? weakly(std::move(step)) : std::function<void()>());
}

// ---- The menu window ----

void AppState::setMenuBarPanel(MenuBarPanel* panel) {
  if (panel == menuBarPanel_) return;
  removePanelDismissMonitor();
  menuBarPanel_ = panel;
}

void AppState::toggleMenuPanel() {
  services_.mainQueue.async(weakly([](AppState& state) {
    // The menu window is made, and so its panel, when first shown.
    if (!state.menuBarPanel_ && state.openWindowAction_) state.openWindowAction_->prepareWindow(AppWindow::menu);
    MenuBarPanel* panel = state.menuBarPanel_;
    if (!panel) return;
    if (panel->isVisible()) {
      state.hideMenuBarPanel();
      return;
    }
    panel->makeKeyAndOrderFront();
    state.activateApplication();
    state.removePanelDismissMonitor();
    // A click elsewhere takes the focus from the window: it hides on a
    // later turn, unless it was replaced or hidden meanwhile.
    state.panelDismissMonitor_ = panel->onFocusLost(state.weakly([panel](AppState& state) {
      if (state.menuBarPanel_ != panel || !panel->isVisible()) return;
      state.services_.mainQueue.async(state.weakly([panel](AppState& state) {
        if (state.menuBarPanel_ == panel) state.hideMenuBarPanel();
      }));
    }));
  }));
}

void AppState::removePanelDismissMonitor() { panelDismissMonitor_.reset(); }

void AppState::hideMenuBarPanel() {
  if (!menuBarPanel_) return;
  menuBarPanel_->orderOut();
  removePanelDismissMonitor();
}

void AppState::runInPreviousApp(std::function<void()> action) {
  hideMenuBarPanel();
  focusHandback_.run(previousApp_, std::move(action));
}

void AppState::cancelPendingMenuAction() { focusHandback_.cancel(); }

}  // namespace wf
