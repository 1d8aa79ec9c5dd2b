#include "platform/widgets/WidgetRects.h"

#include <map>

#include "platform/core/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMetrics.h"
#include "platform/widgets/Toggle.h"

namespace WidgetRects {
namespace {
std::map<const void*, Rect>& reserved() {
  static auto* m = new std::map<const void*, Rect>;
  return *m;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; }

void add(std::vector<Owned>& out, const Rect& r, const Rect& clip, const Node* owner) {
  const Rect c = r.intersect(clip);
  if (c.width > 0 && c.height > 0) out.push_back({c, owner});
}

void visit(const Node* n, const RectFrame& parent, const Rect& clip, bool isRoot, std::vector<Owned>& out) {
  if (!n->activeSelf()) return;
  RectFrame f = parent;
  if (isRoot)
    f = frameOf(n);
  else if (const auto* rt = n->getComponent<RectTransform>())
    f = rt->layoutIn(parent);
  for (const auto& c : n->components()) {
    if (!c->enabled()) continue;
    const Component* comp = c.get();
    if (const auto* img = dynamic_cast<const Image*>(comp)) {
      if (img->displayColor().a > 0.01f) add(out, f.rect, clip, n);
    } else if (const auto* t = dynamic_cast<const Text*>(comp)) {
      if (t->text.empty() || t->displayColor().a <= 0.01f) continue;
      for (const PlacedRun& r : t->layoutIn(f).runs) {
        if (blank(r.text) || r.color.a <= 0.01f) continue;
        const float w = r.width > 0 ? r.width : TextMetrics::measure(r.text, r.size);
        add(out, Rect{r.topLeft.x, r.topLeft.y - r.size * 1.2f, w, r.size * 1.2f}, clip, n);
      }
    } else if (dynamic_cast<const Slider*>(comp) || dynamic_cast<const Toggle*>(comp) ||
               dynamic_cast<const Dropdown*>(comp)) {
      add(out, f.rect, clip, n);
    }
  }
  Rect childClip = clip;
  if (const auto* scroll = n->getComponent<ScrollRect>(); scroll && scroll->enabled()) {
    childClip = clip.intersect(f.rect);
    if (childClip.width <= 0 || childClip.height <= 0) return;
  }
  for (const auto& ch : n->children()) visit(ch.get(), f, childClip, false, out);
}
}  // namespace

std::vector<Owned> visibleWithOwners() {
  std::vector<Owned> out;
  for (const Canvas* c : Canvas::activeCanvases()) {
    const RectFrame f = frameOf(c->node());
    visit(c->node(), f, f.rect, true, out);
  }
  for (const auto& [owner, r] : reserved()) out.push_back({r, nullptr});
  return out;
}

std::vector<Rect> visible() {
  std::vector<Rect> out;
  for (const Owned& o : visibleWithOwners()) out.push_back(o.rect);
  return out;
}

void reserve(const void* owner, const Rect& r) { reserved()[owner] = r; }
void release(const void* owner) { reserved().erase(owner); }
}  // namespace WidgetRects
