/*
 * Fits UI to the screen: one component turns the screen's safe area into normalised anchors, the
 * other sizes square grid cells from the width of their container. Both work from Update, so a
 * changed safe area or container width is picked up on a later frame without any event.
 */
#include "toolkit/Interfaccia/VisteSchermo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Layout.h"

namespace Quorvane::Shared::Utils {

engine::Rect ScreenUtil::safeArea() { return engine::Screen::safeArea(); }

}  // namespace Quorvane::Shared::Utils

// ---- KeepInSafeArea ----

void KeepInSafeArea::Awake() { rectTransform = dynamic_cast<engine::RectTransform*>(&transform()); }

void KeepInSafeArea::Start() { Applica(); }

void KeepInSafeArea::Update() { Applica(); }

void KeepInSafeArea::Applica() {
  const engine::Rect area = Quorvane::Shared::Utils::ScreenUtil::safeArea();
  // Update comes here on each frame, so the anchors are written only when the area differs from
  // the last one seen.
  if (area == lastSafeArea) return;
  lastSafeArea = area;
  engine::RectTransform* rt = rectTransform.get();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!rt || w <= 0 || h <= 0) return;
  // Anchors are fractions of the parent, hence the division; the result fits when the parent
  // covers the whole screen. On a 1000 x 2000 screen, an area at (0, 100) of 1000 x 1900 gives (0,
  // 0.05) and (1, 1).
  rt->SetAnchorMin(engine::Vector2(area.x / w, area.y / h));
  rt->SetAnchorMax(engine::Vector2((area.x + area.width) / w, (area.y + area.height) / h));
}

void KeepInSafeArea::Reflect(engine::Reflector<KeepInSafeArea>&) {}

// ---- GridScale ----

namespace Quorvane::Shared::Views {

void GridScale::Awake() {
  if (cellCount < 1) throw engine::DataError("GridScale: cellCount must be at least 1");
}

void GridScale::Update() {
  engine::RectTransform* rt = container.get();
  // Checked again because cellCount can change after Awake, and zero would divide the width by
  // zero.
  if (!rt || cellCount < 1) return;
  auto* griglia = rt->gameObject().GetComponent<engine::GridLayoutGroup>();
  if (!griglia) return;
  const float lato = rt->rect().width / static_cast<float>(cellCount);
  griglia->cellSize = engine::Vector2(lato, lato);
}

void GridScale::Reflect(engine::Reflector<GridScale>& r) {
  r.Field("container", &GridScale::container).Field("cellCount", &GridScale::cellCount);
}

}  // namespace Quorvane::Shared::Views

// ---- NonDrawingImage ----

void NonDrawingImage::Reflect(engine::Reflector<NonDrawingImage>&) {}

ENGINE_REGISTER_COMPONENT(KeepInSafeArea, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Views::GridScale, engine::Component)
ENGINE_REGISTER_COMPONENT(NonDrawingImage, engine::Graphic)
