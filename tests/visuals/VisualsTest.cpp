// Surfaces, labels, far flares and the galaxy layers on the program's own
// universe data, headless.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Backend.h"
#include "platform/render/Effects.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"
#include "platform/render/Render.h"
#include "platform/core/SceneLoader.h"
#include "universe/FarFlareObject.h"
#include "universe/GalaxyManager.h"
#include "universe/Globals.h"
#include "universe/LabelObject.h"
#include "universe/SpaceObject.h"
#include "universe/SpaceSurface.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {
constexpr double kLy = 9460730621329408.0;
constexpr int64_t kDayMs = 86400000;

class Visuals : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    resetGlobals();
    UniverseCamera::unpin();
    std::string error;
    ASSERT_TRUE(loadUniverseScene(error)) << error;
    camera = Engine::get().root()->addChild("Main Camera");
    camera->addComponent<Camera>();
    Universe::mainCamera = camera;
  }
  void TearDown() override {
    UniverseCamera::unpin();
    Universe::reset();
    Engine::reset();
    resetGlobals();
  }
  // The world scale, as the universe update applies it to the universe node.
  static void setScale(float scale) {
    Globals.Scale = scale;
    Universe::observableUniverse->setLocalScale(Vector3(scale));
  }
  static SpaceObject* body(int ss, int s, int p, int m) { return Universe::getObject(ss, s, p, m); }
  // Moves every body of the Sun's family to the clock's time.
  static void place(std::initializer_list<SpaceObject*> bodies) {
    for (SpaceObject* b : bodies) b->updatePosition();
  }
  Node* camera = nullptr;
};

SpaceObject* earth() { return Universe::getObject(0, 0, 2, -1); }

// ---------------------------------------------------------------- surfaces

TEST_F(Visuals, TidallyLockedMoonKeepsItsFaceToThePlanetAtAnyTimeScale) {
  SpaceObject* e = earth();
  SpaceObject* moon = body(0, 0, 2, 0);
  ASSERT_TRUE(e && moon && moon->surfaceComponent);
  ASSERT_TRUE(moon->surfaceComponent->tidalLockedSurface);
  setScale(1e-6f);
  for (int64_t stepMs : {int64_t{16}, int64_t{16} * 1000000}) {
    Globals.timeMs = Globals.epochStart.ticks / 10000 + 123456789;
    for (int frame = 0; frame < 50; ++frame) {
      Globals.timeMs += stepMs;
      place({e, moon});
      moon->surfaceComponent->UpdateRotation();
      // The Earth stands over the map's longitude 0 (the near side's
      // centre; the mesh's -x), north or south of it by the few degrees
      // between the Moon's equator and its orbit; the pole stays the Moon's own.
      const Vector3 toEarth = glm::normalize(e->node()->position() - moon->node()->position());
      EXPECT_GT(glm::dot(-moon->surfaceObject->right(), toEarth), 0.99f)
          << "step " << stepMs << " ms, frame " << frame;
      EXPECT_NEAR(glm::dot(moon->surfaceObject->forward(), toEarth), 0.0f, 1e-4f) << "frame " << frame;
      const Vector3d pole = Utils::universeFromEquatorialJ2000(
          BodyRotation::iauAxes(moon->rotationElements, Globals.timeMs)[2]);
      EXPECT_GT(glm::dot(Vector3d(moon->surfaceObject->up()), pole), 0.9999) << "frame " << frame;
    }
  }
}

// A bare body with a surface of the given rotation period (days).
struct LoneBody {
  Node root{"Universe"};
  SpaceObject* so;
  SpaceSurface* surface;
  explicit LoneBody(double rotationDays, double orbitDays = 100) {
    Node* b = root.addChild("Body");
    so = b->addComponent<SpaceObject>();
    so->rotationPeriod = rotationDays;
    so->translationPeriod = orbitDays;
    so->radius = 1000;
    Node* s = b->addChild("Surface");
    s->setLocalScale(2.0f);
    s->addComponent<MeshRenderer>();
    surface = s->addComponent<SpaceSurface>();
    surface->init(so);
  }
  Quaternion rotation() const { return surface->node()->localRotation(); }
};

float angleBetween(const Quaternion& a, const Quaternion& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST_F(Visuals, SpinFollowsTheClockOnly) {
  const int64_t epoch = Globals.epochStart.ticks / 10000;
  {  // no rotation period: never spun, however far the clock runs
    LoneBody lone(0);
    const Quaternion before = lone.rotation();
    Globals.timeMs = epoch + 1000 * kDayMs;
    lone.surface->UpdateRotation();
    EXPECT_LT(angleBetween(before, lone.rotation()), 1e-3f);
  }
  {  // one-day period: a quarter day turns it 90 degrees, a paused clock not at all
    LoneBody lone(1);
    Globals.timeMs = epoch;
    lone.surface->UpdateRotation();
    const Quaternion start = lone.rotation();
    Globals.timeMs = epoch + kDayMs / 4;
    lone.surface->UpdateRotation();
    EXPECT_NEAR(angleBetween(start, lone.rotation()), 90.0f, 0.05f);
    const Quaternion paused = lone.rotation();
    for (int i = 0; i < 10; ++i) lone.surface->UpdateRotation();
    EXPECT_LT(angleBetween(paused, lone.rotation()), 1e-3f);
    // Turning about its own axis: the pole stays where it was.
    EXPECT_GT(glm::dot(start * Vector3(0, 1, 0), lone.rotation() * Vector3(0, 1, 0)), 0.9999f);
  }
}

TEST_F(Visuals, CloseUpSpinSpeedByRotationPeriod) {
  struct Case {
    double days;
    float speed;
  } cases[] = {{4, -15.0f}, {1, -30.0f}, {0, 0.0f}, {-4, 15.0f}};
  Globals.fps = 50;
  for (const Case& c : cases) {
    LoneBody lone(c.days);
    Node holder("Target");
    lone.surface->initObjectInfo(Layers::ObjectInfo, lone.so, &holder);
    EXPECT_FLOAT_EQ(SpaceSurface::objectInfoRotationSpeed, c.speed) << c.days;
    const Quaternion before = lone.rotation();
    lone.surface->AnimateObjectInfo();
    EXPECT_NEAR(angleBetween(before, lone.rotation()), std::fabs(c.speed) / 50.0f, 1e-2f) << c.days;
    EXPECT_FALSE(std::isnan(lone.rotation().w)) << c.days;
  }
}

TEST_F(Visuals, CloseUpOfAHeavyBodyGetsASelfLitAtmosphere) {
  for (float mass : {5e27f, 5e28f}) {
    Node root("Universe");
    Node* b = root.addChild("Body");
    auto* so = b->addComponent<SpaceObject>();
    so->atmosphericPressure = -1;
    so->radius = 7e7f;
    so->mass = mass;
    so->rotationPeriod = 0.4;
    Node* s = b->addChild("Surface");
    auto* atmosphere = s->addChild("Atmosphere")->addComponent<Atmosphere>();
    s->addChild("Clouds")->addComponent<Cloudsphere>();
    auto* surface = s->addComponent<SpaceSurface>();
    surface->init(so);
    Node star("Parent Star");
    Light* light = star.addComponent<Light>();
    surface->initObjectInfo(Layers::ObjectInfo, so, &star);
    const bool heavy = mass > 2.46818e28f;
    EXPECT_FLOAT_EQ(atmosphere->brightness, heavy ? 1.5f : 1.0f);
    EXPECT_EQ(atmosphere->lights.size(), heavy ? 0u : 1u);
    if (!heavy) {
      EXPECT_EQ(atmosphere->lights[0], light);
    }
    EXPECT_EQ(s->layer, Layers::ObjectInfo);
    EXPECT_EQ(s->child(1)->layer, Layers::ObjectInfo);
  }
}

TEST_F(Visuals, AtmosphereAndCloudsFollowTheCameraDistance) {
  Node root("Universe");
  Node* b = root.addChild("Body");
  auto* so = b->addComponent<SpaceObject>();
  so->atmosphericPressure = 1;
  so->radius = 6e6f;
  so->setIndex(0, 0, 3, -1);
  Node* s = b->addChild("Surface");
  auto* atmosphere = s->addChild("Atmosphere")->addComponent<Atmosphere>();
  auto* clouds = s->addChild("Clouds")->addComponent<Cloudsphere>();
  auto* surface = s->addComponent<SpaceSurface>();
  surface->init(so);
  setScale(0.0013f);  // a fifth of the largest scale
  UniverseCamera::pin(so, 1e7f);
  struct Case {
    float h;  // world units above the surface
    bool atmosphereShown;
    float height, cloudRadius;
  } cases[] = {
      {10000, true, 0.03f, 1.0025f},
      {21750, true, 0.5f * 0.04f * 0.2f + 0.03f, 0.2f * 0.5f * 0.03f + 1.0025f},
      {100000, true, 0.2f * 0.04f + 0.03f, 0.2f * 0.03f + 1.0025f},
      {300000, false, 0, 0.2f * 0.03f + 1.0025f},
  };
  for (const Case& c : cases) {
    camera->setPosition(Vector3(0, 0, c.h + so->radius * Globals.Scale));
    surface->UpdateAtmosphere();
    EXPECT_EQ(atmosphere->node()->activeSelf(), c.atmosphereShown) << c.h;
    if (c.atmosphereShown) {
      EXPECT_NEAR(atmosphere->height, c.height, 1e-5f) << c.h;
    }
    EXPECT_NEAR(clouds->radius, c.cloudRadius, 1e-5f) << c.h;
    EXPECT_TRUE(clouds->node()->activeSelf()) << c.h;
  }
  // Another planet in view: both shells are off.
  LoneBody other(1);
  other.so->setIndex(0, 0, 4, -1);
  UniverseCamera::pin(other.so, 1e7f);
  camera->setPosition(Vector3(0, 0, 1000));
  surface->UpdateAtmosphere();
  EXPECT_FALSE(atmosphere->node()->activeSelf());
  EXPECT_FALSE(clouds->node()->activeSelf());
}

TEST_F(Visuals, ProgramBodiesFindTheirShells) {
  SpaceObject* e = earth();
  ASSERT_TRUE(e && e->surfaceComponent);
  EXPECT_NE(e->surfaceComponent->atmosphereComponent, nullptr);
  EXPECT_NE(e->surfaceComponent->cloudsComponent, nullptr);
  SpaceObject* saturn = body(0, 0, 6, -1);
  ASSERT_TRUE(saturn && saturn->surfaceComponent);
  EXPECT_EQ(saturn->node()->name, "Saturn");
  EXPECT_NE(saturn->surfaceComponent->ring, nullptr);
  SpaceObject* sun = body(0, 0, -1, -1);
  ASSERT_TRUE(sun && sun->surfaceComponent);
  EXPECT_NE(sun->surfaceComponent->corona, nullptr);
  EXPECT_FLOAT_EQ(sun->surfaceComponent->corona->color.a, 0.5f);
}

TEST_F(Visuals, MissingMapsKeepTheProceduralLookAndBadNamesAreRefused) {
  SceneLoader loader;
  auto scene = loader.loadText(R"({"root": {"name": "Body", "children": [{"name": "Surface", "components": [
      {"type": "MeshRenderer"},
      {"type": "SpaceSurface", "map": "textures/not-installed.jpg", "ringMap": "textures/nor-this.jpg"}]}]}})",
                               "maps.json");
  ASSERT_TRUE(scene);
  auto* so = scene->addComponent<SpaceObject>();
  so->radius = 1000;
  so->rotationPeriod = 1;
  auto* surface = scene->child(0)->getComponent<SpaceSurface>();
  surface->init(so);
  const Material& m = scene->child(0)->getComponent<MeshRenderer>()->material;
  EXPECT_TRUE(m.texture.empty());
  EXPECT_EQ(m.shader, "planet");
  ASSERT_EQ(m.params.size(), 5u);
  EXPECT_EQ(m.params[4], 0.0f);  // no map: the pattern is drawn
  // A map that exists is taken (any file under the data folder will do here).
  surface->map = "universe/templates.json";
  auto* copy = scene->child(0)->getComponent<MeshRenderer>();
  copy->material = Material{};
  surface->init(so);
  EXPECT_NE(copy->material.texture.find("templates.json"), std::string::npos);
  EXPECT_EQ(copy->material.params[4], 1.0f);
  // Names that would leave the data and asset folders are scene errors naming the field.
  for (const char* bad : {"/usr/share/cosmodrome/textures/earth.png", "../secret.jpg"}) {
    const std::string text =
        std::string(R"({"root": {"name": "S", "components": [{"type": "SpaceSurface", "map": ")") + bad +
        R"("}]}})";
    try {
      loader.loadText(text, "bad.json");
      ADD_FAILURE() << bad;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("SpaceSurface.map"), std::string::npos) << e.what();
    }
  }
}

// The maps are our own files in the data folder: every one the Solar System
// names is there, readable, laid out as the sphere expects (equirectangular,
// twice as wide as high) and drawn as a map rather than the fallback pattern.
TEST_F(Visuals, EverySurfaceMapIsInTheDataFolderAndDrawnAsAMap) {
  std::vector<SpaceSurface*> surfaces;
  Universe::getObject(0, 0, -1, -1)->node()->parent()->getComponentsInChildren(surfaces);
  const std::string data = Platform::dataDir();
  std::map<std::string, SpaceSurface*> mapped;  // bodies with a surface map
  for (SpaceSurface* s : surfaces) {
    const std::string body = s->node()->parent() ? s->node()->parent()->name : s->node()->name;
    for (const std::string* name : {&s->map, &s->cloudMap, &s->ringMap}) {
      if (name->empty()) continue;
      std::string path, error;
      ASSERT_TRUE(Assets::resolve(*name, path, error)) << body << ": " << *name << ": " << error;
      EXPECT_EQ(path.rfind(data, 0), 0u) << body << ": " << path << " lies outside " << data;
      int w = 0, h = 0, n = 0;
      ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << path;
      if (name != &s->ringMap) {
        EXPECT_EQ(w, 2 * h) << path;
      }
    }
    if (!s->map.empty()) {
      mapped[body] = s;
      const Material& m = s->node()->getComponent<MeshRenderer>()->material;
      EXPECT_FALSE(m.texture.empty()) << body;
      ASSERT_EQ(m.params.size(), 5u) << body;
      EXPECT_EQ(m.params[4], 1.0f) << body;
    }
  }
  // The bodies whose look depends on where things are on them have a map.
  for (const char* body : {"Earth", "Moon", "Mars", "Jupiter", "Saturn"}) {
    EXPECT_TRUE(mapped.count(body)) << body;
  }
  ASSERT_TRUE(mapped.count("Earth"));
  ASSERT_TRUE(mapped["Earth"]->cloudsComponent);
  EXPECT_FALSE(mapped["Earth"]->cloudsComponent->texture.empty()) << "the Earth keeps its cloud map";
}

// Saturn's ring strip follows the published structure from the ring's inner
// to its outer edge: the thin C ring, the dense B ring, the Cassini division,
// the A ring and the Encke gap in it. A strip drawn the wrong way round or
// over another span fails here.
TEST_F(Visuals, SaturnsRingStripHasItsRingsAndGapsAtTheirRadii) {
  SpaceObject* saturn = body(0, 0, 6, -1);
  ASSERT_TRUE(saturn && saturn->surfaceComponent && saturn->surfaceComponent->ring);
  const Ring& ring = *saturn->surfaceComponent->ring;
  ASSERT_FALSE(ring.texture.empty());
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(ring.texture.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(px) << ring.texture;
  // The normal optical depth at a radius in Saturn radii, from the middle
  // row (alpha is the square root of tau over 5).
  auto opacity = [&](double r) {
    const double u = (r - ring.innerRadius) / (ring.outerRadius - ring.innerRadius);
    const int x = std::clamp(static_cast<int>(u * w), 0, w - 1);
    const double a = px[(static_cast<size_t>(h / 2) * w + x) * 4 + 3] / 255.0;
    return 5.0 * a * a;
  };
  const double cRing = opacity(1.35), bRing = opacity(1.75), cassini = opacity(1.99), aRing = opacity(2.10);
  const double encke = opacity(133589.0 / 60268.0), outerA = opacity(2.20);
  stbi_image_free(px);
  struct Case {
    const char* what;
    double thinner, denser;
  };
  for (const Case& c : {Case{"C ring vs B ring", cRing, bRing}, Case{"Cassini division vs B ring", cassini, bRing},
                        Case{"Cassini division vs A ring", cassini, aRing}, Case{"A ring vs B ring", aRing, bRing},
                        Case{"Encke gap vs outer A ring", encke, outerA}}) {
    EXPECT_LT(c.thinner, c.denser * 0.7) << c.what;
  }
  EXPECT_GT(bRing, 1.0);  // opaque
  EXPECT_LT(cassini, 0.3);
}

// ---------------------------------------------------------------- labels

bool labelShown(SpaceObject* b) {
  auto* l = b->label ? b->label->getComponent<LabelObject>() : nullptr;
  if (!l) return false;
  l->update();
  return l->shown();
}

TEST_F(Visuals, LabelsByReferenceDistanceAndSystem) {
  SpaceObject* e = earth();
  SpaceObject* moon = body(0, 0, 2, 0);
  SpaceObject* mars = body(0, 0, 3, -1);
  ASSERT_TRUE(e && moon && mars);
  setScale(1e-9f);
  camera->setPosition(Vector3(0, 0, -1));
  // The target's own orbit widens the reference distance for planets, not moons.
  UniverseCamera::pin(e, 1e9f);
  EXPECT_TRUE(labelShown(mars));
  EXPECT_TRUE(labelShown(moon));
  {  // Facing the camera, just below the body on screen, a steady size on screen.
    Node* label = mars->label;
    const float dist = glm::length(camera->position() - label->position()) / Globals.Scale;
    EXPECT_NEAR(label->localScale().x / (0.02f * 0.75f * dist), 1.0f, 1e-3f);
    EXPECT_LT(glm::dot(label->localPosition(), camera->up()), 0.0f);
    EXPECT_GT(std::fabs(glm::dot(label->rotation(), camera->rotation())), 0.9999f);
  }
  UniverseCamera::pin(e, 5e9f);
  EXPECT_FALSE(labelShown(moon));  // beyond ten lunar orbits
  EXPECT_TRUE(labelShown(e));
  UniverseCamera::pin(e, static_cast<float>(9.9 * e->semimajorAxis));
  EXPECT_TRUE(labelShown(e));
  UniverseCamera::pin(e, static_cast<float>(10.1 * e->semimajorAxis));
  EXPECT_FALSE(labelShown(e));
  // A target in another system hides the planets of this one.
  UniverseCamera::pin(body(1, 0, -1, -1), 1e9f);
  EXPECT_FALSE(labelShown(mars));
  // Cinematic mode hides every label.
  UniverseCamera::pin(e, 1e9f);
  Globals.cinematicModeStatus = CinematicModeStatus::Active;
  EXPECT_FALSE(labelShown(mars));
}

TEST_F(Visuals, LabelOfTheSecondSystemOnlyFromItsNeighbour) {
  SpaceObject* system1 = Universe::getSolarSystem(1)->barycenter;
  ASSERT_TRUE(system1);
  setScale(1e-15f);
  const float a = 2e17f;  // about 21 light years: within five times both distances
  UniverseCamera::pin(earth(), a);
  EXPECT_FALSE(labelShown(system1));
  UniverseCamera::pin(body(2, 0, -1, -1), a);
  EXPECT_TRUE(labelShown(system1));
  UniverseCamera::pin(body(1, 0, -1, -1), a);
  EXPECT_TRUE(labelShown(system1));  // its own system
}

// ---------------------------------------------------------------- far flares

FarFlareObject* flareOf(SpaceObject* b) {
  return b->farFlare ? b->farFlare->getComponent<FarFlareObject>() : nullptr;
}

TEST_F(Visuals, StarFlareFadesBeyondAHundredLightYears) {
  SpaceObject* star = body(1, 0, -1, -1);
  FarFlareObject* flare = flareOf(star);
  ASSERT_TRUE(flare && flare->spriteRender);
  setScale(1e-16f);
  UniverseCamera::pin(earth(), 1e10f);
  struct Case {
    double ly;
    bool shown;
    float colorFactor;
  } cases[] = {{50, true, 1.0f}, {150, true, 0.5f}, {200, false, 0}};
  for (const Case& c : cases) {
    camera->setPosition(star->node()->position() +
                        Vector3(static_cast<float>(c.ly * kLy) * Globals.Scale, 0, 0));
    flare->update();
    EXPECT_EQ(flare->shown(), c.shown) << c.ly;
    if (c.shown) {
      EXPECT_NEAR(flare->spriteRender->color.r, star->color.r * c.colorFactor, 2e-3f) << c.ly;
    }
  }
}

TEST_F(Visuals, FlareSizeByBrightness) {
  SpaceObject* star = body(1, 0, -1, -1);
  FarFlareObject* flare = flareOf(star);
  ASSERT_TRUE(flare);
  setScale(1e-16f);
  UniverseCamera::pin(earth(), 1e10f);
  camera->setPosition(star->node()->position() + Vector3(static_cast<float>(10 * kLy) * Globals.Scale, 0, 0));
  for (float magnitude : {12.0f, 14.0f, 2.0f, -1.0f}) {
    star->apparentMagnitude = magnitude;
    flare->update();
    const float blink = Utils::getBlinkingValue(flare->blinkingIndex);
    EXPECT_NEAR(flare->sizeFactor, std::max((12.0f - magnitude + blink) * 0.004f, 0.01f), 1e-6f) << magnitude;
    // A constant angle: the sprite's world size over its distance is the factor, over |(1,1,1)|.
    const float world = flare->node()->lossyScale().x;
    const float d = glm::length(camera->position() - flare->node()->position());
    EXPECT_NEAR(world / d, flare->sizeFactor / std::sqrt(3.0f), 1e-3f * flare->sizeFactor) << magnitude;
  }
  // A planet seen from fewer than 200 radii shows its disc, not a flare.
  SpaceObject* e = earth();
  FarFlareObject* ef = flareOf(e);
  ASSERT_TRUE(ef);
  setScale(1e-6f);
  camera->setPosition(e->node()->position() + Vector3(150 * e->radius * Globals.Scale, 0, 0));
  ef->update();
  EXPECT_FALSE(ef->shown());
  camera->setPosition(e->node()->position() + Vector3(500 * e->radius * Globals.Scale, 0, 0));
  ef->update();
  EXPECT_TRUE(ef->shown());
  EXPECT_FLOAT_EQ(ef->sizeFactor, 0.25f);
}

// ---------------------------------------------------------------- galaxy layers

TEST(GalaxyLayers, FactorsByDistance) {
  struct Case {
    double D;
    float S, N, W, G, V, C, E;
    bool sky;
  } cases[] = {
      {100 * 1.496e11, 0, 0, 0, 0, 0, 0, 1, true},
      {150 * kLy, 0.5f, 0, 0, 0, 0, 0, 1, true},
      {2000 * kLy, 1, 0.5f, 0, 0, 0, 0, 1 - 1000.0f / 30000, true},
      {6000 * kLy, 0, 0.5f, 1, 0, 0, 0, 1 - 5000.0f / 30000, true},
      {16000 * kLy, 0, 0, 1 + 14000.0f / 270000, 0, 0, 0, 0.5f, true},
      {40000 * kLy, 0, 0, 1 - 10000.0f / 270000, 0, 0, 0, 0, false},
      {500000 * kLy, 0, 0, 0, 0.5f, 0, 0, 0, false},
      {75e6 * kLy, 0, 0, 0, 0.5f, 0.5f, 0, 0, false},
      {350e6 * kLy, 0, 0, 0, 0, 1, 0.5f, 0, false},
  };
  for (const Case& c : cases) {
    const auto k = GalaxyManager::layerFactors(c.D, 1.0f);
    const double ly = c.D / kLy;
    EXPECT_NEAR(k.stars, c.S, 1e-5f) << ly;
    EXPECT_NEAR(k.localNebula, c.N, 1e-5f) << ly;
    EXPECT_NEAR(k.milkyWayNebula, c.W, 1e-5f) << ly;
    EXPECT_NEAR(k.galaxies, c.G, 1e-5f) << ly;
    EXPECT_NEAR(k.virgo, c.V, 1e-5f) << ly;
    EXPECT_NEAR(k.superclusters, c.C, 1e-5f) << ly;
    EXPECT_NEAR(k.skyAlpha, c.E, 1e-5f) << ly;
    EXPECT_EQ(k.skySphere, c.sky) << ly;
  }
}

TEST_F(Visuals, GalaxyManagerDimsFadesAndObeysTheSettings) {
  Node* galaxy = Engine::get().root()->find("Universe/Universe Extras/Galaxy");
  ASSERT_TRUE(galaxy);
  auto* g = galaxy->getComponent<GalaxyManager>();
  ASSERT_TRUE(g && g->MilkyWayMaterial && g->MilkyWayPlane && g->NearbyStars && g->Superclusters);
  // The Sun in view dims the sky sphere to about a third.
  Globals.brigtestObjectMagnitude = -26.7f;
  g->step(1e9);
  EXPECT_NEAR(g->skyboxIllumination, 0.3325f, 1e-3f);
  EXPECT_NEAR(g->MilkyWayMaterial->color.r, 0.3325f, 1e-3f);
  EXPECT_FALSE(g->MilkyWayPlane->activeSelf());
  // Nothing changed: nothing recomputed.
  const int n = g->recomputations();
  g->step(1e9);
  EXPECT_EQ(g->recomputations(), n);
  // 16 000 light years out: half the sky, half the plane, the Milky Way nebula.
  g->step(16000 * kLy);
  EXPECT_NEAR(g->MilkyWayMaterial->color.a, 0.5f * g->skyboxIllumination, 1e-4f);
  EXPECT_TRUE(g->MilkyWayPlane->activeSelf());
  EXPECT_NEAR(g->MilkyWayPlaneMaterial->color.a, 0.5f, 1e-4f);
  EXPECT_TRUE(g->MilkyWayNebula->activeSelf());
  // Galaxies switched off: no galaxy or supercluster field at any distance.
  Globals.config_galaxies = false;
  for (double D : {5e5 * kLy, 75e6 * kLy, 350e6 * kLy}) {
    g->step(D);
    EXPECT_FALSE(g->NearbyGalaxies->activeSelf()) << D;
    EXPECT_FALSE(g->VirgoSupercluster->activeSelf()) << D;
    EXPECT_FALSE(g->Superclusters->activeSelf()) << D;
    EXPECT_FALSE(g->VirgoSuperclusterGroup->activeSelf()) << D;
  }
  Globals.config_galaxies = true;
  g->step(350e6 * kLy);
  EXPECT_TRUE(g->Superclusters->activeInHierarchy());
}
}  // namespace
