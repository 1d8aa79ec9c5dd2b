#pragma once
// What the GlRenderer's source files share: the per-camera frame state and
// small GL helpers. Private to the renderer's implementation.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gl/GlRenderer.h"

namespace glrender {
inline float maxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Two unit directions that span the plane across unit direction `w`.
inline void planeAcross(const glm::dvec3& w, glm::dvec3& u, glm::dvec3& v) {
  u = glm::normalize(glm::cross(w, std::fabs(w.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0)));
  v = glm::cross(w, u);
}

// How near the outline of the quad `k` (a convex one, either winding) comes to
// the origin: 0 when the origin lies inside it.
double quadDistanceFromOrigin(const glm::dvec2 (&k)[4]);

inline void setMat4(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
inline void setColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
}  // namespace glrender

struct GlRenderer::LightInfo {
  Light* light;
  glm::dvec3 world;
  Vector3 color;  // colour x intensity
  double range;
  float intensity;
};

struct GlRenderer::Frame {
  Camera* cam = nullptr;
  glm::dmat4 view{1.0};  // world -> view, in double
  Matrix4 proj{1.0f};
  float logC = 0;
  Vector2 viewport{1, 1};
  Vector2 origin{0, 0};  // of the viewport, pixels of the framebuffer
  std::vector<LightInfo> lights;
  glm::dvec3 eye{0.0};
  // Spheres (centre, radius; world) whose shadow the lights cast on what
  // stands outside them: the ground near the eye.
  std::vector<std::pair<glm::dvec3, double>> occluders;
  // The light that reaches everything from all round: near a ground, the
  // night side's (earthshine, the sky's glow), so that a craft in the dark
  // still shows.
  Vector3 ambient{0.02f, 0.02f, 0.025f};
  // Whether the way from `w` to `light` passes through one of them.
  bool shadowed(const glm::dvec3& w, const glm::dvec3& light) const {
    for (const auto& [c, r] : occluders) {
      const glm::dvec3 o = w - c, d = light - w;
      const double len = glm::length(d);
      if (!(len > 0.0) || glm::dot(o, o) <= r * r) continue;  // inside: the body itself
      const double b = glm::dot(o, d) / len;
      if (b >= 0.0) continue;  // the light lies on the far side of w's horizon plane
      if (glm::dot(o, o) - b * b < r * r) return true;
    }
    return false;
  }

  Matrix4 modelView(const Matrix4& model) const { return Matrix4(view * glm::dmat4(model)); }
  Vector3 toView(const Vector3& world) const { return Vector3(view * glm::dvec4(glm::dvec3(world), 1.0)); }
  double distance(const Vector3& world) const { return glm::length(glm::dvec3(world) - eye); }
};
