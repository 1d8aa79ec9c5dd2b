#include "universe/LabelObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/SurfaceGround.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"

REGISTER_COMPONENT(LabelObject);

namespace {
constexpr float k200Au = 29919998377984.0f;
constexpr float k4000Ly = 3.784292e19f;
constexpr float kHundredLy = 9.4607306e17f;

Node* systemNode(int ss) {
  SolarSystem* s = Universe::getSolarSystem(ss);
  return s ? s->solarSystemObject : nullptr;
}
}  // namespace

void LabelObject::awake() {
  Node* n = node();
  if (!n) return;
  text = meshRender = n->getComponent<TextLabel>();
  parentObject = n->parent();
  parentComponent = parentObject ? parentObject->getComponent<SpaceObject>() : nullptr;
  if (text) {
    text->anchor = TextAnchor::UpperCenter;
    text->color = Colors::white;
    text->fontSize = 30;
    // A text the scene already gives (the English name, or a fixed display
    // name) is kept; the body's dictionary translates it later.
    if (text->text.empty() && parentObject) text->text = parentObject->name;
  }
}

bool LabelObject::shown() const { return meshRender && meshRender->enabled(); }

void LabelObject::update() {
  Node* n = node();
  if (!n || !meshRender) return;
  auto hide = [this] { meshRender->setEnabled(false); };
  if (Globals.cinematicModeStatus != CinematicModeStatus::Inactive || !parentComponent ||
      !Universe::mainCamera)
    return hide();
  const SpaceObject* body = parentComponent;
  const SpaceObject* target = UniverseCamera::target();
  const bool moon = body->objectType == spaceObjectType::SATELLITE;

  // Reference distance: the camera's distance, widened to the orbit of what
  // the view is about, so that a planet's label does not vanish while the
  // camera sits close to one of its neighbours.
  double a = UniverseCamera::distanceToTarget();
  const int sT = target ? target->solarSystemIndex() : -1;
  if (target) {
    if (target->objectType == spaceObjectType::SPACESHIP) {
      const SpaceObject* p = target->parentSpaceObject;
      if (p && p->node() && target->node() && Globals.Scale > 0)
        a = std::max(a, static_cast<double>(glm::length(target->node()->position() - p->node()->position()) /
                                            Globals.Scale));
      if (!moon && p) a = std::max(a, p->semimajorAxis);
    } else if (!moon) {
      a = std::max(a, target->semimajorAxis);
    }
  }

  const Vector3 v = Universe::mainCamera->position() - n->position();
  const float dist = Globals.Scale > 0 ? glm::length(v) / Globals.Scale : 0.0f;
  float s = 0, m = 0;
  const bool inSystem = body->solarSystemIndex() == sT;
  switch (body->objectType) {
    case spaceObjectType::STAR:
      if (!(a < k200Au && inSystem && (body->semimajorAxis == 0 || a < 10 * body->semimajorAxis)))
        return hide();
      s = m = dist;
      break;
    case spaceObjectType::PLANET:
    case spaceObjectType::SATELLITE:
      if (!(a < 10 * body->semimajorAxis && inSystem)) return hide();
      s = (moon ? 0.5f : 0.75f) * dist;
      m = dist;
      break;
    case spaceObjectType::STAR_SYSTEM: {
      if (!((k200Au < a && a < k4000Ly) || Globals.selectSpaceshipTarget)) return hide();
      const int ss = body->solarSystemIndex();
      if (ss == sT) {
        s = static_cast<float>(a);
        m = 0;
        break;
      }
      if (ss == 1 && sT != 2) return hide();
      const double p = glm::length(body->node()->localPosition());
      double q = kHundredLy;
      if (sT != 0 && ss != 0) {
        Node* sun = systemNode(0);
        q = sun ? glm::length(body->node()->localPosition() - sun->localPosition()) : kHundredLy;
      }
      if (a > 5 * p || a > 5 * q) return hide();
      s = (ss == 0 ? 0.75f : 0.5f) * dist;
      m = dist;
      break;
    }
    case spaceObjectType::GALAXY:
      if (!(a < 1.4191096e23)) return hide();
      s = static_cast<float>(a);
      break;
    case spaceObjectType::SUPERCLUSTER:
      if (!(a < 4.7303655e25)) return hide();
      s = static_cast<float>(a);
      break;
    case spaceObjectType::UNIVERSE:
      if (!(a > 4.4e26)) return hide();
      s = static_cast<float>(a);
      break;
    default:
      return hide();
  }
  if (!(s > 0)) return hide();
  // Under a daylight sky a body's name fades with the body itself: no names
  // of planets and stars that cannot be seen in the blue.
  float seen = 1.0f;
  if (SurfaceGround::skyBrightness() > 0.0f && body != target) {
    if (body->objectType == spaceObjectType::PLANET || body->objectType == spaceObjectType::SATELLITE)
      seen = SurfaceGround::visibility(parentComponent->calculateApparentMagnitude());
    else if (body->objectType == spaceObjectType::STAR)
      seen = SurfaceGround::visibility(body->apparentMagnitude);
    else
      seen = 1.0f - SurfaceGround::skyBrightness();
  }
  if (!(seen > 0.01f)) return hide();
  text->color.a = seen;
  const float r = body->objectType == spaceObjectType::STAR ? body->getEffectiveRadius(m) : body->radius;
  meshRender->setEnabled(true);
  // Where labels would overlap on screen the brighter kind of body keeps its
  // name (stars, then star systems and galaxies, planets, moons), the
  // camera's target above all.
  float rank = 1;
  switch (body->objectType) {
    case spaceObjectType::STAR: rank = 4; break;
    case spaceObjectType::PLANET: rank = 2; break;
    case spaceObjectType::SATELLITE: rank = 1; break;
    default: rank = 3; break;
  }
  text->priority = body == target ? 10.0f : rank;
  const Node* cam = Universe::mainCamera;
  n->setRotation(cam->rotation());
  n->setLocalPosition(-1.2f * (cam->up() * (r + 0.1f)));
  n->setLocalScale(Vector3(1.0f) * 0.02f * s);
}
