// Scripted input: checking the file and playing it into Input.
#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedEvents.h"

namespace {
std::string errorOf(const std::string& text) {
  try {
    ScriptedEvents::parseText(text, "events.json");
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "";
}

// Records what Input shows to components in each frame.
class InputSpy : public ComponentOf<InputSpy> {
 public:
  static constexpr const char* kTypeName = "InputSpy";
  std::vector<std::string> frames;
  void update() override {
    Input& in = Engine::get().input();
    std::ostringstream s;
    for (const Touch& t : in.touches()) {
      static const char* phase[] = {"B", "M", "S", "E", "C"};
      s << 't' << t.fingerId << phase[static_cast<int>(t.phase)] << '(' << int(t.position.x) << ','
        << int(t.position.y) << ") ";
    }
    if (in.mouseButtonDown()) s << "down ";
    if (in.mouseButtonUp()) s << "up ";
    if (in.mouseButton())
      s << "held(" << int(in.mousePosition().x) << ',' << int(in.mousePosition().y) << ") ";
    if (in.mouseWheel() != 0) s << "wheel" << int(in.mouseWheel()) << ' ';
    if (!in.text().empty()) s << "text(" << in.text() << ") ";
    if (in.keyDown(Key::Escape)) s << "escDown ";
    if (in.key(Key::Escape)) s << "esc ";
    if (in.keyUp(Key::Escape)) s << "escUp ";
    frames.push_back(s.str());
  }
};

std::vector<std::string> play(const std::string& text, int frames, int height = 720) {
  Engine& e = Engine::reset();
  e.setScreenSize(1280, height);
  auto* spy = e.root()->addComponent<InputSpy>();
  ScriptedEvents::parseText(text, "events.json").install(e);
  for (int i = 0; i < frames; ++i) e.runFrame();
  return spy->frames;
}
}  // namespace

TEST(ScriptedEventsTest, TapFlipsYAndLastsItsDuration) {
  const auto f = play(R"([{"frame": 1, "type": "tap", "x": 100, "y": 20, "duration": 2}])", 5);
  EXPECT_EQ(f, (std::vector<std::string>{"", "t0B(100,700) ", "t0S(100,700) ", "t0E(100,700) ", ""}));
}

TEST(ScriptedEventsTest, DragPinchClickWheelKeys) {
  auto f =
      play(R"([{"frame": 0, "type": "drag", "x": 0, "y": 0, "x2": 30, "y2": 0, "frames": 3, "finger": 2}])",
           6, 100);
  EXPECT_EQ(f, (std::vector<std::string>{"t2B(0,100) ", "t2M(10,100) ", "t2M(20,100) ", "t2M(30,100) ",
                                         "t2E(30,100) ", ""}));
  f = play(
      R"([{"frame": 0, "type": "drag", "device": "mouse", "x": 0, "y": 0, "x2": 20, "y2": 10, "frames": 2}])",
      4, 100);
  EXPECT_EQ(f, (std::vector<std::string>{"down held(0,100) ", "held(10,95) ", "held(20,90) ", "up "}));
  f = play(R"([{"frame": 0, "type": "pinch", "x": 100, "y": 50, "from": 20, "to": 60, "frames": 2}])", 4,
           100);
  EXPECT_EQ(f, (std::vector<std::string>{"t0B(90,50) t1B(110,50) ", "t0M(80,50) t1M(120,50) ",
                                         "t0M(70,50) t1M(130,50) ", "t0E(70,50) t1E(130,50) "}));
  f = play(R"([{"frame": 1, "type": "key", "key": "Escape", "duration": 2},
               {"frame": 0, "type": "wheel", "delta": -2, "x": 5, "y": 5},
               {"frame": 0, "type": "click", "x": 5, "y": 5}])",
           4, 100);
  EXPECT_EQ(f, (std::vector<std::string>{"down held(5,95) wheel-2 ", "up escDown esc ", "esc ", "escUp "}));
  // Typed text lasts its one frame.
  f = play(R"([{"frame": 1, "type": "text", "text": "土星"}])", 3, 100);
  EXPECT_EQ(f, (std::vector<std::string>{"", "text(土星) ", ""}));
}

// A gesture's steps are made as it plays: ten pinches of ten million frames
// each (under a kilobyte of file) once took gigabytes and ended in bad_alloc.
TEST(ScriptedEventsTest, LongGesturesPlayWithoutExpandingFirst) {
  std::string text = "[";
  for (int i = 0; i < 10; ++i)
    text += std::string(i ? "," : "") +
            R"({"frame": 0, "type": "pinch", "x": 100, "y": 50, "from": 0, "to": 10000000, "frames": 10000000})";
  text += R"(, {"frame": 1, "type": "drag", "x": 0, "y": 0, "x2": 1e7, "y2": 0, "frames": 10000000, "finger": 3}])";
  const size_t before = mallinfo2().uordblks;
  ScriptedEvents s = ScriptedEvents::parseText(text, "events.json");
  const size_t used = mallinfo2().uordblks - before;
  EXPECT_LT(used, 1u << 20) << "bytes held by the parsed script";
  EXPECT_EQ(s.lastFrame(), 10000002);

  const auto f = play(R"([{"frame": 0, "type": "pinch", "x": 100, "y": 50, "from": 0, "to": 10000000,
                           "frames": 5000000},
                          {"frame": 1, "type": "drag", "x": 0, "y": 0, "x2": 1e7, "y2": 0, "frames": 10000000,
                           "finger": 3}])",
                      3, 100);
  EXPECT_EQ(f, (std::vector<std::string>{"t0B(100,50) t1B(100,50) ", "t0M(99,50) t1M(101,50) t3B(0,100) ",
                                         "t0M(98,50) t1M(102,50) t3M(1,100) "}));
}

TEST(ScriptedEventsTest, FramesCountFromInstallation) {
  Engine& e = Engine::reset();
  e.runFrame();
  e.runFrame();
  auto* spy = e.root()->addComponent<InputSpy>();
  ScriptedEvents::parseText(R"([{"frame": 0, "type": "key_down", "key": "Escape"}])", "x").install(e);
  e.runFrame();
  ASSERT_EQ(spy->frames.size(), 1u);
  EXPECT_EQ(spy->frames[0], "escDown esc ");
}

TEST(ScriptedEventsTest, BadEntriesNameFileEntryAndField) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"frame": 1})", "events.json: expected a JSON list of events"},
      {R"([{"frame": 1, "type": "tap", "x": 1, "y": 2}, 7])", "events.json: entry 1: expected an object"},
      {R"([{"type": "tap", "x": 1, "y": 2}])", "events.json: entry 0: frame: missing"},
      {R"([{"frame": -1, "type": "tap", "x": 1, "y": 2}])",
       "events.json: entry 0: frame: expected an integer in 0..10000000"},
      {R"([{"frame": 1, "type": "tap", "x": "a", "y": 2}])", "events.json: entry 0: x: expected a number"},
      {R"([{"frame": 1, "type": "tap", "x": 1}])", "events.json: entry 0: y: missing"},
      {R"([{"frame": 1, "type": "tap", "x": 1, "y": 2, "durration": 3}])",
       "events.json: entry 0: durration: unknown field"},
      {R"([{"frame": 1, "type": "tap", "x": 1, "y": 2, "duration": 0}])",
       "events.json: entry 0: duration: expected an integer in 1..10000000"},
      {R"([{"frame": 1, "type": "touch_move", "x": 1, "y": 2, "finger": 10}])",
       "events.json: entry 0: finger: expected an integer in 0..9"},
      {R"([{"frame": 1, "type": "drag", "device": "pen", "x": 1, "y": 2, "x2": 3, "y2": 4}])",
       "events.json: entry 0: device: expected \"touch\" or \"mouse\""},
      {R"([{"frame": 1, "type": "key", "key": "Q"}])",
       "events.json: entry 0: key: unknown key \"Q\" (expected A, D, W, S, Escape, Space, E, R, T, H, F, Slash, Backspace, Return, Up, Down or "
       "Ctrl)"},
      {R"([{"frame": 1, "type": "pinch", "x": 1, "y": 2, "from": -1, "to": 3}])",
       "events.json: entry 0: from: expected a distance >= 0"},
      {R"([{"frame": 1, "type": "wheel"}])", "events.json: entry 0: delta: missing"},
      {"[\n{\"frame\": 1,,}]",
       "events.json:2: syntax error while parsing object key - unexpected ','; expected "
       "string literal"},
      {R"([{"frame": 1, "type": "tap", "x": 1e999, "y": 2}])", "events.json: a number is out of range"},
      // A field given twice is refused, not the last one taken.
      {R"([{"frame": 1, "type": "tap", "x": 1, "y": 2}, {"frame": 1, "type": "tap", "x": 1, "x": 5, "y": 2}])",
       "events.json: entry 1: x: given twice"},
      {R"([{"frame": 1, "frame": 1, "type": "key", "key": "A"}])", "events.json: entry 0: frame: given twice"},
      // Nested values are not read, only refused.
      {R"([{"frame": 1, "type": "tap", "x": [1, [2, {"a": 3}]], "y": 2}])", "events.json: entry 0: x: expected a number"},
      {R"(["tap"])", "events.json: entry 0: expected an object"},
      {R"([[{"frame": 1}]])", "events.json: entry 0: expected an object"},
      {"7", "events.json: expected a JSON list of events"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.message) << c.text;
  EXPECT_NE(errorOf(R"([{"frame": 1, "type": "swipe"}])").find("entry 0: type: unknown type \"swipe\""),
            std::string::npos);
  // A huge unknown key or value is shown by its first 80 characters.
  const std::string longKey(5'000'000, 'k');
  for (const std::string& text : {R"([{"frame": 1, "type": "tap", "x": 1, "y": 2, ")" + longKey + R"(": 1}])",
                                  R"([{"frame": 1, "type": ")" + longKey + R"("}])"}) {
    const std::string message = errorOf(text);
    EXPECT_LT(message.size(), 300u) << message.substr(0, 300);
    EXPECT_NE(message.find(std::string(80, 'k') + "... (5000000 bytes)"), std::string::npos) << message.substr(0, 300);
  }
}

// The file's size and its entries are bounded, and the message names both
// limits; a file within them is read.
TEST(ScriptedEventsTest, EventFilesAreBounded) {
  ScratchDir dir;
  const std::string limits = "an events file holds at most 64 MB and 1000000 entries";
  const std::string entry = R"({"frame":0,"type":"key","key":"A"},)";
  std::string many = "[";
  for (int i = 0; i < 1'000'000; ++i) many += entry;
  many.back() = ']';
  EXPECT_EQ(ScriptedEvents::parseText(many, "many.json").lastFrame(), 1);  // exactly the limit
  many.back() = ',';
  many += R"({"frame":0,"type":"key","key":"A"}])";
  EXPECT_EQ(errorOf(many), "events.json: more than 1000000 entries (" + limits + ")");
  {
    // 64 MB exactly is read; two bytes more are refused.
    std::ofstream(dir.path() + "/limit.json", std::ios::binary) << "[" << std::string((64 << 20) - 2, ' ') << "]";
    std::ofstream big(dir.path() + "/big.json", std::ios::binary);
    big << "[" << std::string(64 << 20, ' ') << "]";
  }
  EXPECT_EQ(ScriptedEvents::parseFile(dir.path() + "/limit.json").lastFrame(), -1);  // read: an empty list
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {dir.path() + "/big.json", dir.path() + "/big.json: larger than 64 MB (" + limits + ")"},
      // A device without end is read no further than the limit.
      {"/dev/zero", "/dev/zero: larger than 64 MB (" + limits + ")"},
  };
  for (const Case& c : cases) {
    try {
      ScriptedEvents::parseFile(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ScriptedEventsTest, ReadsAFile) {
  ScratchDir dir;
  dir.write("e.json", R"([{"frame": 3, "type": "mouse_move", "x": 1, "y": 1}])");
  const auto s = ScriptedEvents::parseFile(dir.path() + "/e.json");
  EXPECT_EQ(s.lastFrame(), 3);
  EXPECT_THROW(ScriptedEvents::parseFile(dir.path() + "/missing.json"), ScriptError);
}

TEST(InputTest, TouchPhasesAndDeltas) {
  Input in;
  in.touchBegin(0, Vector2(10, 10));
  in.touchMove(0, Vector2(12, 10));  // moved in the frame it began: still Began
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  in.beginFrame();
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(0.0f));
  in.touchMove(0, Vector2(15, 10));
  in.touchMove(0, Vector2(20, 12));
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(8, 2));  // summed over the frame
  in.beginFrame();
  in.touchEnd(0, Vector2(20, 12));
  in.touchMove(0, Vector2(30, 30));  // late move after lifting: ignored
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.getTouch(0).position, Vector2(20, 12));
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  in.touchMove(5, Vector2(1, 1));  // unknown finger
  EXPECT_EQ(in.touchCount(), 0);

  in.keyPress(Key::W);
  in.keyPress(Key::W);  // auto-repeat: one press edge
  EXPECT_TRUE(in.keyDown(Key::W));
  in.beginFrame();
  EXPECT_FALSE(in.keyDown(Key::W));
  EXPECT_TRUE(in.key(Key::W));
  in.keyRelease(Key::W);
  EXPECT_TRUE(in.keyUp(Key::W));
  EXPECT_FALSE(in.key(Key::W));
}
