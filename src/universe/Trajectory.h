#pragma once
// Orbit line of a body, open arc of a Kepler orbit, or straight three-point
// path, drawn as a polyline in the frame of a parent node.
//
// The curve is computed once; every frame the owner passes the object's true
// anomaly and position: one point of the polyline is swapped for the object's
// position (so the line passes exactly through it), a bright tail fades out
// behind it and the rest of the line is drawn at half brightness.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class Node;
class SpaceObject;
class VectorLine;

class Trajectory {
 public:
  Trajectory();
  ~Trajectory();
  // Copies (a body copied from a template) take the shape fields but no
  // polyline: the line is created by init on the copy itself.
  Trajectory(const Trajectory& other);
  Trajectory& operator=(const Trajectory& other);

  // Closed orbit of a body, in the frame of the body's parent.
  void init(SpaceObject* spaceObject, Color lineColor);
  // Arc of a Kepler orbit from startingAngle to endAngle (true anomalies,
  // radians; endAngle < startingAngle runs backwards), in the frame of
  // parentObject's node. Angles of the elements are radians.
  void init(SpaceObject* parentObject, Color lineColor, double startingAngle, double endAngle,
            double semimajorAxis, double eccentricity, double argPeriapsis, double longAscendingNode,
            double inclination);
  // Straight line start -> object -> end, the object starting at the start.
  void initLinearTrajectory(Vector3 startPosition, Vector3 endPosition, SpaceObject* parentObject,
                            Color lineColor);

  // Recomputes a closed orbit's points from the body's current elements
  // (bodies whose elements drift with the date).
  void rebuildClosedOrbit(const SpaceObject* spaceObject);
  // Per-frame update of a closed orbit or an arc.
  void update(double trueAnomaly, Vector3 currentPosition);
  void updateLinearTrajectory(Vector3 currentPosition);
  void updateLinearTrajectory(SpaceObject* parentObject, Vector3 startPosition, Vector3 currentPosition,
                              Vector3 endPosition);
  Vector3 getLinearTrajectoryPosition() const;

  Vector3 getDirectionVector() const { return directionVector; }
  Vector3 getDirectionVector(double trueAnomaly);
  Node* getParentNode() const { return parentNode; }

  void draw();
  void enable();
  void disable();

  // The polyline (null for a body without an orbit, or before init).
  VectorLine* getLine() const { return line.get(); }
  bool hasLine() const { return line != nullptr; }

  // Segments and tails by orbit-line detail (Globals.config_trajectory).
  static int closedOrbitAngles(int detail, int current);
  static int arcAngles(int detail, int current);

  double angleStep = 0.05235987755982988;
  std::vector<double> angleValues;
  std::vector<Vector3> points3D;
  Vector3 tempPoint3D{0.0f};
  Vector3 directionVector{0.0f};
  int32_t tempAngleIndex = -1;
  Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t NUMBER_ANGLES = 120;
  std::unique_ptr<VectorLine> line;
  int32_t LENGTH_TAIL = 30;
  float colorGradient = 0.95f;
  float colorAttenuation = 0.5f;
  double angleStart = 0.0;
  double angleEnd = 6.283185307179586;
  bool fullCircle = true;
  Node* parentNode = nullptr;
  double cosAscendingNode = 1.0, sinAscendingNode = 0.0, cosInclination = 1.0, sinInclination = 0.0;
  double semimajorAxis = 0.0, eccentricity = 0.0, argPeriapsis = 0.0, longAscendingNode = 0.0,
         inclination = 0.0;

 private:
  void createLine(const std::string& name, Node* frame);
  Vector3 arcPosition(double nu) const;
  // The tail coloured by the last update (its segments, from the segment
  // into point `tailHead_`, in `tailBase_` fading by `tailGradient_`) over a
  // line otherwise all dim: the next update rewrites only the old and the new
  // tail, or nothing when the tail is where it was. Invalid (-1 segments)
  // until the first update of a line.
  std::vector<int> tailSegments_;
  Color tailBase_{0.0f};
  float tailGradient_ = 0;
  int tailHead_ = -1, tailLength_ = -1, tailLineSegments_ = -1;
};
