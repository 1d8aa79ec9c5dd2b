// The sky (its galactic band and stars) and planetary rings' bands and strips.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/gl/GlRendererFrame.h"
#include "platform/render/Effects.h"
#include "platform/render/Mesh.h"
#include "platform/core/Node.h"

using namespace glrender;

// ---------------------------------------------------------------- frame

GLuint GlRenderer::skyBand(float seed) {
  if (!GlBake::enabled()) return 0;
  // The band varies slowly across the sky: 512 texels a face keep its finest
  // noise smooth.
  return bakes_.get({2.0f, seed}, 512, 2, [&](int n) {
    return GlBake::cube(skyBake_, n, GL_R16F, [&] { glUniform1f(skyBake_.loc("uSeed"), seed); });
  });
}

namespace {
// The galactic band lies within 3.5 widths (0.42) of the sky's equator; a
// little beyond that its baked texels are still blended in.
constexpr float kSkyBandReach = 0.45f;

// How far from the equator (sine of the latitude) the band still lights a
// pixel by half a level of 8 bits: its glow is at most 0.22 exp(-b^2) at b
// widths of 0.12, times its brightness and the sky's colour. Beyond that it
// rounds to black; a quarter level is kept as margin for the baked texels.
float skyBandReach(float brightness, const Color& color) {
  const float tint = std::max({0.85f * color.r, 0.88f * color.g, color.b}) * std::clamp(color.a, 0.0f, 1.0f);
  const float peak = 0.22f * brightness * tint * 255.0f / 0.25f;
  if (!(peak > 1.0f)) return 0.0f;
  return std::min(kSkyBandReach, 0.12f * std::sqrt(std::log(peak)) + 0.01f);
}
constexpr int kStarCells = 260;  // the stars' grid, cells per sphere radius
}  // namespace

GlRenderer::GpuMesh& GlRenderer::skyBandMesh(int segments, float reachY) {
  segments = std::max(segments, 3);
  // Kept by hundredths of the reach, rounded up.
  const int hundredths = static_cast<int>(std::ceil(std::clamp(reachY, 0.0f, kSkyBandReach) * 100.0f));
  const int key = segments * 1000 + hundredths;
  auto it = skyBandMeshes_.find(key);
  if (it != skyBandMeshes_.end()) return it->second;
  // Every point of a triangle whose corners all lie beyond the band's reach
  // on one side is beyond it too (the band is a function of the direction),
  // so those triangles are left out.
  MeshData d = Meshes::make(MeshShape::Sphere, segments, 0);
  std::vector<uint32_t> kept;
  const float reach = static_cast<float>(hundredths) / 100.0f * 0.5f;  // the mesh's radius is 0.5
  for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    const float y0 = d.positions[d.indices[t]].y, y1 = d.positions[d.indices[t + 1]].y,
                y2 = d.positions[d.indices[t + 2]].y;
    const bool north = y0 >= reach && y1 >= reach && y2 >= reach;
    const bool south = y0 <= -reach && y1 <= -reach && y2 <= -reach;
    if (!north && !south) kept.insert(kept.end(), {d.indices[t], d.indices[t + 1], d.indices[t + 2]});
  }
  d.indices = std::move(kept);
  return skyBandMeshes_.emplace(key, upload(d)).first->second;
}

float GlRenderer::ringRoundness(int segments) {
  return 2.0f / (1.0f + std::cos(glm::pi<float>() / static_cast<float>(std::max(3, segments))));
}

GlRenderer::GpuMesh& GlRenderer::ringBandMesh(float inner, int segments) {
  const int thousandths = static_cast<int>(std::floor(std::clamp(inner, 0.0f, 0.999f) * 1000.0f));
  const auto key = std::make_pair(thousandths, std::max(3, segments));
  auto it = ringBandMeshes_.find(key);
  if (it != ringBandMeshes_.end()) return it->second;
  // The software rasteriser shades every 4x4 block an edge passes through once
  // for each triangle touching it: a ring's mesh of 256 slivers cost twice its
  // pixels. This band has few triangles, its outer corners beyond the circle
  // and its inner ones on the inner circle (so the chords stay in the hole);
  // the pixels between them and the annulus are cut by the shader.
  const float in = 0.5f * static_cast<float>(thousandths) / 1000.0f / ringRoundness(key.second);
  const float out = 0.5f / std::cos(glm::pi<float>() / kRingBandSides);
  MeshData d;
  for (int i = 0; i <= kRingBandSides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kRingBandSides;
    const Vector3 dir(std::cos(a), std::sin(a), 0);
    for (float r : {in, out}) {
      d.positions.push_back(dir * r);
      d.normals.emplace_back(0, 0, 1);
      d.uvs.emplace_back(0, 0);
    }
  }
  for (uint32_t i = 0; i < kRingBandSides; ++i) {
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, e = a + 3;
    d.indices.insert(d.indices.end(), {a, b, c, c, b, e});
  }
  return ringBandMeshes_.emplace(key, upload(d)).first->second;
}

GLuint GlRenderer::ringStrip(const std::string& path) {
  // Made while a globe's own maps are bound (its ring's shadow reads the
  // strip, and loading the strip binds it too): what unit 0 held is bound
  // again, or the first frame's globe read the strip as its surface inside
  // the shadow's screen box.
  GLint activeWas = GL_TEXTURE0, map2dWas = 0, map1dWas = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeWas);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &map2dWas);
  glGetIntegerv(GL_TEXTURE_BINDING_1D, &map1dWas);
  const auto restore = [&] {  // not a map that loading the strip replaced (and deleted)
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glIsTexture(static_cast<GLuint>(map2dWas)) ? static_cast<GLuint>(map2dWas) : 0);
    glBindTexture(GL_TEXTURE_1D, glIsTexture(static_cast<GLuint>(map1dWas)) ? static_cast<GLuint>(map1dWas) : 0);
    glActiveTexture(static_cast<GLenum>(activeWas));
  };
  const GLuint strip = textures_.get(path);
  const uint64_t version = textures_.version(path);
  RingStrip& kept = ringStrips_[path];
  if (kept.id && kept.source == strip && kept.version == version) {
    restore();
    return kept.id;
  }
  if (kept.id) glDeleteTextures(1, &kept.id);
  kept = {0, strip, version};
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, strip);
  GLint w = 1, h = 1, maxLevel = 1000, minFilter = GL_LINEAR, magFilter = GL_LINEAR, wrap = GL_REPEAT;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  // Sampled as the strip is: its filters and wrap, its mip chain if it has one.
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  if (minFilter == GL_NEAREST || minFilter == GL_LINEAR) maxLevel = 0;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_1D, id);
  std::vector<unsigned char> texels;
  int levels = 0;
  for (int level = 0; level <= maxLevel; ++level) {
    const int lw = std::max(1, w >> level), lh = std::max(1, h >> level);
    if (level > 0 && (w >> level) == 0) break;  // a 1D chain ends at one texel
    texels.resize(static_cast<size_t>(lw) * static_cast<size_t>(lh) * 4);
    glBindTexture(GL_TEXTURE_2D, strip);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The rows v = 0.5 falls between, blended as the linear filter does
    // (clamped at the edges); one row, or two equal ones, as they are.
    const float y = 0.5f * static_cast<float>(lh) - 0.5f;
    const int r0 = std::clamp(static_cast<int>(std::floor(y)), 0, lh - 1), r1 = std::min(r0 + 1, lh - 1);
    const float t = std::clamp(y - std::floor(y), 0.0f, 1.0f);
    std::vector<unsigned char> row(static_cast<size_t>(lw) * 4);
    for (size_t i = 0; i < row.size(); ++i) {
      const float a = texels[static_cast<size_t>(r0) * row.size() + i], b = texels[static_cast<size_t>(r1) * row.size() + i];
      row[i] = static_cast<unsigned char>(std::lround(a + (b - a) * t));
    }
    glBindTexture(GL_TEXTURE_1D, id);
    glTexImage1D(GL_TEXTURE_1D, level, GL_RGBA8, lw, 0, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    ++levels;
    if (lw == 1) break;
  }
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, wrap);
  restore();
  kept.id = id;
  return id;
}

std::vector<bool> GlRenderer::bandInPlanetShadow(const Ring& rg, float inner, const Frame& f, const Vector3& centre,
                                                 float planetRadius) const {
  std::vector<bool> out(kRingBandSides, false);
  const std::vector<const LightInfo*> lights = lightsReaching(f, centre);
  if (lights.empty() || !(planetRadius > 0.0f)) return out;  // the ring's shader finds no shadow then
  // The shadow is found from the first light, as the ring's shader does:
  // a point is in it when its way to the light passes within the planet's
  // radius of the centre, on the far side. Each quad of the band, seen along
  // the light, either comes that near the centre or keeps out of the shadow.
  const glm::dvec3 c(centre);
  const glm::dvec3 toLight = lights.front()->world - c;
  const double lightDistance = glm::length(toLight);
  if (!(lightDistance > 0.0)) return out;
  const glm::dvec3 d = toLight / lightDistance;
  const glm::dmat4 m(rg.node()->localToWorldMatrix());
  const glm::dvec3 ex(m * glm::dvec4(1, 0, 0, 0)), ez(m * glm::dvec4(0, 0, 1, 0));
  glm::dvec3 u, v;
  planeAcross(d, u, v);
  const double outer = rg.outerRadius * glm::length(ex) / std::cos(glm::pi<double>() / kRingBandSides);
  // The light's direction changes across the ring by up to its size over the
  // light's distance; the shader's soft edge ends at the radius itself.
  const double margin = outer * outer / std::max(lightDistance - outer, 1e-6) + 1e-4 * planetRadius;
  const double reach = planetRadius + margin;
  const double rIn = std::floor(inner * 1000.0) / 1000.0 / ringRoundness(rg.segments);  // of the outer radius
  const double rOut = 1.0 / std::cos(glm::pi<double>() / kRingBandSides);
  const auto corner = [&](int i, double r) {
    const double a = glm::two_pi<double>() * i / kRingBandSides;
    return (ex * std::cos(a) + ez * std::sin(a)) * (r * rg.outerRadius);
  };
  for (int i = 0; i < kRingBandSides; ++i) {
    const glm::dvec3 k[4] = {corner(i, rIn), corner(i, rOut), corner(i + 1, rOut), corner(i + 1, rIn)};
    bool behind = false;
    glm::dvec2 q[4];
    for (int j = 0; j < 4; ++j) {
      behind = behind || glm::dot(k[j], d) < margin;
      q[j] = glm::dvec2(glm::dot(k[j], u), glm::dot(k[j], v));
    }
    if (!behind) continue;
    // The quad's outline seen along the light against the planet's disc.
    out[static_cast<size_t>(i)] = quadDistanceFromOrigin(q) <= reach;
  }
  return out;
}

const GlRenderer::SkyStars& GlRenderer::skyStars(float seed) {
  auto it = skyStars_.find(seed);
  if (it != skyStars_.end()) return it->second;
  SkyStars& out = skyStars_[seed];
  // The cells the sphere of the stars' grid passes through (with a margin
  // for rounding): only they can hold a star a pixel sees. About 1.3 million,
  // so they are produced a batch at a time as the GL evaluates them rather
  // than listed whole (a list of them took 15 MB, and 37 MB while it grew).
  struct CellWalk {
    double rIn = kStarCells - 0.01, rOut = kStarCells + 0.01;
    int x = -kStarCells - 1, y = -kStarCells - 1, z = 0, z1 = -1;
    static double minSq(int a) { return a >= 0 ? double(a) * a : a + 1 <= 0 ? double(a + 1) * (a + 1) : 0.0; }
    static double maxSq(int a) { return std::max(double(a) * a, double(a + 1) * (a + 1)); }
    double lo = 0, hi = 0;
    int colX = 0, colY = 0;  // the column being walked, z up to z1
    // The next column the shell crosses, with its range of z; false after
    // the last.
    bool nextColumn() {
      for (; x <= kStarCells; ++x, y = -kStarCells - 1) {
        for (; y <= kStarCells; ++y) {
          lo = minSq(x) + minSq(y);
          hi = maxSq(x) + maxSq(y);
          if (lo > rOut * rOut) continue;
          colX = x;
          colY = y++;  // the walk resumes after this column
          z = std::max(0, static_cast<int>(std::sqrt(std::max(0.0, rIn * rIn - hi))) - 1);
          z1 = static_cast<int>(std::sqrt(rOut * rOut - lo)) + 1;
          return true;
        }
      }
      return false;
    }
    // Up to `room` cells (two at a time: a cell and its mirror below) into
    // `out` as x, y, z triples; returns how many.
    size_t fill(float* out, size_t room) {
      size_t n = 0;
      while (n + 2 <= room) {
        if (z > z1) {
          if (!nextColumn()) break;
          continue;
        }
        const int cz = z++;
        if (lo + double(cz) * cz > rOut * rOut || hi + double(cz + 1) * (cz + 1) < rIn * rIn) continue;
        float* c = out + n * 3;
        c[0] = float(colX), c[1] = float(colY), c[2] = float(cz);
        c[3] = float(colX), c[4] = float(colY), c[5] = float(-1 - cz);  // its mirror below
        n += 2;
      }
      return n;
    }
  };

  // Their hashes and star centres come from the same program text the sky
  // uses per pixel, evaluated by the same GL, so the stars are the same;
  // a few rows at a time keep the buffers small.
  std::vector<float> stars;  // centre x, y, z, hash, cell x, y, z
  bool ok = false;
  {
    const GlOffscreenState kept;
    constexpr int kWidth = 1024, kRows = 128;
    GLuint cellTex = 0, outTex = 0, fbo = 0, vao = 0;
    glGenTextures(1, &cellTex);
    glGenTextures(1, &outTex);
    glGenFramebuffers(1, &fbo);
    glGenVertexArrays(1, &vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, outTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, kRows, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outTex, 0);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && skyStarBake_.id() != 0;
    glBindTexture(GL_TEXTURE_2D, cellTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindVertexArray(vao);
    skyStarBake_.use();
    glUniform1f(skyStarBake_.loc("uSeed"), seed);
    glUniform1i(skyStarBake_.loc("uCells"), 0);
    std::vector<float> chunk(static_cast<size_t>(kWidth) * kRows * 3), result(static_cast<size_t>(kWidth) * kRows * 4);
    CellWalk walk;
    while (ok) {
      std::fill(chunk.begin(), chunk.end(), 0.0f);
      const size_t n = walk.fill(chunk.data(), size_t(kWidth) * kRows);
      if (n == 0) break;
      const int rows = static_cast<int>((n + kWidth - 1) / kWidth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB32F, kWidth, rows, 0, GL_RGB, GL_FLOAT, chunk.data());
      glViewport(0, 0, kWidth, rows);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glReadPixels(0, 0, kWidth, rows, GL_RGBA, GL_FLOAT, result.data());
      for (size_t i = 0; i < n; ++i) {
        const float* r = &result[i * 4];
        if (!(r[0] > 0.985f)) continue;
        // Seen only where the sphere passes within 0.35 cells of the centre.
        const double off = std::sqrt(double(r[1]) * r[1] + double(r[2]) * r[2] + double(r[3]) * r[3]) - kStarCells;
        if (std::fabs(off) >= 0.36) continue;
        const float* c = &chunk[i * 3];
        stars.insert(stars.end(), {r[1], r[2], r[3], r[0], c[0], c[1], c[2]});
      }
    }
    ok = ok && glGetError() == GL_NO_ERROR;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &cellTex);
    glDeleteTextures(1, &outTex);
    glDeleteVertexArrays(1, &vao);
  }
  if (!ok) return out;

  GLint prevVao = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
  glGenVertexArrays(1, &out.vao);
  glGenBuffers(1, &out.vbo);
  glBindVertexArray(out.vao);
  glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(static_cast<GLuint>(prevVao));
  out.count = static_cast<GLsizei>(stars.size() / 7);
  out.ok = true;
  return out;
}

bool GlRenderer::drawSkyInParts(const Frame& f, const MeshRenderer& mr, GLuint band, bool overBlack) {
  // Outside its band and its stars the sky is black: over a black screen
  // that is nothing to draw. From outside the sphere it would show twice.
  if (!band || !overBlack) return false;
  const Matrix4 model = mr.node()->localToWorldMatrix();
  const glm::dmat4 mv = f.view * glm::dmat4(model);
  const glm::dmat4 inv = glm::inverse(mv);
  const glm::dvec3 eye(inv * glm::dvec4(0, 0, 0, 1));
  if (!(glm::length(eye) < 0.499)) return false;
  // A star's disc, straight ahead and at the corners, where the perspective
  // widens it most; a point that large cannot be drawn.
  const double focalX = f.proj[0][0], focalY = f.proj[1][1];
  const double radius = 0.36 / kStarCells * focalY * f.viewport.y * 0.5;
  const double corner = 1.0 + 1.0 / (focalX * focalX) + 1.0 / (focalY * focalY);
  if (2.0 * (radius * corner + 1.5) > maxPointSize_) return false;
  const Material& mat = mr.material;
  const float seed = mat.params.size() > 1 ? mat.params[1] : 0.0f;
  const SkyStars& stars = skyStars(seed);
  if (!stars.ok || !skyBandBaked_.id() || !skyStarsProgram_.id()) return false;

  GlProgram& p = skyBandBaked_;
  p.use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_CUBE_MAP, band);
  glUniform1i(p.loc("uBandMap"), 1);
  setMat4(p.loc("uMV"), Matrix4(mv));
  setMat4(p.loc("uP"), f.proj);
  setColor(p.loc("uColor"), mat.color);
  glUniform1f(p.loc("uBand"), mat.params.size() > 0 ? mat.params[0] : 1.0f);
  glUniform1f(p.loc("uSeed"), seed);
  const float reach = skyBandReach(mat.params.size() > 0 ? mat.params[0] : 1.0f, mat.color);
  if (reach > 0.0f) drawMesh(skyBandMesh(mr.segments, reach));

  GlProgram& s = skyStarsProgram_;
  s.use();
  setMat4(s.loc("uMV"), Matrix4(mv));
  setMat4(s.loc("uP"), f.proj);
  glUniform1f(s.loc("uRadius"), static_cast<float>(radius));
  // Only the ray's direction matters: scaled to about unit length, as the
  // sky sphere's own scale would take a float below its range.
  const glm::dmat3 rot(inv);
  const glm::mat3 toLocal = glm::mat3(rot / std::cbrt(std::fabs(glm::determinant(rot))));
  glUniformMatrix3fv(s.loc("uToLocal"), 1, GL_FALSE, glm::value_ptr(toLocal));
  glUniform3f(s.loc("uEye"), static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z));
  glUniform4f(s.loc("uViewport"), f.origin.x, f.origin.y, f.viewport.x, f.viewport.y);
  glUniform2f(s.loc("uFocal"), static_cast<float>(focalX), static_cast<float>(focalY));
  setColor(s.loc("uColor"), mat.color);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glBlendFunc(GL_ONE, GL_ONE);
  glBindVertexArray(stars.vao);
  glDrawArrays(GL_POINTS, 0, stars.count);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  return true;
}
