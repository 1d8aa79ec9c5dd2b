#pragma once
// The record of one craft: a mission craft launched from the mission design,
// a free-flying craft, or an artificial satellite.
//
// A mission craft copies the published plan (delta-v, fuel masses, phase
// dates) at launch and builds five trajectory segments from it: lift-off,
// launch to the parking orbit, transit, capture and landing (or the final
// orbit). Every frame updateSpaceshipPosition derives the flight phase from
// the segment dates alone and places the craft on the active segment, so the
// clock may run backwards or jump. Satellites fly the same machinery with a
// fixed orbit held in the transit segment for their date interval.
//
// The fleet (SpaceshipList) creates and owns the records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "missions/SpaceshipTrajectory.h"
#include "platform/core/Math.h"
#include "universe/DateTime.h"
#include "universe/Enums.h"

class Node;
class SpaceObject;
class SpaceshipModel;
class BasicTrajectory;

class Spaceship {
 public:
  Spaceship();
  ~Spaceship();
  Spaceship(const Spaceship&) = delete;
  Spaceship& operator=(const Spaceship&) = delete;

  // ---- fields, in declaration order
  int16_t originSolarSystemIndex = 0, originPlanetIndex = 2, originSatelliteIndex = -1;
  int16_t destinationSolarSystemIndex = 0, destinationPlanetIndex = 2, destinationSatelliteIndex = 0;
  std::string originPlaceName;
  std::string destinationPlaceName;
  std::string destinationStarName, destinationPlanetName, destinationSatelliteName;
  double Px = 0, Py = 0, Pz = 0;
  double Vx = 0, Vy = 0, Vz = 0;
  double gravity = 0;
  double escapeVelocity = 1e99;
  float vMag = 0;
  float distanceFromParent = 0;
  float distanceFromTarget = 0;
  DateTime periapsisDate = DateTime::MinValue(), apoapsisDate = DateTime::MinValue();
  DateTime ascendingNodeDate = DateTime::MinValue(), descendingNodeDate = DateTime::MinValue();
  float distanceAtPeriapsis = 4.4e26f, distanceAtApoapsis = 4.4e26f;
  double meanAnomalyAtApoapsis = 0, meanAnomalyAtPeriapsis = 0;
  double meanAnomalyAtAscendingNode = 0, meanAnomalyAtDescendingNode = 0;
  Vector3 positionFromParent{0.0f};
  double semiLatusRectum = 0, mu = 0;
  double minLiftOffDeltaV = 0, liftOffTime = 0, minLaunchDeltaV = 0, launchOrbitalSpeed = 0, launchTime = 0,
         minTransitDeltaV = 0, finalTransitDeltaV = 0, transitTime = 0, minCaptureDeltaV = 0,
         finalCaptureDeltaV = 0, captureTime = 0, minLandingDeltaV = 0, landingTime = 0, totalTravelTime = 0;
  double transitSpeedFactor = 1, captureSpeedFactor = 1;
  float rotationSpeed = 1;
  double liftOffFuelMass = 0, launchFuelMass = 0, transitFuelMass = 0, captureFuelMass = 0, landingFuelMass = 0;
  bool spaceshipFlying = false;
  bool freeFlightMode = false;
  FreeFlightDirection freeFlightLockedDirection = FreeFlightDirection::Unlocked;
  DateTime liftOffDate = DateTime::MinValue(), launchDate = DateTime::MinValue(),
           transitDate = DateTime::MinValue(), captureDate = DateTime::MinValue(),
           landingDate = DateTime::MinValue(), arrivalDate = DateTime::MinValue();
  double timeToLaunch = 0;
  MissionType mission = MissionType::Landing;
  int64_t initialOffsetTime = 0;  // ticks, negative: light time from the origin to the Earth at lift-off
  std::unique_ptr<SpaceshipTrajectory> liftOffTrajectory, launchTrajectory, transitTrajectory, captureTrajectory,
      landingTrajectory;
  SpaceshipTrajectory* currentTrajectory = nullptr;
  BasicTrajectory* freeFlightTrajectory = nullptr;
  int64_t starshipElapsedTime = 0, starshipTravelTime = 0, starshipAccelerationTime = 0;  // ticks
  DateTime spaceshipDate = DateTime::MinValue();
  double lorentzFactor = 1;
  SpaceObject* spaceshipObject = nullptr;
  SpaceObject* originObject = nullptr;
  SpaceObject* destinationObject = nullptr;
  FlightPhase flightPhase = FlightPhase::NotFlying;
  Node* spaceshipModelObject = nullptr;
  bool spaceshipLaunched = false;
  bool destinationAtmosphere = false;
  bool inStableTrajectory = false;
  SpaceshipModelType spaceshipModelType = SpaceshipModelType::STS;
  float spaceshipModelOffset = 0;
  // Height of the model's origin over the ground when it rests there after
  // landing (SpaceshipModel::restingHeight), metres.
  float spaceshipRestingHeight = 0;
  // "Spaceship has landed" was posted for the touchdown now past.
  bool touchdownAnnounced = false;
  SpaceshipModel* spaceshipAnimation = nullptr;
  double MaxDeltaV = 20000, usedDeltaV = 0;
  float atmosphericDrag = 0;

  // ---- set-up
  // Copies the published plan (SpaceshipDesignScreen) into the record.
  void loadSpaceshipParameters();
  // Sets up the planned mission of the published plan on `spaceshipNode`
  // (a fresh model root with a SpaceObject) and builds its segments.
  void launchSpaceship(Node* spaceshipNode, Node* boosterRocket, const std::vector<Node*>& launcherModule,
                       const std::vector<Node*>& spaceshipModule, Node* lander);
  // Places a satellite on a fixed orbit for [startDate, endDate]; a period of
  // 0 is the Kepler period of the semimajor axis about the parent. Angles in
  // degrees.
  void launchArtificialSatellite(Node* spaceshipNode, SpaceObject* parentSpaceObject, const std::string& name,
                                 DateTime startDate, DateTime endDate, double trajectoryPeriod,
                                 double semimajorAxis, double eccentricity, double inclination,
                                 double ascendingNode, double argPeriapsis);
  void createLiftOffTrajectory();
  void createLandingTrajectory();

  SpaceObject* getParent() const;

  // ---- per frame
  // Mission and satellite flight: phase, position, lines, camera hand-over.
  void updateSpaceshipPosition();
  // Proper time and on-board date of a craft on a straight interstellar leg.
  void calculateStarshipTime();

  // Free flight is flown by the free-flight code through these hooks; without
  // it a free-flying record stays where it was put.
  static void (*freeFlightUpdateHook)(Spaceship* spaceship);
  static void (*freeFlightLaunchHook)(Spaceship* spaceship, Node* modelRoot,
                                      const std::vector<Node*>& spaceshipModules, Node* lander,
                                      SpaceshipModelType type);
  void updatePositionFreeFlight();

  // ---- helpers shared with the fleet, the camera and the panels
  // Whether origin and destination are different bodies.
  bool travelsToAnotherBody() const { return originObject != destinationObject; }
  // A mission craft that landed on its destination and stands there: it is
  // drawn on the ground and the camera stays with it.
  bool restsOnSurface() const;
  // A built-in satellite that flies now: switched on in the settings and
  // within the years of its mission (Sputnik 1 only in 1957). Wherever the
  // camera is; the per-frame update also hides it away from its parent.
  bool satelliteInService() const;
  // Hierarchy indices of the craft as the per-frame update leaves them.
  void setSpaceObjectIndices(const SpaceshipTrajectory& segment);
  // The five segments, in flight order (any may be null before a launch).
  std::vector<SpaceshipTrajectory*> segments() const;
  // The segment the phase belongs to (null for NotFlying).
  SpaceshipTrajectory* segmentOf(FlightPhase phase) const;

 private:
  void placeOn(SpaceshipTrajectory& segment);
  void attachModel(Node* spaceshipNode);
  void finishLaunch();
  void giveRadius();
  void setLightDelay();
};
