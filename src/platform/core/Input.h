#pragma once
// Per-frame input state, filled by the backend (real events) or by scripted
// events (render --events); components read it during update().
#include <string>
#include <vector>

#include "platform/core/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0.0f};       // pixels, origin bottom-left
  Vector2 deltaPosition{0.0f};  // pixels moved since the previous frame
};

enum class Key { A, D, W, S, Escape, Space, E, R, T, H, F, Slash, Backspace, Return, Up, Down, Ctrl, Count };

class Input {
 public:
  // ---- queries (valid during the frame)
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }

  bool mouseButtonDown() const { return mouseDown_; }  // pressed this frame
  bool mouseButton() const { return mouseHeld_; }      // held
  bool mouseButtonUp() const { return mouseUp_; }      // released this frame
  Vector2 mousePosition() const { return mousePos_; }  // pixels, origin bottom-left
  float mouseWheel() const { return wheel_; }          // notches this frame (+ away from user)

  // While a text field has the keyboard (textEntry()), presses and held keys
  // are its own: keyDown and key answer false for everyone else, and the
  // field reads them with textKeyDown. Releases are always seen, so a key
  // held when the field opened is let go of.
  bool keyDown(Key k) const { return !textEntry_ && keyDown_[idx(k)]; }  // pressed this frame
  bool key(Key k) const { return !textEntry_ && keyHeld_[idx(k)]; }      // held
  bool keyUp(Key k) const { return keyUp_[idx(k)]; }                     // released this frame
  // Back key: Escape or the window system's back gesture.
  bool backPressed() const { return keyDown(Key::Escape); }

  // ---- text entry
  // Text typed this frame (UTF-8), whatever has the keyboard.
  const std::string& text() const { return text_; }
  bool textEntry() const { return textEntry_; }
  // A text field that is open takes the keyboard every frame; when nothing
  // takes it for a frame (the field closed, or its screen was left) the keys
  // are everyone's again from the next one.
  void holdTextEntry() { textEntry_ = textHeld_ = true; }
  void releaseTextEntry() { textEntry_ = textHeld_ = false; }
  // Takes a key press of this frame away from the components that read later.
  void consume(Key k) { keyDown_[idx(k)] = false; }
  bool textKeyDown(Key k) const { return keyDown_[idx(k)]; }
  bool textKey(Key k) const { return keyHeld_[idx(k)]; }

  // ---- feeding (backend / scripted events), between frames
  // Clears the per-frame edges and advances touch phases (Began -> Stationary,
  // Ended touches removed). Called by the engine at the start of each frame
  // before new events are applied.
  void beginFrame();
  void touchBegin(int fingerId, Vector2 pos);
  void touchMove(int fingerId, Vector2 pos);
  void touchEnd(int fingerId, Vector2 pos);
  void mouseMove(Vector2 pos);
  void mousePress(Vector2 pos);
  void mouseRelease(Vector2 pos);
  void wheel(float notches);
  void keyPress(Key k);
  void keyRelease(Key k);
  void typeText(const std::string& utf8) { text_ += utf8; }

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  Touch* findTouch(int id);
  std::vector<Touch> touches_;
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  Vector2 mousePos_{0.0f};
  float wheel_ = 0;
  std::string text_;
  bool textEntry_ = false, textHeld_ = false;
  bool keyDown_[static_cast<size_t>(Key::Count)] = {};
  bool keyHeld_[static_cast<size_t>(Key::Count)] = {};
  bool keyUp_[static_cast<size_t>(Key::Count)] = {};
};
