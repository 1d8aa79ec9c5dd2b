#include "spacecraft/SpaceshipAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Audio.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Effects.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/Render.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipTrajectory.h"
#include "spacecraft/SpaceshipComponent.h"
#include "spacecraft/StageNodes.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseCamera.h"

REGISTER_COMPONENT(SpaceshipAnimation);

namespace {
using T = SpaceshipModelType;
using namespace stage_nodes;
}  // namespace

void SpaceshipAnimation::awake() {
  if (node() && node()->childCount() > 1) engineSound = node()->child(1)->getComponent<AudioSource>();
}

void SpaceshipAnimation::setParentObject() {
  Node* root = node();
  if (!root) return;
  auto adopt = [root](Node* n) {
    if (n && n != root && n->parent() != root) n->setParent(root, false);
  };
  for (Node* n : boosterRockets) adopt(n);
  for (Node* n : launcherModules) adopt(n);
  for (Node* n : spaceshipModules) adopt(n);
  if (type_ != T::ArtificialSatellite) adopt(landerModule);
}

namespace {
void showAll(const std::vector<Node*>& group, bool value) {
  for (Node* n : group)
    if (n) n->setActive(value && !Globals.hideSpaceships);
}
}  // namespace

void SpaceshipAnimation::showBoosterRockets(bool value) { showAll(boosterRockets, value); }
void SpaceshipAnimation::showLauncherModules(bool value) { showAll(launcherModules, value); }
void SpaceshipAnimation::showSpaceshipModules(bool value) { showAll(spaceshipModules, value); }
void SpaceshipAnimation::showLanderModule(bool value) {
  if (!landerModule) return;
  const bool on = value && !Globals.hideSpaceships;
  if (type_ != T::ArtificialSatellite) {
    landerModule->setActive(on);
    return;
  }
  // A satellite's stage is the model root itself: switching the node off
  // would also stop this component, and the satellite would never come
  // back. Its drawing is switched instead.
  std::vector<ModelMesh*> meshes;
  landerModule->getComponentsInChildren<ModelMesh>(meshes);
  for (ModelMesh* m : meshes) m->setEnabled(on);
}

// ---------------------------------------------------------------- flight animation

namespace {
constexpr double kTicksToSeconds = 1e-7;
constexpr float kGlowLow = 1.0086232f, kGlowPeak = 1.010975f, kGlowHigh = 1.012543f;

bool hasAtmosphere(const SpaceObject* o) {
  return o && (o->atmosphericPressure < 0.0f || o->atmosphericPressure > 0.01f);
}
float densityFactor(const SpaceObject* o) {
  if (!hasAtmosphere(o)) return 0;
  return o->atmosphericPressure < 0 ? 1.0f : std::sqrt(o->atmosphericPressure);
}
float seconds(int64_t ticks) { return static_cast<float>(static_cast<double>(ticks) * kTicksToSeconds); }
void setActive(Node* n, bool on) {
  if (n) n->setActive(on);
}
}  // namespace

float SpaceshipAnimation::densityFactor(const SpaceObject* body) { return ::densityFactor(body); }

SpaceshipComponent* SpaceshipAnimation::module(size_t i) const {
  return i < spaceshipModuleComponent.size() ? spaceshipModuleComponent[i] : nullptr;
}
SpaceshipComponent* SpaceshipAnimation::core() const {
  return launcherModuleComponent.empty() ? nullptr : launcherModuleComponent[0];
}
void SpaceshipAnimation::setThrottle(SpaceshipComponent* c, float t) {
  if (c) c->SetThrustersThrottle(t);
}
void SpaceshipAnimation::setPlume(SpaceshipComponent* c, bool on) {
  if (c) c->SetParticleSystemStatus(on);
}

void SpaceshipAnimation::update() {
  engineSoundActive = false;
  atmosphereDensity = 0;
  Spaceship* s = spaceshipComponent;
  if (s) {
    // Free flight animates itself elsewhere; nothing here moves its stages.
    if (s->freeFlightMode) return;
    updateEngineGlow();
    if (s->restsOnSurface() && s->currentTrajectory) {
      setActive(marker, true);
      showLanded();
      return;
    }
    if (!s->currentTrajectory || s->flightPhase == FlightPhase::NotFlying) {
      showBoosterRockets(false);
      showLauncherModules(false);
      showSpaceshipModules(false);
      showLanderModule(false);
      setActive(marker, Globals.hideSpaceships);
      return;
    }
    setActive(marker, true);
    showLanderModule(true);
    const SpaceshipTrajectory& tr = *s->currentTrajectory;
    roll = tr.invertedStartingRoll ? 180.0f : 0.0f;
    pitch = 0;
    yaw = tr.invertedStartingYaw ? 180.0f : 0.0f;
    const int64_t now = Globals.date.ticks;
    const float tStop = seconds(now - tr.stopAccelerationV1.ticks);
    switch (s->flightPhase) {
      case FlightPhase::LiftOff:
        ProcessLiftOffPhase(now, tStop);
        break;
      case FlightPhase::EnterOrbit:
        ProcessEnterOrbitPhase(now, tStop);
        break;
      case FlightPhase::Transit:
        ProcessTransitPhase(now, tStop);
        break;
      case FlightPhase::Capture:
        ProcessCapturePhase(now);
        break;
      case FlightPhase::Landing:
        ProcessLandingPhase(now, tStop);
        break;
      default:
        return;
    }
    UpdateEngines(now, tStop);
    UpdateDirection();
  }

  // Engine sound: only the craft the camera looks at is heard.
  const SpaceObject* target = UniverseCamera::target();
  if (!target || target->node() != node()) {
    engineSoundActive = false;
    if (engineSound) engineSound->stop();
  } else {
    if (Globals.cockpitMode && enginesActive) {
      engineSoundActive = true;
      engineSoundVolume = 0.4f;
    }
    if (engineSoundActive && Globals.soundEnabled && engineSound) {
      engineSound->volume = std::clamp(engineSoundVolume, 0.0f, 1.0f);
      const bool landing = s && s->flightPhase == FlightPhase::Landing;
      const float range = landing ? len(landerModuleComponent) * soundRangeFactor : engineSoundRange_;
      engineSound->range = range * Globals.Scale;
      if (!engineSound->isPlaying()) engineSound->play();
    } else if (engineSound) {
      engineSound->stop();
    }
  }
  prev_roll = roll;
  prev_pitch = pitch;
  prev_yaw = yaw;
}

void SpaceshipAnimation::UpdateDirection() {
  const SpaceshipTrajectory* tr = spaceshipComponent ? spaceshipComponent->currentTrajectory : nullptr;
  if (!tr || !node()) return;
  const Vector3 dir = tr->getDirectionVector();
  if (glm::length(dir) <= 0 || !std::isfinite(glm::length(dir))) return;
  const bool linear = tr->isLinearTrajectory();
  // A straight leg keeps its heading; re-orient only when the turn changed.
  if (linear && initializedLinearTrajectory && roll == prev_roll && pitch == prev_pitch && yaw == prev_yaw) return;
  Vector3 up = tr->currentPosition;
  if (!(glm::length(up) > 0)) up = Vector3(0, 1, 0);
  node()->setLocalRotation(Math::lookRotation(glm::normalize(dir), glm::normalize(up)));
  node()->rotate({pitch, yaw, roll});
  initializedLinearTrajectory = linear;
}

void SpaceshipAnimation::spinHabitation() {
  if (type_ != T::LewisIonRocket || spaceshipModules.size() < 2 || !spaceshipModules[1]) return;
  const float degrees = -50.0f * seconds(Globals.timeIncrement);
  turnAboutOwn(spaceshipModules[1], {0, 0, 1}, degrees);
}

void SpaceshipAnimation::yawTurnBeforeBurnB(int64_t now) {
  const SpaceshipTrajectory& tr = *spaceshipComponent->currentTrajectory;
  if (!tr.invertYaw) return;
  const float b = seconds(tr.startAccelerationV2.ticks - now);
  if (b < 0)
    yaw = 180;
  else if (b < rotateTimeSeconds)
    yaw = (1 - b / rotateTimeSeconds) * 180;
}

void SpaceshipAnimation::ProcessLiftOffPhase(int64_t now, float tStop) {
  Spaceship& s = *spaceshipComponent;
  const SpaceshipTrajectory& tr = *s.currentTrajectory;
  if (hideDetachedBoosterRocketsSeconds == 0 && s.liftOffTrajectory)
    hideDetachedBoosterRocketsSeconds =
        0.6f * seconds(s.liftOffTrajectory->endDate.ticks - s.liftOffTrajectory->stopAccelerationV1.ticks);
  showBoosterRockets(tStop <= hideDetachedBoosterRocketsSeconds);
  showLauncherModules(true);
  showSpaceshipModules(true);
  // Pitch-over: -6 degrees at lift-off, easing to none after a fifth of the climb.
  const int64_t d = (tr.endDate.ticks - tr.startDate.ticks) / 5;
  if (d > 0 && now - tr.startDate.ticks < d)
    pitch += -6.0f * (1.0f - static_cast<float>(now - tr.startDate.ticks) / static_cast<float>(d));
  if (type_ != T::STS && s.destinationObject == s.originObject) roll -= 180;
  DetachModule(ModuleType::BoosterRockets, tStop);
  if (hasAtmosphere(s.originObject) && Globals.soundEnabled) {
    const float density = atmosphereDensity == 0 ? densityFactor(tr.parentObject) : atmosphereDensity;
    const float R = s.originObject->radius;
    const float r = glm::length(tr.currentPosition);
    const float v = R > 0 ? density * static_cast<float>(airAt(r / R)) : density;
    atmosphereDensity = v;
    engineSoundVolume = std::min(v, 1.0f);
    engineSoundActive = true;
  }
}

void SpaceshipAnimation::ProcessEnterOrbitPhase(int64_t now, float tStop) {
  Spaceship& s = *spaceshipComponent;
  const SpaceshipTrajectory& tr = *s.currentTrajectory;
  const bool stays = s.destinationObject == s.originObject;
  showBoosterRockets(false);
  showLauncherModules(tStop < 180);
  showSpaceshipModules(true);
  if (type_ == T::STS) {
    if (stays) {
      DetachModule(ModuleType::SpaceshipModule, tStop - 32);  // the tank goes 32 s after the burn
      const float a = seconds(now - tr.stopAccelerationV1.ticks) - 1;
      if (a > 0) roll += a < rotateTimeSeconds ? -180 * a / rotateTimeSeconds : -180;
    }
  } else {
    if (stays) roll -= 180;
    DetachModule(ModuleType::Fairing, tStop - detachDelaySeconds);
    DetachModule(ModuleType::LauncherModule, tStop - detachDelaySeconds, {0, 1});
  }
  if (tStop > 10) spinHabitation();
  if (tr.invertRoll && tStop > 0) roll += tStop < rotateTimeSeconds ? -180 * tStop / rotateTimeSeconds : -180;
  yawTurnBeforeBurnB(now);
}

void SpaceshipAnimation::ProcessTransitPhase(int64_t now, float tStop) {
  Spaceship& s = *spaceshipComponent;
  showBoosterRockets(false);
  showLauncherModules(false);
  const bool away = s.destinationObject != s.originObject;
  if (type_ == T::STS) {
    showSpaceshipModules(away);
  } else if (type_ == T::ProjectDaedalus) {
    showSpaceshipModules(true);
    if (away) {
      DetachModule(ModuleType::SpaceshipModule, tStop - detachDelaySeconds, {0});  // the first stage drops off
      if (spaceshipModules.size() > 1) setActive(spaceshipModules[1], !Globals.hideSpaceships);
      if (!spaceshipModules.empty()) setActive(spaceshipModules[0], tStop < 95 && !Globals.hideSpaceships);
    }
  } else {
    showSpaceshipModules(true);
  }
  spinHabitation();
  yawTurnBeforeBurnB(now);
}

void SpaceshipAnimation::ProcessCapturePhase(int64_t now) {
  Spaceship& s = *spaceshipComponent;
  const SpaceshipTrajectory& tr = *s.currentTrajectory;
  if (type_ == T::BussardRamjet && s.transitTrajectory && s.transitTrajectory->isLinearTrajectory()) {
    // A half turn at arrival from a straight leg, engines off, then the braking burn.
    const float b = seconds(now - tr.startDate.ticks);
    if (b < rotateTimeSeconds) yaw += -180 * (1 - b / rotateTimeSeconds);
  } else {
    if (tr.invertRoll) {
      // The roll follows the end of the first burn (none before it).
      const float b = seconds(now - tr.stopAccelerationV1.ticks);
      if (b > 0) roll += b >= rotateTimeSeconds ? -180 : -180 * b / rotateTimeSeconds;
    }
    yawTurnBeforeBurnB(now);
  }
  showBoosterRockets(false);
  showLauncherModules(false);
  showSpaceshipModules(true);
  spinHabitation();
}

void SpaceshipAnimation::ProcessLandingPhase(int64_t now, float tStop) {
  Spaceship& s = *spaceshipComponent;
  const SpaceshipTrajectory& tr = *s.currentTrajectory;
  ModuleType leaving = ModuleType::Lander;
  std::vector<int> idx;
  switch (type_) {
    case T::STS:
      leaving = ModuleType::SpaceshipModule;
      idx = {0};
      break;
    case T::NuclearFerry:
    case T::LewisIonRocket:
    case T::AntimatterRocket:
      idx = {0, 1, 2};
      break;
    case T::ProjectOrion:
      idx = {0, 1, 2, 3};
      break;
    case T::ProjectDaedalus:
      idx = {1};
      break;
    case T::BussardRamjet:
      idx = {0};
      break;
    default:
      leaving = ModuleType::None;
      break;
  }
  spinHabitation();
  const float td = tStop - detachDelaySeconds;
  const SpaceObject* body = s.landingTrajectory ? s.landingTrajectory->parentObject : tr.parentObject;
  const bool air = hasAtmosphere(body);
  const bool landing = s.mission == MissionType::Landing;
  bool visible = true;
  if (type_ == T::STS) {
    if (air && landing) {
      if (tStop <= 5) setThrottle(landerModuleComponent, 0);
      if (td < rotateTimeSeconds) {
        yaw += -180 * td / rotateTimeSeconds;
      } else {
        yaw += 180;
        DetachModule(ModuleType::SpaceshipModule, tStop - 35);
      }
      CheckAtmosphericHeating(tStop);
      visible = tStop <= hideDetachedModuleTimeSeconds;
    } else {
      DetachModule(ModuleType::SpaceshipModule, td);
      visible = td <= hideDetachedModuleTimeSeconds;
    }
  } else if (landing) {
    const float b = type_ == T::LewisIonRocket ? 30.0f : 10.0f;
    auto landerEngines = [&](float t) {
      if (t <= detachLanderTimeSeconds)
        setThrottle(landerModuleComponent, 0);
      else if (t < b + detachLanderTimeSeconds)
        setThrottle(landerModuleComponent, 1);
      else
        StopLanderEngines(t - detachLanderTimeSeconds - b);
    };
    if (air) {
      const float t2 = seconds(now - s.landingTrajectory->startDate.ticks) - detachDelaySeconds;
      DetachModule(leaving, t2, idx);
      landerEngines(t2);
      if (t2 > 90) {
        if (t2 - 90 < rotateTimeSeconds) {
          if (type_ != T::LewisIonRocket) yaw += -180 * (t2 - 90) / rotateTimeSeconds;
          setThrottle(landerModuleComponent, 0);
        } else if (type_ != T::LewisIonRocket) {
          yaw += 180;
        }
      }
      CheckAtmosphericHeating(tStop);
      visible = tStop <= hideDetachedModuleTimeSeconds;
    } else if (type_ == T::FalconHeavy) {
      visible = tStop <= hideDetachedModuleTimeSeconds;
    } else {
      DetachModule(leaving, td, idx);
      landerEngines(td);
      visible = td <= hideDetachedModuleTimeSeconds;
    }
  }
  showSpaceshipModules(visible);
  showBoosterRockets(false);
  showLauncherModules(false);
  if (type_ == T::LewisIonRocket && tr.endDate.ticks > tr.startDate.ticks)
    pitch = -30.0f * static_cast<float>(static_cast<double>(now - tr.startDate.ticks) /
                                        static_cast<double>(tr.endDate.ticks - tr.startDate.ticks));
}

void SpaceshipAnimation::DetachModule(ModuleType moduleType, float t, const std::vector<int>& phases) {
  Spaceship* s = spaceshipComponent;
  const SpaceshipTrajectory* tr = s ? s->currentTrajectory : nullptr;
  const float g = tr && tr->parentObject ? tr->parentObject->surfaceGravity : 9.80665f;
  const bool late = t > detachLanderTimeSeconds;
  const float e = t - detachLanderTimeSeconds;
  // Separated parts fall towards the side the craft rolled to.
  const bool flipY = s && s->destinationObject != s->originObject && s->launchTrajectory &&
                     s->launchTrajectory->invertedStartingRoll;
  auto restOf = [](const SpaceshipComponent* c) { return c ? c->GetInitialPosition() : Vector3(0.0f); };
  auto moduleList = [&](std::vector<Node*>& nodes, std::vector<SpaceshipComponent*>& recs, auto offset) {
    for (int i : phases) {
      if (i < 0 || static_cast<size_t>(i) >= nodes.size() || !nodes[static_cast<size_t>(i)]) continue;
      const Vector3 rest = restOf(recs[static_cast<size_t>(i)]);
      nodes[static_cast<size_t>(i)]->setLocalPosition(t > 0 ? rest + offset() : rest);
    }
  };
  switch (moduleType) {
    case ModuleType::BoosterRockets: {
      if (boosterRockets.empty()) return;
      const Vector3 r0 = restOf(boosterRocketComponent[0]);
      if (t > 0) {
        const float drop = 0.5f * g * t * t;
        place(boosterRockets[0], {r0.x - 4 * t, r0.y, r0.z - drop});
        if (boosterRockets.size() > 1) place(boosterRockets[1], {-r0.x + 4 * t, r0.y, r0.z - drop});
      } else {
        place(boosterRockets[0], r0);
        if (boosterRockets.size() > 1) place(boosterRockets[1], restOf(boosterRocketComponent[1]));
      }
      break;
    }
    case ModuleType::LauncherModule:
      moduleList(launcherModules, launcherModuleComponent, [&] {
        float y = late ? -0.05f * g * e * e : 0.0f;
        if (flipY) y = -y;
        return Vector3(0, y, -0.4903325f * t * t);
      });
      break;
    case ModuleType::Fairing: {
      if (!fairingComponent || launcherModules.size() < 3 || !launcherModules[2]) return;
      const Vector3 rest = fairingComponent->GetInitialPosition();
      if (t <= 0) {
        place(fairing[0], rest);
        place(fairing[1], rest);
        return;
      }
      const Vector3 k = launcherModules[2]->localScale();
      const float coreX = launcherModules[0] ? launcherModules[0]->localScale().x : 1.0f;
      const float a = k.x != 0 ? 0.2f * dia(core()) * coreX * t / k.x : 0.0f;
      float y = late && k.y != 0 ? -0.05f * g * e * e / k.y : 0.0f;
      if (flipY) y = -y;
      const float z = k.z != 0 ? -0.392266f * t * t / k.z : 0.0f;
      place(fairing[0], {rest.x + a, rest.y + y, rest.z + z});
      place(fairing[1], {-rest.x - a, rest.y + y, rest.z + z});
      break;
    }
    case ModuleType::SpaceshipModule:
      moduleList(spaceshipModules, spaceshipModuleComponent, [&] {
        const float f = -0.24516626f * t * t;
        float fy = f;
        if (type_ == T::ProjectDaedalus) fy = (tr && tr->invertedStartingRoll ? -0.25f : 0.25f) * f;
        return Vector3(0, fy, 0.75f * f);
      });
      break;
    case ModuleType::Lander: {
      const float c = dia(module(type_ == T::BussardRamjet ? 0 : 1));
      const float k = node() ? node()->localScale().y : 1.0f;
      const float ck = c * k;
      const bool up = type_ == T::NuclearFerry || type_ == T::LewisIonRocket;
      moduleList(spaceshipModules, spaceshipModuleComponent, [&] {
        if (!late) {
          if (type_ == T::LewisIonRocket) return Vector3(0, ck * std::max(0.0f, t - 5) / 5, std::min(2 * t, 10.0f));
          return Vector3(0, (up ? ck : -ck) * t / 10, 0);
        }
        const float z = -4.903325f * e * e + (type_ == T::LewisIonRocket ? 10.0f : 0.0f);
        return Vector3(0, up ? ck : -ck, z);
      });
      break;
    }
    default:
      break;
  }
}

void SpaceshipAnimation::CheckAtmosphericHeating(float tStop) {
  Spaceship& s = *spaceshipComponent;
  const SpaceshipTrajectory& tr = *s.currentTrajectory;
  const SpaceObject* body = s.landingTrajectory ? s.landingTrajectory->parentObject : tr.parentObject;
  if (!hasAtmosphere(body)) {
    if (atmosphericEntry) atmosphericEntry->stop();
    return;
  }
  const float density = atmosphereDensity == 0 ? densityFactor(tr.parentObject) : atmosphereDensity;
  const float R = tr.parentObject ? tr.parentObject->radius : 0.0f;
  const float h = R > 0 ? glm::length(tr.currentPosition) / R : 0.0f;
  if (kGlowLow < h && h < kGlowHigh) {
    pitch -= 40;
    // Zero at both edges of the band, strongest (the density factor) at its peak.
    const float glow = h > kGlowPeak ? density * (h - kGlowHigh) / -0.0015679598f
                                     : density * (h - kGlowLow) / 0.0023517609f;
    if (atmosphericEntry) {
      atmosphericEntry->startColor.a = glow;
      if (!atmosphericEntry->isPlaying()) atmosphericEntry->play();
    }
    if (UniverseCamera::target() == s.spaceshipObject && s.spaceshipObject) {
      engineSoundVolume = glow;
      engineSoundActive = true;
    }
  } else {
    if (atmosphericEntry) atmosphericEntry->stop();
    if (h <= kGlowLow)
      pitch -= (h - 1) * 35 / 0.008623242f + 5;
    else if (tStop > 120)
      pitch += tStop < 150 ? -40 * (tStop - 120) / 30 : -40;
  }
}

void SpaceshipAnimation::UpdateEngines(int64_t now, float tStop) {
  Spaceship& s = *spaceshipComponent;
  const SpaceshipTrajectory& tr = *s.currentTrajectory;
  const int64_t v1 = tr.stopAccelerationV1.ticks, v2 = tr.startAccelerationV2.ticks;
  const bool straightLeg = type_ == T::BussardRamjet && s.transitTrajectory && s.transitTrajectory->isLinearTrajectory();
  const int64_t flip = 300000000;  // the ramjet's 30 s half turn
  const bool flipping = straightLeg && now > s.captureDate.ticks && now < s.captureDate.ticks + flip;
  if ((v1 < now && now < v2) || flipping) {
    StopEngines(tStop, false);
  } else if (v2 == tr.endDate.ticks || now <= v1) {
    ActivateEngines(false);
  } else {
    if (s.flightPhase == FlightPhase::Landing && s.destinationAtmosphere && type_ != T::LewisIonRocket) return;
    const float sec = seconds(v2 - now);
    if (sec >= 0)
      StopEngines(sec, true);
    else if (straightLeg && s.flightPhase == FlightPhase::Capture && now - tr.startDate.ticks < flip)
      StopEngines(1, false);
    else
      ActivateEngines(true);
  }
}

void SpaceshipAnimation::StopEngines(double t, bool burnB) {
  Spaceship& s = *spaceshipComponent;
  const FlightPhase phase = s.flightPhase;
  const float f = t < turnOffTimeSeconds ? static_cast<float>(1 - t) : 0.0f;
  enginesActive = t < turnOffTimeSeconds;
  const bool originAir = hasAtmosphere(s.originObject);
  if (phase == FlightPhase::LiftOff) {
    enginesActive = true;
    for (SpaceshipComponent* b : boosterRocketComponent) {
      setThrottle(b, f);
      setPlume(b, t < 1 && originAir);
    }
    if (type_ == T::FalconHeavy) setPlume(core(), t < 1 && originAir);
  }
  switch (type_) {
    case T::STS:
      setThrottle(landerModuleComponent, phase == FlightPhase::LiftOff ? 1.0f : f);
      return;
    case T::FalconHeavy:
      if (phase == FlightPhase::LiftOff) {
        setThrottle(core(), 0.7f);
        setThrottle(module(0), 0);
      } else if (phase == FlightPhase::EnterOrbit) {
        setPlume(core(), false);
        setThrottle(core(), f);
        setThrottle(module(0), 0);
      } else {
        setThrottle(module(0), f);
      }
      return;
    case T::ProjectDaedalus:
      setThrottle(module(0), 0);
      setThrottle(module(1), 0);
      break;
    case T::BussardRamjet:
      setThrottle(module(0), 0);
      setPlume(module(0), false);
      break;
    case T::ProjectOrion:
      setPlume(module(0), false);
      break;
    case T::NuclearFerry:
    case T::LewisIonRocket:
    case T::AntimatterRocket:
      setThrottle(module(0), 0);
      break;
    default:
      return;
  }
  if (phase == FlightPhase::Landing && burnB) {
    setThrottle(landerModuleComponent, f);
    return;
  }
  if (phase != FlightPhase::Landing) setThrottle(landerModuleComponent, 0);
  if (phase == FlightPhase::LiftOff) setThrottle(core(), 1);
  if (phase == FlightPhase::EnterOrbit && !burnB) setThrottle(core(), f);
}

void SpaceshipAnimation::ActivateEngines(bool burnB) {
  Spaceship& s = *spaceshipComponent;
  const FlightPhase phase = s.flightPhase;
  enginesActive = true;
  const bool originAir = hasAtmosphere(s.originObject);
  if (phase == FlightPhase::LiftOff) {
    for (SpaceshipComponent* b : boosterRocketComponent) {
      setThrottle(b, 1);
      setPlume(b, originAir);
    }
    if (type_ == T::FalconHeavy) setPlume(core(), originAir);
  }
  const bool ascent = phase == FlightPhase::LiftOff || (phase == FlightPhase::EnterOrbit && !burnB);
  const bool cruise = !ascent && phase != FlightPhase::Landing;  // EO burn B, Transit, Capture
  const bool land = phase == FlightPhase::Landing;
  SpaceshipComponent* D = landerModuleComponent;
  switch (type_) {
    case T::STS:
      setThrottle(D, 1);
      break;
    case T::FalconHeavy:
      if (ascent) {
        setThrottle(core(), 1);
        setThrottle(module(0), 0);
      } else {
        setThrottle(module(0), 1);
      }
      break;
    case T::NuclearFerry:
    case T::LewisIonRocket:
    case T::AntimatterRocket:
      setThrottle(core(), ascent ? 1.0f : 0.0f);
      setThrottle(module(0), cruise ? 1.0f : 0.0f);
      if (!land)
        setThrottle(D, 0);
      else if (burnB)
        setThrottle(D, 1);
      break;
    case T::ProjectOrion:
      setThrottle(core(), ascent ? 1.0f : 0.0f);
      setPlume(module(0), cruise);
      if (!land)
        setThrottle(D, 0);
      else if (burnB)
        setThrottle(D, 1);
      break;
    case T::ProjectDaedalus: {
      // The first stage burns up to the first burn of the transit, the second after it.
      const bool first = (phase == FlightPhase::EnterOrbit && burnB) || (phase == FlightPhase::Transit && !burnB);
      const bool second = (phase == FlightPhase::Transit && burnB) || phase == FlightPhase::Capture;
      setThrottle(core(), ascent ? 1.0f : 0.0f);
      setThrottle(module(0), first ? 1.0f : 0.0f);
      setThrottle(module(1), second ? 1.0f : 0.0f);
      if (!land)
        setThrottle(D, 0);
      else if (burnB)
        setThrottle(D, 1);
      break;
    }
    case T::BussardRamjet:
      if (ascent) {
        setThrottle(core(), 1);
        setThrottle(module(0), 0);
        setPlume(module(0), false);
        setThrottle(D, 0);
      } else if (phase == FlightPhase::Transit) {
        setThrottle(core(), 0);
        setThrottle(D, 0);
        const SpaceshipTrajectory& tr = *s.currentTrajectory;
        if (tr.isLinearTrajectory()) {
          setPlume(module(0), true);
          setThrottle(module(0), burnB ? 0.0f : 1.0f);
        } else {
          setThrottle(module(0), 1);
          setPlume(module(0), burnB ? tr.invertedStartingYaw == tr.invertYaw : !tr.invertedStartingYaw);
        }
      } else if (cruise) {
        setThrottle(core(), 0);
        setThrottle(module(0), 1);
        setPlume(module(0), false);
        setThrottle(D, 0);
      } else {
        setThrottle(core(), 0);
        setThrottle(module(0), 0);
        if (burnB) setThrottle(D, 1);
      }
      break;
    default:
      break;
  }
}

void SpaceshipAnimation::StopLanderEngines(float t) {
  setThrottle(landerModuleComponent, t < turnOffTimeSeconds ? 1 - t : 0.0f);
}
