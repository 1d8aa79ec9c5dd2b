#pragma once
// Render-side components. They hold what the parts of the program set; the
// backend reads them when it draws. Everything here also works headless
// (projection, picking, visibility tests), so logic and tests never need a display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Node;

// Layers: a node is drawn by a camera when the camera's mask has the node's layer bit.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int Universe = 8;
inline constexpr int ObjectInfo = 9;
inline constexpr int MainMenu = 10;
inline constexpr int Spaceship = 11;
}  // namespace Layers

// Perspective camera looking along its node's +z with the node's +y up. The
// camera is active when the component is enabled on an active node.
class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.01f;
  // The universe is drawn at true scale with one camera; the depth buffer is
  // logarithmic, so a far plane this distant costs no precision up close.
  float farClip = 1e30f;
  unsigned cullingMask = ~0u;  // layer bits
  int depth = 0;               // drawing order: lower first
  Color clearColor = Colors::black;
  bool clearScreen = true;  // false: keep the colours lower-depth cameras drew (depth is cleared)
  // Normalised viewport rectangle (x, y, w, h in 0..1 of the screen).
  Vector4 viewport{0, 0, 1, 1};

  bool isActive() const { return isActiveAndEnabled(); }
  bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  // World to view space: translation and rotation only (the node's scale is
  // ignored, as for any camera). View space: x right, y up, z forward.
  Matrix4 viewMatrix() const;
  // Left-handed perspective for this camera's aspect (OpenGL clip range).
  Matrix4 projectionMatrix() const;
  // Viewport in pixels: x, y (bottom-left), width, height.
  Vector4 pixelRect() const;
  // Screen point in pixels (origin bottom-left) with z = distance in front of
  // the camera along its forward axis (negative: behind; x, y are then mirrored
  // through the centre of the view, as a projection through the eye does).
  Vector3 worldToScreenPoint(const Vector3& world) const;
  // View-space position of a world point (z = distance along forward).
  Vector3 worldToViewPoint(const Vector3& world) const;
  // Ray through a screen pixel: origin at the eye and normalised direction.
  void screenPointToRay(const Vector2& pixel, Vector3& origin, Vector3& direction) const;
  // Whether a world-space sphere is at least partly inside the view frustum.
  bool sphereInView(const Vector3& center, float radius) const;
  // World-space size of one pixel at `distance` in front of the camera.
  float worldUnitsPerPixel(float distance) const;
  float aspect() const;
  void read(FieldReader& r) override;

  // Active cameras below `root` in drawing order (depth, then scene order).
  static std::vector<Camera*> activeCameras(const Node* root);
};

// Point light. A body's star is a light at its centre whose range is "lit when
// within range" (no fall-off: the distances of the universe would make any
// physical fall-off meaningless at single precision); intensity multiplies the
// colour.
class Light : public ComponentOf<Light> {
 public:
  static constexpr const char* kTypeName = "Light";
  Color color = Colors::white;
  float range = 10.0f;
  float intensity = 1.0f;
  bool isActive() const { return isActiveAndEnabled(); }
  // Whether a world point is within range of this light.
  bool reaches(const Vector3& world) const;
  void read(FieldReader& r) override;
};

// Glow around a bright point (a star seen from afar). Its apparent radius is
// brightness x 0.08 x the distance from the camera (a constant angle).
class LensFlare : public ComponentOf<LensFlare> {
 public:
  static constexpr const char* kTypeName = "LensFlare";
  Color color = Colors::white;
  float brightness = 1.0f;
  void read(FieldReader& r) override;
};

class SphereCollider;
struct RaycastHit {
  SphereCollider* collider = nullptr;
  float distance = 0;  // along the ray, world units
  Vector3 point{0.0f};
};

class SphereCollider : public ComponentOf<SphereCollider> {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  float radius = 0.5f;  // local units
  Vector3 center{0.0f};
  // World-space centre and radius (radius scaled by the largest axis of the node's scale).
  Vector3 worldCenter() const;
  float worldRadius() const;
  // Distance along the ray (direction need not be normalised: the distance is
  // in units of its length) to the first hit, or a negative value. A ray that
  // starts inside the sphere hits it at distance 0.
  float raycast(const Vector3& origin, const Vector3& direction) const;
  void read(FieldReader& r) override;

  // Nearest enabled collider on an active node below `root` whose layer is in
  // `layerMask` hit by the ray; false when none.
  static bool raycastAll(const Node* root, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                         unsigned layerMask = ~0u);
};

enum class MeshShape { Sphere, Cylinder, Cone, Box, Quad, Disc, Ring };

struct Material {
  Color color = Colors::white;
  Color emission = Colors::black;
  std::string texture;  // resolved asset path; empty: none
  // lit, unlit, additive, transparent, or background: unlit, drawn before
  // everything else of its camera and never hiding anything (sky spheres);
  // a background with params and no texture is a procedural starry sky
  // (params: band brightness, pattern seed).
  std::string shader = "lit";
  // Free parameters for effect shaders (procedural surfaces, rings...).
  std::vector<float> params;
};

// Procedural mesh with a material. Unit sizes: sphere diameter 1 (radius 0.5),
// cylinder and cone of diameter 1 and height 1 along local +z (base at z = -0.5),
// box 1 x 1 x 1, quad 1 x 1 in the xy plane facing -z, disc of radius 0.5 in
// the xy plane, ring of outer radius 0.5 and inner radius `innerRadius` x 0.5.
class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  MeshShape shape = MeshShape::Sphere;
  Material material;
  bool castShadows = false;
  float innerRadius = 0.5f;  // ring only: inner / outer radius
  int segments = 48;         // around the axis (sphere: longitude steps)
  bool isActive() const { return isActiveAndEnabled(); }
  // Sphere of the mesh in local units.
  float boundingRadius() const;
  // Whether it is enabled on an active node and inside the view of an active
  // camera that has its layer (computed from the scene: the same headless and
  // with a display).
  bool isVisible() const;
  void read(FieldReader& r) override;
};

// Camera-facing quad with a texture or, without one, a point of light with a
// faint halo; 1 x 1 local units times `scale` and the node's scale.
class Sprite : public ComponentOf<Sprite> {
 public:
  static constexpr const char* kTypeName = "Sprite";
  Color color = Colors::white;
  std::string texture;  // empty: a point of light
  float scale = 1.0f;
  float rotation = 0;  // degrees about the view axis
  bool additive = true;
  void read(FieldReader& r) override;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 3D text in world space, always facing the camera. The height of a line is
// characterSize x fontSize / 10 local units (times the node's y scale), so a
// font size of 30 with character size 1 is 3 units tall.
class TextLabel : public ComponentOf<TextLabel> {
 public:
  static constexpr const char* kTypeName = "TextLabel";
  std::string text;
  Color color = Colors::white;
  float characterSize = 1.0f;
  int fontSize = 32;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  // Where labels would overlap, the one of higher priority (then the nearer)
  // is kept (see LabelPlacement).
  float priority = 0;
  // Opacity the placement gives the label (0 hidden, 1 shown): it fades out
  // when another label takes its place and is 0 over the interface.
  float fade = 1;
  bool isActive() const { return isActiveAndEnabled(); }
  float worldLineHeight() const;
  void read(FieldReader& r) override;
};

// Simple particle effect, simulated on the CPU in update() (also headless):
// particles leave the node along its local `direction` within a cone of
// `spread` degrees and fade out over their lifetime. In Local space (the
// default) they live in the node's frame and move with it, which keeps them
// in place when the universe is shifted under the camera; in World space they
// stay where they were emitted.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  Color startColor = Colors::white;
  float startSize = 1.0f;
  float startSpeed = 1.0f;
  float lifetime = 1.0f;
  float rate = 10.0f;  // particles per second
  float spread = 10.0f;
  Vector3 direction{0, 0, -1};
  int maxParticles = 500;
  bool playOnAwake = false;
  bool additive = true;
  enum class SimulationSpace { Local, World };
  SimulationSpace simulationSpace = SimulationSpace::Local;

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;  // units of that space per second
    float age;
  };

  void play() { playing_ = true; }
  void stop() { playing_ = false; }  // emission stops; live particles fade out
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }
  Vector3 worldPosition(const Particle& p) const;
  // Advances the simulation by dt seconds (update() calls it with the frame's delta).
  void simulate(float dt);

  void awake() override;
  void update() override;
  void read(FieldReader& r) override;

 private:
  bool playing_ = false;
  float emitDebt_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
  std::vector<Particle> particles_;
};
