/*
 * Turns the safe area from pixels into anchor fractions of the screen. Start and Update share one
 * step, which returns early while the area equals the one last seen, so the anchors are written
 * only after a change.
 */
#include "toolkit/Interfaccia/KeepInSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "toolkit/Interfaccia/ScreenUtil.h"

// On an object with a plain transform the cast gives null, and no anchors are set.
void KeepInSafeArea::Awake() { rectTransform = dynamic_cast<engine::RectTransform*>(&transform()); }

void KeepInSafeArea::Start() { Applica(); }

void KeepInSafeArea::Update() { Applica(); }

void KeepInSafeArea::Applica() {
  const engine::Rect area = Quorvane::Shared::Utils::ScreenUtil::safeArea();
  if (area == lastSafeArea) return;
  lastSafeArea = area;
  engine::RectTransform* rt = rectTransform.get();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!rt || w <= 0 || h <= 0) return;
  // On a 1000 by 2000 screen, an area starting at y 100 with height 1800 gives vertical anchors of
  // 0.05 and 0.95.
  rt->SetAnchorMin(engine::Vector2(area.x / w, area.y / h));
  rt->SetAnchorMax(engine::Vector2((area.x + area.width) / w, (area.y + area.height) / h));
}

void KeepInSafeArea::Reflect(engine::Reflector<KeepInSafeArea>&) {}

ENGINE_REGISTER_COMPONENT(KeepInSafeArea, engine::Component)
