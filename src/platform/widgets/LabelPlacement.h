#pragma once
// Keeps the 3D name labels seen by the camera on its node readable: a label
// whose text would fall on a visible part of the interface (WidgetRects) is
// not drawn, and of labels that would overlap each other only the one of
// higher priority, or at equal priority the nearer, stays (one already
// showing counts a fifth nearer, so two names do not take turns); the others
// fade
// out over a few frames (and back in when the place is free again). A label
// never seen before appears as it is decided, without a fade, so the first
// frame of a view is complete. Labels keep the place and text their own
// components give them; only their opacity (TextLabel::fade) is set here.
//
// Runs after every update of the frame, once the labels are placed.
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/widgets/RectTransform.h"

class TextLabel;

class LabelPlacement : public ComponentOf<LabelPlacement> {
 public:
  static constexpr const char* kTypeName = "LabelPlacement";
  // Seconds a label takes to fade fully in or out.
  static constexpr float kFadeSeconds = 0.3f;
  // Pixels kept free around a label's text.
  static constexpr float kMargin = 3.0f;

  struct Placed {
    const TextLabel* label;
    Rect rect;  // screen pixels, origin bottom-left, margin included
  };
  // Labels this frame whose target is to be shown, with their rectangles.
  const std::vector<Placed>& shown() const { return shown_; }

  void lateUpdate() override;
  void onDestroy() override;

 private:
  struct State {
    float fade = 0;
    unsigned frame = 0;
  };
  std::unordered_map<const TextLabel*, State> states_;
  std::vector<Placed> shown_;
  unsigned frame_ = 0;
};
