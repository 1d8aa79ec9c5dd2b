// The preferences store reading a file of untrusted bytes, in a folder whose
// writes fail half of the time (the first byte chooses: a full disk, a
// read-only folder, a failing device, at any step of the write). It never
// crashes, keeps every readable value, and never loses a damaged file: a
// failed write is reported and leaves the file as it was, with no temporary
// and no partial copy beside it; the first write that succeeds leaves a
// byte-for-byte copy of a damaged file beside it, and the new file reads
// back cleanly with the same values.
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/FileWriter.h"
#include "platform/core/Preferences.h"

namespace {
std::string folder;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when there is one: every write is flushed to disk.
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  folder = std::string(base) + "/cosmo-prefs-fuzz-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return 0;
}

size_t filesIn(const std::string& dir) {
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t fault = data[0];
  const std::string file = folder + "/preferences.json";
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::filesystem::remove(file + ".bad");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  Preferences p(file);
  const bool damaged = !p.lastError().empty();
  const int before = p.getInt("music", -7);
  if (fault & 1) {
    static const int errors[] = {ENOSPC, EROFS, EIO, EDQUOT};
    const auto step = static_cast<FileWriter::Step>((fault >> 1) % 5);
    const int error = errors[(fault >> 4) % 4];
    // A failure at one step of one write: the first (the copy of a damaged
    // file, or the settings) or the second (the settings after the copy).
    const int failing = (fault >> 6) & 1;
    int writes = 0;
    bool failed = false;  // the step was reached (an empty file has no write step)
    FileWriter::setFaultHook([&](FileWriter::Step s, const std::string&) {
      if (s == FileWriter::Step::Open) ++writes;
      const bool now = s == step && writes == failing + 1;
      failed = failed || now;
      return now ? error : 0;
    });
    p.setInt("cosmo-fuzz", 2);
    FileWriter::setFaultHook({});
    if (failed && p.lastError().empty()) std::abort();                  // a failure reported as success
    if (failed && slurp(file) != bytes) std::abort();                   // the old file touched
    if (std::filesystem::exists(file + ".bad") && slurp(file + ".bad") != bytes) std::abort();  // half a copy
    if (filesIn(folder) > 2) std::abort();                              // a temporary left behind
    if (p.getInt("cosmo-fuzz") != 2) std::abort();                      // the running program keeps the value
  }
  p.setInt("cosmo-fuzz", 1);
  if (!p.lastError().empty()) std::abort();  // the folder is writable again: the write must succeed
  if (damaged && slurp(file + ".bad") != bytes) std::abort();
  if (!damaged && std::filesystem::exists(file + ".bad")) std::abort();
  Preferences again(file);
  if (!again.lastError().empty() || again.getInt("music", -7) != before || again.getInt("cosmo-fuzz") != 1)
    std::abort();
  return 0;
}
