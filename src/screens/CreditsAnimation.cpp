#include "screens/CreditsAnimation.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/widgets/RectTransform.h"
#include "universe/Globals.h"

REGISTER_COMPONENT(CreditsAnimation);

void CreditsAnimation::awake() {
  creditsObject = node();
  height = kStartHeight;
  place();
}

void CreditsAnimation::update() {
  // Not updated last frame: the panel has just been opened.
  const uint64_t frame = Engine::get().frameCount();
  if (frame != lastFrame_ + 1) height = openingHeight();
  lastFrame_ = frame;
  height += kSpeed / std::max(Globals.fps, 1.0f);
  if (height > kEndHeight) height = kStartHeight;
  place();
}

float CreditsAnimation::openingHeight() const {
  const auto* rect = creditsObject ? creditsObject->getComponent<RectTransform>() : nullptr;
  const Node* parent = creditsObject ? creditsObject->parent() : nullptr;
  if (!rect || !parent) return kStartHeight;
  const RectFrame f = frameOf(parent);
  if (!(f.scale.y > 0)) return kStartHeight;
  const float parentHeight = f.rect.height / f.scale.y;
  // The block hangs from its top edge: that edge a tenth below the panel's top.
  return 0.9f * parentHeight * kEndHeight / (parentHeight + rect->sizeDelta.y);
}

void CreditsAnimation::place() {
  auto* rect = creditsObject->getComponent<RectTransform>();
  if (!rect) {
    Vector3 p = creditsObject->localPosition();
    p.y = height;
    creditsObject->setLocalPosition(p);
    return;
  }
  const Node* parent = creditsObject->parent();
  float parentHeight = kEndHeight;
  if (parent) {
    const RectFrame f = frameOf(parent);
    if (f.scale.y > 0) parentHeight = f.rect.height / f.scale.y;
  }
  // The full height runs from just below the panel to where the block's
  // bottom edge (the node hangs from its top edge) has left the top.
  rect->anchoredPosition.y = height * (parentHeight + rect->sizeDelta.y) / kEndHeight;
}
