#pragma once
// A model whose shape is data: a list of parts (see ShapeBuilder.h) merged
// into one coloured mesh, drawn lit with a simple material per part.
//
// Scene fields:
//   "parts": [ {"lathe": [[z, r], ...], "color": [r, g, b], ...}, ... ]
// Each part has exactly one of
//   "lathe":   profile points [z, radius] turned about z
//   "extrude": outline points [u, v] with "plane" ("xz", "yz", "xy") and "thickness"
//   "box":     [x, y, z] sizes, centred
//   "tube":    [[x, y, z], [x, y, z]] ends, with "radius"
//   "sphere":  radius
//   "truss":   [[x, y, z], [x, y, z]] ends, with "width", "bays" and "radius" (members)
// and optionally "color", "specular", "metallic", "glow", "at", "rotation",
// "scale" (number or [x, y, z]), "copies", "copyPhase" (degrees), "mirror"
// ("x", "y" or "z"), "segments", "crease" (degrees); a lathe may have "arc"
// [from, to] (degrees of the turn) and "wall" (a shell of that thickness).
//
// Copies of a node (templates) share the parts and the built geometry.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ShapeBuilder.h"

class ModelMesh : public ComponentOf<ModelMesh> {
 public:
  static constexpr const char* kTypeName = "ModelMesh";

  void setParts(std::vector<ShapePart> parts);
  const std::vector<ShapePart>& parts() const;
  // Built on first use; shared by every copy of this component. Detail 0
  // is the full model, 1 to 3 coarser versions for a model that covers
  // fewer pixels (fewer steps around, small parts left out): a model 16
  // pixels in radius or less has an eighth of the steps; a hundred craft in
  // view spend most of their frame setting up the triangles of their models.
  static constexpr int kDetailLevels = 4;
  const ShapeGeometry& geometry() const;
  std::shared_ptr<const ShapeGeometry> sharedGeometry(int detail = 0) const { return sharedGeometry(detail, detail); }
  // The steps around of level `steps` with the parts of level `parts`: how
  // round a turn looks goes by its own radius on screen, which parts are big
  // enough to keep by the model's.
  std::shared_ptr<const ShapeGeometry> sharedGeometry(int steps, int parts) const;
  // The detail level for a model whose bounding sphere covers `pixels` of
  // radius on screen.
  static int detailFor(float pixels) { return pixels > 160 ? 0 : pixels > 40 ? 1 : pixels > 16 ? 2 : 3; }
  // The levels of steps and parts for a model of `pixels` radius on screen:
  // the steps by the radius of its turns (about its cross radius), the parts
  // by its size. A booster 40 pixels long is 2 pixels thick: an eighth of the
  // steps around still keeps its outline within a fraction of a pixel.
  void detailFor(float pixels, int& steps, int& parts) const {
    parts = detailFor(pixels);
    steps = std::max(parts, detailFor(2.5f * pixels * crossShare()));
  }
  // Half the middle of the model's three extents (a stack's diameter, a
  // winged craft's span) over its bounding radius: what its turns' radius
  // is, at most, of the model's.
  float crossShare() const;
  // Radius of the model about the node's origin, local units.
  float boundingRadius() const { return geometry().boundingRadius(); }
  bool isActive() const { return isActiveAndEnabled(); }
  void read(FieldReader& r) override;

 private:
  struct Shared {
    std::vector<ShapePart> parts;
    mutable std::shared_ptr<const ShapeGeometry> geometry[kDetailLevels][kDetailLevels];  // [steps][parts]
    mutable float crossShare = -1;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
