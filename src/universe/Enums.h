#pragma once
// Enumerations shared by every subsystem. The values are stored in scene files
// and preferences, so they must not be renumbered.
#include <cstdint>

enum class spaceObjectType : int32_t {
  STAR = 0,
  PLANET = 1,
  SATELLITE = 2,
  STAR_SYSTEM = 3,
  GALAXY = 4,
  SUPERCLUSTER = 5,
  UNIVERSE = 6,
  SPACESHIP = 7
};

enum class FlightPhase : int32_t { NotFlying = 0, LiftOff = 1, EnterOrbit = 2, Transit = 3, Capture = 4, Landing = 5 };

enum class MissionType : int32_t { Orbit = 0, Landing = 1, MAX_MISSION_TYPE = 2 };

enum class SpaceshipModelType : int32_t {
  STS = 0,
  FalconHeavy = 1,
  NuclearFerry = 2,
  LewisIonRocket = 3,
  ProjectOrion = 4,
  ProjectDaedalus = 5,
  AntimatterRocket = 6,
  BussardRamjet = 7,
  ArtificialSatellite = 8,
  MAX_SPACESHIP_TYPES = 9
};

enum class ModuleType : int32_t {
  BoosterRockets = 0,
  LauncherModule = 1,
  Fairing = 2,
  SpaceshipModule = 3,
  Lander = 4,
  None = 5
};

enum class TrajectoryType : int32_t {
  liftOffTrajectory = 0,
  launchTrajectory = 1,
  orbitTrajectory = 2,
  landingTrajectory = 3,
  interstellarTrajectory = 4
};

enum class LagrangePoint : int32_t { None = 0, L1 = 1, L2 = 2, L3 = 3, L4 = 4, L5 = 5 };

enum class FreeFlightDirection : int32_t {
  Unlocked = 0,
  Locked = 1,
  CounterClockwise = 2,
  Clockwise = 3,
  Forward = 4,
  Backward = 5,
  Inward = 6,
  Outward = 7,
  Normal = 8,
  Antinormal = 9,
  NUM_DIRECTIONS = 10
};

enum class ConfigDetail : int32_t { Low = 0, Medium = 1, High = 2 };

enum class CinematicModeStatus : int32_t { Inactive = 0, Active = 1, Full = 2 };

enum class SelectedMission : int32_t { LAUNCH_TO_ORBIT = 0, TRANSIT_TO_ORBIT = 1, TRANSIT_TO_LANDING = 2 };

// Printable member names, used by the command line and by diagnostics.
const char* toString(spaceObjectType t);
