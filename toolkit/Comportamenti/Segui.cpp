#include "toolkit/Comportamenti/Segui.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- Segui ----

void Segui::Start() {
  if (engine::Transform* t = target.get()) {
    offsetMondo_ = transform().position() - t->position();
    offsetLocale_ = transform().localPosition() - t->localPosition();
  }
  rotazioneIniziale_ = transform().rotation();
  if (isShadow) transform().SetParent(nullptr, true);
}

void Segui::MostraRenderer(bool mostra) {
  for (auto* r : gameObject().GetComponents<engine::MeshRenderer>()) r->SetEnabled(mostra);
  for (auto* r : gameObject().GetComponents<engine::SpriteRenderer>()) r->SetEnabled(mostra);
  rendererNascosti_ = !mostra;
}

void Segui::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) {
    // The target was there and is gone: a shadow goes with it, a plain follower stays put.
    if (isShadow && target.assigned() && !gameObject().destroyPending()) engine::Destroy(&gameObject());
    return;
  }
  const bool targetAttivo = t->gameObject().activeInHierarchy();
  if (!targetAttivo && !rendererNascosti_) MostraRenderer(false);
  else if (targetAttivo && rendererNascosti_) MostraRenderer(true);

  Vector3 voluta = t->position() + (isShadow ? offsetLocale_ : offsetMondo_);
  const Vector3 attuale = transform().position();
  if (bloccaAssi.x) voluta.x = attuale.x;
  if (bloccaAssi.y) voluta.y = attuale.y;
  if (bloccaAssi.z) voluta.z = attuale.z;
  if (velocitaFollow == 0) {
    transform().SetPosition(voluta);
  } else {
    const float k = std::min(1.0f, engine::Time::deltaTime() * velocitaFollow);
    transform().SetPosition(Vector3::LerpUnclamped(attuale, voluta, k));
  }
  if (copiaRotazione) transform().SetRotation(t->rotation() * rotazioneIniziale_);
}

void Segui::AssiBloccate::Reflect(engine::Reflector<AssiBloccate>& r) {
  r.Field("x", &AssiBloccate::x).Field("y", &AssiBloccate::y).Field("z", &AssiBloccate::z);
}

void Segui::Reflect(engine::Reflector<Segui>& r) {
  r.Field("target", &Segui::target)
      .Field("velocitaFollow", &Segui::velocitaFollow)
      .Field("isShadow", &Segui::isShadow)
      .Field("bloccaAssi", &Segui::bloccaAssi)
      .Field("copiaRotazione", &Segui::copiaRotazione);
}

// ---- SeguiCatena ----

void SeguiCatena::Update() {
  engine::Transform* t = target.get();
  if (!t) return;
  const Vector3 pos = transform().position();
  const Vector3 tp = t->position();
  const Vector3 voluta = tp - (tp - pos).normalized() * distanzaMinima;
  const float k = std::min(1.0f, engine::Time::deltaTime() * velocitaFollow);
  transform().SetPosition(Vector3::LerpUnclamped(pos, voluta, k));
}

void SeguiCatena::Reflect(engine::Reflector<SeguiCatena>& r) {
  r.Field("target", &SeguiCatena::target)
      .Field("velocitaFollow", &SeguiCatena::velocitaFollow)
      .Field("distanzaMinima", &SeguiCatena::distanzaMinima);
}

// ---- SeguiCatenaFisso ----

void SeguiCatenaFisso::SvuotaLista() { listaPosizioniPassate = std::vector<Vector3>(); }

void SeguiCatenaFisso::FixedUpdate() {
  if (!attivo) return;
  engine::Transform* t = target.get();
  if (!t) return;
  listaPosizioniPassate.insert(listaPosizioniPassate.begin(), t->position());
  if (static_cast<int>(listaPosizioniPassate.size()) > std::max(posizioniPerFrame, 0)) listaPosizioniPassate.pop_back();
  if (frameDiDistacco >= 0 && static_cast<int>(listaPosizioniPassate.size()) >= frameDiDistacco + 1)
    transform().SetPosition(listaPosizioniPassate[static_cast<size_t>(frameDiDistacco)]);
}

void SeguiCatenaFisso::Reflect(engine::Reflector<SeguiCatenaFisso>& r) {
  r.Field("target", &SeguiCatenaFisso::target)
      .Field("posizioniPerFrame", &SeguiCatenaFisso::posizioniPerFrame)
      .Field("frameDiDistacco", &SeguiCatenaFisso::frameDiDistacco)
      .Field("listaPosizioniPassate", &SeguiCatenaFisso::listaPosizioniPassate)
      .Field("attivo", &SeguiCatenaFisso::attivo)
      .Method("SvuotaLista", &SeguiCatenaFisso::SvuotaLista);
}

// ---- CopiaAttributi ----

void CopiaAttributi::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  const float dt = timeIndipendent ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (posizione) {
    const Vector3 voluta = t->position() + offsetPosizione;
    if (lerpaPosizione)
      transform().SetPosition(
          Vector3::LerpUnclamped(transform().position(), voluta, std::min(1.0f, dt * velocitaLerpPosizione)));
    else
      transform().SetPosition(voluta);
  }
  if (scala) {
    if (lerpaScala)
      transform().SetLocalScale(
          Vector3::LerpUnclamped(transform().localScale(), t->localScale(), std::min(1.0f, dt * velocitaLerpScala)));
    else
      transform().SetLocalScale(t->localScale());
  }
  if (rotazione) {
    if (lerpaRotazione)
      transform().SetRotation(Quaternion::Slerp(transform().rotation(), t->rotation(), dt * velocitaLerpRotazione));
    else
      transform().SetRotation(t->rotation());
  }
}

void CopiaAttributi::Reflect(engine::Reflector<CopiaAttributi>& r) {
  r.Field("target", &CopiaAttributi::target)
      .Field("offsetPosizione", &CopiaAttributi::offsetPosizione)
      .Field("posizione", &CopiaAttributi::posizione)
      .Field("scala", &CopiaAttributi::scala)
      .Field("rotazione", &CopiaAttributi::rotazione)
      .Field("lerpaPosizione", &CopiaAttributi::lerpaPosizione)
      .Field("lerpaScala", &CopiaAttributi::lerpaScala)
      .Field("lerpaRotazione", &CopiaAttributi::lerpaRotazione)
      .Field("timeIndipendent", &CopiaAttributi::timeIndipendent)
      .Field("velocitaLerpPosizione", &CopiaAttributi::velocitaLerpPosizione)
      .Field("velocitaLerpScala", &CopiaAttributi::velocitaLerpScala)
      .Field("velocitaLerpRotazione", &CopiaAttributi::velocitaLerpRotazione);
}

ENGINE_REGISTER_TYPE(Segui::AssiBloccate)
ENGINE_REGISTER_COMPONENT(Segui, engine::Component)
ENGINE_REGISTER_COMPONENT(SeguiCatena, engine::Component)
ENGINE_REGISTER_COMPONENT(SeguiCatenaFisso, engine::Component)
ENGINE_REGISTER_COMPONENT(CopiaAttributi, engine::Component)
