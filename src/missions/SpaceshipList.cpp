#include "missions/SpaceshipList.h"

#include "platform/ComponentRegistry.h"

REGISTER_COMPONENT(SpaceshipList);
