/*
 * Exercises SchemeHandlers against real files in a temporary folder, passing Places by hand so
 * that the environment plays no part. The first test builds one set of desktop entries and lists
 * and asks about a table of schemes; the second asks the same object twice with an installation in
 * between.
 */
#include "platform/linux/x11_rules/scheme_handlers.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(SchemeHandlers, AnApplicationCountsWhenItIsInstalledAndAssociatedWithTheScheme) {
  test::TempDir dir;
  const std::string userApplications = dir.mkdir("data/applications");
  const std::string systemApplications = dir.mkdir("usr/applications");
  dir.write("usr/applications/md.obsidian.Obsidian.desktop",
            "[Desktop Entry]\nName=Obsidian\nExec=obsidian %u\nMimeType=text/markdown;X-Scheme-Handler/obsidian;\n");
  // Without a MimeType= line, this entry can count only through the lists, which is what the slack
  // and teams cases rely on.
  dir.write("usr/applications/chat.desktop", "[Desktop Entry]\nName=Chat\nExec=chat %u\n");
  dir.write("usr/applications/notes.desktop", "[Desktop Entry]\nName=Notes\nMimeType=x-scheme-handler/notion\n");
  dir.write("usr/applications/zotero.desktop", "[Desktop Entry]\nName=Zotero\nMimeType=x-scheme-handler/zotero;\n");
  // The user's folder comes first in applicationFolders, so this hidden entry wins over the
  // system's zotero.desktop of the same name.
  dir.write("data/applications/zotero.desktop", "[Desktop Entry]\nName=Zotero\nHidden=true\n");
  dir.write("usr/applications/other.desktop",
            "[Desktop Entry]\nName=Other\n[Desktop Action x]\nMimeType=x-scheme-handler/action\n");
  dir.write("config/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/slack=chat.desktop\nx-scheme-handler/ghost=gone.desktop\n"
            "[Removed Associations]\nx-scheme-handler/notion=notes.desktop;\n");
  // The spaces around the equals sign check that key and value are trimmed.
  dir.write("data/applications/mimeapps.list",
            "# the user's own additions\n[Added Associations]\nx-scheme-handler/teams = gone.desktop;chat.desktop;\n");
  // gnome-mimeapps.list is never written, so every question also covers a list file that does not
  // exist.
  const SchemeHandlers handlers({
      .listFiles = {dir / "config/gnome-mimeapps.list", dir / "config/mimeapps.list",
                    dir / "data/applications/mimeapps.list"},
      .applicationFolders = {userApplications, systemApplications},
  });

  struct Case {
    const char* scheme;
    bool handled;
  };
  const Case cases[] = {
      {"obsidian", true},   // the application's own MimeType=
      {"OBSIDIAN", true},   // schemes compare without regard to case
      {"slack", true},      // a default application, installed
      {"teams", true},      // an added association: the second name is installed
      {"ghost", false},     // the default application is not installed
      {"notion", false},    // its association is removed
      {"zotero", false},    // the user's own entry hides the application
      {"action", false},    // an action's group is not the entry's
      {"markdown", false},  // no one names it
      {"", false},
  };
  // The empty scheme still asks for "x-scheme-handler/", which is not an empty type, so it goes
  // through the whole search and finds nothing.
  for (const auto& c : cases)
    EXPECT_EQ(handlers.hasHandlerForType("x-scheme-handler/" + std::string(c.scheme)), c.handled) << c.scheme;
}

TEST(SchemeHandlers, AnApplicationInstalledMeanwhileCountsAtOnce) {
  test::TempDir dir;
  // One object serves both questions, so an answer or entry list kept from the first would fail
  // the second.
  const SchemeHandlers handlers({.listFiles = {}, .applicationFolders = {dir.mkdir("applications")}});
  EXPECT_FALSE(handlers.hasHandlerForType("x-scheme-handler/obsidian"));
  dir.write("applications/obsidian.desktop", "[Desktop Entry]\nName=Obsidian\nMimeType=x-scheme-handler/obsidian;\n");
  EXPECT_TRUE(handlers.hasHandlerForType("x-scheme-handler/obsidian"));
}

}  // namespace
}  // namespace wf
