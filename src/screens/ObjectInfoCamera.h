#pragma once
// Close-up camera of the object information screen: shows the camera
// target's surface, spinning. Child 0 holds the copy, child 1 the light
// standing for the body's star (hidden for a star, which shines itself).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SpaceSurface;
class Camera;

class ObjectInfoCamera : public ComponentOf<ObjectInfoCamera> {
 public:
  static constexpr const char* kTypeName = "ObjectInfoCamera";
  Node* targetObject = nullptr;
  Node* parentStar = nullptr;
  Vector3 parentStarHome{0.0f};  // its local position in the scene
  SpaceSurface* targetSurface = nullptr;
  // Where the body sits in front of the camera on a wide and on a tall
  // window (beside the menu or data sheet, or above it).
  Vector3 landscapeOffset{3.5f, 0.0f, 16.0f};
  Vector3 portraitOffset{0.0f, 3.2f, 22.0f};

  static ObjectInfoCamera* instance;

  void awake() override;
  void update() override;
  void read(FieldReader& r) override;
  void onDestroy() override;

  void LoadObject(std::unique_ptr<Node> target);
  void ClearObject();
};
