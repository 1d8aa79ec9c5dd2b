#pragma once
// Runs the program's real scenes headless, frame by frame, with scripted
// input fed the way the window feeds real events. Preferences and user files
// go to a fresh temporary folder per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "camera/InterfaceManager.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/FileWriter.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "screens/MainScene.h"
#include "universe/Globals.h"
#include "universe/Universe.h"

// The headless engine with pictures: a screenshot is a small PNG written the
// way the window writes its frames, so that its failures are the real ones.
struct PictureBackend : HeadlessBackend {
  bool saveFrame(const std::string& path, std::string& error) override {
    return FileWriter::writePng(path, 2, 2, std::vector<unsigned char>(16, 200), FileWriter::BottomUp, error);
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home = fs::temp_directory_path() / ("cosmo_screens_" + std::string(info->test_suite_name()) + "_" +
                                        info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "config");
    fs::create_directories(home / "data");
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    freshEngine();
  }

  void TearDown() override {
    FileWriter::setFaultHook({});
    Engine::reset();
    std::filesystem::remove_all(home);
  }

  // A new engine as after a restart of the program (the preference file stays).
  Engine& freshEngine(int width = 1280, int height = 720) {
    Engine::reset(std::make_unique<PictureBackend>());
    resetGlobals();
    Universe::reset();
    InterfaceManager::resetStatics();
    Engine& e = Engine::get();
    e.setScreenSize(width, height);
    e.useFixedTimeStep(1.0f / 60.0f);
    e.preFrameHook = [this](Engine& en) {
      auto it = script.find(frame);
      if (it != script.end()) it->second(en.input());
    };
    MainScene::registerScenes(e);
    frame = 0;
    script.clear();
    return e;
  }

  Engine& engine() { return Engine::get(); }
  Input& input() { return Engine::get().input(); }

  void run(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Engine::get().runFrame();
      ++frame;
    }
  }

  // Loads the main scene and runs its start-up frame: the program is on the main menu.
  void startMainScene() {
    Engine::get().loadScene(1);
    run(2);
  }

  // Feeds `f` into the input of the next frame.
  void next(std::function<void(Input&)> f) { script[frame] = std::move(f); }

  Vector2 centreOf(const Node* n) {
    auto* rect = n->getComponent<RectTransform>();
    return rect ? rect->screenRect().center() : Vector2(0.0f);
  }

  // A mouse click on a widget: press in one frame, release in the next.
  void click(const Node* n) {
    ASSERT_NE(n, nullptr);
    const Vector2 p = centreOf(n);
    next([p](Input& in) { in.mousePress(p); });
    run();
    next([p](Input& in) { in.mouseRelease(p); });
    run();
  }

  void pressKey(Key k) {
    next([k](Input& in) { in.keyPress(k); });
    run();
    next([k](Input& in) { in.keyRelease(k); });
    run();
  }

  static Node* find(const std::string& path) { return Engine::get().root()->find(path); }
  // The text of the first text widget at or below `path`.
  static std::string text(const std::string& path) {
    Node* n = find(path);
    Text* t = n ? n->getComponentInChildren<Text>(true) : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  static bool shown(const std::string& path) {
    Node* n = find(path);
    return n && n->activeInHierarchy();
  }

  std::filesystem::path home;
  std::map<int, std::function<void(Input&)>> script;
  int frame = 0;
};
