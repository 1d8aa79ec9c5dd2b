#pragma once
// Where the Sun's planets and the Moon stand at a date, from the IAU's
// fundamental-astronomy library (ERFA, the C edition of SOFA): the planetary
// theory of Simon et al. 1994 (eraPlan94) for Mercury to Neptune and the
// Earth-Moon barycentre, and the Moon of Meeus after ELP-2000/82 (eraMoon98).
// The Earth is the barycentre less its share of the Moon's offset.
//
// The series are accurate in the years 1000-3000 (see docs/ephemeris.md).
// Outside them a body hands over, smoothly over 30 years, to its Kepler orbit
// with secular rates: `seriesWeight` is that share of the series.
//
// Dates are the program's (UTC); the series run on Terrestrial Time, so the
// clock's milliseconds are turned into TT here (leap seconds from eraDat
// while it has them, a published polynomial for Delta T outside).
#include <cstdint>

#include "platform/core/Math.h"

// The series that places a body (a scene value); None: its Kepler orbit.
// The planets' numbers are eraPlan94's, with the Earth in the barycentre's slot.
enum class OrbitSeries : int32_t { None = 0, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Moon };

namespace Ephemeris {

// Position (m) and velocity (m/s) relative to the body's parent, in the
// universe frame (J2000 ecliptic: x the equinox, y the ecliptic's pole).
struct State {
  Vector3d position{0.0}, velocity{0.0};
};

// Seconds of Terrestrial Time ahead of UTC at simulation millisecond `timeMs`.
double terrestrialMinusUtc(int64_t timeMs);

// Julian date in TT of a simulation millisecond, in two parts (whole days
// and the rest) as the library takes it.
void julianDateTT(int64_t timeMs, double& jd1, double& jd2);
// The same in UTC (taken as UT1 for the Earth's rotation).
void julianDateUtc(int64_t timeMs, double& jd1, double& jd2);

// Share of the series in a body's place at `timeMs`: 1 in the years
// 1000-3000, 0 before 970 and after 3030, a smooth step between.
double seriesWeight(int64_t timeMs);

// The series' state of a body at `timeMs`: heliocentric for the planets (the
// Earth's centre for OrbitSeries::Earth), geocentric for the Moon.
State seriesState(OrbitSeries series, int64_t timeMs);

// Fraction of the barycentre's offset from the Earth to the Moon: the Moon's
// mass over the pair's (DE430 ratio of the Earth's mass to the Moon's).
inline constexpr double kMoonShare = 1.0 / (1.0 + 81.30056907419062);

}  // namespace Ephemeris
