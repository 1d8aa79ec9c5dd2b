#pragma once
// Static formulas shared across the program. Sections are kept apart by topic:
// body formulas (Kepler, Hill spheres, star colour), orbital formulas (transfer
// times, launch windows, temperatures, smoothing) and display formatting.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "universe/DateTime.h"

class SpaceObject;
class Spaceship;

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

  // ===== the Moon's inequalities (UtilsLunar.cpp)
  // What the Sun's pull adds to a Kepler ellipse of the Moon that carries the
  // mean elements (e 0.0549, i 5.145 degrees, precessing perigee and node):
  // evection, variation, annual equation, parallactic inequality and their
  // companions, in ecliptic longitude, latitude (radians) and distance (m).
  struct LunarTerms {
    double longitude, latitude, distance;
  };
  // `centuries`: Julian centuries from J2000 (2000-01-01 12:00).
  static LunarTerms calculateLunarTerms(double centuries);

  // ===== sky frames (UtilsFrames.cpp)
  // The universe frame is the J2000 mean ecliptic and equinox: x towards the
  // equinox, y towards the ecliptic's north pole, z towards longitude 90.
  // The same vector in the mean ecliptic and equinox of a date (same axes),
  // by the IAU 1976 precession (Lieske 1977); `centuries` from J2000.
  static Vector3d eclipticOfDate(const Vector3d& universe, double centuries);
  // The same vector in the J2000 equatorial frame (ICRF to 0.02"): x the
  // equinox, y right ascension 6 h, z the celestial north pole.
  static Vector3d equatorialJ2000(const Vector3d& universe);
  // A J2000 equatorial vector in the universe frame (the inverse).
  static Vector3d universeFromEquatorialJ2000(const Vector3d& equatorial);
  // Right ascension (0..360) and declination of a J2000 equatorial vector, degrees.
  static void rightAscensionDeclination(const Vector3d& equatorial, double& ra, double& dec);
  // Julian centuries from J2000 of a date (the program's dates are UT; the
  // minute between UT and the dynamical time scale is left aside).
  static double julianCenturies(DateTime date);

  // ===== orbital and astronomical formulas (UtilsFormulas.cpp)
  // Launch-wait result meaning "no window": the two bodies never change their
  // phase (equal mean motions, or no parent mass to orbit).
  static constexpr int64_t NoLaunchWindow = INT64_MAX;

  static constexpr int32_t totalBlinkingValues = 90;
  static float blinkingValues[totalBlinkingValues];  // filled by initBlinkingValues
  static int32_t blinkingTime;                       // phase 0..89

  // Altitude of the stationary orbit above the surface, m. A body that does not
  // rotate (rotation period 0) has none: +infinity.
  static double geostationaryAltitude(const SpaceObject* spaceObject);
  // Highest parking orbit above the surface, m: half the Hill sphere, between
  // 0.5 and 8 radii, below half the first moon's orbit and, for planets with a
  // surface (pressure 0 or more; giants carry a negative pressure), below the
  // stationary orbit.
  static double maxOrbitAltitude(const SpaceObject* spaceObject);
  // Signed angle from v1 to v2 in (-pi, pi], positive counter-clockwise seen from +y.
  static double calculateVectorAngle(Vector3 v1, Vector3 v2);
  // Distance of x0 from the line through x1 and x2.
  static double distanceFromPointToLine(Vector3 x0, Vector3 x1, Vector3 x2);
  static double asinh(double x);
  static float kelvinToCelsius(float kelvin);
  static float kelvinToFahrenheit(float kelvin);
  // One frame of an exponential approach that takes about `seconds`.
  static float updateValueSlowly(float initialValue, float endValue, float seconds);
  static void initBlinkingValues();
  static void updateBlinkingTime();
  static float getBlinkingValue(int32_t blinkingIndex);
  // Half the period of the ellipse touching both orbits around `parent`, s.
  static double calculateHohmannTransferTime(const SpaceObject* parent, const SpaceObject* origin,
                                             const SpaceObject* destination);
  // Milliseconds to wait until the phase of the two bodies suits a transfer of
  // `transferTime` s departing `launchTime` s after lift-off. Bodies that keep
  // their phase (equal mean motions) give 0: waiting would not help.
  static int64_t calculateLaunchWaitTime(const SpaceObject* originObject, const SpaceObject* destinationObject,
                                         double transferTime, double launchTime, double epsilon,
                                         double transitSpeedFactor);
  // Milliseconds from Globals.date to the next Hohmann window between two
  // bodies orbiting the same parent, refined once against their positions.
  // NoLaunchWindow when the phase never changes or the parent has no mass.
  static int64_t calculateLaunchWaitTime(const SpaceObject* originObject, const SpaceObject* destinationObject);
  // Sets Globals.nextLaunchWindowDate / End / launchWindowDestination to the
  // soonest window from `target` to a sibling body (moons of the same planet,
  // planets of the same system orbiting the same body); the minimum date and
  // an empty destination when there is none.
  static void calculateNextLaunchWindow(const SpaceObject* target);
  // The same for the camera's current target (nothing when there is none).
  static void calculateNextLaunchWindow();

  // ===== display formatting (UtilsFormat.cpp)
  // "05 Mar 2024 14:03:07 GMT+01:00": the date in the user's time zone, month
  // name from the display locale.
  static std::string dateToString(DateTime date);
  // "1 年, 0 日", "1 日, 00 时", "01 时, 01 分", "00 分, 59 秒" (years of 365 days).
  static std::string timeToString(int64_t seconds);
  static std::string speedToString(double metersPerSeconds);
  static std::string massToString(double mass);
  // Masses in Sun / Jupiter / Earth / Moon units, the unit name in a size tag of
  // 7/10 of `fontSize`; the reference masses themselves in scientific form.
  static std::string largeMassToString(double mass, int32_t fontSize);
  static std::string distanceToString(double distance);
  static std::string daysToString(double days);
  static std::string specificImpulseToString(double seconds);
  // The flight status line of a craft ("Taking off from Earth", "In transit
  // to Mars", ...), from its phase and the names of its segments. Defined
  // with the spaceship records (missions/Spaceship.cpp).
  static std::string getSpaceshipStatus(const Spaceship* spaceship);
};
