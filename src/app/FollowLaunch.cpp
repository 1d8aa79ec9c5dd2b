// render --follow-launch: the universe view following a planned craft at a
// chosen moment of its flight.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <cstdio>

#include "app/Args.h"
#include "app/Cli.h"
#include "app/FlightPlan.h"
#include "app/RenderCommand.h"
#include "camera/SpaceCamera.h"
#include "camera/UniverseViewDriver.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Node.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/SurfaceGround.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

namespace {
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
// Close enough to see the craft and its pad, far enough for the whole stack.
constexpr double kDefaultDistance = 300.0;
}  // namespace

int followLaunch(const RenderOptions& o, UniverseViewDriver& driver) {
  Args args("render --follow-launch");
  addPlanFlags(args);
  args.parse(o.planFlags);
  Spaceship* craft = launchPlan(args);
  SpaceCamera* camera = Universe::spaceCameraComponent;
  if (!craft || !camera) return 1;
  // Seconds far past the calendar's end stop at its last instant, as nearer
  // ones do: the tick count is capped before it leaves the 64-bit range.
  const double ticks = std::min(o.at * 1e7, static_cast<double>(DateTime::MaxTicks));
  const DateTime at = craft->liftOffDate.addTicksClamped(static_cast<int64_t>(ticks));
  // The driver applies its start date once more on the first frame.
  driver.useStartDate = true;
  driver.startDate = at;
  driver.applyStartDate();
  Universe::UpdatePositions();
  const double metres = o.distanceSet ? o.distance : kDefaultDistance;
  Node* node = craft->spaceshipObject->node();
  camera->init(node, static_cast<float>(metres * Globals.Scale));
  camera->distanceFromTarget_m = camera->getRawDistaceFromTarget() / Globals.Scale;
  Globals.movingCamera = false;
  // Near the ground, as the window frames a craft it goes to on its pad.
  camera->viewFromSide();
  Universe::UpdatePositions();
  Universe::applyScaleAndRelativisticView();
  std::string sun;
  if (const SpaceObject* body = SurfaceGround::body()) {
    // Day or night where the craft is, for choosing a moment to show.
    const double e = std::asin(std::clamp(SurfaceGround::sunElevation(*body, node->localPosition()), -1.0, 1.0));
    char text[64];
    std::snprintf(text, sizeof text, ", the Sun %.0f degrees %s the horizon", std::fabs(e) * 57.29577951308232,
                  e >= 0 ? "above" : "below");
    sun = text;
  }
  printError("following the craft at " + at.toIsoString() + ", " + Utils::getSpaceshipStatus(craft) + sun +
             "; the plan's dates:\n" + flightDatesText(flightDates(*craft)));
  return 0;
}

int followSatellite(const RenderOptions& o) {
  SpaceshipList* fleet = Universe::spaceshipList;
  SpaceCamera* camera = Universe::spaceCameraComponent;
  std::string names;
  for (int i = 0; fleet && i < fleet->nSpaceships; ++i) {
    Spaceship* s = fleet->spaceship(i);
    if (s->spaceshipModelType != SpaceshipModelType::ArtificialSatellite || !s->spaceshipModelObject) continue;
    const std::string name = s->spaceshipModelObject->name;
    names += (names.empty() ? "" : ", ") + name;
    if (lower(name) != lower(o.target) || !camera) continue;
    Universe::UpdatePositions();
    const double metres = o.distanceSet ? o.distance : 300.0;
    camera->init(s->spaceshipModelObject, static_cast<float>(metres * Globals.Scale));
    camera->distanceFromTarget_m = camera->getRawDistaceFromTarget() / Globals.Scale;
    Globals.movingCamera = false;
    Universe::UpdatePositions();
    Universe::applyScaleAndRelativisticView();
    return 0;
  }
  throw UsageError("--target: no body or satellite named \"" + o.target + "\" (satellites: " + names + ")");
}
