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
  // The camera stays with the craft standing on the Moon.
  EXPECT_EQ(forward.at("cameraTarget"), "Spaceship");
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

// plan, fly and render --follow-launch make one plan: for the same flags and
// date they report the same lift-off, phase and arrival dates (an endless
// final orbit arrives when it is reached).
TEST(FlightCommands, OneFlagSetOnePlan) {
  const char* const names[] = {"liftOffDate", "launchDate",  "transitDate",
                               "captureDate", "landingDate", "arrivalDate"};
  struct Case {
    const char* flags;
    const char* date;
  };
  for (const Case c : {Case{"--from Earth --to Mars", "2027-01-01T00:00:00Z"},
                       Case{"--from Earth --to Mars --craft NuclearFerry", "2027-01-01T00:00:00Z"},
                       Case{"--from Earth --to Mars --mission landing --deltav 9000", "2031-06-15T12:00:00Z"},
                       Case{"--from Earth --to Moon --mission landing", "2030-01-01T00:00:00Z"},
                       Case{"--from Earth --to Earth --inclination 51.6 --altitude 400000", "2027-03-01T00:00:00Z"},
                       Case{"--from Io --to Europa --craft lewisionrocket", "2028-05-05T05:05:05Z"},
                       Case{"--from Earth --to Jupiter --mission orbit --altitude 1e9", "2029-09-09T00:00:00Z"},
                       Case{"--from Earth --to \"Proxima Centauri b\" --craft ProjectDaedalus", "2030-01-01T00:00:00Z"}}) {
    const std::string flags = std::string(c.flags) + " --date " + c.date;
    const CommandRun p = run("plan " + flags + " --json");
    ASSERT_EQ(p.status, 0) << flags << "\n" << p.out;
    const auto plan = nlohmann::json::parse(p.out);
    const CommandRun f = run("fly " + flags + " --samples 2 --json");
    ASSERT_EQ(f.status, 0) << flags << "\n" << f.out;
    const auto fly = nlohmann::json::parse(f.out);
    const CommandRun r = run("render --follow-launch " + flags + " --width 32 --height 18 --out /dev/null");
    ASSERT_EQ(r.status, 0) << flags << "\n" << r.out;
    for (const char* name : names) {
      const std::string want = plan.at(name);
      EXPECT_EQ(fly.at("dates").at(name), want) << flags << " " << name;
      EXPECT_NE(r.out.find(std::string(name) + std::string(28 - std::string(name).size() + 1, ' ') + want),
                std::string::npos)
          << flags << " " << name << " " << want << "\n" << r.out;
    }
    EXPECT_EQ(fly.at("liftOff"), plan.at("liftOffDate")) << flags;
    EXPECT_EQ(fly.at("arrival"), plan.at("arrivalDate")) << flags;
  }
}

// What plan refuses, fly and render --follow-launch refuse too, with the
// flag named once ("--to:", never "----to:").
TEST(FlightCommands, WhatPlanRefusesNoFlightTakes) {
  for (const char* flags : {"--from Earth --to Mars --inclination 10", "--from Earth --to Moon --mission landing --altitude 5",
                            "--from Earth --to Earth --mission landing", "--from Earth --to Mars --altitude 1e300",
                            "--from Earth --to Mars --deltav inf", "--from Earth --to Nowhere",
                            "--from Earth --to Mars --mission sideways", "--from Earth --to Mars --craft Zeppelin"}) {
    for (const std::string command : {"plan", "fly", "render --follow-launch"}) {
      const CommandRun r = run(command + " " + flags + " --date 2030-01-01T00:00:00Z" +
                               (command == "render --follow-launch" ? " --width 32 --height 18 --out /dev/null" : ""));
      EXPECT_EQ(r.status, 2) << command << " " << flags << "\n" << r.out;
      EXPECT_EQ(r.out.find("----"), std::string::npos) << command << " " << flags << "\n" << r.out;
    }
  }
}

// A moment far past the calendar's end is its last instant, as a nearer one
// is, instead of wrapping round to the year 1.
TEST(RenderCommand, FollowLaunchMomentsPastTheCalendarStopAtItsEnd) {
  for (const char* at : {"5e11", "9.3e11", "1e13"}) {
    const CommandRun r = run(std::string("render --follow-launch --from Earth --to Moon --date 2030-01-01T00:00:00Z "
                                         "--width 32 --height 18 --out /dev/null --at ") + at);
    ASSERT_EQ(r.status, 0) << at << "\n" << r.out;
    EXPECT_NE(r.out.find("following the craft at 9999-12-31T23:59:59.9999999Z"), std::string::npos) << at << "\n"
                                                                                                    << r.out;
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

