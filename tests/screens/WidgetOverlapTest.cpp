// The controls of a screen never cover each other, at any window size: the
// universe view at the Earth and with the free-flight list open, and the
// mission design screen for a launch into orbit and with Saturn chosen.
#include <gtest/gtest.h>

#include <set>

#include "ScreenFixture.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "platform/widgets/WidgetRects.h"

namespace {
// The control a widget belongs to: the child of the screen panel it is in
// ("Canvas/Main Screen/<control>/...").
std::string controlOf(const Node* n) {
  std::vector<std::string> path;
  for (; n; n = n->parent()) path.push_back(n->name);
  // path: ..., "<control>", "<screen>", "Canvas", root
  for (size_t i = 0; i + 1 < path.size(); ++i)
    if (path[i + 1] == "Canvas") return i >= 1 ? path[i] + "/" + path[i - 1] : "";
  return "?";
}

bool overlaps(const Rect& a, const Rect& b) {
  // A pixel of touching is no overlap.
  return a.x + 1 < b.xMax() && b.x + 1 < a.xMax() && a.y + 1 < b.yMax() && b.y + 1 < a.yMax();
}

// Pairs of different controls whose shown parts overlap, as text.
std::set<std::string> overlapsNow() {
  const auto shown = WidgetRects::visibleWithOwners();
  std::set<std::string> out;
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const std::string a = shown[i].owner ? controlOf(shown[i].owner) : "screen lines";
      const std::string b = shown[j].owner ? controlOf(shown[j].owner) : "screen lines";
      // A screen's own backdrop ("") lies behind all its controls.
      if (a == b || a.empty() || b.empty() || !overlaps(shown[i].rect, shown[j].rect)) continue;
      // The sliders drawn on the screen carry their own labels.
      auto slider = [](const std::string& s) { return s.find("Slider") != std::string::npos; };
      if ((a == "screen lines" && slider(b)) || (b == "screen lines" && slider(a))) continue;
      out.insert(std::min(a, b) + " | " + std::max(a, b));
    }
  return out;
}
}  // namespace

class WidgetOverlap : public ScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WidgetOverlap, NoControlCoversAnother) {
  const auto [w, h] = GetParam();
  freshEngine(w, h);
  SpaceshipDesign::reset();
  SpaceshipDesignScreen::reset();
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  run(3);
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "at the Earth";
  click(find("Canvas/Main Screen/Free Flight/Free Flight Button"));
  run(2);
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "with the free-flight list open";
  click(find("Canvas/Main Screen/Free Flight/Free Flight Button"));
  run(2);
  click(find("Canvas/Main Screen/Info/Info Button"));
  run(2);
  ASSERT_TRUE(shown("Canvas/Object Info Screen"));
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "on the data sheet";
  click(find("Canvas/Object Info Screen/Back"));
  run(2);
  ASSERT_TRUE(shown("Canvas/Main Screen"));
  click(find("Canvas/Main Screen/Mission Design/Mission Design Button"));
  run(2);
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "designing a launch into orbit";
  for (int i = 0; i < 3; ++i) {
    click(find("Canvas/Spaceship Design Screen/Design Choices/目的行星 Next"));
    run();
  }
  run(2);
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "on the mission design screen";
  click(find("Canvas/Spaceship Design Screen/Spaceship Design Manager/Design Buttons/Details"));
  run(2);
  ASSERT_TRUE(shown("Canvas/Spaceship Details Screen"));
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "on the details of the plan";
  click(find("Canvas/Spaceship Details Screen/Back"));
  run(2);
  click(find("Canvas/Spaceship Design Screen/Spaceship Design Manager/Design Buttons/Back"));
  run(2);
  // A craft flown by hand: the engine and attitude controls join the view.
  click(find("Canvas/Main Screen/Free Flight/Free Flight Button"));
  run(2);
  click(find("Canvas/Main Screen/Free Flight/Free Flight STS/STS Button"));
  run(5);
  ASSERT_TRUE(shown("Canvas/Main Screen/Engine/Engine Button Object/Engine Button")) << "a craft is flown";
  EXPECT_EQ(overlapsNow(), std::set<std::string>{}) << "flying a craft by hand";
  SpaceshipDesign::reset();
  SpaceshipDesignScreen::reset();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, WidgetOverlap,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(900, 600),
                                           std::make_pair(720, 1280), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
