#pragma once
// Automatic layout: groups that place their children, fitters that size an object to its
// content, and per-child sizes.
//
// Layout runs before pointer events and before drawing, for every group whose inputs changed
// (its rectangle, its settings, its active children, their sizes and preferences) and on
// LayoutRebuilder::MarkLayoutForRebuild. A group places and sizes its active children that are
// RectTransforms without LayoutElement.ignoreLayout; their positions are left alone between
// rebuilds, so code may move a child (tweens) until the group's inputs change again.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Font.h"

namespace engine {

// Sizes an element reports to layout groups (-1: not set).
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  static void Reflect(Reflector<RectOffset>& r);
};

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int layoutPriorityValue = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return layoutPriorityValue; }

  // Authored as minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
  // flexibleHeight, layoutPriority.
  static void Reflect(Reflector<LayoutElement>& r);
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform* rectTransform() const;
  // The children it lays out, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  float minWidth() const override { return total_[0][0]; }
  float preferredWidth() const override { return total_[0][1]; }
  float flexibleWidth() const override { return total_[0][2]; }
  float minHeight() const override { return total_[1][0]; }
  float preferredHeight() const override { return total_[1][1]; }
  float flexibleHeight() const override { return total_[1][2]; }

  // Computes the sizes and places the children now.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  void Rebuild();
  // A fingerprint of everything the layout depends on (for the per-frame change check).
  virtual uint64_t InputSignature() const;
  uint64_t lastSignature = 0;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<LayoutGroup>& r);

 protected:
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  void SetChildAlongAxis(RectTransform& rect, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};  // axis x (min, preferred, flexible)
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  using Corner = GridCorner;
  using Axis = GridAxis;
  using Constraint = GridConstraint;

  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  uint64_t InputSignature() const override;
  static void Reflect(Reflector<GridLayoutGroup>& r);

 private:
  void SetCellsAlongAxis(int axis);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  uint64_t InputSignature() const override;
  static void Reflect(Reflector<HorizontalOrVerticalLayoutGroup>& r);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
  static void Reflect(Reflector<HorizontalLayoutGroup>&) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
  static void Reflect(Reflector<VerticalLayoutGroup>&) {}
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to the min or preferred size of its content (the layout elements on
// the same object: a layout group, a text, an image).
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal();
  void SetLayoutVertical();
  uint64_t InputSignature() const;
  uint64_t lastSignature = 0;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<ContentSizeFitter>& r);
};

struct LayoutUtility {
  // The largest value of the property among the layout elements of `rect`'s object (by
  // priority; -1 values ignored), as the original layout system reads them.
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
  static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
  static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
  static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
  static float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
  static float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
};

struct LayoutRebuilder {
  // Lays out the layout groups and fitters at and below `layoutRoot` now, innermost first.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
  // Has the groups and fitters at `rect` and above it rebuilt before the next pointer pass or draw.
  static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace engine
