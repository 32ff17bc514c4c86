/*
 * Builds the page that tells a user how to connect an assistant: a heading, two titled snippets
 * with Copy buttons, and Done. The texts are generated once in the constructor from the relay path
 * and the token file's path, and each Copy button carries its own copy of its text. The page does
 * not close itself; Done only calls the function it was given.
 */
#include "app/settings/ui/connection_config_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/settings/mcp_client_config.h"
#include "app/settings/ui/settings_style.h"
#include "app/settings/ui/snippet_text.h"
#include "platform/base/text.h"

namespace wf {

using settings_style::qText;

namespace {

// A titled snippet with its Copy button; returns the snippet's text.
SnippetText* addSnippet(QVBoxLayout& column, const QString& title, const std::string& text, Pasteboard& pasteboard,
                        QPushButton*& copy, QWidget* parent) {
  // The layouts have no parent yet: adding the header to the block and the block to the column
  // hands them over, while the widgets belong to the parent passed in.
  auto* block = new QVBoxLayout;
  block->setSpacing(4);
  auto* header = new QHBoxLayout;
  auto* titleLabel = settings_style::plainText(title, settings_style::bodyFont(), parent);
  titleLabel->setWordWrap(false);
  header->addWidget(titleLabel);
  header->addStretch(1);
  // The button goes back through the reference, which lets the constructor fill copyDesktop_ and
  // copyTerminal_ in the same call that returns the snippet.
  copy = new QPushButton(QStringLiteral("Copy"), parent);
  copy->setAutoDefault(false);
  // The text is captured by value because the caller passes a temporary. The pasteboard is
  // captured by reference and must outlive the view.
  QObject::connect(copy, &QPushButton::clicked, parent, [&pasteboard, text] {
    pasteboard.clearContents();
    pasteboard.setString(text);
  });
  header->addWidget(copy);
  block->addLayout(header);
  auto* snippet = new SnippetText(qText(text), parent);
  block->addWidget(snippet);
  column.addLayout(block);
  return snippet;
}

}  // namespace

ConnectionConfigView::ConnectionConfigView(const MCPConnection& connection, std::string relayPath,
                                           std::string tokenFile, Pasteboard& pasteboard, std::function<void()> onDone,
                                           QWidget* parent)
    : QWidget(parent) {
  setFixedWidth(520);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(12);
  column->addWidget(settings_style::plainText(QStringLiteral("Set up “") + qText(lineText(connection.name)) + QStringLiteral("”"),
                                              settings_style::headlineFont(), this));
  column->addWidget(settings_style::secondaryText(
      QStringLiteral("Wrenfold must be running while the assistant uses it. The token stays in its file; revoke the "
                     "connection here to stop it."),
      settings_style::captionFont(), this));
  desktop_ = addSnippet(*column, QStringLiteral("Claude Desktop: add to claude_desktop_config.json"),
                        MCPClientConfig::desktopJSON(relayPath, tokenFile), pasteboard, copyDesktop_, this);
  terminal_ = addSnippet(*column, QStringLiteral("Claude Code: run in Terminal"),
                         MCPClientConfig::terminalCommand(relayPath, tokenFile), pasteboard, copyTerminal_, this);
  column->addWidget(settings_style::secondaryText(QStringLiteral("Then start a new Claude Code session to load the tools."),
                                                  settings_style::captionFont(), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  // Done alone is the default button, since the Copy buttons have autoDefault off; in a dialog,
  // Return therefore closes the page.
  done_->setDefault(true);
  // The function is called unchecked, so the caller must pass one that is not empty.
  connect(done_, &QPushButton::clicked, this, [onDone = std::move(onDone)] { onDone(); });
  buttons->addWidget(done_);
  column->addLayout(buttons);
}

}  // namespace wf
