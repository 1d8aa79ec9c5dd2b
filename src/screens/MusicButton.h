#pragma once
// The sound switch: reads the stored choice at creation and shows the "on"
// (child 0) or "off" (child 1) button for it. Its buttons call the sound
// commands and swap themselves. Full cinematic mode hides both; leaving it
// shows the one that matches the sound setting again. Without a sound
// device the switch says so ("无声音") and cannot be turned on.
#include "platform/core/Component.h"

class MusicButton : public ComponentOf<MusicButton> {
 public:
  static constexpr const char* kTypeName = "MusicButton";
  Node* buttonMusicOn = nullptr;
  Node* buttonMusicOff = nullptr;
  void awake() override;
  void update() override;

 private:
  bool markedDeaf_ = false;
};
