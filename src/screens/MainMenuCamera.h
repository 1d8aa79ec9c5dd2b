#pragma once
// Close-up camera behind the main menu: shows a random planet, spinning.
// Child 0 of the camera node holds the body's surface copy, child 1 is the
// light standing for its star.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SpaceSurface;
class SpaceObject;
class Camera;

class MainMenuCamera : public ComponentOf<MainMenuCamera> {
 public:
  static constexpr const char* kTypeName = "MainMenuCamera";
  Node* targetObject = nullptr;
  Node* parentStar = nullptr;
  Vector3 parentStarHome{0.0f};  // its local position in the scene
  SpaceSurface* targetSurface = nullptr;
  SpaceObject* shownObject = nullptr;
  // Where the body sits in front of the camera on a wide and on a tall
  // window (beside the menu or data sheet, or above it).
  Vector3 landscapeOffset{3.5f, 0.0f, 16.0f};
  Vector3 portraitOffset{0.0f, 3.2f, 22.0f};

  static MainMenuCamera* instance;

  void awake() override;
  void update() override;
  void read(FieldReader& r) override;
  void onDestroy() override;

  void LoadRandomObject();
  void ClearObject();
  // Leaving the menu for the universe: the body's copy goes with what was
  // made to draw it (a baked surface, its maps), so the universe's first
  // frames do not carry the menu's as well. The menu shows the same body
  // again when it comes back (ShowObjectAgain).
  void HideObject();
  void ShowObjectAgain();

 private:
  void destroyInstance();
  SpaceObject* hiddenObject_ = nullptr;
};
