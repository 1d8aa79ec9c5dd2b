#pragma once
// The engine: owns the scene tree, runs the frame loop, and gives components
// the services of the platform (input, time, screen, preferences, scene
// loading, screenshots, links, quitting, random numbers).
//
// Frame order (Engine::runFrame), all on the calling thread:
//   1. clock: wall-clock ticks and deltaTime of this frame;
//   2. input: Input::beginFrame, then the backend's events, then
//      preFrameHook (scripted events); then one step of a running
//      asynchronous load (the whole scene is built in its first step);
//   3. the interface's pointer pass (inputPass), so that presses, hovers and
//      drags meet the widgets exactly as they were drawn last frame, before
//      any component shows or hides one; then start() of every component not
//      started yet (scene order);
//   4. update() of every enabled component on an active node (scene order:
//      depth-first, parents before children, children in index order);
//   5. lateUpdate() likewise;
//   6. pending destroys: components removed during the frame, then nodes
//      (a node queued with one of its ancestors goes with that ancestor);
//   7. the backend draws the frame (nothing in headless mode), then the
//      screenshots asked for during the frame are written;
//   8. a pending scene switch (setScene or loadScene during the frame, or a
//      finished asynchronous load) takes effect.
// Components added during a frame get awake() at once and start() before
// their first update in the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"

class Backend;
class Preferences;

// Progress of an asynchronous scene load.
struct AsyncLoad {
  float progress = 0.0f;  // 0..1
  bool isDone = false;
  // When false the finished load waits and progress stops at 0.9 until it is
  // set to true (the scene is then switched at the end of the frame).
  bool allowSceneActivation = true;
};

class Engine {
 public:
  static Engine& get();
  // Discards the whole engine state (scene, input, services) and installs a
  // fresh engine with the given backend (headless when null). Tests call this
  // to start from a clean slate.
  static Engine& reset(std::unique_ptr<Backend> backend);
  static Engine& reset();  // headless; callable where Backend is incomplete

  // ---- scene
  Node* root() { return root_.get(); }
  // Replaces the scene by a new empty root named `name` (between frames).
  Node* newScene(const std::string& name = "Scene");
  // Puts a parsed scene in place (awakes all its components). Called during a
  // frame, the switch happens at the end of that frame.
  void setScene(std::unique_ptr<Node> root);
  // Copy of `tmpl` (typically a template) under `parent`, components awake.
  Node* instantiate(const Node& tmpl, Node* parent);
  // Wakes every component of a subtree that has not been woken yet.
  void awakeTree(Node* n);
  void scheduleDestroy(Node* n);
  void scheduleRemove(Component* c);  // Node::removeComponent during a frame

  // Scenes by number: 0 the loading scene, 1 the main scene (see SceneRegistry).
  using SceneFactory = std::function<std::unique_ptr<Node>()>;
  void registerScene(int number, SceneFactory factory);
  void loadScene(int number);            // switches at the end of this frame
  AsyncLoad* loadSceneAsync(int number);  // builds step by step over frames
  int currentSceneNumber() const { return sceneNumber_; }

  // ---- frame loop
  void runFrame();
  uint64_t frameCount() const { return frameCount_; }
  float deltaTime() const { return deltaTime_; }  // seconds since previous frame
  double time() const { return time_; }           // seconds since start
  static bool inFrame();
  // Whether Node::destroy and Node::removeComponent wait (during a frame, and
  // while a batch of awake() calls runs) instead of acting at once.
  static bool destroysDeferred();

  // ---- time source. Real: the system clock. Fixed: each frame advances the
  // wall clock by exactly fixedDelta seconds (scripted, reproducible runs).
  void useFixedTimeStep(float seconds);
  // With a fixed step: the wall clock reads `utcTicks` now and runs on from
  // there, so a scripted run sees the same date each time.
  void setFixedClock(int64_t utcTicks);
  void useRealTime();
  // Wall-clock UTC now, in 100 ns ticks since 0001-01-01 00:00:00.
  int64_t utcNowTicks() const;
  // Offset of the user's time zone from UTC at the given UTC instant, seconds.
  int64_t localUtcOffsetSeconds(int64_t utcTicks) const;

  // ---- screen
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h);

  // ---- services
  Input& input() { return input_; }
  Backend& backend() { return *backend_; }
  Preferences& preferences();  // the user's file (Preferences::defaultPath) unless replaced
  // Replaces the store, e.g. by an in-memory one (Preferences{}) in tests, so
  // that they never touch the user's settings.
  void setPreferences(std::unique_ptr<Preferences> prefs);
  // Uniform in [0, 1) / integer in [minInclusive, maxExclusive).
  float randomValue();
  int randomRange(int minInclusive, int maxExclusive);
  float randomRange(float minInclusive, float maxInclusive);
  void seedRandom(uint32_t seed) { rng_.seed(seed); }

  // Writes a drawn frame to `path` (PNG), whole or not at all. During a frame
  // the capture is taken once that frame has been drawn and true means
  // "queued"; between frames the last drawn frame is written at once and the
  // result is the backend's. `done` hears how it went either way (the error
  // names the file and the reason); without it a failure is warned about on
  // stderr.
  using ScreenshotDone = std::function<void(bool stored, const std::string& error)>;
  bool captureScreenshot(const std::string& path, ScreenshotDone done = {});
  // Whether a screenshot is to be taken once this frame is drawn (a backend
  // that shows its frames without keeping them keeps this one).
  bool screenshotPending() const { return !pendingScreenshots_.empty(); }
  // Opens an http(s) link with the desktop's opener (or `urlOpener` when
  // set, so tests see the link and start no browser); false when refused.
  bool openUrl(const std::string& url);
  std::function<bool(const std::string&)> urlOpener;
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- awake bookkeeping used by Node
  static void componentAttached(Component* c);
  // While alive, newly attached components are queued and woken when the
  // outermost guard ends (scene files, multi-step construction).
  struct DeferAwake {
    DeferAwake();
    ~DeferAwake();
  };
  // While alive, newly attached components are not woken at all; the code that
  // created them wakes them later with awakeTree (template copies).
  struct SuppressAwake {
    SuppressAwake();
    ~SuppressAwake();
  };

  // Called once per frame after the backend's events and before any
  // component runs; scripted input (render --events) hooks in here.
  std::function<void(Engine&)> preFrameHook;
  // Runs once per frame inside the frame, after the input and before any
  // component starts or updates; the widget layer delivers pointer events
  // here (set when the first canvas wakes).
  std::function<void(Engine&)> inputPass;

  ~Engine();

 private:
  Engine();
  void visit(Node* n, const std::function<void(Component*)>& f);
  void stepAsyncLoad();
  void flushDestroys();
  void wake(const std::vector<Component*>& list);

  std::unique_ptr<Node> root_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Preferences> prefs_;
  Input input_;
  std::vector<Node*> destroyQueue_;
  std::vector<Component*> removeQueue_;
  std::vector<std::pair<std::string, ScreenshotDone>> pendingScreenshots_;
  std::vector<Component*> awakeQueue_;
  bool pendingAsyncSwitch_ = false;
  int deferDepth_ = 0;
  int suppressDepth_ = 0;

  std::vector<std::pair<int, SceneFactory>> scenes_;
  int sceneNumber_ = -1;
  int pendingScene_ = -1;
  std::unique_ptr<AsyncLoad> asyncLoad_;
  std::vector<std::unique_ptr<AsyncLoad>> retiredLoads_;
  int asyncScene_ = -1;
  std::unique_ptr<Node> asyncRoot_;
  std::unique_ptr<Node> pendingRoot_;

  uint64_t frameCount_ = 0;
  float deltaTime_ = 0.0f;
  double time_ = 0.0;
  bool fixedStep_ = false;
  float fixedDelta_ = 1.0f / 60.0f;
  int64_t virtualTicks_ = 0;
  int64_t lastFrameTicks_ = 0;

  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  std::mt19937 rng_{12345u};
  bool quitRequested_ = false;
};
