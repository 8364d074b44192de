/*
 * Draws a trail from copies of the object's sprite, spread between its poses at the last two
 * samplings. Start builds the copies under a separate container, OrdiniEAlfa gives them opacity
 * and sorting order, and Update places them each time the sampling interval has passed. The copies
 * show only when the pose changed between samplings. The Imposta methods store a pose part that
 * replaces the computed one at the next sampling, and inizializzato gates this work until Start
 * has finished and again after DistruggiSamples.
 */
#include "toolkit/Comportamenti/SpriteMotionBlur.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- SpriteMotionBlur ----

SpriteMotionBlur::Posa SpriteMotionBlur::PosaCorrente() const {
  return {transform().position(), transform().localScale(), transform().rotation()};
}

void SpriteMotionBlur::Start() {
  disegnaSopraVisto_ = disegnaSopra;
  spriteRenderer_ = GetComponent<engine::SpriteRenderer>();
  // Without a sprite renderer inizializzato stays false, so Update does nothing and the Imposta
  // methods ignore their values.
  if (!spriteRenderer_) return;
  sprite_ = spriteRenderer_->sprite;
  precedente_ = corrente_ = PosaCorrente();
  colore_ = spriteRenderer_->color;

  // The container is a sibling, not a child: the copies would otherwise be carried along by the
  // object's own movement and leave no trail.
  engine::GameObject* c = engine::GameObject::Create(gameObject().name + "_MotionBlur", transform().parent());
  c->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  contenitore_ = c;
  // A negative count gives an empty container and no copies.
  const int n = std::max(numeroSamples, 0);
  copie_.clear();
  copie_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* g = engine::GameObject::Create(gameObject().name + "_Sample" + std::to_string(i), &c->transform());
    auto& sr = g->AddComponent<engine::SpriteRenderer>();
    sr.sprite = sprite_;
    sr.color = colore_;
    sr.SetSortingLayerID(spriteRenderer_->sortingLayerID());
    sr.maskInteraction = spriteRenderer_->maskInteraction;
    // Hidden until a sampling finds a change of pose.
    sr.SetEnabled(false);
    g->transform().SetPositionAndRotation(precedente_.posizione, precedente_.rotazione);
    g->transform().SetLocalScale(precedente_.scala);
    copie_.push_back({g, &sr, &g->transform()});
  }
  OrdiniEAlfa();
  inizializzato = true;
}

void SpriteMotionBlur::OrdiniEAlfa() {
  if (!spriteRenderer_ || !engine::IsAlive(spriteRenderer_)) return;
  const int n = static_cast<int>(copie_.size());
  if (n == 0) return;
  const float a = spriteRenderer_->color.a;
  const int base = spriteRenderer_->sortingOrder;
  for (int i = 0; i < n; ++i) {
    engine::SpriteRenderer* sr = copie_[static_cast<size_t>(i)].spriteRenderer.get();
    if (!sr) continue;
    engine::Color col = colore_;
    if (disegnaSopra) {
      // With 4 copies, alpha 1 and a sorting order of 10, each copy gets 0.25 and the orders are
      // 14, 13, 12, 11, all in front of the sprite.
      col.a = a / static_cast<float>(n);
      sr->sortingOrder = base + n - i;
    } else {
      // With the same numbers the alphas are 0.25, 0.5, 0.75, 1 and the orders 9, 8, 7, 6, all
      // behind the sprite.
      col.a = (a + static_cast<float>(i)) / static_cast<float>(n);
      sr->sortingOrder = base - 1 - i;
    }
    sr->color = col;
  }
}

void SpriteMotionBlur::Update() {
  if (!inizializzato || !spriteRenderer_ || !engine::IsAlive(spriteRenderer_)) return;
  // Compared with the last value seen, so a change made at run time is picked up without a setter
  // and the copies are restyled only then.
  if (disegnaSopra != disegnaSopraVisto_) {
    disegnaSopraVisto_ = disegnaSopra;
    OrdiniEAlfa();
  }
  if (!(spriteRenderer_->color == colore_)) {
    colore_ = spriteRenderer_->color;
    OrdiniEAlfa();
  }

  timerSampling_ += engine::Time::unscaledDeltaTime();
  // Uses unscaled time, so sampling goes on when the game's time scale is 0.
  if (timerSampling_ < frequenzaSampling) return;
  timerSampling_ = 0;
  // A channel that is switched off keeps its old value in corrente_, so movement on it alone does
  // not count as a change below.
  if (posizione) corrente_.posizione = transform().position();
  if (rotazione) corrente_.rotazione = transform().rotation();
  if (scala) corrente_.scala = transform().localScale();

  const bool cambiata = !(corrente_.posizione == precedente_.posizione) || !(corrente_.scala == precedente_.scala) ||
                        !(corrente_.rotazione == precedente_.rotazione);
  const int n = static_cast<int>(copie_.size());
  for (int i = 0; i < n; ++i) {
    Copia& copia = copie_[static_cast<size_t>(i)];
    engine::Transform* t = copia.transform.get();
    engine::SpriteRenderer* sr = copia.spriteRenderer.get();
    if (!t || !sr) continue;
    // With 4 copies f is 0.25, 0.5, 0.75, 1: the last copy sits at the current pose and none at
    // the previous one.
    const float f = static_cast<float>(i + 1) / static_cast<float>(n);
    if (posizione && !overridePosizione_)
      t->SetPosition(Vector3::LerpUnclamped(precedente_.posizione, corrente_.posizione, f));
    if (scala && !overrideScala_) t->SetLocalScale(Vector3::LerpUnclamped(precedente_.scala, corrente_.scala, f));
    if (rotazione && !overrideRotazione_) t->SetRotation(Quaternion::Lerp(precedente_.rotazione, corrente_.rotazione, f));
    // An object at rest shows no trail, as the copies would only pile up on its sprite.
    sr->SetEnabled(cambiata);
    // Overrides reach every copy, even on a channel that is switched off.
    if (overridePosizione_) t->SetPosition(posizioneOverride_);
    if (overrideScala_) t->SetLocalScale(scalaOverride_);
    if (overrideRotazione_) t->SetRotation(rotazioneOverride_);
  }
  // An override lasts for one sampling; to hold it, the Imposta method must be called again before
  // the next.
  overridePosizione_ = overrideScala_ = overrideRotazione_ = false;
  // The next trail starts where this one ended.
  precedente_ = corrente_;
}

void SpriteMotionBlur::OnEnable() {
  if (!inizializzato) return;
  // The copies are moved to the present pose before the container is shown, so they do not
  // reappear where they were when it was disabled.
  const Posa p = PosaCorrente();
  for (Copia& c : copie_)
    if (engine::Transform* t = c.transform.get()) {
      t->SetPositionAndRotation(p.posizione, p.rotazione);
      t->SetLocalScale(p.scala);
    }
  if (engine::GameObject* c = contenitore_.get()) c->SetActive(true);
}

void SpriteMotionBlur::OnDisable() {
  // The container is outside this object's hierarchy, so disabling the component or its object
  // does not hide it by itself.
  if (engine::GameObject* c = contenitore_.get()) c->SetActive(false);
}

void SpriteMotionBlur::ImpostaPosizioneSamples(Vector3 p) {
  if (!inizializzato) return;
  posizioneOverride_ = p;
  overridePosizione_ = true;
}

void SpriteMotionBlur::ImpostaScalaSamples(Vector3 s) {
  if (!inizializzato) return;
  scalaOverride_ = s;
  overrideScala_ = true;
}

void SpriteMotionBlur::ImpostaRotazioneSamples(Quaternion q) {
  if (!inizializzato) return;
  rotazioneOverride_ = q;
  overrideRotazione_ = true;
}

void SpriteMotionBlur::DistruggiSamples() {
  // The copies are children of the container and go with it; the references are then cleared, and
  // only another Start builds new ones.
  if (engine::GameObject* c = contenitore_.get()) engine::Destroy(c);
  contenitore_.reset();
  copie_.clear();
  inizializzato = false;
}

void SpriteMotionBlur::DisattivaSamples() {
  // Lasts until the next sampling that finds a change, which enables the copies again.
  for (Copia& c : copie_)
    if (engine::SpriteRenderer* sr = c.spriteRenderer.get()) sr->SetEnabled(false);
}

void SpriteMotionBlur::Reflect(engine::Reflector<SpriteMotionBlur>& r) {
  ENGINE_FIELDS(r, numeroSamples, frequenzaSampling, posizione, scala, rotazione, disegnaSopra,
                inizializzato);
  r.Method("ImpostaPosizioneSamples", &SpriteMotionBlur::ImpostaPosizioneSamples)
      .Method("ImpostaScalaSamples", &SpriteMotionBlur::ImpostaScalaSamples)
      .Method("ImpostaRotazioneSamples", &SpriteMotionBlur::ImpostaRotazioneSamples)
      .Method("DistruggiSamples", &SpriteMotionBlur::DistruggiSamples)
      .Method("DisattivaSamples", &SpriteMotionBlur::DisattivaSamples);
  r.Limit(&SpriteMotionBlur::numeroSamples, 0, 64);
}
ENGINE_REGISTER_COMPONENT(SpriteMotionBlur, engine::Component)
