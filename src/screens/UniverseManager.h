#pragma once
// The top-level component of the universe view, on the universe node.
//
// At creation it publishes itself and the clock in the registry and reads the
// stored display options. On its first frame it loads the universe from the
// scene, points the camera at the start body and opens the main menu; from
// then on, while its node is active (outside the main menu), it drives the
// per-frame universe update and applies the world scale and the relativistic
// view. Its commands are what the screens' controls call.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

class Spaceship;

class UniverseManager : public ComponentOf<UniverseManager> {
 public:
  static constexpr const char* kTypeName = "UniverseManager";

  int16_t initialSolarSystemIndex = 0;
  int16_t initialStarIndex = 0;
  int16_t initialPlanetIndex = 2;
  int16_t initialSatelliteIndex = -1;
  bool initialized = false;
  // The first frame draws the universe unseen under the menu (see startUniverse).
  bool warmingUp = false;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void read(FieldReader& r) override;

  // ---- commands of the screens' controls
  void ChangeTimeDirection();
  void SetTimeFastForward(bool status);
  void MainScreenView(bool isMainScreenActive);
  void switchCinematicModeStatus();
  void buttonPressed();
  void buttonReleased();
  void EnterObjectInfoScreen();
  void ExitObjectInfoScreen();
  void EnterMainMenuScreen();
  void ExitMainMenuScreen();
  void EnterSpaceshipDesignScreen();
  void ExitProgram();
  void OpenWikipedia();
  void OpenNasaInfo();
  void enableSound();
  void disableSound();
  void takeScreenshot();

  // Points the camera at a craft just launched from the design screen, close
  // enough to see the whole stack. A craft that waits for its launch window
  // cannot be followed on its pad (before lift-off the camera is handed back
  // to the launch body), so the camera stays there and goes to the craft the
  // moment it lifts off (while it climbs to its parking orbit), unless the
  // user has turned it to another body or craft or opened the design screen
  // again meanwhile.
  void followLaunchedCraft(Spaceship* craft);
  Spaceship* craftToFollowAtLiftOff = nullptr;

  // First start-up step, also run by tests that drive the flow frame by frame.
  void startUniverse();

  // Screenshot file name for a local time in ticks: "Screenshot_" + ticks /
  // 1000000 + ".png", with "_2", "_3", ... before the extension while a file
  // of that name already exists in `folder` (two captures within the same
  // tenth of a second must not overwrite each other). Returns the full path.
  static std::string screenshotPath(const std::string& folder, int64_t localTicks);

  // Reads the five display options from the preference store into Globals.
  static void readConfiguration();

 private:
  void followAtLiftOff();
};
