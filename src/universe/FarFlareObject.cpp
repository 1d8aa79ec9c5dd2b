#include "universe/FarFlareObject.h"

#include <algorithm>
#include <random>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/SurfaceGround.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/Utils.h"

REGISTER_COMPONENT(FarFlareObject);

namespace {
constexpr float kThirtyThousandLy = 2.8382192e20f;
constexpr float kHundredLy = 9.4607306e17f;
constexpr float kTwoHundredLy = 1.8921461e18f;
}  // namespace

void FarFlareObject::awake() {
  Node* n = node();
  if (!n) return;
  parentObject = n->parent();
  parentComponent = parentObject ? parentObject->getComponent<SpaceObject>() : nullptr;
  spriteRender = n->getComponent<Sprite>();
  if (spriteRender) spriteRender->color = Colors::white;
  static std::mt19937 rng{std::random_device{}()};
  blinkingIndex = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 99)(rng));
}

bool FarFlareObject::shown() const { return spriteRender && spriteRender->enabled(); }

void FarFlareObject::update() {
  Node* n = node();
  SpaceObject* body = parentComponent;
  if (!n || !spriteRender || !body || body->solarSystemIndex() < 0) return;
  auto hide = [this] {
    sizeFactor = 0.4f;
    spriteRender->setEnabled(false);
  };
  if (UniverseCamera::distanceToTarget() > kThirtyThousandLy || !Universe::mainCamera || !(Globals.Scale > 0))
    return hide();
  const Vector3 v = Universe::mainCamera->position() - n->position();
  const float dist = glm::length(v) / Globals.Scale;
  float f = 0.4f;
  // Under a daylight sky the flare fades as the body does to the eye.
  const bool daylight = SurfaceGround::skyBrightness() > 0.0f;
  float seen = 1.0f;
  switch (body->objectType) {
    case spaceObjectType::PLANET:
    case spaceObjectType::SATELLITE: {
      if (daylight) seen = SurfaceGround::visibility(body->calculateApparentMagnitude());
      spriteRender->color = body->parentStar ? body->parentStar->color : Colors::white;
      const float q = body->radius > 0 ? dist / body->radius : 0.0f;
      if (q > 1e10f || q < 200.0f || dist > 60.0 * body->semimajorAxis) return hide();
      if (q < 1000.0f || body->absoluteMagnitude <= -6.0f)
        f = 0.25f;
      else
        f = std::max(body->absoluteMagnitude / -40.0f + 0.1f, 0.1f);
      break;
    }
    case spaceObjectType::STAR: {
      if (body->radius > 0 && dist / body->radius < 1000.0f) return hide();
      if (!(dist < kTwoHundredLy)) return hide();
      if (daylight) seen = SurfaceGround::visibility(body->apparentMagnitude);
      Color c = body->color;
      if (dist > kHundredLy) {
        // Fades to black between 100 and 200 light years.
        const float k = 1.0f - (dist - kHundredLy) / kHundredLy;
        c = Color(Vector3(c) * k, c.a);
      }
      spriteRender->color = c;
      f = std::max((12.0f - body->apparentMagnitude + Utils::getBlinkingValue(blinkingIndex)) * 0.004f,
                   0.01f);
      break;
    }
    default:
      return hide();
  }
  if (!(seen > 0.01f)) return hide();
  if (seen < 1.0f) {
    // Dimmer and smaller: a faint point, not a wide glow, in a bright sky.
    spriteRender->color.a *= seen;
    f *= 0.4f + 0.6f * seen;
  }
  sizeFactor = f;
  spriteRender->setEnabled(true);
  const float bodyScale = glm::length(parentObject->lossyScale());
  if (bodyScale > 0) n->setLocalScale(Vector3(1.0f) * (f * dist * Globals.Scale / bodyScale));
  n->setRotation(Universe::mainCamera->rotation());
}
