/*
 * Moves a ship's shield toward a wanted x, set by one finger or by the computer, and shows hits.
 * The touch handlers, or the ball search in Update, write posizioneVoluta; Update then eases the
 * shield there and tilts its mesh by the distance left. The controller must be assigned and have
 * accepted its template first, because Update follows the rotation references without testing
 * them. Colpito answers a hit on the shield and refreshes difficoltaCPU, while Danno flashes the
 * hull.
 */
#include "Games/Pirati/NavePirata.h"

#include <algorithm>

#include "Games/Pirati/ControllerPirati.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Pirati {

void NavePirata::Awake() {
  if (engine::GameObject* a = ancora.get()) a->transform().SetParent(&transform(), true);
  if (engine::SpriteRenderer* s = scafoNave.get()) coloreScafo = s->color;
  // Starting the wanted position at the shield's own x keeps it still until a touch or a ball
  // moves it.
  if (engine::GameObject* s = scudo.get()) posizioneVoluta = s->transform().position().x;
}

bool NavePirata::PuoGiocare() const {
  const ControllerPirati* c = controller.get();
  return c && c->TemplateAccettato() && c->canTap;
}

float NavePirata::LimiteSinistro() const {
  if (vincoliMassimoScudo.size() < 2 || !vincoliMassimoScudo[0] || !vincoliMassimoScudo[1]) return 0;
  // The order of the two points is not relied on: a ship turned 180 degrees has its left and right
  // points swapped in world space.
  return std::min(vincoliMassimoScudo[0]->position().x, vincoliMassimoScudo[1]->position().x);
}

float NavePirata::LimiteDestro() const {
  if (vincoliMassimoScudo.size() < 2 || !vincoliMassimoScudo[0] || !vincoliMassimoScudo[1]) return 0;
  return std::max(vincoliMassimoScudo[0]->position().x, vincoliMassimoScudo[1]->position().x);
}

void NavePirata::OnPress(Tocco* tocco) {
  // The first finger that lands on the object owns the shield until its release; others are
  // ignored meanwhile.
  if (!tocco || toccoCheHaPremuto || !tocco->isOnGameObject) return;
  toccoCheHaPremuto = ToccoTenuto(tocco);
}

void NavePirata::OnKeep(Tocco* tocco) {
  if (!PuoGiocare() || !tocco || !(toccoCheHaPremuto == tocco)) return;
  posizioneVoluta = std::clamp(tocco->posizioneWorld.x, LimiteSinistro(), LimiteDestro());
}

void NavePirata::OnRelease(Tocco* tocco) {
  // While play is closed any release drops the held finger, so a stale one cannot block the next
  // press.
  if (!PuoGiocare()) {
    toccoCheHaPremuto.reset();
    return;
  }
  if (!tocco || !(toccoCheHaPremuto == tocco)) return;
  posizioneVoluta = std::clamp(tocco->posizioneWorld.x, LimiteSinistro(), LimiteDestro());
  toccoCheHaPremuto.reset();
}

void NavePirata::SetCPU() {
  CPU = true;
  if (Touchable* t = touchable.get()) t->SetEnabled(false);
  velocitaLerpMassima = velocitaLerp;
  if (ControllerPirati* c = controller.get()) {
    c->CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
    difficoltaCPU = c->difficoltaCalcolata;
  }
}

engine::GameObject* NavePirata::TrovaPallaPiuVicina() const {
  const ControllerPirati* c = controller.get();
  const PoolSystem* pool = c ? c->poolPalleCannone.get() : nullptr;
  const engine::GameObject* s = scudo.get();
  if (!pool || !s) return nullptr;
  const float yScudo = s->transform().position().y;
  engine::GameObject* candidata = nullptr;
  for (const auto& ref : pool->oggettiPool) {
    engine::GameObject* g = ref.get();
    if (!g || !g->activeInHierarchy()) continue;
    if (!candidata) {
      candidata = g;
      continue;
    }
    const float y = g->transform().position().y;
    if (y < yScudo && y > candidata->transform().position().y) candidata = g;
  }
  return candidata;
}

void NavePirata::Update() {
  const ControllerPirati* c = controller.get();
  engine::GameObject* s = scudo.get();
  if (!c || !c->TemplateAccettato() || !s) return;
  if (CPU && c->canTap) {
    if (const engine::GameObject* palla = TrovaPallaPiuVicina()) posizioneVoluta = palla->transform().position().x;
    // Weak play aims to the right of the ball: at strength 0.5 a ball at x = 3 gives 3 + 0.5 x 2 =
    // 4, while strength 1 aims exactly.
    posizioneVoluta = std::clamp(posizioneVoluta + (1 - difficoltaCPU) * 2, LimiteSinistro(), LimiteDestro());
  }
  const float dt = engine::Time::deltaTime();
  // The computer moves at a share of the player's rate, from 0.1 at strength 0 to 0.8 at strength
  // 1. The clamp below stops a long frame from overshooting.
  const float f = CPU ? dt * velocitaLerp * (0.1f + difficoltaCPU * 0.7f) : dt * velocitaLerp;
  engine::Vector3 p = s->transform().position();
  p.x += (posizioneVoluta - p.x) * std::clamp(f, 0.0f, 1.0f);
  s->transform().SetPosition(p);
  if (engine::GameObject* m = scudoMesh.get()) {
    // A shield at rest gives t = 0, the rotation of rotazioneMinima. Moving left makes t negative,
    // and the unclamped slerp then tilts it the other way.
    const float t = std::clamp(posizioneVoluta - p.x, -1.0f, 1.0f) * modificatoreRotazione;
    m->transform().SetRotation(
        engine::Quaternion::SlerpUnclamped(rotazioneMinima->rotation(), rotazioneMassima->rotation(), t));
  }
}

void NavePirata::Colpito() {
  if (engine::GameObject* m = scudoMesh.get()) PeltoTween::Punch(m, 1.3f, 1, 0.15f);
  AudioManagerExtensionMethod::Play(suoniScudo, 1, 0.05f, 1, 0, false, true);
  if (ControllerPirati* c = controller.get()) {
    // The strength is worked out again at each shield hit, so it can change during the match.
    c->CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
    difficoltaCPU = c->difficoltaCalcolata;
  }
}

void NavePirata::Danno() {
  engine::SpriteRenderer* s = scafoNave.get();
  // A hit during a running flash starts no second one, so the flash always runs through to
  // coloreScafo.
  if (!s || PeltoTween::IsTweening(&s->gameObject())) return;
  // The callback runs 0.1 s later, when the hull may be gone, so it holds a reference and tests it
  // again.
  const engine::Ref<engine::SpriteRenderer> scafo(s);
  PeltoTween::Colore(s, coloreScafoColpito, 0.1f)->SetOnComplete([this, scafo] {
    if (engine::SpriteRenderer* r = scafo.get()) PeltoTween::Colore(r, coloreScafo, 0.15f);
  });
}

void NavePirata::Reflect(engine::Reflector<NavePirata>& r) {
  ENGINE_FIELDS(r, controller, scafoNave, coloreScafoColpito, vincoliMassimoScudo, scudo, scudoMesh, velocitaLerp,
                modificatoreRotazione, difficoltaCPU, ancora, touchable, suoniScudo, rotazioneMinima, rotazioneMassima);
  r.Limit(&NavePirata::difficoltaCPU, 0, 1);
  r.Method("OnPress", &NavePirata::OnPress).Method("OnKeep", &NavePirata::OnKeep).Method("OnRelease", &NavePirata::OnRelease);
}

}  // namespace Quorvane::Vessaros::Pirati

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pirati::NavePirata, engine::Component)
