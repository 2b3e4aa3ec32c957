#pragma once
// The curve layout: the children of a container pulled toward a cubic Bezier curve while they scroll,
// and the curve arithmetic. Main thread only.
//
// Set-up (first frame, or SetBezierEnable): the children of the object become `tras`; the cubic curve of
// the four `points` is sampled at t = i / accuracy for i = 0 .. accuracy - 1 into `recordPoints` (world
// space); the children are placed. Placing (OnDragMove): for each sample in order, the first child whose
// world y lies 0 < d <= 80 units below it moves its world x toward the sample's x by d / 80 (y kept,
// z set to 0) and its local scale toward clamp((i + 20) / accuracy, 0.25, 0.8) by d / 80 (z scale 1).
// Every frame the sampled curve is drawn as red debug lines, from points[0] through the samples at
// t = i / accuracy for i = 0 .. accuracy.
//
// Fewer than four live control points (or fewer than three for the quadratic curve) log an error and
// give the origin; an accuracy below 1 samples nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class BezierPath {
 public:
  // Point at t of the quadratic curve through points 0 .. 2 (world positions).
  static Platform::Vector3 QuardaticBezier(float t, const std::vector<Platform::Transform*>& points);
  // Point at t of the cubic curve through points 0 .. 3 (world positions).
  static Platform::Vector3 CubicBezier(float t, const std::vector<Platform::Transform*>& points);
};

class BezierPathHelper : public Platform::Behaviour {
 public:
  std::vector<Platform::Handle<Platform::Transform>> points;
  int accuracy = 120;
  std::vector<Platform::Handle<Platform::Transform>> tras;
  std::vector<Platform::Vector3> recordPoints;

  void SetBezierEnable();
  void OnDragMove();

 protected:
  void Start() override { SetBezierEnable(); }
  void Update() override;

 private:
  // The live control points, or none (with an error) when fewer than four are set.
  bool ControlPoints(std::vector<Platform::Transform*>& out) const;
};
