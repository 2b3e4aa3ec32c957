#include "ui/BezierPathHelper.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/uikit/DebugDraw.h"

namespace {

using Platform::Transform;
using Platform::Vector3;

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool Live(const std::vector<Transform*>& points, size_t needed, const char* curve) {
  bool ok = points.size() >= needed;
  for (size_t i = 0; ok && i < needed; ++i) ok = points[i] != nullptr;
  if (!ok) Platform::Log::Error(std::string("[BezierPath] ") + curve + " needs " + std::to_string(needed) + " control points");
  return ok;
}

Vector3 Cubic(float t, const Vector3 (&p)[4]) {
  Vector3 a = Lerp(p[0], p[1], t), b = Lerp(p[1], p[2], t), c = Lerp(p[2], p[3], t);
  return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

}  // namespace

Vector3 BezierPath::QuardaticBezier(float t, const std::vector<Transform*>& points) {
  if (!Live(points, 3, "QuardaticBezier")) return {};
  Vector3 p0 = points[0]->GetPosition(), p1 = points[1]->GetPosition(), p2 = points[2]->GetPosition();
  return Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t);
}

Vector3 BezierPath::CubicBezier(float t, const std::vector<Transform*>& points) {
  if (!Live(points, 4, "CubicBezier")) return {};
  Vector3 p[4] = {points[0]->GetPosition(), points[1]->GetPosition(), points[2]->GetPosition(),
                  points[3]->GetPosition()};
  return Cubic(t, p);
}

bool BezierPathHelper::ControlPoints(std::vector<Transform*>& out) const {
  out.clear();
  for (const auto& h : points) out.push_back(h.Get());
  return Live(out, 4, "BezierPathHelper");
}

void BezierPathHelper::SetBezierEnable() {
  tras.clear();
  for (Transform* child : GetTransform()->Children()) tras.emplace_back(child);
  recordPoints.clear();
  std::vector<Transform*> cps;
  if (ControlPoints(cps)) {
    for (int i = 0; i < accuracy; ++i) {
      recordPoints.push_back(BezierPath::CubicBezier(static_cast<float>(i) / static_cast<float>(accuracy), cps));
    }
  }
  OnDragMove();
}

void BezierPathHelper::OnDragMove() {
  for (size_t i = 0; i < recordPoints.size(); ++i) {
    const Vector3& sample = recordPoints[i];
    for (const auto& h : tras) {
      Transform* child = h.Get();
      if (!child) continue;
      Vector3 p = child->GetPosition();
      float d = sample.y - p.y;
      if (!(d > 0 && d <= 80)) continue;
      float k = d / 80;
      child->SetPosition({Lerp(p.x, sample.x, k), p.y, 0});
      float target = std::clamp((static_cast<float>(i) + 20) / static_cast<float>(accuracy), 0.25f, 0.8f);
      float scale = Lerp(child->GetLocalScale().x, target, k);
      child->SetLocalScale({scale, scale, 1});
      break;
    }
  }
}

void BezierPathHelper::Update() {
  if (accuracy < 1 || points.size() < 4) return;
  Vector3 cps[4];
  for (int i = 0; i < 4; ++i) {
    Transform* t = points[i].Get();
    if (!t) return;
    cps[i] = t->GetPosition();
  }
  Vector3 previous = cps[0];
  for (int i = 0; i <= accuracy; ++i) {
    Vector3 p = Cubic(static_cast<float>(i) / static_cast<float>(accuracy), cps);
    Platform::DebugDraw::DrawLine(previous, p, Platform::Color(1, 0, 0, 1));
    previous = p;
  }
}
