#pragma once
// A body of the universe: star, planet, moon, star system or spacecraft.
//
// Holds the body's physical data and orbital elements as authored in the
// scene, derives rates, Hill spheres, luminosity and magnitudes once in
// init(), and places the body on its Kepler orbit for the current simulation
// time every frame (updatePosition). All bodies live in the local frame of the
// universe node, in metres.
//
// Precision: orbital elements and orbit quantities are double; masses, radii
// and node positions are float. Steps documented as single precision are
// computed with float variables on purpose: other code compares against the
// rounded values.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "universe/BodyRotation.h"
#include "universe/DateTime.h"
#include "universe/Enums.h"
#include "universe/Ephemeris.h"

class Node;
class Light;
class LensFlare;
class SphereCollider;
class SpaceSurface;
class Spaceship;
class Trajectory;

// Owns the orbit line of a body. Copying a body (template clones) gives the
// copy a fresh line of its own instead of sharing one polyline.
class TrajectoryHandle {
 public:
  TrajectoryHandle();
  TrajectoryHandle(const TrajectoryHandle&);
  TrajectoryHandle& operator=(const TrajectoryHandle&);
  ~TrajectoryHandle();
  Trajectory* get() const { return p_.get(); }
  Trajectory* operator->() const { return p_.get(); }
  Trajectory& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  std::unique_ptr<Trajectory> p_;
};

// Periodic terms a body's data can add to its Kepler orbit.
enum class OrbitTerms : int32_t { None = 0, Lunar = 1 };

class SpaceObject : public ComponentOf<SpaceObject> {
 public:
  static constexpr const char* kTypeName = "SpaceObject";

  // ---- fields, in declaration order
  std::map<std::string, std::string> translator;  // English -> displayed name
  spaceObjectType objectType = spaceObjectType::PLANET;
  bool irregular = false;
  bool hasRings = false;
  std::string starClass;
  int16_t nChildren = 0;
  double axialTilt = 0;          // degrees on the scene, radians after init
  double inclination = 0;        // degrees on the scene, radians after init
  double meanAnomaly2000 = 0;    // degrees on the scene, radians after init
  double trueAnomaly = 0;        // radians, at the last positioning
  double meanAnomaly = 0;        // radians, at the last positioning (not wrapped)
  double longAscendingNode = 0;  // degrees on the scene, radians after init
  double argPeriapsis = 0;       // degrees on the scene, radians after init
  double rotationPeriod = 0;     // days
  double translationPeriod = 0;  // days
  double semimajorAxis = 0;      // m; <= 0: the body does not move
  double eccentricity = 0;
  float mass = 0;    // stars: solar masses on the scene; kg after init
  float radius = 0;  // stars: solar radii on the scene; m after init
  double hillSphereRadius = 0;
  double realHillSphereRadius = 0;
  float albedo = 0;
  float surfaceTemperature = 0;   // K
  float atmosphericPressure = 0;  // atm; negative counts as an atmosphere
  float luminosity = 0;           // stars, relative to the Sun
  float correctedLuminosity = 0;  // stars: 10 * luminosity^(1/8)
  double translation_w = 0;       // rad per simulation millisecond
  int64_t translationPeriodMilliseconds = 1;  // 0: no wrap of the time argument
  double cosAscendingNode = 1, sinAscendingNode = 0, cosInclination = 1, sinInclination = 0;
  float surfaceGravity = 0;  // m/s^2
  Color color{255.0f, 255.0f, 255.0f, 1.0f};
  Node* surfaceObject = nullptr;
  SpaceSurface* surfaceComponent = nullptr;
  Node* shadowObject = nullptr;
  Light* lightComponent = nullptr;
  LensFlare* lensFlareComponent = nullptr;
  SphereCollider* surfaceSphereColider = nullptr;
  SpaceObject* parentSpaceObject = nullptr;
  Spaceship* spaceshipObject = nullptr;
  SpaceObject* parentStar = nullptr;
  Node* label = nullptr;
  Node* farFlare = nullptr;
  int16_t _solarSystemIndex = -1, _starIndex = -1, _planetIndex = -1, _satelliteIndex = -1;
  float absoluteMagnitude = 12.0f;
  float apparentMagnitude = 12.0f;
  float defaultMagnitudeCorrection = 0;
  std::string infoUrl, infoUrlNasa;
  std::string infoUrlZh;  // the body's Chinese encyclopedia page; empty: none
  // What the encyclopedia button opens: the interface is Chinese, so the
  // Chinese page where there is one, else `infoUrl`.
  const std::string& encyclopediaUrl() const { return infoUrlZh.empty() ? infoUrl : infoUrlZh; }
  TrajectoryHandle trajectory;

  // ---- drifting elements (optional scene values, all 0 by default)
  // Secular rates from the J2000 epoch (2000-01-01 12:00), per Julian century:
  // metres, eccentricity, and degrees on the scene (radians after init).
  // meanAnomalyRate is added to the motion that translationPeriod gives, so a
  // precessing orbit keeps its period as the mean longitude's. The four
  // meanAnomaly* long-period values add b T^2 + c cos(f T) + s sin(f T) to the
  // mean anomaly (T in Julian centuries; b deg/cy^2, c and s deg, f deg/cy).
  // A body with any of them has, in semimajorAxis ... argPeriapsis and the
  // caches, the elements of its last positioning instead of fixed ones.
  double semimajorAxisRate = 0, eccentricityRate = 0, inclinationRate = 0, longAscendingNodeRate = 0,
         argPeriapsisRate = 0, meanAnomalyRate = 0;
  double meanAnomalyQuadratic = 0, meanAnomalyCosine = 0, meanAnomalySine = 0, meanAnomalyFrequency = 0;
  // Periodic terms added to the Kepler orbit (the Moon's inequalities).
  OrbitTerms periodicTerms = OrbitTerms::None;
  // The planetary or lunar series that places the body in the years it
  // covers (scene value "ephemeris"); its Kepler orbit serves outside them.
  // Such a body's elements (semimajorAxis ... argPeriapsis, the caches and
  // translation_w) are the osculating elements of the series' state at its
  // last positioning: what orbit lines and mission design read is the orbit
  // through the place where the body is drawn.
  OrbitSeries orbitSeries = OrbitSeries::None;
  // How the surface is turned (scene values "rotationModel", "pole...",
  // "primeMeridian...", "rotationTerms"): IAU elements, the Earth's own
  // rotation, or by the rotation period from the tilt and node.
  RotationElements rotationElements;

  SpaceObject();

  // Moves a spacecraft along its mission or free-flight path; installed by the
  // spacecraft code (a SPACESHIP body without it stays where it is).
  static void (*spaceshipPositionHook)(Spaceship* spaceship);

  // ---- engine hooks
  void awake() override;
  // Translates the label when its text is a key of the dictionary.
  void update() override;
  void read(FieldReader& r) override;
  void readRotationElements(FieldReader& r);

  // ---- set-up
  // One-time set-up by the loader, parents before children.
  void init(int16_t ss, int16_t s, int16_t p, int16_t m);
  void setIndex(int16_t ss, int16_t s, int16_t p, int16_t m);
  void setTranslationW(double period);

  // ---- per frame
  void updatePosition();
  // Replaces the label text by its translation when it is a dictionary key.
  void translateLabel();

  // ---- Kepler orbit (times in simulation milliseconds, angles in radians)
  double calculateMeanAnomaly(int64_t time) const;
  double calculateMeanAnomaly(DateTime date) const;
  // True anomaly for a mean anomaly: Kepler's equation solved by Newton's
  // method (Utils::calculateEccentricAnomaly), the same solution every
  // position of the program uses, per frame and for planning alike.
  double calculateTrueAnomaly(double meanAnomalyTmp) const;
  double calculateTrueAnomaly(int64_t time) const;
  double calculateTrueAnomaly(DateTime date) const;
  double calculateDistanceFromFocus(double trueAnomalyTmp) const;
  // Position relative to the parent (m), computed in double, returned as float,
  // with the current elements (no periodic terms: a point of the Kepler orbit).
  Vector3 calculatePosition(double trueAnomalyTmp) const;
  // Position relative to the parent at that date: elements of that date and
  // the body's periodic terms, exactly where the per-frame positioning puts it.
  Vector3 calculatePosition(DateTime date) const;
  // Same in double precision (finite differences and tests need the unrounded value).
  Vector3d calculatePositionDouble(double trueAnomalyTmp) const;
  // Position at that date (as calculatePosition(date)); stores meanAnomaly,
  // trueAnomaly and, for drifting elements, the elements of that date.
  Vector3 calculatePositionAndUpdate(DateTime date);
  // Same in double precision, for the time in simulation milliseconds.
  Vector3d calculatePositionDouble(int64_t time) const;
  bool hasDriftingElements() const { return drifting_; }
  // Orbital velocity relative to the parent, m/s.
  Vector3 calculateOrbitalSpeed() const;
  Vector3 calculateOrbitalSpeed_highPrecision() const;

  // ---- physics and appearance
  float calculateGravity(float distance) const;
  float calculateApparentMagnitude();
  float getStarLightIntesity(float distanceFromStar) const;
  float getEffectiveRadius(float distanceFromCamera) const;
  // Offset of a Lagrange point from the body (m, universe frame); zero for
  // None and for values outside 1..5.
  Vector3 getLagrangePoint(int L) const;
  bool hasAtmosphere() const;
  LensFlare* getLensFlare() const { return lensFlareComponent; }
  // A new parentless copy of the surface node (close-up views).
  std::unique_ptr<Node> getSurfaceInstance() const;
  Vector3 getRotationAxis() const;
  // The body-fixed axes (equatorial J2000) of the surface at `timeMs` when
  // they follow from the date: IAU elements, the Earth, or a tidally locked
  // body's prime meridian towards its parent (from the bodies' present
  // places). False for bodies that spin by their period alone.
  bool surfaceAxes(int64_t timeMs, BodyRotation::Axes& axes) const;
  // The axes of the surface as it is drawn now (in the universe frame,
  // equatorial J2000); false for a body without a surface.
  bool drawnSurfaceAxes(BodyRotation::Axes& axes) const;
  void updateSurface();
  void updateSurfaceMaterials();
  void updateSolarFlares(bool enable);
  void disableTrajectory();

  // ---- hierarchy
  int16_t solarSystemIndex() const { return _solarSystemIndex; }
  int16_t starIndex() const { return _starIndex; }
  int16_t planetIndex() const { return _planetIndex; }
  int16_t satelliteIndex() const { return _satelliteIndex; }
  // The English name: the node name.
  std::string englishName() const;
  // The displayed name: the translation of the node name when it has one.
  std::string displayName() const;

  // Distance (m) used by the per-frame rules: for a star its own distance
  // from the main camera, for every other body the camera's distance to its
  // target. Infinite when there is no camera (headless tools).
  float referenceDistance() const;

 private:
  // Orbital elements at one time (radians, metres) with their sine caches.
  struct Elements {
    double a, e, i, node, argp, cosNode, sinNode, cosInc, sinInc;
  };
  Elements elementsAt(double centuries) const;
  Elements currentElements() const;
  void storeElements(const Elements& el);
  double meanAnomalyAt(int64_t time, double centuries) const;
  static double trueAnomalyFor(double meanAnomalyTmp, double e);
  static Vector3d orbitOffset(const Elements& el, double trueAnomalyTmp);
  // Position at a time: mean anomaly, true anomaly and the offset from the parent.
  struct Placement {
    double meanAnomaly, trueAnomaly;
    Vector3d offset;
    Elements elements;
    double rate;  // mean motion, rad per ms
  };
  Placement placeAt(int64_t time) const;
  Placement keplerPlaceAt(int64_t time) const;
  // The osculating orbit through a state relative to the parent.
  static Placement osculating(const Ephemeris::State& s, double gm);
  void storePlacement(const Placement& p);

 public:
  // What the last positioning left in the body (its anomalies, the elements
  // of a drifting body and the mean motion of one placed by a series), for
  // work done at other dates to put back: such a body's orbit is that of its
  // date, and anomalies alone put back onto another date's orbit place it
  // wrongly.
  struct StoredPlacement {
    Placement placement;
  };
  StoredPlacement storedPlacement() const;
  void restorePlacement(const StoredPlacement& stored) { storePlacement(stored.placement); }

 private:
  // Rebuilds the closed orbit line once the elements have drifted visibly.
  void refreshDriftingLine();

  // Touch collider of the surface of a planet or moon, looked up once in init.
  SphereCollider* surfaceCollider_ = nullptr;
  // Elements at J2000 of a body with drifting elements, and whether it has any.
  Elements epoch_{};
  bool drifting_ = false;
  // Elements the orbit line was last built from.
  Elements lineElements_{};
  // Mean motion of the Kepler orbit (rad/ms) of a body placed by a series,
  // whose translation_w follows the osculating orbit instead; and the
  // gravitational parameter of the pair (m^3/s^2) for its osculating elements.
  double keplerRate_ = 0;
  double seriesGm_ = 0;
};
