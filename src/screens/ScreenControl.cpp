#include "screens/ScreenControl.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/widgets/Button.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/widgets/Widgets.h"
#include "camera/SpaceCamera.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "screens/BodySearch.h"
#include "screens/BodySearchPanel.h"
#include "screens/ConfigMenu.h"
#include "screens/MainMenuCamera.h"
#include "screens/UniverseManager.h"
#include "spacecraft/DirectionButtons.h"
#include "spacecraft/FreeFlightButton.h"
#include "spacecraft/SpaceshipManager.h"
#include "universe/Globals.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(ScreenControl);

namespace {
using Command = std::function<bool(int)>;

template <class F>
Command onManager(F f) {
  return [f](int a) {
    if (!Universe::universeManager) return false;
    f(*Universe::universeManager, a);
    return true;
  };
}
template <class F>
Command onSpaceships(F f) {
  return [f](int a) {
    if (!Universe::spaceshipManager) return false;
    f(*Universe::spaceshipManager, a);
    return true;
  };
}
template <class F>
Command onConfig(F f) {
  return [f](int a) {
    if (!ConfigMenu::instance) return false;
    f(*ConfigMenu::instance, a);
    return true;
  };
}

// A craft launched from the design screen is what the user wants to watch:
// the camera goes to it (when the launch happened: the fleet may be full).
void launchAndFollow(SpaceshipManager& m) {
  // The launch button leaves the design screen for the universe view, as its
  // back button does: the clock and the camera run again.
  Globals.mainScreenView = true;
  SpaceshipList* fleet = Universe::spaceshipList;
  const int before = fleet ? fleet->nSpaceships : 0;
  m.launchSpaceship();
  if (!fleet || fleet->nSpaceships == before || !Universe::universeManager) return;
  Universe::universeManager->followLaunchedCraft(fleet->spaceship(fleet->nSpaceships - 1));
}

// The attitude commands act on the craft the camera follows, whatever panel sent them.
template <class F>
Command direction(F f) {
  return [f](int) {
    f();
    return true;
  };
}

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"ChangeTimeDirection", onManager([](UniverseManager& m, int) { m.ChangeTimeDirection(); })},
      {"SetTimeFastForward", onManager([](UniverseManager& m, int a) { m.SetTimeFastForward(a != 0); })},
      {"MainScreenView", onManager([](UniverseManager& m, int a) { m.MainScreenView(a != 0); })},
      {"switchCinematicModeStatus",
       onManager([](UniverseManager& m, int) { m.switchCinematicModeStatus(); })},
      {"EnterObjectInfoScreen", onManager([](UniverseManager& m, int) { m.EnterObjectInfoScreen(); })},
      {"ExitObjectInfoScreen", onManager([](UniverseManager& m, int) { m.ExitObjectInfoScreen(); })},
      {"EnterMainMenuScreen", onManager([](UniverseManager& m, int) { m.EnterMainMenuScreen(); })},
      {"ExitMainMenuScreen", onManager([](UniverseManager& m, int) { m.ExitMainMenuScreen(); })},
      {"EnterSpaceshipDesignScreen",
       onManager([](UniverseManager& m, int) { m.EnterSpaceshipDesignScreen(); })},
      {"ExitProgram", onManager([](UniverseManager& m, int) { m.ExitProgram(); })},
      {"OpenWikipedia", onManager([](UniverseManager& m, int) { m.OpenWikipedia(); })},
      {"OpenNasaInfo", onManager([](UniverseManager& m, int) { m.OpenNasaInfo(); })},
      {"enableSound", onManager([](UniverseManager& m, int) { m.enableSound(); })},
      {"disableSound", onManager([](UniverseManager& m, int) { m.disableSound(); })},
      {"takeScreenshot", onManager([](UniverseManager& m, int) { m.takeScreenshot(); })},
      {"ChangeDestinationPlanet",
       onSpaceships([](SpaceshipManager& m, int) { m.ChangeDestinationPlanet(); })},
      {"ChangeDestinationSatellite",
       onSpaceships([](SpaceshipManager& m, int) { m.ChangeDestinationSatellite(); })},
      {"ChangeSpacecraft", onSpaceships([](SpaceshipManager& m, int) { m.ChangeSpacecraft(); })},
      {"ChangeMission", onSpaceships([](SpaceshipManager& m, int) { m.ChangeMission(); })},
      {"launchSpaceship", onSpaceships([](SpaceshipManager& m, int) { launchAndFollow(m); })},
      {"launchFreeFlightShuttle", onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightShuttle(); })},
      {"launchFreeFlightFalconHeavy",
       onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightFalconHeavy(); })},
      {"launchFreeFlightFerry", onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightFerry(); })},
      {"launchFreeFlightLewisIonRocket",
       onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightLewisIonRocket(); })},
      {"launchFreeFlightOrion", onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightOrion(); })},
      {"launchFreeFlightDaedalus", onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightDaedalus(); })},
      {"launchFreeFlightAntimatter",
       onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightAntimatter(); })},
      {"launchFreeFlightRamjet", onSpaceships([](SpaceshipManager& m, int) { m.launchFreeFlightRamjet(); })},
      {"SwitchEngineAlwaysOn", onSpaceships([](SpaceshipManager& m, int) { m.SwitchEngineAlwaysOn(); })},
      {"OpenSearch",
       [](int) {
         if (!BodySearchPanel::instance) return false;
         BodySearchPanel::instance->toggle();
         return true;
       }},
      {"GoHome",
       [](int) {
         BodySearch::goHome();
         return true;
       }},
      {"freeFlightClick",
       [](int) {
         if (!FreeFlightButton::instance) return false;
         FreeFlightButton::instance->freeFlightClick();
         return true;
       }},
      {"activateDirectionSelection", direction(DirectionButtons::activateDirectionSelection)},
      {"activateTargetSelection", direction(DirectionButtons::activateTargetSelection)},
      {"clickDirection", direction(DirectionButtons::click)},
      {"selectDirectionUnlocked", direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Unlocked); })},
      {"selectDirectionLocked", direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Locked); })},
      {"selectDirectionCounterClockwise",
       direction([] { DirectionButtons::selectDirection(FreeFlightDirection::CounterClockwise); })},
      {"selectDirectionClockwise",
       direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Clockwise); })},
      {"selectDirectionForward", direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Forward); })},
      {"selectDirectionBackward",
       direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Backward); })},
      {"selectDirectionInward", direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Inward); })},
      {"selectDirectionOutward", direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Outward); })},
      {"selectDirectionNormal", direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Normal); })},
      {"selectDirectionAntinormal",
       direction([] { DirectionButtons::selectDirection(FreeFlightDirection::Antinormal); })},
      {"enterConfigScreen", onConfig([](ConfigMenu& c, int) { c.enterConfigScreen(); })},
      {"configArtificialSatellites",
       onConfig([](ConfigMenu& c, int a) { c.configArtificialSatellites(a != 0); })},
      {"configTrajectoryDetail",
       onConfig([](ConfigMenu& c, int a) { c.configTrajectoryDetail(static_cast<ConfigDetail>(a)); })},
      {"configProceduralStars", onConfig([](ConfigMenu& c, int a) { c.configProceduralStars(a != 0); })},
      {"configMilkyWayClouds", onConfig([](ConfigMenu& c, int a) { c.configMilkyWayClouds(a != 0); })},
      {"configProceduralGalaxies",
       onConfig([](ConfigMenu& c, int a) { c.configProceduralGalaxies(a != 0); })},
      {"applyConfiguration", onConfig([](ConfigMenu& c, int) { c.applyConfiguration(); })},
      {"cancelConfiguration", onConfig([](ConfigMenu& c, int) { c.cancelConfiguration(); })},
      {"LoadRandomObject",
       [](int) {
         if (!MainMenuCamera::instance) return false;
         MainMenuCamera::instance->ClearObject();
         MainMenuCamera::instance->LoadRandomObject();
         return true;
       }},
  };
  return table;
}
}  // namespace

bool ScreenControl::knownCommand(const std::string& name) { return commands().count(name) > 0; }

bool ScreenControl::run(const std::string& name, int argument) {
  auto it = commands().find(name);
  return it != commands().end() && it->second(argument);
}

void ScreenControl::read(FieldReader& r) {
  if (r.read("command", command) && !command.empty() && !knownCommand(command))
    r.fail("command", "unknown command \"" + command + "\"");
  if (r.read("argument", argument) && (argument < 0 || argument > 2)) r.fail("argument", "must be 0, 1 or 2");
  r.read("hide", hide);
  r.read("show", show);
  r.read("guard", guard);
}

void ScreenControl::awake() {
  auto* button = node()->getComponent<Button>();
  if (!button) return;
  button->onClick.addListener([this] { activate(); });
  if (guard) {
    button->onPress.addListener([] { Globals.pressingButton = true; });
    button->onRelease.addListener([] { Globals.pressingButton = false; });
  }
}

void ScreenControl::activate() {
  // A path that leads nowhere is a slip in the layout; the button would
  // otherwise do nothing without a word.
  auto each = [this](const std::vector<std::string>& paths, const char* field, bool active) {
    for (const std::string& p : paths) {
      if (Node* n = findNodeByPath(node(), p))
        n->setActive(active);
      else
        std::fprintf(stderr, "%s: ScreenControl.%s: no node at \"%s\"\n", node()->path().c_str(), field,
                     p.c_str());
    }
  };
  each(hide, "hide", false);
  each(show, "show", true);
  if (!command.empty() && !run(command, argument))
    std::fprintf(stderr, "%s: command %s has nothing to act on\n", node()->path().c_str(), command.c_str());
}
