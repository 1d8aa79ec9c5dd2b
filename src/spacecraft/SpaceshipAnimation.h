#pragma once
// The model of one craft, on the root node of its model: assembles the stack
// from the stage templates, sized to the mission's fuel (init), and animates
// it along the flight.
//
// Stage notation in comments: B0, B1 the boosters, L0..L2 the launcher
// modules (L2 carries the fairing halves), S0..S3 the spacecraft modules, D
// the lander. The long axis is z: the lander at the front near z = 0, the
// stack growing towards -z.
#include <array>
#include <vector>

#include "missions/SpaceshipModel.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "universe/Enums.h"

class AudioSource;
class Node;
class ParticleSystem;
class Spaceship;
class SpaceshipComponent;
class SpaceshipTrajectory;
class SpaceObject;

// What the assembly needs to know of the mission: the craft type and the
// fuel the plan needs in each phase (kg).
struct ShipAssembly {
  SpaceshipModelType type = SpaceshipModelType::STS;
  double liftOffFuelMass = 0, launchFuelMass = 0, transitFuelMass = 0, captureFuelMass = 0,
         landingFuelMass = 0;
};

class SpaceshipAnimation : public ComponentOf<SpaceshipAnimation>, public SpaceshipModel {
 public:
  static constexpr const char* kTypeName = "SpaceshipAnimation";

  // ---- timing of the flight animation, seconds
  static constexpr float turnOffTimeSeconds = 1;  // engines fade out over this
  static constexpr float detachDelaySeconds = 5;  // separations follow their burn by this
  static constexpr float detachLanderTimeSeconds = 10, fairingDetachTimeSeconds = 10;  // drift before falling
  static constexpr float rotateTimeSeconds = 30;  // half turns take this long
  static constexpr float hideDetachedModuleTimeSeconds = 90;  // separated modules vanish after this
  static constexpr float soundRangeFactor = 20;

  Spaceship* spaceshipComponent = nullptr;  // the record this model draws

  // ---- animation state, rebuilt every frame from the date
  float roll = 0, pitch = 0, yaw = 0;
  float prev_roll = 0, prev_pitch = 0, prev_yaw = 0;
  bool initializedLinearTrajectory = false;
  bool enginesActive = false;
  bool engineSoundActive = false;
  float engineSoundVolume = 0;

  // ---- stages (filled by the assembly)
  std::vector<Node*> boosterRockets;
  std::vector<Node*> launcherModules;
  std::vector<Node*> spaceshipModules;
  Node* landerModule = nullptr;
  std::array<Node*, 2> fairing{nullptr, nullptr};
  std::vector<SpaceshipComponent*> boosterRocketComponent, launcherModuleComponent, spaceshipModuleComponent;
  SpaceshipComponent* landerModuleComponent = nullptr;
  SpaceshipComponent* fairingComponent = nullptr;
  AudioSource* engineSound = nullptr;
  Node* marker = nullptr;
  ParticleSystem* atmosphericEntry = nullptr;
  float hideDetachedBoosterRocketsSeconds = 0;
  float atmosphereDensity = 0;

  // ---- scales chosen by the last assembly (for tests and diagnostics)
  struct Scales {
    float booster = 0, launcher = 0, spacecraft = 0, exhaust = 1, width = 1;
  };
  const Scales& scales() const { return scales_; }
  SpaceshipModelType type() const { return type_; }

  // ---- what a spaceship asks of its model
  // Assembles the model for a mission launch (stages sized to the record's
  // fuel) or, for a satellite, takes `lander` (its own node) as the model.
  void init(Spaceship* spaceship, Node* modelRoot, Node* boosterRocket, const std::vector<Node*>& launcherModules,
            const std::vector<Node*>& spaceshipModules, Node* lander) override;
  float liftOffPositionOffset() const override { return liftOffPositionOffset_; }
  float engineSoundRange() const override { return engineSoundRange_; }
  float restingHeight() const override;
  // A landed craft: the lander alone, level on the ground, engines off.
  void showLanded();
  // The light of the brightest burning engine near the ground, on a child
  // node of the model, so that the pad and the ground around it are lit.
  void updateEngineGlow();
  // The free-flight assembly: modules and lander at template size; sets the
  // record's turning speed from the craft's mass.
  void initFreeFlight(Spaceship* spaceship, Node* modelRoot, const std::vector<Node*>& spaceshipModules,
                      Node* lander);

  // Assembles the model under this component's node from copies of the
  // templates (any may be missing). For ArtificialSatellite `lander` is the
  // satellite's own node, not copied, and nothing else is given.
  void assemble(const ShipAssembly& mission, const Node* boosterRocket, const std::vector<const Node*>& launchers,
                const std::vector<const Node*>& modules, Node* lander);
  // Free flight: the spacecraft modules and the lander at template size.
  void assembleFreeFlight(SpaceshipModelType type, const std::vector<const Node*>& modules, const Node* lander);

  // Every stage node becomes a child of the model root, keeping the
  // positions and scales the assembly gave it.
  void setParentObject();
  // Each shows its group exactly when `value` is set and spacecraft are not
  // hidden (Globals.hideSpaceships).
  void showBoosterRockets(bool value);
  void showLauncherModules(bool value);
  void showSpaceshipModules(bool value);
  void showLanderModule(bool value);

  void awake() override;
  // The flight animation of a mission craft or satellite.
  void update() override;

  // ---- the flight animation's steps (ticks, seconds since the end of the
  // current segment's first burn)
  void ProcessLiftOffPhase(int64_t currentTimeTicks, float timeSinceStopAcceleration);
  void ProcessEnterOrbitPhase(int64_t currentTimeTicks, float timeSinceStopAcceleration);
  void ProcessTransitPhase(int64_t currentTimeTicks, float timeSinceStopAcceleration);
  void ProcessCapturePhase(int64_t currentTimeTicks);
  void ProcessLandingPhase(int64_t currentTimeTicks, float timeSinceStopAcceleration);
  // Moves the separated parts of a module away from their rest positions
  // (t > 0 seconds after the separation) or puts them back (t <= 0).
  void DetachModule(ModuleType module, float timeSinceDetach, const std::vector<int>& phases = {0});
  void CheckAtmosphericHeating(float timeSinceStopAcceleration);
  void UpdateEngines(int64_t currentTimeTicks, float timeSinceStopAcceleration);
  void StopEngines(double timeSecods, bool accelerationV2);
  void ActivateEngines(bool accelerationV2);
  void StopLanderEngines(float timeSecods);
  void UpdateDirection();
  // The Lewis ion rocket's habitation ring (S1) turns about its own axis,
  // 50 degrees per simulated second of this frame; other types do nothing.
  void spinHabitation();

  // The loudness and glow of a body's air: 1 for an atmosphere of unknown
  // pressure (stored negative), the square root of the pressure otherwise,
  // 0 without one (0.01 atm or less).
  static float densityFactor(const SpaceObject* body);
  // The air ends this many body radii from the centre (about 100 km above
  // the Earth) ...
  static constexpr double kAtmosphereTop = 1.0156786;
  // ... and thins from 1 at the surface to 0 there: its density relative to
  // the surface at `radii` body radii from the centre.
  static constexpr double airAt(double radii) { return (radii - 1.0) / -0.015678644 + 1.0; }

 private:
  friend class SpaceshipAnimationTest;
  void yawTurnBeforeBurnB(int64_t now);
  void setThrottle(SpaceshipComponent* c, float t);
  void setPlume(SpaceshipComponent* c, bool on);
  SpaceshipComponent* module(size_t i) const;
  SpaceshipComponent* core() const;
  float engineSoundRange_ = 0;
  void reset();
  Node* copy(const Node* tmpl);
  void copyModulesAndLander(const std::vector<const Node*>& modules, const Node* lander);
  void stackSTS(const ShipAssembly& m);
  void stackFalcon(const ShipAssembly& m);
  void stackLauncherBorne(const ShipAssembly& m);
  void placeModules(float sS, float E);

  SpaceshipModelType type_ = SpaceshipModelType::STS;
  Scales scales_;
  float liftOffPositionOffset_ = 0;
};
