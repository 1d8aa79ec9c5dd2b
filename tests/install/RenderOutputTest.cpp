// render --out-dir / --every / --video, run as the built program: numbered
// frames, the frames piped to ffmpeg (a stand-in that records what it got,
// and the real one where installed), and the progress line.
#include <gtest/gtest.h>

// GCC 12 reports a false overlap in "literal" + std::string chains (PR105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {
using Shell = CommandRun;
Shell sh(const std::string& cmd) { return runShell(cmd); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RenderOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cosmodrome-frames-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A small view of the Earth; `path` replaces $PATH (to choose an ffmpeg).
  Shell render(const std::string& args, const std::string& path = "/usr/bin:/bin") {
    return sh("cd '" + dir_.string() + "' && PATH='" + path + "' COSMO_NO_AUDIO=1 " + COSMO_BINARY +
              " render --target Earth --width 64 --height 48 " + args);
  }
  // An ffmpeg stand-in: records its arguments and the bytes it was sent, and
  // writes a few bytes to its output file (the last argument, after "file:").
  void fakeFfmpeg(int exitStatus) {
    const fs::path f = dir_ / "bin" / "ffmpeg";
    std::ofstream(f) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir_ / "args").string() << "'\ncat > '"
                     << (dir_ / "bytes").string() << "'\nfor a; do out=\"$a\"; done\necho written > \"${out#file:}\"\nexit "
                     << exitStatus << "\n";
    fs::permissions(f, fs::perms::owner_all);
  }
  fs::path dir_;
};

TEST_F(RenderOutput, EveryKthFrameIsWrittenAsANumberedPngQuietly) {
  const Shell r = render("--frames 7 --every 3 --out-dir frames");
  ASSERT_EQ(r.status, 0) << r.out;
  // Frames 3 and 6 of 7, numbered from 1; stderr is no terminal here, so no progress.
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "frames/frame-000001.png"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "frames/frame-000002.png"));
  EXPECT_FALSE(fs::exists(dir_ / "frames/frame-000003.png"));
  const std::string png = slurp(dir_ / "frames/frame-000002.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height, big-endian, in the IHDR chunk.
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 64);
  EXPECT_EQ(static_cast<unsigned char>(png[23]), 48);
}

// A second run into the same folder would mix its frames with the first's
// (fewer frames leave old ones after them): refused, or with --overwrite the
// old frames (only they) are removed and the run says so.
TEST_F(RenderOutput, AFolderWithFramesIsRefusedUnlessOverwritten) {
  ASSERT_EQ(render("--frames 3 --out-dir frames").status, 0);
  std::ofstream(dir_ / "frames/notes.txt") << "kept\n";
  Shell r = render("--frames 1 --out-dir frames");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cosmodrome: render: --out-dir frames: the folder already holds 3 frames (frame-000001.png ... "
                       "frame-000003.png); give --overwrite"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "frames/frame-000003.png"));
  r = render("--frames 1 --out-dir frames --overwrite");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "cosmodrome: render: removed 3 old frames (frame-*.png) from frames\n");
  EXPECT_TRUE(fs::exists(dir_ / "frames/frame-000001.png"));
  EXPECT_FALSE(fs::exists(dir_ / "frames/frame-000002.png"));
  EXPECT_TRUE(fs::exists(dir_ / "frames/notes.txt"));
  // Other files do not count as frames.
  fs::remove(dir_ / "frames/frame-000001.png");
  EXPECT_EQ(render("--frames 1 --out-dir frames").status, 0);
  EXPECT_EQ(render("--frames 1 --overwrite").status, 2);
}

// A run refused while its scene is built (a body or a craft that does not
// exist: a usage error found only once the universe is loaded) must not have
// removed the old frames or started ffmpeg over an earlier video.
TEST_F(RenderOutput, ARunRefusedLateLeavesOldFramesAndVideoAlone) {
  ASSERT_EQ(render("--frames 2 --out-dir frames").status, 0);
  std::ofstream(dir_ / "old.mp4") << "an earlier video";
  const std::string run = "cd '" + dir_.string() + "' && COSMO_NO_AUDIO=1 " + COSMO_BINARY +
                          " render --width 64 --height 48 --frames 1 ";
  for (const char* args : {"--target Nowhere --out-dir frames --overwrite", "--craft Nothing --out-dir frames --overwrite",
                           "--target Nowhere --video old.mp4"}) {
    const Shell r = sh(run + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_EQ(r.out.find("removed"), std::string::npos) << args << "\n" << r.out;
    EXPECT_TRUE(fs::exists(dir_ / "frames/frame-000002.png")) << args;
    EXPECT_EQ(slurp(dir_ / "old.mp4"), "an earlier video") << args;
  }
}

TEST_F(RenderOutput, BadPictureOptionsStopBeforeRendering) {
  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"--every 2", 2, "--every needs --out-dir or --video"},
      {"--out-dir frames --every 0", 2, "--every"},
      {"--out-dir ''", 2, "--out-dir: expected a folder"},
      {"--time-scale 0", 2, "--time-scale"},
      {"--out-dir file.txt/frames", 1, "cannot make the folder"},
      {"--fps-from 2", 2, "--fps-from needs --fps"},
      {"--frames 10 --fps --fps-from 10", 2, "--fps-from: expected a frame before the last one (0..9)"},
  };
  std::ofstream(dir_ / "file.txt") << "x";
  for (const auto& c : cases) {
    const Shell r = render(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_EQ(sh(std::string(COSMO_BINARY) + " render --time-scale 10").status, 2);  // needs --target
}

TEST_F(RenderOutput, VideoFramesArePipedToFfmpegWithASafeOutputName) {
  fakeFfmpeg(0);
  const Shell r = render("--frames 4 --every 2 --video -clip.mp4", (dir_ / "bin").string() + ":/usr/bin:/bin");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(slurp(dir_ / "bytes").size(), 2u * 64 * 48 * 4);  // two raw RGBA frames
  const std::string args = slurp(dir_ / "args");
  EXPECT_NE(args.find("\n-framerate\n60/2\n"), std::string::npos) << args;
  EXPECT_NE(args.find("\n-video_size\n64x48\n"), std::string::npos) << args;
  EXPECT_NE(args.find("\nlibx264\n"), std::string::npos) << args;
  // A name that looks like an option stays a file name; ffmpeg writes a
  // temporary beside it with its extension, renamed once ffmpeg succeeded.
  EXPECT_NE(args.find("\nfile:-clip.tmp."), std::string::npos) << args;
  EXPECT_EQ(args.substr(args.size() - 5), ".mp4\n") << args;
  EXPECT_EQ(slurp(dir_ / "-clip.mp4"), "written\n");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 3) << "args, bytes and the video, no temporary";
}

TEST_F(RenderOutput, AFailingOrMissingFfmpegIsReported) {
  fakeFfmpeg(3);
  // What a failing ffmpeg wrote does not replace an earlier video.
  std::ofstream(dir_ / "out.mp4") << "an earlier video";
  const Shell failed = render("--frames 2 --video out.mp4", (dir_ / "bin").string() + ":/usr/bin:/bin");
  EXPECT_EQ(failed.status, 1) << failed.out;
  EXPECT_NE(failed.out.find("ffmpeg failed with status 3"), std::string::npos) << failed.out;
  EXPECT_EQ(slurp(dir_ / "out.mp4"), "an earlier video");
  for (auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();

  const Shell missing = render("--frames 2 --video out.mp4", (dir_ / "empty").string());
  EXPECT_EQ(missing.status, 1) << missing.out;
  EXPECT_NE(missing.out.find("--video needs the ffmpeg program, which is not installed"), std::string::npos)
      << missing.out;
}

TEST_F(RenderOutput, RealFfmpegMakesAVideo) {
  if (sh("command -v ffmpeg >/dev/null").status != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const Shell r = render("--frames 6 --video clip.mp4");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string mp4 = slurp(dir_ / "clip.mp4");
  ASSERT_GT(mp4.size(), 100u);
  EXPECT_EQ(mp4.substr(4, 4), "ftyp");
}

TEST_F(RenderOutput, ProgressShowsOnATerminalOnly) {
  if (sh("command -v script >/dev/null").status != 0) GTEST_SKIP() << "script (util-linux) is not installed";
  // `script` runs the program on a pseudo-terminal. The progress line starts
  // after a second: however fast the machine draws, a run of that many
  // frames lasts longer, and it is stopped after five.
  const Shell r = sh("cd '" + dir_.string() + "' && COSMO_NO_AUDIO=1 script -qec \"timeout 5 " + COSMO_BINARY +
                     " render --target Earth --width 64 --height 48 --frames 1000000\" /dev/null");
  EXPECT_NE(r.out.find("/1000000  "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" fps"), std::string::npos) << r.out;
}
}  // namespace
