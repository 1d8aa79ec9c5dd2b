#pragma once
// Operating-system services: folders, links, logging.
#include <string>
#include <vector>

namespace Platform {
// Folder with the program's data (scene files, texts). $COSMO_DATA_DIR when
// set, else ../share/cosmodrome beside the program, else for the program in
// its build folder the source tree's data, else the installation prefix's.
std::string dataDir();
// Folder for user files such as screenshots: $XDG_DATA_HOME/cosmodrome
// (~/.local/share/cosmodrome when unset). Created on demand.
std::string userDataDir();
// Folder for preferences: $XDG_CONFIG_HOME/cosmodrome (~/.config/cosmodrome).
std::string configDir();
// Opens an http or https link with the desktop's opener (xdg-open), passing
// the link as a single argument without a shell. False for other schemes or
// when the opener cannot be started.
bool openUrl(const std::string& url);
// Links whose opener has ended in failure since the last call (no browser
// took them: xdg-open exits non-zero then, and its own line on the terminal
// stays); the opener runs in the background, so this is asked each frame.
std::vector<std::string> takeFailedUrls();
// Whether openUrl would accept the link (http/https, no spaces or control characters).
bool isOpenableUrl(const std::string& url);
// One-line warning on stderr, printed only the first time for a given key.
void warnOnce(const std::string& key, const std::string& message);
}  // namespace Platform
