// Headless render maths: projection, picking, visibility, lines, meshes, glyphs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Effects.h"
#include "platform/core/Engine.h"
#include "platform/widgets/Fonts.h"
#include "platform/render/Lines.h"
#include "platform/render/Mesh.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"

namespace {
class RenderMath : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine& e = Engine::reset();
    e.setScreenSize(1280, 720);
    camNode = e.root()->addChild("Camera");
    cam = camNode->addComponent<Camera>();
  }
  Node* camNode = nullptr;
  Camera* cam = nullptr;
};

TEST_F(RenderMath, WorldToScreenKnownPoints) {
  const float t = std::tan(glm::radians(30.0f));
  struct Case {
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {{0, 0, 10}, {640, 360, 10}},                 // centre
      {{0, 10 * t, 10}, {640, 720, 10}},            // top edge
      {{10 * t * 16 / 9, 0, 10}, {1280, 360, 10}},  // right edge: +x is right
      {{0, -5 * t, 5}, {640, 0, 5}},                // bottom edge
      {{0, 0, 1e12f}, {640, 360, 1e12f}},           // very far
  };
  for (const Case& c : cases) {
    const Vector3 s = cam->worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 0.05f);
    EXPECT_NEAR(s.z, c.screen.z, std::fabs(c.screen.z) * 1e-6f);
  }
}

TEST_F(RenderMath, BehindCameraHasNegativeDepthAndMirroredXY) {
  const Vector3 s = cam->worldToScreenPoint({1, 1, -10});
  EXPECT_LT(s.z, 0);
  EXPECT_LT(s.x, 640);  // a point up-right behind the eye lands down-left of the centre
  EXPECT_LT(s.y, 360);
}

TEST_F(RenderMath, RotatedAndMovedCameraAndViewport) {
  camNode->setPosition({100, 0, 0});
  camNode->setEulerAngles({0, 90, 0});  // now looking along +x, right is -z
  const Vector3 s = cam->worldToScreenPoint({110, 0, -1});
  EXPECT_NEAR(s.z, 10, 1e-4);
  EXPECT_GT(s.x, 640);
  cam->viewport = {0.5f, 0, 0.5f, 1};  // right half: 640 x 720, aspect 8:9
  EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6);
  EXPECT_NEAR(cam->worldToScreenPoint({110, 0, 0}).x, 960, 0.05f);
}

TEST_F(RenderMath, ScreenPointRayRoundTrip) {
  camNode->setPosition({3, -2, 7});
  camNode->setEulerAngles({20, 40, 10});
  for (Vector2 px : {Vector2(640, 360), Vector2(10, 700), Vector2(1200, 35)}) {
    Vector3 o, d;
    cam->screenPointToRay(px, o, d);
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5);
    const Vector3 s = cam->worldToScreenPoint(o + d * 50.0f);
    EXPECT_NEAR(s.x, px.x, 0.05f);
    EXPECT_NEAR(s.y, px.y, 0.05f);
  }
}

TEST_F(RenderMath, RayPicksNearestEnabledColliderOnLayer) {
  Node* root = Engine::get().root();
  auto addBall = [&](const char* name, Vector3 pos, float scale) {
    Node* n = root->addChild(name);
    n->setPosition(pos);
    n->setLocalScale(scale);
    return n->addComponent<SphereCollider>();
  };
  SphereCollider* nearBall = addBall("near", {0, 0, 10}, 2);  // radius 1
  SphereCollider* farBall = addBall("far", {0, 0, 1e9f}, 1e6f);
  Vector3 o, d;
  cam->screenPointToRay({640, 360}, o, d);
  RaycastHit hit;
  ASSERT_TRUE(SphereCollider::raycastAll(root, o, d, hit));
  EXPECT_EQ(hit.collider, nearBall);
  EXPECT_NEAR(hit.distance, 9, 1e-4);
  nearBall->setEnabled(false);
  ASSERT_TRUE(SphereCollider::raycastAll(root, o, d, hit));
  EXPECT_EQ(hit.collider, farBall);
  EXPECT_NEAR(hit.distance, 1e9 - 5e5, 1e3);
  farBall->node()->layer = 9;
  EXPECT_FALSE(SphereCollider::raycastAll(root, o, d, hit, ~(1u << 9)));
  // Missing, behind the ray, and starting inside.
  EXPECT_LT(farBall->raycast({0, 1e7f, 0}, {0, 0, 1}), 0);
  EXPECT_LT(nearBall->raycast({0, 0, 20}, {0, 0, 1}), 0);
  EXPECT_EQ(nearBall->raycast({0, 0, 10.5f}, {0, 0, 1}), 0);
}

TEST_F(RenderMath, VisibilityFollowsFrustumLayersAndActivity) {
  Node* n = Engine::get().root()->addChild("ball");
  auto* mr = n->addComponent<MeshRenderer>();
  n->setPosition({0, 0, 10});
  EXPECT_TRUE(mr->isVisible());
  n->setPosition({0, 0, -10});
  EXPECT_FALSE(mr->isVisible());  // behind
  n->setPosition({30, 0, 10});
  EXPECT_FALSE(mr->isVisible());  // beside the view
  n->setLocalScale(60);           // ... until it is big enough to reach into it
  EXPECT_TRUE(mr->isVisible());
  cam->cullingMask = ~(1u << 3);
  n->layer = 3;
  EXPECT_FALSE(mr->isVisible());
  n->layer = 0;
  camNode->setActive(false);
  EXPECT_FALSE(mr->isVisible());  // no active camera
  camNode->setActive(true);
  mr->setEnabled(false);
  EXPECT_FALSE(mr->isVisible());
}

TEST(Lines, PointsColoursAndPublishing) {
  VectorLine line("orbit", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, Colors::red, 2);
  EXPECT_EQ(line.segmentCount(), 3);
  EXPECT_EQ(line.color(2), Colors::red);
  line.setColor(Colors::blue, 1);
  line.setColor(Colors::blue, 99);  // out of range: ignored
  line.setColors({Colors::green});
  EXPECT_EQ(line.colors(), (std::vector<Color>{Colors::green, Colors::blue, Colors::red}));
  EXPECT_FALSE(line.drawn());
  line.draw();
  const uint64_t v = line.drawVersion();
  line.setPoint(2, {5, 5, 5});
  line.setPoint(-1, {9, 9, 9});
  EXPECT_EQ(line.point(2), Vector3(5, 5, 5));
  EXPECT_EQ(line.drawnPoints()[2], Vector3(2, 0, 0));  // not shown before the next draw
  line.draw();
  EXPECT_GT(line.drawVersion(), v);
  EXPECT_EQ(line.drawnPoints()[2], Vector3(5, 5, 5));
  // Drawn again unchanged it keeps its version (the renderer keeps its
  // buffer); a point or a colour written with its own value changes nothing.
  const uint64_t published = line.drawVersion();
  line.setPoint(2, {5, 5, 5});
  line.setColor(Colors::blue, 1);
  line.draw();
  EXPECT_EQ(line.drawVersion(), published);
  line.setColor(Colors::yellow, 0);
  line.draw();
  EXPECT_GT(line.drawVersion(), published);
  EXPECT_EQ(line.drawnColors()[0], Colors::yellow);
  // Growing the list: new segments take the whole-line colour.
  line.setColor(Colors::white);
  line.points.push_back({4, 0, 0});
  line.draw();
  EXPECT_EQ(line.drawnColors().size(), 4u);
  EXPECT_EQ(line.drawnColors()[3], Colors::white);
  VectorLine discrete("ticks", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, Colors::white, 1,
                      LineType::Discrete);
  EXPECT_EQ(discrete.segmentCount(), 2);
  EXPECT_NE(std::find(VectorLine::all().begin(), VectorLine::all().end(), &line), VectorLine::all().end());
}

TEST(Lines, ADestroyedFrameTakesItsLinesOffTheScreen) {
  Engine::reset();
  Node* frame = Engine::get().root()->addChild("planet");
  VectorLine orbit("orbit", {{0, 0, 0}, {1, 0, 0}}, Colors::white);
  VectorLine other("other", {{0, 0, 0}, {1, 0, 0}}, Colors::white);
  orbit.attachTo(frame);
  orbit.draw();
  other.draw();
  std::unique_ptr<Node> copy = frame->clone();  // the copy's anchor knows no lines
  copy.reset();
  EXPECT_EQ(orbit.drawTransform, frame);
  EXPECT_TRUE(orbit.drawn());
  frame->destroy();
  EXPECT_EQ(orbit.drawTransform, nullptr);
  EXPECT_FALSE(orbit.drawn());
  EXPECT_TRUE(other.drawn());
}

TEST(Lines, SceneLineFollowsItsComponentAndNode) {
  Engine::reset();
  Node* n = Engine::get().root()->addChild("path");
  n->layer = 8;
  auto* pl = n->addComponent<Polyline>();
  pl->points = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}};
  Engine::get().runFrame();
  ASSERT_NE(pl->line(), nullptr);
  EXPECT_TRUE(pl->line()->visible());
  EXPECT_EQ(pl->line()->layer, 8);
  EXPECT_EQ(pl->line()->drawTransform, n);
  pl->setEnabled(false);
  EXPECT_FALSE(pl->line()->visible());
  pl->setEnabled(true);
  n->setActive(false);
  EXPECT_FALSE(pl->line()->visible());
}

TEST(Meshes, ShapesAreWellFormed) {
  for (MeshShape s : {MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Box,
                      MeshShape::Quad, MeshShape::Disc, MeshShape::Ring}) {
    const MeshData m = Meshes::make(s, 24, 0.4f);
    ASSERT_FALSE(m.indices.empty()) << static_cast<int>(s);
    EXPECT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    float maxR = 0;
    for (const Vector3& p : m.positions) maxR = std::max(maxR, glm::length(p));
    MeshRenderer mr;
    mr.shape = s;
    EXPECT_LE(maxR, mr.boundingRadius() + 1e-4f) << static_cast<int>(s);
    // Closed shapes are culled by their winding: every face must turn
    // counter-clockwise seen from outside (all are centred on the origin).
    if (s == MeshShape::Sphere || s == MeshShape::Cylinder || s == MeshShape::Cone || s == MeshShape::Box) {
      int inward = 0;
      for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const Vector3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-6f) continue;  // the sphere's slivers at its poles
        inward += glm::dot(face, a + b + c) <= 0;
      }
      EXPECT_EQ(inward, 0) << static_cast<int>(s);
    }
  }
  const MeshData sphere = Meshes::sphere(16, 8);
  for (size_t i = 0; i < sphere.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(sphere.positions[i]), 0.5f, 1e-5);
    EXPECT_NEAR(glm::dot(glm::normalize(sphere.positions[i]), sphere.normals[i]), 1.0f, 1e-4);
  }
}

TEST(FontsGlyphs, DataCharactersAndRangesAreCollected) {
  EXPECT_EQ(Fonts::decodeUtf8("a\xe5\x9c\xb0\xff"
                              "b"),
            (std::vector<uint32_t>{'a', 0x5730, 'b'}));
  Fonts::addGlyphs("地球");
  EXPECT_FALSE(Fonts::addGlyphs("地球"));  // already known
  // The characters of the data files are collected when the program is
  // built (start-up once read every JSON file under the data folder, a large
  // foreign one included); they are in the set without reading anything.
  const auto pts = Fonts::codepoints();
  const auto built = Fonts::dataGlyphs();
  for (uint32_t c : Fonts::decodeUtf8("进入宇宙使用说明设置制作人员")) {
    EXPECT_TRUE(std::binary_search(built.begin(), built.end(), c)) << std::hex << c;
    EXPECT_TRUE(std::binary_search(pts.begin(), pts.end(), c)) << std::hex << c;
  }
  EXPECT_TRUE(std::binary_search(pts.begin(), pts.end(), 0x7403u));  // 球
  const auto r = Fonts::glyphRanges();
  ASSERT_EQ(r.size() % 2, 1u);
  EXPECT_EQ(r.back(), 0);
  bool covered = false;
  for (size_t i = 0; i + 1 < r.size(); i += 2) covered |= r[i] <= 0x5730 && 0x5730 <= r[i + 1];
  EXPECT_TRUE(covered);
}

TEST(Effects, ThrottleGradientStarfieldAndParticles) {
  Thruster t;
  t.setThrottle(2);
  EXPECT_EQ(t.throttle(), 1);
  t.setThrottle(NAN);
  EXPECT_EQ(t.throttle(), 0);
  Gradient g;
  g.set({{0, Colors::white}, {1, Color(1, 0, 0, 1)}}, {{0, 1}, {1, 0.5f}});
  const Color mid = g.evaluate(0.5f);
  EXPECT_NEAR(mid.g, 0.5f, 1e-6);
  EXPECT_NEAR(mid.a, 0.75f, 1e-6);
  Starfield f;
  f.count = 500;
  f.extents = {10, 2, 10};
  f.rebuild();
  ASSERT_EQ(f.stars().size(), 500u);
  for (const auto& s : f.stars()) ASSERT_LE(std::fabs(s.position.y), 2.0f + 1e-4f);

  Engine::reset();
  Node* n = Engine::get().root()->addChild("exhaust");
  auto* ps = n->addComponent<ParticleSystem>();
  ps->rate = 100;
  ps->lifetime = 0.5f;
  ps->play();
  ps->simulate(0.1f);
  EXPECT_EQ(ps->particles().size(), 10u);
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  ps->simulate(0.6f);
  EXPECT_TRUE(ps->particles().empty());  // stopped: the live ones die out
}
}  // namespace
