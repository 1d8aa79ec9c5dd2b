#include "platform/gl/GlBake.h"

#include "platform/gl/GlShaderChunks.h"

#include <cstdlib>
#include <cstring>
#include <vector>

GlOffscreenState::GlOffscreenState()
    : scissor_(glIsEnabled(GL_SCISSOR_TEST)),
      depth_(glIsEnabled(GL_DEPTH_TEST)),
      blend_(glIsEnabled(GL_BLEND)),
      cull_(glIsEnabled(GL_CULL_FACE)) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao_);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
}

GlOffscreenState::~GlOffscreenState() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo_));
  glBindVertexArray(static_cast<GLuint>(vao_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  if (scissor_) glEnable(GL_SCISSOR_TEST);
  if (depth_) glEnable(GL_DEPTH_TEST);
  if (blend_) glEnable(GL_BLEND);
  if (cull_) glEnable(GL_CULL_FACE);
  glDepthMask(depthMask_);
}

namespace GlBake {
namespace {
bool& enabledFlag() {
  static bool on = [] {
    const char* e = std::getenv("COSMO_BAKE");
    return !(e && std::strcmp(e, "0") == 0);
  }();
  return on;
}
}  // namespace
bool enabled() { return enabledFlag(); }
void setEnabled(bool on) { enabledFlag() = on; }

const char* const kVertex = GLSL_HEADER R"(
uniform mat3 uFace;  // texel (s, t, 1) -> direction
out vec3 vPos;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
out float vLogZ;
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID >> 1) * 4.0 - 1.0);
  vLocal = uFace * vec3(p, 1.0);
  vPos = vLocal;
  vNormal = vLocal;
  vUv = p * 0.5 + 0.5;
  vLogZ = 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

namespace {
// Draws `program` into each of `layers` (a texture target each: the six cube
// faces, or one 2D texture) of the new texture `tex`; `perLayer` sets what
// differs. Restores the framebuffer, viewport and the state it changes.
bool drawInto(GLuint tex, const std::vector<GLenum>& layers, int size, GlProgram& program,
              const std::function<void()>& setUniforms, const std::function<void(int)>& perLayer) {
  const GlOffscreenState kept;
  GLuint fbo = 0, vao = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glViewport(0, 0, size, size);
  program.use();
  setUniforms();
  bool ok = true;
  for (size_t i = 0; i < layers.size() && ok; ++i) {
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, layers[i], tex, 0);
    ok = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) break;
    perLayer(static_cast<int>(i));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDeleteFramebuffers(1, &fbo);
  glDeleteVertexArrays(1, &vao);
  return ok;
}
}  // namespace

GLuint cube(GlProgram& program, int size, GLenum internalFormat, const std::function<void()>& setUniforms) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
  std::vector<GLenum> faces;
  for (int f = 0; f < 6; ++f) {
    faces.push_back(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f));
    glTexImage2D(faces.back(), 0, static_cast<GLint>(internalFormat), size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    glTexParameteri(GL_TEXTURE_CUBE_MAP, w, GL_CLAMP_TO_EDGE);
  // Direction through texel (s, t) of each face, s and t in -1..1, in the
  // order of the faces (+x, -x, +y, -y, +z, -z); columns are s, t, the face.
  const float dirs[6][9] = {{0, 0, -1, 0, -1, 0, 1, 0, 0}, {0, 0, 1, 0, -1, 0, -1, 0, 0},
                            {1, 0, 0, 0, 0, 1, 0, 1, 0},   {1, 0, 0, 0, 0, -1, 0, -1, 0},
                            {1, 0, 0, 0, -1, 0, 0, 0, 1},  {-1, 0, 0, 0, -1, 0, 0, 0, -1}};
  const bool ok = drawInto(tex, faces, size, program, setUniforms, [&](int f) {
    glUniformMatrix3fv(program.loc("uFace"), 1, GL_FALSE, dirs[f]);
  });
  if (!ok) {
    glDeleteTextures(1, &tex);
    return 0;
  }
  return tex;
}

GLuint flat(GlProgram& program, int size, GLenum internalFormat, const std::function<void()>& setUniforms) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const bool ok = drawInto(tex, {GL_TEXTURE_2D}, size, program, setUniforms, [&](int) {
    glUniformMatrix3fv(program.loc("uFace"), 1, GL_FALSE, identity);
  });
  if (!ok) {
    glDeleteTextures(1, &tex);
    return 0;
  }
  return tex;
}
}  // namespace GlBake

GlBakeCache::~GlBakeCache() {
  for (auto& [k, e] : maps_) glDeleteTextures(1, &e.tex);
}

GLuint GlBakeCache::get(const std::vector<float>& key, int size, size_t bytesPerTexel,
                        const std::function<GLuint(int)>& bake) {
  auto it = maps_.find(key);
  if (it != maps_.end() && it->second.size >= size) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  if (it != maps_.end()) {
    glDeleteTextures(1, &it->second.tex);
    used_ -= it->second.bytes;
    maps_.erase(it);
  }
  const GLuint tex = bake(size);
  if (!tex) return 0;
  Entry e{tex, size, static_cast<size_t>(size) * static_cast<size_t>(size) * 6 * bytesPerTexel, frame_};
  used_ += e.bytes;
  maps_.emplace(key, e);
  evict(key);
  return tex;
}

bool GlBakeCache::drop(const std::vector<float>& key) {
  auto it = maps_.find(key);
  if (it == maps_.end()) return false;
  glDeleteTextures(1, &it->second.tex);
  used_ -= it->second.bytes;
  maps_.erase(it);
  return true;
}

void GlBakeCache::evict(const std::vector<float>& keep) {
  // Least recently used first; what this frame uses stays even over budget.
  while (used_ > budget_) {
    auto victim = maps_.end();
    for (auto it = maps_.begin(); it != maps_.end(); ++it)
      if (it->first != keep && it->second.lastUsed < frame_ &&
          (victim == maps_.end() || it->second.lastUsed < victim->second.lastUsed))
        victim = it;
    if (victim == maps_.end()) return;
    glDeleteTextures(1, &victim->second.tex);
    used_ -= victim->second.bytes;
    maps_.erase(victim);
  }
}
