// The bodies and positions commands, run as the built program on the test
// universe.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/RunProgram.h"
#include "UniverseFixture.h"
#include "platform/core/Node.h"
#include "universe/SpaceObject.h"

namespace {
CommandRun run(const std::string& args) {
  return runProgram(args, std::string("COSMO_DATA_DIR=") + kFixtureDataDir);
}
}  // namespace

TEST(BodiesCommand, ListsEveryBodyInLoadOrderWithDerivedValues) {
  CommandRun r = run("bodies --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  const auto& b = j.at("bodies");
  ASSERT_EQ(b.size(), 14u);
  const char* order[] = {"Solar System", "Sun",      "Mercury", "Venus", "Earth", "Moon",  "Binary",
                         "Binary A",     "A b",      "Binary B", "B b",  "B b I", "B c",   "Circumbinary"};
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(b[i].at("name"), order[i]);
  EXPECT_EQ(b[1].at("display"), "太阳");
  EXPECT_EQ(b[1].at("type"), "STAR");
  EXPECT_DOUBLE_EQ(b[1].at("mass").get<double>(), static_cast<double>(1.9891e30f));
  EXPECT_DOUBLE_EQ(b[1].at("luminosity").get<double>(), 1.0);
  EXPECT_EQ(b[4].at("display"), "地球");
  EXPECT_NEAR(b[4].at("surfaceGravity").get<double>(), 9.81, 0.05);
  const auto& circ = b[13];
  EXPECT_EQ(circ.at("system"), 1);
  EXPECT_EQ(circ.at("star"), -1);
  EXPECT_EQ(circ.at("planet"), 0);
  EXPECT_EQ(circ.at("moon"), -1);

  CommandRun text = run("bodies");
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("Circumbinary"), std::string::npos);
}

TEST_F(UniverseFixture, PositionsCommandMatchesThePerFramePositioning) {
  const std::string date = "2026-12-23T00:00:00Z";
  CommandRun r = run("positions --date " + date + " --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j.at("date"), date);

  Globals.timeMs = DateTime::parseIso(date).value->ticks / 10000;
  forEachBody([](SpaceObject* so) { so->updatePosition(); });
  size_t i = 0;
  forEachBody([&](SpaceObject* so) {
    ASSERT_LT(i, j.at("bodies").size());
    const auto& e = j.at("bodies")[i++];
    EXPECT_EQ(e.at("name"), so->englishName());
    const Vector3 p = so->node()->localPosition();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(e.at("position")[k].get<double>(), static_cast<double>(p[k])) << e.at("name");
  });
  EXPECT_EQ(i, j.at("bodies").size());
  // The Moon is where its orbit puts it around the Earth.
  const float dist = glm::length(body(0, 0, 2, 0)->node()->localPosition() - Universe::earth->node()->localPosition());
  EXPECT_GT(dist, 3.844e8f * (1 - 0.0549f) * 0.999f);
  EXPECT_LT(dist, 3.844e8f * (1 + 0.0549f) * 1.001f);
}

TEST(PositionsCommand, BadDatesAreUsageErrors) {
  for (const char* args : {"positions --date 2026-13-01", "positions --date 10000-01-01T00:00:00Z",
                           "positions --date yesterday", "positions", "positions --date"}) {
    CommandRun r = run(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("date"), std::string::npos) << args << "\n" << r.out;
  }
  CommandRun ok = run("positions --date 0001-01-01");
  EXPECT_EQ(ok.status, 0) << ok.out;
  for (const char* args : {"positions --date 2026-01-01 --frame galactic", "positions --date 2026-01-01 --frame"}) {
    CommandRun r = run(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("frame"), std::string::npos) << args << "\n" << r.out;
  }
}

// Light-time correction on the first days of the calendar: the light left
// before 0001-01-01, and the earliest date stands in. Every body of the real
// universe gets a place, and the answer is printed whole.
TEST(PositionsCommand, GeocentricPlacesOnTheFirstDay) {
  struct Case {
    const char* date;
  };
  const Case cases[] = {{"0001-01-01T00:00:00Z"}, {"0001-01-01T00:00:01Z"}, {"0001-01-01T06:00:00Z"},
                        {"0001-01-02T00:00:00Z"}};
  std::vector<double> moonRa;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const CommandRun r = runProgram(std::string("positions --geocentric --json --date ") + c.date);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 400);
    const nlohmann::json j = nlohmann::json::parse(r.out);
    int placed = 0;
    for (const auto& b : j["bodies"]) {
      if (b["geocentric"].is_null()) continue;
      ++placed;
      for (const char* k : {"ra_deg", "dec_deg", "distance_m"}) EXPECT_TRUE(std::isfinite(b["geocentric"][k].get<double>()));
      if (b["name"] == "Moon") moonRa.push_back(b["geocentric"]["ra_deg"].get<double>());
    }
    EXPECT_GE(placed, 30);  // the Solar System's bodies but the Earth and the system's own node
    // The table is the same answer, whole: a line a body after the date, the
    // key to the geocentric columns, the subsolar point and the heading.
    const CommandRun table = runProgram(std::string("positions --geocentric --date ") + c.date);
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), static_cast<long>(j["bodies"].size()) + 4);
  }
  // The Moon moves about 13 degrees a day, and not at all in a second.
  ASSERT_EQ(moonRa.size(), 4u);
  EXPECT_NEAR(moonRa[0], moonRa[1], 0.01);
  EXPECT_NEAR(std::fmod(moonRa[3] - moonRa[0] + 360.0, 360.0), 13.0, 3.0);
}

TEST(PositionsCommand, MissingDataIsAnErrorNamingTheFile) {
  const std::string cmd = std::string("COSMO_DATA_DIR=/nonexistent ") + COSMO_BINARY + " bodies 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 1024> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int st = pclose(p);
  EXPECT_EQ(WEXITSTATUS(st), 1);
  EXPECT_NE(out.find("universe.json"), std::string::npos) << out;
}
