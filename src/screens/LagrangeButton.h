#pragma once
// Steps the camera through the five Lagrange points of the target planet or
// moon: child 0 offers the points, child 1 shows the one selected ("L1" ..
// "L5" in the text of its child 0). From the first press on, the five points
// are drawn with their names (LagrangePointMarkers) until child 2, "返回",
// brings the view back to the body as it was before, or the target changes;
// zooming or turning the camera leaves a point but keeps them drawn, so the
// user can step back and see all five. Nothing for other targets.
#include "platform/core/Component.h"

class LagrangePointMarkers;
class SpaceObject;
class Text;

class LagrangeButton : public ComponentOf<LagrangeButton> {
 public:
  static constexpr const char* kTypeName = "LagrangeButton";
  Node* buttonLagrangePoints = nullptr;
  Node* buttonLagrangeSelection = nullptr;
  Node* buttonBack = nullptr;
  Text* textLagrangePoint = nullptr;

  void awake() override;
  void update() override;
  // None -> L1 -> ... -> L5 -> L1; only the camera's own input returns it to None.
  void click();
  // Points off, the camera back where it was before the first press.
  void back();

  // The body whose points are drawn, or nullptr.
  const SpaceObject* pointsShownFor() const { return shownFor_; }
  LagrangePointMarkers* markers() const { return markers_; }

 private:
  SpaceObject* shownFor_ = nullptr;
  LagrangePointMarkers* markers_ = nullptr;
  // The view before the points were shown.
  float savedScale_ = 0, savedAzimuth_ = 0, savedAltitude_ = 0;
};
