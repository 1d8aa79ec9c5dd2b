#include "spacecraft/FreeFlightAnimation.h"

#include <algorithm>
#include <cmath>

#include "missions/Spaceship.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Audio.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "spacecraft/BasicTrajectory.h"
#include "spacecraft/SpaceshipAnimation.h"
#include "spacecraft/SpaceshipComponent.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseCamera.h"

REGISTER_COMPONENT(FreeFlightAnimation);

namespace {
constexpr double kPi = 3.141592653589793;
constexpr float kDeg = 57.295776f;
using D = FreeFlightDirection;
using T = SpaceshipModelType;

Vector3d unit(const Vector3d& v) {
  const double l = glm::length(v);
  return l > 0 ? v / l : Vector3d(0.0);
}

void throttle(SpaceshipComponent* c, float f) {
  if (c) c->SetThrustersThrottle(f);
}
void plume(SpaceshipComponent* c, bool on) {
  if (c) c->SetParticleSystemStatus(on);
}
}  // namespace

void FreeFlightAnimation::anglesOf(const Vector3& dir, float& pitch, float& yaw) {
  const Vector3d d(dir);
  const double yawAngle = std::atan2(d.z, d.x) + kPi;
  const double pitchAngle = std::acos(std::clamp(-d.y, -1.0, 1.0)) - kPi / 2;
  pitch = static_cast<float>(pitchAngle) * -kDeg;
  yaw = static_cast<float>(yawAngle) * -kDeg;
}

Vector3 FreeFlightAnimation::noseOf(float pitchDeg, float yawDeg) {
  const double p = -pitchDeg / kDeg;  // the pitch angle, radians
  const double phi = -yawDeg / kDeg - kPi;
  return Vector3(static_cast<float>(std::cos(p) * std::cos(phi)), static_cast<float>(std::sin(p)),
                 static_cast<float>(std::cos(p) * std::sin(phi)));
}

Quaternion FreeFlightAnimation::rotationTo(const Vector3& nose) {
  const Vector3 z = glm::normalize(nose);
  Vector3 x = glm::cross(Vector3(0, 1, 0), z);
  if (glm::length(x) < 1e-6f) x = Vector3(1, 0, 0);
  x = glm::normalize(x);
  const Vector3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

bool FreeFlightAnimation::wantedDirection(const Spaceship& s, Vector3& out) {
  const SpaceObject* craft = s.spaceshipObject;
  const SpaceObject* parent = craft ? craft->parentSpaceObject : nullptr;
  const Node* self = s.spaceshipModelObject;
  if (!self) return false;
  const Vector3d here(self->localPosition());
  const Vector3d rHat = parent && parent->node() ? unit(here - Vector3d(parent->node()->localPosition()))
                                                 : Vector3d(0.0);
  const Vector3d vHat = unit(Vector3d(s.Vx, s.Vy, s.Vz));
  const Vector3d up(0, 1, 0);
  const SpaceObject* target = s.destinationObject;
  const Vector3d t = target && target->node() ? Vector3d(target->node()->localPosition()) - here : Vector3d(0.0);
  const Vector3d w = glm::cross(vHat, rHat);
  const bool noPlane = glm::length(w) < 0.1;
  const Vector3d fallbackNormal = unit(glm::cross(glm::cross(rHat, up), rHat));
  Vector3d d;
  switch (s.freeFlightLockedDirection) {
    case D::Unlocked: d = -Vector3d(UniverseCamera::directionFromTarget()); break;
    case D::Locked: return false;
    case D::Forward: d = vHat; break;
    case D::Backward: d = -vHat; break;
    case D::Inward: d = unit(t); break;
    case D::Outward: d = -unit(t); break;
    case D::Normal: d = noPlane ? fallbackNormal : unit(w); break;
    case D::Antinormal: d = noPlane ? -fallbackNormal : -unit(w); break;
    case D::CounterClockwise: {
      const Vector3d n = w.y > 0 ? w : -w;
      d = noPlane ? unit(glm::cross(rHat, up)) : unit(glm::cross(rHat, n));
      break;
    }
    case D::Clockwise: {
      const Vector3d n = w.y < 0 ? w : -w;
      d = noPlane ? unit(-glm::cross(rHat, up)) : unit(glm::cross(rHat, n));
      break;
    }
    default: return false;
  }
  if (glm::length(d) == 0) return false;
  out = Vector3(d);
  return true;
}

void FreeFlightAnimation::initFreeFlight(Spaceship* s) {
  spaceship = s;
  grounded = false;
  // The craft starts looking where the camera looks.
  anglesOf(-UniverseCamera::directionFromTarget(), pitch, yaw);
  roll = 0;
  if (node()) node()->setRotation(rotationTo(noseOf(pitch, yaw)));
}

void FreeFlightAnimation::update() {
  if (spaceship && spaceship->freeFlightMode && spaceship->spaceshipFlying && !grounded) {
    animateFreeFlightSpaceship();
    return;
  }
  // A craft resting on a surface (or no longer flying) is silent and cold,
  // whatever it was doing when it stopped.
  if (auto* model = node() ? node()->getComponent<SpaceshipAnimation>() : nullptr) {
    model->engineSoundActive = false;
    if (model->engineSound) model->engineSound->stop();
    if (model->atmosphericEntry) model->atmosphericEntry->stop();
  }
}

void FreeFlightAnimation::animateFreeFlightSpaceship() {
  Spaceship& s = *spaceship;
  auto* model = node()->getComponent<SpaceshipAnimation>();
  const bool show = !Globals.hideSpaceships && !Globals.selectSpaceshipTarget;
  if (model) {
    // The engines, the air and the cockpit decide afresh each frame whether
    // the craft is heard.
    model->engineSoundActive = false;
    model->atmosphereDensity = 0;
    model->showSpaceshipModules(show);
    model->showLanderModule(show);
    if (model->marker) model->marker->setActive(true);
  }
  roll = 0;
  Vector3 d;
  if (wantedDirection(s, d)) {
    float wantedPitch, wantedYaw;
    anglesOf(d, wantedPitch, wantedYaw);
    const float fps = std::max(Globals.fps, 1.0f);
    const float k = std::min(s.rotationSpeed / fps * static_cast<float>(std::llabs(Globals.timeScale)), 1.0f);
    if (std::fabs(wantedYaw - yaw) > 180.0f) wantedYaw += wantedYaw < yaw ? 360.0f : -360.0f;
    pitch += k * (wantedPitch - pitch);
    yaw += k * (wantedYaw - yaw);
    if (yaw > 360.0f) yaw -= 360.0f;
    if (yaw < -360.0f) yaw += 360.0f;
  }
  node()->setRotation(rotationTo(noseOf(pitch, yaw)));
  // The Lewis ion rocket's habitation ring turns for its gravity in free
  // flight too.
  if (model) model->spinHabitation();
  const bool followed = UniverseCamera::target() == s.spaceshipObject;
  ActivateEnginesFreeFlight(Globals.engineOn && followed);
  CheckAtmosphericHeatingFreeFlight(s.atmosphericDrag);
  playEngineSound(followed);
}

void FreeFlightAnimation::CheckAtmosphericHeatingFreeFlight(float drag) {
  auto* model = node() ? node()->getComponent<SpaceshipAnimation>() : nullptr;
  if (!model || !spaceship) return;
  ParticleSystem* glow = model->atmosphericEntry;
  if (drag <= 0) {
    if (glow) glow->stop();
    return;
  }
  // The glow's strength is the drag itself: it fades in and out with the air
  // and the speed through it.
  if (glow) {
    glow->startColor.a = drag;
    if (!glow->isPlaying()) glow->play();
  }
  const SpaceObject* parent = spaceship->spaceshipObject ? spaceship->spaceshipObject->parentSpaceObject : nullptr;
  if (model->atmosphereDensity == 0) model->atmosphereDensity = SpaceshipAnimation::densityFactor(parent);
  if (model->engineSoundActive) {
    model->engineSoundVolume = std::max(model->engineSoundVolume, drag);
  } else {
    model->engineSoundVolume = model->atmosphereDensity * drag;
    model->engineSoundActive = true;
  }
}

void FreeFlightAnimation::playEngineSound(bool followed) {
  auto* model = node() ? node()->getComponent<SpaceshipAnimation>() : nullptr;
  if (!model) return;
  AudioSource* sound = model->engineSound;
  // Only the craft the camera looks at is heard; out of the air only from
  // its cockpit, where the engine is felt through the hull.
  if (!followed) {
    model->engineSoundActive = false;
  } else if (Globals.cockpitMode && enginesActive) {
    model->engineSoundActive = true;
    model->engineSoundVolume = 0.4f;
  }
  if (model->engineSoundActive && Globals.soundEnabled && sound) {
    sound->volume = std::clamp(model->engineSoundVolume, 0.0f, 1.0f);
    sound->range = model->engineSoundRange() * Globals.Scale;
    if (!sound->isPlaying()) sound->play();
  } else if (sound) {
    sound->stop();
  }
}

void FreeFlightAnimation::ActivateEnginesFreeFlight(bool on) {
  enginesActive = on;
  auto* model = node() ? node()->getComponent<SpaceshipAnimation>() : nullptr;
  if (!model || !spaceship) return;
  const float f = on ? 1.0f : 0.0f;
  auto module = [model](size_t i) {
    return i < model->spaceshipModuleComponent.size() ? model->spaceshipModuleComponent[i] : nullptr;
  };
  SpaceshipComponent* lander = model->landerModuleComponent;
  switch (spaceship->spaceshipModelType) {
    case T::STS: throttle(lander, f); break;
    case T::FalconHeavy:
      throttle(module(0), f);
      plume(module(0), false);
      break;
    case T::ProjectOrion:
      plume(module(0), on);
      throttle(lander, 0);
      break;
    case T::ProjectDaedalus:
      throttle(module(0), f);
      throttle(module(1), 0);
      throttle(lander, 0);
      break;
    case T::BussardRamjet:
      throttle(module(0), f);
      plume(module(0), on);
      throttle(lander, 0);
      break;
    default:
      throttle(module(0), f);
      throttle(lander, 0);
      break;
  }
  // Burning inside an atmosphere roars, the louder the denser the air.
  const SpaceObject* parent = spaceship->spaceshipObject ? spaceship->spaceshipObject->parentSpaceObject : nullptr;
  const float density = SpaceshipAnimation::densityFactor(parent);
  if (on && Globals.soundEnabled && density > 0 && parent->objectType != spaceObjectType::STAR &&
      parent->objectType != spaceObjectType::STAR_SYSTEM &&
      spaceship->distanceFromParent < SpaceshipAnimation::kAtmosphereTop * parent->radius) {
    if (model->atmosphereDensity == 0) model->atmosphereDensity = density;
    model->atmosphereDensity *=
        static_cast<float>(SpaceshipAnimation::airAt(spaceship->distanceFromParent / parent->radius));
    model->engineSoundVolume = std::min(model->atmosphereDensity, 1.0f);
    model->engineSoundActive = true;
  }
}
