// Every subcommand's command line from untrusted argument vectors: the input
// is split at NUL bytes into arguments, the first byte choosing the command.
// Any vector is refused with a usage error, answered, or fails cleanly; none
// crashes, trips a sanitizer or hangs. The commands that open a window or a
// GL context (render, window) only parse: their drawing has its own tests.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Args.h"
#include "app/Cli.h"
#include "app/RenderCommand.h"

namespace {
const char* const kCommands[] = {"bodies", "fly",       "format", "launch-window", "plan",
                                 "porkchop", "positions", "render", "window",        "help"};

// The work a command does grows with a few of its numbers (samples of a
// flight, points of a grid); a fuzzer that asks for a million of them finds
// only slowness. Larger values are brought down to these, the flags stay.
bool tooMuchWork(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    for (const char* flag : {"--samples", "--grid", "--step", "--frames"}) {
      const size_t n = std::strlen(flag);
      if (args[i].compare(0, n, flag) != 0) continue;
      std::string value;
      if (args[i].size() == n && i + 1 < args.size()) value = args[i + 1];
      else if (args[i].size() > n && args[i][n] == '=') value = args[i].substr(n + 1);
      else continue;
      const double v = std::strtod(value.c_str(), nullptr);
      if (std::strcmp(flag, "--step") == 0 ? (v > 0 && v < 3600) : v > 64) return true;
    }
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The data of the sources the target was built from, wherever it is run from.
  ::setenv("COSMO_DATA_DIR", COSMO_SOURCE_DIR "/data", 0);
  // Answers go nowhere; the messages on stderr stay, with the sanitizers' reports.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) ::dup2(null, 1), ::close(null);
  ::setenv("COSMO_NO_AUDIO", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string command = kCommands[data[0] % (sizeof kCommands / sizeof *kCommands)];
  std::vector<std::string> args;
  std::string current;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 1) args.push_back(current);
  if (args.size() > 64 || tooMuchWork(args)) return -1;
  if (command == "render" || command == "window") {
    try {
      parseRenderOptions(command, args);
    } catch (const UsageError&) {
    }
    return 0;
  }
  std::vector<std::string> full{"cosmodrome", command};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = cosmoMain(static_cast<int>(full.size()), argv.data());
  if (rc < 0 || rc > 2) std::abort();  // 0 answered, 1 failed, 2 refused: nothing else
  return 0;
}
