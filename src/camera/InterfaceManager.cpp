#include "camera/InterfaceManager.h"

#include <cstdio>

#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Text.h"
#include "universe/Globals.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(InterfaceManager);

Node* InterfaceManager::canvas = nullptr;
std::function<void()> InterfaceManager::enterMainMenu;
Node* InterfaceManager::mainScreen = nullptr;
Node* InterfaceManager::spaceshipDesignScreen = nullptr;
Node* InterfaceManager::spaceshipDetailsScreen = nullptr;
Node* InterfaceManager::objectInfoScreen = nullptr;
Node* InterfaceManager::mainMenuScreen = nullptr;
Node* InterfaceManager::creditsScreen = nullptr;
Node* InterfaceManager::tutorialsScreen = nullptr;
Node* InterfaceManager::configScreen = nullptr;
Node* InterfaceManager::askForRating = nullptr;
InterfaceManager* InterfaceManager::instance = nullptr;

void InterfaceManager::resetStatics() {
  canvas = mainScreen = spaceshipDesignScreen = spaceshipDetailsScreen = objectInfoScreen = nullptr;
  mainMenuScreen = creditsScreen = tutorialsScreen = configScreen = askForRating = nullptr;
  instance = nullptr;
}

namespace {
// A node whose layout rectangle covers its whole parent.
RectTransform* stretchOverParent(Node* n) {
  auto* rect = n->getComponent<RectTransform>();
  if (!rect) rect = n->addComponent<RectTransform>();
  rect->pivot = Vector2(0.5f, 0.5f);
  rect->stretchToParent();
  return rect;
}
}  // namespace

void InterfaceManager::awake() {
  instance = this;
  canvas = node();
  Node** panels[] = {&mainScreen,       &spaceshipDesignScreen, &spaceshipDetailsScreen,
                     &objectInfoScreen, &mainMenuScreen,        &creditsScreen,
                     &tutorialsScreen,  &configScreen,          &askForRating};
  for (int i = 0; i < 9; ++i) *panels[i] = canvas->child(i);
  if (!mainScreen || !spaceshipDesignScreen) {
    std::fprintf(stderr, "InterfaceManager: %s needs its nine screen panels as children\n",
                 canvas->path().c_str());
    return;
  }

  buildSliders();
}

void InterfaceManager::buildSliders() {
  Engine& engine = Engine::get();
  const int w = engine.screenWidth(), h = engine.screenHeight();
  builtWidth_ = w;
  builtHeight_ = h;
  Globals.FONT_SIZE = w / 50;
  for (Node* old : {timeSliderParent, deltaVSliderParent})
    if (old) old->destroy();
  timeSlider = std::make_shared<LogarithmicSlider>();
  deltaVSlider = std::make_shared<LogarithmicSlider>();
  timeSliderActive = deltaVSliderActive = true;
  timeSliderParent = mainScreen->addChild("Time Slider");
  timeSliderParent->layer = mainScreen->layer;
  stretchOverParent(timeSliderParent);
  timeSlider->initSlider(0, h, w, 2 * Globals.FONT_SIZE, 1, 1e8, true, timeSliderParent, Colors::cyan);

  deltaVSliderParent = spaceshipDesignScreen->addChild("Delta-v Slider");
  deltaVSliderParent->layer = spaceshipDesignScreen->layer;
  deltaVSliderParent->setLocalPosition(Vector3(0.0f));
  deltaVSliderParent->setLocalScale(1.0f);
  rectTransfromSpaceshipDesign = stretchOverParent(deltaVSliderParent);
  deltaVSlider->initSlider(0, h / 2, w, 2 * Globals.FONT_SIZE, 1, 3e8, false, deltaVSliderParent,
                           Colors::white);
}

// The panels go with the canvas; nothing may keep pointing at them.
void InterfaceManager::onDestroy() {
  if (instance == this) resetStatics();
}

bool InterfaceManager::timeSliderShown() const {
  return mainScreen && mainScreen->activeInHierarchy() &&
         Globals.cinematicModeStatus != CinematicModeStatus::Full;
}

bool InterfaceManager::deltaVSliderShown() const {
  // An open drop-down list lies over the slider's place: the slider, drawn on
  // the screen after the widgets, is put away until the list closes.
  return spaceshipDesignScreen && spaceshipDesignScreen->activeInHierarchy() && SpaceshipDesignScreen::deltaV > 0 &&
         !Dropdown::anyExpanded();
}

void InterfaceManager::update() {
  if (!mainScreen) return;
  const Engine& engine = Engine::get();
  if (engine.screenWidth() != builtWidth_ || engine.screenHeight() != builtHeight_) buildSliders();
  const bool wantTime = timeSliderShown();
  const bool wantDeltaV = deltaVSliderShown();
  checkTouchInput();
  if (wantTime != timeSliderActive) {
    timeSliderActive = wantTime;
    timeSlider->setActive(wantTime);
  }
  if (wantDeltaV != deltaVSliderActive) {
    deltaVSliderActive = wantDeltaV;
    deltaVSlider->setActive(wantDeltaV);
  }
  if (deltaVSliderActive) deltaVSlider->setSliderValue(SpaceshipDesignScreen::deltaV);
  if (mainScreen->activeInHierarchy() && !Globals.showingAd) {
    if (static_cast<double>(Globals.timeScale) != timeSlider->getSliderValue())
      timeSlider->setSliderValue(static_cast<double>(Globals.timeScale));
  }
  if (timeSliderParent && !timeSliderParent->activeSelf()) {
    std::fprintf(stderr, "时间缩放UI被关闭\n");
    timeSliderParent->setActive(true);
  }
}

void InterfaceManager::setTimeScale(int64_t newTimeScale) { Globals.timeScale = newTimeScale; }

void InterfaceManager::setDeltaV(double newDeltaV) {
  // The designer clamps the request; the slider shows what it accepted.
  SpaceshipDesignScreen::deltaV = newDeltaV;
  if (Universe::spaceshipDesign) Universe::spaceshipDesign->calculateTravelParameters();
  deltaVSlider->setSliderValue(SpaceshipDesignScreen::deltaV);
}

void InterfaceManager::ButtonPressed() { Globals.pressingButton = true; }

void InterfaceManager::pressAt(float px, float py) {
  if (Dropdown::anyExpanded()) return;  // the open list takes the press
  if (timeSliderShown() && timeSlider->checkSlider(px, py)) {
    timeSlider->setSlider(px);
    setTimeScale(static_cast<int64_t>(timeSlider->getSliderValue()));
    Globals.movingSlider = true;
  } else if (deltaVSliderShown() && deltaVSlider->checkSlider(px, py)) {
    deltaVSlider->setSlider(px);
    setDeltaV(deltaVSlider->getSliderValue());
    Globals.movingSlider = true;
  }
}

void InterfaceManager::dragTo(float px) {
  if (timeSliderShown()) {
    timeSlider->setSlider(px);
    setTimeScale(static_cast<int64_t>(timeSlider->getSliderValue()));
  }
  if (deltaVSliderShown()) {
    deltaVSlider->setSlider(px);
    setDeltaV(deltaVSlider->getSliderValue());
  }
}

void InterfaceManager::releasePointer() {
  Globals.movingSlider = false;
  Globals.pressingButton = false;
}

void InterfaceManager::checkTouchInput() {
  Input& in = Engine::get().input();
  if (Globals.mainScreenView && in.backPressed()) {
    if (mainScreen) mainScreen->setActive(false);
    if (enterMainMenu) enterMainMenu();
    if (mainMenuScreen) mainMenuScreen->setActive(true);
    Globals.pressingButton = false;
    Globals.movingSlider = false;
    return;
  }
  if (in.touchCount() == 1 || (in.touchCount() > 0 && Globals.movingSlider)) {
    const Touch& t = in.getTouch(0);
    switch (t.phase) {
      case TouchPhase::Began:
        pressAt(t.position.x, t.position.y);
        break;
      case TouchPhase::Moved:
        if (Globals.movingSlider) dragTo(t.position.x);
        break;
      case TouchPhase::Ended:
        releasePointer();
        break;
      default:
        break;
    }
  }
  const Vector2 m = in.mousePosition();
  if (in.mouseButtonDown())
    pressAt(m.x, m.y);
  else if (in.mouseButton() && Globals.movingSlider)
    dragTo(m.x);
  if (in.mouseButtonUp()) releasePointer();
}
