// Refusals agree across the commands, run as the built program: a name in
// any case, a flag's bad value refused even when the flag would do nothing,
// an empty or missing file name refused as a usage error (status 2) before
// any work (render, plan, launch-window, porkchop), and a broken file that is
// there as a failure (status 1).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace {
TEST(CommandMessages, RefusalsAgreeAcrossCommands) {
  namespace fs = std::filesystem;
  const fs::path broken = fs::temp_directory_path() / ("cosmodrome-broken-" + std::to_string(getpid()) + ".json");
  std::ofstream(broken) << "{ not json";
  const fs::path out = fs::temp_directory_path() / ("cosmodrome-msg-" + std::to_string(getpid()) + ".png");
  struct Case {
    std::string args;
    int status;
    std::string message;  // part of what it prints ("" for a success)
  };
  const Case cases[] = {
      {"render --craft sts --frames 1 --width 64 --height 64 --out " + out.string(), 0, ""},
      {"render --craft hubble --frames 1 --width 64 --height 64 --out " + out.string(), 0, ""},
      {"render --craft nosuch --frames 1", 2, "--craft: no craft named \"nosuch\""},
      {"render --scene nothere.json --frames 1", 2, "--scene nothere.json: no such file"},
      {"render --scene '' --frames 1", 2, "--scene: expected a file name"},
      {"render --scene " + broken.string() + " --frames 1", 1, broken.filename().string()},
      {"porkchop --from Earth --to Mars --grid 4 --out ''", 2, "--out: expected a file name"},
      // The commands that read a universe scene refuse a name as render does.
      {"plan --from Earth --to Mars --scene nothere.json", 2, "--scene nothere.json: no such file"},
      {"launch-window --from Earth --to Mars --scene ''", 2, "--scene: expected a file name"},
      {"porkchop --from Earth --to Mars --grid 4 --scene /etc/passwd", 2, "--scene /etc/passwd: absolute paths"},
      {"format --font-size abc", 2, "--font-size: expected an integer"},
      {"format --font-size 20", 2, "--font-size: sizes the unit of --large-mass"},
      {"format --font-size 20 --large-mass 1e30", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = runProgram(c.args, "COSMO_NO_AUDIO=1");
    EXPECT_EQ(r.status, c.status) << r.out;
    if (!c.message.empty()) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    if (c.status == 2) {
      EXPECT_NE(r.out.find("--help"), std::string::npos) << r.out;
    }
  }
  fs::remove(broken);
  fs::remove(out);
}
}  // namespace
