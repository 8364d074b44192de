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
#include "tests/engine/ui/UiTestUtil.h"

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

// The UI test set-up of the engine's own UI tests.
using uitest::MakeImage;
using uitest::MakeRect;
using UiFixture = uitest::UiTest;

}  // namespace uikit_test
