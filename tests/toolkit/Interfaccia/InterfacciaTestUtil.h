#pragma once
// Shared set-up of the UI kit tests: a headless engine (720 x 1280), an overlay canvas in screen
// pixels with an event system, builders for UI objects, and a registered component whose
// methods authored calls can reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/UI.h"

namespace uikit_test {

using namespace engine;

// Records the authored calls it receives, in order.
class Registro : public Component {
 public:
  std::vector<std::string> voci;
  void Segna(std::string voce) { voci.push_back(std::move(voce)); }
  void Conta() { voci.push_back("conta"); }
  static void Reflect(Reflector<Registro>& r) { r.Method("Segna", &Registro::Segna).Method("Conta", &Registro::Conta); }
};

// An authored call to `metodo` of `target`, with an optional text argument.
inline PersistentCall Chiamata(Object* target, const std::string& metodo, const std::string& argomento = "") {
  PersistentCall c;
  c.target = Ref<Object>(target);
  c.method = metodo;
  if (!argomento.empty()) c.argument = Value(argomento);
  return c;
}

inline GameObject* MakeRect(Transform& parent, const std::string& name, Vector2 center, Vector2 size) {
  GameObject* g = GameObject::CreateUI(name, &parent);
  auto& rt = static_cast<RectTransform&>(g->transform());
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(center);
  return g;
}

inline Image& MakeImage(Transform& parent, const std::string& name, Vector2 center, Vector2 size) {
  GameObject* g = MakeRect(parent, name, center, size);
  return g->AddComponent<Image>();
}

class UiFixture : public ::testing::Test {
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

}  // namespace uikit_test
