#pragma once
// Close-up camera of the object information screen: shows the camera
// target's surface, spinning. Child 0 holds the copy, child 1 the light
// standing for the body's star (hidden for a star, which shines itself).
#include <memory>

#include "platform/Component.h"

class SpaceSurface;
class Camera;

class ObjectInfoCamera : public ComponentOf<ObjectInfoCamera> {
 public:
  static constexpr const char* kTypeName = "ObjectInfoCamera";
  Node* targetObject = nullptr;
  Node* parentStar = nullptr;
  SpaceSurface* targetSurface = nullptr;
  bool musicPlaying = false;

  static ObjectInfoCamera* instance;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void LoadObject(std::unique_ptr<Node> target);
  void ClearObject();
};
