// The demo scene and the command line, as a user runs them: offscreen
// renders, the window on SDL's offscreen driver, and bad arguments.
#include "render/GlPixels.h"

namespace {
class DemoScene : public GlPixels {};

TEST_F(DemoScene, LitSphereLabelLineAndButtonTap) {
  SceneLoader loader;
  Engine& e = Engine::get();
  e.setScene(loader.loadFile("demo/demo.json"));
  // Tap the button (bottom-right corner) in image coordinates.
  static ScriptedEvents script;
  script = ScriptedEvents::parseText(R"([{"frame": 1, "type": "tap", "x": 560, "y": 300}])", "tap");
  script.install(e);
  Node* root = e.root();
  Camera* cam = root->find("Main Camera")->getComponent<Camera>();
  Text* status = root->find("Canvas/Status")->getComponent<Text>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text, "请点击按钮");
  frames(4);
  EXPECT_EQ(status->text, "按钮已点击");

  // Earth: radius 2 at the origin, the Sun to the left.
  const Rgb lit = at(cam->worldToScreenPoint({-1.6f, 0, -1}));
  const Rgb dark = at(cam->worldToScreenPoint({1.6f, 0, -1}));
  EXPECT_GT(lit.b, 120);
  EXPECT_LT(dark.b, 30);
  // The line passes (0, -3.6, 0): a yellow pixel within a pixel of it.
  const Vector3 l = cam->worldToScreenPoint({0, -3.6f, 0});
  const int yellow =
      count(static_cast<int>(l.x) - 1, static_cast<int>(l.y) - 2, static_cast<int>(l.x) + 1,
            static_cast<int>(l.y) + 2, [](Rgb p) { return p.r > 150 && p.g > 100 && p.b < 90; });
  EXPECT_GT(yellow, 0);
  // The label hangs below its anchor point under the Earth: white text pixels.
  const Vector3 a = cam->worldToScreenPoint(root->find("Earth/Label")->position());
  const int white = count(static_cast<int>(a.x) - 30, static_cast<int>(a.y) - 30, static_cast<int>(a.x) + 30,
                          static_cast<int>(a.y), [](Rgb p) { return p.r > 180 && p.g > 180 && p.b > 180; });
  EXPECT_GT(white, 20);
  // Nothing white above the anchor (the text is below it, anchored at its top).
  EXPECT_EQ(count(static_cast<int>(a.x) - 30, static_cast<int>(a.y) + 4, static_cast<int>(a.x) + 30,
                  static_cast<int>(a.y) + 10, [](Rgb p) { return p.r > 180 && p.g > 180 && p.b > 180; }),
            0);
}

// ---- the command line, as a user runs it

int run(const std::string& args, std::string* output = nullptr, const std::string& env = {}) {
  // One file per test process: ctest runs the tests of this binary in parallel.
  const std::string out = testing::TempDir() + "cosmo_render_cli_" + std::to_string(getpid()) + ".txt";
  const std::string cmd =
      env + (env.empty() ? "" : " ") + std::string(COSMO_BINARY) + " " + args + " >" + out + " 2>&1";
  const int rc = std::system(cmd.c_str());
  if (output) {
    std::ifstream in(out);
    output->assign(std::istreambuf_iterator<char>(in), {});
  }
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(RenderCommand, WritesPngAndReportsFps) {
  const std::string png = testing::TempDir() + "cosmo_render_demo_" + std::to_string(getpid()) + ".png";
  std::remove(png.c_str());
  std::string text;
  const int rc =
      run("render --scene demo/demo.json --frames 12 --width 320 --height 200 --fps --out " + png, &text);
  if (rc == 1 && text.find("cannot render offscreen") != std::string::npos) GTEST_SKIP() << text;
  ASSERT_EQ(rc, 0) << text;
  // Finished frames, their count and the CPU time of each.
  EXPECT_NE(text.find("fps: "), std::string::npos) << text;
  EXPECT_NE(text.find(" frames, "), std::string::npos) << text;
  EXPECT_NE(text.find(" CPU-ms per frame)"), std::string::npos) << text;
  // and the slowest of them, which is at least as long as the average frame
  // (less the wait for the last one, which the rate includes).
  double fps = 0, slowest = 0;
  const size_t at = text.find("fps: ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(text.c_str() + at, "fps: %lf", &fps), 1) << text;
  const size_t s = text.find("slowest frame ");
  ASSERT_NE(s, std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + s, "slowest frame %lf ms", &slowest), 1) << text;
  EXPECT_GE(slowest * fps, 1000.0 * 0.5) << text;
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST(RenderCommand, WindowRunsOnSdlsOffscreenDriver) {
  const std::string png = testing::TempDir() + "cosmo_window_demo_" + std::to_string(getpid()) + ".png";
  std::remove(png.c_str());
  std::string text;
  const int rc = run("--scene demo/demo.json --frames 3 --width 320 --height 200 --out " + png, &text,
                     "SDL_VIDEODRIVER=offscreen");
  if (rc == 1 && text.find("cannot open the window") != std::string::npos) GTEST_SKIP() << text;
  ASSERT_EQ(rc, 0) << text;
  std::ifstream in(png, std::ios::binary);
  EXPECT_TRUE(in.good());
}

// Asks for a screenshot while its frame is being made, as the interface's
// screenshot button does.
class ScreenshotTaker : public ComponentOf<ScreenshotTaker> {
 public:
  static constexpr const char* kTypeName = "ScreenshotTaker";
  std::string path;
  void update() override {
    if (!path.empty()) Engine::get().captureScreenshot(path);
    path.clear();
  }
};

// A window that is not read back is drawn straight into its own buffer (no
// frame of ours copied into it), yet a screenshot asked for during a frame
// still holds that frame; a window whose frame is saved keeps its frame.
TEST(RenderCommand, WindowWithoutAPictureToSaveDrawsStraightIntoItsBuffer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (const bool readable : {false, true}) {
    GLBackendOptions o;
    o.width = 320;
    o.height = 200;
    o.readable = readable;
    std::string error;
    auto b = GLBackend::create(o, error);
    if (!b) {
      unsetenv("SDL_VIDEODRIVER");
      GTEST_SKIP() << "no window: " << error;
    }
    GLBackend* gl = b.get();
    Engine& e = Engine::reset(std::move(b));
    e.setScreenSize(320, 200);
    e.root()->addChild("Camera")->addComponent<Camera>();
    Node* ball = e.root()->addChild("ball");
    ball->setPosition({0, 0, 5});
    auto* mr = ball->addComponent<MeshRenderer>();
    mr->material.color = Colors::red;
    mr->material.shader = "unlit";
    for (int i = 0; i < 3; ++i) e.runFrame();
    std::vector<unsigned char> px;
    if (readable) {
      EXPECT_FALSE(gl->drawsIntoWindow());
      ASSERT_TRUE(gl->readPixels(px));
      const size_t centre = (100 * 320 + 160) * 4;
      EXPECT_GT(px[centre], 200);
    } else {
      // Needs a window with a 24-bit depth buffer, which Mesa's offers.
      EXPECT_TRUE(gl->drawsIntoWindow());
      EXPECT_FALSE(gl->readPixels(px)) << "a swapped window buffer passed for a frame";
      const std::string shot = testing::TempDir() + "cosmo_window_shot_" + std::to_string(getpid()) + ".png";
      std::remove(shot.c_str());
      e.root()->addComponent<ScreenshotTaker>()->path = shot;
      e.runFrame();
      ASSERT_TRUE(gl->readPixels(px));
      const size_t centre = (100 * 320 + 160) * 4;
      EXPECT_GT(px[centre], 200) << "the screenshot holds the frame";
      EXPECT_LT(px[centre + 1], 40);
      EXPECT_TRUE(std::ifstream(shot, std::ios::binary).good());
      std::remove(shot.c_str());
      e.runFrame();  // the next frame is shown, not kept
      EXPECT_FALSE(gl->readPixels(px));
    }
    Engine::reset();
  }
  unsetenv("SDL_VIDEODRIVER");
  // Run as the program: no picture asked for, the window draws into its buffer.
  std::string text;
  const int rc = run("--scene demo/demo.json --frames 5 --width 320 --height 200 --fps", &text,
                     "SDL_VIDEODRIVER=offscreen");
  if (rc == 1 && text.find("cannot open the window") != std::string::npos) GTEST_SKIP() << text;
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("fps:"), std::string::npos) << text;
}

TEST(RenderCommand, BadArgumentsAndFiles) {
  std::string text;
  EXPECT_EQ(run("render --frobnicate", &text), 2);
  EXPECT_NE(text.find("Try 'cosmodrome render --help'"), std::string::npos) << text;
  EXPECT_EQ(run("render --frames 0 --scene demo/demo.json", &text), 2);
  EXPECT_NE(text.find("--frames"), std::string::npos) << text;
  EXPECT_EQ(run("render --distance 5", &text), 2);
  // An elevation beyond the poles once rendered a black frame with status 0.
  EXPECT_EQ(run("render --target Earth --alt 1e308", &text), 2);
  EXPECT_NE(text.find("--alt: expected a number in -90..90, got \"1e308\""), std::string::npos) << text;
  // A scene name that leads to no file is a usage error like the others.
  const int rc = run("render --scene demo/no_such_scene.json", &text);
  if (text.find("cannot render offscreen") != std::string::npos) GTEST_SKIP() << text;
  EXPECT_EQ(rc, 2);
  EXPECT_NE(text.find("no_such_scene.json"), std::string::npos) << text;
}
}  // namespace
