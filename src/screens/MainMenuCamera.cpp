#include "screens/MainMenuCamera.h"

#include "platform/core/Backend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "screens/CloseUpView.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(MainMenuCamera);

MainMenuCamera* MainMenuCamera::instance = nullptr;

void MainMenuCamera::awake() {
  instance = this;
  Universe::mainMenuCamera = node();
  Universe::mainMenuCameraComponent = node()->getComponent<Camera>();
  targetObject = node()->child(0);
  parentStar = node()->child(1);
  if (parentStar) parentStarHome = parentStar->localPosition();
  node()->setActive(false);
}

void MainMenuCamera::onDestroy() {
  if (instance == this) instance = nullptr;
}

void MainMenuCamera::LoadRandomObject() {
  SpaceObject* body = Universe::getRandomPlanet();
  if (!body || !targetObject) return;
  shownObject = body;
  targetObject->setLocalRotation(Quaternion(1, 0, 0, 0));
  targetSurface =
      CloseUpView::place(body->getSurfaceInstance(), targetObject, node()->layer, body, parentStar,
                         parentStarHome);
  if (parentStar) parentStar->setActive(true);
}

void MainMenuCamera::destroyInstance() {
  if (!targetObject) return;
  // Freed now rather than when the cache needs room: the next screen's
  // first frame would otherwise hold both.
  Engine::get().backend().release(*targetObject);
  CloseUpView::clear(targetObject);
  targetSurface = nullptr;
}

void MainMenuCamera::ClearObject() {
  destroyInstance();
  shownObject = nullptr;
  hiddenObject_ = nullptr;
  if (targetObject) targetObject->rotate(Vector3(0, -200.0f, 0));
}

void MainMenuCamera::HideObject() {
  if (!shownObject) return;
  hiddenObject_ = shownObject;
  destroyInstance();
  shownObject = nullptr;
}

void MainMenuCamera::ShowObjectAgain() {
  SpaceObject* body = hiddenObject_;
  hiddenObject_ = nullptr;
  if (!body || shownObject || !targetObject) return;
  shownObject = body;
  targetSurface =
      CloseUpView::place(body->getSurfaceInstance(), targetObject, node()->layer, body, parentStar,
                         parentStarHome);
}

void MainMenuCamera::read(FieldReader& r) {
  r.read("landscapeOffset", landscapeOffset);
  r.read("portraitOffset", portraitOffset);
}

void MainMenuCamera::update() {
  CloseUpView::placeHolder(targetObject, landscapeOffset, portraitOffset);
  if (!Globals.mainScreenView) CloseUpView::animate(targetSurface);
  CloseUpView::updateMusic(node());
}
