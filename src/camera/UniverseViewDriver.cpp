#include "camera/UniverseViewDriver.h"

#include <algorithm>
#include <cmath>

#include "camera/SpaceCamera.h"
#include "camera/UniverseViewScene.h"
#include "missions/SpaceshipList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(UniverseViewDriver);

Node* UniverseViewDriver::findUniverseNode(Node* root) {
  if (!root) return nullptr;
  if (root->getComponent<SpaceshipList>()) return root->parent();
  for (auto& child : root->children())
    if (Node* n = findUniverseNode(child.get())) return n;
  return nullptr;
}

void UniverseViewDriver::read(FieldReader& r) {
  r.read("startTarget", startTarget);
  r.read("startDistance", startDistance);
  r.read("startAltitude", startAltitude);
  r.read("startAzimuth", startAzimuth);
  r.read("startOnDaySide", startOnDaySide);
}

bool UniverseViewDriver::daySideOrientation(const SpaceObject* body, float& altitude, float& azimuth) {
  if (!body || body->objectType == spaceObjectType::STAR || body->objectType == spaceObjectType::STAR_SYSTEM)
    return false;
  const SpaceObject* star = Universe::getObject(body->solarSystemIndex(), body->starIndex(), -1, -1);
  if (!star || star == body || !star->node() || !body->node()) return false;
  const glm::dvec3 toStar = glm::dvec3(star->node()->position()) - glm::dvec3(body->node()->position());
  if (glm::length(toStar) <= 0.0) return false;
  const glm::dvec3 s = glm::normalize(toStar);
  // Turn away from the star's direction upwards and to one side, half each,
  // so the body is seen slightly from above with its shading on one limb.
  const glm::dvec3 up(0, 1, 0);
  glm::dvec3 side = glm::cross(up, s);
  if (glm::length(side) < 1e-9) side = glm::dvec3(1, 0, 0);
  side = glm::normalize(side);
  const glm::dvec3 lift = glm::normalize(glm::cross(s, side));
  const double a = kDaySideAngleDeg * 0.017453292519943295;
  const glm::dvec3 c = std::cos(a) * s + std::sin(a) * glm::normalize(side + lift);
  // SpaceCamera puts the camera at (cos az cos alt, -sin alt, sin az cos alt) from its target.
  altitude = static_cast<float>(-std::asin(std::clamp(c.y, -1.0, 1.0)));
  azimuth = static_cast<float>(std::atan2(c.z, c.x));
  return true;
}

float UniverseViewDriver::dayAzimuth(const SpaceObject* body, float fallback) {
  const SpaceObject* star = body ? Universe::getObject(body->solarSystemIndex(), body->starIndex(), -1, -1) : nullptr;
  if (!star || star == body || !star->node() || !body->node()) return fallback;
  const glm::dvec3 s = glm::dvec3(star->node()->position()) - glm::dvec3(body->node()->position());
  if (std::hypot(s.x, s.z) <= 0.0) return fallback;
  // The star's own azimuth, turned to the side as daySideOrientation turns.
  return static_cast<float>(std::atan2(s.z, s.x) + kDaySideAngleDeg * 0.017453292519943295);
}

void UniverseViewDriver::startUniverse() {
  initialized = true;
  Node* universe = findUniverseNode(node()->root());
  if (!universe) {
    Platform::warnOnce("universe-view-no-universe", "universe view: the scene has no universe node");
    return;
  }
  Universe::LoadUniverse(universe);
  applyStartDate();
  SpaceObject* body = startTarget.empty() ? Universe::earth : findBodyByName(startTarget);
  if (!body) body = Universe::earth;
  SpaceCamera* camera = Universe::spaceCameraComponent;
  if (!camera || !body) return;
  const double metres = startDistance > 0 ? startDistance : SpaceCamera::MIN_DISTANCE_RADIUS * body->radius;
  camera->setOrientation(startAltitude, startAzimuth);
  camera->init(body->node(), static_cast<float>(metres * Globals.Scale));
  settleStartView();
  // With every body in place, the star's direction is known: turn to the lit
  // side and place everything once more for the new viewpoint.
  float alt = 0, az = 0;
  if (startOnDaySide && daySideOrientation(body, alt, az)) {
    if (startAzimuthOnDaySide) {
      alt = startAltitude;
      az = dayAzimuth(body, az);
    }
    camera->setOrientation(alt, az);
    settleStartView();
  }
}

void UniverseViewDriver::settleStartView() {
  SpaceCamera* camera = Universe::spaceCameraComponent;
  if (!camera || !Universe::observableUniverse) return;
  // The bodies of the first frame already judge their orbit lines and
  // colliders by this distance.
  camera->distanceFromTarget_m = camera->getRawDistaceFromTarget() / Globals.Scale;
  Globals.movingCamera = false;
  // Stars judge their brightness and light by their distance from the
  // camera, which is only right once the universe node carries the new scale
  // and the target sits at the origin. Input is held back (as while another
  // screen is shown) so that this pass cannot take the first frame's taps.
  Universe::applyScaleAndRelativisticView();
  const bool shown = Globals.mainScreenView;
  Globals.mainScreenView = false;
  Universe::UpdatePositions();
  Globals.mainScreenView = shown;
  Universe::applyScaleAndRelativisticView();
}

void UniverseViewDriver::applyStartDate() {
  if (!useStartDate) return;
  Globals.date = startDate;
  Globals.localDate = startDate;
  Globals.timeMs = startDate.ticks / 10000;
}

void UniverseViewDriver::update() {
  if (!initialized) startUniverse();
  // The clock sets the date to the wall clock when it starts, in this first
  // frame: a chosen start date goes over it.
  if (!dateApplied) {
    dateApplied = true;
    applyStartDate();
  }
  if (!Universe::observableUniverse) return;
  Universe::UpdatePositions();
  Universe::applyScaleAndRelativisticView();
}
