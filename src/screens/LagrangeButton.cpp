#include "screens/LagrangeButton.h"

#include "camera/SpaceCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "screens/LagrangePointMarkers.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(LagrangeButton);

namespace {
SpaceObject* planetOrMoonTarget() {
  const SpaceCamera* cam = Universe::spaceCameraComponent;
  SpaceObject* t = cam ? cam->targetComponent : nullptr;
  return t && (t->objectType == spaceObjectType::PLANET || t->objectType == spaceObjectType::SATELLITE) ? t : nullptr;
}
}  // namespace

void LagrangeButton::awake() {
  buttonLagrangePoints = node()->child(0);
  buttonLagrangeSelection = node()->child(1);
  buttonBack = node()->childCount() > 2 ? node()->child(2) : nullptr;
  Node* label = buttonLagrangeSelection ? buttonLagrangeSelection->child(0) : nullptr;
  textLagrangePoint = label ? label->getComponent<Text>() : nullptr;
  for (Node* n : {buttonLagrangePoints, buttonLagrangeSelection}) {
    if (Button* b = n ? n->getComponent<Button>() : nullptr) b->onClick.addListener([this] { click(); });
  }
  if (Button* b = buttonBack ? buttonBack->getComponent<Button>() : nullptr) b->onClick.addListener([this] { back(); });
}

void LagrangeButton::update() {
  // The points are drawn under the universe node, once it exists.
  if (!markers_ && Universe::observableUniverse)
    markers_ = Universe::observableUniverse->addChild("Lagrange Points")->addComponent<LagrangePointMarkers>();
  SpaceObject* target = planetOrMoonTarget();
  if (target != shownFor_) shownFor_ = nullptr;  // another body (or none): its points go
  if (markers_) markers_->body = shownFor_;
  if (!target) {
    for (Node* n : {buttonLagrangePoints, buttonLagrangeSelection, buttonBack})
      if (n) n->setActive(false);
    Globals.selectedLagrangePoint = LagrangePoint::None;
    return;
  }
  const bool inactive = Globals.cinematicModeStatus == CinematicModeStatus::Inactive;
  const bool selected = Globals.selectedLagrangePoint != LagrangePoint::None;
  if (buttonLagrangePoints) buttonLagrangePoints->setActive(inactive && !selected);
  if (buttonLagrangeSelection) buttonLagrangeSelection->setActive(inactive && selected);
  if (buttonBack) buttonBack->setActive(inactive && shownFor_);
  if (selected && textLagrangePoint) {
    const char* names[] = {"", "L1", "L2", "L3", "L4", "L5"};
    textLagrangePoint->text = names[static_cast<int>(Globals.selectedLagrangePoint) % 6];
  }
}

void LagrangeButton::click() {
  SpaceObject* target = planetOrMoonTarget();
  if (!target) return;
  if (shownFor_ != target) {
    shownFor_ = target;
    savedScale_ = Globals.Scale;
    if (const SpaceCamera* cam = Universe::spaceCameraComponent) {
      savedAzimuth_ = cam->angle_az;
      savedAltitude_ = cam->angle_alt;
    }
  }
  const int next = static_cast<int>(Globals.selectedLagrangePoint) % 5 + 1;
  Globals.selectedLagrangePoint = static_cast<LagrangePoint>(next);
}

void LagrangeButton::back() {
  Globals.selectedLagrangePoint = LagrangePoint::None;
  if (shownFor_ && planetOrMoonTarget() == shownFor_) {
    if (savedScale_ > 0) Globals.Scale = savedScale_;
    if (SpaceCamera* cam = Universe::spaceCameraComponent) {
      cam->angle_az = savedAzimuth_;
      cam->angle_alt = savedAltitude_;
    }
  }
  shownFor_ = nullptr;
  if (markers_) markers_->body = nullptr;
}
