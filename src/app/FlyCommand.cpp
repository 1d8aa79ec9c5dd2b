// `cosmodrome fly --from BODY --to BODY [plan flags] [--step S | --samples N]
// [--reverse] [--json]`: plans a mission, launches it and steps the
// simulation clock headlessly from lift-off to arrival, printing where the
// craft is at each sample: the date, the flight phase, the parent body, the
// position relative to it and the distance from it.
//
// Every phase boundary is sampled too (the last millisecond before it and
// the boundary itself), so that the output shows each change of phase.
// Flights that end in an endless orbit are followed for two turns of it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/FlightPlan.h"
#include "app/Cli.h"
#include "app/SkyCommand.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

constexpr const char* kUsage =
    "fly --from BODY --to BODY [--mission orbit|landing] [--craft TYPE] [--altitude M] [--inclination DEG] "
    "[--deltav M/S] [--date ISO] [--step SECONDS | --samples N] [--reverse] [--json]";
constexpr int64_t kMs = 10000;
constexpr int kMaxSamples = 100000;

const char* phaseName(FlightPhase p) {
  switch (p) {
    case FlightPhase::NotFlying: return "NotFlying";
    case FlightPhase::LiftOff: return "LiftOff";
    case FlightPhase::EnterOrbit: return "EnterOrbit";
    case FlightPhase::Transit: return "Transit";
    case FlightPhase::Capture: return "Capture";
    case FlightPhase::Landing: return "Landing";
  }
  return "Unknown";
}

void setDate(int64_t ticks) {
  Globals.date = DateTime::clamp(ticks);
  Globals.localDate = Globals.date;
  Globals.timeMs = Globals.date.ticks / 10000;
}

// End of the span to fly: the arrival, or two turns of an endless orbit.
int64_t flightEnd(const Spaceship& s) {
  for (SpaceshipTrajectory* seg : s.segments()) {
    if (!seg || seg->endDate != DateTime::MaxValue() || seg->startDate == DateTime::MaxValue()) continue;
    const double turns = std::max(2.0 * seg->T, 60.0) * 1e7;
    return std::min(static_cast<double>(DateTime::MaxTicks), static_cast<double>(seg->startDate.ticks) + turns);
  }
  return s.landingTrajectory->endDate.ticks;
}

int runFly(const std::vector<std::string>& argv) {
  Args args("fly", kUsage);
  addPlanFlags(args);
  args.option("step", "SECONDS", "simulated seconds between samples")
      .option("samples", "N", "number of evenly spaced samples (default 20)")
      .flag("reverse", "run the same span backwards, from arrival to before lift-off")
      .flag("json", "print JSON instead of a table");
  args.parse(argv);
  if (args.has("step") && args.has("samples")) throw UsageError("fly: --step and --samples exclude each other",
                                                                 args.help());
  double step = 0;
  int samples = 20;
  if (args.has("step")) {
    step = args.getDouble("step");
    if (!(step > 0) || !std::isfinite(step)) throw UsageError("--step: expected a positive number of seconds",
                                                               args.help());
  }
  if (args.has("samples")) {
    samples = args.getInt("samples");
    if (samples < 2 || samples > kMaxSamples)
      throw UsageError("--samples: expected 2.." + std::to_string(kMaxSamples), args.help());
  }

  readPlanRequest(args);  // the plan's flags are checked before the universe is loaded
  Engine::reset();
  // Loaded at the design date, as `plan` loads it.
  if (!loadSkyAt(args, commandDate(args))) return 1;
  PlannedRoute route;
  Spaceship* craft = launchPlan(args, &route);
  if (!craft) return 1;
  // The camera rides along, as it does when the user follows the craft.
  UniverseCamera::pin(craft->spaceshipObject, 1.0e4f);

  // Forwards the camera follows the craft from lift-off to one millisecond
  // past its arrival (the hand-over to the destination); backwards from the
  // arrival to one millisecond before lift-off (the hand-back to the origin).
  const bool reverse = args.has("reverse");
  const int64_t liftOff = craft->liftOffTrajectory->startDate.ticks;
  const int64_t arrival = flightEnd(*craft);
  const FlightDates dates = flightDates(*craft);
  const std::string arrivalText = dates.dates[FlightDates::kCount - 1].toIsoString();
  const int64_t begin = reverse ? liftOff - kMs : liftOff;
  const int64_t end = reverse ? arrival : std::min(arrival + kMs, DateTime::MaxTicks);
  std::set<int64_t> times;
  if (step > 0) {
    const double count = static_cast<double>(end - begin) / (step * 1e7);
    if (count > kMaxSamples)
      throw UsageError("--step: that gives more than " + std::to_string(kMaxSamples) + " samples", args.help());
    for (double t = static_cast<double>(begin); t < static_cast<double>(end); t += step * 1e7)
      times.insert(static_cast<int64_t>(t));
  } else {
    for (int i = 0; i < samples; ++i)
      times.insert(begin + static_cast<int64_t>(static_cast<double>(end - begin) * i / (samples - 1)));
  }
  times.insert(end);
  for (SpaceshipTrajectory* seg : craft->segments()) {
    for (const DateTime d : {seg->startDate, seg->endDate}) {
      for (const int64_t t : {d.ticks - kMs, d.ticks})
        if (t >= begin && t <= end) times.insert(t);
    }
  }
  std::vector<int64_t> order(times.begin(), times.end());
  if (reverse) std::reverse(order.begin(), order.end());

  const bool json = args.has("json");
  // Printed once the whole flight is sampled.
  Answer answer;
  nlohmann::json rows = nlohmann::json::array();
  if (!json) {
    answer.add("# fly %s -> %s, lift-off %s, arrival %s\n", route.origin->englishName().c_str(),
                route.destination->englishName().c_str(), craft->liftOffDate.toIsoString().c_str(),
                arrivalText.c_str());
    // The plan's dates as comment lines.
    std::string text = flightDatesText(dates);
    for (size_t at = 0; at < text.size();) {
      text[at] = '#';
      at = text.find('\n', at);
      at = at == std::string::npos ? text.size() : at + 1;
    }
    answer.add("%s%-28s %-10s %-14s %16s %16s %16s %16s\n", text.c_str(), "date", "phase", "parent", "x_m", "y_m",
                "z_m", "distance_m");
  }
  FlightPhase previous = FlightPhase::NotFlying;
  bool first = true;
  // Largest change of position across a phase boundary, measured between two
  // samples one millisecond apart in the frame of the earlier sample's parent.
  double largestJump = 0, largestRelativeJump = 0;
  std::string largestJumpAt;
  int64_t previousTime = 0;
  const SpaceObject* previousParent = nullptr;
  Vector3 previousRel(0.0f);
  for (const int64_t t : order) {
    setDate(t);
    // The floating origin follows the craft, as the camera keeps it: twice,
    // because a sample may lie years after the previous one, and only the
    // second pass places everything near the craft at full precision.
    for (int pass = 0; pass < 2; ++pass) {
      Universe::UpdatePositions();
      Universe::centerAroundTarget(craft->spaceshipObject->node());
    }
    const SpaceObject* parent = craft->getParent();
    const Vector3 pos = craft->spaceshipObject->node()->localPosition();
    const Vector3 rel = pos - (parent && parent->node() ? parent->node()->localPosition() : Vector3(0.0f));
    const bool changed = first || craft->flightPhase != previous;
    if (changed && !first && std::llabs(t - previousTime) == kMs && previousParent && previousParent->node()) {
      const Vector3 inPreviousFrame = pos - previousParent->node()->localPosition();
      const double jump = glm::length(glm::dvec3(inPreviousFrame) - glm::dvec3(previousRel));
      const double scale = std::max(1.0, static_cast<double>(glm::length(previousRel)));
      if (jump / scale > largestRelativeJump) {
        largestRelativeJump = jump / scale;
        largestJump = jump;
        largestJumpAt = Globals.date.toIsoString() + " (" + phaseName(previous) + " -> " +
                        phaseName(craft->flightPhase) + ")";
      }
    }
    previousTime = t;
    previousParent = parent;
    previousRel = rel;
    previous = craft->flightPhase;
    first = false;
    const std::string parentName = parent ? parent->englishName() : "-";
    if (json) {
      rows.push_back({{"date", Globals.date.toIsoString()},
                      {"phase", phaseName(craft->flightPhase)},
                      {"phaseChange", changed},
                      {"status", Utils::getSpaceshipStatus(craft)},
                      {"parent", parentName},
                      {"position", {rel.x, rel.y, rel.z}},
                      {"universePosition", {pos.x, pos.y, pos.z}},
                      {"distanceFromParent", craft->distanceFromParent}});
    } else {
      answer.add("%-28s %-10s %-14s %16.9g %16.9g %16.9g %16.9g%s\n", Globals.date.toIsoString().c_str(),
                  phaseName(craft->flightPhase), parentName.c_str(), static_cast<double>(rel.x),
                  static_cast<double>(rel.y), static_cast<double>(rel.z),
                  static_cast<double>(craft->distanceFromParent), changed ? "  *" : "");
    }
  }
  const SpaceObject* cameraTarget = UniverseCamera::target();
  const std::string cameraName = cameraTarget ? (cameraTarget == craft->spaceshipObject ? "Spaceship"
                                                                                         : cameraTarget->englishName())
                                              : "-";
  if (json) {
    nlohmann::json datesJson;
    for (int i = 0; i < FlightDates::kCount; ++i) datesJson[FlightDates::kNames[i]] = dates.dates[i].toIsoString();
    answer.add("%s\n", nlohmann::json{{"from", route.origin->englishName()},
                                       {"to", route.destination->englishName()},
                                       {"liftOff", craft->liftOffDate.toIsoString()},
                                       {"arrival", arrivalText},
                                       {"dates", datesJson},
                                       {"reverse", reverse},
                                       {"cameraTarget", cameraName},
                                       {"message", Globals.newMessage ? Globals.newMessageText : ""},
                                       {"largestBoundaryJump", largestJump},
                                       {"largestBoundaryJumpRelative", largestRelativeJump},
                                       {"samples", rows}}
                            .dump(1)
                            .c_str());
  } else {
    answer.add("# camera target at the end: %s%s\n", cameraName.c_str(),
                Globals.newMessage ? (", message \"" + Globals.newMessageText + "\"").c_str() : "");
    answer.add("# largest jump at a phase boundary: %.6g m, %.3g of the distance from the parent%s%s\n",
                largestJump, largestRelativeJump, largestJumpAt.empty() ? "" : ", at ", largestJumpAt.c_str());
  }
  answer.print();
  UniverseCamera::unpin();
  return 0;
}

const SubcommandRegistration reg("fly", kUsage, runFly);

}  // namespace
