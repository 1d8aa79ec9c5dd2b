#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Meshes {
namespace {
constexpr float kTwoPi = 6.28318531f;

void addTri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

uint32_t addVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Flat cap at height z facing `normalZ` (+1 or -1).
void addCap(MeshData& m, float z, float normalZ, int segments) {
  const Vector3 n(0, 0, normalZ);
  const uint32_t centre = addVertex(m, {0, 0, z}, n, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    addVertex(m, {0.5f * std::cos(a), 0.5f * std::sin(a), z}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
    if (normalZ > 0)
      addTri(m, centre, a, b);
    else
      addTri(m, centre, b, a);
  }
}
}  // namespace

MeshData sphere(int lon, int lat) {
  lon = std::max(3, lon);
  lat = std::max(2, lat);
  MeshData m;
  for (int j = 0; j <= lat; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(lat);
    const float theta = (v - 0.5f) * 3.14159265f;  // latitude
    for (int i = 0; i <= lon; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(lon);
      const float phi = u * kTwoPi;
      const Vector3 n(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
      addVertex(m, n * 0.5f, n, {u, v});
    }
  }
  const uint32_t row = static_cast<uint32_t>(lon + 1);
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      const uint32_t b = a + 1, c = a + row, d = c + 1;
      addTri(m, a, c, b);
      addTri(m, b, c, d);
    }
  return m;
}

MeshData cylinder(int segments) {
  segments = std::max(3, segments);
  MeshData m;
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = u * kTwoPi;
    const Vector3 n(std::cos(a), std::sin(a), 0);
    addVertex(m, {0.5f * n.x, 0.5f * n.y, -0.5f}, n, {u, 0});
    addVertex(m, {0.5f * n.x, 0.5f * n.y, 0.5f}, n, {u, 1});
  }
  // Counter-clockwise seen from outside, like every closed shape, so that
  // the renderer can cull the far side.
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = static_cast<uint32_t>(2 * i), b = a + 1, c = a + 2, d = a + 3;
    addTri(m, a, c, b);
    addTri(m, c, d, b);
  }
  addCap(m, 0.5f, 1, segments);
  addCap(m, -0.5f, -1, segments);
  return m;
}

MeshData cone(int segments) {
  segments = std::max(3, segments);
  MeshData m;
  const float slope = 0.5f / std::sqrt(1.25f);  // normal tilt of a cone of radius 0.5, height 1
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = u * kTwoPi;
    const Vector3 n = glm::normalize(Vector3(std::cos(a), std::sin(a), slope * 2.0f));
    addVertex(m, {0.5f * std::cos(a), 0.5f * std::sin(a), -0.5f}, n, {u, 0});
    addVertex(m, {0, 0, 0.5f}, n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = static_cast<uint32_t>(2 * i), b = a + 1, c = a + 2;
    addTri(m, a, c, b);
  }
  addCap(m, -0.5f, -1, segments);
  return m;
}

MeshData box() {
  MeshData m;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : axes) {
    const Vector3 t = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 b = glm::cross(n, t);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const Vector2 c[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& k : c)
      addVertex(m, 0.5f * (n + t * k.x + b * k.y), n, {k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f});
    addTri(m, base, base + 1, base + 2);
    addTri(m, base, base + 2, base + 3);
  }
  return m;
}

MeshData quad() {
  MeshData m;
  const Vector3 n(0, 0, -1);
  addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  addVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
  addVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
  addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  addTri(m, 0, 1, 2);
  addTri(m, 0, 2, 3);
  return m;
}

MeshData disc(int segments) {
  MeshData m;
  addCap(m, 0, -1, std::max(3, segments));
  return m;
}

MeshData ring(float inner, int segments) {
  segments = std::max(3, segments);
  inner = std::clamp(inner, 0.0f, 0.999f);
  MeshData m;
  for (int side = 0; side < 2; ++side) {
    const Vector3 n(0, 0, side == 0 ? -1.0f : 1.0f);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
      const Vector3 d(std::cos(a), std::sin(a), 0);
      const float v = static_cast<float>(i) / static_cast<float>(segments);
      addVertex(m, d * (0.5f * inner), n, {0, v});
      addVertex(m, d * 0.5f, n, {1, v});
    }
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = base + static_cast<uint32_t>(2 * i), b = a + 1, c = a + 2, d = a + 3;
      if (side == 0) {
        addTri(m, a, b, c);
        addTri(m, c, b, d);
      } else {
        addTri(m, a, c, b);
        addTri(m, c, d, b);
      }
    }
  }
  return m;
}

MeshData make(MeshShape shape, int segments, float innerRadius) {
  switch (shape) {
    case MeshShape::Sphere:
      return sphere(segments, std::max(2, segments / 2));
    case MeshShape::Cylinder:
      return cylinder(segments);
    case MeshShape::Cone:
      return cone(segments);
    case MeshShape::Box:
      return box();
    case MeshShape::Quad:
      return quad();
    case MeshShape::Disc:
      return disc(segments);
    case MeshShape::Ring:
      return ring(innerRadius, segments);
  }
  return sphere();
}
}  // namespace Meshes
