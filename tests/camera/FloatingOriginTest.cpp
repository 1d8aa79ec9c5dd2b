// Precision of the floating origin with the real universe: over many frames
// of fast time, the target stays on the screen centre and its parent body
// stays where the double-precision orbit puts it, to within a pixel.
#include <gtest/gtest.h>

#include <ostream>

#include "camera/CameraTestWorld.h"
#include "platform/SceneLoader.h"

namespace camtest {
namespace {

struct PrecisionCase {
  const char* target;
  double distance;  // metres
};
void PrintTo(const PrecisionCase& c, std::ostream* os) { *os << c.target << " from " << c.distance << " m"; }

class FloatingOriginTest : public World, public ::testing::WithParamInterface<PrecisionCase> {
 protected:
  void SetUp() override {
    UniverseViewOptions options;
    options.target = GetParam().target;
    options.distance = GetParam().distance;
    options.date = DateTime::parseIso("2026-01-01T00:00:00").value;
    SceneLoader loader;
    open(loader.loadFile("universe/universe.json"), options);
  }
};

TEST_P(FloatingOriginTest, TargetStaysOnTheScreenCentre) {
  SpaceObject* target = body(GetParam().target);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(cam().targetComponent, target);
  ASSERT_NEAR(cam().getDistaceFromTarget() / GetParam().distance, 1.0, 1e-3);
  SpaceObject* parent = target->parentSpaceObject;
  ASSERT_NE(parent, nullptr);
  Globals.timeScale = 10000;
  const Vector2 centre = Vector2(view().pixelRect().z, view().pixelRect().w) * 0.5f;
  float worstTarget = 0, worstParent = 0;
  for (int i = 0; i < 1000; ++i) {
    frames(1);
    const Vector3 onScreen = view().worldToScreenPoint(target->node()->child(0)->position());
    worstTarget = std::max(worstTarget, glm::length(Vector2(onScreen.x, onScreen.y) - centre));
    // Where the parent must be, seen from the target, from the orbit in double precision.
    const Vector3d expected = -target->calculatePositionDouble(target->trueAnomaly) * static_cast<double>(Globals.Scale);
    const Vector3 actual = parent->node()->position();
    const float depth = view().worldToViewPoint(actual).z;
    const float pixel = view().worldUnitsPerPixel(std::abs(depth));
    worstParent = std::max(worstParent, static_cast<float>(glm::length(Vector3d(actual) - expected)) / pixel);
  }
  EXPECT_LT(worstTarget, 1.0f) << GetParam().target;
  EXPECT_LT(worstParent, 1.0f) << GetParam().target;
  EXPECT_GT(Globals.date.ticks, DateTime::parseIso("2026-01-02T00:00:00").value->ticks);  // time did run
}

INSTANTIATE_TEST_SUITE_P(RealUniverse, FloatingOriginTest,
                         ::testing::Values(PrecisionCase{"Moon", 1.0e7}, PrecisionCase{"Proxima Centauri b", 1.0e8}),
                         [](const auto& info) { return std::string(info.param.target).substr(0, 4); });

}  // namespace
}  // namespace camtest
