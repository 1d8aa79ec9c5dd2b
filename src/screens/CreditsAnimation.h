#pragma once
// Endless scrolling credits: the block rises steadily; once past the top it
// starts again from just below the panel. Each time the panel is opened the
// block starts with its first line already near the top, so the screen is
// never blank while the text would be rising into view.
//
// Heights are in 1/360 of the distance from the bottom of the panel to where
// the block (hanging from its top edge) has left the top, so the scroll covers
// the panel at any window size.
#include <cstdint>

#include "platform/core/Component.h"

class CreditsAnimation : public ComponentOf<CreditsAnimation> {
 public:
  static constexpr const char* kTypeName = "CreditsAnimation";
  static constexpr float kStartHeight = -20.0f;
  static constexpr float kEndHeight = 360.0f;
  static constexpr float kSpeed = 5.0f;  // height units per second

  Node* creditsObject = nullptr;
  float height = kStartHeight;

  void awake() override;
  void update() override;

 private:
  void place();
  // The height at which the block's first line shows near the top of its panel.
  float openingHeight() const;
  uint64_t lastFrame_ = ~uint64_t{0};
};
