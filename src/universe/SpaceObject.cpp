#include "universe/SpaceObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SpaceSurface.h"
#include "universe/Trajectory.h"
#include "universe/Translator.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/Utils.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
// 1000 AU: extent given to star systems and to the lone star of a system.
constexpr double kSystemHill = 149599985598464.0;
// Distances of the per-frame rules (single precision, as compared).
constexpr float kStarMagnitudeRange = 1.8921461e18f;  // 200 light years
constexpr float kStarLightRange = 149599985598464.0f;  // 1000 AU
constexpr float kSpeedOfLight = 299792448.0f;  // m/s, single precision

const std::vector<std::string>& objectTypeNames() {
  static const std::vector<std::string> names = {"STAR",   "PLANET",       "SATELLITE", "STAR_SYSTEM",
                                                 "GALAXY", "SUPERCLUSTER", "UNIVERSE",  "SPACESHIP"};
  return names;
}

TextLabel* labelText(Node* label) { return label ? label->getComponent<TextLabel>() : nullptr; }
}  // namespace

void (*SpaceObject::spaceshipPositionHook)(Spaceship*) = nullptr;

// ---------------------------------------------------------------- trajectory handle

TrajectoryHandle::TrajectoryHandle() : p_(std::make_unique<Trajectory>()) {}
TrajectoryHandle::TrajectoryHandle(const TrajectoryHandle&) : p_(std::make_unique<Trajectory>()) {}
TrajectoryHandle& TrajectoryHandle::operator=(const TrajectoryHandle& other) {
  if (this != &other) p_ = std::make_unique<Trajectory>();
  return *this;
}
TrajectoryHandle::~TrajectoryHandle() = default;

// ---------------------------------------------------------------- creation and scene fields

SpaceObject::SpaceObject() : translator(Translator::dictionary()) {}

void SpaceObject::awake() {
  if (objectType == spaceObjectType::STAR && node()) lensFlareComponent = node()->getComponent<LensFlare>();
}

void SpaceObject::update() { translateLabel(); }

void SpaceObject::translateLabel() {
  if (TextLabel* t = labelText(label)) Translator::translateInPlace(translator, t->text);
}

void SpaceObject::readRotationElements(FieldReader& r) {
  RotationElements& el = rotationElements;
  r.readEnum("rotationModel", el.model, {"Period", "IAU", "Earth"});
  r.read("poleRightAscension", el.poleRightAscension, -360.0, 360.0);
  r.read("poleRightAscensionRate", el.poleRightAscensionRate);
  r.read("poleDeclination", el.poleDeclination, -90.0, 90.0);
  r.read("poleDeclinationRate", el.poleDeclinationRate);
  r.read("primeMeridian", el.primeMeridian);
  r.read("primeMeridianRate", el.primeMeridianRate);
  if (const nlohmann::json* t = r.readJson("rotationTerms")) {
    if (!t->is_array() || t->size() % 5 != 0)
      r.fail("rotationTerms", "expected an array of numbers in groups of five (angle, rate, RA, Dec, W)");
    el.terms.clear();
    for (const nlohmann::json& v : *t) {
      if (!v.is_number() || !std::isfinite(v.get<double>())) r.fail("rotationTerms", "expected finite numbers");
      el.terms.push_back(v.get<double>());
    }
  }
}

void SpaceObject::read(FieldReader& r) {
  r.readEnum("objectType", objectType, objectTypeNames());
  r.read("irregular", irregular);
  r.read("hasRings", hasRings);
  r.read("starClass", starClass);
  r.read("nChildren", nChildren);
  r.read("axialTilt", axialTilt);
  r.read("inclination", inclination);
  r.read("meanAnomaly2000", meanAnomaly2000);
  r.read("longAscendingNode", longAscendingNode);
  r.read("argPeriapsis", argPeriapsis);
  // Periods in days, 0 for none. The clock turns them into whole
  // milliseconds, which must fit in 64 bits and not round to nothing.
  for (auto [field, period] : {std::pair{"rotationPeriod", &rotationPeriod}, {"translationPeriod", &translationPeriod}})
    if (r.read(field, *period, -1e10, 1e10) && *period != 0.0 && std::fabs(*period) < 1e-3)
      r.fail(field, "expected 0 (none) or a period of at least 0.001 days");
  r.read("semimajorAxis", semimajorAxis);
  if (r.read("eccentricity", eccentricity) && !(eccentricity >= 0.0 && eccentricity < 1.0))
    r.fail("eccentricity", "must be at least 0 and below 1 (closed orbit)");
  r.read("mass", mass);
  r.read("radius", radius);
  r.read("albedo", albedo);
  r.read("surfaceTemperature", surfaceTemperature);
  r.read("atmosphericPressure", atmosphericPressure);
  r.read("infoUrl", infoUrl);
  r.read("infoUrlNasa", infoUrlNasa);
  r.read("semimajorAxisRate", semimajorAxisRate);
  r.read("eccentricityRate", eccentricityRate);
  r.read("inclinationRate", inclinationRate);
  r.read("longAscendingNodeRate", longAscendingNodeRate);
  r.read("argPeriapsisRate", argPeriapsisRate);
  r.read("meanAnomalyRate", meanAnomalyRate);
  r.read("meanAnomalyQuadratic", meanAnomalyQuadratic);
  r.read("meanAnomalyCosine", meanAnomalyCosine);
  r.read("meanAnomalySine", meanAnomalySine);
  r.read("meanAnomalyFrequency", meanAnomalyFrequency);
  r.readEnum("periodicTerms", periodicTerms, {"None", "Lunar"});
  r.readEnum("ephemeris", orbitSeries,
             {"None", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Moon"});
  r.read("infoUrlZh", infoUrlZh);
  readRotationElements(r);
  if (r.has("nChildren") && nChildren < 0) r.fail("nChildren", "must not be negative");
}

// ---------------------------------------------------------------- set-up

void SpaceObject::setIndex(int16_t ss, int16_t s, int16_t p, int16_t m) {
  _solarSystemIndex = ss;
  _starIndex = s;
  _planetIndex = p;
  _satelliteIndex = m;
}

void SpaceObject::setTranslationW(double period) {
  const double ms = period * 86400000.0;
  translation_w = ms == 0.0 ? 0.0 : 2.0 * kPi / ms;
}

void SpaceObject::init(int16_t ss, int16_t s, int16_t p, int16_t m) {
  setIndex(ss, s, p, m);
  Node* self = node();

  switch (objectType) {
    case spaceObjectType::PLANET:
    case spaceObjectType::SATELLITE:
      if (hasRings) {
        shadowObject = self->child(1);
        if (shadowObject) shadowObject->setLocalScale(Vector3(1.0f) * radius);
        label = self->child(2);
        farFlare = self->child(3);
      } else {
        label = self->child(1);
        farFlare = self->child(2);
      }
      break;
    case spaceObjectType::STAR: {
      mass *= 1.9891e30f;
      radius *= 6.96342e8f;
      color = Utils::getStarColor(surfaceTemperature, 1.0f);
      lensFlareComponent = self->getComponent<LensFlare>();
      if (lensFlareComponent) lensFlareComponent->color = color;
      surfaceObject = self->child(0);
      Node* lightNode = self->child(1);
      lightComponent = lightNode ? lightNode->getComponent<Light>() : nullptr;
      label = self->child(2);
      if (TextLabel* t = labelText(label); t && t->text == "Sun") t->text = "太阳";
      farFlare = self->child(3);
      if (lightComponent) lightComponent->color = color;

      const float R = radius / 6.96342e8f;
      const float T = surfaceTemperature;
      const float lum = R * R * std::pow(T / 5778.0f, 4.0f);
      luminosity = lum;
      correctedLuminosity = std::pow(lum, 1.0f / 8.0f) * 10.0f;
      if (lightComponent) {
        lightComponent->range = luminosity * 2.0f * 1.496e11f * Globals.Scale;
        lightComponent->intensity = luminosity * 2.0f;
      }
      if (lensFlareComponent) lensFlareComponent->brightness = luminosity * 2.0f;
      // Flare and light stay off until the star is positioned near enough to
      // the camera to decide them; a star that is never positioned (its system
      // far from where the view starts) would otherwise keep a full-strength
      // flare at any distance.
      if (lensFlareComponent) lensFlareComponent->setEnabled(false);
      if (lightComponent) lightComponent->setEnabled(false);
      surfaceSphereColider = surfaceObject ? surfaceObject->getComponent<SphereCollider>() : nullptr;
      absoluteMagnitude = 4.83f - 2.5f * std::log10(luminosity);
      defaultMagnitudeCorrection = Utils::calculateMagnitudeCorrection(T * 0.10352f);
      break;
    }
    case spaceObjectType::STAR_SYSTEM:
      hillSphereRadius = realHillSphereRadius = kSystemHill;
      label = self->child(0);
      break;
    default:
      break;
  }
  if (objectType == spaceObjectType::STAR_SYSTEM || objectType == spaceObjectType::SPACESHIP) return;

  // All bodies share the frame of the universe node, so that a body's
  // position is its parent's position plus its orbit offset.
  Node* sceneParent = self->parent();
  parentSpaceObject = sceneParent ? sceneParent->getComponent<SpaceObject>() : nullptr;
  if (Universe::observableUniverse && sceneParent != Universe::observableUniverse)
    self->setParent(Universe::observableUniverse, true);

  // Orbits are authored against the parent's equator; fold the parent's
  // orientation in (the parent's angles are already radians). A star-system
  // node keeps its scene values, so its stars use them as stored.
  if (parentSpaceObject) {
    inclination = inclination + parentSpaceObject->axialTilt * kRadToDeg;
    axialTilt = axialTilt + inclination;
    longAscendingNode = longAscendingNode + parentSpaceObject->longAscendingNode * kRadToDeg;
  }

  int systemStars = 1;
  if (SolarSystem* sys = Universe::getSolarSystem(ss)) systemStars = sys->nstars;
  else if (parentSpaceObject && parentSpaceObject->objectType == spaceObjectType::STAR_SYSTEM)
    systemStars = parentSpaceObject->nChildren;
  if ((objectType != spaceObjectType::STAR || systemStars > 1) && parentSpaceObject) {
    hillSphereRadius = Utils::calculateHillSphere(parentSpaceObject, this);
    realHillSphereRadius = Utils::calculateRealHillSphere(parentSpaceObject, this);
  } else if (objectType == spaceObjectType::STAR) {
    hillSphereRadius = realHillSphereRadius = kSystemHill;
  }

  surfaceObject = self->child(0);
  surfaceComponent = surfaceObject ? surfaceObject->getComponent<SpaceSurface>() : nullptr;
  surfaceCollider_ = surfaceObject ? surfaceObject->getComponent<SphereCollider>() : nullptr;
  if (surfaceComponent) surfaceComponent->init(this);

  setTranslationW(translationPeriod);
  if (translationPeriod != 0.0)
    translationPeriodMilliseconds = static_cast<int64_t>(translationPeriod * 24.0 * 3600.0 * 1000.0);

  meanAnomaly2000 *= kDegToRad;
  if (radius > 0.0f) surfaceGravity = mass * 6.67384e-11f / (radius * radius);

  longAscendingNode *= kDegToRad;
  argPeriapsis *= kDegToRad;
  axialTilt *= kDegToRad;
  inclination *= kDegToRad;
  cosAscendingNode = std::cos(longAscendingNode);
  sinAscendingNode = std::sin(longAscendingNode);
  cosInclination = std::cos(inclination);
  sinInclination = std::sin(inclination);

  // Drifting elements: the scene's values are those of J2000; rates to radians.
  drifting_ = semimajorAxisRate != 0.0 || eccentricityRate != 0.0 || inclinationRate != 0.0 ||
              longAscendingNodeRate != 0.0 || argPeriapsisRate != 0.0 || meanAnomalyRate != 0.0 ||
              meanAnomalyQuadratic != 0.0 || meanAnomalyCosine != 0.0 || meanAnomalySine != 0.0;
  keplerRate_ = translation_w;
  if (orbitSeries != OrbitSeries::None) {
    drifting_ = true;
    const double parentMass = parentSpaceObject ? static_cast<double>(parentSpaceObject->mass) : 0.0;
    seriesGm_ = 6.67384e-11 * (parentMass + static_cast<double>(mass));
  }
  inclinationRate *= kDegToRad;
  longAscendingNodeRate *= kDegToRad;
  argPeriapsisRate *= kDegToRad;
  meanAnomalyRate *= kDegToRad;
  meanAnomalyQuadratic *= kDegToRad;
  meanAnomalyCosine *= kDegToRad;
  meanAnomalySine *= kDegToRad;
  meanAnomalyFrequency *= kDegToRad;
  epoch_ = currentElements();
  lineElements_ = epoch_;

  trajectory->init(this, Colors::cyan);

  // The star that lights the body: its own star, or star 0 for bodies of the
  // system as a whole.
  parentStar = nullptr;
  if (SolarSystem* sys = Universe::getSolarSystem(ss)) {
    if (Star* st = sys->getStar(s < 1 ? 0 : s)) parentStar = st->starComponent;
  }
  if (!parentStar && objectType == spaceObjectType::STAR) parentStar = this;

  if (objectType == spaceObjectType::STAR) return;
  if (parentStar) {
    const float size = std::sqrt(albedo) * radius / 1.496e11f;
    absoluteMagnitude = parentStar->absoluteMagnitude - 31.57f - 5.0f * std::log10(size);
  }
}

// ---------------------------------------------------------------- Kepler orbit

namespace {
// Simulation millisecond of the J2000 epoch (2000-01-01 12:00) and one Julian
// century in milliseconds: the time argument of the drifting elements.
constexpr int64_t kJ2000Ms = 63082324800000;
constexpr double kMsPerCentury = 36525.0 * 86400000.0;
double centuriesFromJ2000(int64_t time) { return static_cast<double>(time - kJ2000Ms) / kMsPerCentury; }
// An angle in [0, 2 pi).
double wrapTurn(double a) {
  a = std::fmod(a, 2.0 * kPi);
  return a < 0.0 ? a + 2.0 * kPi : a;
}
}  // namespace

double SpaceObject::trueAnomalyFor(double meanAnomalyTmp, double e) {
  const double E = Utils::calculateEccentricAnomaly(meanAnomalyTmp, e);
  return std::atan2(std::sqrt(1.0 - e * e) * std::sin(E), std::cos(E) - e);
}

SpaceObject::Elements SpaceObject::currentElements() const {
  return {semimajorAxis,    eccentricity,     inclination,    longAscendingNode, argPeriapsis,
          cosAscendingNode, sinAscendingNode, cosInclination, sinInclination};
}

SpaceObject::Elements SpaceObject::elementsAt(double centuries) const {
  if (!drifting_) return currentElements();
  const double T = centuries;
  Elements el = epoch_;
  el.a = epoch_.a + semimajorAxisRate * T;
  // A rate run far beyond its table's years must still give a closed orbit.
  el.e = std::clamp(epoch_.e + eccentricityRate * T, 0.0, 0.99);
  el.i = epoch_.i + inclinationRate * T;
  // Angles kept in one turn: the Moon's perigee alone makes 16 turns a century.
  el.node = wrapTurn(epoch_.node + longAscendingNodeRate * T);
  el.argp = wrapTurn(epoch_.argp + argPeriapsisRate * T);
  el.cosNode = std::cos(el.node);
  el.sinNode = std::sin(el.node);
  el.cosInc = std::cos(el.i);
  el.sinInc = std::sin(el.i);
  return el;
}

void SpaceObject::storeElements(const Elements& el) {
  semimajorAxis = el.a;
  eccentricity = el.e;
  inclination = el.i;
  longAscendingNode = el.node;
  argPeriapsis = el.argp;
  cosAscendingNode = el.cosNode;
  sinAscendingNode = el.sinNode;
  cosInclination = el.cosInc;
  sinInclination = el.sinInc;
}

double SpaceObject::meanAnomalyAt(int64_t time, double centuries) const {
  // Wrapping the time to one period keeps the double argument small; C++ %
  // keeps the sign of the time, so dates before the epoch run backwards.
  const int64_t t = translationPeriodMilliseconds == 0 ? time : time % translationPeriodMilliseconds;
  const double rate = orbitSeries == OrbitSeries::None ? translation_w : keplerRate_;
  double M = meanAnomaly2000 + rate * static_cast<double>(t);
  if (drifting_) {
    const double T = centuries;
    M += meanAnomalyRate * T + meanAnomalyQuadratic * T * T;
    if (meanAnomalyFrequency != 0.0)
      M += meanAnomalyCosine * std::cos(meanAnomalyFrequency * T) + meanAnomalySine * std::sin(meanAnomalyFrequency * T);
  }
  return M;
}

double SpaceObject::calculateMeanAnomaly(int64_t time) const {
  if (orbitSeries != OrbitSeries::None) return placeAt(time).meanAnomaly;
  return meanAnomalyAt(time, centuriesFromJ2000(time));
}

double SpaceObject::calculateMeanAnomaly(DateTime date) const { return calculateMeanAnomaly(date.ticks / 10000); }

double SpaceObject::calculateTrueAnomaly(double meanAnomalyTmp) const {
  return trueAnomalyFor(meanAnomalyTmp, eccentricity);
}

double SpaceObject::calculateTrueAnomaly(int64_t time) const {
  if (orbitSeries != OrbitSeries::None) {
    // The angle of the place at that time, counted from the periapsis of the
    // body's present orbit: what longitude = node + argument + anomaly needs.
    const Vector3d o = placeAt(time).offset;
    const Vector3d n(cosAscendingNode, 0.0, sinAscendingNode);
    const Vector3d m(-sinAscendingNode * cosInclination, sinInclination, cosAscendingNode * cosInclination);
    return wrapTurn(std::atan2(glm::dot(o, m), glm::dot(o, n)) - argPeriapsis);
  }
  const double T = centuriesFromJ2000(time);
  return trueAnomalyFor(meanAnomalyAt(time, T), drifting_ ? elementsAt(T).e : eccentricity);
}

double SpaceObject::calculateTrueAnomaly(DateTime date) const { return calculateTrueAnomaly(date.ticks / 10000); }

double SpaceObject::calculateDistanceFromFocus(double trueAnomalyTmp) const {
  const double e = eccentricity;
  return semimajorAxis * (1.0 - e * e) / (1.0 + e * std::cos(trueAnomalyTmp));
}

Vector3d SpaceObject::orbitOffset(const Elements& el, double trueAnomalyTmp) {
  const double u = trueAnomalyTmp + el.argp;
  const double r = el.a * (1.0 - el.e * el.e) / (1.0 + el.e * std::cos(trueAnomalyTmp));
  const double cu = std::cos(u), su = std::sin(u);
  return Vector3d(r * (cu * el.cosNode - su * el.sinNode * el.cosInc), r * su * el.sinInc,
                  r * (cu * el.sinNode + su * el.cosNode * el.cosInc));
}

Vector3d SpaceObject::calculatePositionDouble(double trueAnomalyTmp) const {
  return orbitOffset(currentElements(), trueAnomalyTmp);
}

SpaceObject::Placement SpaceObject::osculating(const Ephemeris::State& st, double gm) {
  // Standard element formulas in a right-handed frame with the reference
  // plane's pole along Z: the universe frame's (x, z, y).
  const Vector3d r(st.position.x, st.position.z, st.position.y);
  const Vector3d v(st.velocity.x, st.velocity.z, st.velocity.y);
  const double rl = glm::length(r);
  const Vector3d h = glm::cross(r, v);
  const double hl = glm::length(h);
  const Vector3d ev = glm::cross(v, h) / gm - r / rl;
  Placement p;
  Elements& el = p.elements;
  el.e = std::min(glm::length(ev), 0.99);
  el.a = 1.0 / (2.0 / rl - glm::dot(v, v) / gm);
  el.i = std::acos(std::clamp(h.z / hl, -1.0, 1.0));
  el.node = wrapTurn(std::atan2(h.x, -h.y));
  el.cosNode = std::cos(el.node);
  el.sinNode = std::sin(el.node);
  el.cosInc = std::cos(el.i);
  el.sinInc = std::sin(el.i);
  const Vector3d N(el.cosNode, el.sinNode, 0.0);
  const Vector3d M(-el.cosInc * el.sinNode, el.cosInc * el.cosNode, el.sinInc);
  el.argp = wrapTurn(std::atan2(glm::dot(ev, M), glm::dot(ev, N)));
  const double u = std::atan2(glm::dot(r, M), glm::dot(r, N));
  p.trueAnomaly = wrapTurn(u - el.argp);
  const double E = std::atan2(std::sqrt(1.0 - el.e * el.e) * std::sin(p.trueAnomaly), el.e + std::cos(p.trueAnomaly));
  p.meanAnomaly = wrapTurn(E - el.e * std::sin(E));
  p.offset = st.position;
  p.rate = std::sqrt(gm / (el.a * el.a * el.a)) / 1000.0;
  return p;
}

SpaceObject::Placement SpaceObject::placeAt(int64_t time) const {
  if (orbitSeries == OrbitSeries::None) return keplerPlaceAt(time);
  const double w = Ephemeris::seriesWeight(time);
  if (w <= 0.0) return keplerPlaceAt(time);
  Ephemeris::State s = Ephemeris::seriesState(orbitSeries, time);
  double gm = seriesGm_;
  if (w < 1.0) {
    // The hand-over to the Kepler orbit: states mixed by the weight, the
    // Kepler velocity from a minute either side, and the gravitational
    // parameter moved to the one the Kepler period implies, so that the
    // elements end on the Kepler orbit's own.
    const Placement k = keplerPlaceAt(time);
    const Vector3d kv = (keplerPlaceAt(time + 60000).offset - keplerPlaceAt(time - 60000).offset) / 120.0;
    s.position = w * s.position + (1.0 - w) * k.offset;
    s.velocity = w * s.velocity + (1.0 - w) * kv;
    const double n = keplerRate_ * 1000.0, a = k.elements.a;
    gm = w * gm + (1.0 - w) * n * n * a * a * a;
  }
  if (!(gm > 0.0)) return keplerPlaceAt(time);
  Placement p = osculating(s, gm);
  if (!(p.elements.a > 0.0)) return keplerPlaceAt(time);
  return p;
}

void SpaceObject::storePlacement(const Placement& p) {
  meanAnomaly = p.meanAnomaly;
  trueAnomaly = p.trueAnomaly;
  if (drifting_) storeElements(p.elements);
  if (orbitSeries != OrbitSeries::None) translation_w = p.rate;
}

SpaceObject::StoredPlacement SpaceObject::storedPlacement() const {
  Placement p{};
  p.meanAnomaly = meanAnomaly;
  p.trueAnomaly = trueAnomaly;
  p.elements = currentElements();
  p.rate = translation_w;
  return {p};
}

SpaceObject::Placement SpaceObject::keplerPlaceAt(int64_t time) const {
  const double T = centuriesFromJ2000(time);
  Placement p;
  p.rate = orbitSeries == OrbitSeries::None ? translation_w : keplerRate_;
  p.elements = elementsAt(T);
  p.meanAnomaly = meanAnomalyAt(time, T);
  p.trueAnomaly = trueAnomalyFor(p.meanAnomaly, p.elements.e);
  p.offset = orbitOffset(p.elements, p.trueAnomaly);
  if (periodicTerms == OrbitTerms::Lunar) {
    // The terms are ecliptic longitude, latitude and distance; the universe
    // frame has the ecliptic pole along y and longitude 90 degrees along z.
    const Utils::LunarTerms d = Utils::calculateLunarTerms(T);
    const Vector3d& o = p.offset;
    const double r = glm::length(o) + d.distance;
    const double lon = std::atan2(o.z, o.x) + d.longitude;
    const double lat = std::asin(std::clamp(o.y / glm::length(o), -1.0, 1.0)) + d.latitude;
    p.offset = Vector3d(r * std::cos(lat) * std::cos(lon), r * std::sin(lat), r * std::cos(lat) * std::sin(lon));
  }
  return p;
}

Vector3d SpaceObject::calculatePositionDouble(int64_t time) const { return placeAt(time).offset; }

Vector3 SpaceObject::calculatePosition(double trueAnomalyTmp) const {
  return Vector3(calculatePositionDouble(trueAnomalyTmp));
}

Vector3 SpaceObject::calculatePosition(DateTime date) const { return Vector3(placeAt(date.ticks / 10000).offset); }

Vector3 SpaceObject::calculatePositionAndUpdate(DateTime date) {
  const Placement p = placeAt(date.ticks / 10000);
  storePlacement(p);
  return Vector3(p.offset);
}

Vector3 SpaceObject::calculateOrbitalSpeed() const {
  const double e = eccentricity;
  const double a = semimajorAxis;
  const double nu = trueAnomaly;
  // dnu/dt of the Kepler motion, exact for the true anomaly the positioning
  // solved: n (1 + e cos nu)^2 / (1 - e^2)^(3/2).
  const double den = 1.0 + e * std::cos(nu);
  const double nuDot = translation_w * 1000.0 * den * den / std::pow(1.0 - e * e, 1.5);
  const double r = a * (1.0 - e * e) / den;
  const double rDot = a * (1.0 - e * e) * e * std::sin(nu) * nuDot / (den * den);
  const double u = nu + argPeriapsis;
  const double cu = std::cos(u), su = std::sin(u);
  const Vector3d radial(cu * cosAscendingNode - su * sinAscendingNode * cosInclination, su * sinInclination,
                        cu * sinAscendingNode + su * cosAscendingNode * cosInclination);
  const Vector3d transverse(-su * cosAscendingNode - cu * sinAscendingNode * cosInclination, cu * sinInclination,
                            -su * sinAscendingNode + cu * cosAscendingNode * cosInclination);
  return Vector3(rDot * radial + r * nuDot * transverse);
}

Vector3 SpaceObject::calculateOrbitalSpeed_highPrecision() const {
  const double step = 2.0 * kPi * 1e-5;
  const double e = eccentricity;
  const double nu2 = trueAnomalyFor(meanAnomaly + step, e);
  const double dt = step / (translation_w * 1000.0);
  return Vector3((calculatePositionDouble(nu2) - calculatePositionDouble(trueAnomaly)) / dt);
}

// ---------------------------------------------------------------- per frame

float SpaceObject::referenceDistance() const {
  if (objectType == spaceObjectType::STAR) {
    Node* cam = Universe::mainCamera;
    if (!cam) return std::numeric_limits<float>::infinity();
    return glm::length(node()->position() - cam->position()) / Globals.Scale;
  }
  return UniverseCamera::distanceToTarget();
}

void SpaceObject::updatePosition() {
  if (objectType == spaceObjectType::SPACESHIP) {
    // Spacecraft move themselves along their mission or free-flight path.
    if (spaceshipObject && spaceshipPositionHook) spaceshipPositionHook(spaceshipObject);
    return;
  }
  Node* self = node();
  const float d = referenceDistance();

  if (semimajorAxis > 0.0) {
    const Placement place = placeAt(Globals.timeMs);
    storePlacement(place);
    const Vector3 parentPos = parentSpaceObject ? parentSpaceObject->node()->localPosition() : Vector3(0.0f);
    const Vector3d& offset = place.offset;
    const Vector3 newPos(static_cast<float>(parentPos.x + offset.x), static_cast<float>(parentPos.y + offset.y),
                         static_cast<float>(parentPos.z + offset.z));
    self->setLocalPosition(newPos);

    const SpaceObject* target = UniverseCamera::target();
    const int targetPlanet = target ? target->planetIndex() : -1;
    bool showLine = true;
    if (Globals.cinematicModeStatus == CinematicModeStatus::Full) showLine = false;
    else if (d > semimajorAxis * 20.0) showLine = false;
    else if (d < radius * 100.0f) showLine = false;
    else if (planetIndex() != targetPlanet && semimajorAxis > 2.0 * d) showLine = false;
    if (showLine) {
      if (drifting_) refreshDriftingLine();
      // The line marks the body by the angle it has actually travelled round
      // the orbit; periodic terms move it along the line, not only off it.
      double lineAnomaly = trueAnomaly;
      if (periodicTerms != OrbitTerms::None || orbitSeries != OrbitSeries::None) {
        const Vector3d n(cosAscendingNode, 0.0, sinAscendingNode);
        const Vector3d m(-sinAscendingNode * cosInclination, sinInclination, cosAscendingNode * cosInclination);
        lineAnomaly = wrapTurn(std::atan2(glm::dot(offset, m), glm::dot(offset, n)) - argPeriapsis);
      }
      trajectory->enable();
      trajectory->update(lineAnomaly, newPos - parentPos);
      trajectory->draw();
    } else {
      trajectory->disable();
    }
  }

  if (objectType == spaceObjectType::PLANET || objectType == spaceObjectType::SATELLITE) {
    if (surfaceCollider_) surfaceCollider_->setEnabled(d / radius <= 200.0f);
  }

  if (objectType == spaceObjectType::STAR && d < kStarMagnitudeRange) {
    apparentMagnitude = absoluteMagnitude + 5.0f * (std::log10(d / 3.09e16f) - 1.0f);
    float doppler = 1.0f;
    if (Globals.lorentzFactor > 1.00005) {
      const Vector3 pos = self->localPosition();
      const float len = glm::length(pos);
      const Vector3 dir = len > 0.0f ? pos / len : Vector3(0.0f);
      const float k = glm::dot(Globals.spaceshipDirection, dir);
      doppler = static_cast<float>(1.0 / (Globals.lorentzFactor * (1.0f - k * Globals.spaceshipSpeed / kSpeedOfLight)));
      apparentMagnitude += Utils::calculateMagnitudeCorrection(surfaceTemperature * 0.10352f * doppler) -
                           defaultMagnitudeCorrection;
    }
    color = Utils::getStarColor(surfaceTemperature, doppler);

    if (d > kStarLightRange) {
      if (lensFlareComponent) lensFlareComponent->setEnabled(false);
      if (lightComponent) lightComponent->setEnabled(false);
    } else {
      if (lensFlareComponent) lensFlareComponent->setEnabled(true);
      if (lightComponent) lightComponent->setEnabled(true);
      const float q = d / radius;
      if (surfaceSphereColider) surfaceSphereColider->setEnabled(q < 5.0f);
      const float brightness = correctedLuminosity * 1.4142135f / std::sqrt(q);
      if (lensFlareComponent) {
        lensFlareComponent->brightness = brightness;
        if (q < 10.0f) {
          float f = (q - 5.0f) / 20.0f;
          if (f < 0.5f / correctedLuminosity) f = 0.0f;
          lensFlareComponent->color = color * f;
          updateSurfaceMaterials();
        } else {
          lensFlareComponent->color = color;
        }
      } else if (q < 10.0f) {
        updateSurfaceMaterials();
      }
      if (lightComponent) {
        lightComponent->range = Globals.Scale * 149599985598464.0f;
        lightComponent->intensity = brightness * 1.4142135f;
      }
    }
  }
}

void SpaceObject::refreshDriftingLine() {
  // A tenth of a degree of drift is a few pixels on a full-screen orbit; the
  // rebuild costs one orbit's points, so fast time rebuilds every frame.
  constexpr double kAngle = 0.1 * kDegToRad;
  const Elements& b = lineElements_;
  const bool moved = std::fabs(longAscendingNode - b.node) + std::fabs(argPeriapsis - b.argp) +
                         std::fabs(inclination - b.i) > kAngle ||
                     std::fabs(eccentricity - b.e) > 1e-4 || std::fabs(semimajorAxis - b.a) > 1e-4 * semimajorAxis;
  if (!moved) return;
  trajectory->rebuildClosedOrbit(this);
  lineElements_ = currentElements();
}

// ---------------------------------------------------------------- physics and appearance

float SpaceObject::calculateGravity(float distance) const { return mass * 6.67384e-11f / (distance * distance); }

float SpaceObject::calculateApparentMagnitude() {
  float m = 12.0f;
  if (objectType == spaceObjectType::PLANET || objectType == spaceObjectType::SATELLITE) {
    const Vector3 camPos = Universe::mainCamera ? Universe::mainCamera->position() : Vector3(0.0f);
    const Vector3 v = node()->position() - camPos;
    const Vector3 starPos = parentStar ? parentStar->node()->localPosition() : Vector3(0.0f);
    const Vector3 s = node()->localPosition() - starPos;
    const float dO = glm::length(v) / Globals.Scale;
    const float dS = glm::length(s);
    const float lv = glm::length(v);
    float cosAlpha = (lv > 0.0f && dS > 0.0f) ? glm::dot(v, s) / (lv * dS) : 1.0f;
    cosAlpha = cosAlpha > 1.0f ? 1.0f : (cosAlpha < -1.0f ? -1.0f : cosAlpha);
    const float alpha = std::acos(cosAlpha);
    const float pi = static_cast<float>(kPi);
    const float q = ((1.0f - alpha / pi) * std::cos(alpha) + std::sin(alpha) / pi) * 2.0f / 3.0f;
    const float x = dO * dS / 2.2380159e22f;
    // Seen from exactly behind, the phase law reaches 0 (and rounding can take
    // it just below): the body shows no lit face at all, so it is as faint as
    // a magnitude can be instead of NaN, which would poison every comparison.
    m = q > 0.0f ? absoluteMagnitude + 2.5f * std::log10(x * x / q) : std::numeric_limits<float>::max();
  } else if (objectType == spaceObjectType::STAR) {
    m = absoluteMagnitude + 5.0f * (std::log10(referenceDistance() / 3.09e16f) - 1.0f);
  }
  apparentMagnitude = m;
  return m;
}

float SpaceObject::getStarLightIntesity(float distanceFromStar) const {
  if (objectType != spaceObjectType::STAR) return 0.0f;
  return 2.0f * correctedLuminosity / std::sqrt(distanceFromStar / radius);
}

float SpaceObject::getEffectiveRadius(float distanceFromCamera) const {
  if (objectType != spaceObjectType::STAR || !lensFlareComponent) return radius;
  const float q = distanceFromCamera / radius;
  const float b = lensFlareComponent->brightness;
  if (q < 5.0f) return radius;
  if (q < 10.0f) return radius + b * (q - 5.0f) / 5.0f * 0.08f * distanceFromCamera;
  return radius + b * 0.08f * distanceFromCamera;
}

Vector3 SpaceObject::getLagrangePoint(int L) const {
  const Vector3 p = calculatePosition(trueAnomaly);
  const float len = glm::length(p);
  const Vector3 dir = len > 0.0f ? p / len : Vector3(0.0f);
  const float h = static_cast<float>(realHillSphereRadius * 0.9999995);
  switch (static_cast<LagrangePoint>(L)) {
    case LagrangePoint::L1: return -dir * h;
    case LagrangePoint::L2: return dir * h;
    case LagrangePoint::L3: return calculatePosition(trueAnomaly + kPi) - p;
    case LagrangePoint::L4: return calculatePosition(trueAnomaly + kPi / 3.0) - p;
    case LagrangePoint::L5: return calculatePosition(trueAnomaly - kPi / 3.0) - p;
    default: return Vector3(0.0f);
  }
}

bool SpaceObject::hasAtmosphere() const {
  return atmosphericPressure < 0.0f || atmosphericPressure > Constants::minAtmosphereValue;
}

std::unique_ptr<Node> SpaceObject::getSurfaceInstance() const {
  return surfaceObject ? surfaceObject->clone() : nullptr;
}

bool SpaceObject::surfaceAxes(int64_t timeMs, BodyRotation::Axes& axes) const {
  const RotationModel model = rotationElements.model;
  const bool locked = rotationPeriod != 0.0 && rotationPeriod == translationPeriod && parentSpaceObject &&
                      parentSpaceObject->node() && node();
  if (locked) {
    // The pole: the IAU's where the body has it, else its orbit's pole
    // (regular moons spin about the normal of the orbit they keep facing).
    Vector3d pole;
    if (model == RotationModel::IAU) {
      pole = BodyRotation::iauAxes(rotationElements, timeMs)[2];
    } else {
      const Vector3d n(cosAscendingNode, 0.0, sinAscendingNode);
      const Vector3d m(-sinAscendingNode * cosInclination, sinInclination, cosAscendingNode * cosInclination);
      pole = Utils::equatorialJ2000(-glm::cross(n, m));  // the frame is mirrored: minus the components' product
    }
    const Vector3d towards(parentSpaceObject->node()->localPosition() - node()->localPosition());
    if (glm::dot(towards, towards) <= 0.0) return false;
    axes = BodyRotation::axesFromPole(pole, Utils::equatorialJ2000(towards));
    return true;
  }
  if (model == RotationModel::Earth) {
    axes = BodyRotation::earthAxes(timeMs);
    return true;
  }
  if (model == RotationModel::IAU) {
    axes = BodyRotation::iauAxes(rotationElements, timeMs);
    return true;
  }
  return false;
}

bool SpaceObject::drawnSurfaceAxes(BodyRotation::Axes& axes) const {
  if (!surfaceObject || !node()) return false;
  axes = BodyRotation::axesOfSurface(node()->localRotation() * surfaceObject->localRotation());
  return true;
}

Vector3 SpaceObject::getRotationAxis() const { return surfaceObject ? surfaceObject->up() : Vector3(0, 1, 0); }

void SpaceObject::updateSurface() {
  if (!surfaceComponent) return;
  surfaceComponent->UpdateRotation();
  surfaceComponent->UpdateAtmosphere();
}

void SpaceObject::updateSurfaceMaterials() {
  if (surfaceComponent) surfaceComponent->updateMaterials();
}

void SpaceObject::updateSolarFlares(bool enable) {
  if (surfaceComponent) surfaceComponent->updateSolarFlares(enable);
}

void SpaceObject::disableTrajectory() {
  if (trajectory) trajectory->disable();
}

std::string SpaceObject::englishName() const { return node() ? node()->name : std::string(); }

std::string SpaceObject::displayName() const {
  std::string name = englishName();
  Translator::translateInPlace(translator, name);
  return name;
}

REGISTER_COMPONENT(SpaceObject);
