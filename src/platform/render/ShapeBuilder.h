#pragma once
// Geometry of models described as data: surfaces of revolution from profile
// points, outlines extruded into plates (wings, fins, panels), boxes, tubes
// between two points, spheres and lattice trusses, each with its own colour
// and a simple material. All parts of one model are merged into one vertex
// list with per-vertex colours, so a model costs one draw however many parts
// it has.
//
// Units are the model's own (metres for the spacecraft). Surfaces of
// revolution turn about the part's z axis unless told otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct ShapePart {
  enum class Kind { Lathe, Extrude, Box, Tube, Sphere, Truss };
  Kind kind = Kind::Box;
  // Lathe: profile (z, radius) from one end to the other; a radius of 0 at an
  // end closes it in a point, otherwise the end gets a flat cap.
  // Extrude: closed outline in the plane, either winding.
  std::vector<Vector2> points;
  // Extrude: the outline lies in the plane of two axes ("xz": wings,
  // thickness along y; "yz": fins, thickness along x; "xy": thickness along z).
  int plane = 0;  // 0 xz, 1 yz, 2 xy
  float thickness = 0.1f;
  Vector3 size{1.0f};  // box
  Vector3 from{0.0f}, to{0.0f, 0.0f, 1.0f};  // tube and truss ends
  float radius = 0.5f;  // sphere, tube, truss members
  float width = 1.0f;   // truss: side of its square section
  int bays = 4;         // truss
  int segments = 24;    // around the axis (lathe, sphere, tube)
  float creaseDegrees = 30;  // lathe: sharper bends in the profile get hard edges
  // Lathe: the part of the turn that is built, degrees from +x towards +y
  // (a fairing half is 180 degrees), and a wall thickness: 0 builds a solid
  // with flat caps, more builds a shell open at its ends (nozzles, fairing
  // halves) whose inside shows.
  float arcStart = 0, arcEnd = 360;
  float wall = 0;

  // Material.
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  float specular = 0.15f;  // 0 matte .. 1 mirror-like highlight
  float metallic = 0;      // 1: highlights take the part's colour (gold foil)
  float glow = 0;          // self-lit amount (windows at night, hot nozzles)

  // Placement in the model: scaled, then turned (Euler degrees, z then x then
  // y, as nodes are), then moved to `at`. `copies` > 1 repeats the placed
  // part turned evenly about the model's z axis; `mirror` adds a copy
  // reflected across the plane x = 0, y = 0 or z = 0 ('x', 'y', 'z').
  Vector3 at{0.0f};
  Vector3 rotation{0.0f};
  Vector3 scale{1.0f};
  int copies = 1;
  float copyPhaseDegrees = 0;  // turn of the first copy about z
  char mirror = 0;
};

// Merged geometry of a model. colors: rgb and alpha; material: specular,
// metallic, glow.
struct ShapeGeometry {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector4> colors;
  std::vector<Vector3> materials;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  // The first `closedIndices` indices are of closed parts, whose inside is
  // never seen; the rest are of open surfaces (part of a turn without a
  // wall), seen from both sides.
  size_t closedIndices = 0;
  Vector3 boundsMin{0.0f}, boundsMax{0.0f};
  float radius = 0;  // of the bounding sphere about the origin (set by build)
  size_t triangleCount() const { return indices.size() / 3; }
  float boundingRadius() const { return radius; }
};

namespace ShapeBuilder {
// Whether a part is a closed surface: all are, except a lathe over part of a
// turn without a wall (a bare curved sheet).
bool isClosed(const ShapePart& part);
// Builds every part into one geometry. Degenerate parts (fewer than two
// profile points, an outline of fewer than three points, zero-length tubes)
// add nothing.
ShapeGeometry build(const std::vector<ShapePart>& parts);
// A coarser version for models seen from afar: every turn with
// `segmentFactor` of its steps (at least 4), and parts smaller than
// `minExtent` (the diagonal of their bounds, model units) left out.
ShapeGeometry build(const std::vector<ShapePart>& parts, float segmentFactor, float minExtent);
void addPart(ShapeGeometry& g, const ShapePart& part);
// Ear-clipping triangulation of a simple polygon; indices into `outline`,
// counter-clockwise. Returns an empty list when the outline has no area.
std::vector<uint32_t> triangulate(const std::vector<Vector2>& outline);
}  // namespace ShapeBuilder
