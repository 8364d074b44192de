#pragma once
// Shared set-up of the UI tests: a headless engine (720 x 1280 screen), an overlay canvas whose
// units are screen pixels, an event system, and small builders for UI objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/UI.h"

namespace uitest {

using namespace engine;

// A UI object under `parent`, centred at `center` (offset from the parent's centre) with `size`.
inline GameObject* MakeRect(Transform& parent, const std::string& name, Vector2 center, Vector2 size) {
  GameObject* g = GameObject::CreateUI(name, &parent);
  auto& rt = static_cast<RectTransform&>(g->transform());
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(center);
  return g;
}

inline Image& MakeImage(Transform& parent, const std::string& name, Vector2 center, Vector2 size,
                        Color color = Color::white()) {
  GameObject* g = MakeRect(parent, name, center, size);
  Image& img = g->AddComponent<Image>();
  img.color = color;
  return img;
}

inline Button& MakeButton(Transform& parent, const std::string& name, Vector2 center, Vector2 size) {
  Image& img = MakeImage(parent, name, center, size);
  Button& b = img.gameObject().AddComponent<Button>();
  b.targetGraphic = &img;
  return b;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvasObject = GameObject::CreateUI("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    eventSystem = &es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    Canvas::ForceUpdateCanvases();
  }

  Transform& root() { return canvasObject->transform(); }
  // The screen point of a position given from the screen's centre.
  static Vector2 At(float dx, float dy) { return Vector2(360 + dx, 640 + dy); }

  TestHarness h;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
};

}  // namespace uitest
