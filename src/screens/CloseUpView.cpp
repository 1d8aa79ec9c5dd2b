#include "screens/CloseUpView.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "screens/Music.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/SpaceSurface.h"

namespace {
// The surface component gains its close-up operations with the surface
// work; until then the copy is scaled and spun here in the same way.
template <class S>
concept HasObjectInfo = requires(S& s, SpaceObject* o, Node* n) {
  s.initObjectInfo(0, o, n);
  s.AnimateObjectInfo();
};

constexpr float kCloseUpRadius = 3.5f;

// Templates, so that the branch the surface cannot take is never compiled.
template <class S>
bool initCopy(S* surface, int layer, SpaceObject* body, Node* star) {
  if constexpr (HasObjectInfo<S>) {
    if (!surface) return false;
    surface->initObjectInfo(layer, body, star);
    return true;
  } else {
    (void)surface, (void)layer, (void)body, (void)star;
    return false;
  }
}

template <class S>
void spin(S* surface) {
  if constexpr (HasObjectInfo<S>) {
    surface->AnimateObjectInfo();
  } else {
    const float fps = Globals.fps > 1 ? Globals.fps : 1;
    surface->node()->rotate(Vector3(0, -6.0f / fps, 0));
  }
}
}  // namespace

SpaceSurface* CloseUpView::place(std::unique_ptr<Node> instance, Node* holder, int layer, SpaceObject* body,
                                 Node* star) {
  if (!instance || !holder) return nullptr;
  Node* copy = holder->adoptChild(std::move(instance));
  copy->setActive(true);
  Engine::get().awakeTree(copy);
  SpaceSurface* surface = copy->getComponent<SpaceSurface>();
  if (initCopy(surface, layer, body, star)) {
    // The close-up set-up sizes planets to the close-up radius but leaves
    // stars at a fixed small scale: the holder makes up the difference so
    // that every body fills the same part of the view.
    const float r = 0.5f * copy->localScale().x;
    holder->setLocalScale(r > 0 ? kCloseUpRadius / r : 1.0f);
    return surface;
  }
  holder->setLocalScale(1.0f);
  copy->setLayerRecursively(layer);
  copy->setLocalPosition(Vector3(0.0f));
  // A unit-diameter sphere shown with the close-up radius, whatever scale the
  // body's surface has in the universe.
  copy->setLocalScale(2.0f * kCloseUpRadius);
  copy->setLocalRotation(Quaternion(1, 0, 0, 0));
  return surface;
}

void CloseUpView::placeHolder(Node* holder, const Vector3& landscape, const Vector3& portrait) {
  if (!holder) return;
  const Engine& e = Engine::get();
  holder->setLocalPosition(e.screenWidth() >= e.screenHeight() ? landscape : portrait);
}

void CloseUpView::animate(SpaceSurface* surface) {
  if (!surface) return;
  spin(surface);
}

void CloseUpView::clear(Node* holder) {
  if (!holder) return;
  for (int i = holder->childCount() - 1; i >= 0; --i) holder->child(i)->destroy();
}

void CloseUpView::updateMusic(Node* camera) {
  const bool playing = Music::playing(camera);
  if (Globals.soundEnabled && !playing)
    Music::play(camera);
  else if (!Globals.soundEnabled && playing)
    Music::stop(camera);
}
