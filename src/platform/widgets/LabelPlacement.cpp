#include "platform/widgets/LabelPlacement.h"

#include <algorithm>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "platform/widgets/TextMetrics.h"
#include "platform/widgets/WidgetRects.h"

REGISTER_COMPONENT(LabelPlacement);

namespace {
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The block a label's text covers on screen, as the renderer lays it out:
// lines of `px` pixels, placed about the anchor point by the anchor.
Rect textBlock(const TextLabel& t, const Vector3& sp, float px) {
  float w = 0;
  int lines = 0;
  std::string_view s = t.text;
  while (true) {
    const size_t nl = s.find('\n');
    w = std::max(w, TextMetrics::measure(s.substr(0, nl), px));
    ++lines;
    if (nl == std::string_view::npos) break;
    s.remove_prefix(nl + 1);
  }
  const float h = px * static_cast<float>(lines);
  const int a = static_cast<int>(t.anchor);
  const float left = sp.x - w * 0.5f * static_cast<float>(a % 3);
  const float top = sp.y + h * 0.5f * static_cast<float>(a / 3);
  return Rect{left, top - h, w, h};
}
}  // namespace

void LabelPlacement::onDestroy() { states_.clear(); }

void LabelPlacement::lateUpdate() {
  ++frame_;
  shown_.clear();
  const Camera* cam = node()->getComponent<Camera>();
  if (!cam || !cam->isActive()) return;
  Engine& e = Engine::get();
  std::vector<TextLabel*> labels;
  e.root()->getComponentsInChildren<TextLabel>(labels, false);

  struct Candidate {
    TextLabel* label;
    Rect rect;
    float depth;
    bool wasShown;
  };
  std::vector<Candidate> cands;
  const Rect screen{0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  for (TextLabel* t : labels) {
    if (!t->isActive() || t->text.empty()) continue;
    const Node* n = t->node();
    if (!cam->seesLayer(n->layer)) continue;
    const Vector3 sp = cam->worldToScreenPoint(n->position());
    if (sp.z <= cam->nearClip) continue;
    const float px = t->worldLineHeight() / cam->worldUnitsPerPixel(sp.z);
    if (!(px >= 1.0f) || px > 4000.0f) continue;
    Rect r = textBlock(*t, sp, px);
    r = Rect{r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
    if (!overlaps(r, screen)) continue;
    const auto st = states_.find(t);
    const bool wasShown = st != states_.end() && st->second.frame + 1 == frame_ && st->second.fade >= 0.5f;
    cands.push_back({t, r, sp.z, wasShown});
  }
  std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) {
    if (a.label->priority != b.label->priority) return a.label->priority > b.label->priority;
    // A label that is showing keeps its place against one up to a fifth
    // nearer, so two names at about the same distance do not take turns.
    return a.depth * (a.wasShown ? 0.8f : 1.0f) < b.depth * (b.wasShown ? 0.8f : 1.0f);
  });

  const std::vector<Rect> blocked = WidgetRects::visible();
  const float step = e.deltaTime() / kFadeSeconds;
  for (const Candidate& c : cands) {
    float want = 1;
    bool covered = false;
    for (const Rect& b : blocked)
      if (overlaps(c.rect, b)) {
        covered = true;
        break;
      }
    if (!covered)
      for (const Placed& p : shown_)
        if (overlaps(c.rect, p.rect)) {
          want = 0;
          break;
        }
    auto [it, isNew] = states_.try_emplace(c.label);
    State& st = it->second;
    // Seen last frame: fade towards what it wants; otherwise it starts there.
    const bool continuing = !isNew && st.frame + 1 == frame_;
    if (covered)
      st.fade = 0;
    else if (!continuing)
      st.fade = want;
    else
      st.fade = want > st.fade ? std::min(want, st.fade + step) : std::max(want, st.fade - step);
    st.frame = frame_;
    c.label->fade = st.fade;
    if (want > 0 && !covered) shown_.push_back({c.label, c.rect});
  }
  // Labels not seen this frame are forgotten (they may be gone).
  std::erase_if(states_, [this](const auto& kv) { return kv.second.frame != frame_; });
}
