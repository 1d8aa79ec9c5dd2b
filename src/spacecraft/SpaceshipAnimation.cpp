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
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseCamera.h"

REGISTER_COMPONENT(SpaceshipAnimation);

namespace {
using T = SpaceshipModelType;

// a / b for the scale formulas. A stage whose template holds no fuel (or a
// plan that needs none) keeps its template size instead of dividing by zero;
// negative or undefined fuel counts as none.
double ratio(double a, double b) {
  if (!(a > 0)) a = 0;
  if (!(b > 0) || !std::isfinite(b)) return 1.0;
  return std::isfinite(a) ? a / b : 1.0;
}
float fcbrt(double x) { return static_cast<float>(std::cbrt(x)); }

SpaceshipComponent* rec(const Node* n) { return n ? n->getComponent<SpaceshipComponent>() : nullptr; }
float len(const SpaceshipComponent* c) { return c ? c->length : 0.0f; }
float dia(const SpaceshipComponent* c) { return c ? c->diameter : 0.0f; }
double fuel(const SpaceshipComponent* c) { return c ? c->fuelMass : 0.0; }

// x * a / b, or x unchanged when b is no size (a cap that cannot be computed
// does not apply).
float capBy(float x, float a, float b) { return b > 0 ? std::min(x, a / b) : x; }

std::vector<Thruster*> thrustersOf(const Node* n, int first, int last) {
  std::vector<Thruster*> out;
  if (!n) return out;
  for (int i = first; i <= last; ++i)
    if (Node* c = n->child(i))
      if (auto* t = c->getComponent<Thruster>()) out.push_back(t);
  return out;
}
ParticleSystem* particleOn(const Node* n, int child) {
  const Node* c = n ? n->child(child) : nullptr;
  return c ? c->getComponent<ParticleSystem>() : nullptr;
}
ParticleSystem* firstParticle(const Node* n) { return n ? n->getComponentInChildren<ParticleSystem>(true) : nullptr; }
std::vector<ParticleSystem*> listOf(ParticleSystem* p) { return p ? std::vector<ParticleSystem*>{p} : std::vector<ParticleSystem*>{}; }

void scaleBy(Node* n, const Vector3& f) {
  if (n) n->setLocalScale(n->localScale() * f);
}
void place(Node* n, const Vector3& p) {
  if (n) n->setLocalPosition(p);
}
Vector3 posOf(const Node* n) { return n ? n->localPosition() : Vector3(0.0f); }
void turnAboutOwn(Node* n, const Vector3& axis, float degrees) {
  if (n) n->setLocalRotation(n->localRotation() * Math::angleAxis(degrees, axis));
}
void hideChild(Node* n, int i) {
  if (Node* c = n ? n->child(i) : nullptr) c->setActive(false);
}
void setRest(SpaceshipComponent* c) {
  if (c) c->SetInitialPosition();
}
}  // namespace

void SpaceshipAnimation::awake() {
  if (node() && node()->childCount() > 1) engineSound = node()->child(1)->getComponent<AudioSource>();
}

void SpaceshipAnimation::reset() {
  boosterRockets.clear();
  launcherModules.clear();
  spaceshipModules.clear();
  boosterRocketComponent.clear();
  launcherModuleComponent.clear();
  spaceshipModuleComponent.clear();
  landerModule = nullptr;
  landerModuleComponent = nullptr;
  fairing = {nullptr, nullptr};
  fairingComponent = nullptr;
  atmosphericEntry = nullptr;
  atmosphereDensity = 0;
  hideDetachedBoosterRocketsSeconds = 0;
  scales_ = Scales{};
  liftOffPositionOffset_ = 0;
  engineSoundRange_ = 0;
}

Node* SpaceshipAnimation::copy(const Node* tmpl) {
  if (!tmpl || !node()) return nullptr;
  Node* n = Engine::get().instantiate(*tmpl, node());
  n->setActive(true);
  return n;
}

void SpaceshipAnimation::copyModulesAndLander(const std::vector<const Node*>& modules, const Node* lander) {
  for (const Node* t : modules) {
    Node* n = copy(t);
    spaceshipModules.push_back(n);
    spaceshipModuleComponent.push_back(rec(n));
  }
  landerModule = copy(lander);
  landerModuleComponent = rec(landerModule);
}

void SpaceshipAnimation::assemble(const ShipAssembly& m, const Node* booster, const std::vector<const Node*>& launchers,
                                  const std::vector<const Node*>& modules, Node* lander) {
  reset();
  type_ = m.type;
  if (m.type == T::ArtificialSatellite) {
    // The satellite's own node is the whole model: no marker, no stack.
    landerModule = lander;
    landerModuleComponent = rec(lander);
    return;
  }
  if (node()) marker = node()->child(0);
  if (booster) {
    for (int i = 0; i < 2; ++i) {
      Node* b = copy(booster);
      boosterRockets.push_back(b);
      SpaceshipComponent* c = rec(b);
      boosterRocketComponent.push_back(c);
      if (!c) continue;
      c->LoadThrusters(m.type == T::FalconHeavy ? thrustersOf(b, 0, 8) : thrustersOf(b, 0, 0));
      c->LoadParticleSystems(listOf(firstParticle(b)));
    }
  }
  for (const Node* t : launchers) {
    Node* n = copy(t);
    launcherModules.push_back(n);
    launcherModuleComponent.push_back(rec(n));
  }
  copyModulesAndLander(modules, lander);
  if (m.type != T::STS && launcherModules.size() > 2 && launcherModules[2]) {
    fairing = {launcherModules[2]->child(0), launcherModules[2]->child(1)};
    fairingComponent = launcherModuleComponent[2];
  }

  if (m.type == T::STS)
    stackSTS(m);
  else if (m.type == T::FalconHeavy)
    stackFalcon(m);
  else
    stackLauncherBorne(m);

  // Rest positions, from which the flight moves separated stages and to
  // which it puts them back.
  for (SpaceshipComponent* c : boosterRocketComponent) setRest(c);
  if (m.type != T::STS) {
    const size_t n = m.type == T::FalconHeavy ? 3 : 2;
    for (size_t i = 0; i < std::min(n, launcherModuleComponent.size()); ++i) setRest(launcherModuleComponent[i]);
    if (fairingComponent && fairing[0]) fairingComponent->SetInitialPosition(fairing[0]->localPosition());
  }
  for (SpaceshipComponent* c : spaceshipModuleComponent) setRest(c);
  setRest(landerModuleComponent);
  setParentObject();
}

void SpaceshipAnimation::stackSTS(const ShipAssembly& m) {
  SpaceshipComponent* B = boosterRocketComponent.empty() ? nullptr : boosterRocketComponent[0];
  SpaceshipComponent* S0 = spaceshipModuleComponent.empty() ? nullptr : spaceshipModuleComponent[0];
  SpaceshipComponent* D = landerModuleComponent;
  const double after = m.transitFuelMass + m.captureFuelMass + m.landingFuelMass;
  float sB = fcbrt(ratio(m.liftOffFuelMass, 2 * fuel(B)));
  float sT = fcbrt(ratio(m.launchFuelMass + after, fuel(S0)));
  sB = std::max(sB, 0.2f);
  sT = std::min(sT, 1000.0f);
  sB = capBy(sB, sT * dia(S0), dia(B));
  scales_.booster = sB;
  scales_.spacecraft = sT;

  Node* tank = spaceshipModules.empty() ? nullptr : spaceshipModules[0];
  place(tank, {0, -1.054f * dia(S0) * sT / 2 - 3.2f, 0.9f * len(S0) * sT / 2 - len(D) / 2});
  scaleBy(tank, Vector3(sT));
  const float y = -dia(S0) * sT / 2 - 3.5f;
  const float z = len(B) * sB / 2 - 0.7f * len(D);
  const float x = dia(S0) * sT / 2 + dia(B) * sB / 2;
  for (size_t i = 0; i < boosterRockets.size(); ++i) {
    place(boosterRockets[i], {i == 0 ? -x : x, y, z});
    scaleBy(boosterRockets[i], Vector3(sB));
  }
  if (boosterRockets.size() > 1) turnAboutOwn(boosterRockets[1], {1, 0, 0}, 180);
  if (D) D->LoadThrusters(thrustersOf(landerModule, 0, 2));
  atmosphericEntry = particleOn(landerModule, 3);
  liftOffPositionOffset_ = len(D);
  engineSoundRange_ = 20 * std::max(sB * len(B), len(D));
}

void SpaceshipAnimation::stackFalcon(const ShipAssembly& m) {
  auto at = [](auto& v, size_t i) { return i < v.size() ? v[i] : nullptr; };
  Node *L0 = at(launcherModules, 0), *L1 = at(launcherModules, 1), *L2 = at(launcherModules, 2);
  Node* S0 = at(spaceshipModules, 0);
  SpaceshipComponent *cL0 = at(launcherModuleComponent, 0), *cL1 = at(launcherModuleComponent, 1);
  SpaceshipComponent* cS0 = at(spaceshipModuleComponent, 0);
  SpaceshipComponent* cB = at(boosterRocketComponent, 0);
  const double lift = m.liftOffFuelMass, launch = m.launchFuelMass;

  // Side boosters only when the core cannot carry the lift-off fuel.
  double rB, rL;
  if (fuel(cL0) > lift + launch) {
    rB = 0;
    rL = ratio(lift + launch, fuel(cL0));
  } else {
    rB = ratio(lift, 2 * fuel(cL0));
    rL = ratio(launch, fuel(cL0));
  }
  const double rS = ratio(m.transitFuelMass + m.captureFuelMass, fuel(cS0));
  const double base = std::max({rB, rL, rS, 0.05});
  const float W = std::max(fcbrt(base), 1.0f);
  float sB, sL;
  if (rB > 0) {
    sB = sL = fcbrt(std::max(std::min(std::max(rB, rL), base), 0.05));
  } else {
    sB = 0;
    sL = fcbrt(std::max(std::min(rL, base), 0.05));
  }
  const float sS = fcbrt(std::max({rS, 0.05 * base, 1.0}));
  scales_ = {sB, sL, sS, 1, W};

  place(landerModule, Vector3(0.0f));
  place(S0, {0, 0, -sS * len(cS0)});
  scaleBy(S0, {W, W, sS});
  if (L2) {
    const float k = fairingComponent && dia(fairingComponent) > 0 ? 1.1f * W * dia(cS0) / dia(fairingComponent) : W;
    L2->setLocalScale({k, k, 0.9f * k});
    place(L2, {0, 0, -0.2f * sS * len(cS0)});
  }
  const float z1 = -sS * len(cS0) - len(cL1) * (sL - sS);
  place(L1, {0, 0, z1});
  scaleBy(L1, Vector3(W));
  if (sB == 0 && L1)
    if (Node* a = L1->child(0))
      if (Node* b = a->child(0)) hideChild(b, 0);
  const float z0 = z1 - sL * len(cL0) + sL * len(cL1) / 3;
  place(L0, {0, 0, z0});
  scaleBy(L0, {W, W, sL});
  hideChild(L0, 9);
  for (size_t i = 0; i < boosterRockets.size(); ++i) {
    Node* b = boosterRockets[i];
    if (sB > 0) {
      place(b, {(i == 0 ? -1.15f : 1.15f) * sB * dia(at(boosterRocketComponent, i)), 0, z0});
      scaleBy(b, Vector3(sB));
      hideChild(b, 9);
    } else if (b) {
      b->setLocalScale(Vector3(0.0f));
    }
  }
  (void)cB;
  if (cL0) {
    cL0->LoadThrusters(thrustersOf(L0, 0, 8));
    cL0->LoadParticleSystems(listOf(firstParticle(L0)));
  }
  if (cS0) cS0->LoadThrusters(thrustersOf(S0, 0, 0));
  atmosphericEntry = particleOn(L0, 3);
  liftOffPositionOffset_ = sL * len(cL0) + sS * len(cS0) + len(cL1);
  engineSoundRange_ = 20 * sL * len(cL0);
}

void SpaceshipAnimation::stackLauncherBorne(const ShipAssembly& m) {
  auto at = [](auto& v, size_t i) { return i < v.size() ? v[i] : nullptr; };
  SpaceshipComponent *cB = at(boosterRocketComponent, 0), *cL0 = at(launcherModuleComponent, 0),
                     *cL1 = at(launcherModuleComponent, 1), *F = fairingComponent;
  auto cS = [&](size_t i) { return at(spaceshipModuleComponent, i); };
  SpaceshipComponent* D = landerModuleComponent;
  const double after = m.transitFuelMass + m.captureFuelMass + m.landingFuelMass;

  float sB = fcbrt(ratio(m.liftOffFuelMass, 2 * fuel(cB)));
  float sL = fcbrt(ratio(m.launchFuelMass, fuel(cL0)));
  float sS = 1;
  switch (m.type) {
    case T::NuclearFerry:
      sS = std::clamp(fcbrt(ratio(after, fuel(cS(1)))), 1.0f, 50.0f);
      break;
    case T::LewisIonRocket:
      sS = std::clamp(static_cast<float>(std::sqrt(ratio(after, fuel(cS(2))))), 0.5f, 3.0f);
      break;
    case T::ProjectOrion:
      sS = std::clamp(fcbrt(ratio(after, fuel(cS(1)))), 0.2f, 50.0f);
      break;
    case T::ProjectDaedalus:
      sS = std::clamp(fcbrt(ratio(after, fuel(cS(0)) + fuel(cS(1)))), 1.0f, 15.0f);
      break;
    case T::AntimatterRocket:
      sS = std::clamp(fcbrt(ratio(after, fuel(cS(1)))), 1.0f, 15.0f);
      break;
    default:
      break;
  }
  sB = std::max(sB, 0.2f);
  sL = std::min(sL, 1000.0f);
  sB = capBy(sB, sL * dia(cL0), dia(cB));
  const bool widened = m.type == T::NuclearFerry || m.type == T::ProjectOrion || m.type == T::AntimatterRocket;
  const float E = widened ? std::max(1.0f, std::sqrt(sS)) : 1.0f;

  placeModules(sS, E);

  // The launcher under the modules, wide enough to carry them.
  const float dL0 = dia(cL0);
  auto over = [dL0](float x) { return dL0 > 0 ? x / dL0 : 1.0f; };
  float k = 1;
  switch (m.type) {
    case T::NuclearFerry:
      k = std::max(sS, 1.0f) * over(dia(cS(1)) + 0.8f * dia(D));
      break;
    case T::LewisIonRocket:
      k = 0.9f * over(dia(cS(0)));
      break;
    case T::ProjectOrion:
    case T::ProjectDaedalus:
      k = std::max(sS, 1.0f) * over(dia(cS(0)));
      break;
    case T::AntimatterRocket:
      k = std::max(sS, 1.0f) * over(dia(cS(1)));
      break;
    default:
      k = over(dia(cS(0)));
      break;
  }
  const float mW = std::max(sL, k);
  const float l = std::max(sL, 0.2f * mW);
  sB = std::max(sB, l);
  scales_ = {sB, sL, sS, E, mW};

  Node *L0 = at(launcherModules, 0), *L1 = at(launcherModules, 1), *L2 = at(launcherModules, 2);
  const Vector3 pS0 = posOf(at(spaceshipModules, 0));
  const float y0 = m.type == T::NuclearFerry ? 0.25f * dia(D) : pS0.y;
  const float extra = m.type == T::NuclearFerry     ? E * len(cS(0))
                      : m.type == T::LewisIonRocket ? 0.5f * len(D)
                                                    : 0.0f;
  const Vector3 pL0(pS0.x, y0, pS0.z - l * len(cL0) - extra);
  place(L0, pL0);
  scaleBy(L0, {mW, mW, l});
  const float l2 = std::max(l, 0.6f * mW);
  const Vector3 pL1 = pL0 - Vector3(0, 0, l2 * len(cL1));
  place(L1, pL1);
  scaleBy(L1, {mW, mW, l2});
  liftOffPositionOffset_ = -pL1.z;

  // The fairing around the modules.
  const float lenF = len(F);
  auto overF = [lenF](float x) { return lenF > 0 ? x / lenF : 1.0f; };
  Vector3 pL2 = pS0;
  float kz = 1;
  switch (m.type) {
    case T::NuclearFerry:
      pL2 = {pS0.x, 0.25f * dia(D), pS0.z - E * len(cS(0))};
      kz = overF(E * len(cS(0)) + sS * len(cS(1)) + len(cS(2)));
      break;
    case T::LewisIonRocket:
      pL2 = pS0 - Vector3(0, 0, len(D));
      kz = overF(0.8f * len(cS(0)));
      break;
    case T::ProjectOrion:
      kz = overF(0.9f * (E * len(cS(0)) + sS * len(cS(1)) + len(cS(3))));
      break;
    case T::ProjectDaedalus:
      kz = overF(0.9f * sS * (len(cS(0)) + len(cS(1))));
      break;
    case T::AntimatterRocket:
      kz = overF(E * len(cS(0)) + sS * len(cS(1)) + len(cS(2)));
      break;
    default:
      kz = overF(1.05f * len(cS(0)));
      break;
  }
  place(L2, pL2);
  scaleBy(L2, {mW, mW, kz});

  // Boosters beside the engine section.
  const float q = 0.48f * mW * dL0 - 0.1f * sB * dia(cB);
  for (size_t i = 0; i < boosterRockets.size(); ++i) {
    place(boosterRockets[i], {i == 0 ? -q : q, pL1.y, pL1.z});
    scaleBy(boosterRockets[i], Vector3(sB));
  }
  if (boosterRockets.size() > 1) turnAboutOwn(boosterRockets[1], {0, 0, 1}, 180);
  // The engine section's nozzles are driven through the core's record.
  if (cL0) cL0->LoadThrusters(thrustersOf(L1, 0, 3));
  engineSoundRange_ = 20 * std::max(sB * len(cB), mW * len(cL0));
}

void SpaceshipAnimation::placeModules(float sS, float E) {
  auto at = [](auto& v, size_t i) { return i < v.size() ? v[i] : nullptr; };
  auto S = [&](size_t i) { return at(spaceshipModules, i); };
  auto cS = [&](size_t i) { return at(spaceshipModuleComponent, i); };
  SpaceshipComponent* D = landerModuleComponent;
  Node* Dn = landerModule;
  auto landerEffects = [&](int lastThruster, int glowChild) {
    if (D) D->LoadThrusters(thrustersOf(Dn, 0, lastThruster));
    atmosphericEntry = particleOn(Dn, glowChild);
  };
  switch (type_) {
    case T::NuclearFerry: {
      const Vector3 p2(0, 0.46f * dia(D), -1.22f * len(D));
      place(S(2), p2);
      const Vector3 p1 = p2 - Vector3(0, 0, len(cS(1)) * sS * (1 + 0.012f * std::cbrt(sS - 1)));
      place(S(1), p1);
      scaleBy(S(1), Vector3(sS));
      if (cS(0)) cS(0)->LoadThrusters(thrustersOf(S(0), 0, 3));
      scaleBy(S(0), {sS, sS, E});
      // The engines of the widened exhaust module keep their own proportions
      // (as the pusher plate's plume does below), so the flames are not
      // stretched into flat ribbons.
      if (S(0) && sS > 0)
        for (int i = 0; i <= 3; ++i)
          if (Node* c = S(0)->child(i)) c->setLocalScale(c->localScale() * Vector3(E / sS, E / sS, 1));
      place(S(0), p1 - Vector3(0, 0, 0.01f * len(cS(1)) * sS));
      landerEffects(1, 2);
      break;
    }
    case T::LewisIonRocket:
      scaleBy(S(2), {sS, sS, 1});
      turnAboutOwn(S(0), {0, 0, 1}, 90);
      turnAboutOwn(S(1), {0, 0, 1}, 90);
      if (cS(0)) cS(0)->LoadThrusters(thrustersOf(S(0), 0, 24));
      landerEffects(3, 4);
      break;
    case T::ProjectOrion: {
      const Vector3 p3(0, -dia(D) / 3, -0.5f * len(cS(3)) + 0.7f * len(D));
      place(S(3), p3);
      const Vector3 p1 = p3 - Vector3(0, 0, sS * len(cS(1)));
      place(S(1), p1);
      scaleBy(S(1), sS >= 1 ? Vector3(sS) : Vector3(1, 1, sS));
      place(S(2), p1);
      const float r = std::sqrt(sS);
      scaleBy(S(2), sS >= 1 ? Vector3(r, r, sS) : Vector3(1, 1, sS));
      ParticleSystem* plume = particleOn(S(0), 0);
      if (cS(0)) cS(0)->LoadParticleSystems(listOf(plume));
      if (sS >= 1) {
        scaleBy(S(0), {sS, sS, E});
        if (plume) plume->node()->setLocalScale({E / sS, E / sS, 1});
      }
      place(S(0), p1 - Vector3(0, 0, E * len(cS(0))));
      landerEffects(1, 2);
      break;
    }
    case T::ProjectDaedalus: {
      const Vector3 p1(0, -0.155f * dia(D) - 0.4185f * sS * dia(cS(1)), -0.16f * len(D) - 0.85f * sS * len(cS(1)));
      place(S(1), p1);
      scaleBy(S(1), Vector3(sS));
      if (cS(1)) cS(1)->LoadThrusters(thrustersOf(S(1), 0, 0));
      place(S(0), p1 - Vector3(0, 0, sS * len(cS(0))));
      scaleBy(S(0), Vector3(sS));
      if (cS(0)) cS(0)->LoadThrusters(thrustersOf(S(0), 0, 0));
      landerEffects(1, 2);
      break;
    }
    case T::AntimatterRocket: {
      const Vector3 p2(0, -dia(D) / 3 - 0.29f * dia(cS(2)), -0.7f * len(cS(2)) + 0.6f * len(D));
      place(S(2), p2);
      const Vector3 p1 = p2 - Vector3(0, 0, sS * len(cS(1)));
      place(S(1), p1);
      scaleBy(S(1), Vector3(sS));
      scaleBy(S(0), Vector3(E));
      place(S(0), p1 - Vector3(0, 0, E * len(cS(0))));
      if (cS(0)) cS(0)->LoadThrusters(thrustersOf(S(0), 0, 1));
      landerEffects(1, 2);
      break;
    }
    case T::BussardRamjet:
      place(S(0), {0, -dia(D) / 6 - 0.1f * dia(cS(0)), -0.5f * len(cS(0)) + 0.6f * len(D)});
      if (cS(0)) {
        cS(0)->LoadThrusters(thrustersOf(S(0), 0, 0));
        cS(0)->LoadParticleSystems(listOf(particleOn(S(0), 1)));
      }
      landerEffects(1, 2);
      break;
    default:
      break;
  }
}

void SpaceshipAnimation::assembleFreeFlight(SpaceshipModelType type, const std::vector<const Node*>& modules,
                                            const Node* lander) {
  reset();
  type_ = type;
  if (node()) marker = node()->child(0);
  copyModulesAndLander(modules, lander);
  auto at = [](auto& v, size_t i) { return i < v.size() ? v[i] : nullptr; };
  auto S = [&](size_t i) { return at(spaceshipModules, i); };
  auto cS = [&](size_t i) { return at(spaceshipModuleComponent, i); };
  SpaceshipComponent* D = landerModuleComponent;
  auto load = [&](size_t i, int first, int last) {
    if (cS(i)) cS(i)->LoadThrusters(thrustersOf(S(i), first, last));
  };
  auto landerThrusters = [&](int last) {
    if (D) D->LoadThrusters(thrustersOf(landerModule, 0, last));
  };
  std::vector<size_t> rest;  // modules that get rest positions
  bool landerRest = true;
  switch (type) {
    case T::STS:
      place(S(0), {0, -1.054f * dia(cS(0)) / 2 - 3.2f, 0.9f * len(cS(0)) / 2 - len(D) / 2});
      landerThrusters(2);
      atmosphericEntry = particleOn(S(0), 0);
      rest = {0};
      engineSoundRange_ = 20 * std::max(len(cS(0)), len(D));
      break;
    case T::FalconHeavy: {
      place(S(0), {0, 0, -len(cS(0))});
      place(S(1), {0, 0, -len(cS(1)) / 3});
      place(S(2), {0, 0, -len(cS(1)) / 3});
      place(landerModule, {0, 0, -len(cS(1)) / 3 + 0.8f * len(cS(2))});
      if (landerModule) {
        const float k = dia(D) > 0 ? 1.1f * dia(cS(0)) / dia(D) : 1.0f;
        landerModule->setLocalScale({k, k, 0.9f * k});
      }
      if (S(1))
        if (Node* a = S(1)->child(0))
          if (Node* b = a->child(0)) hideChild(b, 0);
      hideChild(S(2), 0);
      load(0, 0, 8);
      if (cS(0)) cS(0)->LoadParticleSystems(listOf(firstParticle(S(0))));
      atmosphericEntry = particleOn(S(0), 9);
      rest = {0, 1, 2};
      engineSoundRange_ = 20 * (len(cS(0)) + len(cS(1)));
      break;
    }
    case T::NuclearFerry: {
      const Vector3 p2(0, 0.46f * dia(D), -1.22f * len(D));
      place(S(2), p2);
      place(S(1), p2 - Vector3(0, 0, len(cS(1))));
      place(S(0), p2 - Vector3(0, 0, len(cS(1))));
      load(0, 0, 3);
      if (cS(0)) cS(0)->LoadParticleSystems(listOf(particleOn(S(0), 0)));
      landerThrusters(1);
      atmosphericEntry = particleOn(S(1), 0);
      rest = {0, 1, 2};
      engineSoundRange_ = 1.25f * 20 * (len(cS(0)) + len(cS(1)) + len(cS(2)));
      break;
    }
    case T::LewisIonRocket:
      load(0, 0, 24);
      landerThrusters(3);
      atmosphericEntry = particleOn(S(0), 25);
      engineSoundRange_ = 1.25f * 20 * len(D);
      break;
    case T::ProjectOrion: {
      const Vector3 p3(0, -dia(D) / 3, -0.5f * len(cS(3)) + 0.7f * len(D));
      place(S(3), p3);
      const Vector3 p1 = p3 - Vector3(0, 0, len(cS(1)));
      place(S(1), p1);
      place(S(2), p1);
      place(S(0), p1 - Vector3(0, 0, len(cS(0))));
      if (cS(0)) cS(0)->LoadParticleSystems(listOf(particleOn(S(0), 0)));
      landerThrusters(1);
      atmosphericEntry = particleOn(S(0), 1);
      rest = {0, 1, 2, 3};
      engineSoundRange_ = 20 * (len(cS(0)) + len(cS(1)) + len(cS(3)));
      break;
    }
    case T::ProjectDaedalus: {
      const Vector3 p1(0, -0.155f * dia(D) - 0.4185f * dia(cS(1)), -0.16f * len(D) - 0.85f * len(cS(1)));
      place(S(1), p1);
      place(S(0), p1 - Vector3(0, 0, len(cS(0))));
      load(1, 0, 0);
      load(0, 0, 0);
      landerThrusters(1);
      atmosphericEntry = particleOn(S(0), 1);
      rest = {0, 1};
      engineSoundRange_ = 20 * (len(cS(0)) + len(cS(1)));
      break;
    }
    case T::AntimatterRocket: {
      const Vector3 p2(0, -dia(D) / 3 - 0.29f * dia(cS(2)), -0.7f * len(cS(2)) + 0.6f * len(D));
      place(S(2), p2);
      const Vector3 p1 = p2 - Vector3(0, 0, len(cS(1)));
      place(S(1), p1);
      place(S(0), p1 - Vector3(0, 0, len(cS(0))));
      load(0, 0, 1);
      landerThrusters(1);
      atmosphericEntry = particleOn(S(0), 2);
      rest = {0, 1, 2};
      engineSoundRange_ = 20 * (len(cS(0)) + len(cS(1)) + len(cS(2)));
      break;
    }
    case T::BussardRamjet:
      place(S(0), {0, -dia(D) / 6 - 0.1f * dia(cS(0)), -0.5f * len(cS(0)) + 0.6f * len(D)});
      load(0, 0, 0);
      if (cS(0)) cS(0)->LoadParticleSystems(listOf(particleOn(S(0), 1)));
      landerThrusters(1);
      atmosphericEntry = particleOn(S(0), 2);
      rest = {0};
      engineSoundRange_ = 20 * len(cS(0));
      break;
    default:
      landerRest = false;
      break;
  }
  for (size_t i : rest) setRest(cS(i));
  if (landerRest) setRest(D);
  setParentObject();
  if (atmosphericEntry) atmosphericEntry->node()->setActive(true);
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

// ---------------------------------------------------------------- the spaceship's model

namespace {
SpaceshipModel* provideModel(Node* root) {
  if (auto* a = root->getComponent<SpaceshipAnimation>()) return a;
  return root->addComponent<SpaceshipAnimation>();
}
const bool kProvider = [] {
  SpaceshipModel::setProvider(provideModel);
  return true;
}();

std::vector<const Node*> constNodes(const std::vector<Node*>& v) { return {v.begin(), v.end()}; }
}  // namespace

void SpaceshipAnimation::init(Spaceship* spaceship, Node* /*modelRoot*/, Node* boosterRocket,
                              const std::vector<Node*>& launcherModules, const std::vector<Node*>& spaceshipModules,
                              Node* lander) {
  spaceshipComponent = spaceship;
  ShipAssembly m;
  if (spaceship) {
    m.type = spaceship->spaceshipModelType;
    m.liftOffFuelMass = spaceship->liftOffFuelMass;
    m.launchFuelMass = spaceship->launchFuelMass;
    m.transitFuelMass = spaceship->transitFuelMass;
    m.captureFuelMass = spaceship->captureFuelMass;
    m.landingFuelMass = spaceship->landingFuelMass;
  }
  assemble(m, boosterRocket, constNodes(launcherModules), constNodes(spaceshipModules), lander);
}

void SpaceshipAnimation::initFreeFlight(Spaceship* spaceship, Node* /*modelRoot*/,
                                        const std::vector<Node*>& spaceshipModules, Node* lander) {
  spaceshipComponent = spaceship;
  const SpaceshipModelType t = spaceship ? spaceship->spaceshipModelType : T::STS;
  assembleFreeFlight(t, constNodes(spaceshipModules), lander);
  // Heavier craft turn more slowly.
  auto whole = [](const SpaceshipComponent* c) { return c ? static_cast<double>(c->emptyMass) + c->fuelMass : 0.0; };
  auto cS = [this](size_t i) { return module(i); };
  double M = 0;
  switch (t) {
    case T::STS:
      M = whole(cS(0)) + whole(landerModuleComponent);
      break;
    case T::FalconHeavy:
      M = 3 * whole(cS(0)) + whole(cS(1)) + whole(cS(2));
      break;
    case T::NuclearFerry:
      M = whole(cS(0)) + whole(cS(1)) + whole(cS(2)) + whole(landerModuleComponent);
      break;
    case T::LewisIonRocket:
      M = whole(cS(0)) + (cS(0) ? cS(0)->payloadMass : 0.0f);
      break;
    case T::ProjectOrion:
      M = whole(cS(0)) + whole(cS(1)) + whole(cS(3));
      break;
    case T::ProjectDaedalus:
      M = whole(cS(0)) + whole(cS(1));
      break;
    case T::AntimatterRocket:
      M = whole(cS(0)) + whole(cS(1)) + whole(cS(2));
      break;
    default:
      M = whole(cS(0));
      break;
  }
  if (spaceship && M > 0) spaceship->rotationSpeed = static_cast<float>(std::sqrt(8.65e5 / M));
  roll = 0;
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
