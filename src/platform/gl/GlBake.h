#pragma once
// Cube maps baked once from a program that computes a colour from a
// direction: surfaces and skies whose pattern depends only on the point of
// the sphere are evaluated once per texel instead of once per pixel and
// frame. The program's fragment stage reads `vLocal` (the direction, object
// space) and writes `fragColor`; the bake's vertex stage provides it.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gl/GlShaders.h"

// Keeps the state an offscreen pass changes and gives it back when it goes:
// the draw and read framebuffers, the viewport, the vertex array, and the
// scissor and depth tests, blending, culling and depth writes, which it
// turns off for the pass.
class GlOffscreenState {
 public:
  GlOffscreenState();
  ~GlOffscreenState();
  GlOffscreenState(const GlOffscreenState&) = delete;
  GlOffscreenState& operator=(const GlOffscreenState&) = delete;

 private:
  GLint drawFbo_ = 0, readFbo_ = 0, viewport_[4] = {}, vao_ = 0;
  GLboolean scissor_, depth_, blend_, cull_, depthMask_ = GL_TRUE;
};

namespace GlBake {
// Whether surfaces and skies are baked (default: yes, unless COSMO_BAKE=0):
// off, they are computed per pixel as before, to compare the two.
bool enabled();
void setEnabled(bool on);

// Vertex stage of a bake: one full-screen triangle per face, `vLocal` the
// direction through each texel (and the other mesh outputs, unused).
extern const char* const kVertex;

// Renders `program` (in use, its uniforms set by `setUniforms`) for the six
// faces of a new cube map of `size` texels: they are drawn into a small
// texture of the bake's own and copied in, so the cube itself is never a
// render target. Restores the framebuffer, viewport and the state it
// changes. 0 when the format cannot be drawn into, or is not one the bakes
// use (GL_RGBA8, GL_R16F).
GLuint cube(GlProgram& program, int size, GLenum internalFormat, const std::function<void()>& setUniforms);
// The same into a square 2D texture of `size` texels, `vUv` running 0..1
// across it (a pattern drawn on a quad).
GLuint flat(GlProgram& program, int size, GLenum internalFormat, const std::function<void()>& setUniforms);
}  // namespace GlBake

// Baked cube maps by the content they were made from, so a body that keeps
// its look keeps its map and a changed one is baked anew. Maps not used for a
// while are dropped first when the memory budget is exceeded.
class GlBakeCache {
 public:
  explicit GlBakeCache(size_t budgetBytes) : budget_(budgetBytes) {}
  ~GlBakeCache();
  GlBakeCache(const GlBakeCache&) = delete;
  GlBakeCache& operator=(const GlBakeCache&) = delete;

  // The map for `key` of at least `size` texels (a smaller one is baked
  // again, larger), made with `bake` when missing; 0 when baking failed.
  GLuint get(const std::vector<float>& key, int size, size_t bytesPerTexel, const std::function<GLuint(int)>& bake);
  // Deletes the map made for `key` (a body that is gone); false when none.
  bool drop(const std::vector<float>& key);
  void nextFrame() { ++frame_; }
  size_t bytes() const { return used_; }
  size_t count() const { return maps_.size(); }

 private:
  struct Entry {
    GLuint tex = 0;
    int size = 0;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  void evict(const std::vector<float>& keep);
  std::map<std::vector<float>, Entry> maps_;
  size_t budget_, used_ = 0;
  uint64_t frame_ = 0;
};
