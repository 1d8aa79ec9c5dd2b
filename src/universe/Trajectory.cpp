#include "universe/Trajectory.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Lines.h"
#include "platform/core/Node.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kLineWidth = 2.0f;
}  // namespace

Trajectory::Trajectory() = default;
Trajectory::~Trajectory() = default;

Trajectory::Trajectory(const Trajectory& o) { *this = o; }

Trajectory& Trajectory::operator=(const Trajectory& o) {
  if (this == &o) return *this;
  angleStep = o.angleStep;
  angleValues = o.angleValues;
  points3D = o.points3D;
  tempPoint3D = o.tempPoint3D;
  directionVector = o.directionVector;
  tempAngleIndex = -1;
  baseColor = o.baseColor;
  NUMBER_ANGLES = o.NUMBER_ANGLES;
  line.reset();
  LENGTH_TAIL = o.LENGTH_TAIL;
  colorGradient = o.colorGradient;
  colorAttenuation = o.colorAttenuation;
  angleStart = o.angleStart;
  angleEnd = o.angleEnd;
  fullCircle = o.fullCircle;
  parentNode = o.parentNode;
  cosAscendingNode = o.cosAscendingNode;
  sinAscendingNode = o.sinAscendingNode;
  cosInclination = o.cosInclination;
  sinInclination = o.sinInclination;
  semimajorAxis = o.semimajorAxis;
  eccentricity = o.eccentricity;
  argPeriapsis = o.argPeriapsis;
  longAscendingNode = o.longAscendingNode;
  inclination = o.inclination;
  return *this;
}

int Trajectory::closedOrbitAngles(int detail, int current) {
  switch (detail) {
    case static_cast<int>(ConfigDetail::Low): return 90;
    case static_cast<int>(ConfigDetail::Medium): return 120;
    case static_cast<int>(ConfigDetail::High): return 180;
    default: return current;
  }
}

int Trajectory::arcAngles(int detail, int current) {
  switch (detail) {
    case static_cast<int>(ConfigDetail::Low): return 120;
    case static_cast<int>(ConfigDetail::Medium): return 180;
    case static_cast<int>(ConfigDetail::High): return 240;
    default: return current;
  }
}

void Trajectory::createLine(const std::string& name, Node* frame) {
  line = std::make_unique<VectorLine>(name, points3D, baseColor * 0.5f, kLineWidth, LineType::Continuous,
                                      Joins::None);
  line->attachTo(frame);
  parentNode = frame;
  tailLineSegments_ = -1;  // a new line is recoloured whole
}

void Trajectory::init(SpaceObject* spaceObject, Color lineColor) {
  NUMBER_ANGLES = closedOrbitAngles(Globals.config_trajectory, NUMBER_ANGLES);
  const int n = NUMBER_ANGLES;
  baseColor = lineColor;
  fullCircle = true;
  angleStart = 0.0;
  angleEnd = kTwoPi;
  if (spaceObject && spaceObject->semimajorAxis > 0) {
    LENGTH_TAIL = n / 4;
    colorGradient = std::pow(colorAttenuation, 1.0f / static_cast<float>(n / 4));
    angleValues.assign(static_cast<size_t>(n + 2), 0.0);
    points3D.assign(static_cast<size_t>(n + 2), Vector3(0.0f));
    for (int i = 1; i <= n + 1; ++i) angleValues[static_cast<size_t>(i)] = kTwoPi * (i - 1) / n;
    for (int i = 0; i <= n + 1; ++i)
      points3D[static_cast<size_t>(i)] = spaceObject->calculatePosition(angleValues[static_cast<size_t>(i)]);
    // The line closes on itself at point N; point N + 1 lies at 2 pi, the
    // same place, so the blend of two segments at the end stays defined.
    points3D[static_cast<size_t>(n)] = points3D[0];
    Node* frame = spaceObject->parentSpaceObject ? spaceObject->parentSpaceObject->node() : nullptr;
    if (!frame && spaceObject->node()) frame = spaceObject->node()->parent();
    createLine((spaceObject->node() ? spaceObject->node()->name : std::string()) + "'s Trajectory", frame);
  }
  angleStep = kTwoPi / n;
}

Vector3 Trajectory::arcPosition(double nu) const {
  const double r = (1.0 - eccentricity * eccentricity) * semimajorAxis / (1.0 + eccentricity * std::cos(nu));
  const double u = nu + argPeriapsis;
  const double cu = std::cos(u), su = std::sin(u);
  return Vector3(static_cast<float>(r * (cosAscendingNode * cu - sinAscendingNode * su * cosInclination)),
                 static_cast<float>(r * sinInclination * su),
                 static_cast<float>(r * (sinAscendingNode * cu + cosAscendingNode * su * cosInclination)));
}

void Trajectory::init(SpaceObject* parentObject, Color lineColor, double startingAngle, double endAngle,
                      double a, double e, double argP, double lan, double incl) {
  NUMBER_ANGLES = arcAngles(Globals.config_trajectory, NUMBER_ANGLES);
  const int n = NUMBER_ANGLES;
  baseColor = lineColor;
  LENGTH_TAIL = n / 6;
  fullCircle = false;
  angleStart = startingAngle;
  angleEnd = endAngle;
  semimajorAxis = a;
  eccentricity = e;
  argPeriapsis = argP;
  longAscendingNode = lan;
  inclination = incl;
  cosAscendingNode = std::cos(lan);
  sinAscendingNode = std::sin(lan);
  cosInclination = std::cos(incl);
  sinInclination = std::sin(incl);
  angleValues.assign(static_cast<size_t>(n + 2), startingAngle);
  points3D.assign(static_cast<size_t>(n + 2), Vector3(0.0f));
  for (int i = 1; i <= n + 1; ++i)
    angleValues[static_cast<size_t>(i)] = startingAngle + (endAngle - startingAngle) * (i - 1) / n;
  for (int i = 0; i <= n + 1; ++i) points3D[static_cast<size_t>(i)] = arcPosition(angleValues[static_cast<size_t>(i)]);
  createLine("Linear Trajectory", parentObject ? parentObject->node() : nullptr);
  angleStep = (endAngle - startingAngle) / n;
}

void Trajectory::initLinearTrajectory(Vector3 startPosition, Vector3 endPosition, SpaceObject* parentObject,
                                      Color lineColor) {
  fullCircle = false;
  baseColor = lineColor;
  LENGTH_TAIL = 1;
  points3D = {startPosition, startPosition, endPosition};
  angleValues.assign(3, 0.0);
  directionVector = endPosition - startPosition;
  createLine("Linear Trajectory", parentObject ? parentObject->node() : nullptr);
  line->setColor(baseColor, 0);
}

void Trajectory::rebuildClosedOrbit(const SpaceObject* spaceObject) {
  if (!line || !fullCircle || points3D.size() < 3 || angleValues.size() != points3D.size()) return;
  const size_t n = static_cast<size_t>(NUMBER_ANGLES);
  for (size_t i = 0; i < points3D.size(); ++i) points3D[i] = spaceObject->calculatePosition(angleValues[i]);
  points3D[n] = points3D[0];
  for (size_t i = 0; i < points3D.size(); ++i) line->setPoint(static_cast<int>(i), points3D[i]);
  // The point swapped for the body is rewritten by the next update.
  tempAngleIndex = -1;
}

void Trajectory::update(double trueAnomaly, Vector3 currentPosition) {
  if (!line || points3D.size() < 3) return;
  const int n = NUMBER_ANGLES;
  if (tempAngleIndex >= 0) line->setPoint(tempAngleIndex, tempPoint3D);

  double nu = trueAnomaly;
  if (angleStart <= angleEnd) {
    if (nu < 0) nu += kTwoPi;
    else if (nu > kTwoPi) nu -= kTwoPi;
    nu = std::clamp(nu, angleStart, angleEnd);
  } else {
    nu = std::clamp(nu, angleEnd, angleStart);
  }
  // A degenerate arc (no angle step) gives no finite index; converting it to
  // an int would be undefined.
  const double index = (nu - angleStart) / angleStep;
  const int a = std::isfinite(index) ? static_cast<int>(std::clamp(index, 0.0, static_cast<double>(n - 1))) : 0;
  const double b = (nu - (angleStart + angleStep * a)) / angleStep;

  const Vector3& p0 = points3D[static_cast<size_t>(a)];
  const Vector3& p1 = points3D[static_cast<size_t>(a + 1)];
  const Vector3& p2 = points3D[static_cast<size_t>(a + 2)];
  directionVector = static_cast<float>(b) * (p2 - p1) + static_cast<float>(1.0 - b) * (p1 - p0);

  tempAngleIndex = a + 1;
  tempPoint3D = line->point(tempAngleIndex);
  line->setPoint(tempAngleIndex, currentPosition);

  // The line is dim but for the tail behind the body. Every frame it would be
  // dimmed whole and the tail painted again; with the line's colours written
  // by nobody else, putting last frame's tail back to dim does the same for a
  // quarter of the segments or fewer (a fleet updates hundreds of lines).
  const Color dim = baseColor * 0.5f;
  const int segments = line->segmentCount();
  const bool sameLine = tailLineSegments_ == segments && static_cast<int>(line->colors().size()) == segments &&
                        tailBase_ == baseColor;
  if (sameLine && tailHead_ == a + 1 && tailLength_ == LENGTH_TAIL && tailGradient_ == colorGradient) return;
  if (sameLine) {
    for (int s : tailSegments_) line->setColor(dim, s);
  } else {
    line->setColor(dim);
  }
  tailSegments_.clear();
  Color c = baseColor;
  int j = a + 1;
  for (int k = 0; k < LENGTH_TAIL; ++k) {
    --j;
    if (j < 0) j += n;
    line->setColor(c, j);
    tailSegments_.push_back(j);
    c = c * colorGradient;
  }
  tailBase_ = baseColor;
  tailGradient_ = colorGradient;
  tailHead_ = a + 1;
  tailLength_ = LENGTH_TAIL;
  tailLineSegments_ = segments;
}

void Trajectory::updateLinearTrajectory(Vector3 currentPosition) {
  if (points3D.size() < 3) return;
  points3D[1] = currentPosition;
  if (line) line->setPoint(1, currentPosition);
}

void Trajectory::updateLinearTrajectory(SpaceObject* parentObject, Vector3 startPosition, Vector3 currentPosition,
                                        Vector3 endPosition) {
  points3D = {startPosition, currentPosition, endPosition};
  if (!line) return;
  Node* frame = parentObject ? parentObject->node() : nullptr;
  parentNode = frame;
  line->setDrawTransform(frame);
  line->setPoint(0, startPosition);
  line->setPoint(1, currentPosition);
  line->setPoint(2, endPosition);
}

Vector3 Trajectory::getLinearTrajectoryPosition() const {
  return points3D.size() > 1 ? points3D[1] : Vector3(0.0f);
}

Vector3 Trajectory::getDirectionVector(double trueAnomaly) {
  const double u = argPeriapsis + trueAnomaly;
  const double r = semimajorAxis * (1.0 - eccentricity * eccentricity) / (1.0 + eccentricity * std::cos(trueAnomaly));
  const double cu = std::cos(u), su = std::sin(u);
  directionVector =
      Vector3(static_cast<float>(r * (-su * cosAscendingNode - cu * sinAscendingNode * cosInclination)),
              static_cast<float>(r * cu * sinInclination),
              static_cast<float>(r * (-su * sinAscendingNode + cu * cosAscendingNode * cosInclination)));
  return directionVector;
}

void Trajectory::draw() {
  if (line) line->draw();
}

void Trajectory::enable() {
  if (line) line->active = true;
}

void Trajectory::disable() {
  if (line) line->active = false;
}
