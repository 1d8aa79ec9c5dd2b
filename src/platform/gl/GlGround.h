#pragma once
// The ground, horizon and sky of a GroundView (platform/render/GroundView.h),
// drawn after the opaque things and the sky's background: every pixel's eye
// ray is met with the exact sphere of the ground (its depth written, so what
// stands on the ground hides it and it hides what lies below the horizon);
// rays that miss it add the light the air scatters towards the eye over the
// stars, and by day cover them. That light is smooth, so it is found at a
// quarter of the resolution each way and filtered up.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/gl/GlShaders.h"
#include "platform/core/Math.h"

class GroundView;

namespace GlGroundSources {
// "ground"; null sources for other names.
GlShaders::Source get(const char* name);
}  // namespace GlGroundSources

class GlGround {
 public:
  ~GlGround();
  // The camera the pass is drawn for, world units.
  struct View {
    glm::dmat4 view{1.0};  // world -> view (left-handed, +z ahead)
    float tanHalfFovY = 0.577f;
    float aspect = 1.0f;
    float viewportHeight = 1.0f;  // pixels
    float logC = 0.0f;
    glm::dvec3 eye{0.0};
  };
  // A point light near the ground (an engine's glow): it lights the ground
  // within its range, fading to nothing at the edge.
  struct Lamp {
    glm::dvec3 world;
    Vector3 color;
    double range;
  };
  static constexpr int kMaxLamps = 2;
  // Draws `g` on its node into the bound framebuffer with the state the pass
  // needs (and leaves blending and depth as the opaque pass has them).
  void draw(const View& v, const GroundView& g, const std::vector<Lamp>& lamps);
  // Whether the eye is near enough the ground of `g` for the pass: within
  // `reach` radii of its surface.
  static bool near(const glm::dvec3& eye, const GroundView& g, double reach);
  // Compiles the pass's program now; false with the compiler's log.
  bool buildProgram(std::string& error);

 private:
  GlProgram program_, sky_;  // the ground's part of the picture, the sky's
  GlProgram skyImage_;       // lays the sky's coarser image over the picture
  // The sky's image and its frame buffer, made again when the screen's
  // size changes; false if the frame buffer cannot be made.
  bool ensureSkyImage(int width, int height);
  GLuint skyFbo_ = 0, skyTexture_ = 0;
  int skyWidth_ = 0, skyHeight_ = 0;
  void prepare();
  // A box of the viewport, shares of its width and height from its lower
  // left corner; empty when nothing of a part is in view.
  struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    bool empty() const { return x1 < x0 || y1 < y0; }
  };
  // The boxes of the ground's and the sky's parts of the picture, for the
  // eye at `o` from the centre of a sphere of radius `r` (world units).
  static void coverage(const View& v, const glm::dvec3& o, double r, Box& ground, Box& sky);
  GLuint vao_ = 0;
  bool prepared_ = false;
};
