#include "camera/TimeFastForwardControl.h"

#include <algorithm>

#include "camera/SpaceCamera.h"
#include "missions/Spaceship.h"
#include "platform/widgets/Button.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "screens/UniverseManager.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

REGISTER_COMPONENT(TimeFastForwardControl);

namespace {
// Fast forward that ran to its event says where it stopped on the message
// line: the launch window it reached (its name and date), or the date. A
// window counts only when it was what fast forward ran to: one that passed
// long ago (while it ran to a launch) is not where it stopped.
void announceStop(bool towardsWindow) {
  const bool windowReached = towardsWindow && Globals.nextLaunchWindowDate != DateTime::MinValue() &&
                             Globals.nextLaunchWindowDate <= Globals.date && !Globals.launchWindowDestination.empty();
  if (windowReached)
    Globals.newMessageText = "快进停在发射窗口 " + Globals.launchWindowDestination + "，" +
                             Utils::dateToString(Globals.nextLaunchWindowDate);
  else
    Globals.newMessageText = "快进停在 " + Utils::dateToString(Globals.localDate);
  Globals.newMessage = true;
}

void setFastForward(bool on) {
  if (Universe::universeManager) {
    Universe::universeManager->SetTimeFastForward(on);
  } else {
    Globals.fastforward = on;
    if (!on) Globals.timeScale = 1;
  }
}
}  // namespace

void TimeFastForwardControl::awake() {
  fastForwardButtonInactive = node()->child(0);
  fastForwardButtonActive = node()->child(1);
  if (fastForwardButtonInactive) {
    fastForwardButtonInactive->setActive(false);
    if (auto* b = fastForwardButtonInactive->getComponent<Button>())
      b->onClick.addListener([] { setFastForward(true); });
  }
  if (fastForwardButtonActive) {
    fastForwardButtonActive->setActive(false);
    if (auto* b = fastForwardButtonActive->getComponent<Button>())
      b->onClick.addListener([] { setFastForward(false); });
  }
}

bool TimeFastForwardControl::spaceshipAllowsFastForward(const SpaceObject* target) {
  const Spaceship* s = target->spaceshipObject;
  if (s->freeFlightMode) return s->inStableTrajectory;
  return !s->currentTrajectory || s->currentTrajectory->endDate != DateTime::MaxValue();
}

int64_t TimeFastForwardControl::spaceshipWantedScale(const SpaceObject* target) {
  const Spaceship* s = target->spaceshipObject;
  if (s->freeFlightMode) {
    // Towards the nearer apsis: grows while it is far, shrinks as it comes.
    const bool periapsisFirst = s->periapsisDate < s->apoapsisDate;
    const DateTime p = periapsisFirst ? s->periapsisDate : s->apoapsisDate;
    const DateTime q = periapsisFirst ? s->apoapsisDate : s->periapsisDate;
    const int64_t b = p - Globals.date;
    const int64_t a = (q - p) - b;
    const int64_t w = std::min(a, b) / 10000000;
    if (w == 0) Globals.fastforward = false;
    return w;
  }
  // Towards the end of the current flight phase: the scale grows through
  // its first half and shrinks towards its end.
  const SpaceshipTrajectory* t = s->currentTrajectory;
  if (!t) return Globals.timeScale;
  const int64_t a = Globals.date - t->startDate;
  const int64_t b = t->endDate - Globals.date;
  return std::min(a, b) / 10000000;
}

bool TimeFastForwardControl::available(const SpaceObject* target) {
  const bool spaceship = target && target->objectType == spaceObjectType::SPACESHIP;
  if (Globals.timeDirection < 0) return false;
  if (!(Globals.timeToNextLaunch > 10000000 || Globals.nextLaunchWindowDate >= Globals.date || spaceship))
    return false;
  if (Globals.cinematicModeStatus == CinematicModeStatus::Full) return false;
  return !spaceship || !target->spaceshipObject || spaceshipAllowsFastForward(target);
}

int64_t TimeFastForwardControl::wantedScale(const SpaceObject* target) {
  if (target && target->objectType == spaceObjectType::SPACESHIP && target->spaceshipObject)
    return spaceshipWantedScale(target);
  if (Globals.timeToNextLaunch > 0) return Globals.timeToNextLaunch / 10000000;
  if (Globals.nextLaunchWindowDate > Globals.date)
    return (Globals.nextLaunchWindowDate - Globals.date) / 10000000;
  return Globals.timeScale;
}

void TimeFastForwardControl::update() {
  const SpaceCamera* cam = Universe::spaceCameraComponent;
  const SpaceObject* target = cam ? cam->targetComponent : nullptr;
  if (!available(target)) {
    if (fastForwardButtonInactive) fastForwardButtonInactive->setActive(false);
    if (fastForwardButtonActive) fastForwardButtonActive->setActive(false);
    if (Globals.fastforward) {
      Globals.timeScale = 1;
      // Arrived, rather than stopped by the user reversing time or hiding the controls.
      if (Globals.timeDirection >= 0 && Globals.cinematicModeStatus != CinematicModeStatus::Full)
        announceStop(towardsWindow);
    }
    Globals.fastforward = false;
    towardsWindow = false;
    return;
  }
  if (fastForwardButtonInactive) fastForwardButtonInactive->setActive(!Globals.fastforward);
  if (fastForwardButtonActive) fastForwardButtonActive->setActive(Globals.fastforward);
  if (!Globals.fastforward) {
    towardsWindow = false;
    return;
  }
  const bool spaceship = target && target->objectType == spaceObjectType::SPACESHIP && target->spaceshipObject;
  towardsWindow = !spaceship && Globals.timeToNextLaunch <= 0 && Globals.nextLaunchWindowDate > Globals.date;
  const int64_t W = wantedScale(target);
  if (Globals.timeScale < W)
    Universe::increaseTimeScale();
  else if (W < Globals.timeScale)
    Universe::reduceTimeScale();
}
