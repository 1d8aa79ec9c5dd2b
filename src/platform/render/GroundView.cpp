#include "platform/render/GroundView.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"

REGISTER_COMPONENT(GroundView);

void GroundView::read(FieldReader& r) {
  r.read("radius", radius);
  r.read("color", color);
  r.read("airDepth", airDepth);
  r.read("scaleHeight", scaleHeight);
  r.read("sunDirection", sunDirection);
  r.read("sunColor", sunColor);
  r.read("nightLight", nightLight);
  r.readEnabled(*this);
}
