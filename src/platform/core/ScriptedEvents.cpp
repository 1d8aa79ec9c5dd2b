#include "platform/core/ScriptedEvents.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"

using nlohmann::json;

namespace {
using Kind = ScriptedEvent::Kind;

// A name or value of the file as it appears in a message: cut after 80
// characters (a 50 MB key is not echoed whole).
std::string shown(const std::string& s) {
  constexpr size_t kShown = 80;
  size_t end = 0;
  for (size_t chars = 0; end < s.size() && chars < kShown; ++chars) {
    ++end;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;  // inside a UTF-8 character
  }
  std::string out(s, 0, end);
  if (end < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
  return out;
}

std::string limits() {
  return "an events file holds at most " + std::to_string(ScriptedEvents::kMaxFileBytes >> 20) + " MB and " +
         std::to_string(ScriptedEvents::kMaxEntries) + " entries";
}

// Reads one entry, with errors naming the file, the entry and the field.
class EntryReader {
 public:
  EntryReader(const json& j, const std::string& file, size_t index) : j_(j), file_(file), index_(index) {}

  [[noreturn]] void fail(const std::string& field, const std::string& msg) const {
    std::string s = file_ + ": entry " + std::to_string(index_);
    if (!field.empty()) s += ": " + field;
    throw ScriptError(s + ": " + msg);
  }

  const json* find(const std::string& f) {
    seen_.insert(f);
    auto it = j_.find(f);
    return it == j_.end() ? nullptr : &*it;
  }

  float number(const std::string& f) {
    const json* v = find(f);
    if (!v) fail(f, "missing");
    if (!v->is_number()) fail(f, "expected a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) fail(f, "number out of range");
    return static_cast<float>(d);
  }
  float number(const std::string& f, float fallback) {
    return j_.contains(f) ? number(f) : (find(f), fallback);
  }

  int integer(const std::string& f, int lo, int hi) {
    const json* v = find(f);
    if (!v) fail(f, "missing");
    if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi)
      fail(f, "expected an integer in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v->get<int>();
  }
  int integer(const std::string& f, int lo, int hi, int fallback) {
    return j_.contains(f) ? integer(f, lo, hi) : (find(f), fallback);
  }

  std::string string(const std::string& f, const std::string& fallback = {}) {
    const json* v = find(f);
    if (!v) {
      if (fallback.empty()) fail(f, "missing");
      return fallback;
    }
    if (!v->is_string()) fail(f, "expected a string");
    return v->get<std::string>();
  }

  Vector2 point(const char* fx, const char* fy) { return Vector2(number(fx), number(fy)); }

  void checkAllRead() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) fail(shown(it.key()), "unknown field");
  }

 private:
  const json& j_;
  const std::string& file_;
  size_t index_;
  std::set<std::string> seen_;
};

constexpr int kMaxFrame = 10'000'000;
constexpr int kMaxFinger = 9;

Key keyByName(EntryReader& e) {
  static const std::pair<const char*, Key> names[] = {
      {"A", Key::A}, {"D", Key::D}, {"W", Key::W}, {"S", Key::S}, {"Escape", Key::Escape},
      {"Space", Key::Space}, {"E", Key::E}, {"R", Key::R}, {"T", Key::T}, {"H", Key::H}, {"F", Key::F},
      {"Slash", Key::Slash}, {"Backspace", Key::Backspace}, {"Return", Key::Return}, {"Up", Key::Up},
      {"Down", Key::Down}, {"Ctrl", Key::Ctrl}};
  const std::string s = e.string("key");
  for (auto& [n, k] : names)
    if (s == n) return k;
  e.fail("key", "unknown key \"" + shown(s) +
                    "\" (expected A, D, W, S, Escape, Space, E, R, T, H, F, Slash, Backspace, Return, Up, Down or "
                    "Ctrl)");
}
}  // namespace

ScriptedEvents ScriptedEvents::parseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(path + ": cannot open: " + std::strerror(errno));
  // Read in pieces up to the limit: a device that never ends (/dev/zero) or a
  // huge file stops here instead of filling the memory.
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (text.size() + static_cast<size_t>(in.gcount()) > kMaxFileBytes)
      throw ScriptError(path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB (" + limits() + ")");
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) throw ScriptError(path + ": cannot read: " + std::strerror(errno));
  return parseText(text, path);
}

ScriptedEvents ScriptedEvents::parseText(const std::string& text, const std::string& name) {
  if (text.size() > kMaxFileBytes)
    throw ScriptError(name + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB (" + limits() + ")");
  ScriptedEvents out;
  // The entries are read one at a time as the parser meets them, and each is
  // dropped from the document once it is turned into an Entry: the file
  // costs its own size and its entries, not a whole JSON tree (some 14 bytes
  // a byte). What lies deeper than an entry's fields is never a valid value
  // and is dropped as it is read.
  size_t entries = 0;
  std::set<std::string> fields;
  using Event = json::parse_event_t;
  const json::parser_callback_t reader = [&](int depth, Event event, json& parsed) -> bool {
    if (depth == 0) {
      if (event == Event::array_start || event == Event::array_end) return true;
      throw ScriptError(name + ": expected a JSON list of events");
    }
    if (depth == 1) {
      if (event == Event::object_start) {
        if (entries >= kMaxEntries)
          throw ScriptError(name + ": more than " + std::to_string(kMaxEntries) + " entries (" + limits() + ")");
        fields.clear();
        return true;
      }
      if (event == Event::object_end) {
        out.addEntry(parsed, name, entries++);
        return false;
      }
      throw ScriptError(name + ": entry " + std::to_string(entries) + ": expected an object");
    }
    if (depth == 2 && event == Event::key && !fields.insert(parsed.get<std::string>()).second)
      throw ScriptError(name + ": entry " + std::to_string(entries) + ": " + shown(parsed.get<std::string>()) +
                        ": given twice");
    return depth <= 2 || event == Event::object_end || event == Event::array_end;
  };
  try {
    const json emptied = json::parse(text, reader);  // the list, its entries taken out
    (void)emptied;
  } catch (const json::parse_error& e) {
    size_t line = 1;
    for (size_t i = 0; i < text.size() && i + 1 < e.byte; ++i)
      if (text[i] == '\n') ++line;
    std::string why = e.what();
    if (const size_t c = why.find("column ");
        c != std::string::npos && why.find(": ", c) != std::string::npos)
      why = why.substr(why.find(": ", c) + 2);
    throw ScriptError(name + ":" + std::to_string(line) + ": " + why);
  } catch (const json::out_of_range&) {
    throw ScriptError(name + ": a number is out of range");
  }
  std::make_heap(out.due_.begin(), out.due_.end(), std::greater<>());
  return out;
}

void ScriptedEvents::addEntry(const json& entry, const std::string& name, size_t i) {

  ScriptedEvents out;
  using Entry = ScriptedEvents::Entry;
  auto event = [](Kind k, Vector2 pos = Vector2(0.0f), int finger = 0) {
    ScriptedEvent ev;
    ev.kind = k;
    ev.pos = pos;
    ev.finger = finger;
    return ev;
  };
  auto once = [](int frame, ScriptedEvent ev) {
    Entry en;
    en.shape = Entry::Shape::Once;
    en.frame = frame;
    en.first = ev;
    return en;
  };
  auto pressRelease = [](int frame, int duration, ScriptedEvent down, ScriptedEvent up) {
    Entry en;
    en.shape = Entry::Shape::PressRelease;
    en.frame = frame;
    en.length = duration;
    en.first = down;
    en.second = up;
    return en;
  };

  {
    EntryReader e(entry, name, i);
    const int f = e.integer("frame", 0, kMaxFrame);
    const std::string type = e.string("type");
    ScriptedEvents::Entry en;
    if (type == "tap") {
      const Vector2 p = e.point("x", "y");
      const int finger = e.integer("finger", 0, kMaxFinger, 0);
      const int duration = e.integer("duration", 1, kMaxFrame, 1);
      en = pressRelease(f, duration, event(Kind::TouchBegin, p, finger), event(Kind::TouchEnd, p, finger));
    } else if (type == "touch_begin" || type == "touch_move" || type == "touch_end") {
      const Vector2 p = e.point("x", "y");
      const int finger = e.integer("finger", 0, kMaxFinger, 0);
      en = once(f, event(type == "touch_begin"  ? Kind::TouchBegin
                         : type == "touch_move" ? Kind::TouchMove
                                                : Kind::TouchEnd,
                         p, finger));
    } else if (type == "drag") {
      const std::string device = e.string("device", "touch");
      if (device != "touch" && device != "mouse") e.fail("device", "expected \"touch\" or \"mouse\"");
      en.a = e.point("x", "y");
      en.b = e.point("x2", "y2");
      en.length = e.integer("frames", 1, kMaxFrame, 10);
      en.touch = device == "touch";
      en.first.finger = en.touch ? e.integer("finger", 0, kMaxFinger, 0) : 0;
      en.shape = Entry::Shape::Steps;
      en.frame = f;
    } else if (type == "pinch") {
      en.a = e.point("x", "y");
      en.from = e.number("from");
      en.to = e.number("to");
      if (en.from < 0) e.fail("from", "expected a distance >= 0");
      if (en.to < 0) e.fail("to", "expected a distance >= 0");
      const float angle = e.number("angle", 0.0f) * Math::Deg2Rad;
      en.length = e.integer("frames", 1, kMaxFrame, 10);
      // Fingers 0 and 1 on either side of the centre; y grows downwards in
      // the file, so the angle turns clockwise on screen.
      en.dir = Vector2(std::cos(angle), std::sin(angle));
      en.pinch = true;
      en.shape = Entry::Shape::Steps;
      en.frame = f;
    } else if (type == "click") {
      const Vector2 p = e.point("x", "y");
      const int duration = e.integer("duration", 1, kMaxFrame, 1);
      en = pressRelease(f, duration, event(Kind::MouseDown, p), event(Kind::MouseUp, p));
    } else if (type == "mouse_down" || type == "mouse_move" || type == "mouse_up") {
      const Vector2 p = e.point("x", "y");
      en = once(f, event(type == "mouse_down"   ? Kind::MouseDown
                         : type == "mouse_move" ? Kind::MouseMove
                                                : Kind::MouseUp,
                         p));
    } else if (type == "wheel") {
      ScriptedEvent wheel = event(Kind::Wheel);
      wheel.delta = e.number("delta");
      // The wheel turns where the pointer is; without x, y the pointer stays.
      if (entry.contains("x") || entry.contains("y")) {
        en = once(f, event(Kind::MouseMove, e.point("x", "y")));
        en.second = wheel;
        en.twice = true;
      } else {
        en = once(f, wheel);
      }
    } else if (type == "key_down" || type == "key_up") {
      ScriptedEvent k = event(type == "key_down" ? Kind::KeyDown : Kind::KeyUp);
      k.key = keyByName(e);
      en = once(f, k);
    } else if (type == "key") {
      ScriptedEvent down = event(Kind::KeyDown), up = event(Kind::KeyUp);
      down.key = up.key = keyByName(e);
      const int duration = e.integer("duration", 1, kMaxFrame, 1);
      en = pressRelease(f, duration, down, up);
    } else if (type == "text") {
      ScriptedEvent t = event(Kind::Text);
      t.text = e.string("text");
      en = once(f, t);
    } else {
      e.fail("type",
             "unknown type \"" + shown(type) +
                 "\" (expected tap, touch_begin, touch_move, touch_end, drag, pinch, click, mouse_down, "
                 "mouse_move, mouse_up, wheel, key_down, key_up, key or text)");
    }
    e.checkAllRead();
    lastFrame_ = std::max(lastFrame_, en.lastFrame());
    due_.emplace_back(en.frame, static_cast<int>(i));
    entries_.push_back(en);
  }
}

int ScriptedEvents::Entry::lastFrame() const {
  switch (shape) {
    case Shape::Once:
      return frame;
    case Shape::PressRelease:
      return frame + length;
    case Shape::Steps:
      return frame + length + 1;
  }
  return frame;
}

int ScriptedEvents::nextFrame(const Entry& e, int frame) {
  if (frame >= e.lastFrame()) return -1;
  return e.shape == Entry::Shape::PressRelease ? e.lastFrame() : frame + 1;
}

void ScriptedEvents::eventsAt(const Entry& e, int frame, std::vector<ScriptedEvent>& out) {
  if (e.shape == Entry::Shape::Once) {
    out.push_back(e.first);
    if (e.twice) out.push_back(e.second);
    return;
  }
  if (e.shape == Entry::Shape::PressRelease) {
    out.push_back(frame == e.frame ? e.first : e.second);
    return;
  }
  // Steps: press at the first frame, one equal step on each of the next
  // `length` frames, release one frame after the last step.
  const int s = frame - e.frame;
  const Kind kind = s == 0 ? (e.touch ? Kind::TouchBegin : Kind::MouseDown)
                    : s <= e.length ? (e.touch ? Kind::TouchMove : Kind::MouseMove)
                                    : (e.touch ? Kind::TouchEnd : Kind::MouseUp);
  const float t = s == 0 ? 0.0f : s <= e.length ? float(s) / float(e.length) : 1.0f;
  ScriptedEvent ev;
  ev.kind = kind;
  if (!e.pinch) {
    ev.finger = e.first.finger;
    ev.pos = s <= e.length ? e.a + (e.b - e.a) * t : e.b;
    out.push_back(ev);
    return;
  }
  const float dist = s == 0 ? e.from : s <= e.length ? e.from + (e.to - e.from) * t : e.to;
  for (int finger = 0; finger < 2; ++finger) {
    ev.finger = finger;
    ev.pos = e.a + e.dir * (finger == 0 ? -0.5f : 0.5f) * dist;
    out.push_back(ev);
  }
}

void ScriptedEvents::playFrame(int frame, Input& input, int screenHeight) {
  std::vector<ScriptedEvent> now;
  while (!due_.empty() && due_.front().first <= frame) {
    std::pop_heap(due_.begin(), due_.end(), std::greater<>());
    const auto [at, index] = due_.back();
    due_.pop_back();
    const Entry& entry = entries_[static_cast<size_t>(index)];
    now.clear();
    eventsAt(entry, at, now);
    if (const int next = nextFrame(entry, at); next >= 0) {
      due_.emplace_back(next, index);
      std::push_heap(due_.begin(), due_.end(), std::greater<>());
    }
    for (const ScriptedEvent& ev : now) {
      const Vector2 p(ev.pos.x, static_cast<float>(screenHeight) - ev.pos.y);
      switch (ev.kind) {
        case Kind::TouchBegin:
          input.touchBegin(ev.finger, p);
          break;
        case Kind::TouchMove:
          input.touchMove(ev.finger, p);
          break;
        case Kind::TouchEnd:
          input.touchEnd(ev.finger, p);
          break;
        case Kind::MouseDown:
          input.mousePress(p);
          break;
        case Kind::MouseMove:
          input.mouseMove(p);
          break;
        case Kind::MouseUp:
          input.mouseRelease(p);
          break;
        case Kind::Wheel:
          input.wheel(ev.delta);
          break;
        case Kind::KeyDown:
          input.keyPress(ev.key);
          break;
        case Kind::KeyUp:
          input.keyRelease(ev.key);
          break;
        case Kind::Text:
          input.typeText(ev.text);
          break;
      }
    }
  }
}

void ScriptedEvents::install(Engine& engine) {
  auto self = std::make_shared<ScriptedEvents>(*this);
  const uint64_t base = engine.frameCount();
  auto previous = engine.preFrameHook;
  engine.preFrameHook = [self, base, previous](Engine& e) {
    if (previous) previous(e);
    self->playFrame(static_cast<int>(e.frameCount() - base), e.input(), e.screenHeight());
  };
}
