#pragma once
// Orientation of a body's surface at a date.
//
// Bodies with IAU rotation elements (the pole's right ascension and
// declination and the prime meridian W = W0 + W' d of the IAU Working Group on
// Cartographic Coordinates and Rotational Elements, 2015 report) are turned
// exactly to them; the Earth by its sidereal angle of the date and the
// precession since J2000; tidally locked moons keep their prime meridian
// towards their planet. Bodies without any of these spin by their period.
//
// Body-fixed axes are right-handed: x the prime meridian on the equator, y
// longitude 90 degrees east, z the north pole (the IAU's, on the north side of
// the invariable plane). Axes are given as columns, in J2000 equatorial
// coordinates (x the equinox, z the celestial pole).
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/core/Math.h"

// How a surface is turned (scene value "rotationModel"): by its period from
// its tilt and node, by IAU elements, or as the Earth.
enum class RotationModel : int32_t { Period = 0, IAU = 1, Earth = 2 };

struct RotationElements {
  RotationModel model = RotationModel::Period;
  // Degrees; rates per Julian century (pole) and per day (W), from J2000 TT.
  double poleRightAscension = 0, poleRightAscensionRate = 0;
  double poleDeclination = 90, poleDeclinationRate = 0;
  double primeMeridian = 0, primeMeridianRate = 0;
  // Periodic terms in groups of five: angle at J2000 (deg) and its rate
  // (deg per century), then the amplitudes added as sine to the right
  // ascension, as cosine to the declination and as sine to W (deg).
  std::vector<double> terms;
};

namespace BodyRotation {

using Axes = glm::dmat3;

// Body-fixed axes at simulation millisecond `timeMs` for the IAU elements.
Axes iauAxes(const RotationElements& el, int64_t timeMs);
// The Earth's axes: Greenwich from the Greenwich mean sidereal angle of the
// UTC date (eraGmst06, the date taken as UT1), the pole and equinox of date
// by the IAU 2006 precession (eraPmat06). Nutation (under 20 arc seconds)
// and polar motion are left aside.
Axes earthAxes(int64_t timeMs);

// Axes from a pole and a direction in the equator (both equatorial; the
// direction need not be perpendicular to the pole).
Axes axesFromPole(const Vector3d& pole, const Vector3d& towardsMeridian);

// The pole's right ascension and declination (J2000, degrees) and the prime
// meridian's angle W (degrees, 0..360) from the ascending node of the body's
// equator on the celestial equator, of a set of axes.
void poleAndMeridian(const Axes& axes, double& ra, double& dec, double& w);

// Planetocentric latitude and east longitude (degrees, -180..180) of a
// direction given in equatorial coordinates.
void latitudeLongitude(const Axes& axes, const Vector3d& equatorial, double& lat, double& lon);

// The Earth's subsolar point (degrees: latitude, east longitude -180..180)
// at `timeMs` for the Sun seen in direction `sunFromEarth` (universe frame).
void subsolarPoint(int64_t timeMs, const Vector3d& sunFromEarth, double& lat, double& lon);

// The rotation that puts a surface mesh (radius along its own axes, map
// longitude 0 along -x, 90 east along -z, north along +y) onto these axes in
// the universe frame.
Quaternion surfaceRotation(const Axes& axes);

// The inverse: the body-fixed axes of a surface mesh turned by `q` in the
// universe frame.
Axes axesOfSurface(const Quaternion& q);

}  // namespace BodyRotation
