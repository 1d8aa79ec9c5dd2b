#include "platform/core/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {
std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string home() {
  std::string h = envOr("HOME");
  return h.empty() ? std::string("/tmp") : h;
}

// XDG base folders must be absolute; a relative value is ignored as the
// base directory rules require.
std::string xdgDir(const char* var, const char* fallback) {
  std::string v = envOr(var);
  if (v.empty() || v[0] != '/') v = home() + "/" + fallback;
  return v + "/cosmodrome";
}

std::string exeDir() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.parent_path().string();
}
}  // namespace

namespace Platform {

std::string dataDir() {
  static const std::string fromEnv = envOr("COSMO_DATA_DIR");
  if (!fromEnv.empty()) return fromEnv;
  static const std::string found = [] {
    std::error_code ec;
    const std::string exe = exeDir();
    // An installed program finds its data beside itself (prefix/bin and
    // prefix/share/cosmodrome), so an installed tree still works when moved.
    if (!exe.empty()) {
      for (const char* rel : {"/data", "/../share/cosmodrome"}) {
        const fs::path p = fs::path(exe + rel).lexically_normal();
        if (fs::is_regular_file(p / "universe" / "universe.json", ec)) return p.string();
      }
    }
    // The program (and the tests) in the build folder read the source tree's data; any
    // other copy reads the data of the prefix it was built for, never the
    // sources.
#ifdef COSMO_BUILD_DIR
    if (!exe.empty()) {
      const fs::path inBuild = fs::weakly_canonical(exe, ec).lexically_relative(fs::weakly_canonical(COSMO_BUILD_DIR, ec));
      if (!inBuild.empty() && *inBuild.begin() != "..") return std::string(COSMO_SOURCE_DIR) + "/data";
    }
#endif
#ifdef COSMO_INSTALL_DATADIR
    return std::string(COSMO_INSTALL_DATADIR);
#else
    return std::string(COSMO_SOURCE_DIR) + "/data";
#endif
  }();
  return found;
}

std::string userDataDir() {
  const std::string d = xdgDir("XDG_DATA_HOME", ".local/share");
  std::error_code ec;
  fs::create_directories(d, ec);
  return d;
}

std::string configDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }

bool isOpenableUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart;
  if (lower.rfind("https://", 0) == 0)
    hostStart = 8;
  else if (lower.rfind("http://", 0) == 0)
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // control characters and spaces are never part of a link
  return true;
}

namespace {
// Filled by the threads that wait for the link opener, read by the frame.
std::mutex& failedUrlsMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::vector<std::string>& failedUrls() {
  static auto* v = new std::vector<std::string>;
  return *v;
}
}  // namespace

bool openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    warnOnce("url:" + url, "refusing to open link (only http and https): " + url);
    return false;
  }
  // The link is one argument of the opener, no shell in between.
  std::string opener = "xdg-open";
  char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
    warnOnce("xdg-open", "cannot start xdg-open to open links");
    return false;
  }
  // Reap the opener in the background so it leaves no zombie, and note a
  // link no browser took for the interface to say so.
  std::thread([pid, url] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::lock_guard<std::mutex> lock(failedUrlsMutex());
      failedUrls().push_back(url);
    }
  }).detach();
  return true;
}

std::vector<std::string> takeFailedUrls() {
  std::lock_guard<std::mutex> lock(failedUrlsMutex());
  std::vector<std::string> out;
  out.swap(failedUrls());
  return out;
}

void warnOnce(const std::string& key, const std::string& message) {
  static std::mutex m;
  static std::set<std::string> seen;
  std::lock_guard<std::mutex> lock(m);
  if (!seen.insert(key).second) return;
  std::fprintf(stderr, "cosmodrome: warning: %s\n", message.c_str());
}

}  // namespace Platform
