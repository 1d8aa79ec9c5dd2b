#pragma once
// Where the interface shows something this frame, as screen rectangles
// (pixels, origin bottom-left): what 3D name labels must keep clear of.
//
// Widgets are found on the active root canvases the way they are drawn:
// images with any opacity, the ink of texts (the box of their laid-out runs,
// not the whole rectangle a text may be given), sliders, toggles and
// drop-downs, clipped by the scroll views they are in. Things drawn on the
// screen that are not widgets (the logarithmic sliders' lines) reserve their
// area by owner.
#include <vector>

#include "platform/widgets/RectTransform.h"

class Node;

namespace WidgetRects {
std::vector<Rect> visible();
// The same, each with the node whose widget shows it (nullptr for reserved areas).
struct Owned {
  Rect rect;
  const Node* owner;
};
std::vector<Owned> visibleWithOwners();

// A screen area taken by `owner` until released (or replaced by another call).
void reserve(const void* owner, const Rect& r);
void release(const void* owner);
}  // namespace WidgetRects
