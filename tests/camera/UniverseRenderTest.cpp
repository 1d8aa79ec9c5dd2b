// `cosmodrome render --target`: names and bad arguments, through the real program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "camera/UniverseViewScene.h"

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

Outcome runProgram(const std::string& args) {
  Outcome r;
  const std::string command = std::string(COSMO_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool noOffscreen(const Outcome& r) { return r.status == 1 && r.output.find("cannot render offscreen") != std::string::npos; }

TEST(UniverseRenderTest, UnknownTargetIsAUsageErrorWithCloseNames) {
  const std::string out = ::testing::TempDir() + "unknown_target.png";
  const Outcome r = runProgram("render --target Jupitr --out " + out);
  if (noOffscreen(r)) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("no body named \"Jupitr\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Jupiter"), std::string::npos) << r.output;
  FILE* drawn = std::fopen(out.c_str(), "rb");  // nothing was drawn
  EXPECT_EQ(drawn, nullptr);
  if (drawn) std::fclose(drawn);
  // A satellite's name without --satellites says what is missing instead of
  // offering a body that looks alike ("did you mean Io?" for ISS).
  const Outcome satellite = runProgram("render --target iss --out " + out);
  EXPECT_EQ(satellite.status, 2) << satellite.output;
  EXPECT_NE(satellite.output.find("\"iss\" is a satellite: add --satellites"), std::string::npos) << satellite.output;
  EXPECT_EQ(satellite.output.find("did you mean"), std::string::npos) << satellite.output;
}

TEST(UniverseRenderTest, ChineseNamesAndDatesAreAccepted) {
  const std::string out = ::testing::TempDir() + "moon_view.png";
  const Outcome ok = runProgram("render --target 月球 --distance 1e7 --date 2030-01-01T00:00:00 --out " + out);
  if (noOffscreen(ok)) GTEST_SKIP() << ok.output;
  EXPECT_EQ(ok.status, 0) << ok.output;
  FILE* f = std::fopen(out.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
  const Outcome badDate = runProgram("render --target Moon --date 2030-13-01 --out " + out);
  EXPECT_EQ(badDate.status, 2) << badDate.output;
  EXPECT_NE(badDate.output.find("--date"), std::string::npos) << badDate.output;
  // Without a target the program's own screens start their clock at the
  // date; where it would be silently ignored (a scene file) it is refused.
  const Outcome screens = runProgram("render --frames 1 --date 2030-01-01T00:00:00 --out " + out);
  EXPECT_EQ(screens.status, 0) << screens.output;
  const Outcome badScreensDate = runProgram("render --frames 1 --date 2030-02-30 --out " + out);
  EXPECT_EQ(badScreensDate.status, 2) << badScreensDate.output;
  EXPECT_NE(badScreensDate.output.find("--date"), std::string::npos) << badScreensDate.output;
  const Outcome withScene = runProgram("render --scene demo --date 2030-01-01T00:00:00 --out " + out);
  EXPECT_EQ(withScene.status, 2) << withScene.output;
  EXPECT_NE(withScene.output.find("--date needs --target"), std::string::npos) << withScene.output;
}

TEST(UniverseRenderTest, CloseNamesRankPrefixesAndSmallEdits) {
  const std::vector<std::string> names = {"Earth", "Mars", "Proxima Centauri", "Proxima Centauri b", "月球"};
  const auto close = closeBodyNames("proxima", names);
  ASSERT_EQ(close.size(), 2u);
  EXPECT_EQ(close[0], "Proxima Centauri");
  EXPECT_EQ(closeBodyNames("Eath", names).front(), "Earth");
  EXPECT_TRUE(closeBodyNames("Andromeda", names).empty());
}

}  // namespace
