/*
 * Builds a dragon's body from copies of one segment, sends it on its trip and animates the wave.
 * Inizializza has to come before Spawna, since it stores the wheel that gives the route and makes
 * the segments that Colora paints. The trip is a tween on x whose end hides the dragon and tells
 * the wheel. The bobbing is computed afresh from the global time each frame, so it needs no reset
 * between trips.
 */
#include "Games/Fireworks/DragoCinese.h"

#include <cmath>

#include "Games/Fireworks/GirandolaRazzi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Fireworks {

void DragoCinese::Inizializza(GirandolaRazzi* w) {
  girandola = engine::Ref<GirandolaRazzi>(w);
  // Copied before the body is built, because the player decides which way it trails.
  if (w) giocatore = w->giocatore;
  CreaCorpo();
}

void DragoCinese::CreaCorpo() {
  engine::GameObject* modello = prefabSegmentoCorpo.get();
  if (!modello) return;
  segmentiCorpo.clear();
  segmentiCorpoSprite.clear();
  // Red trails towards negative x, blue towards positive: at a spacing of 0.6, segment 2 of a red
  // dragon has offset -1.2.
  const float verso = giocatore == Giocatore::ROSSO ? -1.0f : 1.0f;
  const engine::SpriteRenderer* sm = modello->GetComponent<engine::SpriteRenderer>();
  const int ordine = sm ? sm->sortingOrder : 0;
  for (int i = 0; i < numeroSegmenti; ++i) {
    engine::GameObject* s = engine::Instantiate(*modello, engine::Vector3{i * distanzaSegmenti * verso, 0, 0},
                                                engine::Quaternion::identity(), &transform());
    if (!s) continue;
    s->SetActive(true);
    segmentiCorpo.emplace_back(s);
    engine::SpriteRenderer* sr = s->GetComponent<engine::SpriteRenderer>();
    // Each segment is drawn beneath the one before it: a model order of 10 gives 9, 8, 7.
    if (sr) sr->sortingOrder = ordine - 1 - i;
    // Added even when null, so both lists keep the same indices; Colora skips the empty entries.
    segmentiCorpoSprite.emplace_back(sr);
  }
  // Hidden only after copying; the copies were switched on one by one above.
  modello->SetActive(false);
}

void DragoCinese::Spawna(Giocatore g) {
  GirandolaRazzi* w = girandola.get();
  // Placed before it is switched on, so it does not show where the last trip ended.
  if (w && w->posizioneDragoSpawn)
    transform().SetPositionAndRotation(w->posizioneDragoSpawn->position(), w->transform().rotation());
  if (Controller::IsCreato()) Colora(Controller::Instance()->PrendiColoreGiocatore(g));
  gameObject().SetActive(true);
  // Without an end place the trip goes to x = 0. Only x is tweened, so the height of the start
  // place is kept.
  const float arrivo = w && w->posizioneDragoDisattivato ? w->posizioneDragoDisattivato->position().x : 0.0f;
  PeltoTween::MuoviX(&gameObject(), arrivo, velocitaDrago)->SetOnComplete([this] { ViaggioCompletato(); });
}

void DragoCinese::Colora(const engine::Color& colore) {
  for (const auto& s : segmentiCorpoSprite)
    if (engine::SpriteRenderer* r = s.get()) r->color = colore;
  for (const auto* s : {&orecchioDavanti, &orecchioDietro, &spriteTesta, &spriteMandibola})
    if (engine::SpriteRenderer* r = s->get()) r->color = colore;
}

void DragoCinese::ViaggioCompletato() {
  gameObject().SetActive(false);
  if (GirandolaRazzi* w = girandola.get()) w->DragoScomparso();
}

engine::Quaternion DragoCinese::Posa(float a) const {
  const engine::Transform* giu = rotazioneTestaInBasso.get();
  const engine::Transform* su = rotazioneTestaInAlto.get();
  if (!giu || !su) return engine::Quaternion::identity();
  // The cosine is mapped from -1..1 to a weight of 0..1. The height follows sin(a), which rises
  // while cos(a) is positive, so the head leans to the upper pose when climbing and the lower one
  // when sinking: a = 0 gives 1, the top of the bob gives 0.5.
  return engine::Quaternion::Slerp(giu->rotation(), su->rotation(), (std::cos(a) + 1) / 2);
}

void DragoCinese::Update() {
  const float a = static_cast<float>(engine::Time::time()) * velocitaVerticale;
  if (engine::GameObject* t = testa.get()) {
    t->transform().SetLocalPosition({0, std::sin(a) * movimentoVerticale, 0});
    t->transform().SetRotation(Posa(a));
  }
  for (size_t i = 0; i < segmentiCorpo.size(); ++i) {
    engine::GameObject* s = segmentiCorpo[i].get();
    if (!s) continue;
    // The lag is taken straight off the phase, in radians. The head has phase a, so the first
    // segment is already one lag behind: with 0.2, segment 0 is at a - 0.2 and segment 2 at a -
    // 0.6.
    const float ai = a - differenzaTempoSegmento * static_cast<float>(i + 1);
    engine::Vector3 p = s->transform().localPosition();
    // Only y changes; x holds the spacing set in CreaCorpo.
    p.y = std::sin(ai) * movimentoVerticale;
    s->transform().SetLocalPosition(p);
    s->transform().SetRotation(Posa(ai));
  }
}

void DragoCinese::Ridi() {
  // A touch during a laugh is ignored, so two coroutines never turn the jaw at once.
  if (!isRidendo) StartCoroutine(RidiCoroutine());
}

engine::Routine DragoCinese::RidiCoroutine() {
  isRidendo = true;
  AudioManagerExtensionMethod::Play(risata, 1, 0, 1);
  if (engine::GameObject* m = mandibola.get()) PeltoTween::RuotaZ(m, -30, 0.2f);
  // Slightly longer than the 0.2 s opening, so the closing turn does not start while it still
  // runs.
  co_await engine::WaitForSecondsRealtime{0.21f};
  if (engine::GameObject* m = mandibola.get()) PeltoTween::RuotaZ(m, 0, 0.2f);
  co_await engine::WaitForSecondsRealtime{0.2f};
  isRidendo = false;
}

void DragoCinese::Reflect(engine::Reflector<DragoCinese>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaVerticale, movimentoVerticale, differenzaTempoSegmento, distanzaSegmenti,
                numeroSegmenti, velocitaDrago, testa, mandibola, spriteMandibola, spriteTesta, orecchioDavanti,
                orecchioDietro, rotazioneTestaInBasso, rotazioneTestaInAlto, prefabSegmentoCorpo, risata);
}

}  // namespace Quorvane::Vessaros::Fireworks

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fireworks::DragoCinese, engine::Component)
