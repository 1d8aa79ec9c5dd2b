// The small components of the screens: message line, loading screen,
// screenshot names, commands and the time controls.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ScreenFixture.h"
#include "camera/SpaceCamera.h"
#include "camera/TimeDirectionButton.h"
#include "camera/TimeFastForwardControl.h"
#include "camera/TimeScale.h"
#include "platform/render/Render.h"
#include "platform/core/SceneLoader.h"
#include "platform/widgets/Text.h"
#include "screens/CinematicButton.h"
#include "screens/CreditsAnimation.h"
#include "screens/DebugInfo.h"
#include "screens/FadingMessage.h"
#include "screens/InfoButton.h"
#include "screens/LoadingScreen.h"
#include "screens/NasaButton.h"
#include "screens/ScreenControl.h"
#include "screens/UniverseManager.h"
#include "screens/WikipediaButton.h"
#include "universe/DateTime.h"
#include "universe/SpaceObject.h"
#include "universe/Utils.h"

namespace {
// A node with a component and text children, outside any scene file.
struct Bench {
  Bench() {
    Engine::reset();
    resetGlobals();
  }
  ~Bench() { Engine::reset(); }
  Node* root() { return Engine::get().root(); }
};

Text* addText(Node* parent, const char* name) { return parent->addChild(name)->addComponent<Text>(); }
}  // namespace

TEST(FadingMessage, ShowsTheLastOfTwoMessagesPostedInOneFrameForTwoSeconds) {
  Bench b;
  Node* n = b.root()->addChild("Message");
  Text* text = addText(n, "Text");
  n->addComponent<FadingMessage>();
  Globals.fps = 10;
  Globals.newMessageText = "first";
  Globals.newMessage = true;
  Globals.newMessageText = "second";
  Engine::get().runFrame();
  EXPECT_EQ(text->text, "second");
  EXPECT_FALSE(Globals.newMessage);
  Globals.newMessageText = "waiting";
  Globals.newMessage = true;
  for (int i = 0; i < 10; ++i) Engine::get().runFrame();
  EXPECT_TRUE(text->node()->activeSelf());
  EXPECT_EQ(text->text, "second") << "a new message waits for the running one";
  EXPECT_NEAR(text->color.a, 1.0f, 1e-5f);
  // Two seconds at 10 frames per second, and the frame that ends the first.
  for (int i = 0; i < 12; ++i) Engine::get().runFrame();
  EXPECT_EQ(text->text, "waiting");
}

TEST(LoadingScreen, PercentageIsTheSquareRootOfTheProgress) {
  EXPECT_EQ(LoadingScreen::percentageText(0.5f), "71 %");
  EXPECT_EQ(LoadingScreen::percentageText(0.0f), "0 %");
  EXPECT_EQ(LoadingScreen::percentageText(1.0f), "100 %");
  EXPECT_FLOAT_EQ(LoadingScreen::blinkAlpha(0.5), 0.5f);
  EXPECT_FLOAT_EQ(LoadingScreen::blinkAlpha(1.0), 1.0f);
  EXPECT_FLOAT_EQ(LoadingScreen::blinkAlpha(2.5), 0.5f);
}

TEST_F(ScreenTest, LoadingSceneLoadsTheMainSceneAndShowsItsProgress) {
  Engine::get().loadScene(0);
  run();
  auto* screen = find("Canvas/Loading Screen")->getComponent<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  int shownQuotes = 0;
  for (auto& q : screen->quotes->children()) shownQuotes += q->activeSelf();
  EXPECT_EQ(shownQuotes, 1);
  EXPECT_FALSE(screen->loading);
  run();
  ASSERT_TRUE(screen->loading);
  ASSERT_NE(screen->async, nullptr);
  screen->async->allowSceneActivation = false;
  for (int i = 0; i < 6 && screen->async->progress < 0.9f; ++i) run();
  screen->async->progress = 0.5f;  // as a slower load would report half way
  screen->update();
  EXPECT_EQ(screen->textPercentage->text, "71 %");
  screen->async->allowSceneActivation = true;
  for (int i = 0; i < 5 && Engine::get().currentSceneNumber() != 1; ++i) run();
  run(2);
  EXPECT_EQ(Engine::get().currentSceneNumber(), 1);
  ASSERT_NE(Universe::universeManager, nullptr);
  EXPECT_TRUE(Universe::universeManager->initialized);
  EXPECT_TRUE(InterfaceManager::mainMenuScreen->activeSelf());
}

// Screenshots are named by the local time they were taken; two in the same
// second get their own files.
TEST(Screenshot, NamedByLocalTimeAndTwoInTheSameSecondGetTheirOwnFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("cosmo_shots_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const int64_t ticks = DateTime(2027, 1, 4, 21, 5, 33).ticks + 1234567;
  const std::string first = UniverseManager::screenshotPath(dir.string(), ticks);
  EXPECT_EQ(fs::path(first).filename(), "Screenshot_2027-01-04_21-05-33.png");
  std::ofstream(first) << "png";
  const std::string second = UniverseManager::screenshotPath(dir.string(), ticks + 5000000);
  EXPECT_EQ(fs::path(second).filename(), "Screenshot_2027-01-04_21-05-33_2.png");
  // Not written yet (the capture waits for the next drawn frame), still taken.
  const std::string third = UniverseManager::screenshotPath(dir.string(), ticks + 6000000);
  EXPECT_EQ(fs::path(third).filename(), "Screenshot_2027-01-04_21-05-33_3.png");
  EXPECT_EQ(fs::path(UniverseManager::screenshotPath(dir.string(), ticks + 10000000)).filename(),
            "Screenshot_2027-01-04_21-05-34.png");
  fs::remove_all(dir);
}

TEST(UniverseManager, CommandsChangeTheSharedState) {
  Bench b;
  auto* m = b.root()->addChild("Universe")->addComponent<UniverseManager>();
  m->ChangeTimeDirection();
  EXPECT_EQ(Globals.timeDirection, -1);
  Globals.timeScale = 5000;
  m->SetTimeFastForward(true);
  EXPECT_TRUE(Globals.fastforward);
  EXPECT_EQ(Globals.timeScale, 5000);
  m->SetTimeFastForward(false);
  EXPECT_EQ(Globals.timeScale, 1);
  const CinematicModeStatus cycle[] = {CinematicModeStatus::Active, CinematicModeStatus::Full,
                                       CinematicModeStatus::Inactive};
  for (CinematicModeStatus expected : cycle) {
    m->switchCinematicModeStatus();
    EXPECT_EQ(Globals.cinematicModeStatus, expected);
  }
  Globals.cinematicModeStatus = static_cast<CinematicModeStatus>(7);
  m->switchCinematicModeStatus();
  EXPECT_EQ(Globals.cinematicModeStatus, CinematicModeStatus::Inactive);
  m->buttonPressed();
  EXPECT_TRUE(Globals.pressingButton);
  m->buttonReleased();
  EXPECT_FALSE(Globals.pressingButton);
}

TEST(CinematicButton, ShowsTheButtonOfTheCurrentMode) {
  Bench b;
  Node* n = b.root()->addChild("Cinematic");
  for (const char* c : {"Off", "On", "Full"}) n->addChild(c);
  auto* button = n->addComponent<CinematicButton>();
  Engine::get().runFrame();
  EXPECT_TRUE(n->child(0)->activeSelf());
  EXPECT_FALSE(n->child(1)->activeSelf());
  button->click();
  button->click();
  Engine::get().runFrame();
  EXPECT_FALSE(n->child(0)->activeSelf());
  EXPECT_TRUE(n->child(2)->activeSelf());
}

TEST(TimeControls, ScaleTextIsSignedAndEmptyOnlyWhileInFullMode) {
  Bench b;
  Node* n = b.root()->addChild("Scale");
  Text* t = n->addComponent<Text>();
  n->addComponent<TimeScale>();
  EXPECT_EQ(t->text, "时间速度 x 1");
  Globals.timeScale = 1000;
  Globals.timeDirection = -1;
  Engine::get().runFrame();
  EXPECT_EQ(t->text, "时间速度 x -1000");
  Globals.cinematicModeStatus = CinematicModeStatus::Full;
  Engine::get().runFrame();
  EXPECT_EQ(t->text, "");
  Globals.cinematicModeStatus = CinematicModeStatus::Inactive;
  Engine::get().runFrame();
  EXPECT_EQ(t->text, "时间速度 x -1000") << "back as soon as full mode ends";
  Globals.timeScale = 2000;
  Engine::get().runFrame();
  EXPECT_EQ(t->text, "时间速度 x -2000");
}

TEST(TimeControls, FastForwardClimbsTowardThePendingLaunchAndStopsWhenTimeIsReversed) {
  Bench b;
  Node* n = b.root()->addChild("Fast Forward");
  n->addChild("Off");
  n->addChild("On");
  n->addComponent<TimeFastForwardControl>();
  Node* dir = b.root()->addChild("Direction");
  dir->addChild("Forward");
  dir->addChild("Backward");
  auto* direction = dir->addComponent<TimeDirectionButton>();
  Globals.date = DateTime(2030, 1, 1);
  Globals.timeToNextLaunch = 864000LL * 10000000;  // ten days
  Engine::get().runFrame();
  EXPECT_TRUE(n->child(0)->activeSelf()) << "available, off";
  EXPECT_FALSE(n->child(1)->activeSelf());
  Globals.fastforward = true;
  int frames = 0;
  for (int64_t last = Globals.timeScale; Globals.timeScale < 800000 && frames < 100; ++frames) {
    Engine::get().runFrame();
    EXPECT_GT(Globals.timeScale, last) << "one ladder step up per frame";
    last = Globals.timeScale;
  }
  EXPECT_EQ(frames, 5 * 9 + 7) << "nine steps a decade up to 100000, then seven to 800000";
  for (int i = 0; i < 4; ++i) {
    Engine::get().runFrame();
    EXPECT_TRUE(Globals.timeScale == 800000 || Globals.timeScale == 900000) << Globals.timeScale;
  }
  Globals.timeToNextLaunch = 3000LL * 10000000;  // the launch comes closer
  for (int i = 0; i < 30; ++i) Engine::get().runFrame();
  EXPECT_LE(Globals.timeScale, 4000);
  EXPECT_GE(Globals.timeScale, 2000);
  EXPECT_TRUE(n->child(1)->activeSelf());

  direction->click();
  Engine::get().runFrame();
  EXPECT_EQ(Globals.timeDirection, -1);
  EXPECT_FALSE(Globals.fastforward);
  EXPECT_EQ(Globals.timeScale, 1);
  EXPECT_FALSE(n->child(0)->activeSelf());
  EXPECT_FALSE(n->child(1)->activeSelf());
  EXPECT_TRUE(dir->child(1)->activeSelf());
  EXPECT_EQ(Globals.nextLaunchWindowDate, DateTime::MinValue());
}

// Arriving, fast forward names the window only when the window was what it
// ran to; one that passed long before, while it ran to a launch, is not.
TEST(TimeControls, FastForwardNamesTheWindowItRanToAndNoOlderOne) {
  struct Case {
    const char* what;
    int64_t launchIn;  // seconds; 0: none pending
    int64_t windowIn;  // seconds, negative: passed
    bool namesWindow;
  };
  for (const Case& c : {Case{"runs to the window", 0, 600, true},
                        Case{"runs to a launch, the window passed long ago", 600, -40000000, false}}) {
    Bench b;
    Node* n = b.root()->addChild("Fast Forward");
    n->addChild("Off");
    n->addChild("On");
    n->addComponent<TimeFastForwardControl>();
    Globals.date = DateTime(2030, 1, 1);
    Globals.timeDirection = 1;
    Globals.timeScale = 1;
    Globals.newMessage = false;
    Globals.launchWindowDestination = "L2 到 火星";
    Globals.nextLaunchWindowDate = Globals.date.addTicksClamped(c.windowIn * DateTime::TicksPerSecond);
    Globals.timeToNextLaunch = c.launchIn * DateTime::TicksPerSecond;
    Globals.fastforward = true;
    Engine::get().runFrame();
    ASSERT_TRUE(Globals.fastforward) << c.what;
    // The event comes: the launch lifts off (nothing pending) or the window opens.
    Globals.timeToNextLaunch = 0;
    Globals.date = Globals.date.addTicksClamped(std::max(c.launchIn, c.windowIn) * DateTime::TicksPerSecond + 1);
    Engine::get().runFrame();
    EXPECT_FALSE(Globals.fastforward) << c.what;
    ASSERT_TRUE(Globals.newMessage) << c.what;
    const std::string expected = c.namesWindow ? "快进停在发射窗口 L2 到 火星，" + Utils::dateToString(Globals.nextLaunchWindowDate)
                                               : "快进停在 " + Utils::dateToString(Globals.localDate);
    EXPECT_EQ(Globals.newMessageText, expected) << c.what;
  }
}

TEST(InfoButtons, FollowTheKindAndTheLinksOfTheTarget) {
  Bench b;
  Node* camNode = b.root()->addChild("Main Camera");
  camNode->addComponent<Camera>();
  auto* cam = camNode->addComponent<SpaceCamera>();
  Node* info = b.root()->addChild("Info");
  for (const char* c : {"Common", "Moon", "Planet", "Star"}) info->addChild(c);
  info->addComponent<InfoButton>();
  Node* wiki = b.root()->addChild("Wikipedia");
  wiki->addChild("Button");
  wiki->addComponent<WikipediaButton>();
  Node* nasa = b.root()->addChild("NASA");
  nasa->addChild("Button");
  nasa->addComponent<NasaButton>();

  Engine::get().runFrame();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(info->child(i)->activeSelf()) << "no target, no buttons";

  auto* star = b.root()->addChild("Sun")->addComponent<SpaceObject>();
  star->objectType = spaceObjectType::STAR;
  star->infoUrl = "https://example.org/sun";
  cam->target = star->node();
  cam->targetComponent = star;
  Engine::get().runFrame();
  EXPECT_TRUE(info->child(0)->activeSelf());
  EXPECT_FALSE(info->child(2)->activeSelf());
  EXPECT_TRUE(info->child(3)->activeSelf());
  EXPECT_TRUE(wiki->child(0)->activeSelf());
  EXPECT_FALSE(nasa->child(0)->activeSelf()) << "an empty link hides its button";

  star->objectType = spaceObjectType::STAR_SYSTEM;
  Engine::get().runFrame();
  EXPECT_FALSE(info->child(0)->activeSelf()) << "star systems have no data sheet";

  star->objectType = spaceObjectType::SATELLITE;
  Globals.cinematicModeStatus = CinematicModeStatus::Active;
  Engine::get().runFrame();
  EXPECT_FALSE(info->child(0)->activeSelf());
  EXPECT_FALSE(info->child(1)->activeSelf());
  Globals.cinematicModeStatus = CinematicModeStatus::Inactive;
  Engine::get().runFrame();
  EXPECT_TRUE(info->child(1)->activeSelf());
}

TEST(ScreenControl, AnUnknownCommandInTheLayoutIsReportedWithItsNode) {
  Bench b;
  SceneLoader loader;
  try {
    loader.loadText(R"({"root": {"name": "Canvas", "children": [{"name": "Broken", "components": [
                      {"type": "ScreenControl", "command": "LaunchEverything"}]}]}})",
                    "screens/broken.json");
    FAIL() << "accepted an unknown command";
  } catch (const SceneError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("screens/broken.json"), std::string::npos) << m;
    EXPECT_NE(m.find("Broken"), std::string::npos) << m;
    EXPECT_NE(m.find("LaunchEverything"), std::string::npos) << m;
  }
}

TEST(ScreenControl, APanelPathThatLeadsNowhereIsReportedWithItsNode) {
  Bench b;
  SceneLoader loader;
  auto root = loader.loadText(R"({"root": {"name": "Scene", "children": [{"name": "Canvas", "children": [
                                  {"name": "Panel"},
                                  {"name": "Go", "components": [{"type": "ScreenControl",
                                   "hide": ["/Canvas/Panel"], "show": ["/Canvas/Pannel"]}]}]}]}})",
                              "screens/typo.json");
  Engine::get().setScene(std::move(root));
  Node* canvas = Engine::get().root()->find("Canvas");
  Node* panel = canvas->find("Panel");
  ::testing::internal::CaptureStderr();
  canvas->find("Go")->getComponent<ScreenControl>()->activate();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(panel->activeSelf());  // the good path still works
  EXPECT_NE(err.find("/Canvas/Go: ScreenControl.show: no node at \"/Canvas/Pannel\""), std::string::npos)
      << err;
  EXPECT_EQ(err.find("hide"), std::string::npos) << err;
}

TEST(CreditsAnimation, RisesAndStartsAgainFromBelow) {
  Bench b;
  Node* n = b.root()->addChild("Credits");
  auto* c = n->addComponent<CreditsAnimation>();
  EXPECT_FLOAT_EQ(c->height, -20.0f);
  Globals.fps = 50;
  for (int i = 0; i < 10; ++i) Engine::get().runFrame();
  EXPECT_NEAR(c->height, -19.0f, 1e-4f) << "5 units a second";
  EXPECT_NEAR(n->localPosition().y, -19.0f, 1e-4f);
  c->height = 359.95f;
  Engine::get().runFrame();
  EXPECT_FLOAT_EQ(c->height, -20.0f);
}

TEST(DebugInfo, FollowsTheFrameRateInHalfSteps) {
  Bench b;
  Node* n = b.root()->addChild("Debug");
  Text* t = n->addComponent<Text>();
  t->text = "old";
  n->addComponent<DebugInfo>();
  EXPECT_EQ(t->text, "");
  Globals.fps = 60.3f;
  Engine::get().runFrame();
  EXPECT_EQ(t->text, "") << "within half a frame per second of the shown value";
  Globals.fps = 30;
  Engine::get().runFrame();
  Engine::get().runFrame();
  EXPECT_EQ(t->text, " Fps: 59.0");
}
