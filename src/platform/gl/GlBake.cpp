#include "platform/gl/GlBake.h"

#include "platform/gl/GlShaderChunks.h"

#include <algorithm>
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
// Draws `program` `passes` times into the 2D texture `tex`, `width` by
// `height` texels; `perPass` sets what differs, `drawn` (if any) runs after
// each pass, with the pass's framebuffer bound for reading as well. Restores
// the framebuffer, viewport and the state it changes. False when `tex`
// cannot be drawn into.
bool drawInto(GLuint tex, int passes, int width, int height, GlProgram& program,
              const std::function<void()>& setUniforms, const std::function<void(int)>& perPass,
              const std::function<void(int)>& drawn = {}) {
  const GlOffscreenState kept;
  GLuint fbo = 0, vao = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, width, height);
    program.use();
    setUniforms();
    for (int i = 0; i < passes; ++i) {
      perPass(i);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      if (drawn) drawn(i);
    }
    glDeleteVertexArrays(1, &vao);
  }
  glDeleteFramebuffers(1, &fbo);
  return ok;
}

// Rows of a cube's face drawn at a time.
constexpr int kBandRows = 64;

// How the texels of a cube's format are read back and uploaded (the formats
// the bakes use).
struct TexelLayout {
  GLenum format = 0, type = 0;
  size_t bytes = 0;
};
bool texelLayout(GLenum internalFormat, TexelLayout& out) {
  switch (internalFormat) {
    case GL_RGBA8: out = {GL_RGBA, GL_UNSIGNED_BYTE, 4}; return true;
    case GL_R16F: out = {GL_RED, GL_HALF_FLOAT, 2}; return true;
    default: return false;
  }
}
}  // namespace

GLuint cube(GlProgram& program, int size, GLenum internalFormat, const std::function<void()>& setUniforms) {
  TexelLayout layout;
  if (!texelLayout(internalFormat, layout)) return 0;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
  GLenum faces[6];
  for (int f = 0; f < 6; ++f) {
    faces[f] = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f);
    glTexImage2D(faces[f], 0, static_cast<GLint>(internalFormat), size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
  // The software rasteriser keeps the storage of a cube map that has been
  // drawn into after the texture is deleted (a menu planet's 6 MB bake
  // stayed for the whole session). So the faces are drawn into a texture of
  // their own and copied into the cube through memory: the cube is never
  // drawn into, and goes with its texture. A band of rows at a time, so that
  // the texture and the copy stay small (128 KB each for a face of 512
  // texels of four bytes).
  const int rows = std::min(size, kBandRows);
  const int bands = (size + rows - 1) / rows;
  GLuint scratch = 0;
  glGenTextures(1, &scratch);
  glBindTexture(GL_TEXTURE_2D, scratch);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  std::vector<unsigned char> texels(static_cast<size_t>(size) * static_cast<size_t>(rows) * layout.bytes);
  // Pass i: face i / bands, its rows y0 .. y0 + h.
  struct Band {
    int face, y0, h;
  };
  const auto bandOf = [&](int i) {
    const int y0 = (i % bands) * rows;
    return Band{i / bands, y0, std::min(rows, size - y0)};
  };
  const auto drawBand = [&](int i) {
    const Band b = bandOf(i);
    // Across the band the face's t runs over its rows only: t = k y + c for
    // the band's own y in -1..1, which folds into the face's columns.
    const float k = static_cast<float>(b.h) / static_cast<float>(size);
    const float c = static_cast<float>(2 * b.y0 + b.h) / static_cast<float>(size) - 1.0f;
    const float* d = dirs[b.face];
    const float m[9] = {d[0],     d[1],     d[2],     k * d[3],        k * d[4],
                        k * d[5], d[6] + c * d[3], d[7] + c * d[4], d[8] + c * d[5]};
    glViewport(0, 0, size, b.h);
    glUniformMatrix3fv(program.loc("uFace"), 1, GL_FALSE, m);
  };
  const auto copyBand = [&](int i) {
    const Band b = bandOf(i);
    glReadPixels(0, 0, size, b.h, layout.format, layout.type, texels.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
    glTexSubImage2D(faces[b.face], 0, 0, b.y0, size, b.h, layout.format, layout.type, texels.data());
  };
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool ok = drawInto(scratch, 6 * bands, size, rows, program, setUniforms, drawBand, copyBand);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glDeleteTextures(1, &scratch);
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
  const bool ok = drawInto(tex, 1, size, size, program, setUniforms, [&](int) {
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
