#pragma once
// The set-up of one connection: the Claude Desktop entry and the Claude
// Code command line (MCPClientConfig), each with a Copy button that puts
// the text on the clipboard as plain text, and Done. Both texts name the
// token file, never the token.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/bridge/mcp_connection.h"
#include "app/settings/ui/snippet_text.h"
#include "platform/pasteboard.h"

namespace wf {

class ConnectionConfigView final : public QWidget {
 public:
  ConnectionConfigView(const MCPConnection& connection, std::string relayPath, std::string tokenFile,
                       Pasteboard& pasteboard, std::function<void()> onDone, QWidget* parent = nullptr);

  SnippetText& desktopSnippet() const { return *desktop_; }
  SnippetText& terminalSnippet() const { return *terminal_; }
  QPushButton& copyDesktopButton() const { return *copyDesktop_; }
  QPushButton& copyTerminalButton() const { return *copyTerminal_; }
  QPushButton& doneButton() const { return *done_; }

 private:
  SnippetText* desktop_ = nullptr;
  SnippetText* terminal_ = nullptr;
  QPushButton* copyDesktop_ = nullptr;
  QPushButton* copyTerminal_ = nullptr;
  QPushButton* done_ = nullptr;
};

}  // namespace wf
