// An events file of untrusted bytes played through the headless engine into
// the program's real screens (the main menu and everything a tap, drag, key
// or wheel can reach from it), as `render --events` plays it. A file that
// reads is played for up to a few hundred frames; nothing it does crashes,
// trips a sanitizer or leaves a non-finite date.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "camera/InterfaceManager.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedEvents.h"
#include "screens/MainScene.h"
#include "universe/Globals.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"

namespace {
std::string home;
constexpr int kMaxFrames = 240;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The data of the sources the target was built from, wherever it is run from.
  ::setenv("COSMO_DATA_DIR", COSMO_SOURCE_DIR "/data", 0);
  // Preferences and screenshots land in a folder of this run's own.
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  home = std::string(base) + "/cosmo-screens-fuzz-" + std::to_string(getpid());
  std::filesystem::create_directories(home + "/config");
  std::filesystem::create_directories(home + "/data");
  ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  ::setenv("COSMO_NO_AUDIO", "1", 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return -1;  // a session, not a stress test of the reader (EventsReaderFuzz has that)
  ScriptedEvents script;
  try {
    script = ScriptedEvents::parseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const ScriptError&) {
    return 0;
  }
  // Each input starts from a fresh program on a fixed date, so that a finding replays.
  std::error_code ec;
  std::filesystem::remove_all(home + "/config", ec);
  std::filesystem::create_directories(home + "/config", ec);
  Engine::reset();
  resetGlobals();
  Universe::reset();
  InterfaceManager::resetStatics();
  // The design screen's choices are kept across its visits (statics): an
  // earlier input's craft, destination and sliders must not carry over.
  SpaceshipDesign::reset();
  SpaceshipDesignScreen::reset();
  UniverseCamera::unpin();
  Engine& e = Engine::get();
  e.setScreenSize(1280, 720);
  e.useFixedTimeStep(1.0f / 60.0f);
  e.setFixedClock(DateTime(2030, 1, 1).ticks);
  MainScene::registerScenes(e);
  e.loadScene(1);
  script.install(e);
  const int frames = std::min(kMaxFrames, script.lastFrame() + 3);
  for (int f = 0; f < frames && !e.quitRequested(); ++f) {
    e.runFrame();
    if (Globals.date.ticks < DateTime::MinTicks || Globals.date.ticks > DateTime::MaxTicks) {
      std::fprintf(stderr, "ScreenEventsFuzz: date out of range at frame %d\n", f);
      std::abort();
    }
  }
  Engine::reset();
  Universe::reset();
  return 0;
}
