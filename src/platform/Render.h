#pragma once
// Render-side components. They hold what the parts of the program set; the
// backend reads them when it draws. Everything here also works headless
// (projection, visibility tests), so logic and tests never need a display.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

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

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1e9f;
  unsigned cullingMask = ~0u;  // layer bits
  int depth = 0;               // drawing order: lower first
  Color clearColor = Colors::black;
  bool clearScreen = true;     // false: draw over what lower-depth cameras drew
  // Normalised viewport rectangle (x, y, w, h in 0..1 of the screen).
  Vector4 viewport{0, 0, 1, 1};

  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;
  // Screen point in pixels (origin bottom-left) with z = distance in front of
  // the camera along its forward axis (negative: behind).
  Vector3 worldToScreenPoint(const Vector3& world) const;
  // Ray through a screen pixel: origin and normalised direction.
  void screenPointToRay(const Vector2& pixel, Vector3& origin, Vector3& direction) const;
  float aspect() const;
  void read(FieldReader& r) override;
};

class Light : public ComponentOf<Light> {
 public:
  static constexpr const char* kTypeName = "Light";
  Color color = Colors::white;
  float range = 10.0f;
  float intensity = 1.0f;
  void read(FieldReader& r) override;
};

class LensFlare : public ComponentOf<LensFlare> {
 public:
  static constexpr const char* kTypeName = "LensFlare";
  Color color = Colors::white;
  float brightness = 1.0f;
  void read(FieldReader& r) override;
};

class SphereCollider : public ComponentOf<SphereCollider> {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  float radius = 0.5f;  // local units
  Vector3 center{0.0f};
  // Distance along the ray to the first hit, or a negative value.
  float raycast(const Vector3& origin, const Vector3& direction) const;
  void read(FieldReader& r) override;
};

enum class MeshShape { Sphere, Cylinder, Cone, Box, Quad, Disc, Ring };

struct Material {
  Color color = Colors::white;
  Color emission = Colors::black;
  std::string texture;        // resolved asset path; empty: none
  std::string shader = "lit"; // lit, unlit, additive, and effect shaders
  // Free parameters for effect shaders (procedural surfaces, rings...).
  std::vector<float> params;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  MeshShape shape = MeshShape::Sphere;
  Material material;
  bool castShadows = false;
  // Sphere of the mesh in local units (unit sphere: radius 0.5 like a
  // primitive sphere of the engine).
  float boundingRadius() const { return 0.5f; }
  // Whether any camera drew it in the last frame (headless: whether it is in
  // the view of an active camera that has its layer).
  bool isVisible() const;
  void read(FieldReader& r) override;
};

// Camera-facing quad with a texture or a soft round dot.
class Sprite : public ComponentOf<Sprite> {
 public:
  static constexpr const char* kTypeName = "Sprite";
  Color color = Colors::white;
  std::string texture;  // empty: soft round glow
  float rotation = 0;   // degrees about the view axis
  bool additive = true;
  void read(FieldReader& r) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 3D text in world space; size is the character height in local units.
class TextLabel : public ComponentOf<TextLabel> {
 public:
  static constexpr const char* kTypeName = "TextLabel";
  std::string text;
  Color color = Colors::white;
  float characterSize = 1.0f;
  int fontSize = 32;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  void read(FieldReader& r) override;
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  Color startColor = Colors::white;
  float startSize = 1.0f;
  float lifetime = 1.0f;
  float rate = 10.0f;
  bool playOnAwake = false;
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  void awake() override { if (playOnAwake) playing_ = true; }
  void read(FieldReader& r) override;

 private:
  bool playing_ = false;
};
