// Lights, ring shadows and the screen quads of shells around spheres.
#include <algorithm>
#include <cmath>

#include "platform/gl/GlRendererFrame.h"
#include "platform/render/Effects.h"
#include "platform/core/Node.h"

using namespace glrender;

namespace glrender {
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
}  // namespace glrender

std::vector<const GlRenderer::LightInfo*> GlRenderer::lightsReaching(const Frame& f, const Vector3& worldPos) const {
  // The lights that reach the object, the strongest first, then the nearest.
  const glm::dvec3 w(worldPos);
  std::vector<const LightInfo*> pick;
  for (const LightInfo& l : f.lights)
    if (glm::length(l.world - w) <= l.range && !f.shadowed(w, l.world)) pick.push_back(&l);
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
  glUniform3f(p.loc("uAmbient"), f.ambient.x, f.ambient.y, f.ambient.z);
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
  glUniform1f(p.loc("uRingTau"), kRingStripTau * rg->color.a);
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
