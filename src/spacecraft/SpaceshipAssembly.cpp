#include "spacecraft/SpaceshipAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Effects.h"
#include "platform/render/Render.h"
#include "missions/Spaceship.h"
#include "spacecraft/SpaceshipComponent.h"
#include "spacecraft/StageNodes.h"

// The assembly of a craft's model: the stack sized to the mission's fuel, or
// the free-flight craft at template size.

namespace {
using T = SpaceshipModelType;
using namespace stage_nodes;

// a / b for the scale formulas. A stage whose template holds no fuel (or a
// plan that needs none) keeps its template size instead of dividing by zero;
// negative or undefined fuel counts as none.
double ratio(double a, double b) {
  if (!(a > 0)) a = 0;
  if (!(b > 0) || !std::isfinite(b)) return 1.0;
  return std::isfinite(a) ? a / b : 1.0;
}
float fcbrt(double x) { return static_cast<float>(std::cbrt(x)); }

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
Vector3 posOf(const Node* n) { return n ? n->localPosition() : Vector3(0.0f); }
void hideChild(Node* n, int i) {
  if (Node* c = n ? n->child(i) : nullptr) c->setActive(false);
}
void setRest(SpaceshipComponent* c) {
  if (c) c->SetInitialPosition();
}
}  // namespace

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
