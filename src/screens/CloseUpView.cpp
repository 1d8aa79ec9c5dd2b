#include "screens/CloseUpView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "screens/Music.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/SpaceSurface.h"

namespace {
constexpr float kCloseUpRadius = 3.5f;
}  // namespace

void CloseUpView::upright(Node* copy, const SpaceObject* body) {
  // The sky leans a body's axis by its own tilt and by its orbit's plane: a
  // planet of another star whose orbit we see edge-on lies on its side there
  // (its bands run from pole to pole across the view), and a close-up would
  // show a giant nearly pole-on. The close-up shows the body leaning by its
  // own tilt only, in the direction the sky leans it.
  if (!copy || !body) return;
  const glm::dvec3 up(0, 1, 0);
  const glm::dvec3 axis = glm::normalize(glm::dquat(copy->rotation()) * up);
  const double lean = std::acos(std::clamp(glm::dot(axis, up), -1.0, 1.0));
  // The body's tilt is kept from its orbit's: what the orbit's plane adds is
  // taken off.
  const double own = std::min(std::fabs(body->axialTilt - body->inclination), glm::pi<double>());
  constexpr double kSlack = 20.0 * 0.017453292519943295;
  const glm::dvec3 across = glm::cross(up, axis);
  if (lean - own <= kSlack || glm::length(across) < 1e-9) return;
  const glm::dquat back = glm::angleAxis(-(lean - own), glm::normalize(across));
  copy->setRotation(Quaternion(back * glm::dquat(copy->rotation())));
}

void CloseUpView::faceTheLight(Node* copy, const SpaceObject* body, Node* star, const Node* eye) {
  // The copy keeps the turn of the body's own surface, so the face its star
  // lights now in the sky is known: it is turned about its axis to face the
  // close-up's light, which stands on the viewer's side. The close-up then
  // shows the day side the sky has at this hour rather than a night side.
  if (!copy || !body || !star || !body->surfaceObject || !body->parentStar || !body->parentStar->node() ||
      !body->node())
    return;
  const glm::dvec3 toStar =
      glm::dvec3(body->parentStar->node()->position()) - glm::dvec3(body->node()->position());
  const glm::dvec3 toLight = glm::dvec3(star->position()) - glm::dvec3(copy->position());
  if (glm::length(toStar) <= 0.0 || glm::length(toLight) <= 0.0) return;
  // Both in the surface's own frame (the copy and the body's surface share it).
  const glm::dvec3 sun = glm::inverse(glm::dquat(body->surfaceObject->rotation())) * glm::normalize(toStar);
  const glm::dvec3 lamp = glm::inverse(glm::dquat(copy->rotation())) * glm::normalize(toLight);
  if (std::hypot(sun.x, sun.z) < 1e-6 || std::hypot(lamp.x, lamp.z) < 1e-6) return;  // along the axis
  // A turn by a about the surface's y axis adds a to atan2(x, z).
  const double a = std::atan2(lamp.x, lamp.z) - std::atan2(sun.x, sun.z);
  copy->setLocalRotation(copy->localRotation() *
                         Quaternion(glm::angleAxis(static_cast<float>(a), Vector3(0, 1, 0))));
  // The light on the eye's side of the equator (mirrored through it, which
  // keeps the turn just found).
  if (!eye) return;
  const glm::dvec3 centre(copy->position());
  const glm::dvec3 axis = glm::normalize(glm::dquat(copy->rotation()) * glm::dvec3(0, 1, 0));
  const glm::dvec3 toEye = glm::dvec3(eye->position()) - centre;
  if (glm::dot(toLight, axis) * glm::dot(toEye, axis) < 0.0)
    star->setPosition(Vector3(centre + toLight - 2.0 * glm::dot(toLight, axis) * axis));
}

SpaceSurface* CloseUpView::place(std::unique_ptr<Node> instance, Node* holder, int layer, SpaceObject* body,
                                 Node* star, const Vector3& starHome) {
  if (!instance || !holder) return nullptr;
  if (star) star->setLocalPosition(starHome);  // where the scene put it, before this body moves it
  Node* copy = holder->adoptChild(std::move(instance));
  copy->setActive(true);
  Engine::get().awakeTree(copy);
  SpaceSurface* surface = copy->getComponent<SpaceSurface>();
  if (surface) {
    surface->initObjectInfo(layer, body, star);
    upright(copy, body);
    // A ringed planet is lit from the side of its rings the camera sees.
    faceTheLight(copy, body, star, surface->ring ? holder->parent() : nullptr);
    // The close-up set-up sizes planets to the close-up radius but leaves
    // stars at a fixed small scale: the holder makes up the difference so
    // that every body fills the same part of the view.
    const float r = 0.5f * copy->localScale().x;
    holder->setLocalScale(r > 0 ? kCloseUpRadius / r : 1.0f);
    return surface;
  }
  // A surface without its component (a bare mesh): a unit-diameter sphere
  // shown with the close-up radius.
  holder->setLocalScale(1.0f);
  copy->setLayerRecursively(layer);
  copy->setLocalPosition(Vector3(0.0f));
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
  if (surface) surface->AnimateObjectInfo();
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
