#include "universe/SpaceSurface.h"

#include "platform/ComponentRegistry.h"

REGISTER_COMPONENT(SpaceSurface);
