// One frame of the mission design screen while a slider is dragged, Earth
// to Mars (so the launch-window map is on screen): the slider moved to a new
// value, then one headless frame, in which the plan is computed again, the
// summary and detail texts are rebuilt and the plan's mark moves on the map.
// Arg 0: nothing moved (the frame alone); 1: the altitude slider moved on
// every frame; 2: the delta-v slider, whose flight time moves the mark
// across the map. A drag must not cost a frame at 60 Hz: the difference to
// the still frame stays well under 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "camera/InterfaceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Slider.h"
#include "missions/SpaceshipDesignScreen.h"
#include "screens/MainScene.h"
#include "screens/SpaceshipDesignAltitudeSlider.h"
#include "universe/Globals.h"
#include "universe/Universe.h"

namespace {

bool press(Engine& e, const char* path) {
  Node* n = e.root()->find(path);
  Button* b = n ? n->getComponent<Button>() : nullptr;
  if (!b) {
    std::fprintf(stderr, "no button %s\n", path);
    return false;
  }
  b->onClick.invoke();
  for (int i = 0; i < 2; ++i) e.runFrame();
  return true;
}

Slider* openDesignToMars() {
  Engine::reset();
  resetGlobals();
  Universe::reset();
  InterfaceManager::resetStatics();
  Engine& e = Engine::get();
  e.setScreenSize(1280, 720);
  e.useFixedTimeStep(1.0f / 60.0f);
  MainScene::registerScenes(e);
  e.loadScene(1);
  for (int i = 0; i < 2; ++i) e.runFrame();
  if (!press(e, "Canvas/Main Menu Screen/Menu Button 0") ||
      !press(e, "Canvas/Main Screen/Mission Design/Mission Design Button") ||
      !press(e, "Canvas/Spaceship Design Screen/Design Choices/目的行星 Next"))
    return nullptr;
  auto* altitude = e.root()->getComponentInChildren<SpaceshipDesignAltitudeSlider>();
  return altitude ? altitude->node()->getComponent<Slider>() : nullptr;
}

void BM_DesignScreenSliderDrag(benchmark::State& state) {
  Slider* slider = openDesignToMars();
  if (!slider) {
    state.SkipWithError("cannot open the design screen on the way to Mars");
    return;
  }
  const int what = static_cast<int>(state.range(0));
  Engine& e = Engine::get();
  InterfaceManager* ui = InterfaceManager::instance;
  if (what == 2 && !ui) {
    state.SkipWithError("no interface manager");
    return;
  }
  const double deltaV = SpaceshipDesignScreen::deltaV;
  int step = 0;
  for (auto _ : state) {
    // Back and forth in 200 steps, as a slow drag: the altitude over its
    // whole range, the delta-v from the plan's value to twice it.
    const int k = step++ % 400;
    const double t = (k < 200 ? k : 400 - k) / 200.0;
    if (what == 1) slider->setValue(static_cast<float>(t));
    if (what == 2) ui->setDeltaV(deltaV * std::pow(2.0, t));
    e.runFrame();
  }
}
BENCHMARK(BM_DesignScreenSliderDrag)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
