// The bodies' name labels in the program's own universe view, drawn by the
// OpenGL backend offscreen: no label pixel falls on a visible widget, and the
// labels kept are apart from each other. Skips without an OpenGL context.
#include <gtest/gtest.h>

#include "MainSceneOffscreen.h"
#include "camera/SpaceCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/gl/GLBackend.h"
#include "platform/render/Render.h"
#include "platform/widgets/LabelPlacement.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetRects.h"
#include "screens/MainScene.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

namespace {
struct View {
  const char* name;
  int planet, moon;  // of the Sun
  float zoom;        // zoom factor applied after the closest view (distance / zoom^3)
};

class LabelPixels : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const auto [w, h] = GetParam();
    std::string error;
    gl = startMainSceneOffscreen(w, h, error);
    if (!gl) GTEST_SKIP() << "no OpenGL offscreen: " << error;
    Engine& e = Engine::get();
    run(2);
    // "进入宇宙" on the main menu.
    const Vector2 p =
        e.root()->find("Canvas/Main Menu Screen/Menu Button 0")->getComponent<RectTransform>()->screenRect().center();
    e.preFrameHook = [p, this](Engine& en) {
      if (step == 0) en.input().mousePress(p);
      if (step == 1) en.input().mouseRelease(p);
      ++step;
    };
    run(3);
    e.preFrameHook = nullptr;
  }
  void TearDown() override { Engine::reset(); }
  void run(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame();
  }

  GLBackend* gl = nullptr;
  int step = 0;
};

bool isLabelGreen(const unsigned char* p) { return p[1] > 160 && p[0] < 90 && p[2] < 90; }
}  // namespace

TEST_P(LabelPixels, NoLabelOnAWidgetAndKeptLabelsApart) {
  ASSERT_TRUE(Globals.mainScreenView);
  const View views[] = {
      {"Earth close", 2, -1, 1.0f},   {"Earth and Moon", 2, -1, 0.25f}, {"Mars", 3, -1, 0.5f},
      {"Jupiter and moons", 4, -1, 0.2f}, {"inner planets", 2, -1, 0.012f}, {"Saturn", 5, -1, 0.3f},
  };
  SpaceCamera* cam = Universe::spaceCameraComponent;
  Engine& e = Engine::get();
  auto* placement = Universe::mainCamera->getComponent<LabelPlacement>();
  ASSERT_NE(placement, nullptr);
  int greenAnywhere = 0;
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    SpaceObject* body = Universe::getObject(0, 0, v.planet, v.moon);
    ASSERT_NE(body, nullptr);
    cam->setNewTarget(body->node());
    cam->zoomMax();
    cam->zoom(v.zoom);
    gl->drawsInterface = true;
    run(30);
    // The 3D view alone, labels in a green nothing else in it has.
    std::vector<TextLabel*> labels;
    e.root()->getComponentsInChildren<TextLabel>(labels);
    for (TextLabel* t : labels) t->color = Color(0, 1, 0, 1);
    gl->drawsInterface = false;
    run(1);
    std::vector<unsigned char> px;
    ASSERT_TRUE(gl->readPixels(px));
    const int w = gl->width(), h = gl->height();
    int green = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) green += isLabelGreen(&px[i]);
    greenAnywhere += green;
    for (const Rect& r : WidgetRects::visible()) {
      int inside = 0;
      for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.yMax()) + 1); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.xMax()) + 1); ++x)
          inside += isLabelGreen(&px[(static_cast<size_t>(y) * w + x) * 4]);
      EXPECT_EQ(inside, 0) << "label pixels in the widget at " << r.x << "," << r.y << " " << r.width << "x"
                           << r.height;
    }
    const auto& shown = placement->shown();
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Rect& a = shown[i].rect;
        const Rect& b = shown[j].rect;
        EXPECT_FALSE(a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
            << "\"" << shown[i].label->text << "\" and \"" << shown[j].label->text << "\" overlap";
      }
    for (TextLabel* t : labels) t->color = Colors::white;
  }
  EXPECT_GT(greenAnywhere, 100) << "labels were drawn at all";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LabelPixels,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(900, 600),
                                           std::make_pair(720, 1280), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
