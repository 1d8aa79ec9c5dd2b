#include "platform/core/Input.h"

#include <algorithm>

void Input::beginFrame() {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0.0f);
  }
  mouseDown_ = mouseUp_ = false;
  wheel_ = 0;
  text_.clear();
  if (!textHeld_) textEntry_ = false;
  textHeld_ = false;
  std::fill(std::begin(keyDown_), std::end(keyDown_), false);
  std::fill(std::begin(keyUp_), std::end(keyUp_), false);
}

Touch* Input::findTouch(int id) {
  for (auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void Input::touchBegin(int id, Vector2 pos) {
  if (Touch* t = findTouch(id)) {
    t->phase = TouchPhase::Began;
    t->position = pos;
    t->deltaPosition = Vector2(0.0f);
    return;
  }
  touches_.push_back(Touch{id, TouchPhase::Began, pos, Vector2(0.0f)});
}

void Input::touchMove(int id, Vector2 pos) {
  Touch* t = findTouch(id);
  // A finger that lifted this frame stays Ended until the next frame.
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  t->deltaPosition += pos - t->position;
  t->position = pos;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchEnd(int id, Vector2 pos) {
  Touch* t = findTouch(id);
  if (!t) return;
  t->deltaPosition += pos - t->position;
  t->position = pos;
  t->phase = TouchPhase::Ended;
}

void Input::mouseMove(Vector2 pos) { mousePos_ = pos; }
void Input::mousePress(Vector2 pos) {
  mousePos_ = pos;
  mouseDown_ = true;
  mouseHeld_ = true;
}
void Input::mouseRelease(Vector2 pos) {
  mousePos_ = pos;
  mouseUp_ = true;
  mouseHeld_ = false;
}
void Input::wheel(float notches) { wheel_ += notches; }
void Input::keyPress(Key k) {
  if (!keyHeld_[idx(k)]) keyDown_[idx(k)] = true;
  keyHeld_[idx(k)] = true;
}
void Input::keyRelease(Key k) {
  keyHeld_[idx(k)] = false;
  keyUp_[idx(k)] = true;
}
