// The mission design over random choices and requests, as the design screen
// makes them (craft type, destination system, planet and moon, goal, delta-v,
// orbit altitude and inclination, the date), then the launch and a few
// hundred updates of the flight. Whatever the choices, a launched plan has
// its segments in date order and the craft stays at finite positions on
// every frame of its flight.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "missions/Spaceship.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"

namespace {
// Reads the input as a stream of choices; past its end every read is 0.
struct Choices {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  double unit() { return (byte() * 256 + byte()) / 65535.0; }
  bool done() const { return at >= size; }
};

// How far the inputs got, printed at exit: a run whose designs never launch
// tests little of the flight.
struct Reach {
  long designs = 0, launched = 0, frames = 0;
} reach;

void setDate(int64_t ticks) {
  Globals.date = DateTime::clamp(ticks);
  Globals.localDate = Globals.date;
  Globals.timeMs = Globals.date.ticks / DateTime::TicksPerMillisecond;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "MissionFuzz: %s\n", what);
    std::abort();
  }
}

void checkFinite(const Vector3& v, const char* what) {
  check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z), what);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit([] {
    std::fprintf(stderr, "MissionFuzz: %ld designs, %ld launched, %ld flight frames\n", reach.designs, reach.launched,
                 reach.frames);
  });
  // The data of the sources the target was built from, wherever it is run from.
  ::setenv("COSMO_DATA_DIR", COSMO_SOURCE_DIR "/data", 0);
  ::setenv("COSMO_NO_AUDIO", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256) return -1;  // the choices of one design, not a file
  Choices in{data, size};
  Engine::reset();
  resetGlobals();
  UniverseCamera::unpin();
  SpaceshipDesign::reset();
  SpaceshipDesignScreen::reset();
  std::string error;
  if (!loadUniverseScene(error)) {
    std::fprintf(stderr, "MissionFuzz: %s\n", error.c_str());
    std::abort();
  }
  // A date between 1900 and 2200, then the origin: a planet or moon of any system.
  setDate(DateTime(1900, 1, 1).ticks + static_cast<int64_t>(in.unit() * 300 * 365.25) * DateTime::TicksPerDay);
  std::vector<SpaceObject*> origins;
  forEachBody([&](SpaceObject* b) {
    if (b->objectType == spaceObjectType::PLANET || b->objectType == spaceObjectType::SATELLITE)
      origins.push_back(b);
  });
  check(!origins.empty(), "no bodies");
  SpaceObject* origin = origins[(in.byte() * 256 + in.byte()) % origins.size()];
  forEachBody([](SpaceObject* b) { b->calculatePositionAndUpdate(Globals.date); });
  SpaceshipDesign design;
  Universe::spaceshipDesign = &design;
  using D = SpaceshipDesign;
  using S = SpaceshipDesignScreen;
  UniverseCamera::pin(origin, origin->radius * 4.0f);
  design.init();
  design.calculateTravelParameters();
  for (int step = 0; step < 24 && !in.done(); ++step) {
    switch (in.byte() % 9) {
      case 0: design.changeSpacecraftType(); S::deltaV = S::defaultDeltaV; break;
      case 1: design.changeDestinationStarSystem(in.byte() % std::max<int>(1, Universe::nSolarSystems)); break;
      case 2: design.changeDestinationPlanet(); S::deltaV = S::defaultDeltaV; break;
      case 3: design.changeDestinationSatellite(); S::deltaV = S::defaultDeltaV; break;
      case 4: design.changeMission(); break;
      // The controls' own ranges, and a little past them on both sides.
      case 5: S::deltaV = (in.unit() * 1.2 - 0.1) * std::max(1.0, D::maxSpaceshipDeltaV); break;
      case 6: S::orbitAltitude = S::minOrbitAltitude + (in.unit() * 1.2 - 0.1) * (S::maxOrbitAltitude - S::minOrbitAltitude); break;
      case 7: S::orbitInclination = in.unit() * 360.0 - 180.0; break;
      case 8: design.initOrbitAltitude(); break;
    }
    design.calculateTravelParameters();
  }
  UniverseCamera::unpin();

  ++reach.designs;
  SpaceshipList* fleet = Universe::spaceshipList;
  check(fleet != nullptr, "no fleet");
  const int before = fleet->nSpaceships;
  fleet->launchSpaceship();
  if (fleet->nSpaceships == before) return 0;  // a plan the fleet would not take
  Spaceship* craft = fleet->spaceship(fleet->nSpaceships - 1);
  check(craft && craft->spaceshipObject && craft->spaceshipObject->node(), "launched craft without a node");
  if (!craft->spaceshipLaunched) return 0;
  ++reach.launched;

  // Each segment ends no earlier than it starts, and starts no earlier than
  // the one before it.
  DateTime previous = DateTime::MinValue();
  for (SpaceshipTrajectory* seg : craft->segments()) {
    if (!seg) continue;
    check(seg->startDate <= seg->endDate, "a segment ends before it starts");
    check(previous <= seg->startDate, "segments out of date order");
    previous = seg->startDate;
  }
  check(craft->liftOffDate <= craft->arrivalDate, "arrival before lift-off");

  // A few hundred frames from lift-off to a little past the arrival (or two
  // days of an endless orbit), the floating origin on the craft.
  const int64_t begin = craft->liftOffTrajectory->startDate.ticks;
  int64_t end = craft->landingTrajectory ? craft->landingTrajectory->endDate.ticks : begin;
  if (end >= DateTime::MaxTicks || end <= begin) end = std::min(DateTime::MaxTicks - 1, begin + 2 * DateTime::TicksPerDay);
  const int frames = 200;
  for (int i = 0; i <= frames; ++i) {
    setDate(begin + static_cast<int64_t>(static_cast<double>(end - begin) * i / frames));
    ++reach.frames;
    Universe::UpdatePositions();
    Universe::centerAroundTarget(craft->spaceshipObject->node());
    checkFinite(craft->spaceshipObject->node()->localPosition(), "craft position not finite");
    check(std::isfinite(craft->distanceFromParent), "distance from the parent not finite");
    if (const SpaceObject* parent = craft->getParent(); parent && parent->node())
      checkFinite(parent->node()->localPosition(), "parent position not finite");
  }
  return 0;
}
