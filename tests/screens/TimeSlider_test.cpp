// The logarithmic time slider: values from pointer positions, the value bar,
// visibility and the routing of touches that the interface manager does.
#include <cmath>

#include "ScreenFixture.h"
#include "camera/LogarithmicSlider.h"
#include "platform/core/ScriptedEvents.h"
#include "platform/widgets/Text.h"

namespace {
constexpr int kW = 1280, kH = 720, kSliderH = 50;

struct SliderTest : ::testing::Test {
  void SetUp() override {
    Engine::reset();
    parent = Engine::get().root()->addChild("Slider Labels");
  }
  void TearDown() override { Engine::reset(); }
  // Pointer x at `decades` decades from the first tick.
  float at(const LogarithmicSlider& s, double decades) {
    return static_cast<float>(s.x + s.stepPositionX[0] + decades * (s.stepPositionX[1] - s.stepPositionX[0]));
  }
  Node* parent = nullptr;
};
}  // namespace

TEST_F(SliderTest, TimeSliderSpansOneToOneHundredMillion) {
  LogarithmicSlider s;
  s.initSlider(0, kH, kW, kSliderH, 1, 1e8, true, parent, Colors::cyan);
  EXPECT_EQ(s.numberSteps, 9);
  EXPECT_EQ(s.verticalLines.size(), 73u);
  EXPECT_EQ(s.mantissaTexts[0]->text, "1");
  EXPECT_EQ(s.mantissaTexts[1]->text, "10");
  EXPECT_EQ(s.mantissaTexts[8]->text, "最大");
  EXPECT_EQ(s.exponentTexts[3]->text, "3");
  EXPECT_EQ(s.exponentTexts[8], nullptr) << "no exponent under the top label";

  s.setSlider(1.0f);
  EXPECT_EQ(s.getSliderValue(), 1.0);
  s.setSlider(kW - 1.0f);
  EXPECT_EQ(s.getSliderValue(), 1e8);
}

TEST_F(SliderTest, RoundingKeepsOneOrThreeSignificantDigits) {
  struct Case {
    bool rounded;
    double decades, expected;
  } cases[] = {{true, 3.5, 3000}, {false, 3.5, 3160}, {true, 0.5, 3}, {false, 0.5, 3.16}, {true, -1, 1}};
  for (const Case& c : cases) {
    LogarithmicSlider s;
    s.initSlider(0, kH, kW, kSliderH, 1, 1e8, c.rounded, parent, Colors::cyan);
    s.setSlider(at(s, c.decades));
    EXPECT_NEAR(s.getSliderValue(), c.expected, 1e-9 * c.expected)
        << "rounded=" << c.rounded << " decades=" << c.decades;
  }
}

TEST_F(SliderTest, DeltaVSliderEndsInAPartialDecade) {
  LogarithmicSlider s;
  s.initSlider(0, kH / 2, kW, kSliderH, 1, 3e8, false, parent, Colors::white);
  EXPECT_EQ(s.mantissaEndValue, 3);
  EXPECT_EQ(s.numberSteps, 10);
  EXPECT_EQ(s.mantissaTexts[8]->text, "10");
  EXPECT_EQ(s.mantissaTexts[9]->text, "最大");
  s.setSlider(kW - 1.0f);
  EXPECT_EQ(s.getSliderValue(), 3e8);
}

TEST_F(SliderTest, ValueBarIsClampedAndNeverShorterThanATenthOfItsHeight) {
  LogarithmicSlider s;
  s.initSlider(0, kH, kW, kSliderH, 1, 1e8, true, parent, Colors::cyan);
  const float half = kSliderH / 2;
  s.setSliderValue(1);
  EXPECT_FLOAT_EQ(s.sliderValueLine->drawnPoints()[1].x, half + kSliderH / 10.0f);
  EXPECT_EQ(s.sliderValueLine->drawnColors()[0], Color(0, 1, 0, 1)) << "green at the bottom";
  s.setSliderValue(1e12);
  EXPECT_EQ(s.getSliderValue(), 1e8);
  EXPECT_FLOAT_EQ(s.sliderValueLine->drawnPoints()[1].x, kW - half) << "ends at the end of the base line";
  EXPECT_EQ(s.sliderValueLine->drawnColors()[0], Color(1, 0, 0, 1)) << "red at the top";
  s.setSliderValue(1e4);
  EXPECT_EQ(s.sliderValueLine->drawnColors()[0], Color(1, 1, 0, 1)) << "yellow half way";
}

TEST_F(SliderTest, SetActiveHidesEveryPart) {
  LogarithmicSlider s;
  s.initSlider(0, kH, kW, kSliderH, 1, 1e8, true, parent, Colors::cyan);
  s.setActive(false);
  EXPECT_FALSE(s.horizontalLine->active);
  EXPECT_FALSE(s.sliderValueLine->active);
  for (auto& l : s.verticalLines) EXPECT_FALSE(l->active);
  for (Node* n : s.mantissaObjects) EXPECT_FALSE(n->activeSelf());
  for (Node* n : s.exponentObjects) {
    if (n) {
      EXPECT_FALSE(n->activeSelf());
    }
  }
  s.setActive(true);
  EXPECT_TRUE(s.mantissaObjects[4]->activeSelf());
}

// ---------------------------------------------------------------- routed by the interface manager

namespace {
// Screen point of the slider's far right, inside its area near the top edge.
Vector2 farRight() { return Vector2(kW - 2.0f, kH - 10.0f); }
}  // namespace

TEST_F(ScreenTest, DraggingTheTimeSliderSetsTheTimeScale) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  next([](Input& in) { in.touchBegin(0, Vector2(300, kH - 10.0f)); });
  run();
  EXPECT_TRUE(Globals.movingSlider);
  const int64_t afterPress = Globals.timeScale;
  EXPECT_GT(afterPress, 1);
  next([](Input& in) { in.touchMove(0, farRight()); });
  run();
  EXPECT_EQ(Globals.timeScale, 100000000);
  next([](Input& in) { in.touchEnd(0, farRight()); });
  run();
  EXPECT_FALSE(Globals.movingSlider);
  next([](Input& in) { in.mousePress(Vector2(1, kH - 10.0f)); });
  run();
  EXPECT_EQ(Globals.timeScale, 1) << "far left";
  next([](Input& in) { in.mouseRelease(Vector2(1, kH - 10.0f)); });
  run();
  EXPECT_FALSE(Globals.movingSlider);
}

TEST_F(ScreenTest, ATouchThatBeginsOutsideTheSliderNeverDragsIt) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  next([](Input& in) { in.touchBegin(0, Vector2(640, 360)); });
  run();
  next([](Input& in) { in.touchMove(0, farRight()); });
  run();
  EXPECT_FALSE(Globals.movingSlider);
  EXPECT_EQ(Globals.timeScale, 1);
  next([](Input& in) { in.touchEnd(0, farRight()); });
  run();
}

TEST_F(ScreenTest, FullCinematicModeHidesTheSliderAndItCannotBeTouched) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  InterfaceManager* im = InterfaceManager::instance;
  EXPECT_TRUE(im->timeSlider->horizontalLine->active);
  Globals.cinematicModeStatus = CinematicModeStatus::Full;
  run();
  EXPECT_FALSE(im->timeSlider->horizontalLine->active);
  EXPECT_FALSE(im->timeSlider->mantissaObjects[0]->activeSelf());
  next([](Input& in) { in.touchBegin(0, farRight()); });
  run();
  EXPECT_FALSE(Globals.movingSlider);
  EXPECT_EQ(Globals.timeScale, 1);
  next([](Input& in) { in.touchEnd(0, farRight()); });
  run();
  Globals.cinematicModeStatus = CinematicModeStatus::Inactive;
  run();
  EXPECT_TRUE(im->timeSlider->horizontalLine->active);
}

TEST_F(ScreenTest, TheSliderFollowsATimeScaleSetElsewhere) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  Globals.timeScale = 5000;
  run();
  EXPECT_EQ(InterfaceManager::instance->timeSlider->getSliderValue(), 5000);
}

TEST_F(ScreenTest, TheSliderIsRebuiltWhenTheWindowChangesSize) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  engine().setScreenSize(720, 1280);
  run();
  InterfaceManager* im = InterfaceManager::instance;
  EXPECT_EQ(im->timeSlider->width, 720);
  EXPECT_EQ(im->timeSlider->y, 1280);
  EXPECT_EQ(Globals.FONT_SIZE, 14);
  EXPECT_TRUE(im->timeSlider->horizontalLine->active);
  int sliders = 0;
  for (auto& c : InterfaceManager::mainScreen->children()) sliders += c->name == "Time Slider";
  EXPECT_EQ(sliders, 1) << "the old labels are gone";
  next([](Input& in) { in.touchBegin(0, Vector2(718, 1275)); });
  run();
  EXPECT_EQ(Globals.timeScale, 100000000);
  next([](Input& in) { in.touchEnd(0, Vector2(718, 1275)); });
  run();
}

TEST_F(ScreenTest, TwoFingersOnTheSliderPinchInsteadOfDragging) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  next([](Input& in) {
    in.touchBegin(0, farRight());
    in.touchBegin(1, Vector2(640, 360));
  });
  run();
  EXPECT_FALSE(Globals.movingSlider);
  EXPECT_EQ(Globals.timeScale, 1);
  next([](Input& in) {
    in.touchEnd(0, farRight());
    in.touchEnd(1, Vector2(640, 360));
  });
  run();
}

// A drag that ends far past the slider's right edge (the window reports such
// points when the pointer leaves it while held) stops at the slider's end:
// the time scale is the largest on the slider, never a wrapped-around number,
// and the date keeps its year. Played by mouse and by finger.
TEST_F(ScreenTest, ADragFarPastTheEndStopsAtTheEnd) {
  for (const char* device : {"mouse", "touch"}) {
    SCOPED_TRACE(device);
    freshEngine();
    Engine::get().loadScene(1);
    ScriptedEvents::parseText(std::string(R"([{"frame": 40, "type": "click", "x": 180, "y": 309},
        {"frame": 150, "type": "drag", "x": 1050, "y": 40, "x2": 9999999.5, "y2": 40, "frames": 3,
         "device": ")") + device + R"("}])",
                              "slider-past-end.json")
        .install(Engine::get());
    run(149);
    ASSERT_TRUE(Globals.mainScreenView) << "the click entered the universe";
    const int year = Globals.date.year();
    run(51);
    EXPECT_EQ(Globals.timeScale, 100000000);
    EXPECT_EQ(InterfaceManager::instance->timeSlider->getSliderValue(), 1e8);
    EXPECT_FALSE(Globals.movingSlider);
    EXPECT_GE(Globals.date.year(), year);
    EXPECT_LE(Globals.date.year(), year + 5) << "50 frames at 1e8 move the date by under three years";
  }
}
