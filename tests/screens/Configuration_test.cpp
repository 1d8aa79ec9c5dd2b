// The configuration screen and the stored options across a restart.
#include <cstdio>
#include <fstream>

#include "ScreenFixture.h"
#include "platform/core/Preferences.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "screens/ConfigMenu.h"
#include "universe/Universe.h"

namespace {
const char* kSettings = "Canvas/Main Menu Screen/Menu Button 2";
const char* kApply = "Canvas/Config Screen/Config Menu/Apply";
const char* kCancel = "Canvas/Config Screen/Config Menu/Cancel";
std::string option(int group, const std::string& name) {
  return "Canvas/Config Screen/Config Menu/Options/Group " + std::to_string(group) + "/" + name;
}
}  // namespace

TEST_F(ScreenTest, FirstStartHasTheDefaultOptions) {
  startMainScene();
  EXPECT_FALSE(Globals.config_satellites);
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::Medium));
  EXPECT_TRUE(Globals.config_stars);
  EXPECT_TRUE(Globals.config_clouds);
  EXPECT_TRUE(Globals.config_galaxies);
  EXPECT_TRUE(Globals.soundEnabled);
}

TEST_F(ScreenTest, AppliedOptionsComeBackAfterARestart) {
  startMainScene();
  click(find(kSettings));
  ASSERT_TRUE(InterfaceManager::configScreen->activeSelf());
  ConfigMenu* menu = ConfigMenu::instance;
  // The buttons show the current options: orbit lines Medium, satellites off.
  EXPECT_TRUE(menu->buttonTrajectoriesMedium_active->activeSelf());
  EXPECT_FALSE(menu->buttonTrajectoriesMedium_inactive->activeSelf());
  EXPECT_TRUE(menu->buttonSatellitesNo_active->activeSelf());
  EXPECT_TRUE(menu->buttonSatellitesYes_inactive->activeSelf());

  click(find(option(0, "configArtificialSatellites 显示")));
  click(find(option(1, "configTrajectoryDetail 低")));
  click(find(option(4, "configProceduralGalaxies 隐藏")));
  EXPECT_TRUE(menu->buttonSatellitesYes_active->activeSelf());
  EXPECT_TRUE(menu->buttonTrajectoriesLow_active->activeSelf());
  EXPECT_FALSE(Globals.config_satellites) << "nothing changes before apply";
  click(find(kApply));
  EXPECT_TRUE(Globals.config_satellites);
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::Low));
  EXPECT_FALSE(Globals.config_galaxies);
  EXPECT_TRUE(InterfaceManager::mainMenuScreen->activeSelf());

  freshEngine();  // restart: new engine, the same preference file
  EXPECT_TRUE(Globals.config_galaxies) << "a fresh start has not read the file yet";
  startMainScene();
  EXPECT_TRUE(Globals.config_satellites);
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::Low));
  EXPECT_TRUE(Globals.config_stars);
  EXPECT_FALSE(Globals.config_galaxies);
}

// Satellites switched on fly at once, not only after a restart, and only once.
TEST_F(ScreenTest, SatellitesSwitchedOnFlyAtOnce) {
  startMainScene();
  SpaceshipList* fleet = Universe::spaceshipList;
  ASSERT_NE(fleet, nullptr);
  ASSERT_FALSE(fleet->hasArtificialSatellites());
  for (int round = 0; round < 2; ++round) {
    click(find(kSettings));
    click(find(option(0, "configArtificialSatellites 显示")));
    click(find(kApply));
  }
  EXPECT_TRUE(fleet->hasArtificialSatellites());
  int satellites = 0;
  for (int i = 0; i < fleet->nSpaceships; ++i)
    satellites += fleet->spaceship(i)->spaceshipModelType == SpaceshipModelType::ArtificialSatellite;
  EXPECT_EQ(satellites, 6);
}

TEST_F(ScreenTest, CancelLeavesTheOptionsAsTheyWere) {
  startMainScene();
  click(find(kSettings));
  click(find(option(2, "configProceduralStars 隐藏")));
  click(find(option(1, "configTrajectoryDetail 高")));
  click(find(kCancel));
  EXPECT_TRUE(Globals.config_stars);
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::Medium));
  EXPECT_FALSE(Engine::get().preferences().hasKey("config_stars"));
  click(find(kSettings));
  EXPECT_TRUE(ConfigMenu::instance->buttonStarsYes_active->activeSelf())
      << "reopening shows the kept options";
  EXPECT_TRUE(ConfigMenu::instance->buttonTrajectoriesMedium_active->activeSelf());
}

TEST_F(ScreenTest, TheProgramRemembersOptionsAcrossProcesses) {
  {
    Preferences prefs((home / "config" / "cosmodrome" / "preferences.json").string());
    prefs.setInt("config_trajectory", 2);
    prefs.setInt("config_clouds", 0);
  }
  // The real program reads the same file at start and runs headless.
  const std::string cmd = "XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_DATA_HOME='" +
                          (home / "data").string() + "' COSMO_NO_AUDIO=1 '" + COSMO_BINARY +
                          "' render --frames 3 --out '" + (home / "shot.png").string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  Preferences after((home / "config" / "cosmodrome" / "preferences.json").string());
  EXPECT_EQ(after.getInt("config_trajectory", -1), 2) << "starting the program leaves stored options alone";
  startMainScene();
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::High));
  EXPECT_FALSE(Globals.config_clouds);
}

TEST_F(ScreenTest, ADamagedDetailLevelFallsBackToMedium) {
  Engine::get().preferences().setInt("config_trajectory", 7);
  startMainScene();
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::Medium));
}

TEST_F(ScreenTest, SoundSwitchIsStored) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  click(find("Canvas/Main Screen/Music/Music On"));
  EXPECT_FALSE(Globals.soundEnabled);
  EXPECT_EQ(Engine::get().preferences().getInt("SoundEnabled", 1), 0);
  EXPECT_TRUE(find("Canvas/Main Screen/Music/Music Off")->activeSelf());
  freshEngine();
  startMainScene();
  EXPECT_FALSE(Globals.soundEnabled);
  EXPECT_FALSE(find("Canvas/Main Screen/Music/Music On")->activeSelf());
}
