#include "toolkit/Tocco/Comparsa.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace comparsa {

namespace {
// The object's transition component and one of its operations, found by name so that the touch
// kit does not depend on the transitions' own headers.
bool Chiama(engine::GameObject* oggetto, const char* metodo, const engine::Value& argomento) {
  const engine::TypeInfo* tipo = engine::TypeRegistry::Find("Transizione");
  if (!tipo) return false;
  engine::Component* c = oggetto->GetComponent(*tipo);
  if (!c || !c->type()) return false;
  const engine::MethodInfo* m = c->type()->FindMethod(metodo);
  if (!m) return false;
  m->invoke(c, argomento);
  return true;
}
}  // namespace

void Mostra(engine::GameObject* oggetto, std::function<void()> callback) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (!Chiama(oggetto, "Appari", engine::Value())) oggetto->SetActive(true);
  if (callback) callback();
}

void Nascondi(engine::GameObject* oggetto, bool disattiva, std::function<void()> callback) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (!Chiama(oggetto, "Scompari", engine::Value(disattiva))) {
    if (disattiva) oggetto->SetActive(false);
  }
  if (callback) callback();
}

}  // namespace comparsa
