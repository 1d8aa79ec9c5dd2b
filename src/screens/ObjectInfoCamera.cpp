#include "screens/ObjectInfoCamera.h"

#include "camera/SpaceCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "screens/CloseUpView.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(ObjectInfoCamera);

ObjectInfoCamera* ObjectInfoCamera::instance = nullptr;

void ObjectInfoCamera::awake() {
  instance = this;
  Universe::objectInfoCamera = node();
  Universe::objectInfoCameraComponent = node()->getComponent<Camera>();
  targetObject = node()->child(0);
  parentStar = node()->child(1);
  if (parentStar) parentStarHome = parentStar->localPosition();
  node()->setActive(false);
}

void ObjectInfoCamera::onDestroy() {
  if (instance == this) instance = nullptr;
}

void ObjectInfoCamera::LoadObject(std::unique_ptr<Node> target) {
  SpaceCamera* cam = Universe::spaceCameraComponent;
  SpaceObject* body = cam ? cam->targetComponent : nullptr;
  CloseUpView::clear(targetObject);
  targetSurface = CloseUpView::place(std::move(target), targetObject, node()->layer, body, parentStar,
                                     parentStarHome);
  if (parentStar) parentStar->setActive(!body || body->objectType != spaceObjectType::STAR);
}

void ObjectInfoCamera::ClearObject() {
  CloseUpView::clear(targetObject);
  targetSurface = nullptr;
}

void ObjectInfoCamera::read(FieldReader& r) {
  r.read("landscapeOffset", landscapeOffset);
  r.read("portraitOffset", portraitOffset);
}

void ObjectInfoCamera::update() {
  CloseUpView::placeHolder(targetObject, landscapeOffset, portraitOffset);
  CloseUpView::animate(targetSurface);
  CloseUpView::updateMusic(node());
}
