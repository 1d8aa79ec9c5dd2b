// `cosmodrome render --craft TYPE`: one craft assembled from the stage
// templates at their own size (or a satellite, or the lift-off platform),
// lit by a distant sun against a starry sky, framed to fill the picture.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RenderCommand.h"
#include "app/Cli.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipTrajectory.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Effects.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/Render.h"
#include "spacecraft/SpaceshipAnimation.h"
#include "spacecraft/SpaceshipComponent.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"

namespace {
using T = SpaceshipModelType;

// Children of the fleet node (data/spacecraft/spaceships.json) used here;
// the stage templates of each type come from the fleet itself.
constexpr int Platform = 0, Root = 1, FirstSatellite = 31;

std::vector<const Node*> constNodes(const std::vector<Node*>& v) { return {v.begin(), v.end()}; }

const char* const kTypes[] = {"STS", "FalconHeavy", "NuclearFerry", "LewisIonRocket", "ProjectOrion",
                              "ProjectDaedalus", "AntimatterRocket", "BussardRamjet"};
const char* const kSatellites[] = {"Sputnik", "Hubble", "ISS", "Kepler", "TESS", "JamesWebb"};

float fuelOf(const Node* n) {
  const SpaceshipComponent* c = n ? n->getComponent<SpaceshipComponent>() : nullptr;
  return c ? c->fuelMass : 0.0f;
}

// Fuel masses that leave every stage at its template size.
ShipAssembly nominalMission(T t, const SpaceshipList::Stages& s) {
  ShipAssembly m;
  m.type = t;
  auto mod = [&](size_t i) { return i < s.spaceshipModules.size() ? fuelOf(s.spaceshipModules[i]) : 0.0f; };
  m.liftOffFuelMass = 2.0 * fuelOf(s.booster);
  m.launchFuelMass = s.launcherModules.empty() ? 0.0 : fuelOf(s.launcherModules[0]);
  switch (t) {
    case T::STS:
      m.launchFuelMass = mod(0);
      break;
    case T::FalconHeavy:
      m.transitFuelMass = mod(0);
      break;
    case T::LewisIonRocket:
      m.transitFuelMass = mod(2);
      break;
    case T::ProjectDaedalus:
      m.transitFuelMass = mod(0) + mod(1);
      break;
    case T::BussardRamjet:
      break;
    default:
      m.transitFuelMass = mod(1);
      break;
  }
  return m;
}

// A launch to orbit from an Earth-like body, timed as the Shuttle flew: the
// boosters burn out 124 s after lift-off, the main engines cut off at 510 s,
// the orbit is circularised an hour later. Only the dates matter here: the
// craft stays where it is and the picture shows its stages and engines.
constexpr int64_t kSecond = 10000000;
constexpr int64_t kLiftOff = 639000000000000000;  // early 2026

struct StagingFlight {
  std::unique_ptr<Spaceship> ship;
  Node* earth = nullptr;
};
StagingFlight& stagingFlight() {
  static StagingFlight f;
  return f;
}

void timeSegment(SpaceshipTrajectory& seg, int64_t start, int64_t stop1, int64_t start2, int64_t end) {
  seg.startDate = DateTime(kLiftOff + start * kSecond);
  seg.stopAccelerationV1 = DateTime(kLiftOff + stop1 * kSecond);
  seg.startAccelerationV2 = DateTime(kLiftOff + start2 * kSecond);
  seg.endDate = DateTime(kLiftOff + end * kSecond);
}

// Puts the staging flight on the segment of the date, as the flight-phase
// update does for a real flight.
void placeOnSegment() {
  Spaceship* s = stagingFlight().ship.get();
  if (!s) return;
  {
    const int64_t now = Globals.date.ticks;
    s->flightPhase = FlightPhase::NotFlying;
    s->currentTrajectory = nullptr;
    const std::pair<SpaceshipTrajectory*, FlightPhase> segs[] = {{s->liftOffTrajectory.get(), FlightPhase::LiftOff},
                                                                 {s->launchTrajectory.get(), FlightPhase::EnterOrbit},
                                                                 {s->transitTrajectory.get(), FlightPhase::Transit}};
    for (const auto& [seg, phase] : segs)
      if (now >= seg->startDate.ticks && now < seg->endDate.ticks) {
        s->currentTrajectory = seg;
        s->flightPhase = phase;
      }
  }
}

class StagingClock : public ComponentOf<StagingClock> {
 public:
  static constexpr const char* kTypeName = "StagingClock";
  void update() override { placeOnSegment(); }
};
REGISTER_COMPONENT(StagingClock);

Spaceship* makeStagingFlight(T t, const ShipAssembly& fuel, Node* root) {
  StagingFlight& f = stagingFlight();
  f.ship = std::make_unique<Spaceship>();
  Spaceship& s = *f.ship;
  f.earth = root->addChild("Launch Body");
  auto* earth = f.earth->addComponent<SpaceObject>();
  earth->radius = 6.371e6f;
  earth->atmosphericPressure = 1;
  earth->surfaceGravity = 9.80665f;
  root->addChild("Staging Clock")->addComponent<StagingClock>();
  s.spaceshipModelType = t;
  s.mission = MissionType::Orbit;
  s.originObject = s.destinationObject = earth;
  s.liftOffFuelMass = fuel.liftOffFuelMass;
  s.launchFuelMass = fuel.launchFuelMass;
  s.transitFuelMass = fuel.transitFuelMass;
  s.captureFuelMass = fuel.captureFuelMass;
  s.landingFuelMass = fuel.landingFuelMass;
  for (SpaceshipTrajectory* seg : s.segments()) {
    seg->parentObject = earth;
    seg->currentPosition = Vector3(earth->radius * 1.002f, 0, 0);
  }
  timeSegment(*s.liftOffTrajectory, 0, 124, 177, 177);
  timeSegment(*s.launchTrajectory, 177, 510, 3540, 3600);
  timeSegment(*s.transitTrajectory, 3600, 3600, 1000000000, 1000000000);
  s.launchTrajectory->invertedStartingRoll = s.liftOffTrajectory->invertedStartingRoll = true;
  return &s;
}

// World-space bounds of every drawn model below `n`.
void bounds(const Node* n, Vector3& lo, Vector3& hi, bool& any) {
  if (!n->activeInHierarchy()) return;
  if (const auto* mm = n->getComponent<ModelMesh>()) {
    const ShapeGeometry& g = mm->geometry();
    if (!g.positions.empty()) {
      const Matrix4 m = n->localToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        const Vector3 c((i & 1) ? g.boundsMax.x : g.boundsMin.x, (i & 2) ? g.boundsMax.y : g.boundsMin.y,
                        (i & 4) ? g.boundsMax.z : g.boundsMin.z);
        const Vector3 w(m * Vector4(c, 1.0f));
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) continue;
        lo = any ? glm::min(lo, w) : w;
        hi = any ? glm::max(hi, w) : w;
        any = true;
      }
    }
  }
  // A burning engine's flame belongs to the picture too.
  if (const auto* t = n->getComponent<Thruster>(); t && t->throttle() > 0) {
    for (const Vector3& local : {Vector3(0.0f), Vector3(0, 0, -t->length)}) {
      const Vector3 w = n->transformPoint(local);
      lo = any ? glm::min(lo, w) : w;
      hi = any ? glm::max(hi, w) : w;
      any = true;
    }
  }
  for (const auto& c : n->children()) bounds(c.get(), lo, hi, any);
}

void burnAll(Node* n) {
  std::vector<Thruster*> ts;
  n->getComponentsInChildren<Thruster>(ts, false);
  for (Thruster* t : ts) t->setThrottle(1);
}

int buildCraftView(const RenderOptions& o) {
  Engine& engine = Engine::get();
  std::unique_ptr<Node> fleetTree;
  try {
    fleetTree = SceneLoader().loadFile("spacecraft/spaceships.json");
  } catch (const SceneError& e) {
    printError(e.what());
    return 1;
  }
  // Names in any case, as plan, fly and --follow-launch take them.
  const auto named = [&](const char* n) { return strcasecmp(o.craft.c_str(), n) == 0; };
  int type = -1, satellite = -1;
  for (int i = 0; i < 8; ++i)
    if (named(kTypes[i])) type = i;
  for (int i = 0; i < 6; ++i)
    if (named(kSatellites[i])) satellite = i;
  const bool pad = named("pad");
  if (type < 0 && satellite < 0 && !pad) {
    std::string names;
    for (const char* n : kTypes) names += std::string(" ") + n;
    for (const char* n : kSatellites) names += std::string(" ") + n;
    throw UsageError("--craft: no craft named \"" + o.craft + "\"; one of:" + names + " pad");
  }
  if (o.freeFlight && type < 0) {
    printError("--free-flight: only the eight craft types fly free");
    return 2;
  }

  Node* root = engine.newScene("Craft");
  Node* fleet = root->adoptChild(std::move(fleetTree));
  fleet->setActive(false);  // templates only
  engine.awakeTree(fleet);

  const bool upright = type >= 0 || pad;
  auto build = [&]() -> Node* {
    if (type < 0) {
      Node* n = engine.instantiate(*fleet->child(pad ? Platform : FirstSatellite + satellite), root);
      n->setActive(true);
      return n;
    }
    const T t = static_cast<T>(type);
    Node* n = engine.instantiate(*fleet->child(Root), root);
    n->setActive(true);
    auto* anim = n->addComponent<SpaceshipAnimation>();
    const SpaceshipList* list = fleet->getComponent<SpaceshipList>();
    if (o.freeFlight) {
      const SpaceshipList::Stages s = list->freeFlightStages(t);
      anim->assembleFreeFlight(t, constNodes(s.spaceshipModules), s.lander);
    } else if (o.staging >= 0) {
      const SpaceshipList::Stages s = list->missionStages(t);
      Spaceship* ship = makeStagingFlight(t, nominalMission(t, s), root);
      anim->init(ship, n, s.booster, s.launcherModules, s.spaceshipModules, s.lander);
      ship->spaceshipModelObject = n;
      ship->spaceshipObject = n->getComponent<SpaceObject>();
      Globals.date = DateTime(kLiftOff + static_cast<int64_t>(o.staging * 1e7));
      placeOnSegment();
    } else {
      const SpaceshipList::Stages s = list->missionStages(t);
      anim->assemble(nominalMission(t, s), s.booster, constNodes(s.launcherModules), constNodes(s.spaceshipModules),
                     s.lander);
    }
    return n;
  };
  // Several copies stand in a square grid under one node.
  Node* model = o.count > 1 ? root->addChild("Craft") : build();
  if (o.count > 1) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(o.count))));
    Vector3 lo0(0.0f), hi0(0.0f);
    bool any0 = false;
    std::vector<Node*> copies;
    for (int i = 0; i < o.count; ++i) {
      Node* c = build();
      c->setParent(model, false);
      copies.push_back(c);
    }
    bounds(copies[0], lo0, hi0, any0);
    const Vector3 size = any0 ? hi0 - lo0 : Vector3(1.0f);
    const float step = 1.3f * std::max({size.x, size.y, size.z});
    for (int i = 0; i < o.count; ++i)
      copies[static_cast<size_t>(i)]->setLocalPosition(
          {(static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1)) * step,
           (static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1)) * step, 0});
  }
  // Before lift-off ends the stack stands on the launch platform.
  if (o.staging >= 0 && o.staging < 10 && type >= 0) {
    auto* anim = model->getComponent<SpaceshipAnimation>();
    Node* padNode = engine.instantiate(*fleet->child(Platform), model);
    padNode->setActive(true);
    padNode->setLocalPosition({0, 0, -anim->liftOffPositionOffset()});
  }
  // Launch vehicles stand with the nose up; the pad already has +z up.
  if (upright) model->setLocalEulerAngles({-90, 0, 0});
  if (o.burn) burnAll(model);

  Vector3 lo(0.0f), hi(0.0f);
  bool any = false;
  bounds(model, lo, hi, any);
  const Vector3 centre = any ? 0.5f * (lo + hi) : Vector3(0.0f);
  const Vector3 extent = any ? hi - lo : Vector3(1.0f);

  // Camera: a three-quarter view from slightly above, far enough that the
  // craft fills the height (or the width) of the picture.
  Node* camNode = root->addChild("Camera");
  auto* cam = camNode->addComponent<Camera>();
  cam->fieldOfView = 30;
  cam->nearClip = 0.05f;
  const float aspect = static_cast<float>(o.width) / static_cast<float>(o.height);
  const float halfV = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  Vector3 dir = glm::normalize(upright && !pad ? Vector3(0.8f, 0.22f, -0.55f) : pad ? Vector3(0.75f, 0.32f, -0.58f) : Vector3(0.7f, 0.35f, 0.62f));
  // --alt and --az turn the view about the craft: elevation above the
  // horizontal, azimuth from the +x side towards +z.
  if (o.altSet || o.azSet) {
    // (straight above or below the view would have no up direction)
    const float alt = glm::radians(std::clamp(static_cast<float>(o.altSet ? o.alt : glm::degrees(std::asin(dir.y))), -89.5f, 89.5f));
    const float az = glm::radians(static_cast<float>(o.azSet ? o.az : glm::degrees(std::atan2(dir.z, dir.x))));
    dir = Vector3(std::cos(alt) * std::cos(az), std::sin(alt), std::cos(alt) * std::sin(az));
  }
  // Extent seen across the view and up the view, from the view direction.
  const Vector3 up(0, 1, 0);
  const Vector3 right = glm::normalize(glm::cross(up, dir));
  auto spanAlong = [&](const Vector3& axis) {
    return std::fabs(axis.x) * extent.x + std::fabs(axis.y) * extent.y + std::fabs(axis.z) * extent.z;
  };
  const float depth = spanAlong(dir);
  const float need = std::max(spanAlong(up) * 0.5f / halfV, spanAlong(right) * 0.5f / (halfV * aspect));
  const float distance = need * 1.04f + 0.5f * depth;
  camNode->setPosition(centre + dir * distance);
  camNode->lookAt(centre, up);

  // The sun: far away, from upper left in front, and a starry sky.
  Node* sun = root->addChild("Sun");
  sun->setPosition(centre + glm::normalize(Vector3(0.35f, 0.8f, -0.9f)) * 1e7f);
  auto* light = sun->addComponent<Light>();
  light->range = 1e9f;
  light->intensity = 1.15f;
  light->color = Color(1.0f, 0.97f, 0.92f, 1.0f);
  Node* sky = root->addChild("Sky");
  sky->setPosition(camNode->position());
  sky->setLocalScale(Vector3(1e6f));
  auto* skyMesh = sky->addComponent<MeshRenderer>();
  skyMesh->shape = MeshShape::Sphere;
  skyMesh->material.shader = "background";
  skyMesh->material.params = {0.8f, 3.0f};
  return 0;
}

const bool kRegistered = [] {
  setCraftViewBuilder(buildCraftView);
  return true;
}();
}  // namespace
