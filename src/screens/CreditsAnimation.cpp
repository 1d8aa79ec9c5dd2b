#include "screens/CreditsAnimation.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "universe/Globals.h"

REGISTER_COMPONENT(CreditsAnimation);

void CreditsAnimation::awake() {
  creditsObject = node();
  height = kStartHeight;
  place();
}

void CreditsAnimation::update() {
  height += kSpeed / std::max(Globals.fps, 1.0f);
  if (height > kEndHeight) height = kStartHeight;
  place();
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
  const float parentHeight = parent ? frameOf(parent).rect.height / frameOf(parent).scale.y : 360.0f;
  rect->anchoredPosition.y = height * parentHeight / kEndHeight;
}
