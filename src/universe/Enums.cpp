#include "universe/Enums.h"

const char* toString(spaceObjectType t) {
  switch (t) {
    case spaceObjectType::STAR: return "STAR";
    case spaceObjectType::PLANET: return "PLANET";
    case spaceObjectType::SATELLITE: return "SATELLITE";
    case spaceObjectType::STAR_SYSTEM: return "STAR_SYSTEM";
    case spaceObjectType::GALAXY: return "GALAXY";
    case spaceObjectType::SUPERCLUSTER: return "SUPERCLUSTER";
    case spaceObjectType::UNIVERSE: return "UNIVERSE";
    case spaceObjectType::SPACESHIP: return "SPACESHIP";
  }
  return "UNKNOWN";
}
