// Per-frame positioning of every body of every system (stars, planets, moons)
// at true scale, as the universe update does it for the bodies it selects.
// Reported per body: the figure that matters when more bodies are added.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "universe/Ephemeris.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"

namespace {

bool loadOnce(std::vector<SpaceObject*>& bodies) {
  static bool loaded = false;
  static std::vector<SpaceObject*> cached;
  if (!loaded) {
    Engine::reset();
    resetGlobals();
    std::string error;
    if (!loadUniverseScene(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    forEachBody([](SpaceObject* so) {
      if (so->objectType != spaceObjectType::STAR_SYSTEM) cached.push_back(so);
    });
    loaded = true;
  }
  bodies = cached;
  return true;
}

// `state.range(0)` selects the camera: 0 none (no orbit lines), 1 near the
// Earth (the lines of the Solar System pass the visibility rules and are updated).
void positionAllBodies(benchmark::State& state) {
  std::vector<SpaceObject*> bodies;
  if (!loadOnce(bodies)) {
    state.SkipWithError("universe scene did not load");
    return;
  }
  if (state.range(0) == 1) UniverseCamera::pin(Universe::earth, 1e11f);
  else UniverseCamera::unpin();
  int64_t t = DateTime(2026, 12, 23).ticks / 10000;
  for (auto _ : state) {
    Globals.timeMs = t;
    for (SpaceObject* so : bodies) so->updatePosition();
    t += 16;  // one frame at real time
    benchmark::ClobberMemory();
  }
  UniverseCamera::unpin();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
  state.counters["bodies"] = static_cast<double>(bodies.size());
  state.counters["ns_per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * bodies.size(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One body's positioning without its orbit line: `state.range(0)` picks the
// body: 0 the Moon (drifting elements and its periodic terms), 1 the Earth
// (drifting elements), 2 54 Piscium b (fixed elements, e = 0.63).
void positionOneBody(benchmark::State& state) {
  std::vector<SpaceObject*> bodies;
  if (!loadOnce(bodies)) {
    state.SkipWithError("universe scene did not load");
    return;
  }
  static const char* names[] = {"Moon", "Earth", "54 Piscium b"};
  SpaceObject* body = nullptr;
  for (SpaceObject* so : bodies)
    if (so->englishName() == names[state.range(0)]) body = so;
  if (!body) {
    state.SkipWithError("body not found");
    return;
  }
  state.SetLabel(names[state.range(0)]);
  UniverseCamera::unpin();
  int64_t t = DateTime(2026, 12, 23).ticks / 10000;
  for (auto _ : state) {
    Globals.timeMs = t;
    body->updatePosition();
    t += 16;
    benchmark::ClobberMemory();
  }
}

// One call of the series behind the planets' and the Moon's places, at a new
// date each time (the Moon's result is kept for the Earth of the same date):
// `state.range(0)` 0 Mercury (one eraPlan94), 1 the Moon (eraMoon98), 2 the
// Earth (eraPlan94's barycentre and eraMoon98).
void seriesCall(benchmark::State& state) {
  static const OrbitSeries series[] = {OrbitSeries::Mercury, OrbitSeries::Moon, OrbitSeries::Earth};
  static const char* names[] = {"Mercury", "Moon", "Earth"};
  state.SetLabel(names[state.range(0)]);
  int64_t t = DateTime(2026, 12, 23).ticks / 10000;
  double sum = 0;
  for (auto _ : state) {
    sum += Ephemeris::seriesState(series[state.range(0)], t).position.x;
    t += 16;
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(seriesCall)->DenseRange(0, 2);
BENCHMARK(positionAllBodies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(positionOneBody)->DenseRange(0, 2);
