// Output that cannot be written is a failure the user hears of, run as the
// built program: an answer sent to a full device exits 1 with a message, and
// a picture that cannot be stored (a full disk, a read-only folder, a file in
// the way of its folder) exits 1 naming the file and the reason, leaving
// nothing behind.
#include <gtest/gtest.h>

// GCC 12 reports a false overlap in "literal" + std::string chains (PR105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {
const std::string kBin = COSMO_BINARY;

TEST(OutputFailure, AnswersThatCannotBeWrittenFailLikeOtherTools) {
  const char* const commands[] = {
      "bodies",
      "bodies --json",
      "plan --from Earth --to Mars --date 2030-01-01T00:00:00Z",
      "fly --from Earth --to Moon --samples 3 --date 2030-01-01T00:00:00Z",
      "porkchop --from Earth --to Mars --grid 10 --depart 2030-01-01..2031-01-01 --json",
      "launch-window --from Earth --to Mars --date 2030-01-01T00:00:00Z",
      "positions --date 2030-01-01T00:00:00Z --json",
      "format --large-mass 1e30",
      "render --help",
      "window --help",
      "help plan",
      "--help",
      "--manpage",
      "--version",
  };
  for (const char* c : commands) {
    SCOPED_TRACE(c);
    const CommandRun r = runShell("{ COSMO_NO_AUDIO=1 " + kBin + " " + c + " >/dev/full; }");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("write error"), std::string::npos) << r.out;
    // The same command with somewhere to write to succeeds.
    EXPECT_EQ(runShell("COSMO_NO_AUDIO=1 " + kBin + " " + c + " >/dev/null").status, 0) << c;
  }
}

// The one run of the program with its sound on (SDL's dummy driver): the
// menu's music and clips are decoded, played and freed at exit. Under the
// sanitizers any leak or memory error fails it.
TEST(OutputFailure, ARunWithSoundEndsCleanly) {
  const std::string out = (fs::temp_directory_path() / ("cosmodrome-sound-" + std::to_string(getpid()) + ".png")).string();
  const CommandRun r = runShell("env -u COSMO_NO_AUDIO SDL_AUDIODRIVER=dummy " + kBin +
                                " render --frames 30 --width 160 --height 90 --out " + out);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("sound is off"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(out));
  fs::remove(out);
}

class PictureFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cosmodrome-nowrite-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "mnt");
    std::ofstream(dir_ / "plain") << "a file, not a folder";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `command` (with OUT standing for the output path) with OUT under
  // `place`: "full" (a 16 kB file system), "read-only" (a read-only one) or
  // "not-a-folder" (a plain file). The file systems live in a mount
  // namespace of the run's own, so they vanish with it. Returns the status,
  // the messages and the listing of the place afterwards; empty status when
  // the machine allows no such namespace.
  struct Result {
    int status = -1;
    std::string messages, left;
    bool ran = false;
  };
  Result run(const std::string& command, const std::string& place, const std::string& out) {
    const std::string mnt = (dir_ / "mnt").string();
    std::string where = place == "not-a-folder" ? (dir_ / "plain").string() : mnt;
    std::string cmd = command;
    cmd.replace(cmd.find("OUT"), 3, where + "/" + out);
    const std::string listing = dir_ / "listing";
    // The listing goes one level into a folder the run made (--out-dir), where
    // a temporary could be left as well.
    const std::string top = place == "not-a-folder" ? dir_.string() : mnt;
    const std::string body = "COSMO_NO_AUDIO=1 " + kBin + " " + cmd + " >/dev/null; echo \"status=$?\"; ls -A " +
                             top + " >" + listing + "; for d in " + top + "/*/; do [ -d \"$d\" ] && ls -A \"$d\" >>" +
                             listing + "; done; true";
    std::string line;
    if (place == "not-a-folder") {
      line = "{ " + body + "; }";
    } else {
      const std::string options = place == "full" ? "size=16k" : "ro,size=16k";
      line = "unshare -rm sh -c 'mount -t tmpfs -o " + options + " tmpfs " + mnt + " || exit 99; " + body + "'";
    }
    const CommandRun r = runShell(line);
    Result res;
    if (r.status == 99 || r.out.find("status=") == std::string::npos) return res;
    res.ran = true;
    const size_t at = r.out.rfind("status=");
    res.status = std::stoi(r.out.substr(at + 7));
    res.messages = r.out.substr(0, at);
    std::ifstream in(listing);
    std::getline(in, res.left, '\0');
    return res;
  }
  fs::path dir_;
};

TEST_F(PictureFailure, APictureThatCannotBeStoredFailsNamingTheFileAndLeavesNothing) {
  struct Case {
    const char* what;
    std::string command, out;
  };
  const Case cases[] = {
      {"render --out", "render --frames 2 --out OUT", "a.png"},
      {"render --out-dir", "render --frames 3 --out-dir OUT", "frames"},
      {"render --craft --out", "render --craft sts --frames 2 --out OUT", "c.png"},
      {"porkchop --out", "porkchop --from Earth --to Mars --grid 10 --depart 2030-01-01..2031-01-01 --out OUT", "p.png"},
  };
  const struct {
    const char* place;
    const char* reason;
  } places[] = {{"full", "No space left on device"}, {"read-only", "Read-only file system"},
                {"not-a-folder", "Not a directory"}};
  int skipped = 0;
  for (const Case& c : cases) {
    for (const auto& p : places) {
      SCOPED_TRACE(std::string(c.what) + " into " + p.place);
      const Result r = run(c.command, p.place, c.out);
      if (!r.ran) {
        ++skipped;
        continue;
      }
      EXPECT_EQ(r.status, 1) << r.messages;
      EXPECT_NE(r.messages.find(c.out), std::string::npos) << r.messages;
      EXPECT_NE(r.messages.find(p.reason), std::string::npos) << r.messages;
      if (std::string(p.place) == "not-a-folder") {
        EXPECT_EQ(r.left, "listing\nmnt\nplain\n");
      } else if (std::string(c.what) == "render --out-dir") {
        EXPECT_TRUE(r.left.empty() || r.left == "frames\n") << r.left;  // at most the empty folder asked for
      } else {
        EXPECT_EQ(r.left, "") << "left on the disk";
      }
    }
  }
  if (skipped) std::printf("%d cases skipped: this machine allows no mount namespace for the test\n", skipped);
}
}  // namespace
