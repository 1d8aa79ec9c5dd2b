// Orbit lines: point counts by detail, closing, the moving point, the tail.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Lines.h"
#include "platform/core/Node.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Trajectory.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

class TrajectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    resetGlobals();
    Node* root = Engine::get().root();
    parentNode = root->addChild("Sun");
    parent = parentNode->addComponent<SpaceObject>();
    bodyNode = root->addChild("Earth");
    body = bodyNode->addComponent<SpaceObject>();
    body->semimajorAxis = 1.496e11;
    body->eccentricity = 0.0167;
    body->parentSpaceObject = parent;
  }
  void TearDown() override {
    Engine::reset();
    resetGlobals();
  }
  std::unique_ptr<Trajectory> closedOrbit(int detail) {
    Globals.config_trajectory = detail;
    auto t = std::make_unique<Trajectory>();
    t->init(body, Colors::cyan);
    return t;
  }
  static void expectColor(const Color& actual, const Color& expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " channel " << i;
  }
  Node* parentNode = nullptr;
  Node* bodyNode = nullptr;
  SpaceObject* parent = nullptr;
  SpaceObject* body = nullptr;
};

TEST_F(TrajectoryTest, DetailLevelsSetSegmentsAndTails) {
  struct Case {
    int detail, closedN, closedTail, arcN, arcTail;
  };
  // Any other detail keeps the segment count the line had (120 at creation).
  for (const Case c : {Case{0, 90, 22, 120, 20}, Case{1, 120, 30, 180, 30}, Case{2, 180, 45, 240, 40},
                       Case{7, 120, 30, 120, 20}}) {
    auto closed = closedOrbit(c.detail);
    EXPECT_EQ(closed->NUMBER_ANGLES, c.closedN) << c.detail;
    EXPECT_EQ(closed->LENGTH_TAIL, c.closedTail) << c.detail;
    EXPECT_EQ(closed->points3D.size(), static_cast<size_t>(c.closedN + 2)) << c.detail;
    ASSERT_TRUE(closed->hasLine());
    EXPECT_EQ(closed->getLine()->segmentCount(), c.closedN + 1) << c.detail;
    EXPECT_DOUBLE_EQ(closed->angleStep, kTwoPi / c.closedN);

    Trajectory arc;
    arc.init(parent, Colors::white, 0.0, 3.0, 1e9, 0.3, 0.1, 0.2, 0.3);
    EXPECT_EQ(arc.NUMBER_ANGLES, c.arcN) << c.detail;
    EXPECT_EQ(arc.LENGTH_TAIL, c.arcTail) << c.detail;
    EXPECT_EQ(arc.points3D.size(), static_cast<size_t>(c.arcN + 2)) << c.detail;
    EXPECT_FLOAT_EQ(arc.colorGradient, 0.95f);
    EXPECT_EQ(arc.getLine()->name, "Linear Trajectory");
  }
}

TEST_F(TrajectoryTest, ClosedOrbitLiesOnTheOrbitAndClosesOnItself) {
  auto t = closedOrbit(1);
  const int n = t->NUMBER_ANGLES;
  EXPECT_EQ(t->getLine()->name, "Earth's Trajectory");
  EXPECT_EQ(t->getParentNode(), parentNode);
  EXPECT_EQ(t->getLine()->drawTransform, parentNode);
  // Point i (i >= 1) at anomaly 2 pi (i - 1) / N; the line closes at point N.
  for (int i : {1, 2, 60, 119}) {
    const Vector3 expected = body->calculatePosition(kTwoPi * (i - 1) / n);
    EXPECT_LT(glm::length(t->points3D[i] - expected), 1.0f) << i;
  }
  EXPECT_EQ(t->points3D[n], t->points3D[0]);
  EXPECT_LT(glm::length(t->points3D[n + 1] - t->points3D[0]) / 1.496e11f, 1e-6f);
  expectColor(t->getLine()->color(5), Colors::cyan * 0.5f, "initial");
  // A body that does not orbit gets no line, and updates leave it alone.
  body->semimajorAxis = 0;
  Trajectory none;
  none.init(body, Colors::cyan);
  EXPECT_FALSE(none.hasLine());
  none.update(1.0, Vector3(1.0f));
  none.enable();
  none.draw();
}

TEST_F(TrajectoryTest, TailFadesBehindTheMovingPointToHalfBrightness) {
  auto t = closedOrbit(1);  // 120 segments, 30-segment tail
  const double step = t->angleStep;
  const Vector3 object(1.0f, 2.0f, 3.0f);
  t->update(10.5 * step, object);
  VectorLine& line = *t->getLine();
  EXPECT_EQ(t->tempAngleIndex, 11);
  EXPECT_EQ(line.point(11), object);  // the line passes through the object
  const float g = std::pow(0.5f, 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(t->colorGradient, g);
  // Segment 10 (into the object) at full colour, then backwards, wrapping to
  // the end of the array after segment 0.
  expectColor(line.color(10), Colors::cyan, "head");
  expectColor(line.color(9), Colors::cyan * g, "second");
  expectColor(line.color(0), Colors::cyan * std::pow(g, 10.0f), "segment 0");
  expectColor(line.color(119), Colors::cyan * std::pow(g, 11.0f), "wrapped");
  expectColor(line.color(101), Colors::cyan * std::pow(g, 29.0f), "last tail segment");
  EXPECT_NEAR(line.color(101).g, 0.5f, 0.02f);
  expectColor(line.color(100), Colors::cyan * 0.5f, "rest");
  expectColor(line.color(11), Colors::cyan * 0.5f, "ahead");
  // Direction: the blend of the two segments around the object.
  const Vector3 expected = 0.5f * (t->points3D[12] - t->points3D[11]) + 0.5f * (t->points3D[11] - t->points3D[10]);
  EXPECT_LT(glm::length(t->getDirectionVector() - expected), 1.0f);

  // The next update puts the replaced point back.
  const Vector3 saved = t->tempPoint3D;
  t->update(40.2 * step, object);
  EXPECT_EQ(line.point(11), saved);
  EXPECT_EQ(t->tempAngleIndex, 41);
}

// Each update rewrites only the old and the new tail; after any run of
// updates the colours are those one update of a fresh line gives.
TEST_F(TrajectoryTest, ColoursAfterManyUpdatesMatchAFreshLine) {
  auto t = closedOrbit(1);
  const double step = t->angleStep;
  struct Move {
    double at;  // in angle steps
    Color base;
  } moves[] = {{10.5, Colors::cyan},  {10.7, Colors::cyan}, {11.2, Colors::cyan}, {3.0, Colors::cyan},    {119.7, Colors::cyan},
               {60.0, Colors::yellow}, {2.5, Colors::yellow}, {0.0, Colors::yellow}, {45.9, Colors::yellow}};
  for (const Move& m : moves) {
    t->baseColor = m.base;
    t->update(m.at * step, Vector3(1.0f));
    auto fresh = closedOrbit(1);
    fresh->baseColor = m.base;
    fresh->update(m.at * step, Vector3(1.0f));
    const auto& got = t->getLine()->colors();
    const auto& want = fresh->getLine()->colors();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << "segment " << i << " after the move to " << m.at;
  }
}

TEST_F(TrajectoryTest, RangeEndsAndBackwardArcs) {
  auto t = closedOrbit(1);
  const int n = t->NUMBER_ANGLES;
  t->update(0.0, Vector3(0.0f));  // at anomaly 0: point 1 replaced, tail wraps around
  EXPECT_EQ(t->tempAngleIndex, 1);
  expectColor(t->getLine()->color(0), Colors::cyan, "head at 0");
  expectColor(t->getLine()->color(n - 1), Colors::cyan * t->colorGradient, "wrapped at 0");
  t->update(-0.5 * t->angleStep, Vector3(0.0f));  // one turn added: the last segment
  EXPECT_EQ(t->tempAngleIndex, n);
  t->update(kTwoPi, Vector3(0.0f));  // the end of the range: last segment, b = 1
  EXPECT_EQ(t->tempAngleIndex, n);

  // A backward arc steps with a negative angle and still uses segments 0..N-1.
  Globals.config_trajectory = 1;
  Trajectory back;
  back.init(parent, Colors::white, 3.0, 1.0, 1e9, 0.2, 0.0, 0.0, 0.0);
  EXPECT_LT(back.angleStep, 0.0);
  back.update(1.995, Vector3(0.0f));
  EXPECT_EQ(back.tempAngleIndex, back.NUMBER_ANGLES / 2 + 1);
  back.update(0.5, Vector3(0.0f));  // before the end: clamped to it
  EXPECT_EQ(back.tempAngleIndex, back.NUMBER_ANGLES);
  back.update(3.5, Vector3(0.0f));  // before the start: clamped to it
  EXPECT_EQ(back.tempAngleIndex, 1);
  // Direction on the arc: transverse, scaled by the radius.
  const Vector3 dir = back.getDirectionVector(0.0);
  EXPECT_NEAR(glm::length(dir), 1e9f * 0.8f, 1e3f);
  EXPECT_NEAR(dir.x, 0.0f, 1.0f);
}

TEST_F(TrajectoryTest, StraightLineFollowsItsMovingPoint) {
  Trajectory t;
  t.initLinearTrajectory(Vector3(0, 0, 0), Vector3(10, 0, 0), parent, Colors::yellow);
  EXPECT_EQ(t.getDirectionVector(), Vector3(10, 0, 0));
  EXPECT_EQ(t.getLine()->segmentCount(), 2);
  expectColor(t.getLine()->color(0), Colors::yellow, "travelled");
  expectColor(t.getLine()->color(1), Colors::yellow * 0.5f, "ahead");
  t.updateLinearTrajectory(Vector3(4, 0, 0));
  EXPECT_EQ(t.getLinearTrajectoryPosition(), Vector3(4, 0, 0));
  EXPECT_EQ(t.getLine()->point(1), Vector3(4, 0, 0));
  t.updateLinearTrajectory(body, Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3));
  EXPECT_EQ(t.getParentNode(), bodyNode);
  EXPECT_EQ(t.getLine()->drawTransform, bodyNode);
  EXPECT_EQ(t.getLinearTrajectoryPosition(), Vector3(2, 2, 2));
  t.disable();
  EXPECT_FALSE(t.getLine()->active);
  t.enable();
  EXPECT_TRUE(t.getLine()->active);
}

}  // namespace
