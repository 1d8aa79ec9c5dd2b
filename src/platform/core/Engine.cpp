#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "platform/core/Backend.h"
#include "platform/core/Preferences.h"
#include "platform/core/Platform.h"

namespace {
// The engine is never destroyed by the exit-time destructors: components'
// onDestroy hooks reach for other process-wide state (registries, the mixer,
// the shared records) that may already be gone by then. Engine::reset tears
// an engine down explicitly; at exit the system reclaims the rest.
Engine*& instanceSlot() {
  static Engine* e = nullptr;
  return e;
}
bool g_inFrame = false;
// awake() calls running right now; destroys they ask for wait until the
// batch of awake calls is over, so the batch never reaches a freed component.
int g_awakeDepth = 0;
// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
}  // namespace

Engine::Engine() : root_(std::make_unique<Node>("Scene")), backend_(std::make_unique<HeadlessBackend>()) {
  lastFrameTicks_ = utcNowTicks();
}

Engine::~Engine() {
  g_inFrame = false;
  root_.reset();
  asyncRoot_.reset();
}

Engine& Engine::get() {
  Engine*& slot = instanceSlot();
  if (!slot) slot = new Engine();
  return *slot;
}

Engine& Engine::reset(std::unique_ptr<Backend> backend) {
  Engine*& slot = instanceSlot();
  if (slot) {
    // Tear the scenes down while this engine is still the installed one, so
    // onDestroy hooks that reach for Engine::get() find it.
    g_inFrame = false;
    slot->destroyQueue_.clear();
    slot->removeQueue_.clear();
    slot->root_.reset();
    slot->asyncRoot_.reset();
    slot->pendingRoot_.reset();
  }
  delete slot;
  slot = nullptr;
  slot = new Engine();
  if (backend) slot->backend_ = std::move(backend);
  return *slot;
}

Engine& Engine::reset() { return reset(nullptr); }

bool Engine::inFrame() { return g_inFrame; }
bool Engine::destroysDeferred() { return g_inFrame || g_awakeDepth > 0; }

void Engine::wake(const std::vector<Component*>& list) {
  ++g_awakeDepth;
  struct Done {
    Engine& e;
    ~Done() {
      if (--g_awakeDepth == 0 && !g_inFrame) e.flushDestroys();
    }
  } done{*this};
  for (Component* c : list) {
    if (c->awoken_ || c->pendingRemove_) continue;
    c->awoken_ = true;
    c->awake();
  }
}

Preferences& Engine::preferences() {
  if (!prefs_) prefs_ = std::make_unique<Preferences>(Preferences::defaultPath());
  return *prefs_;
}

void Engine::setPreferences(std::unique_ptr<Preferences> prefs) { prefs_ = std::move(prefs); }

Node* Engine::newScene(const std::string& name) {
  setScene(std::make_unique<Node>(name));
  return root_.get();
}

void Engine::setScene(std::unique_ptr<Node> root) {
  if (g_inFrame) {
    // Replacing the tree the frame loop is walking would free it under its feet.
    pendingRoot_ = std::move(root);
    return;
  }
  destroyQueue_.clear();
  removeQueue_.clear();
  awakeQueue_.clear();
  root_ = std::move(root);
  awakeTree(root_.get());
}

void Engine::visit(Node* n, const std::function<void(Component*)>& f) {
  // Index loops: components may add nodes or components while we walk.
  for (size_t i = 0; i < n->components_.size(); ++i) f(n->components_[i].get());
  for (size_t i = 0; i < n->children_.size(); ++i) visit(n->children_[i].get(), f);
}

void Engine::awakeTree(Node* n) {
  if (!n) return;
  std::vector<Component*> list;
  visit(n, [&](Component* c) { list.push_back(c); });
  wake(list);
}

Node* Engine::instantiate(const Node& tmpl, Node* parent) {
  std::unique_ptr<Node> copy = tmpl.clone();
  Node* raw = parent ? parent->adoptChild(std::move(copy)) : root_->adoptChild(std::move(copy));
  awakeTree(raw);
  return raw;
}

void Engine::componentAttached(Component* c) {
  Engine& e = get();
  if (e.suppressDepth_ > 0) return;
  if (e.deferDepth_ > 0) {
    e.awakeQueue_.push_back(c);
    return;
  }
  e.wake({c});
}

Engine::DeferAwake::DeferAwake() { ++get().deferDepth_; }
Engine::DeferAwake::~DeferAwake() {
  Engine& e = get();
  if (--e.deferDepth_ > 0) return;
  std::vector<Component*> q;
  q.swap(e.awakeQueue_);
  e.wake(q);
}
Engine::SuppressAwake::SuppressAwake() { ++get().suppressDepth_; }
Engine::SuppressAwake::~SuppressAwake() { --get().suppressDepth_; }

void Engine::scheduleDestroy(Node* n) {
  if (std::find(destroyQueue_.begin(), destroyQueue_.end(), n) == destroyQueue_.end())
    destroyQueue_.push_back(n);
}

void Engine::scheduleRemove(Component* c) {
  if (std::find(removeQueue_.begin(), removeQueue_.end(), c) == removeQueue_.end()) removeQueue_.push_back(c);
}

void Engine::flushDestroys() {
  // Components first: their nodes are all still alive at this point.
  std::vector<Component*> rq;
  rq.swap(removeQueue_);
  for (Component* c : rq)
    if (c->node_) c->node_->removeComponent(c);
  // A node queued together with one of its ancestors goes with the ancestor;
  // destroying it on its own afterwards would touch freed memory.
  std::vector<Node*> q;
  q.swap(destroyQueue_);
  std::vector<Node*> top;
  for (Node* n : q) {
    bool covered = false;
    for (Node* a = n->parent_; a && !covered; a = a->parent_)
      covered = std::find(q.begin(), q.end(), a) != q.end();
    if (!covered) top.push_back(n);
  }
  for (Node* n : top) n->destroy();
}

void Engine::registerScene(int number, SceneFactory factory) {
  for (auto& s : scenes_)
    if (s.first == number) {
      s.second = std::move(factory);
      return;
    }
  scenes_.emplace_back(number, std::move(factory));
}

void Engine::loadScene(int number) {
  if (g_inFrame) {
    pendingScene_ = number;
    return;
  }
  for (auto& s : scenes_)
    if (s.first == number) {
      sceneNumber_ = number;
      setScene(s.second());
      return;
    }
  throw std::runtime_error("no scene number " + std::to_string(number));
}

AsyncLoad* Engine::loadSceneAsync(int number) {
  // A load asked for again replaces the running one; its record stays valid
  // for whoever still polls it (it never completes).
  if (asyncLoad_) retiredLoads_.push_back(std::move(asyncLoad_));
  asyncLoad_ = std::make_unique<AsyncLoad>();
  asyncScene_ = number;
  asyncRoot_.reset();
  return asyncLoad_.get();
}

// The scene factories build a whole scene at once, so the asynchronous load
// builds it on the first frame after the request and reports progress in
// steps over the following frames, the way a streamed load would, ending at
// 0.9 until activation is allowed.
void Engine::stepAsyncLoad() {
  if (!asyncLoad_ || asyncLoad_->isDone) return;
  if (!asyncRoot_) {
    SceneFactory f;
    for (auto& s : scenes_)
      if (s.first == asyncScene_) f = s.second;
    if (!f) throw std::runtime_error("no scene number " + std::to_string(asyncScene_));
    {
      SuppressAwake quiet;  // the scene wakes when it becomes the active one
      asyncRoot_ = f();
    }
    asyncLoad_->progress = 0.3f;
    return;
  }
  if (asyncLoad_->progress < 0.9f) {
    asyncLoad_->progress = std::min(0.9f, asyncLoad_->progress + 0.3f);
    return;
  }
  if (!asyncLoad_->allowSceneActivation) return;
  asyncLoad_->progress = 1.0f;
  asyncLoad_->isDone = true;
  sceneNumber_ = asyncScene_;
  // The AsyncLoad record stays valid: the old scene's components may still
  // poll it in this frame.
  pendingAsyncSwitch_ = true;
}

void Engine::useFixedTimeStep(float seconds) {
  // The virtual clock starts at the real time (read before switching, or the
  // clock would read itself and start at year 1); switching again keeps it.
  if (!fixedStep_) virtualTicks_ = utcNowTicks();
  fixedStep_ = true;
  fixedDelta_ = seconds;
  lastFrameTicks_ = virtualTicks_;
}

void Engine::setFixedClock(int64_t utcTicks) {
  if (!fixedStep_) return;
  virtualTicks_ = utcTicks;
  lastFrameTicks_ = virtualTicks_;
}

void Engine::useRealTime() {
  fixedStep_ = false;
  lastFrameTicks_ = utcNowTicks();
}

int64_t Engine::utcNowTicks() const {
  if (fixedStep_) return virtualTicks_;
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + ns / 100;
}

int64_t Engine::localUtcOffsetSeconds(int64_t utcTicks) const {
  const std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / 10000000LL);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

void Engine::setScreenSize(int w, int h) {
  screenWidth_ = std::max(1, w);
  screenHeight_ = std::max(1, h);
}

float Engine::randomValue() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }
int Engine::randomRange(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(rng_);
}
float Engine::randomRange(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

bool Engine::captureScreenshot(const std::string& path, ScreenshotDone done) {
  if (path.empty()) return false;
  if (g_inFrame) {
    pendingScreenshots_.emplace_back(path, std::move(done));  // taken once this frame is drawn
    return true;
  }
  std::string error;
  const bool stored = backend_->saveFrame(path, error);
  if (done) done(stored, error);
  else if (!stored) Platform::warnOnce("screenshot:" + path, "screenshot not stored: " + error);
  return stored;
}

bool Engine::openUrl(const std::string& url) { return urlOpener ? urlOpener(url) : Platform::openUrl(url); }

void Engine::runFrame() {
  // 1. clock
  if (fixedStep_) virtualTicks_ += static_cast<int64_t>(fixedDelta_ * 1e7);
  const int64_t now = utcNowTicks();
  deltaTime_ = frameCount_ == 0 ? (fixedStep_ ? fixedDelta_ : 0.0f)
                                : static_cast<float>((now - lastFrameTicks_) * 1e-7);
  if (frameCount_ == 0 && fixedStep_) deltaTime_ = fixedDelta_;
  lastFrameTicks_ = now;
  time_ += deltaTime_;

  // 2. input
  input_.beginFrame();
  if (!backend_->pollEvents(*this)) quitRequested_ = true;
  if (preFrameHook) preFrameHook(*this);

  struct FrameScope {
    FrameScope() { g_inFrame = true; }
    ~FrameScope() { g_inFrame = false; }  // also when a hook throws
  };
  {
    FrameScope frameScope;
    stepAsyncLoad();
    if (inputPass) inputPass(*this);
    Node* scene = root_.get();
    // 3. start
    visit(scene, [](Component* c) {
      if (!c->started_ && c->isActiveAndEnabled()) {
        c->started_ = true;
        c->start();
      }
    });
    // 4. update, 5. lateUpdate
    visit(scene, [](Component* c) {
      if (c->started_ && c->isActiveAndEnabled()) c->update();
    });
    visit(scene, [](Component* c) {
      if (c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
    });
  }

  // 6. destroys
  flushDestroys();

  // 7. draw
  backend_->render(*this);
  ++frameCount_;
  std::vector<std::pair<std::string, ScreenshotDone>> shots;
  shots.swap(pendingScreenshots_);
  for (auto& [path, done] : shots) {
    std::string error;
    const bool stored = backend_->saveFrame(path, error);
    if (done) done(stored, error);
    else if (!stored) Platform::warnOnce("screenshot:" + path, "screenshot not stored: " + error);
  }

  // 8. scene switch
  if (pendingRoot_) {
    setScene(std::move(pendingRoot_));
  } else if (pendingAsyncSwitch_) {
    pendingAsyncSwitch_ = false;
    setScene(std::move(asyncRoot_));
  } else if (pendingScene_ >= 0) {
    const int n = pendingScene_;
    pendingScene_ = -1;
    loadScene(n);
  }
}
