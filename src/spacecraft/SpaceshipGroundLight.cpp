// A craft near the ground: the glow of its engines on the pad and the ground
// around it, and the craft standing on the ground after it has landed.
#include <algorithm>
#include <cmath>

#include "missions/Spaceship.h"
#include "missions/SpaceshipTrajectory.h"
#include "platform/core/Node.h"
#include "platform/render/Effects.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/Render.h"
#include "spacecraft/SpaceshipAnimation.h"
#include "spacecraft/SpaceshipComponent.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"

namespace {
constexpr const char* kGlowName = "Engine Glow";
// How far the glow of a burning engine reaches, metres: the pad and the
// ground around it, and the stack above.
constexpr float kGlowReach = 260.0f;
// Above this height the glow lights nothing but the craft itself, and is
// left out.
constexpr float kGlowHeight = 3000.0f;

float heightAboveParent(const Spaceship& s) {
  const SpaceObject* craft = s.spaceshipObject;
  const SpaceObject* body = craft ? craft->parentSpaceObject : nullptr;
  if (!body || !body->node() || !craft->node()) return 1e30f;
  return glm::length(craft->node()->localPosition() - body->node()->localPosition()) - body->radius;
}
}  // namespace

float SpaceshipAnimation::restingHeight() const {
  // Lying on its underside, the lander's lowest point on the ground.
  const Node* lander = landerModule;
  if (!lander) return 0.0f;
  const ModelMesh* mesh = lander->getComponentInChildren<ModelMesh>(true);
  if (!mesh) return 0.0f;
  const float low = mesh->geometry().boundsMin.y * lander->localScale().y + lander->localPosition().y;
  return std::max(0.0f, -low);
}

void SpaceshipAnimation::showLanded() {
  showBoosterRockets(false);
  showLauncherModules(false);
  showSpaceshipModules(false);
  showLanderModule(true);
  setThrottle(landerModuleComponent, 0.0f);
  // Level on the ground, nose along the way it came in.
  roll = pitch = yaw = 0;
  UpdateDirection();
}

void SpaceshipAnimation::updateEngineGlow() {
  Node* root = node();
  if (!root) return;
  Node* glow = root->findChild(kGlowName);
  const Spaceship* s = spaceshipComponent;
  Thruster* brightest = nullptr;
  if (s && !s->freeFlightMode && s->flightPhase != FlightPhase::NotFlying && heightAboveParent(*s) < kGlowHeight) {
    std::vector<Thruster*> thrusters;
    root->getComponentsInChildren<Thruster>(thrusters, false);
    for (Thruster* t : thrusters)
      if (t->throttle() > 0.0f && (!brightest || t->throttle() > brightest->throttle())) brightest = t;
  }
  if (!brightest) {
    if (glow) glow->setActive(false);
    return;
  }
  if (!glow) {
    glow = root->addChild(kGlowName);
    glow->addComponent<Light>();
  }
  glow->setActive(true);
  // In the middle of the flame, behind the nozzle along its -z.
  const Node* n = brightest->node();
  const float flame = 0.5f * brightest->length * brightest->throttle() * std::fabs(n->lossyScale().z);
  glow->setPosition(n->position() - n->forward() * flame);
  Light* light = glow->getComponent<Light>();
  light->color = Color{1.0f, 0.68f, 0.38f, 1.0f};
  light->intensity = brightest->throttle();
  light->range = kGlowReach * Globals.Scale;  // world units
}
