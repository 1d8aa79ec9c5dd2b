#pragma once
// Visits the nodes of an interface tree as they are laid out and drawn:
// active nodes only, parents before children, each with its pixel frame and
// the clip of the scroll views it is in (nodes wholly clipped away, and
// what is below them, are skipped).
#include <functional>

#include "platform/widgets/RectTransform.h"

class Node;

// `enterClip` and `leaveClip` (optional) bracket the children of a scroll view
// with the clip that holds for them.
void walkLaidOut(const Node* canvasRoot, const std::function<void(const Node&, const RectFrame&, const Rect& clip)>& visit,
                 const std::function<void(const Rect& clip)>& enterClip = {},
                 const std::function<void()>& leaveClip = {});
