// Thinning of overlapping 3D labels and their keeping clear of widgets,
// headless: which label stays, how the others fade, and that the first
// frame of a view is already decided.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Render.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LabelPlacement.h"

namespace {
class LabelPlacementTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Node* cam = Engine::get().root()->addChild("Camera");
    cam->addComponent<Camera>();
    placement = cam->addComponent<LabelPlacement>();
  }
  // A label of the same size on screen wherever it stands (at distance z).
  TextLabel* label(const char* text, Vector3 pos, float priority = 0) {
    Node* n = Engine::get().root()->addChild(text);
    n->setPosition(pos);
    auto* t = n->addComponent<TextLabel>();
    t->text = text;
    t->fontSize = 10;
    t->characterSize = 0.05f * pos.z / 10;
    t->priority = priority;
    return t;
  }
  void run(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame();
  }
  LabelPlacement* placement = nullptr;
};
}  // namespace

TEST_F(LabelPlacementTest, OfOverlappingLabelsTheNearerStaysAndTheOtherFades) {
  TextLabel* near = label("Near", {0, 0, 10});
  TextLabel* far = label("Far", {0.05f, 0, 20});
  TextLabel* apart = label("Apart", {3, 2, 10});
  run();
  EXPECT_EQ(near->fade, 1.0f);
  EXPECT_EQ(far->fade, 0.0f) << "decided at once on the first frame";
  EXPECT_EQ(apart->fade, 1.0f);
  // The nearer goes away: the other fades in over a few frames, not at once.
  near->node()->setActive(false);
  run();
  EXPECT_GT(far->fade, 0.0f);
  EXPECT_LT(far->fade, 1.0f);
  run(30);
  EXPECT_EQ(far->fade, 1.0f);
  // Back again, a little nearer than the showing one: that one keeps its
  // place (no taking turns); much nearer, it wins.
  near->node()->setActive(true);
  near->node()->setPosition({0, 0, 18});
  near->characterSize = 0.05f * 1.8f;
  run(30);
  EXPECT_EQ(far->fade, 1.0f);
  EXPECT_EQ(near->fade, 0.0f);
  near->node()->setPosition({0, 0, 10});
  near->characterSize = 0.05f;
  run(30);
  EXPECT_EQ(near->fade, 1.0f);
  EXPECT_EQ(far->fade, 0.0f);
  near->priority = -1;
  run(30);
  ASSERT_EQ(far->fade, 1.0f);
  // A higher priority wins whatever is showing.
  near->priority = 5;
  run(30);
  EXPECT_EQ(near->fade, 1.0f);
  EXPECT_EQ(far->fade, 0.0f);
}

TEST_F(LabelPlacementTest, ALabelOverAWidgetIsHiddenAtOnce) {
  TextLabel* t = label("Covered", {0, 0, 10}, 10);
  run();
  ASSERT_EQ(t->fade, 1.0f);
  ASSERT_EQ(placement->shown().size(), 1u);
  const Rect r = placement->shown()[0].rect;
  Node* w = widget(canvasNode, "Button", r.x + 2, r.y + 2, 20, 10);
  w->addComponent<Image>();
  run();
  EXPECT_EQ(t->fade, 0.0f) << "not even a fading frame over a widget";
  EXPECT_TRUE(placement->shown().empty());
  w->setActive(false);
  run(30);
  EXPECT_EQ(t->fade, 1.0f);
}
