// A picture is complete from its first frame: the program's first frame of a
// view, drawn while its maps, bakes, programs and ring strips are still being
// made, matches the tenth, when all of them are long made. Run as the built
// program, offscreen, and compared pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool empty() const { return rgb.empty(); }
};

Picture load(const fs::path& p) {
  Picture out;
  int n = 0;
  unsigned char* data = stbi_load(p.c_str(), &out.width, &out.height, &n, 3);
  if (!data) return out;
  out.rgb.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
  stbi_image_free(data);
  return out;
}

// The share of pixels whose largest channel difference is over 24 levels.
double differingShare(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
  size_t differ = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3) {
    int d = 0;
    for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(static_cast<int>(a.rgb[i + k]) - static_cast<int>(b.rgb[i + k])));
    if (d > 24) ++differ;
  }
  return static_cast<double>(differ) / static_cast<double>(a.rgb.size() / 3);
}

double meanLevel(const Picture& p) {
  double sum = 0;
  for (unsigned char c : p.rgb) sum += c;
  return p.empty() ? 0.0 : sum / static_cast<double>(p.rgb.size());
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("cosmodrome-first-frame-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Renders `frames` frames of `args` into the test's folder; false (with the
  // test skipped) where this machine cannot render offscreen.
  bool render(const std::string& args, int frames) {
    const CommandRun r = runProgram("render " + args + " --width 640 --height 360 --frames " +
                                        std::to_string(frames) + " --out-dir '" + dir_.string() + "'",
                                    "COSMO_NO_AUDIO=1");
    if (r.status == 1 && r.out.find("cannot render offscreen") != std::string::npos) {
      skipped_ = r.out;
      return false;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    return r.status == 0;
  }
  Picture frame(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", n);
    return load(dir_ / name);
  }
  fs::path dir_;
  std::string skipped_;
};

struct View {
  const char* target;
  const char* distance;
  const char* more = "";
};

// Saturn's ring strip and ring-shadow box, a mapped giant, the Earth with
// its clouds and atmosphere, a procedural moon (its surface baked on the
// first frame), each near and far; a camera turned to the lit side at a
// chosen elevation.
const View kViews[] = {{"Saturn", "2.6e8"}, {"Saturn", "4e8"},   {"Saturn", "1.5e9"}, {"Jupiter", "2.2e8"},
                       {"Jupiter", "1e9"},  {"Earth", "2e7"},    {"Earth", "2e8"},    {"Europa", "6e6"},
                       {"Europa", "4e7"},   {"Saturn", "6e8", " --alt 20"}};

TEST_F(Frames, TheFirstFrameOfABodyMatchesTheTenth) {
  for (const View& v : kViews) {
    SCOPED_TRACE(std::string(v.target) + " at " + v.distance + " m" + v.more);
    fs::remove_all(dir_);
    if (!render(std::string("--target ") + v.target + " --distance " + v.distance + v.more +
                    " --date 2017-06-01T00:00:00Z",
                10)) {
      if (!skipped_.empty()) GTEST_SKIP() << skipped_;
      continue;
    }
    const Picture first = frame(1), tenth = frame(10);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(tenth.empty());
    // Moons move and labels settle by a pixel or two in nine frames: a few
    // hundred pixels of 230 400. An unready box or bake is thousands.
    EXPECT_LT(differingShare(first, tenth), 0.002);
  }
}

TEST_F(Frames, TheFirstFrameOfACraftMatchesTheTenth) {
  // A model, its lights and the sky behind it: nothing of it moves.
  if (!render("--craft STS", 10)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    FAIL();
  }
  EXPECT_LT(differingShare(frame(1), frame(10)), 0.001);
}

TEST_F(Frames, APortraitIsSeenFromTheDaySide) {
  // Without --az the camera keeps to the lit side: at the elevation asked
  // for, and without a date at the moment the clock starts (a close planet of
  // another star moves fast). The middle of the disc (30 to 40 pixels in
  // radius) is lit.
  for (const char* args : {"--target Saturn --distance 6e8 --alt 20 --date 2017-06-01T00:00:00Z",
                           "--target \"55 Cancri c\" --distance 4e8"}) {
    SCOPED_TRACE(args);
    fs::remove_all(dir_);
    if (!render(args, 1)) {
      if (!skipped_.empty()) GTEST_SKIP() << skipped_;
      continue;
    }
    const Picture p = frame(1);
    ASSERT_FALSE(p.empty());
    double sum = 0;
    int n = 0;
    for (int y = p.height / 2 - 8; y < p.height / 2 + 8; ++y)
      for (int x = p.width / 2 - 8; x < p.width / 2 + 8; ++x, ++n)
        for (int k = 0; k < 3; ++k)
          sum += p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3 +
                       static_cast<size_t>(k)];
    EXPECT_GT(sum / (3.0 * n), 25.0) << "the night side";
  }
}

TEST_F(Frames, TheMenusFirstDrawnFrameMatchesTheNext) {
  // The loading screen is black but for its texts; the menu's first frame is
  // the first one with the planet behind it.
  if (!render("", 16)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    FAIL();
  }
  int first = 0;
  for (int n = 1; n <= 14 && !first; ++n)
    if (meanLevel(frame(n)) > 3.0) first = n;
  ASSERT_GT(first, 0) << "no frame of the menu within 14";
  EXPECT_LT(differingShare(frame(first), frame(first + 1)), 0.002) << "frame " << first;
  EXPECT_LT(differingShare(frame(first), frame(first + 2)), 0.004) << "frame " << first;
}

}  // namespace
