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
  // Kepler's equation E - e sin E = M: first-order start, then exactly 6
  // Newton steps (cheap enough per frame). e = 0 (or NaN) returns M + e sin M.
  static double calculateEccentricAnomaly(double meanAnomaly, double eccentricity);
  // Hill sphere of targetObject around parentObject: a (1 - e) (m / 3M)^(1/3),
  // at least 1.1 radii and, except for stars, at most 240 radii.
  static double calculateHillSphere(const SpaceObject* parentObject, const SpaceObject* targetObject);
  // Same without the upper cap and at least 1.4 radii (Lagrange points, free flight).
  static double calculateRealHillSphere(const SpaceObject* parentObject, const SpaceObject* targetObject);
  // Black-body colour of a photosphere at `temperature` K seen with a Doppler factor.
  static Color getStarColor(float temperature, float dopplerShift);
  // Brightness correction (magnitudes) for a spectral peak parameter; 0 at 600.
  static float calculateMagnitudeCorrection(float fpeak);

  // ===== orbital and astronomical formulas (UtilsFormulas.cpp)

  // ===== display formatting (UtilsFormat.cpp)
};
