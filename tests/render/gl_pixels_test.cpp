// Pixel tests of the OpenGL backend, offscreen (EGL surfaceless, no display).
// They skip with a message when no OpenGL 3.3 context can be created.
#include "render/GlPixels.h"

namespace {
TEST_F(GlPixels, LogDepthKeepsNearAndFarBodiesInOrder) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  cam->nearClip = 0.01f;
  cam->farClip = 1e30f;
  // Added near first, so a broken depth test would let the far ones paint over it.
  ball("near", {0, 0, 1}, 0.2f, Colors::red);              // 0.1 units, 1 unit away
  ball("far", {0, 0, 1e9f}, 6e8f, Colors::green);          // a planet-sized sphere 1e9 away
  ball("very far", {0, 0, 1e15f}, 1.2e15f, Colors::blue);  // behind both, 1e15 away
  // A sky sphere smaller than the far ball still lies behind everything.
  ball("sky", {0, 0, 0}, 1e12f, Color(0.5f, 0.5f, 0.5f, 1), "background");
  frames(1);
  const Rgb corner = at(2, 2);
  EXPECT_NEAR(corner.r, 128, 3);
  EXPECT_NEAR(corner.b, 128, 3);
  const Vector3 c = cam->worldToScreenPoint({0, 0, 1});
  const Rgb centre = at(c);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  // At 0.2 rad off axis only the far sphere (0.3 rad) covers the view; at 0.45 rad the very far one.
  const Rgb mid = at(cam->worldToScreenPoint({0, std::tan(0.2f), 1}));
  EXPECT_GT(mid.g, 200);
  EXPECT_LT(mid.r, 40);
  const Rgb out = at(cam->worldToScreenPoint({0, std::tan(0.45f), 1}));
  EXPECT_GT(out.b, 200);
  EXPECT_LT(out.g, 40);
}

TEST_F(GlPixels, LitSphereIsBrightTowardsTheLightAndDarkAway) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -10});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({1e9f, 0, 0});  // far away: a light at the centre of a star
  auto* light = sun->addComponent<Light>();
  light->range = 2e9f;
  ball("planet", {0, 0, 0}, 4, Colors::white, "lit");
  frames(1);
  const Rgb lit = at(cam->worldToScreenPoint({1.6f, 0, -1}));
  const Rgb dark = at(cam->worldToScreenPoint({-1.6f, 0, -1}));
  EXPECT_GT(lit.r, 150);
  EXPECT_LT(dark.r, 25);
  // Out of range: unlit (only the faint ambient).
  light->range = 1e8f;
  frames(1);
  EXPECT_LT(at(cam->worldToScreenPoint({1.6f, 0, -1})).r, 25);
}

// Closed shapes are drawn with their far side culled: lit from the camera,
// the face towards it must be the one drawn (bright), whatever the shape and
// however it is turned; an open sheet of a model is seen from both sides.
TEST_F(GlPixels, ClosedShapesShowTheirNearSideAndOpenSheetsBothSides) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -10});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({0, 0, -1e9f});  // behind the camera
  sun->addComponent<Light>()->range = 2e9f;
  struct Case {
    MeshShape shape;
    Vector3 euler;
  } cases[] = {{MeshShape::Cylinder, {90, 0, 0}}, {MeshShape::Cylinder, {0, 0, 0}}, {MeshShape::Cone, {0, 0, 0}},
               {MeshShape::Cone, {90, 0, 0}},     {MeshShape::Box, {30, 40, 0}},   {MeshShape::Sphere, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    SCOPED_TRACE(c.euler.x);
    Node* n = ball("shape", {0, 0, 0}, 3, Colors::white, "lit");
    n->getComponent<MeshRenderer>()->shape = c.shape;
    n->setLocalRotation(Math::euler(c.euler));
    frames(1);
    EXPECT_GT(at(cam->worldToScreenPoint({0, 0, 0})).r, 120);
    n->destroy();
  }
  // Half a turn of a sheet, its hollow towards the camera: the inside shows,
  // lit as an inside.
  Node* model = Engine::get().root()->addChild("model");
  model->setLocalRotation(Math::euler({90, 0, 0}));  // the turn's axis up
  ShapePart sheet;
  sheet.kind = ShapePart::Kind::Lathe;
  sheet.points = {{-1.5f, 2}, {1.5f, 2}};
  sheet.arcStart = 0;
  sheet.arcEnd = 180;
  sheet.segments = 48;
  model->addComponent<ModelMesh>()->setParts({sheet});
  for (float turn : {0.0f, 180.0f}) {  // hollow side, then back, to the camera
    SCOPED_TRACE(turn);
    model->setLocalRotation(Math::euler({90, turn, 0}));
    frames(1);
    EXPECT_GT(at(cam->worldToScreenPoint({0, 0, 0})).r, 60);
  }
}

// Procedural surfaces are baked once into a cube map per body; drawn from
// the bake they must look as computed per pixel, for every style, and a body
// whose look changes must be baked anew.
TEST_F(GlPixels, BakedSurfacesMatchTheSurfacesComputedPerPixel) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -10});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({1e9f, 3e8f, -5e8f});
  sun->addComponent<Light>()->range = 2e9f;
  Node* planet = ball("planet", {0, 0, 0}, 4, Color(0.7f, 0.6f, 0.5f, 1), "planet");
  Material& m = planet->getComponent<MeshRenderer>()->material;
  const auto difference = [&] {
    GlBake::setEnabled(true);
    frames(1);
    const std::vector<unsigned char> baked = px;
    GlBake::setEnabled(false);
    frames(1);
    GlBake::setEnabled(true);
    const FrameDifference d = compareFrames(px, baked);
    return std::make_pair(d.worst, d.channelMean);
  };
  struct Case {
    const char* what;
    std::vector<float> params;  // style, seed, albedo, temperature
  } cases[] = {{"rock", {0, 3, 0.3f, 0}},  {"gas giant", {1, 5, 0.5f, 0}}, {"ice", {2, 7, 0.6f, 0}},
               {"ocean", {3, 2, 0.3f, 0}}, {"star", {4, 1, 0, 0}},         {"hot rock", {0, 4, 0.2f, 2000}}};
  for (const Case& c : cases) {
    m.params = c.params;
    const auto [worst, mean] = difference();
    // Bilinear texels against exact values: a few levels at sharp crater
    // rims and band edges, nothing visible on average.
    EXPECT_LE(worst, 64) << c.what << ", mean " << mean;
    EXPECT_LT(mean, 0.25) << c.what << ", worst " << worst;
  }
  // A changed colour is a new bake, not the old map.
  m.params = {0, 3, 0.3f, 0};
  frames(1);
  m.color = Color(0.2f, 0.4f, 0.9f, 1);
  EXPECT_LT(difference().second, 0.25);
}
// map rather than the old one.
TEST_F(GlPixels, BakedGalaxyMatchesTheGalaxyComputedPerPixel) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -10});
  Node* galaxy = Engine::get().root()->addChild("galaxy");
  galaxy->setLocalScale(9.0f);
  auto* mr = galaxy->addComponent<MeshRenderer>();
  mr->shape = MeshShape::Quad;
  mr->material.shader = "additive";
  Material& m = mr->material;
  struct Case {
    const char* what;
    float seed, tilt;  // degrees about x
  } cases[] = {{"face-on", 0, 0}, {"tilted", 3, 60}, {"other seed", 11, 60}};
  for (const Case& c : cases) {
    m.params = {GlEffects::kGalaxyDisc, c.seed};
    galaxy->setLocalRotation(Math::euler({c.tilt, 0, 0}));
    GlBake::setEnabled(true);
    frames(1);
    const std::vector<unsigned char> baked = px;
    GlBake::setEnabled(false);
    frames(1);
    GlBake::setEnabled(true);
    const FrameDifference d = compareFrames(px, baked);
    const int worst = d.worst;
    const double mean = d.channelMean;
    int bright = 0;
    for (size_t i = 0; i < px.size(); i += 4) bright += px[i] > 100;
    EXPECT_GT(bright, 300) << c.what;  // the galaxy is there
    // Bilinear texels against exact values: a little at the sharp knots.
    EXPECT_LE(worst, 48) << c.what << ", mean " << mean;
    EXPECT_LT(mean, 0.25) << c.what << ", worst " << worst;
  }
}

// Atmosphere and cloud shells seen from outside are found as exact spheres
// through a quad; a shell under an uneven scale is drawn as its mesh. The two
// agree but for the outline's pixels and a third of a texel where the mesh's
// facets stand inside the sphere.
TEST_F(GlPixels, ShellsFoundPerPixelMatchTheirMeshes) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -9});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({1e9f, 3e8f, -5e8f});
  sun->addComponent<Light>()->range = 2e9f;
  std::vector<unsigned char> checker(64 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 4; ++k) checker[(y * 64 + x) * 4 + k] = ((x / 4 + y / 4) % 2) ? 255 : 40;
  GeneratedImages::set("shell-test", 64, 32, checker);
  Node* planet = ball("planet", {0.3f, -0.2f, 0}, 4, Color(0.2f, 0.3f, 0.5f, 1), "lit");
  Node* shell = planet->addChild("shell");
  shell->setLocalRotation(glm::quat(glm::radians(Vector3(20, 70, 10))));
  auto* atmosphere = shell->addComponent<Atmosphere>();
  auto* clouds = shell->addComponent<Cloudsphere>();
  clouds->color = Color(1, 1, 1, 0.9f);
  struct Case {
    const char* what;
    bool atmosphere, clouds;
    std::string map;
  } cases[] = {{"atmosphere", true, false, ""},
               {"procedural clouds", false, true, ""},
               {"mapped clouds", false, true, GeneratedImages::textureName("shell-test")},
               {"both", true, true, GeneratedImages::textureName("shell-test")}};
  for (const Case& c : cases) {
    atmosphere->setEnabled(c.atmosphere);
    clouds->setEnabled(c.clouds);
    clouds->texture = c.map;
    std::vector<unsigned char> quads;
    const FrameDifference d = quadsAgainstMesh(shell, 1, 1, quads);
    const int over = d.pixelsOver8, shaded = pixelsBrighterThan(px, 30);
    const double pixels = static_cast<double>(px.size() / 4);
    EXPECT_GT(shaded, pixels / 20) << c.what << ": nothing drawn";
    EXPECT_LT(over, pixels / 100) << c.what;
    EXPECT_LT(d.pixelMean, 0.5) << c.what;
  }
  GeneratedImages::clear();
}

// A planet's globe seen from outside is found as the exact sphere through a
// quad around its outline, in every variant of its program; under an uneven
// scale it is drawn as its mesh. The two agree but for the outline's pixels
// and the map read where the mesh's facets stand inside the sphere. The map's
// seam faces the camera: read with the jump of its coordinate, a line of
// pixels down the globe would take the map's coarsest level.
// Seen from outside, the atmosphere's quad leaves out the middle of its disc,
// where its glow rounds to nothing; the mesh draws every pixel. So the two
// agree in the middle, dim or bright, and a bright glow still reaches it.
TEST_F(GlPixels, AtmosphereLeavesOutOnlyTheMiddleItsGlowRoundsAway) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -9});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({0, 0, -1e9f});  // behind the eye: the whole disc is lit
  sun->addComponent<Light>()->range = 2e9f;
  Node* shell = Engine::get().root()->addChild("shell");
  shell->setLocalScale(4);
  auto* atmosphere = shell->addComponent<Atmosphere>();
  atmosphere->color = Color(0.35f, 0.6f, 1.0f, 1);
  const Vector3 mid = cam->worldToScreenPoint({0, 0, 0});
  const int cx = static_cast<int>(mid.x), cy = static_cast<int>(mid.y);
  for (const float brightness : {1.0f, 3.0f, 400.0f}) {
    atmosphere->brightness = brightness;
    std::vector<unsigned char> quads;
    quadsAgainstMesh(shell, 4, 1, quads);
    int worst = 0, lit = 0;
    for (int y = cy - 40; y <= cy + 40; ++y)
      for (int x = cx - 40; x <= cx + 40; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(gl->width()) + static_cast<size_t>(x)) * 4;
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(px[i + k]) - int(quads[i + k])));
        lit += px[i + 2] > 0;
      }
    EXPECT_LE(worst, 2) << "brightness " << brightness;  // the mesh's normals are interpolated
    if (brightness > 100) {
      EXPECT_GT(lit, 1000) << "a bright glow reaches the middle";
    }
  }
}

TEST_F(GlPixels, PlanetSurfacesFoundPerPixelMatchTheirMeshes) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -9});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({1e9f, 3e8f, -5e8f});
  sun->addComponent<Light>()->range = 2e9f;
  std::vector<unsigned char> checker(128 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      const bool on = (x / 8 + y / 8) % 2;
      const unsigned char c[4] = {static_cast<unsigned char>(on ? 230 : 30), static_cast<unsigned char>(on ? 60 : 200),
                                  static_cast<unsigned char>(x * 2), 255};
      for (int k = 0; k < 4; ++k) checker[(y * 128 + x) * 4 + k] = c[k];
    }
  // A map file, as the planets' are: mipmapped and wrapped around.
  const std::string file = testing::TempDir() + "cosmo_planet_map_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(writePng(file, 128, 64, checker));
  Node* planet = ball("planet", {0.3f, -0.2f, 0}, 4, Color(0.6f, 0.5f, 0.4f, 1), "planet");
  // The map's seam (local +x) turned towards the camera, tilted a little.
  planet->setLocalRotation(glm::quat(glm::radians(Vector3(15, 90, 0))));
  Material& m = planet->getComponent<MeshRenderer>()->material;
  auto* shadow = planet->addComponent<RingShadow>();
  shadow->planetRadius = 0.5f;
  Node* ringNode = planet->addChild("Ring");
  auto* ring = ringNode->addComponent<Ring>();
  ring->innerRadius = 0.6f;
  ring->outerRadius = 1.0f;
  struct Case {
    const char* what;
    std::vector<float> params;  // style, seed, albedo, temperature, has-map
    bool baked, ringShadow;
  } cases[] = {{"rock", {0, 2, 0.3f, 0, 0}, false, false},
               {"rock baked", {0, 2, 0.3f, 0, 0}, true, false},
               {"gas giant baked, ring shadow", {1, 3, 0.5f, 0, 0}, true, true},
               {"icy", {2, 1, 0.6f, 0, 0}, false, false},
               {"ocean world baked", {3, 4, 0.3f, 0, 0}, true, false},
               {"hot rock", {0, 5, 0.2f, 2000, 0}, false, false},
               {"photosphere", {4, 1, 0.3f, 5800, 0}, false, false},
               {"map", {0, 2, 0.3f, 0, 1}, false, false},
               {"map, ring shadow", {0, 2, 0.3f, 0, 1}, false, true}};
  for (const Case& c : cases) {
    m.params = c.params;
    m.texture = c.params[4] > 0 ? file : "";
    m.emission = c.params[0] == 4 ? Color(0.2f, 0.2f, 0.1f, 1) : Color(0, 0, 0, 1);
    GlBake::setEnabled(c.baked);
    shadow->setEnabled(c.ringShadow);
    ring->setEnabled(c.ringShadow);
    shadow->recompute();
    std::vector<unsigned char> quads;
    const FrameDifference d = quadsAgainstMesh(planet, 4, 2, quads);
    const int over = d.pixelsOver8, shaded = pixelsBrighterThan(px, 30);
    const double pixels = static_cast<double>(px.size() / 4);
    EXPECT_GT(shaded, pixels / 40) << c.what << ": nothing drawn";
    EXPECT_LT(over, pixels / 300) << c.what;
    EXPECT_LT(d.pixelMean, 0.3) << c.what;
  }
  GlBake::setEnabled(true);
  std::remove(file.c_str());
}

// Seen from outside, a globe is drawn by the program that looks for its
// ring's shadow only where on the screen the shadow may fall: wherever the
// light stands, the shadow is where the globe's mesh (drawn whole by that
// program under an uneven scale) has it.
TEST_F(GlPixels, RingShadowOnAGlobeFoundPerPixelMatchesItsMesh) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -9});
  Node* planet = ball("planet", {0.3f, -0.2f, 0}, 4, Color(0.6f, 0.5f, 0.4f, 1), "planet");
  planet->getComponent<MeshRenderer>()->material.params = {1, 3, 0.5f, 0, 0};
  planet->setLocalRotation(Math::euler({-25, 0, 10}));
  auto* shadow = planet->addComponent<RingShadow>();
  shadow->planetRadius = 0.5f;
  shadow->opacity = 1.0f;
  Node* ringNode = planet->addChild("Ring");
  auto* ring = ringNode->addComponent<Ring>();
  ring->innerRadius = 0.6f;
  ring->outerRadius = 1.1f;
  ring->color.a = 0.0f;  // the shadow alone
  shadow->recompute();
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->addComponent<Light>()->range = 2e9f;
  // The light's direction, world.
  const Vector3 lights[] = {{1, 1, -1}, {-1, 0.3f, -0.5f}, {0.2f, -1, -0.6f}, {0, 0.15f, -1}, {1, -0.05f, 0.2f}};
  for (const Vector3& l : lights) {
    SCOPED_TRACE(testing::Message() << "light from " << l.x << ", " << l.y << ", " << l.z);
    sun->setPosition(glm::normalize(l) * 1e9f);
    shadow->setEnabled(false);
    planet->setLocalScale(Vector3(4));
    frames(2);
    const std::vector<unsigned char> unshaded = px;
    shadow->setEnabled(true);
    std::vector<unsigned char> quads;
    const FrameDifference d = quadsAgainstMesh(planet, 4, 2, quads);
    const double pixels = static_cast<double>(px.size() / 4);
    EXPECT_GT(compareFrames(quads, unshaded).pixelsOver8, pixels / 500) << "no shadow on the globe";
    EXPECT_LT(d.pixelsOver8, pixels / 300);
    EXPECT_LT(d.pixelMean, 0.3);
  }
}

TEST_F(GlPixels, LinesInNodeFrameAndOnScreen) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  Node* frame = Engine::get().root()->addChild("frame");
  frame->setPosition({0, 0, 10});
  frame->setLocalScale(2);
  VectorLine world("world", {{-1, 0, 0}, {1, 0, 0}}, Colors::green, 4);
  world.attachTo(frame);
  world.draw();
  VectorLine behind("crossing the eye", {{0.5f, 1, -5}, {0.5f, 1, 20}}, Colors::red, 3);
  behind.draw();
  VectorLine screen("screen", {{20, 20, 0}, {200, 20, 0}}, Colors::blue, 6);
  screen.screenSpace = true;
  screen.draw();
  VectorLine hidden("inactive", {{0, -1, 10}, {0, 1, 10}}, Colors::white, 8);
  hidden.draw();
  hidden.active = false;
  frames(1);
  // Local (±1, 0, 0) scaled by 2 around (0, 0, 10): world x from -2 to 2.
  EXPECT_GT(at(cam->worldToScreenPoint({1.5f, 0, 10})).g, 200);
  EXPECT_LT(at(cam->worldToScreenPoint({2.5f, 0, 10})).g, 30);
  EXPECT_GT(at(cam->worldToScreenPoint({0.5f, 1, 8})).r, 200);
  EXPECT_GT(at(100, 20).b, 200);
  EXPECT_LT(at(100, 30).b, 30);  // 6 px wide: 3 px each side
  EXPECT_LT(at(cam->worldToScreenPoint({0, 0.5f, 10})).r, 30);
}

TEST_F(GlPixels, SpritesFlaresAndLabelsWithCharactersAddedAtRunTime) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  Node* glow = Engine::get().root()->addChild("glow");
  glow->setPosition({-2, 0, 10});
  glow->addComponent<Sprite>()->color = Colors::green;
  Node* star = Engine::get().root()->addChild("star");
  star->setPosition({2, 0, 1e12f});
  auto* flare = star->addComponent<LensFlare>();
  flare->brightness = 0.5f;  // angular radius 0.04 rad: about 12 pixels
  Node* label = Engine::get().root()->addChild("label");
  label->setPosition({0, 1.5f, 10});
  auto* text = label->addComponent<TextLabel>();
  text->text = "鼋鼍";  // in no data file: the atlas is rebuilt for them
  text->fontSize = 10;
  text->characterSize = 1;  // 1 unit tall at 10 units: 31 pixels
  frames(3);
  EXPECT_GT(at(cam->worldToScreenPoint(glow->position())).g, 150);
  const Vector3 f = cam->worldToScreenPoint(star->position());
  EXPECT_GT(at(f).r, 150);
  EXPECT_LT(at(static_cast<int>(f.x) + 20, static_cast<int>(f.y) + 20).r, 40);
  const Vector3 a = cam->worldToScreenPoint(label->position());
  const int lit =
      count(static_cast<int>(a.x) - 30, static_cast<int>(a.y) - 15, static_cast<int>(a.x) + 30,
            static_cast<int>(a.y) + 15, [](Rgb p) { return p.r > 150 && p.g > 150 && p.b > 150; });
  EXPECT_GT(lit, 20);
  // Glyphs missing from the atlas would be drawn as one box each: the two
  // characters must differ in ink.
  const int left = count(static_cast<int>(a.x) - 30, static_cast<int>(a.y) - 15, static_cast<int>(a.x),
                         static_cast<int>(a.y) + 15, [](Rgb p) { return p.r > 150; });
  const int right = count(static_cast<int>(a.x) + 1, static_cast<int>(a.y) - 15, static_cast<int>(a.x) + 30,
                          static_cast<int>(a.y) + 15, [](Rgb p) { return p.r > 150; });
  EXPECT_NE(left, right);
}

// Blended quads that follow one another are drawn together; the blending
// must come out as if each were drawn on its own, far to near, and a blended
// body between them still goes over the farther ones and under the nearer.
TEST_F(GlPixels, BlendedQuadsKeepTheirOrderAroundOtherBlendedBodies) {
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  const auto sprite = [](const char* name, Vector3 pos, float size, Color c) {
    Node* n = Engine::get().root()->addChild(name);
    n->setPosition(pos);
    n->setLocalScale(size);
    auto* s = n->addComponent<Sprite>();
    s->color = c;
    s->additive = false;
    return n;
  };
  // Straight ahead: a red glow far behind a white glass ball.
  sprite("far red", {0, 0, 20}, 8, Color(1, 0, 0, 0.5f));
  ball("glass", {0, 0, 15}, 2, Color(1, 1, 1, 0.8f));
  // Off to the side, one behind the other: green, then blue nearer.
  Node* green = sprite("green", {3.6f, 0, 12}, 2, Color(0, 1, 0, 0.5f));
  sprite("blue", {3, 0, 10}, 2, Color(0, 0, 1, 0.5f));
  frames(1);
  // The glass (both its faces) over the red: white with a touch of red (the
  // red over the glass would leave green and blue at about a third).
  const Rgb glass = at(cam->worldToScreenPoint({0, 0, 15}));
  EXPECT_GT(glass.g, 170);
  EXPECT_GT(glass.r, glass.g);
  // Blue over green, the green showing through (the other way round green
  // would be the stronger).
  const Rgb pair = at(cam->worldToScreenPoint(green->position()));
  EXPECT_GT(pair.b, pair.g + 50);
  EXPECT_GT(pair.g, 30);
}

TEST_F(GlPixels, ReplacingTheBackendKeepsDrawing) {
  Engine::get().runFrame();  // the fixture's backend has drawn once
  GLBackendOptions o;
  o.offscreen = true;
  o.width = 200;
  o.height = 100;
  std::string error;
  auto second = GLBackend::create(o, error);
  ASSERT_TRUE(second) << error;
  gl = second.get();
  Engine& e = Engine::reset(std::move(second));  // the first backend goes while the second is live
  e.setScreenSize(200, 100);
  Camera* cam = e.root()->addChild("Camera")->addComponent<Camera>();
  ball("ball", {0, 0, 5}, 1, Colors::red);
  Node* label = e.root()->addChild("label");
  label->setPosition({0, 1.2f, 5});
  auto* t = label->addComponent<TextLabel>();
  t->text = "AB";
  t->fontSize = 10;
  t->characterSize = 0.6f;
  frames(2);
  EXPECT_GT(at(cam->worldToScreenPoint({0, 0, 5})).r, 200);
  const Vector3 a = cam->worldToScreenPoint(label->position());
  EXPECT_GT(count(static_cast<int>(a.x) - 20, static_cast<int>(a.y) - 12, static_cast<int>(a.x) + 20,
                  static_cast<int>(a.y) + 12, [](Rgb p) { return p.g > 150; }),
            5);
}

// Programs are built when first drawn with, so a view never compiles most of
// them: every variant must still compile and link on this driver.
TEST_F(GlPixels, EveryShaderProgramBuilds) {
  std::string error;
  EXPECT_TRUE(gl->buildPrograms(error)) << error;
  // Built ahead of their first use, they draw as before.
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  ball("ball", {0, 0, 5}, 1, Colors::red);
  frames(2);
  EXPECT_GT(at(cam->worldToScreenPoint({0, 0, 5})).r, 200);
}

// A planet's own program darkens its globe by the ring's shadow; any other
// sphere gets the shadow as a shell drawn over it. Both must agree.
TEST_F(GlPixels, RingShadowDarkensTheLitSideWhereTheLightCrossesTheRing) {
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition(glm::normalize(Vector3(1, 1, -1)) * 1e6f);
  sun->addComponent<Light>()->range = 1e7f;
  for (const char* shader : {"lit", "planet"}) {
    SCOPED_TRACE(shader);
    Node* planet = ball("planet", {0, 0, 0}, 4, Colors::white, shader);  // radius 2
    auto* shadow = planet->addComponent<RingShadow>();
    shadow->planetRadius = 0.5f;  // local units of the planet node (scale 4)
    Node* ringNode = planet->addChild("Ring");
    auto* ring = ringNode->addComponent<Ring>();
    ring->innerRadius = 0.6f;  // 2.4 .. 4 world units, seen edge-on
    ring->outerRadius = 1.0f;
    shadow->recompute();
    EXPECT_EQ(shadow->ring, ring);
    EXPECT_NEAR(shadow->lightDirection.y, 0.577f, 1e-3);
    // Below the equator, facing the camera and the light: its way to the
    // light crosses the ring at radius 2.9.
    const Vector3 p = cam->worldToScreenPoint({0, -1, -1.732f});
    frames(1);
    const int shaded = at(p).r;
    shadow->setEnabled(false);
    frames(1);
    const int bright = at(p).r;
    EXPECT_GT(bright, 40);
    EXPECT_LT(shaded, bright * 0.6);
    // Above the equator nothing is in the ring's shadow.
    const Vector3 q = cam->worldToScreenPoint({0, 1, -1.732f});
    const int upper = at(q).r;
    shadow->setEnabled(true);
    frames(1);
    EXPECT_NEAR(at(q).r, upper, 2);
    planet->destroy();
    frames(1);
  }
}

// Where the ring passes in front of the shadowed part of its globe, the ring
// keeps its own colour: the shadow falls on the globe, not on the ring (nor
// on what is drawn over the globe after it).
TEST_F(GlPixels, RingInFrontOfItsShadowIsNotDarkened) {
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition(glm::normalize(Vector3(0, 0.5f, -1)) * 1e6f);
  sun->addComponent<Light>()->range = 1e7f;
  for (const char* shader : {"lit", "planet"}) {
    SCOPED_TRACE(shader);
    // A red globe behind a green ring: green comes from the ring alone.
    Node* planet = ball("planet", {0, 0, 0}, 4, Color(1, 0, 0, 1), shader);
    Node* ringNode = planet->addChild("Ring");
    ringNode->setLocalRotation(Math::euler({-20, 0, 0}));
    auto* ring = ringNode->addComponent<Ring>();
    ring->innerRadius = 0.6f;
    ring->outerRadius = 1.0f;
    ring->color = Color(0.2f, 0.9f, 0.2f, 0.0f);
    // On the ring's node after the ring, as the bodies have it.
    auto* shadow = ringNode->addComponent<RingShadow>();
    shadow->planetRadius = 0.5f;
    shadow->opacity = 1.0f;
    shadow->recompute();
    // Through the near side of the ring onto the globe.
    const Vector3 onRing = ringNode->localToWorldMatrix() * Vector4(0, 0, -0.75f, 1);
    const Vector3 p = cam->worldToScreenPoint(onRing);
    // The globe there is in the shadow (seen with the ring transparent).
    frames(1);
    const int globeShaded = at(p).r;
    shadow->setEnabled(false);
    frames(1);
    EXPECT_LT(globeShaded, at(p).r * 0.5);
    ring->color.a = 0.6f;
    frames(1);
    const int ringAlone = at(p).g;
    shadow->setEnabled(true);
    frames(1);
    EXPECT_GT(ringAlone, 40);
    EXPECT_NEAR(at(p).g, ringAlone, 3) << "the ring is darkened by its shadow on the globe";
    planet->destroy();
    frames(1);
  }
}

// A ring is drawn as a few triangles around it and cut to its annulus per
// pixel, its map read along the strip's middle row: each point of the ring
// shows the band of its radius, and nothing shows in its hole or beyond it.
// The strip's rows differ (red above, blue below) so that its middle row is
// their blend.
TEST_F(GlPixels, RingShowsTheBandOfEachRadiusAndNothingBesideIt) {
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  // Inner half of the strip: red rows over blue ones; outer half green.
  std::vector<unsigned char> strip(64 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) {
      const unsigned char c[4] = {static_cast<unsigned char>(x < 32 && y < 2 ? 255 : 0),
                                  static_cast<unsigned char>(x < 32 ? 0 : 255),
                                  static_cast<unsigned char>(x < 32 && y >= 2 ? 255 : 0), 255};
      for (int k = 0; k < 4; ++k) strip[(y * 64 + x) * 4 + k] = c[k];
    }
  const std::string file = testing::TempDir() + "cosmo_ring_strip_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(writePng(file, 64, 4, strip));
  // In planet radii (the planet's shadow, along the ring's axis, stays in
  // its hole).
  Node* ringNode = Engine::get().root()->addChild("Ring");
  ringNode->setLocalScale(Vector3(1.5f));
  ringNode->setLocalRotation(Math::euler({-35, 10, 0}));
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition(ringNode->up() * 1e6f);
  sun->addComponent<Light>()->range = 1e7f;
  auto* ring = ringNode->addComponent<Ring>();
  ring->innerRadius = 1.2f;  // bands: red-blue to 2.1, green beyond
  ring->outerRadius = 3.0f;
  ring->color = Color(1, 1, 1, 1);
  ring->texture = file;
  frames(1);
  int checked = 0;
  for (int i = 0; i < 64; ++i) {
    // Every other point midway between the band's corners (32 around).
    const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 64.0f;
    for (float r : {0.3f, 0.43f, 0.55f, 0.66f, 0.75f, 0.85f, 0.9f, 1.05f}) {
      const Vector3 p = cam->worldToScreenPoint(ringNode->localToWorldMatrix() *
                                                Vector4(3 * r * std::cos(a), 0, 3 * r * std::sin(a), 1));
      if (p.x < 2 || p.y < 2 || p.x > gl->width() - 3 || p.y > gl->height() - 3) continue;
      const Rgb c = at(p);
      SCOPED_TRACE(testing::Message() << "radius " << r << " of the outer, angle " << glm::degrees(a));
      if (r < 0.4f || r > 1.0f) {
        EXPECT_LT(c.r + c.g + c.b, 30) << "drawn outside the annulus";
      } else if (r < 0.7f) {
        EXPECT_GT(c.r, 50);
        EXPECT_NEAR(c.r, c.b, 0.15 * c.r + 3) << "not the blend of the strip's middle rows";
        EXPECT_LT(c.g, 0.1 * c.r + 3);
      } else {
        EXPECT_GT(c.g, 50);
        EXPECT_LT(c.r + c.b, 0.1 * c.g + 3);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
  std::remove(file.c_str());
  // A strip the program draws itself shows as it is now, each time it is
  // replaced.
  const Vector3 mid = cam->worldToScreenPoint(ringNode->localToWorldMatrix() * Vector4(0, 0, -2.1f, 1));
  ring->texture = GeneratedImages::textureName("ring-test");
  for (const Rgb want : {Rgb{255, 0, 0}, Rgb{0, 0, 255}}) {
    std::vector<unsigned char> plain(16 * 2 * 4, 255);
    for (size_t i = 0; i < plain.size(); i += 4) plain[i] = static_cast<unsigned char>(want.r), plain[i + 1] = 0, plain[i + 2] = static_cast<unsigned char>(want.b);
    GeneratedImages::set("ring-test", 16, 2, plain);
    frames(1);
    const Rgb c = at(mid);
    EXPECT_GT(want.r ? c.r : c.b, 50);
    EXPECT_LT(want.r ? c.b : c.r, 5);
  }
  GeneratedImages::clear();
}

// The planet's shadow on its ring is looked for only on the part of the ring
// it may reach: wherever the light stands, each point of the ring is dark
// exactly when its way to the light passes through the planet.
TEST_F(GlPixels, PlanetShadowFallsOnItsRingWhereverTheLightStands) {
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  const std::vector<unsigned char> white(4 * 4, 255);
  const std::string file = testing::TempDir() + "cosmo_ring_white_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(writePng(file, 4, 1, white));
  Node* ringNode = Engine::get().root()->addChild("Ring");
  ringNode->setLocalScale(Vector3(1.5f));  // the planet's radius
  ringNode->setLocalRotation(Math::euler({-35, 10, 0}));
  auto* ring = ringNode->addComponent<Ring>();
  ring->innerRadius = 1.2f;
  ring->outerRadius = 3.0f;
  ring->color = Color(1, 1, 1, 1);
  ring->texture = file;
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->addComponent<Light>()->range = 1e7f;
  const float planetRadius = 1.5f;
  // The light's azimuth and elevation over the ring's plane (degrees).
  const float lights[][2] = {{0, 20}, {75, 15}, {160, 35}, {235, 12}, {300, -25}, {20, 70}};
  for (const auto& l : lights) {
    const float az = glm::radians(l[0]), el = glm::radians(l[1]);
    const Vector3 local(std::cos(az) * std::cos(el), std::sin(el), std::sin(az) * std::cos(el));
    const Vector3 d = glm::normalize(Vector3(ringNode->localToWorldMatrix() * Vector4(local, 0)));
    sun->setPosition(d * 1e6f);
    // Seen from the light's side: the unlit face of an opaque ring is dark.
    const Vector3 n = glm::normalize(ringNode->up());
    const Vector3 eye(0, 0, -10);
    const bool sameSide = (glm::dot(eye, n) > 0) == (glm::dot(d, n) > 0);
    cam->node()->setPosition(sameSide ? eye : eye - 2.0f * glm::dot(eye, n) * n);
    cam->node()->lookAt(Vector3(0.0f));
    frames(1);
    SCOPED_TRACE(testing::Message() << "light at azimuth " << l[0] << ", elevation " << l[1]);
    int dark = 0, lit = 0, brightest = 0;
    // In the shadow, red, and the red of the opaque lit face there: it
    // follows the light's and the eye's elevations over the ring,
    // 2 mu0 / (mu + mu0) of the light (the eye's changes across a ring seen
    // from this near).
    struct Seen {
      bool shadow;
      int red;
      double expected;
    };
    std::vector<Seen> seen;
    const Vector3 axis = glm::normalize(ringNode->up());
    const double mu0 = std::fabs(glm::dot(axis, d));
    for (int i = 0; i < 96; ++i) {
      const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 96.0f;
      for (float r : {1.35f, 1.8f, 2.3f, 2.8f}) {
        const Vector3 p(ringNode->localToWorldMatrix() * Vector4(r * std::cos(a), 0, r * std::sin(a), 1));
        const float b = glm::dot(p, d);
        const float miss = glm::length(p - d * b) / planetRadius;
        if (miss > 0.9f && miss < 1.1f) continue;  // the soft edge
        const Vector3 s = cam->worldToScreenPoint(p);
        if (s.x < 2 || s.y < 2 || s.x > gl->width() - 3 || s.y > gl->height() - 3) continue;
        const bool shadow = b < 0 && miss < 1;
        const int red = at(s).r;
        const double mu = std::fabs(glm::dot(axis, glm::normalize(cam->node()->position() - p)));
        seen.push_back({shadow, red, std::min(255.0, 255.0 * 2.0 * mu0 / (mu + mu0))});
        if (!shadow) brightest = std::max(brightest, red);
      }
    }
    ASSERT_GT(brightest, 40);
    for (const Seen& v : seen) {
      if (v.shadow) {
        EXPECT_LT(v.red, v.expected * 0.15) << "lit inside the planet's shadow";
        ++dark;
      } else {
        EXPECT_GT(v.red, v.expected * 0.8) << "dark outside the planet's shadow";
        ++lit;
      }
    }
    EXPECT_GT(lit, 100);
    if (std::fabs(l[1]) < 60) {
      EXPECT_GT(dark, 10) << "the shadow falls on the ring";
    }
  }
  std::remove(file.c_str());
}

TEST_F(GlPixels, TexturesLoadAndMissingOnesDrawWhite) {
  const std::string file = testing::TempDir() + "cosmo_texture_red_" + std::to_string(getpid()) + ".png";
  const std::vector<unsigned char> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  ASSERT_TRUE(writePng(file, 2, 2, red));
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  Node* a = Engine::get().root()->addChild("textured");
  a->setPosition({-1, 0, 5});
  auto* ma = a->addComponent<MeshRenderer>();
  ma->shape = MeshShape::Quad;
  ma->material.shader = "unlit";
  ma->material.texture = file;
  Node* b = Engine::get().root()->addChild("missing");
  b->setPosition({1, 0, 5});
  auto* mb = b->addComponent<MeshRenderer>();
  mb->shape = MeshShape::Quad;
  mb->material.shader = "unlit";
  mb->material.color = Color(0, 0, 1, 1);
  mb->material.texture = testing::TempDir() + "no_such_texture.png";
  frames(1);
  const Rgb ta = at(cam->worldToScreenPoint(a->position()));
  EXPECT_GT(ta.r, 200);
  EXPECT_LT(ta.g + ta.b, 30);
  const Rgb tb = at(cam->worldToScreenPoint(b->position()));
  EXPECT_GT(tb.b, 200);  // colour x white
  EXPECT_LT(tb.r, 30);
}

// Images are kept in their own channels (grey in one, grey and alpha in
// two, colour without alpha in three) and read back as their colours.
TEST_F(GlPixels, TexturesOfEveryChannelCountDrawTheirColours) {
  struct Case {
    int channels;
    std::vector<unsigned char> texel;
    Rgb expected;
  } cases[] = {{1, {128}, {128, 128, 128}},
               {2, {200, 255}, {200, 200, 200}},
               {3, {40, 160, 220}, {40, 160, 220}},
               {4, {220, 60, 30, 255}, {220, 60, 30}}};
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  Node* quad = Engine::get().root()->addChild("textured");
  quad->setPosition({0, 0, 3});
  auto* mr = quad->addComponent<MeshRenderer>();
  mr->shape = MeshShape::Quad;
  mr->material.shader = "unlit";
  for (const Case& c : cases) {
    const std::string file = testing::TempDir() + "cosmo_texture_" + std::to_string(c.channels) + "ch_" +
                             std::to_string(getpid()) + ".png";
    std::vector<unsigned char> px4;
    for (int i = 0; i < 16; ++i) px4.insert(px4.end(), c.texel.begin(), c.texel.end());
    ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 4, c.channels, px4.data(), 4 * c.channels));
    mr->material.texture = file;
    frames(1);
    const Rgb got = at(cam->worldToScreenPoint(quad->position()));
    EXPECT_NEAR(got.r, c.expected.r, 2) << c.channels << " channels";
    EXPECT_NEAR(got.g, c.expected.g, 2) << c.channels << " channels";
    EXPECT_NEAR(got.b, c.expected.b, 2) << c.channels << " channels";
    std::remove(file.c_str());
  }
}

// A body with a map shows its map from the first frame it is drawn in: the
// map is loaded before the choice between map and pattern is made (a pattern
// in the first frame was also baked for nothing, megabytes kept afterwards).
TEST_F(GlPixels, PlanetMapShowsFromTheFirstFrame) {
  const std::string file = testing::TempDir() + "cosmo_texture_green_" + std::to_string(getpid()) + ".png";
  std::vector<unsigned char> green;
  for (int i = 0; i < 16; ++i) green.insert(green.end(), {0, 255, 0, 255});
  ASSERT_TRUE(writePng(file, 4, 4, green));
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({0, 0, -1e9f});
  sun->addComponent<Light>()->range = 2e9f;
  // An ocean world (blue pattern) large enough on screen to be baked.
  Node* planet = ball("planet", {0, 0, 0}, 4, Color(0.2f, 0.3f, 0.9f, 1), "planet");
  Material& m = planet->getComponent<MeshRenderer>()->material;
  m.params = {3, 2, 0.3f, 0, 1};
  m.texture = file;
  for (int frame = 1; frame <= 2; ++frame) {
    frames(1);
    const Rgb c = at(cam->worldToScreenPoint({0, 0, 0}));
    EXPECT_GT(c.g, 2 * std::max(c.r, c.b) + 20) << "frame " << frame << ": " << c.r << " " << c.g << " " << c.b;
  }
  std::remove(file.c_str());
}

// A small planet keeps only the coarse mip levels of its map: what it shows
// must be what the whole map gives it, and it must show the fine levels once
// it is near.
TEST_F(GlPixels, SmallPlanetsReadTheSameTexelsFromTheirCutMap) {
  const std::string file = testing::TempDir() + "cosmo_texture_map_" + std::to_string(getpid()) + ".png";
  std::vector<unsigned char> map;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 512; ++x)
      map.insert(map.end(), {static_cast<unsigned char>((x * 37 + y * 11) % 251),
                             static_cast<unsigned char>((x / 16 + y / 16) % 2 ? 220 : 30),
                             static_cast<unsigned char>((x * y) % 253), 255});
  ASSERT_TRUE(writePng(file, 512, 256, map));
  // Discs of about 1.5, 5 and 60 pixels in radius.
  for (float distance : {410.0f, 130.0f, 10.0f}) {
    TearDown();
    SetUp();  // a new backend: nothing loaded yet
    Engine& e = Engine::get();
    Node* cam = e.root()->addChild("Camera");
    cam->addComponent<Camera>();
    Node* sun = e.root()->addChild("Sun");
    sun->setPosition({0, 0, -1e9f});
    sun->addComponent<Light>()->range = 2e9f;
    Node* planet = ball("planet", {0, 0, distance}, 4, Color(1, 1, 1, 1), "planet");
    Material& m = planet->getComponent<MeshRenderer>()->material;
    m.params = {0, 2, 0.3f, 0, 1};
    m.texture = file;
    frames(2);  // the planet alone: its map is cut to its size
    const std::vector<unsigned char> cut = px;
    // The same map on a quad at the edge of the view loads it whole.
    Node* quad = e.root()->addChild("quad");
    quad->setPosition({-4, 2, 5});
    auto* q = quad->addComponent<MeshRenderer>();
    q->shape = MeshShape::Quad;
    q->material.shader = "unlit";
    q->material.texture = file;
    frames(2);
    int worst = 0;
    for (int y = 180 - 68; y <= 180 + 68; ++y)
      for (int x = 320 - 68; x <= 320 + 68; ++x) {
        const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4;
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(cut[i + c]) - int(px[i + c])));
      }
    EXPECT_LE(worst, 1) << "planet at " << distance;
  }
  std::remove(file.c_str());
}

// A screen's close-up body that goes takes what was made to draw it: its
// baked surface and the maps no other mesh reads, while a map that a body
// staying in the scene reads is kept and still drawn.
TEST_F(GlPixels, ReleasedBodiesFreeTheirBakesAndTheirOwnMaps) {
  const std::string own = testing::TempDir() + "cosmo_texture_own_" + std::to_string(getpid()) + ".png";
  const std::string shared = testing::TempDir() + "cosmo_texture_shared_" + std::to_string(getpid()) + ".png";
  std::vector<unsigned char> red, green;
  for (int i = 0; i < 16; ++i) {
    red.insert(red.end(), {255, 0, 0, 255});
    green.insert(green.end(), {0, 255, 0, 255});
  }
  ASSERT_TRUE(writePng(own, 4, 4, red));
  ASSERT_TRUE(writePng(shared, 4, 4, green));
  Engine& e = Engine::get();
  Camera* cam = e.root()->addChild("Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  Node* sun = e.root()->addChild("Sun");
  sun->setPosition({0, 0, -1e9f});
  sun->addComponent<Light>()->range = 2e9f;
  auto planet = [&](Node* parent, const char* name, float x, const std::vector<float>& params,
                    const std::string& map) {
    Node* n = ball(name, {x, 0, 0}, 2.5f, Color(0.6f, 0.5f, 0.4f, 1), "planet");
    if (parent != e.root()) n->setParent(parent);
    Material& m = n->getComponent<MeshRenderer>()->material;
    m.params = params;
    m.texture = map;
    return n;
  };
  Node* closeUp = e.root()->addChild("close-up");
  planet(closeUp, "banded", -3.5f, {1, 5, 0.5f, 0, 0}, "");  // large enough to be baked
  planet(closeUp, "own map", 0, {0, 2, 0.3f, 0, 1}, own);
  planet(closeUp, "shared map", 3.5f, {0, 2, 0.3f, 0, 1}, shared);
  Node* stays = planet(e.root(), "stays", 3.5f, {0, 2, 0.3f, 0, 1}, shared);
  stays->setPosition({3.5f, 3, 0});
  frames(2);
  const GLBackend::CacheSizes before = gl->cacheSizes();
  ASSERT_EQ(before.bakedMaps, 1u);
  ASSERT_EQ(before.textures, 2u);

  gl->release(*closeUp);
  closeUp->destroy();
  frames(2);
  const GLBackend::CacheSizes after = gl->cacheSizes();
  EXPECT_EQ(after.bakedMaps, 0u);
  EXPECT_EQ(after.textures, 1u);  // the shared map
  const Rgb c = at(cam->worldToScreenPoint({3.5f, 3, 0}));
  EXPECT_GT(c.g, 2 * std::max(c.r, c.b) + 20) << c.r << " " << c.g << " " << c.b;

  // Released and drawn again, a body is baked anew and looks as before.
  planet(e.root(), "banded again", -3.5f, {1, 5, 0.5f, 0, 0}, "");
  frames(2);
  EXPECT_EQ(gl->cacheSizes().bakedMaps, 1u);
  std::remove(own.c_str());
  std::remove(shared.c_str());
}

// Interface pictures stand the right way up, from a file and drawn by the
// program alike: a picture red above and blue below shows red at the top.
TEST_F(GlPixels, InterfacePicturesAreUpright) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool top = y < 2;
      rgba.insert(rgba.end(), {static_cast<unsigned char>(top ? 255 : 0), 0, static_cast<unsigned char>(top ? 0 : 255), 255});
    }
  const std::string file = testing::TempDir() + "cosmo_upright_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(writeTopDownPng(file, 4, 4, rgba));
  GeneratedImages::set("upright-test", 4, 4, rgba);

  Node* canvas = Engine::get().root()->addChild("Canvas");
  canvas->addComponent<Canvas>();
  const char* textures[] = {nullptr, nullptr};
  const std::string generated = GeneratedImages::textureName("upright-test");
  textures[0] = file.c_str();
  textures[1] = generated.c_str();
  for (int i = 0; i < 2; ++i) {
    Node* n = canvas->addChild(i == 0 ? "From File" : "Generated");
    auto* r = n->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = Vector2(i == 0 ? 0.25f : 0.75f, 0.5f);
    r->sizeDelta = Vector2(100, 200);
    n->addComponent<Image>()->texture = textures[i];
  }
  frames(2);
  for (int x : {160, 480}) {
    SCOPED_TRACE(x);
    const Rgb top = at(x, 180 + 60), bottom = at(x, 180 - 60);  // bottom-left origin
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
  }
  GeneratedImages::clear();
}

TEST_F(GlPixels, LabelsAreHiddenBehindBodies) {
  Camera* cam = Engine::get().root()->addChild("Camera")->addComponent<Camera>();
  ball("moon", {0, 0, 10}, 3, Color(0, 0, 1, 1));
  auto addLabel = [&](const char* name, Vector3 pos) {
    Node* n = Engine::get().root()->addChild(name);
    n->setPosition(pos);
    auto* t = n->addComponent<TextLabel>();
    t->text = "WWW";
    t->fontSize = 10;
    t->characterSize = 0.1f * pos.z / 10;  // the same size on screen
    return n;
  };
  Node* behind = addLabel("behind", {0, 0, 20});
  frames(2);
  const Vector3 a = cam->worldToScreenPoint(behind->position());
  auto white = [&] {
    return count(static_cast<int>(a.x) - 15, static_cast<int>(a.y) - 6, static_cast<int>(a.x) + 15,
                 static_cast<int>(a.y) + 6, [](Rgb p) { return p.r > 150 && p.g > 150; });
  };
  EXPECT_EQ(white(), 0);
  behind->setPosition({0, 0, 5});  // now in front of the moon
  frames(1);
  EXPECT_GT(white(), 10);
}
}  // namespace
