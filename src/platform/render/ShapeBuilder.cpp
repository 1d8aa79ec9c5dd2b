#include "platform/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318531f;

// A part's own vertices before it is placed in the model.
struct Piece {
  std::vector<Vector3> p, n;
  std::vector<uint32_t> idx;
  uint32_t vertex(const Vector3& pos, const Vector3& normal) {
    p.push_back(pos);
    n.push_back(normal);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // Adds the triangle wound so that its face normal agrees with the vertex
  // normals (outside counter-clockwise), whatever order the caller used.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the quad
    tri(a, b, c);
    tri(a, c, d);
  }
};

Vector3 safeNormalize(const Vector3& v, const Vector3& fallback) {
  const float l = glm::length(v);
  return l > 1e-12f ? v / l : fallback;
}

// Disc at height z facing +z (up = true) or -z.
void disc(Piece& m, float z, float r, int seg, bool up) {
  const Vector3 nn(0, 0, up ? 1.0f : -1.0f);
  const uint32_t c = m.vertex({0, 0, z}, nn);
  const uint32_t first = static_cast<uint32_t>(m.p.size());
  for (int i = 0; i <= seg; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(seg);
    m.vertex({r * std::cos(a), r * std::sin(a), z}, nn);
  }
  for (int i = 0; i < seg; ++i) m.tri(c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1);
}

// One surface of revolution over the arc a0..a1 (radians) with `seg` steps;
// `inward` builds the inside of a shell (normals towards the axis).
void latheSurface(Piece& m, const std::vector<Vector2>& prof, const std::vector<Vector2>& segN, float cosCrease,
                  float a0, float a1, int seg, bool inward) {
  const size_t ns = prof.size() - 1;
  auto joint = [&](size_t a, size_t b) -> Vector2 {  // a smooth normal at the joint, or none
    if (glm::dot(segN[a], segN[b]) >= cosCrease) return glm::normalize(segN[a] + segN[b]);
    return Vector2(0);
  };
  const float sign = inward ? -1.0f : 1.0f;
  for (size_t i = 0; i < ns; ++i) {
    Vector2 n0 = segN[i], n1 = segN[i];
    if (i > 0) {
      const Vector2 j = joint(i - 1, i);
      if (j != Vector2(0)) n0 = j;
    }
    if (i + 1 < ns) {
      const Vector2 j = joint(i, i + 1);
      if (j != Vector2(0)) n1 = j;
    }
    n0 *= sign;
    n1 *= sign;
    const uint32_t base = static_cast<uint32_t>(m.p.size());
    for (int k = 0; k <= seg; ++k) {
      const float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(seg);
      const float c = std::cos(a), s = std::sin(a);
      m.vertex({prof[i].y * c, prof[i].y * s, prof[i].x}, {n0.y * c, n0.y * s, n0.x});
      m.vertex({prof[i + 1].y * c, prof[i + 1].y * s, prof[i + 1].x}, {n1.y * c, n1.y * s, n1.x});
    }
    for (int k = 0; k < seg; ++k) {
      const uint32_t a = base + 2 * static_cast<uint32_t>(k);
      if (prof[i].y < 1e-6f)
        m.tri(a, a + 3, a + 1);
      else if (prof[i + 1].y < 1e-6f)
        m.tri(a, a + 2, a + 1);
      else
        m.quad(a, a + 2, a + 3, a + 1);
    }
  }
}

void lathe(Piece& m, std::vector<Vector2> prof, int seg, float creaseDeg, float arcStart, float arcEnd, float wall) {
  // (z, r) pairs; normalise to increasing z so the normals face outwards.
  for (auto& q : prof) q.y = std::max(0.0f, q.y);
  std::vector<Vector2> clean;
  for (const auto& q : prof)
    if (clean.empty() || glm::length(q - clean.back()) > 1e-6f) clean.push_back(q);
  if (clean.size() < 2) return;
  float orient = 0;
  for (size_t i = 0; i + 1 < clean.size(); ++i) orient += (clean[i + 1].x - clean[i].x) * (clean[i].y + clean[i + 1].y);
  if (orient < 0) std::reverse(clean.begin(), clean.end());
  const size_t ns = clean.size() - 1;
  // Normal of each profile segment in the (z, r) half plane: (nz, nr).
  std::vector<Vector2> segN(ns);
  for (size_t i = 0; i < ns; ++i) {
    const Vector2 d = clean[i + 1] - clean[i];
    segN[i] = safeNormalize(Vector3(-d.y, d.x, 0), Vector3(0, 1, 0));
  }
  const float cosCrease = std::cos(creaseDeg * Math::Deg2Rad);
  float span = std::clamp(arcEnd - arcStart, -360.0f, 360.0f);
  if (std::fabs(span) < 1e-3f) return;
  const bool full = std::fabs(span) >= 359.999f;
  const float a0 = arcStart * Math::Deg2Rad, a1 = (arcStart + span) * Math::Deg2Rad;
  const int steps = std::max(2, static_cast<int>(std::ceil(static_cast<float>(seg) * std::fabs(span) / 360.0f)));
  latheSurface(m, clean, segN, cosCrease, a0, a1, steps, false);
  if (wall <= 0) {
    if (!full) return;
    if (clean.front().y > 1e-6f) disc(m, clean.front().x, clean.front().y, seg, false);
    if (clean.back().y > 1e-6f) disc(m, clean.back().x, clean.back().y, seg, true);
    return;
  }
  // A shell: the inside, the rims at both ends and, for part of a turn, the
  // two cut edges.
  std::vector<Vector2> inner = clean;
  for (auto& q : inner) q.y = std::max(0.0f, q.y - wall);
  latheSurface(m, inner, segN, cosCrease, a0, a1, steps, true);
  auto rim = [&](size_t i, float nz) {
    const uint32_t base = static_cast<uint32_t>(m.p.size());
    for (int k = 0; k <= steps; ++k) {
      const float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
      const float c = std::cos(a), s = std::sin(a);
      m.vertex({clean[i].y * c, clean[i].y * s, clean[i].x}, {0, 0, nz});
      m.vertex({inner[i].y * c, inner[i].y * s, inner[i].x}, {0, 0, nz});
    }
    for (int k = 0; k < steps; ++k) {
      const uint32_t a = base + 2 * static_cast<uint32_t>(k);
      m.quad(a, a + 2, a + 3, a + 1);
    }
  };
  rim(0, -1);
  rim(ns, 1);
  if (full) return;
  for (int side = 0; side < 2; ++side) {
    const float a = side == 0 ? a0 : a1;
    const float c = std::cos(a), s = std::sin(a);
    // Facing away from the built part of the turn.
    const Vector3 nn = (side == 0 ? -1.0f : 1.0f) * (span > 0 ? 1.0f : -1.0f) * Vector3(-s, c, 0);
    for (size_t i = 0; i < ns; ++i) {
      const uint32_t v0 = m.vertex({clean[i].y * c, clean[i].y * s, clean[i].x}, nn);
      const uint32_t v1 = m.vertex({clean[i + 1].y * c, clean[i + 1].y * s, clean[i + 1].x}, nn);
      const uint32_t v2 = m.vertex({inner[i + 1].y * c, inner[i + 1].y * s, inner[i + 1].x}, nn);
      const uint32_t v3 = m.vertex({inner[i].y * c, inner[i].y * s, inner[i].x}, nn);
      m.quad(v0, v1, v2, v3);
    }
  }
}

Vector3 planePoint(int plane, float u, float v, float w) {
  switch (plane) {
    case 1:
      return {w, u, v};  // yz: thickness along x
    case 2:
      return {u, v, w};  // xy: thickness along z
    default:
      return {u, w, v};  // xz: thickness along y
  }
}

void extrude(Piece& m, std::vector<Vector2> outline, int plane, float thickness) {
  if (outline.size() >= 2 && glm::length(outline.front() - outline.back()) < 1e-6f) outline.pop_back();
  const std::vector<uint32_t> tris = ShapeBuilder::triangulate(outline);
  if (tris.empty()) return;
  // triangulate() leaves the outline counter-clockwise when it reverses it;
  // work on the same order.
  float area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2& a = outline[i];
    const Vector2& b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  const float h = 0.5f * std::max(thickness, 1e-5f);
  const Vector3 up = planePoint(plane, 0, 0, 1);
  for (int side = 0; side < 2; ++side) {
    const float w = side == 0 ? h : -h;
    const Vector3 nn = side == 0 ? up : -up;
    const uint32_t base = static_cast<uint32_t>(m.p.size());
    for (const auto& q : outline) m.vertex(planePoint(plane, q.x, q.y, w), nn);
    for (size_t t = 0; t < tris.size(); t += 3) m.tri(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
  }
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % n];
    const Vector2 d = b - a;
    Vector2 out(d.y, -d.x);  // outward for a counter-clockwise outline
    if (area < 0) out = -out;
    const Vector3 nn = safeNormalize(planePoint(plane, out.x, out.y, 0), up);
    const uint32_t v0 = m.vertex(planePoint(plane, a.x, a.y, h), nn);
    const uint32_t v1 = m.vertex(planePoint(plane, b.x, b.y, h), nn);
    const uint32_t v2 = m.vertex(planePoint(plane, b.x, b.y, -h), nn);
    const uint32_t v3 = m.vertex(planePoint(plane, a.x, a.y, -h), nn);
    m.quad(v0, v1, v2, v3);
  }
}

void box(Piece& m, const Vector3& size) {
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& nn : axes) {
    const Vector3 t = std::fabs(nn.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 b = glm::cross(nn, t);
    uint32_t v[4];
    const Vector2 c[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) v[k] = m.vertex(0.5f * (nn + t * c[k].x + b * c[k].y) * size, nn);
    m.quad(v[0], v[1], v[2], v[3]);
  }
}

void sphere(Piece& m, float r, int seg) {
  const int lon = std::max(4, seg), lat = std::max(2, seg / 2);
  const uint32_t base = static_cast<uint32_t>(m.p.size());
  for (int j = 0; j <= lat; ++j) {
    const float th = (static_cast<float>(j) / static_cast<float>(lat) - 0.5f) * 3.14159265f;
    for (int i = 0; i <= lon; ++i) {
      const float ph = kTwoPi * static_cast<float>(i) / static_cast<float>(lon);
      const Vector3 nn(std::cos(th) * std::cos(ph), std::cos(th) * std::sin(ph), std::sin(th));
      m.vertex(nn * r, nn);
    }
  }
  const uint32_t row = static_cast<uint32_t>(lon + 1);
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      const uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      if (j > 0) m.tri(a, a + 1, a + row + 1);
      if (j + 1 < lat) m.tri(a, a + row + 1, a + row);
    }
}

// Capped cylinder of radius r from a to b.
void tube(Piece& m, const Vector3& a, const Vector3& b, float r, int seg) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-6f || r <= 0) return;
  const Vector3 z = d / len;
  const Vector3 ref = std::fabs(z.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
  const Vector3 x = glm::normalize(glm::cross(ref, z));
  const Vector3 y = glm::cross(z, x);
  seg = std::max(3, seg);
  const uint32_t base = static_cast<uint32_t>(m.p.size());
  for (int k = 0; k <= seg; ++k) {
    const float ang = kTwoPi * static_cast<float>(k) / static_cast<float>(seg);
    const Vector3 nn = x * std::cos(ang) + y * std::sin(ang);
    m.vertex(a + nn * r, nn);
    m.vertex(b + nn * r, nn);
  }
  for (int k = 0; k < seg; ++k) {
    const uint32_t v = base + 2 * static_cast<uint32_t>(k);
    m.quad(v, v + 2, v + 3, v + 1);
  }
  for (int end = 0; end < 2; ++end) {
    const Vector3 c = end == 0 ? a : b;
    const Vector3 nn = end == 0 ? -z : z;
    const uint32_t cv = m.vertex(c, nn);
    const uint32_t first = static_cast<uint32_t>(m.p.size());
    for (int k = 0; k <= seg; ++k) {
      const float ang = kTwoPi * static_cast<float>(k) / static_cast<float>(seg);
      m.vertex(c + (x * std::cos(ang) + y * std::sin(ang)) * r, nn);
    }
    for (int k = 0; k < seg; ++k) m.tri(cv, first + static_cast<uint32_t>(k), first + static_cast<uint32_t>(k) + 1);
  }
}

// Square lattice girder from a to b: four chords, a frame at every bay and a
// diagonal across each side of each bay.
void truss(Piece& m, const Vector3& a, const Vector3& b, float width, int bays, float r, int seg) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-6f) return;
  const Vector3 z = d / len;
  const Vector3 ref = std::fabs(z.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  const Vector3 x = glm::normalize(glm::cross(ref, z));
  const Vector3 y = glm::cross(z, x);
  const float h = 0.5f * width;
  const Vector3 corner[4] = {(x + y) * h, (-x + y) * h, (-x - y) * h, (x - y) * h};
  bays = std::max(1, bays);
  for (const auto& c : corner) tube(m, a + c, b + c, r, seg);
  for (int k = 0; k <= bays; ++k) {
    const Vector3 s = a + d * (static_cast<float>(k) / static_cast<float>(bays));
    for (int i = 0; i < 4; ++i) tube(m, s + corner[i], s + corner[(i + 1) % 4], r * 0.7f, seg);
    if (k == bays) break;
    const Vector3 s2 = a + d * (static_cast<float>(k + 1) / static_cast<float>(bays));
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (k % 2 == 0)
        tube(m, s + corner[i], s2 + corner[j], r * 0.6f, seg);
      else
        tube(m, s + corner[j], s2 + corner[i], r * 0.6f, seg);
    }
  }
}

Piece makePiece(const ShapePart& part) {
  Piece m;
  const int seg = std::clamp(part.segments, 3, 256);
  switch (part.kind) {
    case ShapePart::Kind::Lathe:
      lathe(m, part.points, seg, part.creaseDegrees, part.arcStart, part.arcEnd, part.wall);
      break;
    case ShapePart::Kind::Extrude:
      extrude(m, part.points, part.plane, part.thickness);
      break;
    case ShapePart::Kind::Box:
      box(m, part.size);
      break;
    case ShapePart::Kind::Tube:
      tube(m, part.from, part.to, part.radius, seg);
      break;
    case ShapePart::Kind::Sphere:
      sphere(m, part.radius, seg);
      break;
    case ShapePart::Kind::Truss:
      truss(m, part.from, part.to, part.width, part.bays, part.radius, std::min(seg, 6));
      break;
  }
  return m;
}

void place(ShapeGeometry& g, const Piece& m, const Matrix4& model, const ShapePart& part) {
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
  const bool flips = glm::determinant(glm::mat3(model)) < 0;
  const uint32_t base = static_cast<uint32_t>(g.positions.size());
  const Vector4 col(part.color.r, part.color.g, part.color.b, part.color.a);
  const Vector3 mat(part.specular, part.metallic, part.glow);
  for (size_t i = 0; i < m.p.size(); ++i) {
    g.positions.push_back(Vector3(model * Vector4(m.p[i], 1.0f)));
    g.normals.push_back(safeNormalize(nm * m.n[i], Vector3(0, 0, 1)));
    g.colors.push_back(col);
    g.materials.push_back(mat);
  }
  for (size_t t = 0; t < m.idx.size(); t += 3) {
    // A reflection turns the winding inside out; swap back.
    const uint32_t a = base + m.idx[t], b = base + m.idx[t + 1], c = base + m.idx[t + 2];
    if (flips)
      g.indices.insert(g.indices.end(), {a, c, b});
    else
      g.indices.insert(g.indices.end(), {a, b, c});
  }
}
}  // namespace

namespace ShapeBuilder {

std::vector<uint32_t> triangulate(const std::vector<Vector2>& outline) {
  const size_t n = outline.size();
  std::vector<uint32_t> out;
  if (n < 3) return out;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = outline[i];
    const Vector2& b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-12f) return out;
  std::vector<uint32_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint32_t>(area > 0 ? i : n - 1 - i);
  auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  size_t guard = 0;
  while (v.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < v.size(); ++i) {
      const uint32_t ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
      const Vector2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool inside = false;
      for (uint32_t k : v) {
        if (k == ia || k == ib || k == ic) continue;
        const Vector2& p = outline[k];
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
  return out;
}

void addPart(ShapeGeometry& g, const ShapePart& part) {
  const Piece m = makePiece(part);
  if (m.idx.empty()) return;
  const Matrix4 local = glm::translate(Matrix4(1.0f), part.at) * glm::mat4_cast(Math::euler(part.rotation)) *
                        glm::scale(Matrix4(1.0f), part.scale);
  const int copies = std::clamp(part.copies, 1, 256);
  for (int c = 0; c < copies; ++c) {
    const float turn = part.copyPhaseDegrees + 360.0f * static_cast<float>(c) / static_cast<float>(copies);
    const Matrix4 model = glm::rotate(Matrix4(1.0f), glm::radians(turn), Vector3(0, 0, 1)) * local;
    place(g, m, model, part);
    if (part.mirror) {
      Vector3 s(1.0f);
      if (part.mirror == 'x') s.x = -1;
      if (part.mirror == 'y') s.y = -1;
      if (part.mirror == 'z') s.z = -1;
      place(g, m, glm::scale(Matrix4(1.0f), s) * model, part);
    }
  }
}

bool isClosed(const ShapePart& part) {
  if (part.kind != ShapePart::Kind::Lathe || part.wall > 0) return true;
  return std::fabs(std::clamp(part.arcEnd - part.arcStart, -360.0f, 360.0f)) >= 359.999f;
}

ShapeGeometry build(const std::vector<ShapePart>& parts) { return build(parts, 1.0f, 0.0f); }

ShapeGeometry build(const std::vector<ShapePart>& parts, float segmentFactor, float minExtent) {
  // Closed parts first, so that the renderer culls their far side in one
  // draw and draws the few open ones from both sides.
  std::vector<ShapePart> ordered;
  ordered.reserve(parts.size());
  for (const auto& p : parts)
    if (isClosed(p)) ordered.push_back(p);
  const size_t closedParts = ordered.size();
  for (const auto& p : parts)
    if (!isClosed(p)) ordered.push_back(p);
  ShapeGeometry g;
  for (size_t k = 0; k < ordered.size(); ++k) {
    if (k == closedParts) g.closedIndices = g.indices.size();
    const ShapePart& p = ordered[k];
    if (segmentFactor >= 1.0f && minExtent <= 0) {
      addPart(g, p);
      continue;
    }
    ShapePart coarse = p;
    coarse.segments = std::max(4, static_cast<int>(std::lround(static_cast<float>(p.segments) * segmentFactor)));
    ShapeGeometry one;
    addPart(one, coarse);
    if (one.positions.empty()) continue;
    Vector3 lo = one.positions[0], hi = one.positions[0];
    for (const auto& q : one.positions) {
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
    if (glm::length(hi - lo) < minExtent) continue;
    const uint32_t base = static_cast<uint32_t>(g.positions.size());
    g.positions.insert(g.positions.end(), one.positions.begin(), one.positions.end());
    g.normals.insert(g.normals.end(), one.normals.begin(), one.normals.end());
    g.colors.insert(g.colors.end(), one.colors.begin(), one.colors.end());
    g.materials.insert(g.materials.end(), one.materials.begin(), one.materials.end());
    for (uint32_t i : one.indices) g.indices.push_back(base + i);
  }
  if (closedParts == ordered.size()) g.closedIndices = g.indices.size();
  if (!g.positions.empty()) {
    g.boundsMin = g.boundsMax = g.positions[0];
    for (const auto& p : g.positions) {
      g.boundsMin = glm::min(g.boundsMin, p);
      g.boundsMax = glm::max(g.boundsMax, p);
      g.radius = std::max(g.radius, glm::length(p));
    }
  }
  return g;
}
}  // namespace ShapeBuilder
