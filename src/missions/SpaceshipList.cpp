#include "missions/SpaceshipList.h"

#include <cmath>
#include <cstdlib>

#include "missions/Spaceship.h"
#include "missions/SpaceshipDesignScreen.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/TimeManager.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(SpaceshipList);

namespace {
constexpr double kThousandAU = 149599985598464.0;
constexpr float kTwoTenthsAU = 2.992e10f;
constexpr float kThousandAUf = 149599985598464.0f;

SpaceshipList* fleet() { return Universe::spaceshipList; }

template <class F>
void forEachCraft(F f) {
  SpaceshipList* list = fleet();
  if (!list) return;
  for (int i = 0; i < list->nSpaceships; ++i)
    if (Spaceship* s = list->spaceships[static_cast<size_t>(i)].get()) f(*s);
}

// ---- the fleet's part in the universe update

void missionEnds(const SpaceObject* craft, int& sO, int& pO, int& sD, int& pD) {
  const Spaceship* s = craft ? craft->spaceshipObject : nullptr;
  if (!s || s->freeFlightMode || !s->originObject || !s->destinationObject) return;
  sO = s->originObject->solarSystemIndex();
  pO = s->originObject->planetIndex();
  sD = s->destinationObject->solarSystemIndex();
  pD = s->destinationObject->planetIndex();
}

void updateSpaceships() {
  forEachCraft([](Spaceship& s) { s.updateSpaceshipPosition(); });
}

void shiftSpaceships(const Vector3& p) {
  forEachCraft([&p](Spaceship& s) {
    if (s.spaceshipModelObject) s.spaceshipModelObject->setLocalPosition(s.spaceshipModelObject->localPosition() - p);
  });
}

void spaceshipCandidates(float d, const SpaceObject* target, const std::function<void(Node*)>& consider) {
  if (!target) return;
  forEachCraft([&](Spaceship& s) {
    if (!s.spaceshipObject || !s.spaceshipModelObject) return;
    const SpaceObject* parent = s.getParent();
    if (d > kThousandAUf) {
      if (s.freeFlightMode ? s.distanceFromParent > kThousandAU
                           : s.currentTrajectory && s.currentTrajectory->isLinearTrajectory())
        consider(s.spaceshipModelObject);
      return;
    }
    if (!parent || parent->solarSystemIndex() != target->solarSystemIndex()) return;
    if (d > kTwoTenthsAU) {
      if (parent->planetIndex() < 0) consider(s.spaceshipModelObject);
      return;
    }
    if (s.freeFlightMode) {
      if (parent->planetIndex() == target->planetIndex()) consider(s.spaceshipModelObject);
      return;
    }
    if (Globals.cinematicModeStatus != CinematicModeStatus::Inactive && target != s.spaceshipObject) return;
    const int pT = target->planetIndex();
    const bool planetInvolved = pT == parent->planetIndex() ||
                                (s.originObject && pT == s.originObject->planetIndex()) ||
                                (s.destinationObject && pT == s.destinationObject->planetIndex());
    if (!planetInvolved) return;
    if (s.spaceshipModelType == SpaceshipModelType::ArtificialSatellite &&
        !(Globals.config_satellites && d < s.spaceshipObject->semimajorAxis * 50.0))
      return;
    consider(s.spaceshipModelObject);
  });
}

// Where a followed craft is, for the light time to the Earth.
bool describeCraft(const SpaceObject* craft, TimeManager::CraftPath& path) {
  const Spaceship* s = craft ? craft->spaceshipObject : nullptr;
  if (!s) return false;
  using Kind = TimeManager::CraftPath::Kind;
  const SpaceObject* parent = s->getParent();
  if (s->freeFlightMode) {
    path.kind = Kind::FreeFlight;
    path.parent = parent && parent->node() ? parent->node()->localPosition() : Vector3(0.0f);
    path.offset = glm::dvec3(s->Px, s->Py, s->Pz);
    return true;
  }
  const SpaceshipTrajectory* t = s->currentTrajectory;
  if (!t || !t->isLinearTrajectory() || !s->originObject || !s->destinationObject) {
    path.kind = Kind::NearEarthFrame;
    return true;
  }
  path.kind = Kind::InterstellarLeg;
  path.origin = s->originObject->node()->localPosition();
  path.destination = s->destinationObject->node()->localPosition();
  path.originSystem = s->originObject->solarSystemIndex();
  path.destinationSystem = s->destinationObject->solarSystemIndex();
  path.drawnFromOrigin = t->getParentNode() == s->originObject->node();
  path.legDistance = t->R;
  return true;
}

const bool kHooksInstalled = [] {
  Universe::fleet.missionEnds = missionEnds;
  Universe::fleet.updateSpaceships = updateSpaceships;
  Universe::fleet.shiftSpaceships = shiftSpaceships;
  Universe::fleet.spaceshipCandidates = spaceshipCandidates;
  SpaceObject::spaceshipPositionHook = [](Spaceship* s) { s->updateSpaceshipPosition(); };
  TimeManager::describeCraft = describeCraft;
  return true;
}();
}  // namespace

SpaceshipList::SpaceshipList() = default;
SpaceshipList::~SpaceshipList() = default;
SpaceshipList::SpaceshipList(const SpaceshipList&) : ComponentOf<SpaceshipList>() {}

void SpaceshipList::awake() {
  Node* n = node();
  Node** fields[] = {&liftOffPlatform,
                     &spaceshipRootTemplate,
                     &STS_BoosterRocket,
                     &STS_ExternalTank,
                     &SpaceShuttle,
                     &SLS_BoosterRocket,
                     &SLS_MainModule,
                     &SLS_MainEngines,
                     &SLS_Fairing,
                     &Orion_PusherPlate,
                     &Orion_Fuel,
                     &Orion_FuelSpine,
                     &Orion_Payload,
                     &X33,
                     &Daedalus_PhaseI,
                     &Daedalus_PhaseII,
                     &Antimatter_Exhaust,
                     &Antimatter_Fuel,
                     &Antimatter_Payload,
                     &Ramjet,
                     &Falcon_Rocket,
                     &Falcon_Interstage,
                     &Falcon_StageII,
                     &TeslaRoadster,
                     &NuclearFerry_Exhaust,
                     &NuclearFerry_Fuel,
                     &NuclearFerry_Payload,
                     &LewisIonRocketLander,
                     &LewisIonRocket_MainModule,
                     &LewisIonRocket_Habitation,
                     &LewisIonRocket_Fuel,
                     &Sputnik,
                     &Hubble,
                     &ISS,
                     &Kepler,
                     &TESS,
                     &JamesWebb};
  for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) *fields[i] = n ? n->child(i) : nullptr;
}

Spaceship* SpaceshipList::spaceship(int i) const {
  return i >= 0 && i < nSpaceships ? spaceships[static_cast<size_t>(i)].get() : nullptr;
}

Node* SpaceshipList::copyTemplate(Node* tmpl, const std::string& name) const {
  Node* parent = Universe::observableUniverse ? Universe::observableUniverse : (node() ? node()->parent() : nullptr);
  if (!parent) parent = Engine::get().root();
  Node* copy = nullptr;
  if (tmpl) {
    copy = Engine::get().instantiate(*tmpl, parent);
  } else {
    copy = parent->addChild(name);
    auto* so = copy->addComponent<SpaceObject>();
    so->objectType = spaceObjectType::SPACESHIP;
  }
  copy->layer = parent->layer;
  copy->setActive(true);
  return copy;
}

SpaceshipList::Stages SpaceshipList::missionStages(SpaceshipModelType type) const {
  const std::vector<Node*> slsLauncher = {SLS_MainModule, SLS_MainEngines, SLS_Fairing};
  switch (type) {
    case SpaceshipModelType::STS: return {STS_BoosterRocket, {}, {STS_ExternalTank}, SpaceShuttle};
    case SpaceshipModelType::FalconHeavy:
      return {Falcon_Rocket, {Falcon_Rocket, Falcon_Interstage, SLS_Fairing}, {Falcon_StageII}, TeslaRoadster};
    case SpaceshipModelType::NuclearFerry:
      return {SLS_BoosterRocket, slsLauncher, {NuclearFerry_Exhaust, NuclearFerry_Fuel, NuclearFerry_Payload}, X33};
    case SpaceshipModelType::LewisIonRocket:
      return {SLS_BoosterRocket, slsLauncher,
              {LewisIonRocket_MainModule, LewisIonRocket_Habitation, LewisIonRocket_Fuel}, LewisIonRocketLander};
    case SpaceshipModelType::ProjectOrion:
      return {SLS_BoosterRocket, slsLauncher, {Orion_PusherPlate, Orion_Fuel, Orion_FuelSpine, Orion_Payload}, X33};
    case SpaceshipModelType::ProjectDaedalus:
      return {SLS_BoosterRocket, slsLauncher, {Daedalus_PhaseI, Daedalus_PhaseII}, X33};
    case SpaceshipModelType::AntimatterRocket:
      return {SLS_BoosterRocket, slsLauncher, {Antimatter_Exhaust, Antimatter_Fuel, Antimatter_Payload}, X33};
    case SpaceshipModelType::BussardRamjet: return {SLS_BoosterRocket, slsLauncher, {Ramjet}, X33};
    default: return {};
  }
}

SpaceshipList::Stages SpaceshipList::freeFlightStages(SpaceshipModelType type) const {
  if (type == SpaceshipModelType::STS) return {nullptr, {}, {STS_ExternalTank}, SpaceShuttle};
  if (type == SpaceshipModelType::FalconHeavy)
    return {nullptr, {}, {Falcon_Rocket, Falcon_Interstage, Falcon_StageII}, SLS_Fairing};
  Stages s = missionStages(type);
  s.booster = nullptr;
  s.launcherModules.clear();
  return s;
}

void SpaceshipList::launchSpaceship() {
  if (full()) return;
  const auto type = static_cast<SpaceshipModelType>(SpaceshipDesignScreen::spaceshipModelType);
  const Stages st = missionStages(type);
  auto record = std::make_unique<Spaceship>();
  Spaceship* s = record.get();
  spaceships[static_cast<size_t>(nSpaceships)] = std::move(record);
  ++nSpaceships;
  ++spaceshipCounter;
  s->launchSpaceship(copyTemplate(spaceshipRootTemplate, "Spaceship"), st.booster, st.launcherModules,
                     st.spaceshipModules, st.lander);
}

void SpaceshipList::launchFreeFlightSpaceship(SpaceshipModelType type) {
  Globals.selectedLagrangePoint = LagrangePoint::None;
  if (full()) return;
  auto record = std::make_unique<Spaceship>();
  Spaceship* s = record.get();
  spaceships[static_cast<size_t>(nSpaceships)] = std::move(record);
  ++nSpaceships;
  ++spaceshipCounter;
  s->freeFlightMode = true;
  s->spaceshipModelType = type;
  Node* root = copyTemplate(spaceshipRootTemplate, "Spaceship");
  root->name = "Spaceship";
  s->spaceshipModelObject = root;
  s->spaceshipObject = root->getComponent<SpaceObject>();
  if (s->spaceshipObject) s->spaceshipObject->spaceshipObject = s;
  if (Spaceship::freeFlightLaunchHook) {
    const Stages st = freeFlightStages(type);
    Spaceship::freeFlightLaunchHook(s, root, st.spaceshipModules, st.lander, type);
  }
}

const std::vector<SpaceshipList::SatelliteRow>& SpaceshipList::satelliteTable() {
  static const std::vector<SatelliteRow> rows = {
      {"ISS", false, DateTime(1998, 11, 20), DateTime::MaxValue(), 0, 6783000, 0.0001945, 28.2003, 89.4809,
       245.8628, 33},
      {"Hubble", false, DateTime(1990, 4, 24), DateTime::MaxValue(), 0, 6917500, 0.000287, 28.47, 176.23, 82.61, 32},
      {"TESS", false, DateTime(2018, 4, 18, 22, 51, 0), DateTime::MaxValue(), 0, 240000000, 0.55, 37, 0, 0, 35},
      {"James Webb", false, DateTime(2021, 3, 30), DateTime::MaxValue(), 31558151.07421875, 1477978000, 0,
       -23.439, 0, 159.5, 36},
      {"Kepler", true, DateTime(2009, 3, 7, 3, 49, 57), DateTime::MaxValue(), 0, 151589673774.28482, 0.036116,
       0.44747, -11.26064, 294.04, 34},
      {"Sputnik 1", false, DateTime(1957, 10, 4), DateTime(1958, 1, 4), 0, 6955000, 0.05201, 65.1, 45, 20, 31},
  };
  return rows;
}

void SpaceshipList::launchArtificialSatellites() {
  for (const SatelliteRow& row : satelliteTable()) {
    // The satellites share the fleet's capacity with every other craft.
    if (full()) return;
    SpaceObject* parent = row.aroundSun ? Universe::sun : Universe::earth;
    if (!parent) continue;
    Node* model = node() ? node()->child(row.modelChild) : nullptr;
    auto record = std::make_unique<Spaceship>();
    Spaceship* s = record.get();
    spaceships[static_cast<size_t>(nSpaceships)] = std::move(record);
    ++nSpaceships;
    s->launchArtificialSatellite(copyTemplate(model, row.name), parent, row.name, row.start, row.end, row.period,
                                 row.semimajorAxis, row.eccentricity, row.inclination, row.ascendingNode,
                                 row.argPeriapsis);
  }
}

bool SpaceshipList::hasArtificialSatellites() const {
  for (int i = 0; i < nSpaceships; ++i) {
    const Spaceship* s = spaceships[static_cast<size_t>(i)].get();
    if (s && s->spaceshipModelType == SpaceshipModelType::ArtificialSatellite) return true;
  }
  return false;
}

bool SpaceshipList::busyLaunchDate(DateTime launchDate) const {
  for (int i = 0; i < nSpaceships; ++i) {
    const Spaceship* s = spaceships[static_cast<size_t>(i)].get();
    if (s && std::llabs(launchDate.ticks - s->liftOffDate.ticks) < 10000000) return true;
  }
  return false;
}
