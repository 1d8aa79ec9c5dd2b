#include "platform/widgets/FlowLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Widgets.h"

REGISTER_COMPONENT(FlowLayout);

namespace {
bool showsSomething(const Node* n) {
  if (!n->activeSelf()) return false;
  if (n->childCount() == 0) return true;
  for (const auto& c : n->children())
    if (c->activeSelf()) return true;
  return false;
}
}  // namespace

void FlowLayout::apply() {
  Node* n = node();
  const auto* own = n->getComponent<RectTransform>();
  const RectFrame frame = frameOf(n);
  const float sx = std::max(std::fabs(frame.scale.x), 1e-6f);
  const float width = own ? frame.rect.width / sx : 1e9f;
  float x = start.x, y = start.y, rowHeight = 0;
  for (const std::string& name : items) {
    Node* item = nullptr;
    for (const auto& c : n->children())
      if (c->name == name) item = c.get();
    if (!item || !showsSomething(item)) continue;
    auto* rt = item->getComponent<RectTransform>();
    if (!rt) continue;
    const Vector2 size = rt->sizeDelta;
    if (x > start.x && x + size.x > width - start.x) {
      x = start.x;
      y += rowHeight + lineSpacing;
      rowHeight = 0;
    }
    const Vector2 corner = fromTop ? Vector2(0, 1) : Vector2(0, 0);
    rt->anchorMin = rt->anchorMax = rt->pivot = corner;
    rt->anchoredPosition = Vector2(x, fromTop ? -y : y);
    x += size.x + spacing;
    rowHeight = std::max(rowHeight, size.y);
  }
}

void FlowLayout::lateUpdate() { apply(); }

void FlowLayout::read(FieldReader& r) {
  r.read("items", items);
  readVector2(r, "start", start);
  r.read("spacing", spacing);
  r.read("lineSpacing", lineSpacing);
  r.read("fromTop", fromTop);
}
