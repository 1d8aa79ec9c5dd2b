#include "platform/render/Lines.h"

#include <algorithm>
#include <cstring>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"

namespace {
// Never destroyed: lines owned by components may go when the engine goes at
// exit, after ordinary function statics are already gone.
std::vector<VectorLine*>& registry() {
  static auto* r = new std::vector<VectorLine*>;
  return *r;
}
Camera* g_camera3D = nullptr;
// Versions are unique over all lines, so a new line at the address of a
// deleted one is never mistaken for it by the backend's buffer cache.
uint64_t g_drawCounter = 0;

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

VectorLine::VectorLine(std::string n, std::vector<Vector3> pts, const Color& color, float width,
                       LineType type, Joins j)
    : name(std::move(n)),
      points(std::move(pts)),
      lineWidth(width),
      lineType(type),
      joins(j),
      lastColor_(color) {
  fitColors();
  registry().push_back(this);
}

VectorLine::~VectorLine() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

namespace {
// Marks a node that lines are drawn in the frame of; when the node goes, so
// does its anchor, which takes those lines off the screen.
class LineAnchor : public ComponentOf<LineAnchor> {
 public:
  static constexpr const char* kTypeName = "LineAnchor";
  LineAnchor() = default;
  LineAnchor(const LineAnchor&) : ComponentOf<LineAnchor>() {}  // a copied node has no lines yet
  ~LineAnchor() override {
    if (!owner_) return;
    for (VectorLine* l : registry())
      if (l->drawTransform == owner_) l->detachFromDestroyedNode();
  }
  void awake() override { owner_ = node(); }
  static void ensureOn(Node* n) {
    if (!n) return;
    for (auto& c : n->components())
      if (dynamic_cast<LineAnchor*>(c.get())) return;
    n->addComponent<LineAnchor>()->owner_ = n;
  }

 private:
  Node* owner_ = nullptr;
};
}  // namespace

void VectorLine::detachFromDestroyedNode() {
  drawTransform = nullptr;
  drawn_ = false;
}

void VectorLine::setDrawTransform(Node* n) {
  LineAnchor::ensureOn(n);
  drawTransform = n;
}

const std::vector<VectorLine*>& VectorLine::all() { return registry(); }
void VectorLine::setCamera3D(Camera* c) { g_camera3D = c; }
Camera* VectorLine::camera3D() { return g_camera3D; }

void VectorLine::attachTo(Node* n) {
  setDrawTransform(n);
  screenSpace = false;
  if (n) layer = n->layer;
}

bool VectorLine::visible() const { return active && drawn_ && (!owner || owner->isActiveAndEnabled()); }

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
  if (segment >= 0 && segment < static_cast<int>(colors_.size()))
    return colors_[static_cast<size_t>(segment)];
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
  // Unchanged since it was last published: the renderer keeps the buffer it
  // has (a new version would make it upload the same line again). Points and
  // colours are compared as bytes (a NaN is then the NaN it was) and only
  // the half that changed is copied: a moving craft moves one point of its
  // line every frame, its colours only when its tail moves on.
  const bool samePoints = drawn_ && sameBytes(points, drawnPoints_);
  const bool sameColors = drawn_ && sameBytes(colors_, drawnColors_);
  if (samePoints && sameColors) return;
  if (!samePoints) drawnPoints_ = points;
  if (!sameColors) drawnColors_ = colors_;
  drawn_ = true;
  version_ = ++g_drawCounter;
}

// ---------------------------------------------------------------- Polyline

REGISTER_COMPONENT(Polyline);

Polyline::Polyline(const Polyline& o)
    : ComponentOf<Polyline>(o),
      points(o.points),
      color(o.color),
      width(o.width),
      screenSpace(o.screenSpace),
      loop(o.loop) {}

void Polyline::build() {
  std::vector<Vector3> pts = points;
  if (loop && pts.size() > 2) pts.push_back(pts.front());
  line_ = std::make_unique<VectorLine>(node()->name + "'s Line", std::move(pts), color, width);
  line_->owner = this;  // shown while this component is active and enabled
  if (screenSpace)
    line_->screenSpace = true;
  else
    line_->attachTo(node());
}

void Polyline::start() {
  build();
  line_->draw();
}


void Polyline::read(FieldReader& r) {
  std::vector<float> flat;
  if (r.read("points", flat)) {
    if (flat.size() % 3 != 0) r.fail("points", "expected x, y, z triples");
    points.clear();
    for (size_t i = 0; i + 2 < flat.size(); i += 3) points.emplace_back(flat[i], flat[i + 1], flat[i + 2]);
  }
  r.read("color", color);
  r.read("width", width);
  r.read("screenSpace", screenSpace);
  r.read("loop", loop);
  if (!(width > 0 && width <= 1000)) r.fail("width", "expected 0 < width <= 1000 pixels");
}
