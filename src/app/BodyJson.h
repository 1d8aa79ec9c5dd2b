#pragma once
// The fields that name a body in the JSON output of the command line
// (bodies, positions): names, kind and the four hierarchy numbers.
#include <nlohmann/json.hpp>

#include "universe/Enums.h"
#include "universe/SpaceObject.h"

inline nlohmann::json bodyIdentityJson(const SpaceObject* so) {
  return {
      {"name", so->englishName()},
      {"display", so->displayName()},
      {"type", toString(so->objectType)},
      {"system", so->solarSystemIndex()},
      {"star", so->starIndex()},
      {"planet", so->planetIndex()},
      {"moon", so->satelliteIndex()},
  };
}
