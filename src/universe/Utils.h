#pragma once
// Static formulas shared across the program. Sections are kept apart by topic:
// body formulas (Kepler, Hill spheres, star colour), orbital formulas (transfer
// times, launch windows, temperatures, smoothing) and display formatting.
#include <cstdint>
#include <string>

#include "platform/Math.h"

class SpaceObject;

struct Utils {
  // ===== body formulas (SpaceObject.cpp / UtilsBody.cpp)

  // ===== orbital and astronomical formulas (UtilsFormulas.cpp)

  // ===== display formatting (UtilsFormat.cpp)
};
