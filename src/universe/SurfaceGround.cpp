#include "universe/SurfaceGround.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/render/GroundView.h"
#include "platform/render/Render.h"
#include "platform/render/Effects.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/SpaceSurface.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"

namespace {
constexpr const char* kNodeName = "Ground";
SpaceObject* shownBody = nullptr;
float shownSky = 0.0f;

GroundView* find(bool create) {
  Node* universe = Universe::observableUniverse;
  if (!universe) return nullptr;
  Node* n = universe->findChild(kNodeName);
  if (!n) {
    if (!create) return nullptr;
    n = universe->addChild(kNodeName);
    n->addComponent<GroundView>();
  }
  return n->getComponent<GroundView>();
}

// The body whose surface a camera on `target` may be near: the body itself,
// or the body a craft flies about.
SpaceObject* groundBody(SpaceObject* target) {
  if (!target) return nullptr;
  SpaceObject* b = target->objectType == spaceObjectType::SPACESHIP ? target->parentSpaceObject : target;
  if (!b || !b->node() || !(b->radius > 0.0f)) return nullptr;
  if (b->objectType != spaceObjectType::PLANET && b->objectType != spaceObjectType::SATELLITE) return nullptr;
  return b;
}

SpaceObject* starOf(const SpaceObject& body) {
  if (body.parentStar) return body.parentStar;
  for (SpaceObject* p = body.parentSpaceObject; p; p = p->parentSpaceObject)
    if (p->objectType == spaceObjectType::STAR) return p;
  return nullptr;
}

// Fills `g` from the body's data: the ground's colour, the air's optical
// depth and scale height, the star's direction and light.
void fill(GroundView& g, const SpaceObject& body) {
  g.radius = body.radius;
  const SpaceSurface* surface = body.surfaceComponent;
  Color ground{0.45f, 0.42f, 0.36f, 1.0f};
  if (surface && surface->groundColor.a > 0.0f) {
    ground = surface->groundColor;
  } else if (surface && surface->node()) {
    if (const auto* mr = surface->node()->getComponent<MeshRenderer>()) ground = mr->material.color;
  }
  g.color = ground;
  // The air scatters blue more than red; its colour on the scene says by
  // how much (the Earth's, 0.35 0.6 1.0, gives Rayleigh's ratios at sea
  // level). A body of no more than a hundredth of an atmosphere has a black
  // sky; a deep one is held to ten atmospheres' worth of scattering.
  g.airDepth = Vector3(0.0f);
  const float p = body.atmosphericPressure;
  if (body.hasAtmosphere() && p > 0.01f) {
    Color tint{0.35f, 0.6f, 1.0f, 1.0f};
    if (surface && surface->atmosphereComponent) tint = surface->atmosphereComponent->color;
    const float top = std::max({tint.r, tint.g, tint.b, 1e-3f});
    const auto depth = [&](float c) { return 0.265f * std::min(p, 10.0f) * std::pow(std::max(c / top, 0.02f), 1.7f); };
    g.airDepth = Vector3(depth(tint.r), depth(tint.g), depth(tint.b));
  }
  // Scale height R T / (M g) for air's molar mass.
  const float gravity = body.surfaceGravity > 0.0f ? body.surfaceGravity : 9.81f;
  const float temperature = body.surfaceTemperature > 0.0f ? body.surfaceTemperature : 250.0f;
  g.scaleHeight = std::clamp(8.314f * temperature / (0.029f * gravity), 1000.0f, 100000.0f);
  // The light of the night side: a moon's is its planet's shine, the rest a
  // faint glow of the sky.
  g.nightLight = body.objectType == spaceObjectType::SATELLITE ? Color{0.11f, 0.12f, 0.15f, 1.0f}
                                                                : Color{0.03f, 0.034f, 0.045f, 1.0f};
  const SpaceObject* star = starOf(body);
  if (star && star->node()) {
    const Vector3 d = star->node()->position() - body.node()->position();
    const float len = glm::length(d);
    const Quaternion q = g.node()->rotation();
    g.sunDirection = len > 0.0f ? glm::inverse(q) * (d / len) : Vector3(0, 1, 0);
    const Color c = star->color;
    const float top = std::max({c.r, c.g, c.b, 1e-6f});
    g.sunColor = Color{c.r / top, c.g / top, c.b / top, 1.0f};
  }
}

// A moon's night side is lit by its planet: a light at the planet, which the
// renderer lets through only where the planet is above the horizon.
void updatePlanetshine(GroundView& g, const SpaceObject& body) {
  Node* n = g.node()->findChild("Planetshine");
  const SpaceObject* planet = body.objectType == spaceObjectType::SATELLITE ? body.parentSpaceObject : nullptr;
  if (!planet || !planet->node() || planet->objectType != spaceObjectType::PLANET) {
    if (n) n->setActive(false);
    return;
  }
  if (!n) {
    n = g.node()->addChild("Planetshine");
    n->addComponent<Light>();
  }
  n->setActive(true);
  n->setPosition(planet->node()->position());
  Light* l = n->getComponent<Light>();
  const float d = glm::length(planet->node()->position() - body.node()->position());
  l->range = 1.5f * d;
  l->intensity = 1.0f;
  l->color = Color{0.2f, 0.23f, 0.3f, 1.0f};
}

// The sky's brightness at a camera `height` metres above the ground: the
// day's share by the star's elevation there (gone some 7 degrees below the
// horizon, full some 12 above), times the air left above the camera against
// the Earth's at sea level (the sky darkens as a craft climbs).
float skyBrightnessAt(const GroundView& g, double sinElevation, double height) {
  const float above = std::max({g.airDepth.x, g.airDepth.y, g.airDepth.z}) *
                      static_cast<float>(std::exp(-std::max(height, 0.0) / std::max(g.scaleHeight, 1.0f)));
  const float air = std::clamp(above / 0.25f, 0.0f, 1.0f);
  const float t = std::clamp(static_cast<float>((sinElevation + 0.12) / 0.32), 0.0f, 1.0f);
  return air * t * t * (3.0f - 2.0f * t);
}

void showShells(SpaceObject* body, bool show) {
  if (!body || !body->surfaceComponent) return;
  SpaceSurface* s = body->surfaceComponent;
  if (s->atmosphereObject && !show) s->atmosphereObject->setActive(false);
  if (s->cloudsObject && !show) s->cloudsObject->setActive(false);
}
}  // namespace

namespace SurfaceGround {

SpaceObject* body() { return shownBody; }
GroundView* view() { return find(false); }

double sunElevation(const SpaceObject& body, const Vector3& where) {
  const SpaceObject* star = starOf(body);
  if (!star || !star->node() || !body.node()) return 0.0;
  const glm::dvec3 c(body.node()->localPosition());
  const glm::dvec3 up = glm::normalize(glm::dvec3(where) - c);
  const glm::dvec3 sun = glm::normalize(glm::dvec3(star->node()->localPosition()) - c);
  return glm::dot(up, sun);
}

float skyBrightness() { return shownSky; }

float visibility(float magnitude) {
  if (!(shownSky > 0.0f)) return 1.0f;
  // The faintest magnitude seen, from beyond the naked eye's in a black sky
  // (the far stars' flares reach 12) to -5 in full daylight, roughly even
  // in the sky's logarithmic brightness; faded over two magnitudes.
  const float faintest = 12.0f - 17.0f * std::sqrt(shownSky);
  if (!(magnitude < faintest + 2.0f)) return 0.0f;
  return std::clamp(1.0f + (faintest - magnitude) / 2.0f, 0.0f, 1.0f);
}

void update() {
  shownBody = nullptr;
  shownSky = 0.0f;
  SpaceObject* b = groundBody(UniverseCamera::target());
  Node* cam = Universe::mainCamera;
  bool near = false;
  double metres = 0.0;
  if (b && cam && Globals.Scale > 0.0f) {
    metres = glm::length(glm::dvec3(cam->position()) - glm::dvec3(b->node()->position())) /
             static_cast<double>(Globals.Scale);
    near = metres - b->radius < kReach * b->radius;
  }
  GroundView* g = find(near);
  if (!g) return;
  g->node()->setActive(near);
  if (!near) return;
  shownBody = b;
  // In the body's own frame (which does not spin; its surface does), so the
  // ground's pattern keeps still under a pad or a landed craft placed there.
  g->node()->setLocalScale(Vector3(1.0f));
  g->node()->setPosition(b->node()->position());
  g->node()->setRotation(b->node()->rotation());
  fill(*g, *b);
  double sinElevation = 0.0;
  if (metres > 0.0) {
    const Vector3 up = glm::normalize(cam->position() - b->node()->position());
    sinElevation = glm::dot(up, g->node()->rotation() * g->sunDirection);
  }
  g->skyBrightness = skyBrightnessAt(*g, sinElevation, metres - b->radius);
  shownSky = g->skyBrightness;
  updatePlanetshine(*g, *b);
  showShells(b, false);
}

}  // namespace SurfaceGround
