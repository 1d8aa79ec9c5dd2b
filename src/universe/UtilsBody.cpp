// Body formulas: Kepler's equation, Hill spheres, black-body star colour and
// the magnitude correction for a star's colour temperature.
#include <cmath>

#include "universe/Enums.h"
#include "universe/SpaceObject.h"
#include "universe/Utils.h"

double Utils::calculateEccentricAnomaly(double meanAnomaly, double eccentricity) {
  double E = meanAnomaly + eccentricity * std::sin(meanAnomaly);
  if (eccentricity == 0.0 || std::isnan(eccentricity)) return E;
  // A fixed number of steps keeps the cost predictable per frame; from the
  // first-order start this converges for every closed orbit we draw.
  for (int i = 0; i < 6; ++i)
    E = E - (E - eccentricity * std::sin(E) - meanAnomaly) / (1.0 - eccentricity * std::cos(E));
  return E;
}

namespace {
double hillBase(const SpaceObject* parentObject, const SpaceObject* targetObject) {
  double q = std::pow(static_cast<double>(targetObject->mass) / (static_cast<double>(parentObject->mass) * 3.0),
                      1.0 / 3.0);
  return targetObject->semimajorAxis * (1.0 - targetObject->eccentricity) * q;
}
}  // namespace

double Utils::calculateHillSphere(const SpaceObject* parentObject, const SpaceObject* targetObject) {
  double h = hillBase(parentObject, targetObject);
  double minimum = 1.1 * static_cast<double>(targetObject->radius);
  if (h < minimum) h = minimum;
  if (targetObject->objectType != spaceObjectType::STAR) {
    float maximum = 240.0f * targetObject->radius;
    if (h > maximum) h = maximum;
  }
  return h;
}

double Utils::calculateRealHillSphere(const SpaceObject* parentObject, const SpaceObject* targetObject) {
  double h = hillBase(parentObject, targetObject);
  double minimum = 1.4 * static_cast<double>(targetObject->radius);
  return h < minimum ? minimum : h;
}

Color Utils::getStarColor(float temperature, float dopplerShift) {
  const float t = temperature * 0.10352f * dopplerShift;
  float red, green, blue;

  if (t < 650.0f) red = 255.0f;
  else if (t < 1000.0f) red = 255.0f - 70.0f * (t - 650.0f) / 350.0f;
  else if (t < 5000.0f) red = 185.0f - 40.0f * (t - 1000.0f) / 4000.0f;
  else red = 144.0f;

  if (t < 650.0f && t > 500.0f) green = 250.0f - 15.0f * (650.0f - t) / 150.0f;
  else if (t > 400.0f && t <= 500.0f) green = 235.0f - 35.0f * (500.0f - t) / 100.0f;
  else if (t > 200.0f && t <= 400.0f) green = 200.0f;
  else if (t <= 200.0f) green = 80.0f + 120.0f * t / 200.0f;
  else if (t < 1000.0f) green = 250.0f - 50.0f * (t - 650.0f) / 350.0f;
  else if (t < 10700.0f) green = 200.0f - 35.0f * (t - 1000.0f) / 4000.0f;
  else green = 115.0f;

  if (t > 650.0f) blue = 255.0f;
  else if (t > 525.0f) blue = 255.0f - 35.0f * (650.0f - t) / 125.0f;
  else if (t > 400.0f) blue = 220.0f - 75.0f * (525.0f - t) / 125.0f;
  else if (t > 200.0f) blue = 145.0f - 35.0f * (400.0f - t) / 200.0f;
  else blue = 110.0f * t / 200.0f;

  return Color(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
}

float Utils::calculateMagnitudeCorrection(float fpeak) {
  const float x = fpeak - 600.0f;
  const float s = x / 200.0f;
  if (std::fabs(s) < 1.0f) return s * s;
  if (x > 0.0f) return 1.0f + 6.0f * (x - 200.0f) / 10000.0f;
  return 1.0f + 6.0f * (x + 200.0f) / -400.0f;
}
