// The whole universe update of one frame with the fleet full: 100 craft in
// flight (moon landings, Mars orbits, parking orbits and interstellar legs,
// in every phase), the camera on the Earth. The figure is what a frame of the
// universe view costs with a busy fleet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Args.h"
#include "app/FlightPlan.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipTrajectory.h"
#include "universe/Trajectory.h"
#include "platform/render/Lines.h"
#include "platform/core/Engine.h"
#include "universe/Globals.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"

namespace {

// `landings`: a quarter of the craft land on the Moon (and are done, their
// lines gone, by the measured date); otherwise they stay in lunar orbit, and
// every craft is in flight with its line shown.
bool fillFleet(int count, bool landings = true) {
  Engine::reset();
  resetGlobals();
  UniverseCamera::unpin();
  std::string error;
  if (!loadUniverseScene(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  SpaceshipList* fleet = Universe::spaceshipList;
  const std::vector<std::vector<std::string>> routes = {
      {"--from", "Earth", "--to", "Moon", "--mission", landings ? "landing" : "orbit"},
      {"--from", "Earth", "--to", "Mars", "--mission", "orbit"},
      {"--from", "Earth", "--to", "Earth"},
      {"--from", "Earth", "--to", "Proxima Centauri b", "--craft", "ProjectDaedalus"}};
  // Launches spread over a year, so that the craft are in every phase.
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> flags = routes[static_cast<size_t>(i) % routes.size()];
    DateTime d = DateTime(2029, 1, 1).addDays(3.65 * i);
    flags.insert(flags.end(), {"--date", d.toIsoString()});
    Args a("fly");
    addPlanFlags(a);
    a.parse(flags);
    makePlan(a);
    fleet->launchSpaceship();
  }
  return fleet->nSpaceships == count;
}

void universeUpdateWithFullFleet(benchmark::State& state, bool landings) {
  const int count = static_cast<int>(state.range(0));
  if (!fillFleet(count, landings)) {
    state.SkipWithError("the fleet could not be filled");
    return;
  }
  UniverseCamera::pin(Universe::earth, 2.0e7f);
  int64_t t = DateTime(2030, 1, 1).ticks;
  for (auto _ : state) {
    Globals.date = DateTime(t);
    Globals.timeMs = t / 10000;
    Universe::UpdatePositions();
    t += 166666;  // one frame at real time
    benchmark::ClobberMemory();
  }
  int lines = 0, shown = 0;
  for (const VectorLine* l : VectorLine::all()) lines += l->active;
  if (SpaceshipList* fleet = Universe::spaceshipList)
    for (int i = 0; i < fleet->nSpaceships; ++i) {
      bool any = false;
      if (Spaceship* s = fleet->spaceship(i))
        for (SpaceshipTrajectory* seg : s->segments())
          any = any || (seg && seg->trajectory && seg->trajectory->line && seg->trajectory->line->active);
      shown += any;
    }
  state.counters["craftWithLine"] = shown;
  UniverseCamera::unpin();
  state.counters["craft"] = count;
  state.counters["activeLines"] = lines;
}
// 0 craft: the same universe update without a fleet, for comparison.
BENCHMARK_CAPTURE(universeUpdateWithFullFleet, moonLandings, true)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
// The worst case: every craft in flight, its line shown and redrawn.
BENCHMARK_CAPTURE(universeUpdateWithFullFleet, everyLineShown, false)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
