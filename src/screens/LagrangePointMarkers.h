#pragma once
// The five Lagrange points of a planet or moon, drawn while the user looks at
// them (LagrangeButton switches them on and off): a point of light at each,
// named "L1" to "L5" by a label that keeps one size on screen and gives way
// to other labels where they overlap, as the bodies' names do. The points are
// placed every frame in the universe frame (metres, under the universe node)
// from the body's own orbit, so they follow it and the floating origin.
#include <array>

#include "platform/core/Component.h"

class Node;
class SpaceObject;

class LagrangePointMarkers : public ComponentOf<LagrangePointMarkers> {
 public:
  static constexpr const char* kTypeName = "LagrangePointMarkers";
  // Marker size per unit of distance from the camera, as a craft's marker.
  static constexpr float kScreenSize = 0.09f;
  // Labels rank above every body but the camera's target.
  static constexpr float kLabelPriority = 5.0f;

  // The body whose points are drawn; nullptr draws none.
  SpaceObject* body = nullptr;

  void update() override;
  // Point k (1..5) and its label (nullptr before the first frame).
  Node* point(int k) const { return k >= 1 && k <= 5 ? points_[static_cast<size_t>(k - 1)] : nullptr; }
  Node* label(int k) const { return k >= 1 && k <= 5 ? labels_[static_cast<size_t>(k - 1)] : nullptr; }

 private:
  void build();
  void hideAll();
  std::array<Node*, 5> points_{};
  std::array<Node*, 5> labels_{};
};
