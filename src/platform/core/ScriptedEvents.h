#pragma once
// Scripted input for reproducible runs (`render --events FILE`): a JSON list
// of entries such as {"frame": 10, "type": "tap", "x": 640, "y": 360}, checked
// when read and played into the engine's Input at the given frames through the
// same calls the window's real events use. Format: docs/events-format.md.
//
//   ScriptedEvents script = ScriptedEvents::parseFile("taps.json");  // throws ScriptError
//   script.install(Engine::get());  // frame 0 = the next frame the engine runs
//
// Coordinates in the file are image pixels from the TOP-left corner (as read
// off a screenshot); they are turned into the engine's bottom-left origin with
// the screen height at the time the event is played.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

class Engine;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One low-level input event, as the entries expand into them while they play.
struct ScriptedEvent {
  enum class Kind { TouchBegin, TouchMove, TouchEnd, MouseDown, MouseMove, MouseUp, Wheel, KeyDown, KeyUp, Text };
  Kind kind = Kind::TouchBegin;
  int finger = 0;
  Vector2 pos{0.0f};   // file coordinates (top-left origin)
  float delta = 0.0f;  // wheel notches
  Key key = Key::A;
  std::string text;  // typed text (UTF-8)
};

class ScriptedEvents {
 public:
  // A file larger or with more entries than this is refused, naming both
  // limits: a script is a session of input, and reading stays bounded.
  static constexpr size_t kMaxFileBytes = size_t(64) << 20;
  static constexpr size_t kMaxEntries = 1'000'000;

  static ScriptedEvents parseFile(const std::string& path);
  // `name` is used in error messages in place of a file name.
  static ScriptedEvents parseText(const std::string& text, const std::string& name);

  // Last frame at which something happens (-1 for an empty script).
  int lastFrame() const { return lastFrame_; }

  // Feeds every event due at script frame `frame` (and any earlier one not
  // yet played) into `input`; `screenHeight` flips y.
  void playFrame(int frame, Input& input, int screenHeight);
  bool finished() const { return due_.empty(); }

  // Plays the script in the engine's frame loop (Engine::preFrameHook): frame
  // 0 is the first frame the engine runs after this call. An earlier hook is
  // kept and runs first.
  void install(Engine& engine);

 private:
  // One entry of the file as read. A drag or a pinch is kept as its end
  // points and step count: its steps are made as they play, so a long
  // gesture costs no more memory than a short one.
  struct Entry {
    enum class Shape { Once, PressRelease, Steps };
    Shape shape = Shape::Once;
    int frame = 0;
    int length = 0;        // PressRelease: frames held; Steps: number of moves
    ScriptedEvent first;   // Once: the event (the only one unless `twice`); others: the press
    ScriptedEvent second;  // Once with `twice`: the event after `first`; PressRelease: the release
    bool twice = false;
    // Steps: a drag moves one finger (or the mouse) from a to b; a pinch
    // moves fingers 0 and 1 apart from `from` to `to` along `dir` about a.
    bool pinch = false;
    bool touch = true;
    Vector2 a{0.0f}, b{0.0f}, dir{0.0f};
    float from = 0.0f, to = 0.0f;
    int lastFrame() const;
  };

  // Checks one entry of the file (the `i`th) and adds it.
  void addEntry(const nlohmann::json& entry, const std::string& name, size_t i);
  // Events of entry `e` at frame `frame`, in playing order.
  static void eventsAt(const Entry& e, int frame, std::vector<ScriptedEvent>& out);
  // The first frame after `frame` at which `e` has an event (-1: none).
  static int nextFrame(const Entry& e, int frame);

  std::vector<Entry> entries_;
  // Entries still to play as (next frame, entry index), a min-heap: events
  // of one frame play in entry order, as the file lists them.
  std::vector<std::pair<int, int>> due_;
  int lastFrame_ = -1;
};
