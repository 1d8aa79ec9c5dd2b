// Frame cost of the renderer: the program's own views offscreen at 1280x720
// (the main menu, the universe view at the Earth, Saturn up close and with
// Titan at the edge of the view, the galaxy from outside, a launch followed
// 30 s after lift-off, a hundred craft in view), the demo scene,
// and the upload of orbit-sized lines redrawn every frame. A frame counts
// when it is finished; "CPU" is the whole process per frame (the software
// rasteriser's threads included), fps the finished frames per second and
// peak_MiB the peak resident memory.
//
//   build/cosmo_bench --benchmark_filter=View
//   taskset -c 0,1 build/cosmo_bench --benchmark_filter=View
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "app/RenderCommand.h"
#include "camera/UniverseViewDriver.h"
#include "camera/UniverseViewScene.h"
#include "screens/MainScene.h"
#include "universe/DateTime.h"

#include "platform/core/Engine.h"
#include "platform/gl/GLBackend.h"
#include "platform/render/Lines.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "platform/core/SceneLoader.h"

namespace {
bool setUpEngine(benchmark::State& state, int w, int h) {
  GLBackendOptions o;
  o.offscreen = true;
  o.width = w;
  o.height = h;
  std::string error;
  auto b = GLBackend::create(o, error);
  if (!b) {
    state.SkipWithError(("no OpenGL offscreen: " + error).c_str());
    return false;
  }
  Engine& e = Engine::reset(std::move(b));
  e.setScreenSize(w, h);
  e.useFixedTimeStep(1.0f / 60.0f);
  return true;
}

void BM_DemoSceneFrame(benchmark::State& state) {
  if (!setUpEngine(state, 1280, 720)) return;
  Engine& e = Engine::get();
  SceneLoader loader;
  e.setScene(loader.loadFile("demo/demo.json"));
  for (int i = 0; i < 5; ++i) e.runFrame();  // textures, font atlas
  std::vector<unsigned char> px;
  for (auto _ : state) {
    e.runFrame();
    // Wait for the frame to be finished, as a displayed frame would.
    static_cast<GLBackend&>(e.backend()).readPixels(px);
  }
  Engine::reset();
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond);

// One view of the program, measured over finished frames.
void runView(benchmark::State& state, int warmup) {
  Engine& e = Engine::get();
  for (int i = 0; i < warmup; ++i) e.runFrame();  // loading screen, textures, bakes
  e.backend().finishFrames();
  for (auto _ : state) {
    e.runFrame();
    e.backend().finishFrames();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_MiB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
  Engine::reset();
}

void BM_ViewMainMenu(benchmark::State& state) {
  if (!setUpEngine(state, 1280, 720)) return;
  MainScene::registerScenes(Engine::get());
  Engine::get().loadScene(0);
  runView(state, 120);
}
BENCHMARK(BM_ViewMainMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The universe view of a body at a fixed date (the render command's --target).
void universeView(benchmark::State& state, const char* target, double distance, float altDeg, float azDeg) {
  if (!setUpEngine(state, 1280, 720)) return;
  UniverseViewOptions view;
  view.target = target;
  view.distance = distance;
  view.altitude = -altDeg * 0.017453292f;
  view.azimuth = azDeg * 0.017453292f;
  view.date = *DateTime::parseIso("2026-12-25T00:00:00Z").value;
  Engine& e = Engine::get();
  e.setScene(buildUniverseViewScene(view));
  if (auto* driver = e.root()->getComponentInChildren<UniverseViewDriver>(true)) driver->startUniverse();
  runView(state, 5);
}
void BM_ViewEarth(benchmark::State& state) { universeView(state, "Earth", 0, 45, 0); }
void BM_ViewSaturn(benchmark::State& state) { universeView(state, "Saturn", 0, 45, 180); }
void BM_ViewSaturnTitanAtTheEdge(benchmark::State& state) { universeView(state, "Saturn", 5e8, 15, 0); }
void BM_ViewGalaxyFromOutside(benchmark::State& state) { universeView(state, "Sun", 4e20, 40, 0); }
BENCHMARK(BM_ViewEarth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ViewSaturn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ViewSaturnTitanAtTheEdge)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ViewGalaxyFromOutside)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A view as the render command sets it up from its flags (at a fixed date).
void renderView(benchmark::State& state, const std::vector<std::string>& flags) {
  if (!setUpEngine(state, 1280, 720)) return;
  if (buildRenderScene(Engine::get(), parseRenderOptions("render", flags)) != 0) {
    state.SkipWithError("the view could not be set up");
    Engine::reset();
    return;
  }
  runView(state, 5);
}
void BM_ViewLaunchFollowed(benchmark::State& state) {
  renderView(state, {"--follow-launch", "--from", "Earth", "--to", "Mars", "--at", "30", "--date",
                     "2026-12-25T00:00:00Z"});
}
void BM_ViewHundredCraft(benchmark::State& state) { renderView(state, {"--craft", "STS", "--count", "100"}); }
BENCHMARK(BM_ViewLaunchFollowed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ViewHundredCraft)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// N orbit lines of 240 points, each with one point moved and its colours
// rewritten and redrawn every frame, as the visible orbits are.
void BM_OrbitLinesFrame(benchmark::State& state) {
  if (!setUpEngine(state, 1280, 720)) return;
  Engine& e = Engine::get();
  Node* cam = e.root()->addChild("Camera");
  cam->addComponent<Camera>();
  cam->setPosition({0, 500, -1500});
  cam->lookAt({0, 0, 0});
  std::vector<std::unique_ptr<VectorLine>> lines;
  const int n = static_cast<int>(state.range(0));
  for (int k = 0; k < n; ++k) {
    std::vector<Vector3> pts;
    const float r = 100.0f + 10.0f * static_cast<float>(k);
    for (int i = 0; i <= 240; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 240.0f;
      pts.emplace_back(r * std::cos(a), 0, r * std::sin(a));
    }
    lines.push_back(std::make_unique<VectorLine>("orbit", pts, Colors::cyan, 2));
  }
  int frame = 0;
  std::vector<unsigned char> px;
  for (auto _ : state) {
    ++frame;
    for (auto& l : lines) {
      l->setPoint(frame % 240, l->point((frame + 1) % 240));
      l->setColor(Color(0, 0.5f, 0.5f, 1));
      for (int j = 0; j < 30; ++j) l->setColor(Colors::cyan, (frame + j) % 240);
      l->draw();
    }
    e.runFrame();
    static_cast<GLBackend&>(e.backend()).readPixels(px);
  }
  lines.clear();
  Engine::reset();
}
BENCHMARK(BM_OrbitLinesFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace
