#include "screens/ConfigMenu.h"

#include "missions/SpaceshipList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Preferences.h"
#include "universe/Globals.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(ConfigMenu);

ConfigMenu* ConfigMenu::instance = nullptr;

namespace {
Node* button(Node* groups, int group, int index) {
  Node* g = groups ? groups->child(group) : nullptr;
  return g ? g->child(index) : nullptr;
}
void show(Node* n, bool shown) {
  if (n) n->setActive(shown);
}
// Active "yes" and inactive "no" when on; the other pair when off.
void showSwitch(bool on, Node* yesInactive, Node* yesActive, Node* noInactive, Node* noActive) {
  show(yesInactive, !on);
  show(yesActive, on);
  show(noInactive, on);
  show(noActive, !on);
}
}  // namespace

void ConfigMenu::awake() { instance = this; }

void ConfigMenu::onDestroy() {
  if (instance == this) instance = nullptr;
}

void ConfigMenu::init() {
  Node* groups = node()->child(3);
  buttonSatellitesYes_inactive = button(groups, 0, 0);
  buttonSatellitesYes_active = button(groups, 0, 1);
  buttonSatellitesNo_inactive = button(groups, 0, 2);
  buttonSatellitesNo_active = button(groups, 0, 3);
  buttonTrajectoriesHigh_inactive = button(groups, 1, 0);
  buttonTrajectoriesHigh_active = button(groups, 1, 1);
  buttonTrajectoriesMedium_inactive = button(groups, 1, 2);
  buttonTrajectoriesMedium_active = button(groups, 1, 3);
  buttonTrajectoriesLow_inactive = button(groups, 1, 4);
  buttonTrajectoriesLow_active = button(groups, 1, 5);
  buttonStarsYes_inactive = button(groups, 2, 0);
  buttonStarsYes_active = button(groups, 2, 1);
  buttonStarsNo_inactive = button(groups, 2, 2);
  buttonStarsNo_active = button(groups, 2, 3);
  buttonCloudsYes_inactive = button(groups, 3, 0);
  buttonCloudsYes_active = button(groups, 3, 1);
  buttonCloudsNo_inactive = button(groups, 3, 2);
  buttonCloudsNo_active = button(groups, 3, 3);
  buttonGalaxiesYes_inactive = button(groups, 4, 0);
  buttonGalaxiesYes_active = button(groups, 4, 1);
  buttonGalaxiesNo_inactive = button(groups, 4, 2);
  buttonGalaxiesNo_active = button(groups, 4, 3);
  initialized = true;
}

void ConfigMenu::enterConfigScreen() {
  if (!initialized) init();
  config_satellites = Globals.config_satellites;
  config_trajectory = static_cast<ConfigDetail>(Globals.config_trajectory);
  config_stars = Globals.config_stars;
  config_clouds = Globals.config_clouds;
  config_galaxies = Globals.config_galaxies;
  refreshButtons();
}

void ConfigMenu::refreshButtons() {
  if (!initialized) return;
  showSwitch(config_satellites, buttonSatellitesYes_inactive, buttonSatellitesYes_active,
             buttonSatellitesNo_inactive, buttonSatellitesNo_active);
  show(buttonTrajectoriesHigh_inactive, config_trajectory != ConfigDetail::High);
  show(buttonTrajectoriesHigh_active, config_trajectory == ConfigDetail::High);
  show(buttonTrajectoriesMedium_inactive, config_trajectory != ConfigDetail::Medium);
  show(buttonTrajectoriesMedium_active, config_trajectory == ConfigDetail::Medium);
  show(buttonTrajectoriesLow_inactive, config_trajectory != ConfigDetail::Low);
  show(buttonTrajectoriesLow_active, config_trajectory == ConfigDetail::Low);
  showSwitch(config_stars, buttonStarsYes_inactive, buttonStarsYes_active, buttonStarsNo_inactive,
             buttonStarsNo_active);
  showSwitch(config_clouds, buttonCloudsYes_inactive, buttonCloudsYes_active, buttonCloudsNo_inactive,
             buttonCloudsNo_active);
  showSwitch(config_galaxies, buttonGalaxiesYes_inactive, buttonGalaxiesYes_active, buttonGalaxiesNo_inactive,
             buttonGalaxiesNo_active);
}

void ConfigMenu::configArtificialSatellites(bool activate) {
  config_satellites = activate;
  refreshButtons();
}
void ConfigMenu::configTrajectoryDetail(ConfigDetail value) {
  config_trajectory = value;
  refreshButtons();
}
void ConfigMenu::configProceduralStars(bool activate) {
  config_stars = activate;
  refreshButtons();
}
void ConfigMenu::configMilkyWayClouds(bool activate) {
  config_clouds = activate;
  refreshButtons();
}
void ConfigMenu::configProceduralGalaxies(bool activate) {
  config_galaxies = activate;
  refreshButtons();
}

void ConfigMenu::applyConfiguration() {
  Globals.config_satellites = config_satellites;
  // Satellites switched on after the universe was loaded without them fly
  // from now on, not only after the next start.
  if (SpaceshipList* fleet = Universe::spaceshipList; fleet && config_satellites && !fleet->hasArtificialSatellites())
    fleet->launchArtificialSatellites();
  Globals.config_trajectory = static_cast<int32_t>(config_trajectory);
  Globals.config_stars = config_stars;
  Globals.config_clouds = config_clouds;
  Globals.config_galaxies = config_galaxies;
  Preferences& prefs = Engine::get().preferences();
  prefs.setInt("config_satellites", config_satellites ? 1 : 0);
  prefs.setInt("config_trajectory", static_cast<int>(config_trajectory));
  prefs.setInt("config_stars", config_stars ? 1 : 0);
  prefs.setInt("config_clouds", config_clouds ? 1 : 0);
  prefs.setInt("config_galaxies", config_galaxies ? 1 : 0);
}

void ConfigMenu::cancelConfiguration() {
  config_satellites = Globals.config_satellites;
  config_trajectory = static_cast<ConfigDetail>(Globals.config_trajectory);
  config_stars = Globals.config_stars;
  config_clouds = Globals.config_clouds;
  config_galaxies = Globals.config_galaxies;
}
