#include "screens/LagrangePointMarkers.h"

#include <cmath>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

REGISTER_COMPONENT(LagrangePointMarkers);

namespace {
const Color kPointColour(1.0f, 0.85f, 0.3f, 1.0f);
// Label height per metre of distance from the camera, as a moon's name.
constexpr float kLabelSize = 0.01f;

void enable(Node* n, bool on) {
  if (!n) return;
  if (auto* s = n->getComponent<Sprite>()) s->setEnabled(on);
  if (auto* t = n->getComponent<TextLabel>()) t->setEnabled(on);
}
}  // namespace

void LagrangePointMarkers::build() {
  for (int k = 1; k <= 5; ++k) {
    const char* const names[] = {"L1", "L2", "L3", "L4", "L5"};
    const std::string name = names[k - 1];
    Node* p = node()->addChild(name);
    auto* dot = p->addComponent<Sprite>();
    dot->color = kPointColour;
    Node* l = node()->addChild(std::string(names[k - 1]).append(" Label"));
    auto* text = l->addComponent<TextLabel>();
    text->text = name;
    text->anchor = TextAnchor::MiddleCenter;
    text->color = kPointColour;
    text->fontSize = 30;
    text->priority = kLabelPriority;
    points_[static_cast<size_t>(k - 1)] = p;
    labels_[static_cast<size_t>(k - 1)] = l;
  }
}

void LagrangePointMarkers::hideAll() {
  for (Node* n : points_) enable(n, false);
  for (Node* n : labels_) enable(n, false);
}

void LagrangePointMarkers::update() {
  if (!points_[0]) build();
  const Node* eye = Universe::mainCamera;
  const Node* b = body ? body->node() : nullptr;
  if (!b || !eye || !(Globals.Scale > 0) || Globals.cinematicModeStatus != CinematicModeStatus::Inactive ||
      (body->objectType != spaceObjectType::PLANET && body->objectType != spaceObjectType::SATELLITE))
    return hideAll();
  // Metres from the camera to the body: a point the camera stands on (or
  // next to) is not drawn, its marker would cover the whole view.
  const float bodyDistance = glm::length(b->position() - eye->position()) / Globals.Scale;
  for (int k = 1; k <= 5; ++k) {
    Node* p = points_[static_cast<size_t>(k - 1)];
    Node* l = labels_[static_cast<size_t>(k - 1)];
    const Vector3 at = b->localPosition() + body->getLagrangePoint(k);
    p->setLocalPosition(at);
    const float metres = glm::length(p->position() - eye->position()) / Globals.Scale;
    const bool show = std::isfinite(metres) && metres > 1e-3f * bodyDistance;
    enable(p, show);
    enable(l, show);
    if (!show) continue;
    p->setRotation(eye->rotation());
    p->setLocalScale(Vector3(kScreenSize * metres));
    // The name stands on the far side of the point as seen from the body, so
    // that it keeps clear of the body's own name below the body.
    const Vector3 L = body->getLagrangePoint(k);
    const Vector3 f = eye->forward();
    Vector3 away = L - glm::dot(L, f) * f;
    const float across = glm::length(away);
    away = across > 1e-3f * glm::length(L) ? away / across : -eye->up();
    l->setRotation(eye->rotation());
    l->setLocalPosition(at + away * (0.028f * metres));
    l->setLocalScale(Vector3(kLabelSize * metres));
  }
}
