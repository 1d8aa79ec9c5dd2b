#include "platform/widgets/WidgetWalk.h"

#include "platform/core/Node.h"
#include "platform/widgets/ScrollRect.h"

namespace {
struct Walker {
  const std::function<void(const Node&, const RectFrame&, const Rect&)>& visit;
  const std::function<void(const Rect&)>& enterClip;
  const std::function<void()>& leaveClip;
  void walk(const Node* n, const RectFrame& parent, const Rect& clip, bool isRoot) const;
};

void Walker::walk(const Node* n, const RectFrame& parent, const Rect& clip, bool isRoot) const {
  if (!n->activeSelf()) return;
  RectFrame f = parent;
  if (isRoot)
    f = frameOf(n);
  else if (const auto* rt = n->getComponent<RectTransform>())
    f = rt->layoutIn(parent);
  visit(*n, f, clip);
  Rect childClip = clip;
  const auto* scroll = n->getComponent<ScrollRect>();
  const bool clips = scroll && scroll->enabled();
  if (clips) {
    childClip = clip.intersect(f.rect);
    if (childClip.width <= 0 || childClip.height <= 0) return;
    if (enterClip) enterClip(childClip);
  }
  for (const auto& ch : n->children()) walk(ch.get(), f, childClip, false);
  if (clips && leaveClip) leaveClip();
}
}  // namespace

void walkLaidOut(const Node* canvasRoot, const std::function<void(const Node&, const RectFrame&, const Rect& clip)>& visit,
                 const std::function<void(const Rect& clip)>& enterClip, const std::function<void()>& leaveClip) {
  if (!canvasRoot) return;
  const RectFrame f = frameOf(canvasRoot);
  Walker{visit, enterClip, leaveClip}.walk(canvasRoot, f, f.rect, true);
}
