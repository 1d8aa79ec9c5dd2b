#pragma once
// Small null-safe accessors on the stage nodes of a craft's model, shared by
// its assembly and its flight animation.
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "spacecraft/SpaceshipComponent.h"

namespace stage_nodes {
inline SpaceshipComponent* rec(const Node* n) { return n ? n->getComponent<SpaceshipComponent>() : nullptr; }
inline float len(const SpaceshipComponent* c) { return c ? c->length : 0.0f; }
inline float dia(const SpaceshipComponent* c) { return c ? c->diameter : 0.0f; }
inline void place(Node* n, const Vector3& p) {
  if (n) n->setLocalPosition(p);
}
inline void turnAboutOwn(Node* n, const Vector3& axis, float degrees) {
  if (n) n->setLocalRotation(n->localRotation() * Math::angleAxis(degrees, axis));
}
}  // namespace stage_nodes
