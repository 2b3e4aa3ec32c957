#pragma once
// A layout group that places its children on a circle: spread evenly around it, or along a sector,
// optionally a fixed arc length apart. Main thread only.
//
// Angles are degrees from the local x axis toward the local y axis. Even spread: n children from
// initAngle, 360 / n apart. Sector (s = +1 when sectorClockwise, else -1): with keepRadLen the step is
// keepRadLenVal / radius (0 when the radius is 0), centred in the sector when sectorAlignCenter;
// otherwise with sectorAlignCenter the children split the sector into n + 1 parts leaving both ends
// free, and without it the first sits at the sector's start and the last at its end (one child: at the
// start). Each child is centred on its point (pivot and anchors 0.5, size kept) and its position, anchors
// and pivot are driven by the group. The group reports min size radius and preferred size the extent of
// the children's scaled boxes on both axes.
//
// The radial layout runs when the group is enabled and in each of the four layout steps; changing a
// field requests nothing, so scripts call a layout step (or rebuild the layout) afterwards.
#include "platform/uikit/LayoutGroup.h"

class CircleLayoutGroup : public Platform::LayoutGroup {
 public:
  enum class LayoutMode { Hypodispersion = 0, Sector = 1 };

  LayoutMode mode = LayoutMode::Hypodispersion;
  float radius = 0;
  float initAngle = 0;
  bool keepRadLen = false;
  float keepRadLenVal = 0;
  float sectorAngle = 0;
  bool sectorAlignCenter = false;
  bool sectorClockwise = true;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void OnEnable() override;

 private:
  void RadialLayout();
  void Place(float firstAngle, float step);
};
