#include "screens/UniverseManager.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "camera/InterfaceManager.h"
#include "camera/SpaceCamera.h"
#include "camera/UniverseViewDriver.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"
#include "platform/core/Preferences.h"
#include "platform/render/Render.h"
#include "screens/DestinationStarDropdown.h"
#include "screens/MainMenuCamera.h"
#include "screens/Music.h"
#include "screens/ObjectInfoCamera.h"
#include "missions/Spaceship.h"
#include "spacecraft/SpaceshipManager.h"
#include "universe/Constants.h"
#include "universe/DateTime.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/TimeManager.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

REGISTER_COMPONENT(UniverseManager);

namespace {
void showPanel(Node* panel, bool shown) {
  if (panel) panel->setActive(shown);
}
void setNodeActive(Node* n, bool active) {
  if (n) n->setActive(active);
}
// A camera's music belongs to its screen: it stops when the camera goes.
void setCameraActive(Node* camera, bool active) {
  if (!camera) return;
  if (!active) Music::stop(camera);
  camera->setActive(active);
}
}  // namespace

void UniverseManager::read(FieldReader& r) {
  r.read("initialSolarSystemIndex", initialSolarSystemIndex);
  r.read("initialStarIndex", initialStarIndex);
  r.read("initialPlanetIndex", initialPlanetIndex);
  r.read("initialSatelliteIndex", initialSatelliteIndex);
}

void UniverseManager::readConfiguration() {
  Preferences& prefs = Engine::get().preferences();
  Globals.config_satellites = prefs.getInt("config_satellites", 0) != 0;
  Globals.config_stars = prefs.getInt("config_stars", 1) != 0;
  Globals.config_clouds = prefs.getInt("config_clouds", 1) != 0;
  Globals.config_galaxies = prefs.getInt("config_galaxies", 1) != 0;
  Globals.config_trajectory = prefs.getInt("config_trajectory", 1);
  // Only the three detail levels exist; anything else in the file is damage.
  if (Globals.config_trajectory < static_cast<int32_t>(ConfigDetail::Low) ||
      Globals.config_trajectory > static_cast<int32_t>(ConfigDetail::High))
    Globals.config_trajectory = static_cast<int32_t>(ConfigDetail::Medium);
}

void UniverseManager::awake() {
  Universe::universeManager = this;
  InterfaceManager::enterMainMenu = [this] { EnterMainMenuScreen(); };
  Universe::timeManager = node()->getComponentInParent<TimeManager>();
  // The spacecraft commands join with the mission screens; until then there
  // is no SpaceshipManager to publish.
  readConfiguration();
}

void UniverseManager::onDestroy() {
  if (Universe::universeManager == this) {
    Universe::universeManager = nullptr;
    InterfaceManager::enterMainMenu = nullptr;
  }
}

void UniverseManager::startUniverse() {
  Universe::LoadUniverse(node());
  SpaceCamera* cam = Universe::spaceCameraComponent;
  if (cam) cam->setOrientation(-0.7853982f, 0.0f);
  SpaceObject* body = nullptr;
  if (SolarSystem* ss = Universe::getSolarSystem(initialSolarSystemIndex))
    body = ss->getObject(initialStarIndex, initialPlanetIndex, initialSatelliteIndex);
  if (cam && body) {
    cam->init(body->node(), Globals.Scale * 2.5f * body->radius);
    // As for any newly chosen target, so that fast forward to the next
    // launch window is offered from the start.
    Utils::calculateNextLaunchWindow(body);
    // The universe sleeps behind the menu; it wakes into this state, which
    // must already be the right one for its first frame.
    UniverseViewDriver::settleStartView();
  }
  initialized = true;
  MainScreenView(true);
  if (MainMenuCamera::instance) MainMenuCamera::instance->LoadRandomObject();
  // The universe is drawn once, unseen, before it goes to sleep behind the
  // menu: the menu's camera comes after the main one and covers its picture,
  // but this frame uploads the textures and prepares the drawing programs and
  // lines of the start view. Without it all of that lands on the first frame
  // after "进入宇宙", a freeze of seconds on a slow machine.
  warmingUp = true;
  Globals.mainScreenView = false;
  setCameraActive(Universe::mainMenuCamera, true);
}

namespace {
// The message line says when a link went nowhere; the terminal keeps the
// opener's own line about why.
void noBrowserFor(const std::string& url) {
  Globals.newMessageText = "No browser opened " + url;
  Globals.newMessage = true;
}

void openLink(const std::string& url) {
  if (!Engine::get().openUrl(url)) noBrowserFor(url);
}
}  // namespace

void UniverseManager::update() {
  if (!initialized) {
    startUniverse();
    return;
  }
  if (warmingUp) {
    warmingUp = false;
    EnterMainMenuScreen();
    return;
  }
  // A link whose opener ended in failure (no browser) since the last frame.
  for (const std::string& url : Platform::takeFailedUrls()) noBrowserFor(url);
  followAtLiftOff();
  Universe::UpdatePositions();
  Universe::applyScaleAndRelativisticView();
}

namespace {
void goToCraft(SpaceCamera* cam, Spaceship* craft) {
  cam->setNewTarget(craft->spaceshipModelObject);
  constexpr float kViewingDistance = 400.0f;  // m: the whole stack on its pad
  if (cam->getDistaceFromTarget() > kViewingDistance) cam->zoom(std::cbrt(cam->getDistaceFromTarget() / kViewingDistance));
  cam->viewFromSide();
}
}  // namespace

void UniverseManager::followLaunchedCraft(Spaceship* craft) {
  craftToFollowAtLiftOff = nullptr;
  SpaceCamera* cam = Universe::spaceCameraComponent;
  if (!cam || !craft || !craft->spaceshipModelObject) return;
  if (Globals.date < craft->liftOffDate) {
    craftToFollowAtLiftOff = craft;
    return;
  }
  goToCraft(cam, craft);
}

// Runs before the universe update, so that the craft's first flying frame is
// already drawn from the camera that follows it.
void UniverseManager::followAtLiftOff() {
  Spaceship* craft = craftToFollowAtLiftOff;
  if (!craft) return;
  SpaceCamera* cam = Universe::spaceCameraComponent;
  if (!cam || !craft->spaceshipModelObject) {
    craftToFollowAtLiftOff = nullptr;
    return;
  }
  // The camera is handed back to the launch body until lift-off; anywhere
  // else, the user chose another view and keeps it.
  const SpaceObject* t = cam->targetComponent;
  const bool waiting = t == craft->originObject || t == craft->spaceshipObject;
  if (!waiting) {
    craftToFollowAtLiftOff = nullptr;
    return;
  }
  if (Globals.date < craft->liftOffDate) return;
  craftToFollowAtLiftOff = nullptr;
  // Time that jumped past the climb to the parking orbit leaves the camera
  // where the user watches: the craft is then far from the launch body.
  if (t != craft->spaceshipObject && Globals.date < craft->transitDate) goToCraft(cam, craft);
}

void UniverseManager::ChangeTimeDirection() { Globals.timeDirection = -Globals.timeDirection; }

void UniverseManager::SetTimeFastForward(bool status) {
  Globals.fastforward = status;
  if (!status) Globals.timeScale = 1;
}

void UniverseManager::MainScreenView(bool isMainScreenActive) { Globals.mainScreenView = isMainScreenActive; }

void UniverseManager::switchCinematicModeStatus() {
  const auto s = static_cast<int32_t>(Globals.cinematicModeStatus);
  Globals.cinematicModeStatus = s > static_cast<int32_t>(CinematicModeStatus::Active)
                                    ? CinematicModeStatus::Inactive
                                    : static_cast<CinematicModeStatus>(s + 1);
}

void UniverseManager::buttonPressed() { Globals.pressingButton = true; }
void UniverseManager::buttonReleased() { Globals.pressingButton = false; }

void UniverseManager::EnterObjectInfoScreen() {
  SpaceCamera* cam = Universe::spaceCameraComponent;
  SpaceObject* target = cam ? cam->targetComponent : nullptr;
  if (target && ObjectInfoCamera::instance)
    ObjectInfoCamera::instance->LoadObject(target->getSurfaceInstance());
  Globals.mainScreenView = false;
  showPanel(InterfaceManager::mainScreen, false);
  showPanel(InterfaceManager::objectInfoScreen, true);
  setCameraActive(Universe::mainCamera, false);
  setCameraActive(Universe::objectInfoCamera, true);
  setNodeActive(Universe::observableUniverse, false);
}

void UniverseManager::ExitObjectInfoScreen() {
  if (ObjectInfoCamera::instance) ObjectInfoCamera::instance->ClearObject();
  Globals.mainScreenView = true;
  showPanel(InterfaceManager::objectInfoScreen, false);
  showPanel(InterfaceManager::mainScreen, true);
  setCameraActive(Universe::objectInfoCamera, false);
  setCameraActive(Universe::mainCamera, true);
  setNodeActive(Universe::observableUniverse, true);
}

void UniverseManager::EnterMainMenuScreen() {
  if (MainMenuCamera::instance) MainMenuCamera::instance->ShowObjectAgain();
  setCameraActive(Universe::mainCamera, false);
  setCameraActive(Universe::mainMenuCamera, true);
  node()->setActive(false);
  Globals.mainScreenView = false;
}

void UniverseManager::ExitMainMenuScreen() {
  if (MainMenuCamera::instance) MainMenuCamera::instance->HideObject();
  Globals.mainScreenView = true;
  setCameraActive(Universe::mainMenuCamera, false);
  setCameraActive(Universe::mainCamera, true);
  node()->setActive(true);
}

void UniverseManager::EnterSpaceshipDesignScreen() {
  // Planning the next mission: the last one's lift-off no longer takes the camera.
  craftToFollowAtLiftOff = nullptr;
  showPanel(InterfaceManager::spaceshipDesignScreen, true);
  showPanel(InterfaceManager::mainScreen, false);
  Globals.mainScreenView = false;
  if (Universe::spaceshipManager) Universe::spaceshipManager->initSpaceshipDesign();
  if (DestinationStarDropdown::instance) DestinationStarDropdown::instance->SetCurrentSystem();
}

void UniverseManager::ExitProgram() { Engine::get().quit(); }


void UniverseManager::OpenWikipedia() {
  SpaceCamera* cam = Universe::spaceCameraComponent;
  if (cam && cam->targetComponent && !cam->targetComponent->encyclopediaUrl().empty())
    openLink(cam->targetComponent->encyclopediaUrl());
}

void UniverseManager::OpenNasaInfo() {
  SpaceCamera* cam = Universe::spaceCameraComponent;
  if (cam && cam->targetComponent && !cam->targetComponent->infoUrlNasa.empty())
    openLink(cam->targetComponent->infoUrlNasa);
}

void UniverseManager::enableSound() {
  Globals.soundEnabled = true;
  Engine::get().preferences().setInt("SoundEnabled", 1);
}

void UniverseManager::disableSound() {
  Globals.soundEnabled = false;
  Engine::get().preferences().setInt("SoundEnabled", 0);
}

std::string UniverseManager::screenshotPath(const std::string& folder, int64_t localTicks) {
  // Names handed out in this run: a capture is written with the next drawn
  // frame, so a second request in the same frame would not yet see the first file.
  static std::set<std::string> reserved;
  namespace fs = std::filesystem;
  // Named by the local time it was taken, to the second, e.g.
  // Screenshot_2027-01-04_21-05-33.png; a second one within the same second
  // gets _2, _3, ...
  const DateTime t = DateTime::clamp(localTicks);
  int year = 1, month = 1, day = 1;
  t.getDate(year, month, day);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", year, month, day, t.hour(), t.minute(),
                t.second());
  const std::string stem = std::string("Screenshot_") + stamp;
  std::string path = (fs::path(folder) / (stem + ".png")).string();
  for (int n = 2; fs::exists(path) || reserved.count(path); ++n)
    path = (fs::path(folder) / (stem + "_" + std::to_string(n) + ".png")).string();
  reserved.insert(path);
  return path;
}

void UniverseManager::takeScreenshot() {
  Engine& engine = Engine::get();
  const int64_t utc = engine.utcNowTicks();
  const int64_t local = utc + engine.localUtcOffsetSeconds(utc) * 10000000LL;
  const std::string folder = Platform::userDataDir();
  // The capture itself is written after the frame; a folder that cannot take
  // it (a file in its place, no right to write) is known now, and the user
  // must not be told the picture was stored.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0) {
    std::fprintf(stderr, "cosmodrome: cannot store screenshots in %s\n", folder.c_str());
    Globals.newMessageText = "Screenshot not stored: cannot write to " + folder;
    Globals.newMessage = true;
    return;
  }
  // The message waits for the file: the picture is written once this frame
  // is drawn, and a full disk shows only then.
  engine.captureScreenshot(screenshotPath(folder, local), [folder](bool stored, const std::string& error) {
    if (!stored) std::fprintf(stderr, "cosmodrome: screenshot not stored: %s\n", error.c_str());
    Globals.newMessageText = stored ? "Screenshot stored: " + folder : "Screenshot not stored: " + error;
    Globals.newMessage = true;
  });
}
