#pragma once
// The fleet (child 0 of the universe node): owns every craft record for as
// long as the program runs, holds the model templates of all stages and the
// lift-off platform as children of its node, and creates craft: planned
// missions from the published plan, free-flying craft of a chosen type, and
// the six real satellites placed at start. Records are never removed; the
// fleet only grows, up to MAX_SPACESHIPS.
//
// Children of the node, by index: 0 the lift-off platform, 1 the craft's
// model root (a SpaceObject of kind SPACESHIP; its child 0 is the marker,
// child 1 the engine sound), 2..30 the stage templates, 31..36 the satellite
// models (see the table in SpaceshipList.cpp). A missing child leaves its
// part out: a craft without a root template gets a bare root, a stage
// without a template is not built.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "universe/DateTime.h"
#include "universe/Enums.h"

class Spaceship;
class SpaceObject;

class SpaceshipList : public ComponentOf<SpaceshipList> {
 public:
  static constexpr const char* kTypeName = "SpaceshipList";
  static constexpr int32_t MAX_SPACESHIPS = 100;

  SpaceshipList();
  ~SpaceshipList() override;
  // Copies (templates) start with an empty fleet of their own.
  SpaceshipList(const SpaceshipList& other);
  SpaceshipList& operator=(const SpaceshipList&) = delete;

  int32_t nSpaceships = 0;
  int32_t spaceshipCounter = 0;
  std::array<std::unique_ptr<Spaceship>, MAX_SPACESHIPS> spaceships;

  Node* liftOffPlatform = nullptr;
  Node* spaceshipRootTemplate = nullptr;
  Node *SpaceShuttle = nullptr, *STS_BoosterRocket = nullptr, *STS_ExternalTank = nullptr,
       *SLS_BoosterRocket = nullptr, *SLS_MainModule = nullptr, *SLS_MainEngines = nullptr, *SLS_Fairing = nullptr,
       *Orion_PusherPlate = nullptr, *Orion_Fuel = nullptr, *Orion_FuelSpine = nullptr, *Orion_Payload = nullptr,
       *Daedalus_PhaseI = nullptr, *Daedalus_PhaseII = nullptr, *Antimatter_Exhaust = nullptr,
       *Antimatter_Fuel = nullptr, *Antimatter_Payload = nullptr, *Ramjet = nullptr, *X33 = nullptr,
       *NuclearFerry_Exhaust = nullptr, *NuclearFerry_Fuel = nullptr, *NuclearFerry_Payload = nullptr,
       *LewisIonRocketLander = nullptr, *LewisIonRocket_MainModule = nullptr, *LewisIonRocket_Habitation = nullptr,
       *LewisIonRocket_Fuel = nullptr, *Falcon_Rocket = nullptr, *Falcon_Interstage = nullptr,
       *Falcon_StageII = nullptr, *TeslaRoadster = nullptr;
  Node *Sputnik = nullptr, *Hubble = nullptr, *ISS = nullptr, *Kepler = nullptr, *TESS = nullptr,
       *JamesWebb = nullptr;

  void awake() override;

  // Launches the published plan in the next slot (nothing when the fleet is full).
  void launchSpaceship();
  // Creates a free-flying craft of that type in the next slot; always clears
  // the selected Lagrange point. The flight itself is set up by the free-flight
  // code (Spaceship::freeFlightLaunchHook); without it the record stays put.
  void launchFreeFlightSpaceship(SpaceshipModelType spaceshipModelType);
  // The six built-in satellites, in table order, while there is room.
  void launchArtificialSatellites();
  // Some record among the first nSpaceships lifts off within one second of the date.
  bool busyLaunchDate(DateTime launchDate) const;

  // The record in slot i (nullptr outside 0 .. nSpaceships - 1).
  Spaceship* spaceship(int i) const;
  bool full() const { return nSpaceships >= MAX_SPACESHIPS; }
  // Whether the built-in satellites are in the fleet (launched once).
  bool hasArtificialSatellites() const;

  // Stage templates of a type: booster, launcher modules, spacecraft modules, lander.
  struct Stages {
    Node* booster = nullptr;
    std::vector<Node*> launcherModules;
    std::vector<Node*> spaceshipModules;
    Node* lander = nullptr;
  };
  Stages missionStages(SpaceshipModelType type) const;
  Stages freeFlightStages(SpaceshipModelType type) const;

  // One built-in satellite (UTC dates; period 0 = Kepler period; degrees).
  struct SatelliteRow {
    const char* name;
    bool aroundSun;  // else the Earth
    DateTime start, end;
    double period, semimajorAxis, eccentricity, inclination, ascendingNode, argPeriapsis;
    int modelChild;
  };
  static const std::vector<SatelliteRow>& satelliteTable();

 private:
  // A fresh copy of `tmpl` under the universe node (a bare root when null).
  Node* copyTemplate(Node* tmpl, const std::string& name) const;
};
