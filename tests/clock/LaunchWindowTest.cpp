// The launch windows of the real Solar System data, through the library and
// through the command line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

constexpr double kPi = 3.141592653589793;

SpaceObject* planet(const char* name) {
  SolarSystem& sys = Universe::solarSystems.at(0);
  for (int k = 0; k < sys.getTotalPlanets(); ++k) {
    SpaceObject* p = sys.getObject(k, -1);
    if (p && p->englishName() == name) return p;
  }
  return nullptr;
}

// Runs the program, returns its exit status and standard output (+ error).
int run(const std::string& args, std::string& out) {
  const std::string cmd = std::string(COSMO_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 512> buf;
  out.clear();
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(LaunchWindowData, WindowsBringTheCraftToTheOtherSideOfTheSun) {
  resetGlobals();
  Globals.date = DateTime(2026, 12, 23);
  std::string error;
  ASSERT_TRUE(loadUniverseScene(error)) << error;
  for (auto [from, to] : {std::pair{"Earth", "Mars"}, {"Mars", "Earth"}, {"Earth", "Venus"}, {"Venus", "Earth"}}) {
    SpaceObject* o = planet(from);
    SpaceObject* d = planet(to);
    ASSERT_TRUE(o && d) << from << " " << to;
    o->calculatePositionAndUpdate(Globals.date);
    d->calculatePositionAndUpdate(Globals.date);
    const int64_t w = Utils::calculateLaunchWaitTime(o, d);
    const double synodicDays = 2 * kPi / std::fabs(o->translation_w - d->translation_w) / 86400000.0;
    EXPECT_GT(w, 0);
    EXPECT_LT(w / 86400000.0, synodicDays) << from << " -> " << to << ": a whole window was skipped";
    // Half an ellipse later the destination is about opposite the departure point.
    const DateTime depart = Globals.date.addTicks(w * 10000);
    const double transfer = Utils::calculateHohmannTransferTime(o->parentSpaceObject, o, d);
    const DateTime arrive = depart.addSeconds(transfer);
    const Vector3 p0 = o->calculatePosition(depart), p1 = d->calculatePosition(arrive);
    const double angle = std::fabs(Utils::calculateVectorAngle(p0, p1));
    EXPECT_GT(angle, kPi * 150.0 / 180.0) << from << " -> " << to << " at " << depart.toIsoString();
  }
  Universe::reset();
}

TEST(LaunchWindowCommand, PrintsTheWindowAndRejectsBadBodies) {
  std::string out;
  EXPECT_EQ(run("launch-window --from Earth --to Mars --date 2026-12-23T00:00:00Z --json", out), 0) << out;
  EXPECT_NE(out.find("\"window\":true"), std::string::npos) << out;
  EXPECT_NE(out.find("\"start\":\"2028-11-"), std::string::npos) << out;

  EXPECT_EQ(run("launch-window --from Erth --to Mars", out), 2);
  EXPECT_NE(out.find("no body named \"Erth\"; close matches: Earth"), std::string::npos) << out;
  EXPECT_EQ(run("launch-window --from Earth --to \"Proxima Centauri b\"", out), 2);
  EXPECT_NE(out.find("different star systems"), std::string::npos) << out;
  EXPECT_EQ(run("launch-window --from Earth --to Moon", out), 2);
  EXPECT_NE(out.find("around the same body"), std::string::npos) << out;
  EXPECT_EQ(run("launch-window --from Earth --to Mars --date 2026-02-30", out), 2);
  EXPECT_NE(out.find("day 30"), std::string::npos) << out;
  EXPECT_EQ(run("launch-window --from Earth", out), 2);
  // The next window lies beyond the calendar's last day: there is none,
  // rather than one squeezed onto the last instant.
  EXPECT_EQ(run("launch-window --from Earth --to Mars --date 9999-12-31T23:59:59Z", out), 0) << out;
  EXPECT_NE(out.find("  none before the end of the date range (9999-12-31T23:59:59.9999999Z)"), std::string::npos)
      << out;
  EXPECT_EQ(run("launch-window --from Earth --to Mars --date 9999-12-31T23:59:59Z --json", out), 0) << out;
  // The same keys as with a window, null where there is none.
  EXPECT_NE(out.find("\"reason\":\"after the end of the date range\",\"start\":null"), std::string::npos) << out;
  EXPECT_NE(out.find("\"waitDays\":null,\"waitMs\":null,\"window\":false}"), std::string::npos) << out;
}

TEST(FormatCommand, PrintsTheDisplayTexts) {
  std::string out;
  EXPECT_EQ(run("format --locale C --speed 30000000 --distance 1001 --duration 3661", out), 0) << out;
  EXPECT_EQ(out, "0.100069 c\n1.00 km\n01 时, 01 分\n");
  // A body mass is read as the single-precision value a body holds, so the
  // reference masses print in scientific form as they do on the panels.
  EXPECT_EQ(run("format --locale C --large-mass 5.9736e24 --font-size 20", out), 0) << out;
  EXPECT_EQ(out, "5.97x10^24 kg\n");
  EXPECT_EQ(run("format --locale C --large-mass 1.19472e25 --font-size 20", out), 0) << out;
  EXPECT_EQ(out, "2.00 M<size=14>Earth</size>\n");
  EXPECT_EQ(run("format --speed fast", out), 2);
  EXPECT_NE(out.find("--speed"), std::string::npos) << out;
  EXPECT_EQ(run("format", out), 2);
  EXPECT_EQ(run("format --locale xx_NOPE --speed 1", out), 2);

  // Extreme values: a correct text, or a usage error naming the range.
  EXPECT_EQ(run("format --locale C --duration -9223372036854775808", out), 0) << out;
  EXPECT_EQ(out, "-292471208677 年, 195 日\n");
  const struct {
    const char* args;
    const char* message;
  } refused[] = {
      {"--large-mass 5.97e24 --font-size 2147483647", "--font-size: expected an integer in 1..1000"},
      {"--large-mass 1e39", "--large-mass: expected a number in 0..3.40282e+38"},
      {"--days -1e308", "--days: expected a number in 0..1e+15"},
      {"--speed 1e308", "--speed: expected a number in -1e+20..1e+20"},
      {"--distance -5", "--distance: expected a number in 0..1e+30"},
      {"--mass -1e308", "--mass: expected a number in 0..1.79769e+308"},
      {"--isp -1", "--isp: expected a number in 0..1.79769e+308"},
      {"--duration 9223372036854775808", "--duration: expected an integer"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(run(std::string("format --locale C ") + r.args, out), 2) << r.args << ": " << out;
    EXPECT_NE(out.find(std::string("format: ") + r.message), std::string::npos) << r.args << ": " << out;
  }
}
