// The picture at lift-off, as `render --follow-launch` draws it with the
// built program: the ground fills the lower part of the picture and the sky
// the upper, by day (lit ground under a blue sky) and by night (dark ground,
// no stars in it, under a sky with stars), and no far planet or star with
// its name in the daylight sky.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  float at(int x, int y, int c) const { return rgb[static_cast<size_t>((y * w + x) * 3 + c)] / 255.0f; }
  float luma(int x, int y) const { return 0.3f * at(x, y, 0) + 0.59f * at(x, y, 1) + 0.11f * at(x, y, 2); }
};

struct Band {
  float r = 0, g = 0, b = 0, brightest = 0, median = 0;
};

// Colour statistics of the rows y0..y1 (shares of the height) in the columns
// x0..x1 (shares of the width).
Band band(const Picture& p, float y0, float y1, float x0, float x1) {
  Band out;
  std::vector<float> l;
  for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
    for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x) {
      out.r += p.at(x, y, 0);
      out.g += p.at(x, y, 1);
      out.b += p.at(x, y, 2);
      l.push_back(p.luma(x, y));
    }
  const float n = static_cast<float>(std::max<size_t>(1, l.size()));
  out.r /= n, out.g /= n, out.b /= n;
  std::sort(l.begin(), l.end());
  out.brightest = l.empty() ? 0 : l.back();
  out.median = l.empty() ? 0 : l[l.size() / 2];
  return out;
}

TEST(LiftOffView, GroundFillsTheLowerPartByDayAndByNight) {
  // Earth to the Moon: the launch site's hour follows the Moon's place, so
  // these dates put the pad in sunlight (the Sun 36 degrees up) and in the
  // night (63 degrees down).
  struct Case {
    const char* date;
    int seconds;
    bool day;
  };
  const fs::path dir = fs::temp_directory_path() / ("cosmodrome-liftoff-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const Case& c : {Case{"2027-01-08T12:00:00Z", 5, true}, Case{"2027-01-08T12:00:00Z", 60, true},
                        Case{"2027-01-16T12:00:00Z", 5, false}, Case{"2027-01-16T12:00:00Z", 60, false}}) {
    SCOPED_TRACE(std::string(c.date) + " +" + std::to_string(c.seconds) + " s");
    const fs::path png = dir / "view.png";
    const CommandRun r = runProgram("render --follow-launch --from Earth --to Moon --mission landing --date " +
                                        std::string(c.date) + " --at " + std::to_string(c.seconds) +
                                        " --frames 2 --width 640 --height 360 --out '" + png.string() + "'",
                                    "COSMO_NO_AUDIO=1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(c.day ? "degrees above the horizon" : "degrees below the horizon"), std::string::npos)
        << r.out;
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.w, &p.h, &n, 3);
    ASSERT_NE(data, nullptr);
    p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
    stbi_image_free(data);
    // The bottom fifth beside the craft and its pad, and the top fifth.
    const Band left = band(p, 0.8f, 1.0f, 0.0f, 0.3f), right = band(p, 0.8f, 1.0f, 0.7f, 1.0f);
    const Band sky = band(p, 0.0f, 0.2f, 0.0f, 1.0f);
    for (const Band& ground : {left, right}) {
      if (c.day) {
        // Lit land, not the blue of the sky or of the globe's oceans.
        EXPECT_GT(ground.median, 0.12f);
        EXPECT_GT(ground.r + ground.g, 1.6f * ground.b) << ground.r << " " << ground.g << " " << ground.b;
      } else {
        // Dark, and nothing of the stars shows through it.
        EXPECT_LT(ground.median, 0.08f);
        EXPECT_LT(ground.brightest, ground.median + 0.1f);
      }
    }
    if (c.day) {
      EXPECT_GT(sky.b, sky.r + 0.1f) << sky.r << " " << sky.b;
      if (c.seconds == 5) {
        // On the pad under a blue sky (the Sun behind the eye) the daylight
        // washes out the planets and the stars: no glow, no name above the
        // horizon.
        // Each row of the sky against its own median: the sky lightens
        // towards the horizon.
        float worst = 0;
        for (int y = 0; y < static_cast<int>(0.38f * p.h); ++y) {
          const float y0 = static_cast<float>(y) / p.h, y1 = static_cast<float>(y + 1) / p.h;
          const Band row = band(p, y0, y1, 0.0f, 1.0f);
          worst = std::max(worst, row.brightest - row.median);
        }
        EXPECT_LT(worst, 0.12f) << "a flare or a name in the daylight sky";
      }
    } else {
      EXPECT_LT(sky.median, 0.08f);
      EXPECT_GT(sky.brightest, sky.median + 0.15f) << "no stars above the horizon";
    }
  }
  fs::remove_all(dir);
}
}  // namespace
