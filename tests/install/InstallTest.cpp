// Installs the build into a scratch prefix outside the tree and runs the installed program
// from a folder outside the source tree, as a user of the package would.
#include <gtest/gtest.h>

// GCC 12 reports a false overlap in "literal" + std::string chains (PR105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {
using Shell = CommandRun;
Shell sh(const std::string& cmd) { return runShell(cmd); }

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

bool haveTool(const char* name) { return sh(std::string("command -v ") + name + " >/dev/null").status == 0; }

class Installed : public ::testing::Test {
 protected:
  // CTest runs each test in its own process, several at once: each process
  // installs into a prefix of its own.
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("cosmodrome-install-test-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "elsewhere");
    prefix_ = root_ / "prefix";
    const Shell r = sh(q(COSMO_CMAKE) + " --install " + q(COSMO_BUILD_ROOT) + " --prefix " + q(prefix_));
    installStatus_ = r.status;
    installOutput_ = r.out;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

  // The installed program, run from a scratch folder outside the tree with
  // none of the build's settings: no COSMO_DATA_DIR.
  static Shell program(const std::string& args, const std::string& env = {}) {
    return sh("cd " + q(root_ / "elsewhere") + " && env -u COSMO_DATA_DIR -u COSMO_ASSET_PATH COSMO_NO_AUDIO=1 " +
              env + " " + q(prefix_ / "bin" / "cosmodrome") + " " + args);
  }

  static inline fs::path root_, prefix_;
  static inline int installStatus_ = -1;
  static inline std::string installOutput_;
};

TEST_F(Installed, LaysOutProgramDataDocsAndDesktopFiles) {
  const char* expected[] = {
      "bin/cosmodrome",
      "share/cosmodrome/universe/universe.json",
      "share/cosmodrome/scenes/main.json",
      "share/doc/cosmodrome/README.md",
      "share/doc/cosmodrome/docs/scene-format.md",
      "share/doc/cosmodrome/data/universe/SOURCES.md",
      "share/doc/cosmodrome/changelog.gz",
      "share/doc/cosmodrome/copyright",
      "share/man/man1/cosmodrome.1.gz",
      "share/bash-completion/completions/cosmodrome",
      "share/applications/org.cosmodrome.Cosmodrome.desktop",
      "share/icons/hicolor/scalable/apps/org.cosmodrome.Cosmodrome.svg",
      "share/metainfo/org.cosmodrome.Cosmodrome.metainfo.xml",
  };
  for (const char* f : expected) EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
  // The icon at every size a dock or menu asks for, drawn from the SVG.
  for (int size : {16, 32, 48, 64, 128, 256, 512}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const fs::path png = prefix_ / ("share/icons/hicolor/" + dim + "/apps/org.cosmodrome.Cosmodrome.png");
    ASSERT_TRUE(fs::is_regular_file(png)) << png;
    if (haveTool("file")) {
      const std::string side = std::to_string(size);
      EXPECT_NE(sh("file -b " + q(png)).out.find(side + " x " + side), std::string::npos) << png;
    }
  }
  // The generators of tabular data stay in the sources, the notes on the
  // data's sources go to the documentation.
  for (const auto& e : fs::recursive_directory_iterator(prefix_ / "share/cosmodrome")) {
    EXPECT_NE(e.path().extension(), ".py") << e.path();
    EXPECT_NE(e.path().extension(), ".sh") << e.path();
    EXPECT_NE(e.path().filename(), "SOURCES.md") << e.path();
  }
  // The copyright file names the data's published sources.
  std::ifstream in(prefix_ / "share/doc/cosmodrome/copyright");
  const std::string copyright((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  for (const char* source : {"Files: data/universe/*", "JPL SSD", "Files: data/spacecraft/*", "S1 NASA Shuttle Reference"})
    EXPECT_NE(copyright.find(source), std::string::npos) << source;
}

TEST_F(Installed, DesktopEntryIconAndMetainfoValidate) {
  if (!haveTool("desktop-file-validate") || !haveTool("appstreamcli"))
    GTEST_SKIP() << "desktop-file-utils or appstream is not installed (scripts/setup.sh installs them)";
  const Shell desktop = sh("desktop-file-validate " + q(prefix_ / "share/applications/org.cosmodrome.Cosmodrome.desktop"));
  EXPECT_EQ(desktop.status, 0) << desktop.out;
  EXPECT_EQ(desktop.out.find("error"), std::string::npos) << desktop.out;
  const Shell meta =
      sh("appstreamcli validate --no-net " + q(prefix_ / "share/metainfo/org.cosmodrome.Cosmodrome.metainfo.xml"));
  EXPECT_EQ(meta.status, 0) << meta.out;
  // The entry names the icon that is installed.
  std::ifstream in(prefix_ / "share/applications/org.cosmodrome.Cosmodrome.desktop");
  const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(entry.find("\nIcon=org.cosmodrome.Cosmodrome\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=cosmodrome\n"), std::string::npos) << entry;
  // Docks match the window to the entry by its class, the program's id.
  EXPECT_NE(entry.find("\nStartupWMClass=org.cosmodrome.Cosmodrome\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=cosmodrome --fullscreen\n"), std::string::npos) << entry;
}

TEST_F(Installed, ManualPageFormatsWithoutWarnings) {
  if (!haveTool("groff")) GTEST_SKIP() << "groff is not installed";
  const Shell r = sh("zcat " + q(prefix_ / "share/man/man1/cosmodrome.1.gz") + " | groff -man -Tutf8 -ww -z");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

TEST_F(Installed, RunsFromAnotherFolderOnItsOwnData) {
  const Shell version = program("--version");
  ASSERT_EQ(version.status, 0) << version.out;
  EXPECT_NE(version.out.find("data: " + (prefix_ / "share/cosmodrome").string() + "\n"), std::string::npos)
      << version.out;
  EXPECT_EQ(version.out.find(COSMO_SOURCE_DIR), std::string::npos) << version.out;

  const Shell render = program("render --frames 3 --width 320 --height 180 --out shot.png");
  ASSERT_EQ(render.status, 0) << render.out;
  EXPECT_TRUE(fs::is_regular_file(root_ / "elsewhere/shot.png"));

  const Shell bodies = program("bodies");
  EXPECT_EQ(bodies.status, 0) << bodies.out;
  EXPECT_NE(bodies.out.find("Jupiter"), std::string::npos);

  // The environment still decides where the data is.
  const Shell elsewhere = program("bodies", "COSMO_DATA_DIR=/nonexistent-cosmodrome-data");
  EXPECT_NE(elsewhere.status, 0);
  EXPECT_NE(elsewhere.out.find("nonexistent-cosmodrome-data"), std::string::npos) << elsewhere.out;
}

TEST_F(Installed, MovedInstallationStillFindsItsData) {
  const fs::path moved = root_ / "moved";
  fs::remove_all(moved);
  const Shell copy = sh("cp -a " + q(prefix_) + " " + q(moved));
  ASSERT_EQ(copy.status, 0) << copy.out;
  const Shell version = sh("cd " + q(root_ / "elsewhere") + " && env -u COSMO_DATA_DIR " +
                         q(moved / "bin/cosmodrome") + " --version");
  ASSERT_EQ(version.status, 0) << version.out;
  EXPECT_NE(version.out.find("data: " + (moved / "share/cosmodrome").string() + "\n"), std::string::npos)
      << version.out;
}
}  // namespace
