/*
 * Writes desktop files into two temporary folders, a user's and a system's, and checks which entry
 * forWindow() gives for a class and instance name. Whole entries are compared, so the parsed name,
 * window class and MIME types are checked along with the match.
 */
#include "platform/linux/x11_rules/desktop_entries.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(DesktopEntries, AWindowIsNamedByItsApplicationsDesktopFile) {
  test::TempDir dir;
  const std::string user = dir.mkdir("home/applications");
  const std::string system = dir.mkdir("usr/applications");
  dir.write("usr/applications/org.gnome.Terminal.desktop",
            "[Desktop Entry]\nName=Terminal\nName[de]=Terminal\nStartupWMClass=Gnome-terminal\nExec=x\n");
  dir.write("usr/applications/firefox-esr.desktop",
            "[Desktop Entry]\nType=Application\nName=Firefox ESR\nMimeType=text/html;X-Scheme-Handler/http;\n");
  // The second Name stands in another group and must not replace "XTerm".
  dir.write("usr/applications/xterm.desktop", "[Desktop Entry]\nName=XTerm\n[Desktop Action new]\nName=New\n");
  dir.write("usr/applications/gimp.desktop", "[Desktop Entry]\nName=GNU Image Manipulation Program\n");
  dir.write("home/applications/gimp.desktop", "[Desktop Entry]\nName=My GIMP\n");
  dir.write("usr/applications/hidden.desktop", "[Desktop Entry]\nName=Hidden\nHidden=true\n");
  dir.write("usr/applications/noname.desktop", "[Desktop Entry]\nExec=noname\n");
  // The user's folder comes first, which is why "My GIMP" is expected. Nothing is read until the
  // first forWindow(), so the files have to be in place by then.
  DesktopEntries entries({user, system});

  struct Case {
    const char* windowClass;
    const char* instance;
    std::optional<DesktopEntries::Entry> entry;
  };
  // "Gimp-2.10" matches no file name, so that row is found by its instance name "gimp".
  const Case cases[] = {
      {"Gnome-terminal", "gnome-terminal-server",
       DesktopEntries::Entry{"org.gnome.Terminal", "Terminal", "Gnome-terminal", {}}},
      {"firefox-esr", "Navigator",
       DesktopEntries::Entry{"firefox-esr", "Firefox ESR", "", {"text/html", "x-scheme-handler/http"}}},
      {"XTerm", "xterm", DesktopEntries::Entry{"xterm", "XTerm", "", {}}},
      {"Gimp-2.10", "gimp", DesktopEntries::Entry{"gimp", "My GIMP", "", {}}},
      {"Hidden", "hidden", std::nullopt},
      {"Noname", "noname", std::nullopt},
      {"qtarget", "qtarget", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(entries.forWindow(c.windowClass, c.instance), c.entry) << c.windowClass;
}

}  // namespace
}  // namespace wf
