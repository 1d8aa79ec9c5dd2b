#include "platform/Lines.h"

#include <algorithm>

#include "platform/Node.h"

namespace {
std::vector<VectorLine*>& registry() {
  static std::vector<VectorLine*> r;
  return r;
}
Camera* g_camera3D = nullptr;
}  // namespace

VectorLine::VectorLine(std::string n, std::vector<Vector3> pts, const Color& color, float width, LineType type,
                       Joins j)
    : name(std::move(n)), points(std::move(pts)), lineWidth(width), lineType(type), joins(j), lastColor_(color) {
  fitColors();
  registry().push_back(this);
}

VectorLine::~VectorLine() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<VectorLine*>& VectorLine::all() { return registry(); }
void VectorLine::setCamera3D(Camera* c) { g_camera3D = c; }
Camera* VectorLine::camera3D() { return g_camera3D; }

void VectorLine::attachTo(Node* n) {
  drawTransform = n;
  screenSpace = false;
  if (n) layer = n->layer;
}

int VectorLine::segmentCount() const {
  const int n = static_cast<int>(points.size());
  if (lineType == LineType::Discrete) return n / 2;
  return n > 1 ? n - 1 : 0;
}

void VectorLine::fitColors() {
  const size_t n = static_cast<size_t>(segmentCount());
  if (colors_.size() != n) colors_.resize(n, lastColor_);
}

void VectorLine::setColor(const Color& c) {
  lastColor_ = c;
  colors_.assign(static_cast<size_t>(segmentCount()), c);
}

void VectorLine::setColor(const Color& c, int segment) {
  fitColors();
  if (segment >= 0 && segment < static_cast<int>(colors_.size())) colors_[static_cast<size_t>(segment)] = c;
}

void VectorLine::setColors(const std::vector<Color>& perSegment) {
  fitColors();
  const size_t n = std::min(perSegment.size(), colors_.size());
  std::copy(perSegment.begin(), perSegment.begin() + static_cast<std::ptrdiff_t>(n), colors_.begin());
}

Color VectorLine::color(int segment) const {
  if (segment >= 0 && segment < static_cast<int>(colors_.size())) return colors_[static_cast<size_t>(segment)];
  return lastColor_;
}

Vector3 VectorLine::point(int i) const {
  if (i >= 0 && i < static_cast<int>(points.size())) return points[static_cast<size_t>(i)];
  return Vector3(0.0f);
}

void VectorLine::setPoint(int i, const Vector3& p) {
  if (i >= 0 && i < static_cast<int>(points.size())) points[static_cast<size_t>(i)] = p;
}

void VectorLine::setPoints(std::vector<Vector3> pts) {
  points = std::move(pts);
  fitColors();
}

void VectorLine::draw() {
  // Owners may have resized `points` directly; segments added that way take
  // the last colour set for the whole line.
  fitColors();
  drawnPoints_ = points;
  drawnColors_ = colors_;
  drawn_ = true;
  ++version_;
}
