/*
 * Keeps a flat shadow under a target, whose transform it only reads. Awake checks the height
 * ranges that are switched on and disables the component when one is empty. Otherwise LateUpdate
 * moves the shadow's own object first, then turns and scales the child, and last matches the
 * renderer to the target's active state. Reset builds that child and flattens the parent, which is
 * what squashes the turned mesh onto the floor.
 */
#include "Games/Bowling/OmbraDeformabile.h"

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathFunctions.h"

namespace Quorvane::Vessaros::Bowling {

void ImpostazioniScalaOmbra::Reflect(engine::Reflector<ImpostazioniScalaOmbra>& r) {
  ENGINE_FIELDS(r, coordinataInBasso, scalaInBasso, coordinataInAlto, scalaInAlto);
}

void ImpostazioniAllontanamentoOmbra::Reflect(engine::Reflector<ImpostazioniAllontanamentoOmbra>& r) {
  ENGINE_FIELDS(r, coordinataInBasso, coordinataInAlto, fattoreAllontamento);
}

std::string OmbraDeformabile::ErroreImpostazioni() const {
  // Equal heights matter only while their switch is on, so an unused record may hold them.
  if (scalaInBaseAdAltezza && impostazioniScala.coordinataInBasso == impostazioniScala.coordinataInAlto)
    return "impostazioniScala.coordinataInAlto must differ from coordinataInBasso";
  if (allontanaInBaseAdAltezza &&
      impostazioniAllontanamento.coordinataInBasso == impostazioniAllontanamento.coordinataInAlto)
    return "impostazioniAllontanamento.coordinataInAlto must differ from coordinataInBasso";
  return {};
}

void OmbraDeformabile::Awake() {
  if (std::string errore = ErroreImpostazioni(); !errore.empty()) {
    engine::LogError("OmbraDeformabile \"" + gameObject().name + "\": " + errore);
    SetEnabled(false);
  }
}

void OmbraDeformabile::LateUpdate() {
  const engine::Transform* t = target.get();
  if (!t) return;
  const engine::Vector3 p = t->position();
  engine::Vector3 o = offset;
  if (allontanaInBaseAdAltezza) {
    const auto& a = impostazioniAllontanamento;
    const float k = PeltoFramework::Remap(p.y, a.coordinataInBasso, a.coordinataInAlto, 0, 1);
    // This factor is not clamped as the scale's is: with heights 0 and 5 and a factor of 0.5, a
    // target at 2.5 gives k = 0.5 and 1.25 times the offset.
    o = offset * (1 + a.fattoreAllontamento * k);
  }
  transform().SetPosition(engine::Vector3(p.x, coordinataY, p.z) + o);
  engine::Transform* figlio = ombra.get();
  if (figlio) {
    figlio->SetRotation(t->rotation());
    if (scalaInBaseAdAltezza) {
      const auto& s = impostazioniScala;
      // Clamped so that the scale stays between its two ends: with the default settings a height
      // of 2.5 gives 0.75, and 10 still gives 0.5.
      const float k = engine::Math::Clamp01(PeltoFramework::Remap(p.y, s.coordinataInBasso, s.coordinataInAlto, 0, 1));
      const float scala = engine::Math::LerpUnclamped(s.scalaInBasso, s.scalaInAlto, k);
      figlio->SetLocalScale(engine::Vector3(scala, scala, scala));
    }
  }
  if (engine::MeshRenderer* m = ombraMesh.get()) m->SetEnabled(t->gameObject().activeInHierarchy());
}

void OmbraDeformabile::ImpostaTarget() {}

void OmbraDeformabile::Reset() {
  // An existing child ends the call, so repeating it neither adds a second shadow nor flattens
  // again.
  if (transform().childCount() > 0) return;
  engine::GameObject* figlio = engine::GameObject::Create("Ombra");
  figlio->transform().SetParent(&transform());
  figlio->transform().SetLocalPosition(engine::Vector3::zero());
  figlio->transform().SetLocalScale(engine::Vector3::one());
  figlio->AddComponent<engine::MeshFilter>();
  ombraMesh = engine::Ref<engine::MeshRenderer>(&figlio->AddComponent<engine::MeshRenderer>());
  ombra = engine::Ref<engine::Transform>(&figlio->transform());
  engine::Vector3 s = transform().localScale();
  s.y = 0;
  transform().SetLocalScale(s);
}

void OmbraDeformabile::Reflect(engine::Reflector<OmbraDeformabile>& r) {
  ENGINE_FIELDS(r, coordinataY, offset, scalaInBaseAdAltezza, impostazioniScala, allontanaInBaseAdAltezza,
                impostazioniAllontanamento, target, ombra, ombraMesh);
  r.Method("ImpostaTarget", &OmbraDeformabile::ImpostaTarget).Method("Reset", &OmbraDeformabile::Reset);
}

}  // namespace Quorvane::Vessaros::Bowling

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Bowling::OmbraDeformabile, engine::Component)
