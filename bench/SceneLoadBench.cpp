// Start-up cost of reading the scene files: the whole main scene (universe,
// screens, templates) and the universe alone.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SceneLoader.h"

namespace {
int countNodes(const Node& n) {
  int c = 1;
  for (auto& ch : n.children()) c += countNodes(*ch);
  return c;
}

void loadScene(benchmark::State& state, const char* file) {
  Engine::reset();
  int nodes = 0;
  for (auto _ : state) {
    std::unique_ptr<Node> root = SceneLoader().loadFile(file);
    nodes = countNodes(*root);
    benchmark::DoNotOptimize(root);
  }
  state.counters["nodes"] = nodes;
}
}  // namespace

BENCHMARK_CAPTURE(loadScene, main_scene, "scenes/main.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadScene, universe, "universe/universe.json")->Unit(benchmark::kMillisecond);
