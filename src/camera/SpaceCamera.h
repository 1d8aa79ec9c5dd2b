#pragma once
// The main camera of the universe view.
//
// The camera orbits its target at an altitude and an azimuth and never
// travels far: the target is kept at the world origin (floating origin) and
// the camera at a small, nearly fixed distance from it in world units.
// Zooming changes Globals.Scale (world units per metre) instead of the camera
// distance, so every scene coordinate stays small enough for single-precision
// rendering from a few body radii out to the observable universe. The real
// distance from the target is the world distance divided by Globals.Scale.
//
// Input (touch, mouse, keys) is read from Engine::get().input() once per frame
// inside UpdateCameraPosition, which the universe update calls after every body
// has moved; real and scripted events therefore take the same path.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Node;
class AudioSource;
class Camera;
class SpaceObject;

class SpaceCamera : public ComponentOf<SpaceCamera> {
 public:
  static constexpr const char* kTypeName = "SpaceCamera";

  // A press shorter than this is a tap; a drag only rotates after it (ticks of 100 ns).
  static constexpr int64_t TIME_DRAG_TICKS = 2000000;
  // Longest glide to a new target.
  static constexpr int64_t MOVEMENT_TIMEOUT = 4000000;
  // Longest zoom-in after a second tap on the target.
  static constexpr int64_t DOUBLE_CLICK_ZOOM_TICKS = 16000000;
  // Closest approach, in radii of the target.
  static constexpr float MIN_DISTANCE_RADIUS = 2.5f;
  static constexpr float ALTITUDE_LIMIT = 1.5550884f;  // 89.1 degrees
  static constexpr float MAX_DISTANCE_GALAXIES = 1.1e27f;
  static constexpr float MAX_DISTANCE_NO_GALAXIES = 1.4191096e21f;
  static constexpr float COCKPIT_DISTANCE = 75.0f;
  static constexpr float AZIMUTH_KEY_STEP = 0.0008f;
  static constexpr float ZOOM_KEY_STEP = 0.000768f;

  // ---- fields, angles in radians
  float tmp_angle_alt = 0, tmp_angle_az = 0;
  float angle_alt = 0.7853982f;
  float angle_az = 0;
  float distanceFromTarget = 1.06f;  // world units
  float distanceFromTarget_m = 0;    // metres
  bool doubleClick = false;
  Node* target = nullptr;
  SpaceObject* targetComponent = nullptr;
  Vector3 cameraOffset{0.0f};
  float posx = 0, posy = 0;
  // The press in progress began on the interface (a panel, a list, a button):
  // it belongs to the interface until it is released, so it neither turns the
  // camera nor picks the body behind the panel.
  bool pressOnInterface = false;
  Node* artificialHorizon = nullptr;
  Node* directionArrow = nullptr;
  Node* spaceshipControlsCamera = nullptr;
  Node* cockpit = nullptr;
  AudioSource* music = nullptr;  // background music on the camera node
  float Vaz = 0;    // azimuth speed, radians per frame
  float Vzoom = 0;  // zoom speed per frame
  float MaxDistance = 1.1e27f;

  // ---- engine hooks
  // Publishes the camera in the registry and hands it to the line drawing.
  void awake() override;
  // Music on or off with Globals.soundEnabled.
  void update() override;
  void onDestroy() override;

  // ---- operations
  void init(Node* targetObject, float distance);
  void setOrientation(float alt, float az);
  void rotateCamera(float alt, float az);
  void zoom(float zoomFactor);
  void zoomMax();
  void zoomCockpit();
  void exitCockpitMode();
  void setNewTarget(Node* newTarget);
  void selectNewTarget(Node* newTarget);
  float getDistaceFromTarget() const { return distanceFromTarget_m; }
  float getRawDistaceFromTarget() const { return distanceFromTarget; }
  float getMinDistance() const;
  float getAzimut() const { return angle_az; }
  float getAltitude() const { return angle_alt; }
  Vector3 getCameraPosition() const;
  void correctCameraDistance();
  void checkTouchInput();
  void UpdateCameraPosition();
  // A craft near a surface is circled in the frame of its local vertical
  // (its y axis straight up from the body), so that its horizon stays level
  // and "up" on the screen is up from the ground; far from the surface the
  // frame turns back into the universe's over a few tens of kilometres.
  // Identity for any other target.
  Quaternion orbitFrame() const { return orbitFrame_; }
  void updateOrbitFrame();
  // Frames a craft near the ground from the side: nose up, the camera a
  // little above the craft and on the side of the star that lights it, so
  // the ground fills the lower part of the picture. Once the craft has
  // climbed out of the local frame, the camera turns back to the elevation
  // it had before (a side view out in space shows every orbit edge-on),
  // unless the view was turned by hand meanwhile.
  void viewFromSide();
  // Turns the camera around its target to these angles over about a second
  // (the shorter way round in azimuth), alongside any zoom or glide; a drag,
  // the azimuth keys, a Lagrange point or a new target end the turn.
  void turnTo(float alt, float az);
  bool turning() const { return turning_; }

  Camera* camera() const;

 private:
  // Orbit position for the current angles and distance, target at the origin.
  void placeCamera();
  void placeAndLook();
  void tap(Vector2 position);
  void drag(Vector2 position);
  void updateInstruments();
  void updateGlide();
  void updateCockpitView();
  void updateMusic();
  // "Now" for tap and glide timing: the clock's wall-clock ticks of this frame.
  static int64_t now();
  Quaternion orbitFrame_{1, 0, 0, 0};
  Quaternion localFrame_{1, 0, 0, 0};  // y along the last local vertical seen
  Vector3 frameUp_{0.0f};              // that vertical; zero: none yet
  bool sideViewPending_ = false;       // viewFromSide() as soon as the craft is near a surface
  void updateTurn();
  bool turning_ = false;
  bool restoreAltitude_ = false;  // turn back to restoreAlt_ when the craft leaves the local frame
  float restoreAlt_ = 0;
  float turnAlt_ = 0, turnAz_ = 0;
};
