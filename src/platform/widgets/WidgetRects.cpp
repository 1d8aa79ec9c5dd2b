#include "platform/widgets/WidgetRects.h"

#include <map>

#include "platform/core/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMetrics.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetWalk.h"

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

// What the widgets of one node show, within the clip of the views it is in.
void shownBy(const Node& node, const RectFrame& f, const Rect& clip, std::vector<Owned>& out) {
  const Node* n = &node;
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
}
}  // namespace

std::vector<Owned> visibleWithOwners() {
  std::vector<Owned> out;
  for (const Canvas* c : Canvas::activeCanvases())
    walkLaidOut(c->node(), [&out](const Node& n, const RectFrame& f, const Rect& clip) { shownBy(n, f, clip, out); });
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
