#include "platform/gl/GlRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <functional>
#include <unordered_set>

#include "platform/render/Effects.h"
#include "platform/widgets/Fonts.h"
#include "platform/core/Engine.h"
#include "platform/render/Lines.h"
#include "platform/render/Mesh.h"
#include "platform/render/ModelMesh.h"
#include "platform/core/Node.h"

namespace {
float maxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Two unit directions that span the plane across unit direction `w`.
void planeAcross(const glm::dvec3& w, glm::dvec3& u, glm::dvec3& v) {
  u = glm::normalize(glm::cross(w, std::fabs(w.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0)));
  v = glm::cross(w, u);
}

// How near the outline of the quad `k` (a convex one, either winding) comes to
// the origin: 0 when the origin lies inside it.
double quadDistanceFromOrigin(const glm::dvec2 (&k)[4]) {
  double nearest = 1e300;
  bool left = true, right = true;  // the origin on one side of every edge: inside
  for (int m = 0; m < 4; ++m) {
    const glm::dvec2 a = k[m], e = k[(m + 1) % 4] - a;
    const double len2 = glm::dot(e, e);
    const double t = len2 > 0.0 ? std::clamp(-glm::dot(a, e) / len2, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, glm::length(a + e * t));
    const double side = e.x * -a.y - e.y * -a.x;
    left = left && side >= 0.0;
    right = right && side <= 0.0;
  }
  return left || right ? 0.0 : nearest;
}

void setMat4(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void setColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
}  // namespace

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

  Matrix4 modelView(const Matrix4& model) const { return Matrix4(view * glm::dmat4(model)); }
  Vector3 toView(const Vector3& world) const { return Vector3(view * glm::dvec4(glm::dvec3(world), 1.0)); }
  double distance(const Vector3& world) const { return glm::length(glm::dvec3(world) - eye); }
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (!ready_) return;
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(3, m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, l] : lines_) {
    glDeleteVertexArrays(1, &l.vao);
    glDeleteBuffers(1, &l.vbo);
  }
  const auto drop = [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(3, m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  for (auto& [k, m] : skyBandMeshes_) drop(m);
  for (auto& [k, m] : ringBandMeshes_) drop(m);
  for (auto& [k, t] : ringStrips_) glDeleteTextures(1, &t.id);
  for (auto& [k, s] : skyStars_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
  }
  for (auto& [k, s] : starfields_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
  }
  glDeleteVertexArrays(1, &bbVao_);
  glDeleteBuffers(1, &bbVbo_);
}

bool GlRenderer::init(std::string& error) {
  struct P {
    GlProgram* p;
    const char* name;
    const char* defines = "";
  } progs[] = {{&lit_, "lit"},         {&unlit_, "unlit"},       {&sky_, "sky"},       {&atmosphere_, "atmosphere"}, {&atmosphereQuad_, "atmosphere-quad", "#define IMPOSTOR\n"},
               {&clouds_, "clouds"},   {&cloudsMapped_, "clouds", "#define HAS_TEX\n"},
               {&cloudsQuad_, "clouds-quad", "#define IMPOSTOR\n"},
               {&cloudsMappedQuad_, "clouds-quad", "#define IMPOSTOR\n#define HAS_TEX\n"},
               {&ring_, "ring"},       {&ringMapped_, "ring", "#define HAS_TEX\n"},
               {&ringInShadow_, "ring", "#define PLANET_SHADOW\n"},
               {&ringMappedInShadow_, "ring", "#define HAS_TEX\n#define PLANET_SHADOW\n"}, {&ringShadow_, "ringshadow"},         {&thruster_, "thruster"},
               {&line_, "line"},       {&billboard_, "billboard"}, {&stars_, "stars"},
               {&skyBaked_, "sky", "#define BAKED\n"}, {&skyBake_, "sky-bake", "#define BAKE\n"},
               {&skyBandBaked_, "sky", "#define BAKED\n#define NO_STARS\n"}, {&skyStarBake_, "sky-star-bake"},
               {&skyStarsProgram_, "sky-stars"}};
  // Built when first drawn with (see GlProgram::prepare); buildPrograms()
  // builds them all at once.
  for (auto& p : progs) p.p->prepare(p.name, p.defines);
  programs_.clear();
  for (auto& p : progs) programs_.push_back(p.p);
  GLfloat pointSizes[2] = {1, 1};
  glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
  maxPointSize_ = pointSizes[1];
  if (!effects_.init(error)) return false;
  if (!models_.init(error)) return false;
  glGenVertexArrays(1, &bbVao_);
  glGenBuffers(1, &bbVbo_);
  glBindVertexArray(bbVao_);
  glBindBuffer(GL_ARRAY_BUFFER, bbVbo_);
  const GLsizei stride = sizeof(BbVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, style)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

bool GlRenderer::buildPrograms(std::string& error) {
  for (GlProgram* p : programs_)
    if (!p->ensureBuilt(error)) return false;
  return effects_.buildPrograms(error) && models_.buildPrograms(error);
}

GlRenderer::GpuMesh& GlRenderer::mesh(MeshShape shape, int segments, float inner) {
  if (shape == MeshShape::Box || shape == MeshShape::Quad) segments = 0;
  const int innerKey = shape == MeshShape::Ring ? static_cast<int>(std::lround(inner * 1000)) : 0;
  const auto key = std::make_tuple(static_cast<int>(shape), segments, innerKey);
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  return meshes_.emplace(key, upload(Meshes::make(shape, std::max(segments, 3), inner))).first->second;
}

GlRenderer::GpuMesh GlRenderer::upload(const MeshData& d) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(3, g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.positions.size() * sizeof(Vector3)), d.positions.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.normals.size() * sizeof(Vector3)), d.normals.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo[2]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.uvs.size() * sizeof(Vector2)), d.uvs.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &g.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(d.indices.size());
  glBindVertexArray(0);
  return g;
}

void GlRenderer::drawMesh(const GpuMesh& m) {
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

std::vector<const GlRenderer::LightInfo*> GlRenderer::lightsReaching(const Frame& f, const Vector3& worldPos) const {
  // The lights that reach the object, the strongest first, then the nearest.
  const glm::dvec3 w(worldPos);
  std::vector<const LightInfo*> pick;
  for (const LightInfo& l : f.lights)
    if (glm::length(l.world - w) <= l.range) pick.push_back(&l);
  std::sort(pick.begin(), pick.end(), [&](const LightInfo* a, const LightInfo* b) {
    if (a->intensity != b->intensity) return a->intensity > b->intensity;
    return glm::length(a->world - w) < glm::length(b->world - w);
  });
  return pick;
}

void GlRenderer::setLights(GlProgram& p, const Frame& f, const Vector3& worldPos) {
  const std::vector<const LightInfo*> pick = lightsReaching(f, worldPos);
  const int n = std::min<int>(4, static_cast<int>(pick.size()));
  float pos[12] = {}, col[12] = {};
  for (int i = 0; i < n; ++i) {
    const Vector3 v(f.view * glm::dvec4(pick[static_cast<size_t>(i)]->world, 1.0));
    const Vector3 c = pick[static_cast<size_t>(i)]->color;
    for (int k = 0; k < 3; ++k) {
      pos[i * 3 + k] = v[k];
      col[i * 3 + k] = c[k];
    }
  }
  glUniform1i(p.loc("uLightCount"), n);
  glUniform3fv(p.loc("uLightPos"), 4, pos);
  glUniform3fv(p.loc("uLightColor"), 4, col);
  glUniform3f(p.loc("uAmbient"), 0.02f, 0.02f, 0.025f);
}

GlRenderer::Frame GlRenderer::lightsOf(const Frame& f, const std::vector<Light*>& only) const {
  if (only.empty()) return f;
  Frame out = f;
  out.lights.clear();
  for (const LightInfo& l : f.lights)
    if (std::find(only.begin(), only.end(), l.light) != only.end()) out.lights.push_back(l);
  return out;
}

void GlRenderer::setRingShadow(GlProgram& p, const Frame& f, const ShadowCast& s) {
  Ring* rg = s.ring;
  const RingShadow* rs = s.shadow;
  Node* rn = rg->node();
  const float ringScale = maxAbs(rn->lossyScale());
  const Vector3 c = f.toView(rn->position());
  const Vector3 up = glm::normalize(Vector3(f.view * glm::dvec4(glm::dvec3(rn->up()), 0.0)));
  glUniform3f(p.loc("uRingCenter"), c.x, c.y, c.z);
  glUniform3f(p.loc("uRingNormal"), up.x, up.y, up.z);
  const float inner = rs->outerRadius > 0 ? rs->innerRadius : rg->innerRadius;
  const float outer = rs->outerRadius > 0 ? rs->outerRadius : rg->outerRadius;
  glUniform1f(p.loc("uRingInner"), inner * ringScale);
  glUniform1f(p.loc("uRingOuter"), outer * ringScale);
  glUniform1f(p.loc("uRingOpacity"), rs->opacity);
  glUniform1f(p.loc("uRingTexInner"), rg->innerRadius * ringScale);
  glUniform1f(p.loc("uRingTexOuter"), rg->outerRadius * ringScale);
  const Vector3 pc = f.toView(s.center);
  glUniform3f(p.loc("uShadowCenter"), pc.x, pc.y, pc.z);
  glUniform1f(p.loc("uShadowRadius"), s.radius);
  // The light the ring is lit by is the one it casts its shadow from.
  const Frame only = lightsOf(f, rg->lights);
  const std::vector<const LightInfo*> lights = lightsReaching(only, s.center);
  glUniform1i(p.loc("uRingLit"), !lights.empty());
  if (!lights.empty()) {
    const Vector3 l(f.view * glm::dvec4(lights.front()->world, 1.0));
    const Vector3 col = lights.front()->color;
    glUniform3f(p.loc("uRingLight"), l.x, l.y, l.z);
    glUniform3f(p.loc("uRingLightColor"), col.x, col.y, col.z);
  }
  glUniform3f(p.loc("uAmbient"), 0.02f, 0.02f, 0.025f);
  glUniform1i(p.loc("uRingHasTex"), !rg->texture.empty());
  // Unit 2 even when unread: a 1D and a 2D sampler may not share a unit.
  glUniform1i(p.loc("uRingTex"), 2);
  if (!rg->texture.empty()) {
    const GLuint strip = ringStrip(rg->texture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_1D, strip);
    glActiveTexture(GL_TEXTURE0);
  }
}

GlRenderer::ShadowReach GlRenderer::ringShadowReach(const Frame& f, const ShadowCast& s, int box[4]) const {
  // As the shadow's program finds it (RING_SHADOW_FRAG): a point of the lit
  // side of the sphere is in the shadow when its way to the light crosses
  // the ring's plane within its span. Seen along the light, the lit side is
  // the disc of the sphere's radius, and where a point's way crosses the
  // plane depends only on its place in that disc (affinely). The disc is
  // cut into cells; a cell whose crossings may fall within the span (the
  // radius of its corners' crossings at most, the nearest point of their
  // outline at least) is bounded on the sphere by a box whose corners, on
  // the screen, bound the pixels it may darken.
  const Ring* rg = s.ring;
  const RingShadow* rs = s.shadow;
  const Node* rn = rg->node();
  const Frame only = lightsOf(f, rg->lights);
  const std::vector<const LightInfo*> lights = lightsReaching(only, s.center);
  if (lights.empty()) return ShadowReach::Nowhere;  // the program finds none then
  const double scale = maxAbs(rn->lossyScale());
  const double inner = (rs->outerRadius > 0 ? rs->innerRadius : rg->innerRadius) * scale;
  const double outer = (rs->outerRadius > 0 ? rs->outerRadius : rg->outerRadius) * scale;
  const glm::dvec3 c(f.view * glm::dvec4(glm::dvec3(rn->position()), 1.0));
  const glm::dvec3 nrm = glm::normalize(glm::dvec3(f.view * glm::dvec4(glm::dvec3(rn->up()), 0.0)));
  const glm::dvec3 centre(f.view * glm::dvec4(glm::dvec3(s.center), 1.0));
  const glm::dvec3 light(f.view * glm::dvec4(lights.front()->world, 1.0));
  const double radius = s.radius;
  const double lightDistance = glm::length(light - centre);
  if (!(radius > 0.0) || !(lightDistance > radius * 2.0)) return ShadowReach::Everywhere;
  const glm::dvec3 l = (light - centre) / lightDistance;
  const double ln = glm::dot(l, nrm);
  if (std::fabs(ln) < 1e-6) return ShadowReach::Nowhere;  // the light along the plane: the program finds none
  glm::dvec3 u, v;
  planeAcross(l, u, v);
  // The light's direction changes over the sphere by up to its radius over
  // the light's distance; the band's soft edge is 0.004 radii wide plus a
  // pixel (added on the screen below).
  const double slack = radius * (0.005 + 4.0 * radius / lightDistance) + 1e-9;
  // The crossing of the way from disc point (a, b) (height h above the disc,
  // towards the light) with the plane: q(a, b) - c, at t(a, b) - h along it.
  const glm::dvec3 base = centre - c;
  const auto crossing = [&](double a, double b, double& t) {
    const glm::dvec3 p = base + u * a + v * b;
    t = -glm::dot(p, nrm) / ln;
    return p + l * t;
  };
  // In the plane's own coordinates.
  glm::dvec3 e1, e2;
  planeAcross(nrm, e1, e2);
  constexpr int kCells = 48;
  const double step = 2.0 * radius / kCells;
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  bool any = false;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      const double a0 = -radius + i * step, a1 = a0 + step, b0 = -radius + j * step, b1 = b0 + step;
      const double na = std::clamp(0.0, a0, a1), nb = std::clamp(0.0, b0, b1);
      const double nearest2 = na * na + nb * nb;
      if (nearest2 > radius * radius) continue;  // beside the disc
      const double fa = std::max(std::fabs(a0), std::fabs(a1)), fb = std::max(std::fabs(b0), std::fabs(b1));
      const double hMax = std::sqrt(radius * radius - nearest2), hMin = std::sqrt(std::max(0.0, radius * radius - fa * fa - fb * fb));
      double tMax = -1e300, rMax = 0.0;
      glm::dvec2 k[4];
      const double corners[4][2] = {{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}};
      for (int m = 0; m < 4; ++m) {
        double t = 0.0;
        const glm::dvec3 q = crossing(corners[m][0], corners[m][1], t);
        tMax = std::max(tMax, t);
        k[m] = glm::dvec2(glm::dot(q, e1), glm::dot(q, e2));
        rMax = std::max(rMax, glm::length(k[m]));
      }
      if (tMax - hMin <= -slack) continue;  // the plane behind every point of the cell
      if (rMax < inner - slack) continue;   // all within the ring's inner edge
      // The nearest point of the crossings' outline to the ring's centre.
      if (quadDistanceFromOrigin(k) > outer + slack) continue;  // all beyond its outer edge
      // The cell's piece of the sphere lies in this box; its corners on the screen.
      for (int m = 0; m < 8; ++m) {
        const double a = m & 1 ? a1 : a0, b = m & 2 ? b1 : b0, h = m & 4 ? hMax : hMin;
        const glm::dvec3 p = centre + u * a + v * b + l * h;
        const glm::dvec4 clip = glm::dmat4(f.proj) * glm::dvec4(p, 1.0);
        if (!(clip.w > 1e-9 * std::fabs(p.z) + 1e-30)) return ShadowReach::Everywhere;  // beside or behind the eye
        for (int axis = 0; axis < 2; ++axis) {
          const double ndc = clip[axis] / clip.w;
          lo[axis] = std::min(lo[axis], ndc);
          hi[axis] = std::max(hi[axis], ndc);
        }
      }
      any = true;
    }
  if (!any) return ShadowReach::Nowhere;
  // To pixels, with a margin for the band's soft edge and rounding.
  const double size[2] = {f.viewport.x, f.viewport.y}, origin[2] = {f.origin.x, f.origin.y};
  for (int axis = 0; axis < 2; ++axis) {
    const double from = origin[axis] + (std::max(lo[axis], -2.0) * 0.5 + 0.5) * size[axis] - 3.0;
    const double to = origin[axis] + (std::min(hi[axis], 2.0) * 0.5 + 0.5) * size[axis] + 3.0;
    box[axis] = static_cast<int>(std::floor(from));
    box[axis + 2] = static_cast<int>(std::ceil(to));
  }
  return ShadowReach::Box;
}

void GlRenderer::drawOuterShell() {
  // Outward faces wind clockwise on screen with the left-handed view: keep the
  // near half of the shell (the part beyond the limb is the halo).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  drawMesh(mesh(MeshShape::Sphere, 64, 0));
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

bool GlRenderer::shellQuad(const Frame& f, const Vector3& centerWorld, float radius, double hole) {
  // Square around the sphere's outline, in the plane through its centre
  // facing the eye: the outline there is a circle of R d / sqrt(d^2 - R^2).
  // A margin covers the rounding of its corners, which far away (a disc a few
  // pixels across) is a good part of the radius: 2 %, but at most a pixel.
  // Every pixel of the octagon beyond the outline runs the program only to
  // be dropped, and on a large disc 2 % are 4 % more of them.
  const glm::dvec3 c(f.view * glm::dvec4(glm::dvec3(centerWorld), 1.0));
  const double d = glm::length(c), r = radius;
  if (!(d > r * 1.01)) return false;  // near or inside: the mesh's clipping is needed
  const double outline = r * d / std::sqrt(d * d - r * r);
  const double half = outline + std::min(0.02 * outline, double(f.cam->worldUnitsPerPixel(static_cast<float>(d))));
  const glm::dvec3 w = c / d;
  glm::dvec3 u, v;
  planeAcross(w, u, v);
  // An octagon rather than a square: every pixel of it runs the sphere's
  // program, and it has 5 % more of them than the disc where a square has 27 %.
  const double corner = half / std::cos(glm::pi<double>() / 8.0);
  glm::dvec3 k[8];
  for (int i = 0; i < 8; ++i) {
    const double a = (i + 0.5) * glm::pi<double>() / 4.0;
    k[i] = c + (u * std::cos(a) + v * std::sin(a)) * corner;
    if (k[i].z <= f.cam->nearClip) return false;
  }
  std::vector<BbVertex> bb;
  const auto put = [&bb](const glm::dvec3& p) { bb.push_back({Vector3(p), Vector2(0), Color(1, 1, 1, 1), Vector2(0)}); };
  // The rays within the hole's cone meet the plane within h R d / sqrt(d^2 - h^2 R^2)
  // of the centre: an octagon with its corners on that circle lies inside it.
  const double h = std::clamp(hole, 0.0, 0.95) * r;
  if (h > 0.0) {
    const double inner = h * d / std::sqrt(d * d - h * h);
    glm::dvec3 q[8];
    for (int i = 0; i < 8; ++i) {
      const double a = (i + 0.5) * glm::pi<double>() / 4.0;
      q[i] = c + (u * std::cos(a) + v * std::sin(a)) * inner;
    }
    for (int i = 0; i < 8; ++i) {
      const int j = (i + 1) % 8;
      for (const glm::dvec3* p : {&k[i], &k[j], &q[j], &k[i], &q[j], &q[i]}) put(*p);
    }
  } else {
    for (int i = 1; i + 1 < 8; ++i)
      for (int j : {0, i, i + 1}) put(k[j]);
  }
  shellQuadVertices_ = static_cast<int>(bb.size());
  glBindVertexArray(bbVao_);
  glBindBuffer(GL_ARRAY_BUFFER, bbVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bb.size() * sizeof(BbVertex)), bb.data(), GL_STREAM_DRAW);
  return true;
}

float GlRenderer::facetsMidway(int segments) {
  return 0.5f * (1.0f + std::cos(glm::pi<float>() / static_cast<float>(std::max(3, segments))));
}

bool GlRenderer::roundScale(const Node& n) {
  const Vector3 sc = n.lossyScale();
  const float m = maxAbs(sc);
  return std::fabs(std::fabs(sc.x) - std::fabs(sc.y)) <= 1e-5f * m &&
         std::fabs(std::fabs(sc.x) - std::fabs(sc.z)) <= 1e-5f * m;
}

void GlRenderer::shellQuadUniforms(GlProgram& p, const Frame& f, const Matrix4& model, const Vector3& centerWorld,
                                   float radius, int segments) {
  setMat4(p.loc("uP"), f.proj);
  glUniform1f(p.loc("uLogC"), f.logC);
  const Vector3 c = f.toView(centerWorld);
  glUniform3f(p.loc("uCentre"), c.x, c.y, c.z);
  glUniform1f(p.loc("uRadius"), radius * facetsMidway(segments));
  const glm::dmat3 rot(glm::inverse(f.view * glm::dmat4(model)));
  const glm::mat3 toLocal = glm::mat3(rot / std::cbrt(std::fabs(glm::determinant(rot))));
  glUniformMatrix3fv(p.loc("uToLocal"), 1, GL_FALSE, glm::value_ptr(toLocal));
}

void GlRenderer::quad(std::vector<BbVertex>& out, const Vector3& c, float hx, float hy, float rotDeg,
                      const Color& color, float style, float inner) const {
  const float a = glm::radians(rotDeg), ca = std::cos(a), sa = std::sin(a);
  const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  BbVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 k = corners[i];
    const Vector2 r(k.x * hx * ca - k.y * hy * sa, k.x * hx * sa + k.y * hy * ca);
    v[i] = {c + Vector3(r, 0.0f), Vector2(k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f), color, Vector2(style, inner)};
  }
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlRenderer::drawBillboards(const Frame& f, const std::vector<BbVertex>& v, GLuint tex, bool additive) {
  if (v.empty()) return;
  if (!gatherBillboards_) {
    issueBillboards(f, v, tex, additive);
    return;
  }
  if (!bbGathered_.empty() && (tex != bbGatheredTex_ || additive != bbGatheredAdditive_)) flushBillboards(f);
  bbGathered_.insert(bbGathered_.end(), v.begin(), v.end());
  bbGatheredTex_ = tex;
  bbGatheredAdditive_ = additive;
}

void GlRenderer::flushBillboards(const Frame& f) {
  if (bbGathered_.empty()) return;
  issueBillboards(f, bbGathered_, bbGatheredTex_, bbGatheredAdditive_);
  bbGathered_.clear();
}

void GlRenderer::issueBillboards(const Frame& f, const std::vector<BbVertex>& v, GLuint tex, bool additive) {
  billboard_.use();
  setMat4(billboard_.loc("uP"), f.proj);
  glUniform1f(billboard_.loc("uLogC"), f.logC);
  glUniform1i(billboard_.loc("uHasTex"), tex != 0);
  glUniform1i(billboard_.loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_.white());
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(bbVao_);
  glBindBuffer(GL_ARRAY_BUFFER, bbVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BbVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

// ---------------------------------------------------------------- lines

namespace {
struct LineSegment {  // one instance
  Vector3 a, b;
  Color color;
};
}  // namespace

void GlRenderer::uploadLine(VectorLine* line, GpuLine& g) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const GLsizei stride = sizeof(LineSegment);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineSegment, a)));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineSegment, b)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineSegment, color)));
    glVertexAttribDivisor(2, 1);
  }
  const auto& pts = line->drawnPoints();
  const auto& cols = line->drawnColors();
  const bool discrete = line->lineType == LineType::Discrete;
  const size_t segs = cols.size();
  segScratch_.clear();
  segScratch_.reserve(segs * sizeof(LineSegment));
  for (size_t s = 0; s < segs; ++s) {
    const size_t i0 = discrete ? 2 * s : s, i1 = i0 + 1;
    if (i1 >= pts.size()) break;
    const LineSegment seg{pts[i0], pts[i1], cols[s]};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&seg);
    segScratch_.insert(segScratch_.end(), bytes, bytes + sizeof seg);
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(segScratch_.size()), segScratch_.data(), GL_DYNAMIC_DRAW);
  g.count = static_cast<GLsizei>(segScratch_.size() / sizeof(LineSegment));
  g.version = line->drawVersion();
}

void GlRenderer::drawLines(const Frame& f) {
  line_.use();
  setMat4(line_.loc("uP"), f.proj);
  glUniform2f(line_.loc("uViewport"), f.viewport.x, f.viewport.y);
  glUniform1f(line_.loc("uNear"), f.cam->nearClip);
  glUniform1f(line_.loc("uLogC"), f.logC);
  glUniform1i(line_.loc("uScreen"), 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (VectorLine* l : VectorLine::all()) {
    if (!l->visible() || l->screenSpace || !f.cam->seesLayer(l->layer)) continue;
    GpuLine& g = lines_[l];
    g.seen = true;
    if (g.version != l->drawVersion()) uploadLine(l, g);
    if (!g.count) continue;
    const Matrix4 model = l->drawTransform ? l->drawTransform->localToWorldMatrix() : Matrix4(1.0f);
    setMat4(line_.loc("uMV"), f.modelView(model));
    glUniform1f(line_.loc("uWidth"), std::max(1.0f, l->lineWidth));
    glBindVertexArray(g.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, g.count);
  }
}

void GlRenderer::drawScreenLines(int width, int height) {
  bool any = false;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  for (VectorLine* l : VectorLine::all()) {
    if (!l->visible() || !l->screenSpace) continue;
    if (!any) {
      any = true;
      glViewport(0, 0, width, height);
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      line_.use();
      glUniform2f(line_.loc("uViewport"), static_cast<float>(width), static_cast<float>(height));
      glUniform1i(line_.loc("uScreen"), 1);
    }
    GpuLine& g = lines_[l];
    g.seen = true;
    if (g.version != l->drawVersion()) uploadLine(l, g);
    if (!g.count) continue;
    glUniform1f(line_.loc("uWidth"), std::max(1.0f, l->lineWidth));
    glBindVertexArray(g.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, g.count);
  }
  if (any) {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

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
  const GLuint strip = textures_.get(path);
  const uint64_t version = textures_.version(path);
  RingStrip& kept = ringStrips_[path];
  if (kept.id && kept.source == strip && kept.version == version) return kept.id;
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
  glBindTexture(GL_TEXTURE_2D, 0);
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

void GlRenderer::render(Engine& engine, int width, int height) {
  labels_.clear();
  bakes_.nextFrame();
  for (auto& [k, g] : lines_) g.seen = false;
  for (auto& [k, g] : starfields_) g.seen = false;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  const std::vector<Camera*> cams = Camera::activeCameras(engine.root());
  // The first camera usually clears the whole screen itself; clearing it here
  // as well would cost a full-screen pass for nothing.
  const bool firstClearsAll = !cams.empty() && cams.front()->clearScreen &&
                              cams.front()->viewport == Vector4(0, 0, 1, 1);
  if (!firstClearsAll) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* cam : cams) drawCamera(engine, *cam, width, height);
  glDisable(GL_SCISSOR_TEST);
  // Buffers of lines and fields that are gone (their owners deleted them).
  const std::unordered_set<const VectorLine*> live(VectorLine::all().begin(), VectorLine::all().end());
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (!live.count(it->first)) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = starfields_.begin(); it != starfields_.end();) {
    if (!it->second.seen) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      it = starfields_.erase(it);
    } else {
      ++it;
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

namespace {
// Every component on nodes active in the hierarchy whose layer the camera sees.
void collect(Node* n, const Camera& cam, const std::function<void(Component*)>& f) {
  if (!n->activeSelf()) return;
  if (cam.seesLayer(n->layer))
    for (auto& c : n->components())
      if (c->enabled()) f(c.get());
  for (auto& ch : n->children()) collect(ch.get(), cam, f);
}
}  // namespace

void GlRenderer::drawCamera(Engine& engine, Camera& cam, int width, int height) {
  Frame f;
  f.cam = &cam;
  const Vector4 vp = cam.viewport;
  const int x = static_cast<int>(std::lround(vp.x * static_cast<float>(width)));
  const int y = static_cast<int>(std::lround(vp.y * static_cast<float>(height)));
  const int w = std::max(1, static_cast<int>(std::lround(vp.z * static_cast<float>(width))));
  const int h = std::max(1, static_cast<int>(std::lround(vp.w * static_cast<float>(height))));
  f.viewport = {static_cast<float>(w), static_cast<float>(h)};
  f.origin = {static_cast<float>(x), static_cast<float>(y)};
  const Quaternion q = cam.node()->rotation();
  f.eye = glm::dvec3(cam.node()->position());
  f.view = glm::mat4_cast(glm::conjugate(glm::dquat(q))) * glm::translate(glm::dmat4(1.0), -f.eye);
  f.proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), static_cast<float>(w) / static_cast<float>(h),
                                 cam.nearClip, cam.farClip);
  f.logC = static_cast<float>(1.0 / std::log2(static_cast<double>(cam.farClip) + 1.0));

  std::vector<Light*> lights;
  engine.root()->getComponentsInChildren<Light>(lights, false);
  for (Light* l : lights)
    if (l->enabled())
      f.lights.push_back({l, glm::dvec3(l->node()->position()), Vector3(l->color) * l->intensity,
                          static_cast<double>(l->range), l->intensity});

  glEnable(GL_SCISSOR_TEST);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  if (cam.clearScreen) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  std::vector<Deferred> later;
  std::vector<std::function<void()>> background, opaque;
  // Whether every background is the procedural sky, whose programs leave
  // the depth to the rasteriser (see below).
  bool skyOnly = true;
  // Ring shadows in view: a planet globe that one falls on darkens itself in
  // its own program and takes it; the others are drawn as a shell over their
  // sphere. (A deque: the draws keep pointers to its elements.)
  std::deque<ShadowCast> shadows;
  std::vector<std::function<void()>> shells;
  auto takeShadow = [&shadows](const Vector3& center, float radius) -> ShadowCast* {
    for (ShadowCast& s : shadows)
      if (!s.taken && glm::length(s.center - center) <= 1e-3f * s.radius &&
          std::fabs(s.radius - radius) <= 1e-3f * s.radius) {
        s.taken = true;
        return &s;
      }
    return nullptr;
  };
  int order = 0;
  auto defer = [&](const Vector3& at, std::function<void()> fn, bool billboardsOnly = false) {
    later.push_back({f.distance(at), order++, std::move(fn), billboardsOnly});
  };
  const float pixelScale = f.proj[1][1] * f.viewport.y * 0.5f;

  auto meshUniforms = [&](GlProgram& p, const Matrix4& model) {
    const Matrix4 mv = f.modelView(model);
    setMat4(p.loc("uMV"), mv);
    setMat4(p.loc("uP"), f.proj);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(mv)));
    glUniformMatrix3fv(p.loc("uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform1f(p.loc("uLogC"), f.logC);
  };

  collect(engine.root(), cam, [&](Component* c) {
    Node* n = c->node();
    if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
      const Vector3 pos = n->position();
      if (!cam.sphereInView(pos, mr->boundingRadius() * maxAbs(n->lossyScale()))) return;
      const Material& m = mr->material;
      const float radiusPixels =
          mr->boundingRadius() * maxAbs(n->lossyScale()) /
          std::max(1e-30f, cam.worldUnitsPerPixel(static_cast<float>(f.distance(pos))));
      // Nothing lies under the first background of a camera that clears to black.
      const bool overBlack = m.shader == "background" && background.empty() && cam.clearScreen &&
                             std::max({cam.clearColor.r, cam.clearColor.g, cam.clearColor.b}) <= 0.0f;
      const bool blended = m.shader == "additive" || m.shader == "transparent" || m.color.a < 0.999f;
      // An opaque planet globe may carry a ring's shadow in its own program.
      const bool mayShade = !blended && mr->shape == MeshShape::Sphere && GlEffects::isPlanet(m);
      auto drawIt = [this, &f, mr, n, meshUniforms, pos, radiusPixels, overBlack, mayShade, &takeShadow]() {
        const Material& mat = mr->material;
        // Loaded first: a map that is merely not loaded yet must not pass for
        // a missing one (the first frame would show, and bake, the pattern).
        // A planet's map keeps the mip levels its disc can read (see
        // getForSphere); other textures are kept whole.
        const GLuint map = GlEffects::isPlanet(mat) ? textures_.getForSphere(mat.texture, radiusPixels)
                                                    : textures_.get(mat.texture);
        const bool loaded = textures_.loaded(mat.texture);
        const GLuint surface = effects_.surfaceMap(mat, loaded, radiusPixels, bakes_);
        const GLuint disc = surface ? 0 : effects_.galaxyMap(mat, radiusPixels, bakes_);
        // The unit sphere mesh has radius 0.5.
        const float globe = 0.5f * maxAbs(n->lossyScale());
        ShadowCast* shadow = mayShade ? takeShadow(pos, globe) : nullptr;
        // A globe seen from outside is found per pixel through a quad around
        // its outline: its thousands of small triangles cost the software
        // rasteriser more than their pixels. Near it, or under an uneven
        // scale, the mesh.
        const bool quad = mayShade && roundScale(*n) && shellQuad(f, pos, globe);
        GlProgram* fx = effects_.programFor(mat, loaded, surface != 0 || disc != 0, shadow != nullptr, quad);
        if (shadow && !fx) shadow->taken = false;  // no program: the shell draws it
        const bool lit = mat.shader == "lit" || GlEffects::lit(mat);  // background: unlit, drawn first
        // A background with parameters and no texture is the procedural sky.
        const bool sky = mat.shader == "background" && mat.texture.empty() && !mat.params.empty();
        const GLuint band = sky ? skyBand(mat.params.size() > 1 ? mat.params[1] : 0.0f) : 0;
        if (sky && drawSkyInParts(f, *mr, band, overBlack)) return;
        GlProgram& chosen = fx ? *fx : lit ? lit_ : sky ? (band ? skyBaked_ : sky_) : unlit_;
        // What the program reads; `withShadow`: the ring's shadow as well.
        const auto setUp = [&](GlProgram& p, bool withShadow) {
          p.use();
          if (disc) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, disc);
            glUniform1i(p.loc("uDisc"), 1);
          }
          if (surface || band) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_CUBE_MAP, surface ? surface : band);
            glUniform1i(p.loc(surface ? "uSurface" : "uBandMap"), 1);
          }
          if (quad && fx) {
            shellQuadUniforms(p, f, n->localToWorldMatrix(), pos, globe, mr->segments);
          } else {
            meshUniforms(p, n->localToWorldMatrix());
          }
          setColor(p.loc("uColor"), mat.color);
          setColor(p.loc("uEmission"), mat.emission);
          glUniform1i(p.loc("uTex"), 0);
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, map);
          if (fx) effects_.setUniforms(p, mat);
          if (shadow && withShadow) setRingShadow(p, f, *shadow);
          if (sky) {
            glUniform1f(p.loc("uBand"), mat.params.size() > 0 ? mat.params[0] : 1.0f);
            glUniform1f(p.loc("uSeed"), mat.params.size() > 1 ? mat.params[1] : 0.0f);
          }
          if (lit) {
            setLights(p, f, pos);
            const bool flat = mr->shape == MeshShape::Quad || mr->shape == MeshShape::Disc || mr->shape == MeshShape::Ring;
            glUniform1i(p.loc("uTwoSided"), flat);
          }
        };
        setUp(chosen, fx != nullptr);
        if (quad && fx) {
          // The quad's winding follows its corners, not the globe's faces.
          glDisable(GL_CULL_FACE);
          glBindVertexArray(bbVao_);
          // Only the part of the screen the ring's shadow may reach is drawn
          // by the program that looks for it, the rest by the one without. A
          // small disc is drawn whole by the program with the shadow: finding
          // the shadow's reach (2304 cells of its disc) costs more than its
          // pixels, and the plain variant is then not even built.
          constexpr float kReachWorthPixels = 24.0f;
          GlProgram* plain = shadow && radiusPixels >= kReachWorthPixels
                                 ? effects_.programFor(mat, loaded, surface != 0 || disc != 0, false, true)
                                 : nullptr;
          int box[4] = {0, 0, 0, 0};
          const ShadowReach reach = plain ? ringShadowReach(f, *shadow, box) : ShadowReach::Everywhere;
          if (reach == ShadowReach::Everywhere) {
            glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
            return;
          }
          GLint scissorWas[4];
          glGetIntegerv(GL_SCISSOR_BOX, scissorWas);
          const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
          glEnable(GL_SCISSOR_TEST);
          const int vx = static_cast<int>(f.origin.x), vy = static_cast<int>(f.origin.y);
          const int vw = static_cast<int>(f.viewport.x), vh = static_cast<int>(f.viewport.y);
          const auto drawIn = [&](int x0, int y0, int x1, int y1) {  // pixels x0 <= x < x1
            x0 = std::max(x0, vx), y0 = std::max(y0, vy), x1 = std::min(x1, vx + vw), y1 = std::min(y1, vy + vh);
            if (x1 <= x0 || y1 <= y0) return;
            glScissor(x0, y0, x1 - x0, y1 - y0);
            glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
          };
          if (reach == ShadowReach::Box) drawIn(box[0], box[1], box[2], box[3]);
          setUp(*plain, false);
          glBindVertexArray(bbVao_);
          if (reach == ShadowReach::Box) {
            drawIn(vx, vy, vx + vw, box[1]);            // below
            drawIn(vx, box[3], vx + vw, vy + vh);       // above
            drawIn(vx, box[1], box[0], box[3]);         // left
            drawIn(box[2], box[1], vx + vw, box[3]);    // right
          } else {
            drawIn(vx, vy, vx + vw, vy + vh);
          }
          glScissor(scissorWas[0], scissorWas[1], scissorWas[2], scissorWas[3]);
          if (!scissorOn) glDisable(GL_SCISSOR_TEST);
          return;
        }
        drawMesh(mesh(mr->shape, mr->segments, mr->innerRadius));
      };
      if (m.shader == "background") {
        skyOnly = skyOnly && m.texture.empty() && !m.params.empty();
        background.push_back(drawIt);
      } else if (!blended) {
        const bool closed = mr->shape == MeshShape::Sphere || mr->shape == MeshShape::Cylinder ||
                            mr->shape == MeshShape::Cone || mr->shape == MeshShape::Box;
        if (closed) {
          // A closed opaque shape never shows its far side: culling it halves
          // the pixels its (often costly) surface program shades.
          opaque.push_back([drawIt, n] {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Outward faces wind clockwise on screen with the left-handed
            // view; a mirroring scale turns them.
            glFrontFace(glm::determinant(glm::mat3(n->localToWorldMatrix())) < 0 ? GL_CCW : GL_CW);
            drawIt();
            glDisable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
          });
        } else {
          opaque.push_back(drawIt);
        }
      } else {
        const bool add = m.shader == "additive";
        defer(pos, [drawIt, add] {
          glBlendFunc(GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
          drawIt();
        });
      }
    } else if (auto* sp = dynamic_cast<Sprite*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 s = n->lossyScale() * sp->scale;
      const Vector3 v = f.toView(pos);
      if (v.z <= cam.nearClip) return;
      defer(pos, [this, &f, sp, v, s] {
        std::vector<BbVertex> bb;
        quad(bb, v, 0.5f * std::fabs(s.x), 0.5f * std::fabs(s.y), sp->rotation, sp->color, 0, 0);
        drawBillboards(f, bb, sp->texture.empty() ? 0 : textures_.get(sp->texture), sp->additive);
      }, true);
    } else if (auto* lf = dynamic_cast<LensFlare*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 v = f.toView(pos);
      if (v.z <= cam.nearClip || lf->brightness <= 0) return;
      const float r = lf->brightness * 0.08f * static_cast<float>(f.distance(pos));
      defer(pos, [this, &f, lf, v, r] {
        std::vector<BbVertex> bb;
        // Drawn slightly in front of the body so its own surface does not hide it.
        const Vector3 front = v * 0.98f;
        quad(bb, front, r * 0.98f, r * 0.98f, 0, lf->color, 1, 0);
        drawBillboards(f, bb, 0, true);
      }, true);
    } else if (auto* tl = dynamic_cast<TextLabel*>(c)) {
      if (tl->text.empty()) return;
      const Vector3 pos = n->position();
      const Vector3 sp = cam.worldToScreenPoint(pos);
      if (sp.z <= cam.nearClip) return;
      const float px = tl->worldLineHeight() / cam.worldUnitsPerPixel(sp.z);
      if (!(px >= 1.0f) || px > 4000.0f) return;
      labels_.push_back({tl->text, Vector2(sp.x, static_cast<float>(height) - sp.y), px, tl->color, tl->anchor});
      defer(pos, [this, &f, tl, pos] { drawLabel(f, *tl, f.toView(pos)); }, true);
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
      if (ps->particles().empty()) return;
      defer(n->position(), [this, &f, ps, n] {
        std::vector<BbVertex> bb;
        const float half = 0.5f * ps->startSize * maxAbs(n->lossyScale());
        for (const auto& p : ps->particles()) {
          const Vector3 v = f.toView(ps->worldPosition(p));
          if (v.z <= f.cam->nearClip) continue;
          Color col = ps->startColor;
          col.a *= 1.0f - p.age / std::max(1e-6f, ps->lifetime);
          quad(bb, v, half, half, 0, col, 4, 0);
        }
        drawBillboards(f, bb, 0, ps->additive);
      }, true);
    } else if (auto* mm = dynamic_cast<ModelMesh*>(c)) {
      const Vector3 pos = n->position();
      const Matrix4 model = n->localToWorldMatrix();
      if (std::fabs(glm::determinant(glm::mat3(model))) < 1e-30f) return;  // scaled to nothing
      const float radius = mm->boundingRadius() * maxAbs(n->lossyScale());
      if (!cam.sphereInView(pos, radius)) return;
      // Models smaller than a pixel are not drawn; small ones coarser.
      const float depth = f.toView(pos).z;
      const float pixels = depth > 0 ? radius / cam.worldUnitsPerPixel(depth) : 1e9f;
      if (pixels < 0.5f) return;
      opaque.push_back([this, &f, mm, model, meshUniforms, pos, pixels] {
        GlProgram& p = models_.modelProgram(static_cast<int>(lightsReaching(f, pos).size()));
        p.use();
        meshUniforms(p, model);
        setLights(p, f, pos);
        models_.drawModel(p, mm->sharedGeometry(ModelMesh::detailFor(pixels)), glm::determinant(glm::mat3(model)) < 0);
      });
    } else if (auto* th = dynamic_cast<Thruster*>(c)) {
      if (th->throttle() <= 0) return;
      const Vector3 pos = n->position();
      const float scale = maxAbs(n->lossyScale());
      if (!(scale > 0) || !cam.sphereInView(pos, th->length * scale)) return;
      const float time = static_cast<float>(engine.time());
      defer(pos, [this, &f, th, n, meshUniforms, pos, scale, time] {
        const float len = std::max(th->length * (0.4f + 0.6f * th->throttle()), 1e-6f);
        // The envelope runs along +z from the nozzle; the exhaust leaves along -z.
        const Matrix4 model = n->localToWorldMatrix() * glm::rotate(Matrix4(1.0f), glm::pi<float>(), Vector3(1, 0, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(th->radius, th->radius, len));
        GlProgram& p = models_.flameProgram();
        p.use();
        meshUniforms(p, model);
        glBlendFunc(GL_ONE, GL_ONE);
        models_.drawFlame(*th, time);
        // A glow at the nozzle keeps a burning engine visible when the flame
        // itself is smaller than a pixel.
        const Vector3 v = f.toView(pos);
        if (v.z > f.cam->nearClip) {
          const float minHalf = 1.5f * f.cam->worldUnitsPerPixel(v.z);
          const float half = std::max(th->radius * scale * 2.2f, minHalf);
          std::vector<BbVertex> bb;
          quad(bb, v, half, half, 0, GlModels::nozzleColor(*th), 0, 0);
          drawBillboards(f, bb, 0, true);
        }
      });
    } else if (auto* at = dynamic_cast<Atmosphere*>(c)) {
      const Vector3 pos = n->position();
      const float rad = (1 + at->height) * maxAbs(n->lossyScale());
      if (!cam.sphereInView(pos, rad)) return;
      defer(pos, [this, &f, at, n, pos, rad, meshUniforms] {
        // Towards the middle of the disc the glow, (1 - |n.v|)^2.5 times the
        // colour, the brightness and at most 1.5 of light, stays below the
        // half level an 8-bit frame rounds away: those pixels add nothing.
        // |n.v| = sqrt(1 - s^2) where s is the sine of the ray's angle from the
        // centre over that of the outline, so rays within s0 are left out.
        const float peak = std::max({std::fabs(at->color.r), std::fabs(at->color.g), std::fabs(at->color.b)}) *
                           std::fabs(at->brightness) * 1.5f;
        double hole = 0.0;
        if (peak > 0.0f) {
          const double t0 = std::pow(0.4 / 255.0 / peak, 0.4);
          // Against the program's sphere, a hair smaller than `rad`.
          if (t0 < 1.0) hole = std::sqrt(1.0 - (1.0 - t0) * (1.0 - t0)) * facetsMidway(64);
        }
        const bool quad = roundScale(*n) && shellQuad(f, pos, rad, hole);
        GlProgram& p = quad ? atmosphereQuad_ : atmosphere_;
        p.use();
        const Matrix4 model = n->localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(2 * (1 + at->height)));
        if (quad) {
          shellQuadUniforms(p, f, model, pos, rad);
        } else {
          meshUniforms(p, model);
        }
        setColor(p.loc("uColor"), at->color);
        glUniform1f(p.loc("uBrightness"), at->brightness);
        bool selfLit = false;
        if (!at->lights.empty()) {
          setLights(p, lightsOf(f, at->lights), pos);
        } else {
          setLights(p, f, pos);
          selfLit = f.lights.empty();
        }
        glUniform1i(p.loc("uSelfLit"), selfLit);
        glBlendFunc(GL_ONE, GL_ONE);
        if (quad) {
          glBindVertexArray(bbVao_);
          glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
        } else {
          drawOuterShell();
        }
      });
    } else if (auto* cl = dynamic_cast<Cloudsphere*>(c)) {
      const Vector3 pos = n->position();
      if (!cam.sphereInView(pos, cl->radius * maxAbs(n->lossyScale()))) return;
      defer(pos, [this, &f, cl, n, pos, meshUniforms] {
        const float rad = cl->radius * maxAbs(n->lossyScale());
        const bool quad = roundScale(*n) && shellQuad(f, pos, rad);
        GlProgram& cp = quad ? (cl->texture.empty() ? cloudsQuad_ : cloudsMappedQuad_)
                             : (cl->texture.empty() ? clouds_ : cloudsMapped_);
        cp.use();
        const Matrix4 model = n->localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(2 * cl->radius));
        if (quad) {
          shellQuadUniforms(cp, f, model, pos, rad);
        } else {
          meshUniforms(cp, model);
        }
        setColor(cp.loc("uColor"), cl->color);
        glUniform1i(cp.loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.get(cl->texture));
        // Black-to-white span of the brightness gradient.
        float lo = 0, hi = 1;
        for (const auto& k : cl->lightingBrightness.colorKeys) {
          const float lum = std::max({k.color.r, k.color.g, k.color.b});
          if (lum < 0.01f) lo = std::max(lo, k.time);
          if (lum > 0.99f) hi = std::min(hi, std::max(k.time, lo + 1e-3f));
        }
        glUniform1f(cp.loc("uGradLow"), lo >= hi ? 0.0f : lo);
        glUniform1f(cp.loc("uGradHigh"), hi);
        setLights(cp, lightsOf(f, cl->lights), pos);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (quad) {
          glBindVertexArray(bbVao_);
          glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
        } else {
          drawOuterShell();
        }
      });
    } else if (auto* rg = dynamic_cast<Ring*>(c)) {
      const Vector3 pos = n->position();
      if (!cam.sphereInView(pos, rg->outerRadius * maxAbs(n->lossyScale()))) return;
      defer(pos, [this, &f, rg, n, pos, meshUniforms] {
        const Matrix4 model = n->localToWorldMatrix() *
                              glm::rotate(Matrix4(1.0f), glm::half_pi<float>(), Vector3(1, 0, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(2 * rg->outerRadius));
        const Frame only = lightsOf(f, rg->lights);
        // The ring is authored around a planet of radius 1 at its centre.
        const Vector3 pc = f.toView(pos);
        const float planetRadius = maxAbs(n->lossyScale());
        const float inner = std::clamp(rg->innerRadius / std::max(1e-6f, rg->outerRadius), 0.0f, 0.999f);
        // The procedural bands or the map, in the planet's shadow or not:
        // one program each, so that the pixels the shadow cannot reach do
        // not look for it.
        const auto setUp = [&](GlProgram& rp) {
          rp.use();
          meshUniforms(rp, model);
          setColor(rp.loc("uColor"), rg->color);
          if (!rg->texture.empty()) {
            const GLuint strip = ringStrip(rg->texture);
            glUniform1i(rp.loc("uTex"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_1D, strip);
          }
          setLights(rp, only, pos);
          glUniform3f(rp.loc("uPlanetCenter"), pc.x, pc.y, pc.z);
          glUniform1f(rp.loc("uPlanetRadius"), planetRadius);
          glUniform1f(rp.loc("uInner"), inner);
          glUniform1f(rp.loc("uRoundness"), ringRoundness(rg->segments));
        };
        const std::vector<bool> shaded = bandInPlanetShadow(*rg, inner, only, pos, planetRadius);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // One sheet for both faces (they cover the same pixels): the shader
        // blends the pair's cover in one pass.
        const GpuMesh& band = ringBandMesh(inner, rg->segments);
        glBindVertexArray(band.vao);
        GlProgram* current = nullptr;
        for (int i = 0; i < kRingBandSides;) {
          int j = i + 1;
          while (j < kRingBandSides && shaded[static_cast<size_t>(j)] == shaded[static_cast<size_t>(i)]) ++j;
          GlProgram& rp = rg->texture.empty() ? (shaded[static_cast<size_t>(i)] ? ringInShadow_ : ring_)
                                              : (shaded[static_cast<size_t>(i)] ? ringMappedInShadow_ : ringMapped_);
          if (&rp != current) setUp(rp);
          current = &rp;
          glBindVertexArray(band.vao);
          glDrawElements(GL_TRIANGLES, 6 * (j - i), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<uintptr_t>(6 * i) * sizeof(uint32_t)));
          i = j;
        }
      });
    } else if (auto* rs = dynamic_cast<RingShadow*>(c)) {
      if (!rs->ring) rs->recompute();
      Ring* rg = rs->ring;
      if (!rg || !rg->node() || !rg->node()->activeInHierarchy() || !rg->enabled()) return;
      const Vector3 pos = n->position();
      const float radius = rs->planetRadius * maxAbs(n->lossyScale());
      const float rad = radius * 1.002f;
      if (!cam.sphereInView(pos, rad)) return;
      ShadowCast* sc = &shadows.emplace_back(ShadowCast{rs, rg, pos, radius, false});
      // Over the opaque globe, before anything blended: the ring in front of
      // it and the glow around it are not in the shadow.
      shells.push_back([this, &f, sc, pos, rad, meshUniforms] {
        if (sc->taken) return;  // its globe drew it
        ringShadow_.use();
        const Matrix4 model = glm::translate(Matrix4(1.0f), pos) * glm::scale(Matrix4(1.0f), Vector3(2 * rad));
        meshUniforms(ringShadow_, model);
        setRingShadow(ringShadow_, f, *sc);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawOuterShell();
      });
    } else if (auto* co = dynamic_cast<Corona*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 v = f.toView(pos);
      const float r = co->size * maxAbs(n->lossyScale());
      if (v.z + r <= cam.nearClip) return;
      defer(pos, [this, &f, co, v, r] {
        std::vector<BbVertex> bb;
        Color col = co->color * co->densityGradient.evaluate(0.0f);
        quad(bb, v, r, r, 0, col, 2, 1.0f / std::max(1.0f, co->size));
        drawBillboards(f, bb, 0, true);
      }, true);
    } else if (auto* pr = dynamic_cast<Prominence*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 v = f.toView(pos);
      const float r = pr->size * maxAbs(n->lossyScale());
      if (v.z + r <= cam.nearClip) return;
      defer(pos, [this, &f, pr, v, r] {
        std::vector<BbVertex> bb;
        Color col = pr->color;
        col = Color(Vector3(col) * pr->brightness, col.a);
        quad(bb, v, r, r, 0, col, 3, 1.0f / std::max(1.0f, pr->size));
        drawBillboards(f, bb, 0, true);
      }, true);
    } else if (auto* sf = dynamic_cast<Starfield*>(c)) {
      if (sf->stars().empty()) return;
      const Vector3 pos = n->position();
      defer(pos, [this, &f, sf, n, pixelScale] {
        GpuStars& g = starfields_[sf];
        g.seen = true;
        if (!g.vao || g.version != sf->version()) {
          if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
          }
          std::vector<float> data;
          data.reserve(sf->stars().size() * 8);
          for (const auto& s : sf->stars())
            data.insert(data.end(), {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g,
                                     s.color.b, s.color.a});
          glBindVertexArray(g.vao);
          glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
          glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                       GL_STATIC_DRAW);
          glEnableVertexAttribArray(0);
          glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
          glEnableVertexAttribArray(1);
          glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
          glEnableVertexAttribArray(2);
          glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
          g.count = static_cast<GLsizei>(sf->stars().size());
          g.version = sf->version();
        }
        stars_.use();
        setMat4(stars_.loc("uMV"), f.modelView(n->localToWorldMatrix()));
        setMat4(stars_.loc("uP"), f.proj);
        glUniform1f(stars_.loc("uLogC"), f.logC);
        glUniform1f(stars_.loc("uSizeScale"), maxAbs(n->lossyScale()));
        glUniform1f(stars_.loc("uPixelScale"), pixelScale);
        glUniform4f(stars_.loc("uTint"), 1, 1, 1, 1);
        glEnable(GL_PROGRAM_POINT_SIZE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBindVertexArray(g.vao);
        glDrawArrays(GL_POINTS, 0, g.count);
      });
    }
  });

  // The sky behind everything: blended over the clear colour, leaving the
  // depth buffer to what comes after. Opaque bodies replace whatever lies
  // under them, so the sky may as well come after them, only where they left
  // the cleared depth: the rasteriser then skips its pixels behind a planet
  // before shading them (a planet filling a quarter of the screen hides
  // nearly half of the galactic band there). That needs the sky's programs
  // not to write their own depth, as the procedural sky's do not; other
  // backgrounds keep going first.
  const auto drawBackground = [&](bool afterOpaque) {
    if (background.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (afterOpaque) {
      // At the far end of the depth range, where the buffer was cleared.
      glDepthRange(1.0, 1.0);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    for (auto& d : background) d();
    glDepthRange(0.0, 1.0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  };
  if (!skyOnly) drawBackground(false);
  for (auto& d : opaque) d();
  if (skyOnly) drawBackground(true);
  if (!shells.empty()) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (auto& d : shells) d();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // 3D lines over the opaque bodies (hidden behind them), under the glows.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  drawLines(f);

  std::stable_sort(later.begin(), later.end(), [](const Deferred& a, const Deferred& b) {
    return a.distance > b.distance;
  });
  // Within one draw the driver keeps the order of the triangles, so gathering
  // quads that follow one another changes nothing of the blending; anything
  // else drawn in between first draws what was gathered.
  gatherBillboards_ = true;
  for (Deferred& d : later) {
    if (!d.billboardsOnly) flushBillboards(f);
    d.draw();
  }
  flushBillboards(f);
  gatherBillboards_ = false;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// ---------------------------------------------------------------- labels

// A label is a camera-facing block of glyph quads at the label's depth, so
// bodies in front of it hide it; the glyphs come from the widget font atlas.
void GlRenderer::drawLabel(const Frame& f, const TextLabel& label, const Vector3& centerView) {
  ImFont* font = Fonts::font();
  if (!font || !font->ContainerAtlas) return;
  const GLuint tex = static_cast<GLuint>(reinterpret_cast<intptr_t>(font->ContainerAtlas->TexID));
  if (!tex) return;
  const float lineHeight = label.worldLineHeight();
  const float unit = lineHeight / font->FontSize;  // world units per atlas pixel
  const char* text = label.text.c_str();
  const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text);
  const int a = static_cast<int>(label.anchor);
  // Top-left corner of the block in atlas pixels from the anchor point (y down).
  const float left = -size.x * 0.5f * static_cast<float>(a % 3);
  const float top = -size.y * 0.5f * static_cast<float>(a / 3);
  std::vector<BbVertex> bb;
  float penX = left, penY = top;
  const std::vector<uint32_t> cps = Fonts::decodeUtf8(label.text);
  for (uint32_t cp : cps) {
    if (cp == '\n') {
      penX = left;
      penY += font->FontSize;
      continue;
    }
    if (cp > 0xffff) continue;
    const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(cp));
    if (!g) continue;
    if (g->Visible) {
      const float x0 = (penX + g->X0) * unit, x1 = (penX + g->X1) * unit;
      const float y0 = -(penY + g->Y0) * unit, y1 = -(penY + g->Y1) * unit;  // view y is up
      const Vector3 c = centerView;
      const BbVertex v[4] = {{c + Vector3(x0, y1, 0), {g->U0, g->V1}, label.color, {0, 0}},
                             {c + Vector3(x1, y1, 0), {g->U1, g->V1}, label.color, {0, 0}},
                             {c + Vector3(x1, y0, 0), {g->U1, g->V0}, label.color, {0, 0}},
                             {c + Vector3(x0, y0, 0), {g->U0, g->V0}, label.color, {0, 0}}};
      bb.insert(bb.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    penX += g->AdvanceX;
  }
  drawBillboards(f, bb, tex, false);
}

void GlRenderer::release(const Node& subtree) {
  std::vector<MeshRenderer*> going;
  subtree.getComponentsInChildren<MeshRenderer>(going);
  if (going.empty()) return;
  // Maps read by meshes that stay (the universe's own copy of a body shown
  // close up, say) are kept: dropping them would mean decoding the file again
  // on their next frame.
  const Node* root = &subtree;
  while (root->parent()) root = root->parent();
  std::vector<MeshRenderer*> all;
  root->getComponentsInChildren<MeshRenderer>(all);
  const std::unordered_set<const MeshRenderer*> leaving(going.begin(), going.end());
  std::unordered_set<std::string> kept;
  for (const MeshRenderer* mr : all)
    if (!leaving.count(mr)) kept.insert(mr->material.texture);
  for (const MeshRenderer* mr : going) {
    const Material& m = mr->material;
    effects_.forget(m, bakes_);
    if (m.texture.empty() || kept.count(m.texture)) continue;
    textures_.drop(m.texture);
    if (auto it = ringStrips_.find(m.texture); it != ringStrips_.end()) {
      glDeleteTextures(1, &it->second.id);
      ringStrips_.erase(it);
    }
  }
}
