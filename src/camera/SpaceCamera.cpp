#include "camera/SpaceCamera.h"

#include <algorithm>
#include <cmath>

#include "missions/Spaceship.h"
#include "platform/core/Audio.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/widgets/EventSystem.h"
#include "platform/core/Input.h"
#include "platform/render/Lines.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "spacecraft/FreeFlight.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

REGISTER_COMPONENT(SpaceCamera);

namespace {
constexpr double kHalfPi = 1.5707963267948966;
constexpr float kPi = 3.14159265f;
// Below this distance from a single-star system a second tap goes to its star.
constexpr float kSingleStarRetargetDistance = 1.496e14f;
constexpr float kGlideArrival = 0.1f;  // metres
constexpr float kMinPinch = 10.0f;     // pixels

// ---- spacecraft targets
bool isSpaceship(const SpaceObject* o) { return o && o->objectType == spaceObjectType::SPACESHIP; }
// The target is a spacecraft flown by hand.
bool inFreeFlight(const SpaceObject* o) {
  return isSpaceship(o) && o->spaceshipObject && o->spaceshipObject->freeFlightMode;
}
// The target is a spacecraft flying a planned mission.
bool onMission(const SpaceObject* o) { return isSpaceship(o) && o->spaceshipObject && !inFreeFlight(o); }
// The tapped body becomes the destination of the free-flying target.
void setSpaceshipDestination(SpaceObject* craft, Node* body) { FreeFlight::setDestination(craft, body); }

void setActive(Node* n, bool active) {
  if (n) n->setActive(active);
}
}  // namespace

int64_t SpaceCamera::now() {
  // The clock stamps every frame; without it (tools, tests that do not run the
  // clock) the engine's own clock stands in.
  return Globals.newTime != 0 ? Globals.newTime : Engine::get().utcNowTicks();
}

Camera* SpaceCamera::camera() const { return node() ? node()->getComponent<Camera>() : nullptr; }

void SpaceCamera::awake() {
  Universe::mainCamera = node();
  Universe::mainCameraComponent = camera();
  Universe::spaceCameraComponent = this;
  VectorLine::setCamera3D(Universe::mainCameraComponent);
  directionArrow = node()->child(0);
  artificialHorizon = node()->child(1);
  spaceshipControlsCamera = node()->child(2);
  cockpit = node()->child(3);
  music = node()->getComponent<AudioSource>();
}

void SpaceCamera::onDestroy() {
  if (Universe::spaceCameraComponent == this) {
    Universe::spaceCameraComponent = nullptr;
    Universe::mainCamera = nullptr;
    Universe::mainCameraComponent = nullptr;
    if (VectorLine::camera3D() == camera()) VectorLine::setCamera3D(nullptr);
  }
}

void SpaceCamera::update() { updateMusic(); }

void SpaceCamera::updateMusic() {
  if (!music) return;
  const bool playing = music->isPlaying();
  if (Globals.soundEnabled && !playing) music->play();
  else if (!Globals.soundEnabled && playing) music->stop();
}

// ---------------------------------------------------------------- placement

void SpaceCamera::placeCamera() {
  if (!node()) return;
  const double d = distanceFromTarget;
  const double alt = static_cast<double>(angle_alt) + kHalfPi;
  const double az = angle_az;
  node()->setPosition(orbitFrame_ * Vector3(static_cast<float>(d * std::cos(az) * std::sin(alt)),
                                            static_cast<float>(d * std::cos(alt)),
                                            static_cast<float>(d * std::sin(az) * std::sin(alt))));
}

void SpaceCamera::placeAndLook() {
  placeCamera();
  if (node()) node()->lookAt(cameraOffset, orbitFrame_ * Vector3(0, 1, 0));
}

namespace {
// The body a craft flies about, and how high above its surface the craft
// is in shares of its radius; none for other targets.
SpaceObject* groundOf(const SpaceObject* t, Node* target, double& height) {
  if (!isSpaceship(t) || !target) return nullptr;
  SpaceObject* b = t->parentSpaceObject;
  if (!b || !b->node() || !(b->radius > 0.0f) ||
      (b->objectType != spaceObjectType::PLANET && b->objectType != spaceObjectType::SATELLITE))
    return nullptr;
  const double metres = glm::length(glm::dvec3(target->localPosition()) - glm::dvec3(b->node()->localPosition()));
  height = metres / b->radius - 1.0;
  return b;
}

// The shortest turn that takes unit `from` to unit `to`.
Quaternion turnBetween(const Vector3& from, const Vector3& to) {
  const float c = glm::dot(from, to);
  if (c < -0.9999f) {
    Vector3 axis = glm::cross(from, Vector3(1, 0, 0));
    if (glm::length(axis) < 1e-3f) axis = glm::cross(from, Vector3(0, 0, 1));
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  return glm::rotation(from, to);
}

// Below this height (shares of the radius: the top of the lift-off) the
// frame is the local vertical's; it turns back to the universe's by twice it.
constexpr double kLocalFrameHeight = 0.0156786;
}  // namespace

void SpaceCamera::updateOrbitFrame() {
  double height = 0.0;
  SpaceObject* body = groundOf(targetComponent, target, height);
  if (!body || height > 2.0 * kLocalFrameHeight) {
    if (body && node() && glm::length(frameUp_) > 0.0f) {
      // Leaving the frame: the same place, in the universe's angles (a
      // fast-forwarded climb may cross the whole blend in one frame).
      const Vector3 v = node()->position();
      const float dist = glm::length(v);
      if (dist > 0.0f) {
        angle_az = std::atan2(v.z, v.x);
        angle_alt = static_cast<float>(kHalfPi) - std::acos(std::clamp(-v.y / dist, -1.0f, 1.0f));
      }
    }
    if (restoreAltitude_ && body) {
      // Out of the side view's frame: back to the elevation of before, eased.
      restoreAltitude_ = false;
      turnTo(restoreAlt_, angle_az);
    }
    orbitFrame_ = Quaternion(1, 0, 0, 0);
    frameUp_ = Vector3(0.0f);
    return;
  }
  Vector3 up = target->localPosition() - body->node()->localPosition();
  if (!(glm::length(up) > 0.0f)) return;
  up = glm::normalize(up);
  // Carried along from the last vertical (not rebuilt from the universe's
  // axes), so it has no turn of its own anywhere on the globe.
  localFrame_ = glm::length(frameUp_) > 0.0f ? glm::normalize(turnBetween(frameUp_, up) * localFrame_)
                                              : turnBetween(Vector3(0, 1, 0), up);
  // Single-precision turns add up over thousands of frames: the frame's y is
  // set on the vertical again every frame.
  localFrame_ = glm::normalize(turnBetween(glm::normalize(localFrame_ * Vector3(0, 1, 0)), up) * localFrame_);
  const bool fresh = glm::length(frameUp_) == 0.0f;
  frameUp_ = up;
  const float w = static_cast<float>(std::clamp((2.0 * kLocalFrameHeight - height) / kLocalFrameHeight, 0.0, 1.0));
  orbitFrame_ = glm::slerp(Quaternion(1, 0, 0, 0), localFrame_, w);
  if (fresh && node()) {
    // Entering the frame: the same place, in its angles.
    const Vector3 v = glm::inverse(orbitFrame_) * node()->position();
    const float dist = glm::length(v);
    if (dist > 0.0f) {
      angle_az = std::atan2(v.z, v.x);
      angle_alt = static_cast<float>(kHalfPi) - std::acos(std::clamp(-v.y / dist, -1.0f, 1.0f));
    }
  }
}

void SpaceCamera::viewFromSide() {
  // The elevation to come back to, over the universe's plane wherever the
  // camera is circling: the one before the first call (a pending side view
  // calls again every frame), or the ordinary one looking down on the orbit
  // plane if the camera was already nearly level.
  if (!sideViewPending_) {
    constexpr float kLevel = 0.1745329f;  // 10 degrees
    float alt = angle_alt;
    const Vector3 v = node() ? node()->position() : Vector3(0.0f);
    if (glm::length(v) > 0.0f)
      alt = static_cast<float>(kHalfPi) - std::acos(std::clamp(-v.y / glm::length(v), -1.0f, 1.0f));
    restoreAlt_ = std::fabs(alt) < kLevel ? -0.7853982f : alt;
    restoreAltitude_ = true;
  }
  updateOrbitFrame();
  // A craft waiting for its lift-off may not stand on its pad yet: the view
  // is set from the side as soon as it does.
  sideViewPending_ = glm::length(frameUp_) == 0.0f;
  if (sideViewPending_) return;
  // The camera's angles put it below the target's plane for a positive
  // altitude: a small negative one lifts it a few degrees over the craft.
  constexpr float kAboveCraft = -0.08f;
  angle_alt = kAboveCraft;
  angle_az = 0.0f;
  double height = 0.0;
  const SpaceObject* body = groundOf(targetComponent, target, height);
  const SpaceObject* star = body ? body->parentStar : nullptr;
  if (star && star->node()) {
    const Vector3 sun = glm::inverse(orbitFrame_) * (star->node()->localPosition() - target->localPosition());
    if (sun.x != 0.0f || sun.z != 0.0f) angle_az = std::atan2(sun.z, sun.x);
  }
  placeAndLook();
}

Vector3 SpaceCamera::getCameraPosition() const { return node() ? node()->position() : Vector3(0.0f); }

void SpaceCamera::setOrientation(float alt, float az) {
  angle_alt = alt;
  angle_az = az;
  // Turned to the target at once: a view set up before its first frame would
  // otherwise show that frame still looking the way the camera looked before.
  placeAndLook();
}

void SpaceCamera::turnTo(float alt, float az) {
  turnAlt_ = std::clamp(alt, -ALTITUDE_LIMIT, ALTITUDE_LIMIT);
  turnAz_ = az;
  turning_ = true;
}

void SpaceCamera::updateTurn() {
  if (!turning_) return;
  const float fps = std::clamp(Globals.fps, 1.0f, 100.0f);
  // Eased: a quarter of the way per tenth of a second, whatever the frame rate.
  const float k = 1.0f - std::exp(-2.8768207f / fps);
  float daz = std::remainder(turnAz_ - angle_az, 2.0f * kPi);
  const float dalt = turnAlt_ - angle_alt;
  if (std::fabs(daz) < 1e-3f && std::fabs(dalt) < 1e-3f) {
    angle_alt = turnAlt_;
    angle_az += daz;
    turning_ = false;
    return;
  }
  angle_alt += k * dalt;
  angle_az += k * daz;
}

void SpaceCamera::rotateCamera(float alt, float az) {
  turning_ = false;
  restoreAltitude_ = false;
  float a = angle_alt - 0.95f * alt;
  const float z = angle_az - 0.95f * az;
  if (a >= kPi / 2) a = ALTITUDE_LIMIT;
  else if (a <= -kPi / 2) a = -ALTITUDE_LIMIT;
  angle_alt = a;
  angle_az = z;
  placeAndLook();
}

// ---------------------------------------------------------------- zoom

float SpaceCamera::getMinDistance() const {
  if (!targetComponent) return 0.0f;
  return targetComponent->radius * MIN_DISTANCE_RADIUS * Globals.Scale;
}

void SpaceCamera::zoom(float zoomFactor) {
  float D = distanceFromTarget / (zoomFactor * zoomFactor * zoomFactor);
  distanceFromTarget = Constants::DefaultCameraDistance;
  const float m = getMinDistance();
  if (D < m) {
    D = m;
  } else {
    MaxDistance = Globals.config_galaxies ? MAX_DISTANCE_GALAXIES : MAX_DISTANCE_NO_GALAXIES;
    if (D > MaxDistance * Globals.Scale) D = MaxDistance * Globals.Scale;
  }
  // A body without a radius (or a factor of zero) must not zero or poison the
  // world scale: every position on screen is divided by it.
  if (D > 0 && std::isfinite(D)) Globals.Scale = Globals.Scale / (D / Constants::DefaultCameraDistance);
  if (target) Universe::centerAroundTarget(target);
}

void SpaceCamera::zoomMax() {
  if (!targetComponent || targetComponent->radius <= 0) return;
  Globals.Scale = distanceFromTarget / (MIN_DISTANCE_RADIUS * targetComponent->radius);
  Universe::centerAroundTarget(target);
}

void SpaceCamera::zoomCockpit() {
  if (!target) return;
  Globals.Scale = distanceFromTarget / COCKPIT_DISTANCE;
  Universe::centerAroundTarget(target);
  if (onMission(targetComponent)) {
    tmp_angle_alt = angle_alt;
    tmp_angle_az = angle_az;
    angle_alt = 0;
    angle_az = 0;
  }
}

void SpaceCamera::exitCockpitMode() {
  if (onMission(targetComponent)) {
    angle_alt = tmp_angle_alt;
    angle_az = tmp_angle_az;
  }
}

void SpaceCamera::correctCameraDistance() {
  if (Globals.Scale >= Constants::MaxScale) {
    distanceFromTarget *= Constants::MaxScale / Globals.Scale;
    Globals.Scale = Constants::MaxScale;
  } else if (distanceFromTarget < Constants::DefaultCameraDistance) {
    Globals.Scale *= Constants::DefaultCameraDistance / distanceFromTarget;
    distanceFromTarget = Constants::DefaultCameraDistance;
  }
}

// ---------------------------------------------------------------- targets

void SpaceCamera::init(Node* targetObject, float distance) {
  sideViewPending_ = false;
  restoreAltitude_ = false;
  distanceFromTarget = distance;
  target = targetObject;
  targetComponent = targetObject ? targetObject->getComponent<SpaceObject>() : nullptr;
  zoom(1);
  Globals.brigtestObjectMagnitude = Universe::calculateBrightestObjectMagnitude();
}

void SpaceCamera::setNewTarget(Node* newTarget) {
  if (!newTarget) return;
  sideViewPending_ = false;
  restoreAltitude_ = false;
  target = newTarget;
  targetComponent = newTarget->getComponent<SpaceObject>();
  zoom(1);
  Utils::calculateNextLaunchWindow(targetComponent);
}

void SpaceCamera::selectNewTarget(Node* newTarget) {
  if (!newTarget) return;
  sideViewPending_ = false;
  restoreAltitude_ = false;
  turning_ = false;
  if (newTarget == target) {
    // A second tap on a lone star's system goes on to the star when there is
    // nothing else to look at from here: the camera is already inside the
    // system's neighbourhood, or the system has no planets at all.
    if (targetComponent && targetComponent->objectType == spaceObjectType::STAR_SYSTEM &&
        targetComponent->nChildren == 1) {
      SolarSystem* system = Universe::getSolarSystem(targetComponent->solarSystemIndex());
      const bool near = distanceFromTarget < Globals.Scale * kSingleStarRetargetDistance;
      const bool empty = system && system->getTotalPlanets() == 0;
      if (system && !system->stars.empty() && system->stars[0].starObject && (near || empty)) {
        target = system->stars[0].starObject;
        targetComponent = system->stars[0].starComponent;
      }
    }
    doubleClick = true;
  } else {
    target = newTarget;
    targetComponent = newTarget->getComponent<SpaceObject>();
    Utils::calculateNextLaunchWindow(targetComponent);
  }
  Globals.movingCamera = true;
}

// ---------------------------------------------------------------- input

void SpaceCamera::tap(Vector2 position) {
  Node* body = Universe::FindNearestObject(position);
  if (!body) return;
  if (Globals.selectSpaceshipTarget) {
    setSpaceshipDestination(targetComponent, body);
    Globals.selectSpaceshipTarget = false;
    return;
  }
  selectNewTarget(body);
}

void SpaceCamera::drag(Vector2 position) {
  const float dx = position.x - posx;
  const float dy = position.y - posy;
  posx = position.x;
  posy = position.y;
  rotateCamera(dy / -200.0f, dx / 200.0f);
  Globals.selectedLagrangePoint = LagrangePoint::None;
}

void SpaceCamera::checkTouchInput() {
  Input& in = Engine::get().input();
  if (Globals.movingSlider || Globals.pressingButton || !Globals.mainScreenView) {
    // A press that a button, the slider or another screen took belongs to
    // them up to its release: a button lets go in the event pass of the
    // release frame, before the camera runs, and its release must not come
    // through as a tap on the view (which would pick the body nearest the
    // button, or zoom in on the target).
    if (in.mouseButtonDown() || in.mouseButton()) pressOnInterface = true;
    for (int i = 0; i < in.touchCount(); ++i)
      if (in.getTouch(i).phase == TouchPhase::Began) pressOnInterface = true;
    return;
  }
  const int64_t t = now();

  if (in.touchCount() == 1) {
    const Touch& touch = in.getTouch(0);
    if (touch.phase == TouchPhase::Began) pressOnInterface = EventSystem::isPointerOverUI(touch.position);
    const bool ownTouch = !pressOnInterface;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) pressOnInterface = false;
    if (ownTouch) {
      switch (touch.phase) {
        case TouchPhase::Began:
          posx = touch.position.x;
          posy = touch.position.y;
          Globals.timeClickTicks = t;
          break;
        case TouchPhase::Moved:
          if (t - Globals.timeClickTicks >= TIME_DRAG_TICKS) drag(touch.position);
          break;
        case TouchPhase::Ended:
          if (t - Globals.timeClickTicks < TIME_DRAG_TICKS) tap(touch.position);
          break;
        default:
          break;
      }
    }
  } else if (in.touchCount() == 2) {
    Globals.selectedLagrangePoint = LagrangePoint::None;
    const Touch& a = in.getTouch(0);
    const Touch& b = in.getTouch(1);
    const float previous = std::max(kMinPinch, glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition)));
    const float current = std::max(kMinPinch, glm::length(a.position - b.position));
    if (!Globals.cockpitMode) zoom(current / previous);
  }

  // Mouse and keys, after the touches of the same frame.
  if (in.keyDown(Key::A)) Vaz -= AZIMUTH_KEY_STEP;
  else if (in.keyDown(Key::D)) Vaz += AZIMUTH_KEY_STEP;
  else if (in.keyDown(Key::W)) Vzoom += ZOOM_KEY_STEP;
  else if (in.keyDown(Key::S)) Vzoom -= ZOOM_KEY_STEP;

  const Vector2 mouse = in.mousePosition();
  if (in.mouseButtonDown()) {
    pressOnInterface = EventSystem::isPointerOverUI(mouse);
    posx = mouse.x;
    posy = mouse.y;
    Globals.timeClickTicks = t;
  }
  if (!pressOnInterface) {
    if (in.mouseButton()) {
      Globals.selectedLagrangePoint = LagrangePoint::None;
      if (t - Globals.timeClickTicks >= TIME_DRAG_TICKS) drag(mouse);
    }
    if (in.mouseButtonUp() && t - Globals.timeClickTicks < TIME_DRAG_TICKS) tap(mouse);
  }
  if (in.mouseButtonUp()) pressOnInterface = false;

  const float wheel = in.mouseWheel();
  if (wheel != 0 && !EventSystem::isPointerOverUI(mouse)) {
    Globals.selectedLagrangePoint = LagrangePoint::None;
    const float s = std::clamp(wheel, -10.0f, 10.0f);
    if (!Globals.cockpitMode) {
      const float f = s / 50.0f + 1.0f;
      zoom(f * f * f);
    }
  }
}

// ---------------------------------------------------------------- per frame

void SpaceCamera::updateInstruments() {
  const bool show = inFreeFlight(targetComponent) && Globals.cinematicModeStatus == CinematicModeStatus::Inactive;
  setActive(directionArrow, show);
  setActive(artificialHorizon, show);
  setActive(spaceshipControlsCamera, show);
}

void SpaceCamera::updateGlide() {
  const float fps = std::clamp(Globals.fps, 1.0f, 100.0f);
  const int64_t elapsed = now() - Globals.timeClickTicks;
  if (doubleClick) {
    zoom(1.0f + std::exp(-9.2103405f / fps) / 5.0f);
    const float m = getMinDistance();
    if (elapsed > DOUBLE_CLICK_ZOOM_TICKS || distanceFromTarget <= m) {
      distanceFromTarget = m;
      Globals.movingCamera = false;
      doubleClick = false;
    }
    Universe::centerAroundPosition(target->position());
    return;
  }
  Vector3 p = target->localPosition();
  const float length = glm::length(p);
  if (length == 0.0f) {
    Globals.movingCamera = false;
    return;
  }
  if (elapsed > MOVEMENT_TIMEOUT || length < kGlideArrival) {
    Globals.movingCamera = false;
  } else {
    p *= std::sqrt(1.0f - std::exp(-2.3025851f / fps));
  }
  const Vector3 v = glm::inverse(orbitFrame_) * (getCameraPosition() - p * Globals.Scale);
  const float dist = glm::length(v);
  if (dist > 0) {
    distanceFromTarget = dist;
    angle_az = std::atan2(v.z, v.x);
    angle_alt = static_cast<float>(kHalfPi) - std::acos(std::clamp(-v.y / dist, -1.0f, 1.0f));
  }
  Universe::centerAroundPosition(p);
  if (distanceFromTarget > Constants::DefaultCameraDistance) {
    Globals.Scale *= Constants::DefaultCameraDistance / distanceFromTarget;
    distanceFromTarget = Constants::DefaultCameraDistance;
  }
}

void SpaceCamera::updateCockpitView() {
  Globals.brigtestObjectMagnitude = Constants::ThresholdApparentMagnitude;
  Node* self = node();
  self->setPosition(Vector3(0.0f));
  Node* model = target;
  if (inFreeFlight(targetComponent) || !model) {
    self->lookAt(Vector3(-1, 0, 0), Vector3(0, 1, 0));
  } else {
    self->lookAt(model->forward(), model->up());
  }
  self->rotate(Vector3(-angle_alt * Math::Rad2Deg, -angle_az * Math::Rad2Deg, 0.0f));
  if (cockpit) {
    cockpit->setActive(true);
    if (model) cockpit->lookAt(model->forward(), model->up());
  }
}

void SpaceCamera::UpdateCameraPosition() {
  checkTouchInput();
  if (target) {
    updateInstruments();
    if (Globals.movingCamera) {
      updateGlide();
    } else {
      const bool lagrangeBody = targetComponent && (targetComponent->objectType == spaceObjectType::PLANET ||
                                                    targetComponent->objectType == spaceObjectType::SATELLITE);
      Vector3 L(0.0f);
      if (Globals.selectedLagrangePoint != LagrangePoint::None && lagrangeBody)
        L = targetComponent->getLagrangePoint(static_cast<int>(Globals.selectedLagrangePoint));
      const float lengthL = glm::length(L);
      if (lengthL > 0) {
        turning_ = false;
        angle_az = std::atan2(L.z, L.x);
        angle_alt = static_cast<float>(kHalfPi) - std::acos(std::clamp(-L.y / lengthL, -1.0f, 1.0f));
        Globals.Scale = distanceFromTarget / lengthL;
      } else if (Vaz != 0 || Vzoom != 0) {
        if (Vaz != 0) turning_ = false;
        angle_az += Vaz;
        zoom(1.0f + Vzoom);
      }
      Universe::centerAroundTarget(target);
    }
  }
  correctCameraDistance();
  updateTurn();
  if (sideViewPending_) viewFromSide();
  else updateOrbitFrame();
  if (Globals.cockpitMode && target) {
    updateCockpitView();
    return;
  }
  setActive(cockpit, false);
  placeAndLook();
  distanceFromTarget_m = distanceFromTarget / Globals.Scale;
  Globals.brigtestObjectMagnitude = Universe::calculateBrightestObjectMagnitude();
}
