// Frame loop: hook order, copies from templates, destroys, scene switches.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace {
using Log = std::vector<std::string>;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Probe::log().clear();
  }
  static Probe* probe(Node* n, const std::string& tag) {
    auto* p = n->addComponent<Probe>();
    p->tag = tag;  // awake already ran with an empty tag: clear it from the log
    Probe::log().clear();
    return p;
  }
};

// Destroys or adds nodes from inside awake() or update().
class Actor : public ComponentOf<Actor> {
 public:
  static constexpr const char* kTypeName = "Actor";
  std::function<void(Actor&)> onUpdate, onAwake;
  void awake() override {
    if (onAwake) onAwake(*this);
  }
  void update() override {
    if (onUpdate) onUpdate(*this);
  }
};
}  // namespace

TEST_F(EngineTest, HooksRunInDocumentedOrder) {
  Engine& e = Engine::get();
  Node* root = e.newScene("S");
  {
    Engine::DeferAwake defer;
    Node* a = root->addChild("a");
    a->addComponent<Probe>()->tag = "a";
    Node* b = a->addChild("b");
    b->addComponent<Probe>()->tag = "b";
    root->addComponent<Probe>()->tag = "r";
    Node* off = root->addChild("off");
    off->addComponent<Probe>()->tag = "off";
    off->setActive(false);
  }
  // awake: in the order the components were attached, once the guard ends,
  // also on inactive nodes.
  EXPECT_EQ(Probe::log(), (Log{"a:awake", "b:awake", "r:awake", "off:awake"}));
  Probe::log().clear();
  e.runFrame();
  // Scene order: the node's components, then its children depth-first.
  EXPECT_EQ(Probe::log(), (Log{"r:start", "a:start", "b:start", "r:update", "a:update", "b:update", "r:late",
                               "a:late", "b:late"}));
  Probe::log().clear();
  e.runFrame();
  EXPECT_EQ(Probe::log(), (Log{"r:update", "a:update", "b:update", "r:late", "a:late", "b:late"}));

  // Activated later: start() comes before its first update, in that frame.
  Probe::log().clear();
  root->find("off")->setActive(true);
  e.runFrame();
  EXPECT_EQ(Probe::log(), (Log{"off:start", "r:update", "a:update", "b:update", "off:update", "r:late",
                               "a:late", "b:late", "off:late"}));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Engine& e = Engine::get();
  Node* root = e.newScene();
  auto* actor = root->addComponent<Actor>();
  actor->onUpdate = [](Actor& a) {
    auto* p = a.node()->addComponent<Probe>();
    p->tag = "new";
    a.onUpdate = nullptr;
  };
  e.runFrame();
  EXPECT_EQ(Probe::log(), (Log{":awake"}));  // awake at once (before its tag was set)
  Probe::log().clear();
  e.runFrame();
  EXPECT_EQ(Probe::log(), (Log{"new:start", "new:update", "new:late"}));
}

TEST_F(EngineTest, TemplateCopiesAreIndependentAndFreshlyWoken) {
  Engine& e = Engine::get();
  Node* root = e.newScene();
  Node tmpl("Ship");
  Probe* orig;
  {
    Engine::SuppressAwake quiet;  // templates are never woken
    orig = tmpl.addComponent<Probe>();
    orig->tag = "t";
    orig->mass = 5;
    tmpl.addChild("Engine")->addComponent<Marker>();
  }
  EXPECT_TRUE(Probe::log().empty());
  Node* c1 = e.instantiate(tmpl, root);
  Node* c2 = e.instantiate(tmpl, root);
  EXPECT_EQ(Probe::log(), (Log{"t:awake", "t:awake"}));
  c1->getComponent<Probe>()->mass = 9;
  c1->find("Engine")->name = "Changed";
  c1->setLocalPosition(Vector3(1, 2, 3));
  EXPECT_EQ(orig->mass, 5);
  EXPECT_EQ(c2->getComponent<Probe>()->mass, 5);
  EXPECT_NE(tmpl.find("Engine"), nullptr);
  EXPECT_NE(c2->find("Engine"), nullptr);
  EXPECT_EQ(c1->getComponent<Probe>()->node(), c1);
  EXPECT_NE(c2->find("Engine")->getComponent<Marker>(), nullptr);

  // Copying a live node: the copy runs its own awake and start.
  Probe::log().clear();
  e.runFrame();
  Probe::log().clear();
  Node* c3 = e.instantiate(*c1, root);
  e.runFrame();
  EXPECT_EQ(Probe::log(),
            (Log{"t:awake", "t:start", "t:update", "t:update", "t:update", "t:late", "t:late", "t:late"}));
  EXPECT_EQ(c3->getComponent<Probe>()->mass, 9);
}

TEST_F(EngineTest, DestroyParentAndChildInOneFrame) {
  Engine& e = Engine::get();
  Node* root = e.newScene();
  Node* parent = root->addChild("p");
  Node* child = parent->addChild("c");
  probe(child, "c");
  auto* actor = root->addComponent<Actor>();
  actor->onUpdate = [&](Actor& a) {
    parent->destroy();
    child->destroy();  // queued after its parent: must not be touched again
    EXPECT_TRUE(parent->pendingDestroy());
    a.onUpdate = nullptr;
  };
  e.runFrame();
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(Probe::log().back(), "c:destroy");
  // Outside a frame destroy is immediate.
  Node* n = root->addChild("x");
  n->destroy();
  EXPECT_EQ(root->childCount(), 0);
}

TEST_F(EngineTest, DestroyFromAwakeWaitsForTheOtherAwakes) {
  Engine& e = Engine::get();
  auto scene = std::make_unique<Node>("S");
  Node* victim;
  {
    Engine::SuppressAwake quiet;
    auto* a = scene->addComponent<Actor>();
    victim = scene->addChild("victim");
    victim->addComponent<Probe>()->tag = "v";
    a->onAwake = [victim](Actor&) { victim->destroy(); };
  }
  e.setScene(std::move(scene));  // wakes the actor first, then the victim's probe
  EXPECT_EQ(Probe::log(), (Log{"v:awake", "v:destroy"}));
  EXPECT_EQ(e.root()->childCount(), 0);
}

TEST_F(EngineTest, RemoveComponentDuringFrameIsDeferred) {
  Engine& e = Engine::get();
  Node* root = e.newScene();
  Probe* a = probe(root, "a");
  probe(root, "b");
  auto* actor = root->addComponent<Actor>();
  actor->onUpdate = [&](Actor& self) {
    self.node()->removeComponent(a);
    self.onUpdate = nullptr;
  };
  e.runFrame();  // a updates before the actor removes it, then skips lateUpdate
  EXPECT_EQ(Probe::log(), (Log{"a:start", "b:start", "a:update", "b:update", "b:late", "a:destroy"}));
  EXPECT_EQ(root->components().size(), 2u);
}

TEST_F(EngineTest, SceneSwitchDuringFrameWaitsForFrameEnd) {
  Engine& e = Engine::get();
  Node* root = e.newScene("Old");
  probe(root, "old");
  auto* actor = root->addComponent<Actor>();
  actor->onUpdate = [&](Actor& self) {
    auto fresh = std::make_unique<Node>("New");
    fresh->addComponent<Probe>()->tag = "new";  // awake now: the engine wakes it immediately
    Engine::get().setScene(std::move(fresh));
    self.onUpdate = nullptr;
  };
  e.runFrame();
  EXPECT_EQ(e.root()->name, "New");
  EXPECT_EQ(Probe::log(), (Log{"old:start", "old:update", ":awake", "old:late", "old:destroy"}));
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  Engine& e = Engine::get();
  e.newScene("Loading");
  int built = 0;
  e.registerScene(1, [&] {
    ++built;
    auto n = std::make_unique<Node>("Main");
    n->addComponent<Probe>()->tag = "main";
    return n;
  });
  AsyncLoad* load = e.loadSceneAsync(1);
  load->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    e.runFrame();
    progress.push_back(load->progress);
  }
  EXPECT_EQ(built, 1);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(e.root()->name, "Loading");
  EXPECT_TRUE(Probe::log().empty());  // not woken before it is the active scene
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  load->allowSceneActivation = true;
  e.runFrame();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(e.root()->name, "Main");
  EXPECT_EQ(e.currentSceneNumber(), 1);
  EXPECT_EQ(Probe::log(), (Log{"main:awake"}));
}

TEST_F(EngineTest, FailingHookLeavesTheFrameState) {
  Engine& e = Engine::get();
  e.registerScene(1, []() -> std::unique_ptr<Node> { throw std::runtime_error("broken scene"); });
  e.loadSceneAsync(1);
  EXPECT_THROW(e.runFrame(), std::runtime_error);
  EXPECT_FALSE(Engine::inFrame());
  // Destroys are immediate again.
  Node* n = e.root()->addChild("x");
  n->destroy();
  EXPECT_EQ(e.root()->childCount(), 0);
}

TEST_F(EngineTest, FixedTimeStepAndClock) {
  Engine& e = Engine::get();
  e.useFixedTimeStep(0.5f);
  const int64_t t0 = e.utcNowTicks();
  e.runFrame();
  e.runFrame();
  EXPECT_FLOAT_EQ(e.deltaTime(), 0.5f);
  EXPECT_EQ(e.utcNowTicks() - t0, 10'000'000);
  EXPECT_DOUBLE_EQ(e.time(), 1.0);
  // Real clock: ticks since 0001-01-01 land in the expected era (after 2020).
  e.useRealTime();
  EXPECT_GT(e.utcNowTicks(), 637134336000000000LL);
  const int64_t off = e.localUtcOffsetSeconds(e.utcNowTicks());
  EXPECT_LE(std::llabs(off), 14 * 3600);
}

TEST_F(EngineTest, RandomNumbersStayInRange) {
  Engine& e = Engine::get();
  e.seedRandom(7);
  for (int i = 0; i < 1000; ++i) {
    const float v = e.randomValue();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const int r = e.randomRange(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);
  }
  EXPECT_EQ(e.randomRange(5, 5), 5);
}

TEST_F(EngineTest, ScreenshotDuringFrameIsTakenAfterDrawing) {
  struct Recorder : HeadlessBackend {
    std::vector<std::string>* events;
    void render(Engine&) override { events->push_back("render"); }
    bool saveFrame(const std::string& p, std::string&) override {
      events->push_back("save " + p);
      return true;
    }
  };
  std::vector<std::string> events;
  auto backend = std::make_unique<Recorder>();
  backend->events = &events;
  Engine& e = Engine::reset(std::move(backend));
  auto* actor = e.root()->addComponent<Actor>();
  actor->onUpdate = [&](Actor& self) {
    EXPECT_TRUE(Engine::get().captureScreenshot("shot.png"));
    events.push_back("asked");
    self.onUpdate = nullptr;
  };
  e.runFrame();
  EXPECT_EQ(events, (Log{"asked", "render", "save shot.png"}));
}
