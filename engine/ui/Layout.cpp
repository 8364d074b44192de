/*
 * Measures and places UI rectangles: layout groups arrange children in a row, column or grid, and
 * a ContentSizeFitter sizes its own rectangle from its content. ForceRebuildLayoutImmediate
 * finishes the horizontal axis before the vertical one, because heights may depend on widths.
 * Within an axis, CalculateInputs works from the leaves up and Control then writes sizes and
 * positions from the root down. Row and column placement reads the totals that the calculation
 * left in total_, so that order matters. Groups and fitters also hash what their result depends
 * on, and a rebuild stores the hash in lastSignature.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

using ui_detail::FindSystem;
using ui_detail::System;
using ui_detail::UISystem;

namespace {
// Axis 0 is x or width and axis 1 is y or height, here and in every method that takes an axis.
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// FNV-1a over the bytes of the values fed to it.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes the raw bits, so 0.0f and -0.0f count as different input although they compare equal.
  void F(float v) { Bytes(&v, sizeof v); }
  void I(long long v) { Bytes(&v, sizeof v); }
  void V(const Vector2& v) {
    F(v.x);
    F(v.y);
  }
};

template <class T>
T* Enabled(const GameObject& go) {
  for (Component* c : go.components())
    if (auto* t = dynamic_cast<T*>(c))
      if (t->enabled()) return t;
  return nullptr;
}

enum class Prop { Min, Preferred, Flexible };

// The layout value of one kind on an object: the highest priority wins; among equal priorities
// the largest; values below 0 do not count.
float LayoutProperty(const RectTransform& rect, int axis, Prop prop, float def) {
  float best = def;
  int bestPriority = INT_MIN;
  // Starting from INT_MIN lets the first value that counts replace `def`, even a smaller one. A
  // preferred width of 120 at priority 0 loses to 80 at priority 1, while at equal priority 120
  // wins.
  auto consider = [&](float v, int priority) {
    if (v < 0) return;
    if (priority > bestPriority) {
      best = v;
      bestPriority = priority;
    } else if (priority == bestPriority && v > best) {
      best = v;
    }
  };
  for (Component* c : rect.gameObject().components()) {
    if (!c->enabled()) continue;
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
      if (auto* le = dynamic_cast<LayoutElement*>(c); le && le->ignoreLayout) continue;
      // Negative means "no opinion": consider() skips it, so a lower-priority component can still
      // supply the value.
      float v = -1;
      switch (prop) {
        case Prop::Min: v = axis == 0 ? e->minWidth() : e->minHeight(); break;
        case Prop::Preferred: v = axis == 0 ? e->preferredWidth() : e->preferredHeight(); break;
        case Prop::Flexible: v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); break;
      }
      consider(v, e->layoutPriority());
    } else if (auto* t = dynamic_cast<Text*>(c)) {
      // Reached when the component is not an ILayoutElement. Text and Image then take part at
      // priority 0 with a minimum of 0 and no flexible size.
      if (prop == Prop::Preferred) consider(axis == 0 ? t->preferredWidth() : t->preferredHeight(), 0);
      else if (prop == Prop::Min) consider(0, 0);
    } else if (auto* img = dynamic_cast<Image*>(c)) {
      if (prop == Prop::Preferred) consider(axis == 0 ? img->preferredWidth() : img->preferredHeight(), 0);
      else if (prop == Prop::Min) consider(0, 0);
    }
  }
  return best;
}

// With both anchors at the parent's top-left corner, sizeDelta is the child's actual size and
// anchoredPosition is measured from that corner. The placement arithmetic relies on both. The
// comparisons skip the setters when nothing changes.
void SetAnchorsUp(RectTransform& r) {
  const Vector2 up(0, 1);
  if (!(r.anchorMin() == up)) r.SetAnchorMin(up);
  if (!(r.anchorMax() == up)) r.SetAnchorMax(up);
}
}  // namespace

void RectOffset::Reflect(Reflector<RectOffset>& r) {
  ENGINE_FIELDS(r, left, right, top, bottom);
}

// ---- LayoutUtility ----

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return LayoutProperty(rect, axis, Prop::Min, 0); }
// Never less than the minimum: a minimum of 100 with a preferred size of 60 gives 100.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  return std::max(LayoutProperty(rect, axis, Prop::Min, 0), LayoutProperty(rect, axis, Prop::Preferred, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return LayoutProperty(rect, axis, Prop::Flexible, 0); }

// ---- LayoutElement ----

void LayoutElement::Reflect(Reflector<LayoutElement>& r) {
  ENGINE_FIELDS(r, ignoreLayout);
  // Registered without the members' Value suffix, so renaming a member does not change the
  // reflected name, but editing these strings does.
  r.Field("minWidth", &LayoutElement::minWidthValue)
      .Field("minHeight", &LayoutElement::minHeightValue)
      .Field("preferredWidth", &LayoutElement::preferredWidthValue)
      .Field("preferredHeight", &LayoutElement::preferredHeightValue)
      .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
      .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
      .Field("layoutPriority", &LayoutElement::layoutPriorityValue);
}

// ---- LayoutGroup ----

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

// Returns the children that take part, in hierarchy order: active, with a RectTransform, and
// without an enabled LayoutElement that sets ignoreLayout. Measuring, placing and hashing all call
// this, so they agree on the set.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    auto* r = dynamic_cast<RectTransform*>(t);
    if (!r || !r->gameObject().activeInHierarchy()) continue;
    bool ignored = false;
    for (Component* c : r->gameObject().components())
      if (auto* le = dynamic_cast<LayoutElement*>(c); le && le->enabled() && le->ignoreLayout) ignored = true;
    if (!ignored) out.push_back(r);
  }
  return out;
}

// Reads childAlignment as a 3 by 3 table, row by row, and returns 0, 0.5 or 1. Value 5 gives 5 % 3
// = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With 300 available, 10 padding on each side
// and 200 required, the surplus is 80, and centring starts at 10 + 40 = 50. When the content is
// too large the surplus is negative, so centred content sticks out on both sides and the result
// may be below 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  RectTransform* rt = rectTransform();
  float available = rt ? At(rt->rect().size(), axis) : 0;
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child but keeps its size, for groups that do not control that axis.
void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos) const {
  SetChildAlongAxis(rect, axis, pos, At(rect.sizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const {
  SetAnchorsUp(rect);
  Vector2 sd = rect.sizeDelta();
  if (At(sd, axis) != size) {
    At(sd, axis) = size;
    rect.SetSizeDelta(sd);
  }
  Vector2 ap = rect.anchoredPosition();
  // Converts `pos`, the distance to the child's near edge, into a pivot position. The y axis
  // points up, so vertical offsets are negated: pos 20, size 50, pivot 0.5 and scale 1 give -20 -
  // 25 = -45.
  float scale = At(rect.localScale(), axis);
  // Children are placed from the parent's top-left corner.
  float v = axis == 0 ? pos + size * rect.pivot().x * scale : -pos - size * (1 - rect.pivot().y) * scale;
  // The tolerance keeps rounding noise from moving a child that is already in place.
  if (std::fabs(At(ap, axis) - v) > 1e-4f) {
    At(ap, axis) = v;
    rect.SetAnchoredPosition(ap);
  }
}

// The second index of total_ is 0 for minimum, 1 for preferred and 2 for flexible.
// SetChildrenAlongAxis reads them back by these numbers.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  total_[axis][0] = totalMin;
  total_[axis][1] = totalPreferred;
  total_[axis][2] = totalFlexible;
}

void LayoutGroup::Rebuild() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

// Covers the group's own size and settings and, for each child, its identity, shape and layout
// values. Serials are hashed in order, so adding, removing or reordering children changes the
// result. A subclass with more settings has to hash them on top, or a change to them goes
// unnoticed.
uint64_t LayoutGroup::InputSignature() const {
  Hasher h;
  RectTransform* rt = rectTransform();
  if (rt) h.V(rt->rect().size());
  h.I(padding.left);
  h.I(padding.right);
  h.I(padding.top);
  h.I(padding.bottom);
  h.I(static_cast<int>(childAlignment));
  for (RectTransform* c : rectChildren()) {
    h.I(c->serial());
    h.V(c->sizeDelta());
    h.V(c->pivot());
    h.F(c->localScale().x);
    h.F(c->localScale().y);
    for (int axis = 0; axis < 2; ++axis) {
      h.F(LayoutUtility::GetMinSize(*c, axis));
      h.F(LayoutUtility::GetPreferredSize(*c, axis));
      h.F(LayoutUtility::GetFlexibleSize(*c, axis));
    }
  }
  // Zero is reserved for "no signature yet", the value OnEnable stores, so a computed signature
  // never equals it.
  return h.h == 0 ? 1 : h.h;
}

void LayoutGroup::OnEnable() {
  UISystem::Add(System().layoutGroups, this);
  lastSignature = 0;
}

void LayoutGroup::OnDisable() {
  // FindSystem may return null, and then there is no list to leave.
  if (UISystem* s = FindSystem()) UISystem::Remove(s->layoutGroups, this);
  // The parent's layout may depend on this one.
  if (auto* p = dynamic_cast<RectTransform*>(transform().parent())) LayoutRebuilder::MarkLayoutForRebuild(*p);
}

void LayoutGroup::Reflect(Reflector<LayoutGroup>& r) {
  ENGINE_FIELDS(r, padding, childAlignment);
  r.Method("Rebuild", &LayoutGroup::Rebuild);
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  // A fixed row count derives the columns: 7 children in 3 rows give ceil(2.333 - 0.001) = 3. The
  // 0.001 stops a rounding error from adding a column. Without a constraint the minimum is one
  // column and the preferred shape is about square, ceil(sqrt(7)) = 3.
  const int count = static_cast<int>(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint == GridConstraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == GridConstraint::FixedRowCount) {
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else {
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  float pad = static_cast<float>(padding.horizontal());
  // Every column brings one gap, so one is taken off: 3 columns of 100 with spacing 10 need 330 -
  // 10 = 320 plus padding. The flexible size of -1 states none.
  SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                        pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint == GridConstraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == GridConstraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    // Uses the width already set by the horizontal pass. With width 320, no padding, cells of 100
    // and spacing 10, floor(330.001 / 110) = 3 columns, so 7 children need 3 rows.
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                                              (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
  }
  float minSpace = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// The horizontal call writes only sizes. Positions wait for the vertical call because, without a
// constraint, the cell counts need both the final width and the final height.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  std::vector<RectTransform*> children = rectChildren();
  const int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes first; both positions are set in the vertical pass.
    for (RectTransform* c : children) {
      SetAnchorsUp(*c);
      if (!(c->sizeDelta() == cellSize)) c->SetSizeDelta(cellSize);
    }
    return;
  }
  // Besides saving work, this keeps the upper bounds passed to std::clamp below at 1 or more, as
  // std::clamp requires.
  if (count == 0) return;
  RectTransform* rt = rectTransform();
  Vector2 size = rt ? rt->rect().size() : Vector2();
  int cellCountX = 1, cellCountY = 1;
  // At least 1, since the counts below divide by it. With 3 fixed columns, 7 children give 7 / 3 =
  // 2 full rows plus one for the remainder.
  const int cc = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    cellCountX = cc;
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == GridConstraint::FixedRowCount) {
    cellCountY = cc;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    auto fit = [](float avail, float cell, float gap) {
      // A step of zero or less would break the division and means any number of cells fits. The
      // huge count is cut down to the number of children by the clamps below.
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
    };
    cellCountX = fit(size.x - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
    cellCountY = fit(size.y - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
  }
  // The low part of startCorner picks the right side and the high part the bottom, so value 2
  // starts at the bottom left.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  // actualX and actualY count the columns and rows really used, so alignment moves the occupied
  // block, not the empty capacity. Two children in a grid with room for 5 columns and 4 rows,
  // filled horizontally, give actualX 2 and actualY 1.
  int cellsPerMainAxis = 1, actualX = 1, actualY = 1;
  if (startAxis == GridAxis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
  }
  Vector2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
  Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == GridAxis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors the index inside the used block: with 3 columns, column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
  }
}

uint64_t GridLayoutGroup::InputSignature() const {
  Hasher h;
  // Folds in the base signature first, so padding and child changes count as well as the grid's
  // own settings.
  h.I(static_cast<long long>(LayoutGroup::InputSignature()));
  h.V(cellSize);
  h.V(spacing);
  h.I(static_cast<int>(startCorner));
  h.I(static_cast<int>(startAxis));
  h.I(static_cast<int>(constraint));
  h.I(constraintCount);
  return h.h == 0 ? 1 : h.h;
}

void GridLayoutGroup::Reflect(Reflector<GridLayoutGroup>& r) {
  ENGINE_FIELDS(r, startCorner, startAxis, cellSize, spacing, constraint, constraintCount);
  r.Limit(&GridLayoutGroup::constraintCount, 1, 1000);
}

// ---- HorizontalOrVerticalLayoutGroup ----

namespace {
struct ChildSizes {
  float min, preferred, flexible;
};
// An uncontrolled child reports its current sizeDelta as both minimum and preferred, so it cannot
// be squeezed. Force-expand raises the flexible size to at least 1, which gives children without a
// flexible size of their own equal shares of the spare room.
ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) {
  ChildSizes s{};
  if (!controlSize) {
    s.min = At(child.sizeDelta(), axis);
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // True when `axis` runs across the arrangement: width in a column or height in a row.
  bool alongOther = isVertical ^ (axis == 1);
  std::vector<RectTransform*> children = rectChildren();
  for (RectTransform* c : children) {
    ChildSizes s = GetChildSizes(*c, axis, control, expand);
    if (useScale) {
      float k = At(c->localScale(), axis);
      s.min *= k;
      s.preferred *= k;
      s.flexible *= k;
    }
    // Across, the largest child decides; along, the children add up. Preferred sizes 50 and 80
    // with total padding 20 and spacing 10 give 100 across and 20 + 60 + 90 - 10 = 160 along.
    if (alongOther) {
      totalMin = std::max(s.min + pad, totalMin);
      totalPreferred = std::max(s.preferred + pad, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  if (!alongOther && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals of CalcAlongAxis for the same axis and the same children. Reversing the list
// here is harmless to them, as sums and maxima do not depend on order.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = At(rt->rect().size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOther = isVertical ^ (axis == 1);
  std::vector<RectTransform*> children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  if (alongOther) {
    float inner = size - pad;
    for (RectTransform* c : children) {
      ChildSizes s = GetChildSizes(*c, axis, control, expand);
      float scale = useScale ? At(c->localScale(), axis) : 1.0f;
      // Across the arrangement each child is fitted alone. With size 200 and padding 20, a child
      // with minimum 50 and preferred 120 gets 120, or the full inner 180 if it has any flexible
      // size.
      float required = Math::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = GetStartOffset(axis, required * scale);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        // The child keeps its own size and is aligned inside the space reserved for it: 100 wide
        // in 180, centred, moves by 40.
        float offsetInCell = (required - At(c->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*c, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0;
  float totalPreferred = total_[axis][1], totalMin = total_[axis][0], totalFlexible = total_[axis][2];
  // Room beyond the preferred total goes to flexible children in proportion: size 400, preferred
  // 300 and total flexible 2 give 50 per unit. If nothing is flexible the whole row or column is
  // aligned instead. Padding is subtracted there because GetStartOffset adds it again.
  float surplus = size - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0) pos = GetStartOffset(axis, totalPreferred - pad);
    else if (totalFlexible > 0) flexibleMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0;
  // Between minimum and preferred, all children grow by the same fraction: minimum 100, preferred
  // 200 and size 150 give 0.5. Below the minimum the fraction stays 0 and the children overflow.
  // The comparison avoids dividing by zero.
  if (totalMin != totalPreferred) minMaxLerp = Math::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (RectTransform* c : children) {
    ChildSizes s = GetChildSizes(*c, axis, control, expand);
    float scale = useScale ? At(c->localScale(), axis) : 1.0f;
    float childSize = Math::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - At(c->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*c, axis, pos + offsetInCell);
    }
    // Advances by the scaled size, because a scaled child covers that much of the parent when
    // scaling is counted.
    pos += childSize * scale + spacing;
  }
}

uint64_t HorizontalOrVerticalLayoutGroup::InputSignature() const {
  Hasher h;
  h.I(static_cast<long long>(LayoutGroup::InputSignature()));
  h.F(spacing);
  // One bit per switch, so every combination hashes differently and two opposite changes cannot
  // cancel out.
  int flags = (childForceExpandWidth ? 1 : 0) | (childForceExpandHeight ? 2 : 0) | (childControlWidth ? 4 : 0) |
              (childControlHeight ? 8 : 0) | (childScaleWidth ? 16 : 0) | (childScaleHeight ? 32 : 0) |
              (reverseArrangement ? 64 : 0);
  h.I(flags);
  return h.h == 0 ? 1 : h.h;
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector<HorizontalOrVerticalLayoutGroup>& r) {
  ENGINE_FIELDS(r, spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth,
                childControlHeight, childScaleWidth, childScaleHeight, reverseArrangement);
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetLayoutHorizontal() {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt || horizontalFit == FitMode::Unconstrained) return;
  // Measures the components on this same object, such as a Text or a layout group that reports its
  // totals. The tolerance below avoids rewriting a size that already matches.
  float v = horizontalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, 0) : LayoutUtility::GetPreferredSize(*rt, 0);
  if (std::fabs(rt->rect().width - v) > 1e-4f) rt->SetSizeWithCurrentAnchors(0, v);
}

// Runs after the horizontal pass of the whole tree, so a preferred height that depends on width is
// read at the new width.
void ContentSizeFitter::SetLayoutVertical() {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt || verticalFit == FitMode::Unconstrained) return;
  float v = verticalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, 1) : LayoutUtility::GetPreferredSize(*rt, 1);
  if (std::fabs(rt->rect().height - v) > 1e-4f) rt->SetSizeWithCurrentAnchors(1, v);
}

uint64_t ContentSizeFitter::InputSignature() const {
  Hasher h;
  h.I(static_cast<int>(horizontalFit));
  h.I(static_cast<int>(verticalFit));
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) {
    // The current size is included, so a resize from elsewhere changes the signature even when the
    // content stays the same.
    h.V(rt->rect().size());
    for (int axis = 0; axis < 2; ++axis) {
      h.F(LayoutUtility::GetMinSize(*rt, axis));
      h.F(LayoutUtility::GetPreferredSize(*rt, axis));
    }
  }
  return h.h == 0 ? 1 : h.h;
}

void ContentSizeFitter::OnEnable() {
  UISystem::Add(System().fitters, this);
  lastSignature = 0;
}
void ContentSizeFitter::OnDisable() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->fitters, this);
}

void ContentSizeFitter::Reflect(Reflector<ContentSizeFitter>& r) {
  ENGINE_FIELDS(r, horizontalFit, verticalFit);
}

// ---- LayoutRebuilder ----

namespace {
// Children go first because a group's totals are built from the layout values of its children,
// which may be groups themselves.
void CalculateInputs(RectTransform& rect, int axis) {
  for (Transform* t : rect.children())
    if (auto* c = dynamic_cast<RectTransform*>(t); c && c->gameObject().activeInHierarchy()) CalculateInputs(*c, axis);
  for (Component* comp : rect.gameObject().components())
    if (auto* g = dynamic_cast<LayoutGroup*>(comp); g && g->isActiveAndEnabled()) {
      if (axis == 0) g->CalculateLayoutInputHorizontal();
      else g->CalculateLayoutInputVertical();
    }
}

// A parent is finished before its children are visited, so a nested group divides the size its
// parent has just given it.
void Control(RectTransform& rect, int axis) {
  if (!rect.gameObject().activeInHierarchy()) return;
  // Self-sizing first, then the children's placement.
  for (Component* comp : rect.gameObject().components())
    if (auto* f = dynamic_cast<ContentSizeFitter*>(comp); f && f->isActiveAndEnabled()) {
      if (axis == 0) f->SetLayoutHorizontal();
      else f->SetLayoutVertical();
    }
  for (Component* comp : rect.gameObject().components())
    if (auto* g = dynamic_cast<LayoutGroup*>(comp); g && g->isActiveAndEnabled()) {
      if (axis == 0) g->SetLayoutHorizontal();
      else g->SetLayoutVertical();
    }
  for (size_t i = 0; i < rect.children().size(); ++i)
    if (auto* c = dynamic_cast<RectTransform*>(rect.children()[i])) Control(*c, axis);
}

// Has to run after both axes are written: the signatures include the resulting sizes, so earlier
// ones would not match the settled layout.
void StoreSignatures(RectTransform& rect) {
  for (Component* comp : rect.gameObject().components()) {
    if (auto* g = dynamic_cast<LayoutGroup*>(comp); g && g->isActiveAndEnabled()) g->lastSignature = g->InputSignature();
    if (auto* f = dynamic_cast<ContentSizeFitter*>(comp); f && f->isActiveAndEnabled()) f->lastSignature = f->InputSignature();
  }
  for (Transform* t : rect.children())
    if (auto* c = dynamic_cast<RectTransform*>(t); c && c->gameObject().activeInHierarchy()) StoreSignatures(*c);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  if (!root.gameObject().activeInHierarchy()) return;
  CalculateInputs(root, 0);
  Control(root, 0);
  // Measured only now, because a grid without a constraint counts its rows from the width the
  // previous step wrote.
  CalculateInputs(root, 1);
  Control(root, 1);
  StoreSignatures(root);
}

// Only queues the rectangle; nothing is measured or moved during the call. Repeated requests for
// one rectangle are queued again, and without a UI system the request is dropped.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  UISystem* s = FindSystem();
  if (!s) return;
  s->layoutMarked.emplace_back(&rect);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::RectOffset)
ENGINE_REGISTER_ENUM(engine::GridCorner)
ENGINE_REGISTER_ENUM(engine::GridAxis)
ENGINE_REGISTER_ENUM(engine::GridConstraint)
ENGINE_REGISTER_ENUM(engine::FitMode)
ENGINE_REGISTER_COMPONENT(engine::LayoutElement, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::LayoutGroup, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::GridLayoutGroup, engine::LayoutGroup)
ENGINE_REGISTER_COMPONENT(engine::HorizontalOrVerticalLayoutGroup, engine::LayoutGroup)
ENGINE_REGISTER_COMPONENT(engine::HorizontalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_COMPONENT(engine::VerticalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_COMPONENT(engine::ContentSizeFitter, engine::Component)
