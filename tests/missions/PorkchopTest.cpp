// Launch-window maps on the real universe: the Earth-Mars windows of 2026 and
// 2028, the command's JSON and its usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/RunProgram.h"
#include "app/BodyLookup.h"
#include "missions/Porkchop.h"
#include "missions/PorkchopPlot.h"
#include "platform/render/RasterImage.h"
#include "platform/core/Engine.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

SpaceObject* named(const std::string& name) {
  for (SpaceObject* b : allBodies()) {
    if (b->englishName() == name) return b;
  }
  return nullptr;
}

class PorkchopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    resetGlobals();
    std::string error;
    ASSERT_TRUE(loadUniverseScene(error)) << error;
  }
  void TearDown() override {
    Universe::reset();
    Engine::reset();
    resetGlobals();
  }
};

// The least-C3 transfer of each Mars opportunity. A Hohmann transfer between
// circular, coplanar orbits of the two mean radii needs C3 = 8.7 km^2/s^2; the
// eccentric, inclined orbits move the least C3 of a window by a few tenths to
// a couple of km^2/s^2, and the best departure must fall close to the
// program's own Hohmann window from the launch-window formula.
TEST_F(PorkchopTest, EarthMarsWindowsOf2026And2028) {
  struct Case {
    const char* from;
    const char* to;
    double minC3, maxC3;
  };
  const Case cases[] = {{"2026-06-01", "2027-03-01", 8.0, 11.0}, {"2028-07-01", "2029-04-01", 8.0, 11.0}};
  SpaceObject* earth = named("Earth");
  SpaceObject* mars = named("Mars");
  ASSERT_TRUE(earth && mars);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    PorkchopRequest req;
    req.origin = earth;
    req.destination = mars;
    req.departFrom = *DateTime::parseIso(c.from).value;
    req.departTo = *DateTime::parseIso(c.to).value;
    req.tofMinDays = 100;
    req.tofMaxDays = 450;
    req.departSteps = req.tofSteps = 120;
    const PorkchopGrid grid = computePorkchop(req);
    ASSERT_TRUE(grid.hasMinimum());
    const PorkchopCell& best = grid.at(grid.minDepart, grid.minTof);
    EXPECT_GE(best.c3, c.minC3);
    EXPECT_LE(best.c3, c.maxC3);
    EXPECT_TRUE(std::isfinite(best.deltaV) && best.deltaV > std::sqrt(best.c3));

    Globals.date = req.departFrom;
    earth->calculatePositionAndUpdate(req.departFrom);
    mars->calculatePositionAndUpdate(req.departFrom);
    const int64_t waitMs = Utils::calculateLaunchWaitTime(earth, mars);
    ASSERT_NE(waitMs, Utils::NoLaunchWindow);
    const double hohmannDay = static_cast<double>(waitMs) / 86400000.0;
    const double bestDay = static_cast<double>(grid.departures[grid.minDepart] - req.departFrom) /
                           static_cast<double>(DateTime::TicksPerDay);
    EXPECT_NEAR(bestDay, hohmannDay, 30.0);
  }
}

// Only the cells without a transfer may be marked invalid: a whole grid over
// one synodic period has a value everywhere.
TEST_F(PorkchopTest, EveryCellOfAnEarthVenusGridIsSolved) {
  PorkchopRequest req;
  req.origin = named("Earth");
  req.destination = named("Venus");
  req.departFrom = *DateTime::parseIso("2026-01-01").value;
  req.departTo = *DateTime::parseIso("2027-08-01").value;
  req.tofMinDays = 30;
  req.tofMaxDays = 400;
  req.departSteps = req.tofSteps = 60;
  req.threads = 2;
  const PorkchopGrid grid = computePorkchop(req);
  for (const PorkchopCell& cell : grid.cells) {
    ASSERT_TRUE(cell.valid);
    ASSERT_TRUE(std::isfinite(cell.c3) && std::isfinite(cell.vInfArrive) && std::isfinite(cell.deltaV));
  }
}

// A panel keeps the map drawn once and moves only the plan's mark over it:
// that must give the picture the whole drawing gives, for marks on pixel
// edges and between them, inside the map and off it.
// The 2028 Earth-Mars window on a grid of steps x steps.
PorkchopRequest earthMars2028(int steps) {
  PorkchopRequest req;
  req.origin = named("Earth");
  req.destination = named("Mars");
  req.departFrom = *DateTime::parseIso("2028-09-01").value;
  req.departTo = *DateTime::parseIso("2029-05-01").value;
  req.tofMinDays = 100;
  req.tofMaxDays = 400;
  req.departSteps = req.tofSteps = steps;
  return req;
}

// The map positions both bodies at every date of its grid; afterwards they
// stand where their last positioning put them, orbit and all: the Earth and
// Mars are placed by the planetary series, so their stored elements are the
// osculating orbit of the date, and putting back the anomalies alone onto the
// last arrival date's orbit moved the Earth by millions of kilometres and the
// next launch window by days.
TEST_F(PorkchopTest, TheBodiesKeepTheirLastPositioningThroughAMap) {
  SpaceObject* earth = named("Earth");
  SpaceObject* mars = named("Mars");
  ASSERT_NE(earth, nullptr);
  ASSERT_NE(mars, nullptr);
  const PorkchopRequest req = earthMars2028(24);
  Globals.date = req.departFrom;
  earth->calculatePositionAndUpdate(req.departFrom);
  mars->calculatePositionAndUpdate(req.departFrom);
  const Vector3d earthBefore = earth->calculatePositionDouble(earth->trueAnomaly);
  const Vector3d marsBefore = mars->calculatePositionDouble(mars->trueAnomaly);
  const int64_t waitBefore = Utils::calculateLaunchWaitTime(earth, mars);
  computePorkchop(req);
  EXPECT_LT(glm::length(earth->calculatePositionDouble(earth->trueAnomaly) - earthBefore), 1.0);
  EXPECT_LT(glm::length(mars->calculatePositionDouble(mars->trueAnomaly) - marsBefore), 1.0);
  EXPECT_EQ(Utils::calculateLaunchWaitTime(earth, mars), waitBefore);
}

TEST_F(PorkchopTest, APlanMarkOverTheMapDrawnOnceIsTheWholeDrawing) {
  const PorkchopRequest req = earthMars2028(24);
  const PorkchopGrid grid = computePorkchop(req);
  constexpr int W = 540, H = 150;
  PorkchopMarks marks;
  marks.compact = true;
  RasterImage base(W, H, Colors::white);
  drawPorkchop(base, grid, marks);
  const std::vector<unsigned char> map = base.rgba8();
  for (const auto& [day, tof] : std::vector<std::pair<double, double>>{{40, 160}, {123.37, 251.9}, {240, 390}, {400, 200}}) {
    marks.planDeparture = req.departFrom.addTicksClamped(static_cast<int64_t>(day * DateTime::TicksPerDay));
    marks.planTofDays = tof;
    RasterImage whole(W, H, Colors::white);
    drawPorkchop(whole, grid, marks);
    const std::vector<unsigned char> expected = whole.rgba8();
    std::vector<unsigned char> moved = map;
    drawPorkchopPlanMark(moved, W, H, grid, marks);
    int worst = 0;
    size_t changed = 0;
    for (size_t i = 0; i < moved.size(); ++i) {
      worst = std::max(worst, std::abs(int(moved[i]) - int(expected[i])));
      changed += moved[i] != map[i];
    }
    EXPECT_LE(worst, 1) << day << " d, " << tof << " d";  // one step of rounding
    EXPECT_EQ(changed > 0, day < 300) << day << " d: the mark is drawn exactly when it is on the map";
  }
}

// Arrival v-infinity contours are drawn, in their own colour, only when
// asked for; their levels step by half a km/s above a slow arrival.
TEST_F(PorkchopTest, VInfinityContoursOnlyWhenAskedFor) {
  const PorkchopGrid grid = computePorkchop(earthMars2028(40));
  const auto magenta = [&](const PorkchopMarks& marks) {
    RasterImage img(640, 400, Colors::white);
    drawPorkchop(img, grid, marks);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const Color c = img.pixel(x, y);
        n += c.r > 0.45f && c.b > 0.4f && c.g < 0.2f;
      }
    return n;
  };
  PorkchopMarks marks;
  EXPECT_EQ(magenta(marks), 0);
  marks.vInfContours = true;
  EXPECT_GT(magenta(marks), 500);
  EXPECT_EQ(porkchopVInfLevels(2.7), (std::vector<double>{3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5}));
  EXPECT_EQ(porkchopVInfLevels(5.0).front(), 6.0);
  EXPECT_TRUE(porkchopVInfLevels(NAN).empty());
}

CommandRun run(const std::string& args) { return runProgram(args); }

TEST(PorkchopCommand, PrintsTheGridAndItsMinimumAsJson) {
  const CommandRun r =
      run("porkchop --from Earth --to 火星 --depart 2026-09-01..2026-12-31 --tof 150..400 --grid 12 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j.at("from"), "Earth");
  EXPECT_EQ(j.at("to"), "Mars");
  ASSERT_EQ(j.at("departures").size(), 12u);
  ASSERT_EQ(j.at("c3").size(), 12u);
  ASSERT_EQ(j.at("c3")[0].size(), 12u);
  const auto& m = j.at("minimum");
  EXPECT_GT(m.at("c3").get<double>(), 5.0);
  EXPECT_LT(m.at("c3").get<double>(), 20.0);
  EXPECT_FALSE(j.at("hohmann").is_null());
}

TEST(PorkchopCommand, RefusesRoutesAndRangesItCannotMap) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--from Earth --to Earth", "same body"},
      {"--from Earth --to Io", "do not orbit the same body"},
      {"--from Sun --to Mars", "not a planet or a moon"},
      {"--from Earth --to Mars --tof 300..100", "longer"},
      {"--from Earth --to Mars --tof 0..100", "--tof"},
      {"--from Earth --to Mars --depart 2027-01-01..2026-01-01", "end after"},
      {"--from Earth --to Mars --depart 2026-01-01", "FROM..TO"},
      {"--from Earth --to Mars --grid 1", "--grid"},
      {"--from Earth --to Mars --depart 9999-06-01..9999-12-01", "end of the date range"},
      {"--from Earth --to Marz", "close matches: Mars"},
      {"--from Earth --to Mars --contours c3,dv --out x.png", "--contours: expected c3, vinf or c3,vinf, got \"c3,dv\""},
      {"--from Earth --to Mars --contours vinf", "--contours needs --out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = run(std::string("porkchop ") + c.args);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

}  // namespace
