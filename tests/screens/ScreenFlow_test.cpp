// The screen flow as a user meets it: start, main menu, universe view, back
// key, information screen, with the universe frozen while it is not shown.
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "camera/LogarithmicSlider.h"
#include "camera/SpaceCamera.h"
#include "platform/core/Audio.h"
#include "platform/render/Render.h"
#include "platform/widgets/Text.h"
#include "screens/MainMenuCamera.h"
#include "screens/ObjectInfoCamera.h"
#include "screens/UniverseManager.h"
#include "universe/SpaceObject.h"
#include "universe/Utils.h"

namespace {
const char* kEnter = "Canvas/Main Menu Screen/Menu Button 0";
const char* kInfo = "Canvas/Main Screen/Info/Info Button";
const char* kInfoBack = "Canvas/Object Info Screen/Back";
}  // namespace

TEST_F(ScreenTest, OpensOnTheMainMenuWithTheUniverseLoadedBehindIt) {
  startMainScene();
  ASSERT_NE(Universe::universeManager, nullptr);
  EXPECT_TRUE(Universe::universeManager->initialized);
  EXPECT_FALSE(Globals.mainScreenView);
  EXPECT_TRUE(InterfaceManager::mainMenuScreen->activeSelf());
  EXPECT_FALSE(InterfaceManager::mainScreen->activeSelf());
  EXPECT_FALSE(Universe::observableUniverse->activeSelf()) << "the universe node sleeps under the menu";
  EXPECT_TRUE(Universe::mainMenuCamera->activeSelf());
  EXPECT_FALSE(Universe::mainCamera->activeSelf());
  // The camera is on the start body, the Earth, and a planet is shown in close-up.
  ASSERT_NE(Universe::spaceCameraComponent->targetComponent, nullptr);
  EXPECT_EQ(Universe::spaceCameraComponent->targetComponent, Universe::earth);
  EXPECT_EQ(MainMenuCamera::instance->targetObject->childCount(), 1);
}

TEST_F(ScreenTest, BackKeyReturnsToTheMenuAndFreezesTheUniverseAtTheSameDate) {
  startMainScene();
  SpaceObject* menuBody = MainMenuCamera::instance->shownObject;
  ASSERT_NE(menuBody, nullptr);
  click(find(kEnter));
  EXPECT_TRUE(Globals.mainScreenView);
  // The menu's close-up copy is not kept while the universe is shown.
  EXPECT_EQ(MainMenuCamera::instance->targetObject->childCount(), 0);
  EXPECT_EQ(MainMenuCamera::instance->targetSurface, nullptr);
  EXPECT_TRUE(InterfaceManager::mainScreen->activeSelf());
  EXPECT_FALSE(InterfaceManager::mainMenuScreen->activeSelf());
  EXPECT_TRUE(Universe::observableUniverse->activeSelf());
  EXPECT_TRUE(Universe::mainCamera->activeSelf());
  EXPECT_FALSE(Universe::mainMenuCamera->activeSelf());

  run(5);
  const DateTime running = Globals.date;
  run(5);
  EXPECT_GT(Globals.date, running) << "the clock runs in the universe view";

  Globals.pressingButton = true;
  Globals.movingSlider = true;
  pressKey(Key::Escape);
  EXPECT_FALSE(Globals.mainScreenView);
  EXPECT_TRUE(InterfaceManager::mainMenuScreen->activeSelf());
  EXPECT_FALSE(InterfaceManager::mainScreen->activeSelf());
  EXPECT_FALSE(Universe::observableUniverse->activeSelf());
  EXPECT_FALSE(Globals.pressingButton);
  EXPECT_FALSE(Globals.movingSlider);
  // Back on the menu, the same body as before.
  EXPECT_EQ(MainMenuCamera::instance->shownObject, menuBody);
  EXPECT_EQ(MainMenuCamera::instance->targetObject->childCount(), 1);
  EXPECT_NE(MainMenuCamera::instance->targetSurface, nullptr);

  const DateTime frozen = Globals.date;
  const Vector3 earthAt = Universe::earth->node()->localPosition();
  run(30);
  EXPECT_EQ(Globals.date, frozen);
  EXPECT_EQ(Universe::earth->node()->localPosition(), earthAt);

  click(find(kEnter));
  EXPECT_TRUE(Globals.mainScreenView);
  EXPECT_GE(Globals.date, frozen);
  EXPECT_LT(Globals.date.ticks - frozen.ticks, 10 * 10000000LL)
      << "resumes where it stopped, no time made up";
}

TEST_F(ScreenTest, InformationScreenShowsTheTargetAndGoesBack) {
  startMainScene();
  click(find(kEnter));
  run(2);
  Node* infoButton = find(kInfo);
  ASSERT_TRUE(infoButton->activeInHierarchy()) << "the Earth has an information sheet";
  click(infoButton);
  EXPECT_FALSE(Globals.mainScreenView);
  EXPECT_TRUE(InterfaceManager::objectInfoScreen->activeSelf());
  EXPECT_FALSE(InterfaceManager::mainScreen->activeSelf());
  EXPECT_TRUE(Universe::objectInfoCamera->activeSelf());
  EXPECT_FALSE(Universe::mainCamera->activeSelf());
  EXPECT_FALSE(Universe::observableUniverse->activeSelf());
  EXPECT_EQ(ObjectInfoCamera::instance->targetObject->childCount(), 1);
  run();
  auto* name = find("Canvas/Object Info Screen/Data Sheet/Object Name")->getComponent<Text>();
  auto* data = find("Canvas/Object Info Screen/Data Sheet/Object Data")->getComponent<Text>();
  EXPECT_EQ(name->text, "地球");
  EXPECT_NE(data->text.find("半长轴: "), std::string::npos);
  EXPECT_NE(data->text.find("表面气压: "), std::string::npos);

  click(find(kInfoBack));
  run();
  EXPECT_TRUE(Globals.mainScreenView);
  EXPECT_FALSE(InterfaceManager::objectInfoScreen->activeSelf());
  EXPECT_TRUE(InterfaceManager::mainScreen->activeSelf());
  EXPECT_TRUE(Universe::mainCamera->activeSelf());
  EXPECT_FALSE(Universe::objectInfoCamera->activeSelf());
  EXPECT_TRUE(Universe::observableUniverse->activeSelf());
  EXPECT_EQ(ObjectInfoCamera::instance->targetObject->childCount(), 0) << "the close-up copy is gone";
}

TEST_F(ScreenTest, PanelsDescribeTheTargetAndEmptyInCinematicMode) {
  startMainScene();
  click(find(kEnter));
  run(2);
  auto* name = find("Canvas/Main Screen/Selected Object Name")->getComponent<Text>();
  auto* info = find("Canvas/Main Screen/Selected Object Info")->getComponent<Text>();
  auto* date = find("Canvas/Main Screen/Current Date")->getComponent<Text>();
  EXPECT_EQ(name->text, "地球");
  EXPECT_EQ(info->text.rfind("距离: ", 0), 0u);
  EXPECT_NE(info->text.find("\n质量: "), std::string::npos);
  EXPECT_FALSE(date->text.empty());

  Globals.cinematicModeStatus = CinematicModeStatus::Full;
  run();
  EXPECT_EQ(name->text, "");
  EXPECT_EQ(info->text, "");
  EXPECT_EQ(date->text, "");
  EXPECT_FALSE(find("Canvas/Main Screen/Info/Info Button")->activeInHierarchy());
  EXPECT_FALSE(find("Canvas/Main Screen/Time Direction/Forward")->activeInHierarchy());
}

// The message line says what became of the picture, once it is written:
// stored, or not stored with the file and the reason; a failed picture leaves
// nothing in the folder.
TEST_F(ScreenTest, TheMessageLineSaysWhetherTheScreenshotWasStored) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // the data folder, after setting up the fault
    std::function<std::string(const std::string& folder)> message;  // the expected text's start
    std::string end;                                                 // and its end
  };
  const std::vector<Case> cases = {
      {"stored", [&] { return (home / "data" / "cosmodrome").string(); },
       [](const std::string& f) { return "Screenshot stored: " + f; }, ""},
      {"a file where the folder should be",
       [&] {
         fs::create_directories(home / "blocked");
         std::ofstream(home / "blocked" / "cosmodrome") << "not a folder";
         ::setenv("XDG_DATA_HOME", (home / "blocked").c_str(), 1);
         return (home / "blocked" / "cosmodrome").string();
       },
       [](const std::string& f) { return "Screenshot not stored: cannot write to " + f; }, ""},
      {"a full disk",
       [&] {
         FileWriter::setFaultHook([](FileWriter::Step s, const std::string&) {
           return s == FileWriter::Step::Write ? ENOSPC : 0;
         });
         return (home / "data" / "cosmodrome").string();
       },
       [](const std::string& f) { return "Screenshot not stored: " + f + "/Screenshot_"; },
       ".png: No space left on device"},
      {"a failing device",
       [&] {
         FileWriter::setFaultHook([](FileWriter::Step s, const std::string&) { return s == FileWriter::Step::Sync ? EIO : 0; });
         return (home / "data" / "cosmodrome").string();
       },
       [](const std::string& f) { return "Screenshot not stored: " + f + "/Screenshot_"; }, ".png: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    fs::remove_all(home / "data" / "cosmodrome");
    freshEngine();
    const std::string folder = c.prepare();
    startMainScene();
    click(find(kEnter));
    ::testing::internal::CaptureStderr();
    click(find("Canvas/Main Screen/Screenshot"));
    run(2);  // the picture is written after the frame, the message follows it
    const std::string err = ::testing::internal::GetCapturedStderr();
    FileWriter::setFaultHook({});
    auto* message = find("Canvas/Main Screen/Message/Message Text");
    ASSERT_TRUE(message->activeSelf());
    const std::string text = message->getComponent<Text>()->text;
    const std::string start = c.message(folder);
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
    EXPECT_TRUE(text.size() >= c.end.size() && text.compare(text.size() - c.end.size(), c.end.size(), c.end) == 0)
        << text;
    int files = 0, pictures = 0;
    if (fs::is_directory(folder))
      for (auto& e : fs::directory_iterator(folder)) {
        ++files;
        pictures += e.path().extension() == ".png" && fs::file_size(e.path()) > 0;
      }
    if (text.rfind("Screenshot stored: ", 0) == 0) {
      EXPECT_EQ(pictures, 1);
      EXPECT_TRUE(err.empty()) << err;
    } else {
      EXPECT_EQ(files, 0) << "a failed picture left a file behind";
      EXPECT_NE(err.find(folder), std::string::npos) << err;
    }
  }
}

TEST_F(ScreenTest, TheProgramWritesScreenshotsWithoutOverwritingThem) {
  namespace fs = std::filesystem;
  const fs::path events = home / "events.json";
  // Into the universe view, then the screenshot button twice, 50 ms apart.
  std::ofstream(events) << R"([{"frame": 20, "type": "click", "x": 180, "y": 308},
                               {"frame": 40, "type": "click", "x": 606, "y": 690},
                               {"frame": 42, "type": "click", "x": 606, "y": 690}])";
  const std::string cmd = "XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_DATA_HOME='" +
                          (home / "data").string() + "' COSMO_NO_AUDIO=1 '" + COSMO_BINARY +
                          "' render --frames 50 --events '" + events.string() + "' --out '" +
                          (home / "last.png").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> shots;
  for (const auto& f : fs::directory_iterator(home / "data" / "cosmodrome"))
    if (f.path().filename().string().rfind("Screenshot_", 0) == 0)
      shots.push_back(f.path().filename().string());
  ASSERT_EQ(shots.size(), 2u);
  for (const std::string& s : shots) {
    EXPECT_EQ(s.substr(s.size() - 4), ".png");
    EXPECT_GT(fs::file_size(home / "data" / "cosmodrome" / s), 1000u) << s;
  }
}

// The cinematic switch pressed three times: each stage shows exactly its own
// controls and texts, and the third press brings every one of them back,
// the time-scale line included, with the speed unchanged.
TEST_F(ScreenTest, EachCinematicStageShowsExactlyItsControls) {
  startMainScene();
  click(find(kEnter));
  run(2);
  const char* kControls[] = {"Time Direction/Forward", "Fast Forward/Fast Forward Off", "Info/Info Button",
                             "Wikipedia/Wikipedia Button", "NASA/NASA Button", "Cinematic",
                             "Music/Music On", "Screenshot/Screenshot Button"};
  const char* kTexts[] = {"Selected Object Name", "Selected Object Info", "Current Date", "Time Scale"};
  auto shown = [&] {
    std::string s;
    for (const char* c : kControls)
      if (find(std::string("Canvas/Main Screen/") + c)->activeInHierarchy()) s += std::string(c) + "; ";
    if (InterfaceManager::instance->timeSlider->horizontalLine->active) s += "Time Slider; ";
    for (const char* t : kTexts)
      if (!find(std::string("Canvas/Main Screen/") + t)->getComponent<Text>()->text.empty())
        s += std::string(t) + "; ";
    return s;
  };
  Globals.soundEnabled = true;  // the music switch shows its "on" button
  run();
  const std::string all = shown();
  EXPECT_EQ(all,
            "Time Direction/Forward; Fast Forward/Fast Forward Off; Info/Info Button; Wikipedia/Wikipedia Button; "
            "NASA/NASA Button; Cinematic; Music/Music On; Screenshot/Screenshot Button; Time Slider; "
            "Selected Object Name; Selected Object Info; Current Date; Time Scale; ");
  const std::string scaleLine = find("Canvas/Main Screen/Time Scale")->getComponent<Text>()->text;
  EXPECT_EQ(scaleLine, "时间速度 x 1");

  click(find("Canvas/Main Screen/Cinematic"));
  run();
  EXPECT_EQ(Globals.cinematicModeStatus, CinematicModeStatus::Active);
  // The panels and what describes the target go; the time controls stay.
  EXPECT_EQ(shown(),
            "Time Direction/Forward; Fast Forward/Fast Forward Off; Cinematic; Music/Music On; "
            "Screenshot/Screenshot Button; Time Slider; Current Date; Time Scale; ");

  click(find("Canvas/Main Screen/Cinematic"));
  run();
  EXPECT_EQ(Globals.cinematicModeStatus, CinematicModeStatus::Full);
  EXPECT_EQ(shown(), "Cinematic; ");  // only the way back

  click(find("Canvas/Main Screen/Cinematic"));
  run();
  EXPECT_EQ(Globals.cinematicModeStatus, CinematicModeStatus::Inactive);
  EXPECT_EQ(shown(), all);
  EXPECT_EQ(find("Canvas/Main Screen/Time Scale")->getComponent<Text>()->text, scaleLine);
}

// Fast forward runs to the next launch window and, arriving, says on the
// message line which window it stopped at and its date.
TEST_F(ScreenTest, FastForwardSaysWhereItStopped) {
  startMainScene();
  click(find(kEnter));
  run();
  ASSERT_GT(Globals.nextLaunchWindowDate, Globals.date);
  const std::string window = Globals.launchWindowDestination;
  const DateTime windowDate = Globals.nextLaunchWindowDate;
  ASSERT_FALSE(window.empty());
  click(find("Canvas/Main Screen/Fast Forward/Fast Forward Off"));
  ASSERT_TRUE(Globals.fastforward);
  for (int i = 0; i < 20000 && Globals.fastforward; ++i) run();
  ASSERT_FALSE(Globals.fastforward) << "fast forward never arrived";
  EXPECT_EQ(Globals.timeScale, 1);
  EXPECT_GE(Globals.date, windowDate);
  EXPECT_LT(Globals.date, windowDate.addTicksClamped(3600 * DateTime::TicksPerSecond)) << "overshot the window";
  run();
  auto* message = find("Canvas/Main Screen/Message/Message Text");
  ASSERT_TRUE(message->activeSelf());
  EXPECT_EQ(message->getComponent<Text>()->text, "快进停在发射窗口 " + window + "，" + Utils::dateToString(windowDate));

  // Switched off by the user, it says nothing.
  Globals.newMessage = false;
  Globals.nextLaunchWindowDate = Globals.date.addTicksClamped(86400 * DateTime::TicksPerSecond);
  run();
  click(find("Canvas/Main Screen/Fast Forward/Fast Forward Off"));
  click(find("Canvas/Main Screen/Fast Forward/Fast Forward On"));
  EXPECT_FALSE(Globals.fastforward);
  EXPECT_FALSE(Globals.newMessage);
}

// The bottom row closes up over the buttons hidden for the target: at the
// Moon (no fast forward) the data-sheet button moves into the empty place.
TEST_F(ScreenTest, TheBottomRowKeepsNoHoles) {
  startMainScene();
  click(find("Canvas/Main Menu Screen/Menu Button 0"));
  const char* row[] = {"Time Direction", "Fast Forward", "Info", "Wikipedia", "NASA",
                       "Cinematic",      "Music",        "Screenshot", "Search Button"};
  auto check = [&](const char* where) {
    float right = -1;
    for (const char* name : row) {
      Node* n = find(std::string("Canvas/Main Screen/") + name);
      ASSERT_NE(n, nullptr) << name;
      bool shows = false;
      for (const auto& c : n->children()) shows = shows || c->activeSelf();
      if (!shows) continue;
      const Rect r = n->getComponent<RectTransform>()->screenRect();
      if (right >= 0) {
        EXPECT_NEAR(r.x - right, 4.0f, 0.5f) << where << ": before " << name;
      }
      right = r.xMax();
    }
  };
  run(2);
  check("Earth");
  Universe::spaceCameraComponent->setNewTarget(Universe::getObject(0, 0, 2, 0)->node());
  run(2);
  EXPECT_FALSE(shown("Canvas/Main Screen/Fast Forward/Fast Forward Off")) << "no fast forward at the Moon";
  check("Moon");
}

// The help screen names every control there is.
TEST_F(ScreenTest, TheHelpScreenListsEveryControl) {
  startMainScene();
  const std::string help = text("Canvas/Tutorials Screen/Tutorial Text") + text("Canvas/Tutorials Screen/Tutorial Text 2");
  for (const char* control : {"拖动", "W / S", "A / D", "再点一次飞近", "/ 或 Ctrl+F", "搜索", "按 H", "时间滑块",
                              "正向", "快进", "资料", "维基百科", "NASA", "电影模式", "音乐", "截图", "Esc", "任务",
                              "下拉列表", "下一个", "速度增量", "详情", "发射", "拉格朗日", "L1 到 L5", "自由飞行",
                              "空格键", "E 键", "R 键", "T 键", "顺向", "锁定姿态", "随视角", "驾驶舱", "设置"})
    EXPECT_NE(help.find(control), std::string::npos) << control;
}

// The link buttons say when no browser opens, and the credits show their
// first lines as soon as they are opened.
TEST_F(ScreenTest, LinksThatOpenNothingSaySoAndTheCreditsAreNeverBlank) {
  startMainScene();
  std::vector<std::string> asked;
  engine().urlOpener = [&](const std::string& url) {
    asked.push_back(url);
    return false;
  };
  click(find(kEnter));
  run(2);
  click(find("Canvas/Main Screen/Wikipedia/Wikipedia Button"));
  ASSERT_EQ(asked.size(), 1u);
  run(3);
  EXPECT_EQ(text("Canvas/Main Screen/Message/Message Text"), "No browser opened " + asked[0]);
  engine().urlOpener = nullptr;

  pressKey(Key::Escape);  // back to the main menu
  click(find("Canvas/Main Menu Screen/Menu Button 3"));  // 制作人员
  ASSERT_TRUE(shown("Canvas/Credits Screen"));
  const Rect panel = find("Canvas/Credits Screen")->getComponent<RectTransform>()->screenRect();
  const Rect block = find("Canvas/Credits Screen/Credits Text")->getComponent<RectTransform>()->screenRect();
  EXPECT_LT(block.yMax(), panel.yMax()) << "the first line is inside the panel";
  EXPECT_GT(block.yMax(), panel.yMax() - 0.25f * panel.height) << "near its top, not rising from below";
}

// Without a sound device the sound switch says that sound is off.
TEST_F(ScreenTest, WithoutASoundDeviceTheSwitchSaysSoundIsOff) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::setSilent(false);
  startMainScene();
  click(find(kEnter));
  run(2);
  EXPECT_FALSE(shown("Canvas/Main Screen/Music/Music On"));
  EXPECT_TRUE(shown("Canvas/Main Screen/Music/Music Off"));
  EXPECT_EQ(text("Canvas/Main Screen/Music/Music Off"), "无声音");
  Audio::shutdown();
  Audio::setSilent(true);
  ::unsetenv("SDL_AUDIODRIVER");
}
