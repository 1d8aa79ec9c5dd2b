// Links, asset names and the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "app/Args.h"
#include "platform/core/Assets.h"
#include "platform/core/Platform.h"

TEST(PlatformTest, OnlyHttpLinksAreOpened) {
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://en.wikipedia.org/wiki/Mars", true},
      {"HTTP://example.org", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://a.org/x y", false},
      {"https://a.org/\n--new", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::isOpenableUrl(c.url), c.ok) << c.url;
  EXPECT_FALSE(Platform::openUrl("file:///etc/passwd"));
}

// A link that no browser takes (the opener exits non-zero) is reported back
// once, for the interface to say so.
TEST(PlatformTest, ALinkNoBrowserTookIsReported) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::temp_directory_path() / ("cosmo_opener_" + std::to_string(::getpid()));
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  ASSERT_TRUE(Platform::openUrl("https://example.org/mars"));
  std::vector<std::string> failed;
  // The opener ends on its own time; the loop waits for it, it asserts no time.
  for (int i = 0; i < 2000 && failed.empty(); ++i) {
    failed = Platform::takeFailedUrls();
    if (failed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(failed, std::vector<std::string>{"https://example.org/mars"});
  EXPECT_TRUE(Platform::takeFailedUrls().empty()) << "reported once";
  fs::remove_all(bin);
}

TEST(PlatformTest, RelativeNamesOnly) {
  EXPECT_EQ(Assets::checkRelative("textures/earth.png"), "");
  EXPECT_EQ(Assets::checkRelative("a/./b.png"), "");
  EXPECT_NE(Assets::checkRelative(""), "");
  EXPECT_NE(Assets::checkRelative("/usr/share/x.png"), "");
  EXPECT_NE(Assets::checkRelative(".."), "");
  EXPECT_NE(Assets::checkRelative("a/../../b"), "");
  EXPECT_NE(Assets::checkRelative("a/.."), "");
}

TEST(ArgsTest, ParsesOptionsSwitchesAndPositionals) {
  Args a("render", "render --out FILE [--frames N] [--fps]");
  a.option("out", "FILE", "image to write").option("frames", "N", "frames").option("scale", "X", "scale");
  a.flag("fps", "print frame times").positional("scene", 1);
  a.parse({"--out", "x.png", "--fps", "--frames=12", "--scale", "-1.5", "main"});
  EXPECT_EQ(a.get("out"), "x.png");
  EXPECT_TRUE(a.has("fps"));
  EXPECT_EQ(a.getInt("frames", 1), 12);
  EXPECT_DOUBLE_EQ(a.getDouble("scale"), -1.5);
  EXPECT_EQ(a.getInt("missing", 4), 4);
  ASSERT_EQ(a.positionals().size(), 1u);
  EXPECT_EQ(a.positionals()[0], "main");
  EXPECT_NE(a.help().find("--out FILE"), std::string::npos);
}

TEST(ArgsTest, UsageErrorsNameTheFlag) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "render: --bogus: unknown flag"},
      {{"-x"}, "render: -x: unknown flag"},
      {{"--out"}, "render: --out: expected a value (FILE)"},
      {{"--fps=1"}, "render: --fps: takes no value"},
      {{"--out", "a", "--out", "b"}, "render: --out: given twice"},
      {{"one", "two"}, "render: unexpected argument \"two\""},
  };
  for (const auto& c : cases) {
    Args a("render");
    a.option("out", "FILE", "").flag("fps", "").positional("x", 1);
    try {
      a.parse(c.args);
      ADD_FAILURE() << c.message;
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_FALSE(e.usage().empty());
    }
  }
  Args typed("render");
  typed.option("frames", "N", "").option("scale", "X", "");
  typed.parse({"--frames", "12x", "--scale", "abc"});
  EXPECT_THROW(typed.getInt("frames"), UsageError);
  EXPECT_THROW(typed.getDouble("scale"), UsageError);
  Args help("render");
  EXPECT_THROW(help.parse({"--help"}), HelpRequested);
}

namespace {
int runProgram(const std::string& args, std::string* out = nullptr) {
  const std::string cmd = std::string(COSMO_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  const int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(CliTest, HelpAndUnknownCommands) {
  std::string out;
  EXPECT_EQ(runProgram("--help", &out), 0);
  EXPECT_NE(out.find("usage: cosmodrome"), std::string::npos) << out;
  EXPECT_EQ(runProgram("no-such-command", &out), 2);
  EXPECT_EQ(out, "cosmodrome: unknown command \"no-such-command\"\nTry 'cosmodrome --help' for more information.\n");
  EXPECT_EQ(runProgram("help no-such-command", &out), 2);
  EXPECT_EQ(out.rfind("cosmodrome: help: unknown command", 0), 0u) << out;
}

// A usage error is one line naming the command and the flag, and a hint;
// the help no longer follows and buries it. `cosmodrome help COMMAND` and
// `cosmodrome COMMAND --help` print the same.
TEST(CliTest, UsageErrorsOfEveryCommandAreOneLineAndAHint) {
  std::string overview;
  ASSERT_EQ(runProgram("--help", &overview), 0);
  for (const char* command :
       {"bodies", "fly", "format", "launch-window", "plan", "porkchop", "positions", "render", "window"}) {
    SCOPED_TRACE(command);
    if (std::string(command) != "window") {
      EXPECT_NE(overview.find(std::string("cosmodrome ") + command), std::string::npos);
    }
    std::string out;
    EXPECT_EQ(runProgram(std::string(command) + " --bogus", &out), 2);
    EXPECT_EQ(out, std::string("cosmodrome: ") + command + ": --bogus: unknown flag\nTry 'cosmodrome " + command +
                       " --help' for more information.\n");
    std::string help, helpCommand;
    EXPECT_EQ(runProgram(std::string(command) + " --help", &help), 0);
    EXPECT_EQ(runProgram(std::string("help ") + command, &helpCommand), 0);
    EXPECT_EQ(help, helpCommand);
    EXPECT_EQ(help.rfind("usage: cosmodrome ", 0), 0u) << help;
  }
  // help answers --help as every command does: with the overview.
  std::string helpHelp;
  EXPECT_EQ(runProgram("help --help", &helpHelp), 0);
  EXPECT_EQ(helpHelp, overview);
  // The checks a command makes of its own flags take the same form.
  std::string out;
  EXPECT_EQ(runProgram("render --frames x", &out), 2);
  EXPECT_EQ(out, "cosmodrome: render: --frames: expected an integer, got \"x\"\n"
                 "Try 'cosmodrome render --help' for more information.\n");
  EXPECT_EQ(runProgram("render --events /no/such/events.json", &out), 1);
  EXPECT_EQ(out, "cosmodrome: render: /no/such/events.json: cannot open: No such file or directory\n");
}

// The interface font is asked of fontconfig; without a Chinese face the
// warning names the query that failed, and COSMO_FONT still names a file.
TEST(CliTest, FontComesFromFontconfigAndTheFailureNamesTheQuery) {
  const std::string conf = ::testing::TempDir() + "cosmodrome-empty-fonts.conf";
  std::FILE* f = std::fopen(conf.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
  ASSERT_EQ(std::fclose(f), 0);
  const struct {
    std::string environment, warning;
  } cases[] = {
      {"FONTCONFIG_FILE=" + conf, "cosmodrome: warning: fontconfig found no font for \"sans:lang=zh-cn\""},
      {"COSMO_FONT=/no/such/font.ttc", "cosmodrome: warning: /no/such/font.ttc: cannot load the font"},
  };
  for (const auto& c : cases) {
    std::string out;
    const std::string shell = "env " + c.environment + " COSMO_NO_AUDIO=1 " + std::string(COSMO_BINARY) +
                              " render --frames 1 --width 64 --height 64 --out " + ::testing::TempDir() + "cosmodrome-font.png 2>&1";
    FILE* p = popen(shell.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    EXPECT_NE(out.find(c.warning), std::string::npos) << c.environment << "\n" << out;
  }
}
