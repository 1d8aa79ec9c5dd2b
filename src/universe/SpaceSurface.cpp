#include "universe/SpaceSurface.h"

#include "platform/ComponentRegistry.h"
#include "platform/Node.h"
#include "universe/SpaceObject.h"

REGISTER_COMPONENT(SpaceSurface);

void SpaceSurface::init(SpaceObject* owner) {
  spaceObject = owner;
  if (owner && owner->radius > 0 && node()) node()->setLocalScale(node()->localScale() * owner->radius);
}
