#pragma once
// Close-up camera behind the main menu: shows a random planet, spinning.
// Child 0 of the camera node holds the body's surface copy, child 1 is the
// light standing for its star.
#include "platform/Component.h"

class SpaceSurface;
class SpaceObject;
class Camera;

class MainMenuCamera : public ComponentOf<MainMenuCamera> {
 public:
  static constexpr const char* kTypeName = "MainMenuCamera";
  Node* targetObject = nullptr;
  Node* parentStar = nullptr;
  SpaceSurface* targetSurface = nullptr;
  SpaceObject* shownObject = nullptr;
  bool musicPlaying = false;

  static MainMenuCamera* instance;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void LoadRandomObject();
  void ClearObject();
};
