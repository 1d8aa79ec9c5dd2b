// The flight subcommands as a user runs them: fly forwards and backwards,
// positions with the satellites, and their usage errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"

namespace {

CommandRun run(const std::string& args) { return runProgram(args); }

std::vector<std::string> phasesOf(const nlohmann::json& j) {
  std::vector<std::string> out;
  for (const auto& s : j.at("samples"))
    if (out.empty() || out.back() != s.at("phase").get<std::string>()) out.push_back(s.at("phase"));
  return out;
}

TEST(FlyCommand, FliesAMoonLandingBothWays) {
  const std::string flags = "fly --from Earth --to Moon --mission landing --date 2030-01-01T00:00:00Z --samples 8 --json";
  CommandRun f = run(flags);
  ASSERT_EQ(f.status, 0) << f.out;
  const auto forward = nlohmann::json::parse(f.out);
  EXPECT_EQ(phasesOf(forward), (std::vector<std::string>{"LiftOff", "EnterOrbit", "Transit", "Capture", "Landing",
                                                          "NotFlying"}));
  EXPECT_EQ(forward.at("cameraTarget"), "Moon");
  EXPECT_EQ(forward.at("message"), "Spaceship has landed");
  EXPECT_LT(forward.at("largestBoundaryJumpRelative").get<double>(), 1e-4);
  EXPECT_EQ(forward.at("samples").back().at("parent"), "Moon");

  CommandRun b = run(flags + " --reverse");
  ASSERT_EQ(b.status, 0) << b.out;
  const auto backward = nlohmann::json::parse(b.out);
  EXPECT_EQ(phasesOf(backward), (std::vector<std::string>{"NotFlying", "Landing", "Capture", "Transit", "EnterOrbit",
                                                           "LiftOff", "NotFlying"}));
  EXPECT_EQ(backward.at("cameraTarget"), "Earth");
}

TEST(FlyCommand, EndlessOrbitsAreFollowedForTwoTurns) {
  struct Case {
    const char* flags;
    const char* lastPhase;
  };
  for (const Case c : {Case{"--to Mars --mission orbit", "Landing"}, Case{"--to Earth", "Transit"}}) {
    const CommandRun r =
        run(std::string("fly --from Earth ") + c.flags + " --date 2030-01-01T00:00:00Z --samples 5 --json");
    ASSERT_EQ(r.status, 0) << c.flags << "\n" << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("samples").back().at("phase"), c.lastPhase) << c.flags;
    EXPECT_EQ(j.at("cameraTarget"), "Spaceship") << c.flags;
  }
}

TEST(FlyCommand, UsageErrors) {
  for (const char* args : {"fly --to Moon", "fly --from Earth --to Moon --step 0",
                           "fly --from Earth --to Moon --step 10 --samples 5", "fly --from Earth --to Nowhere",
                           "fly --from Sun --to Moon", "fly --from Earth --to Moon --samples 1"}) {
    const CommandRun r = run(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
  }
}

TEST(PositionsCommand, SatellitesWhereTheyFly) {
  const CommandRun r = run("positions --date 2026-12-25T00:00:00Z --satellites --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto sats = nlohmann::json::parse(r.out).at("satellites");
  ASSERT_EQ(sats.size(), 6u);
  EXPECT_EQ(sats[0].at("name"), "ISS");
  EXPECT_NEAR(sats[0].at("altitude_m").get<double>(), 405000.0, 3000.0);
  EXPECT_EQ(sats[4].at("parent"), "Sun");
  EXPECT_EQ(sats[5].at("name"), "Sputnik 1");
  EXPECT_FALSE(sats[5].at("flying").get<bool>());
  EXPECT_TRUE(sats[5].at("position").is_null());
}

TEST(RenderCommand, FollowLaunchFlagsAreChecked) {
  for (const char* args : {"render --follow-launch --to Moon", "render --at 5",
                           "render --follow-launch --from Earth --to Moon --target Mars",
                           "render --satellites"}) {
    const CommandRun r = run(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
  }
}

}  // namespace

