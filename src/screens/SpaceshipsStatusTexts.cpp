#include "screens/SpaceshipsStatusTexts.h"

#include "camera/SpaceCamera.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/widgets/Text.h"
#include "screens/PanelText.h"
#include "spacecraft/FreeFlightButton.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

REGISTER_COMPONENT(SpaceshipsStatusTexts);

namespace {
// Below this a free-flight apsis distance from the target is a real value
// (the record starts both at a far larger placeholder).
constexpr float kNoApsisDistance = 4.4e26f;

Text* textOf(Node* n) { return n ? n->getComponent<Text>() : nullptr; }
void set(Text* t, const std::string& s) {
  if (t) t->text = s;
}
std::string nodeName(const SpaceObject* o) { return o && o->node() ? o->node()->name : std::string(); }
}  // namespace

void SpaceshipsStatusTexts::awake() {
  textSelectedSpaceship = textOf(node()->child(0));
  textNextLaunchLine1 = textOf(node()->child(1));
  textNextLaunchLine2 = textOf(node()->child(2));
  textMinDistance = textOf(node()->child(3));
  spaceshipLabel = node()->child(4);
  if (spaceshipLabel) spaceshipLabel->setActive(false);
}

const Spaceship* SpaceshipsStatusTexts::nextLaunch(int64_t* ticksUntil) {
  const SpaceshipList* fleet = Universe::spaceshipList;
  const Spaceship* best = nullptr;
  int64_t bestTicks = 0;
  for (int i = 0; fleet && i < fleet->nSpaceships; ++i) {
    const Spaceship* s = fleet->spaceship(i);
    if (!s || s->spaceshipModelType == SpaceshipModelType::ArtificialSatellite) continue;
    const int64_t dt = s->liftOffDate.ticks - Globals.date.ticks;
    if (dt > 0 && (!best || dt < bestTicks)) {
      best = s;
      bestTicks = dt;
    }
  }
  if (ticksUntil) *ticksUntil = best ? bestTicks : 0;
  return best;
}

void SpaceshipsStatusTexts::update() {
  if (!Universe::spaceshipList) return;
  const SpaceCamera* cam = Universe::spaceCameraComponent;
  const SpaceObject* target = cam ? cam->targetComponent : nullptr;
  const Spaceship* followed = target && target->objectType == spaceObjectType::SPACESHIP &&
                                      Globals.cinematicModeStatus == CinematicModeStatus::Inactive
                                  ? target->spaceshipObject
                                  : nullptr;
  if (followed) {
    set(textSelectedSpaceship, Utils::dateToString(followed->spaceshipDate));
    if (spaceshipLabel) spaceshipLabel->setActive(true);
  } else {
    set(textSelectedSpaceship, "");
    if (spaceshipLabel) spaceshipLabel->setActive(false);
  }

  int64_t ticks = 0;
  const Spaceship* next = nextLaunch(&ticks);
  if (Globals.cinematicModeStatus != CinematicModeStatus::Full) {
    set(textNextLaunchLine1, "");
    set(textNextLaunchLine2, "");
    set(textMinDistance, "");
  }
  if (followed && followed->freeFlightMode)
    freeFlight(*followed);
  else
    launches(next, ticks);
  Globals.timeToNextLaunch = ticks;
  // The list of free-flight craft opens over the right-hand column where
  // these lines stand: while it is open they give way.
  if (FreeFlightButton::instance && FreeFlightButton::instance->freeFlightSelected) {
    set(textNextLaunchLine1, "");
    set(textNextLaunchLine2, "");
    set(textMinDistance, "");
  }
}

void SpaceshipsStatusTexts::freeFlight(const Spaceship& s) {
  if (Globals.selectSpaceshipTarget) {
    set(textNextLaunchLine1, "<color=red>选择目标</color>");
    set(textNextLaunchLine2, "");
    set(textMinDistance, "");
    return;
  }
  const SpaceObject* G = s.destinationObject;
  const std::string L = G ? PanelText::labelText(G) : "";
  if (G == s.getParent()) {
    set(textNextLaunchLine1, "<color=green>目标: " + L + "</color>");
    set(textNextLaunchLine2, "");
    set(textMinDistance, "");
    return;
  }
  set(textNextLaunchLine1, "<color=yellow>目标: " + L + "</color>");
  set(textNextLaunchLine2, "<color=yellow>距离: " + Utils::distanceToString(s.distanceFromTarget) + "</color>");
  if (s.distanceAtPeriapsis < kNoApsisDistance || s.distanceAtApoapsis < kNoApsisDistance) {
    if (s.distanceAtApoapsis < s.distanceAtPeriapsis)
      set(textMinDistance, "在远地点的距离:\n   " + Utils::distanceToString(s.distanceAtApoapsis));
    else
      set(textMinDistance, "在近地点的距离:\n   " + Utils::distanceToString(s.distanceAtPeriapsis));
  }
}

void SpaceshipsStatusTexts::launches(const Spaceship* next, int64_t ticks) {
  if (next) {
    set(textNextLaunchLine1, "下次发射 " + Utils::timeToString(ticks / DateTime::TicksPerSecond));
    set(textNextLaunchLine2, "从 " + nodeName(next->originObject) + " 到 " + nodeName(next->destinationObject));
    set(textMinDistance, "");
  } else if (Globals.cinematicModeStatus != CinematicModeStatus::Inactive) {
    set(textNextLaunchLine1, "");
    set(textNextLaunchLine2, "");
    set(textMinDistance, "");
  } else if (Globals.date < Globals.nextLaunchWindowDate) {
    const int64_t s = (Globals.nextLaunchWindowDate.ticks - Globals.date.ticks) / DateTime::TicksPerSecond;
    set(textNextLaunchLine1, "发射窗口 " + Utils::timeToString(s));
    set(textNextLaunchLine2, "从 " + Globals.launchWindowDestination);
    set(textMinDistance, "");
  } else if (Globals.date < Globals.nextLaunchWindowEnd) {
    set(textNextLaunchLine1, "<color=green>发射窗口 " + Globals.launchWindowDestination + "</color>");
    set(textNextLaunchLine2, "");
    set(textMinDistance, "");
  } else {
    set(textNextLaunchLine1, "");
    set(textNextLaunchLine2, "");
    const SpaceCamera* cam = Universe::spaceCameraComponent;
    if (Globals.timeDirection > 0 && cam && cam->targetComponent)
      Utils::calculateNextLaunchWindow(cam->targetComponent);
  }
}
