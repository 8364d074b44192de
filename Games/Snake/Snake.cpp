/*
 * Moves one snake's head, grows its tail and reports its collisions. Each physics step takes
 * direzione, written by the stick or by the computer's steering, bends the head's up axis toward
 * it and advances along that axis; the body pieces trail through their own followers. A trigger
 * hit clears the controller's canTap, which freezes both heads, and calls its Punto; later the
 * controller calls Resetta, which undoes the growth, the fades and the pose. Awake must run before
 * the first Resetta, since it records the state that is restored.
 */
#include "Games/Snake/Snake.h"

#include <algorithm>

#include "Games/Snake/ControllerSnake.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/SeguiCatenaFisso.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Snake {

using engine::Vector2;
using engine::Vector3;
using TipoTween = PeltoTween::TipoTween;

namespace {
SeguiCatenaFisso* Segui(const engine::Ref<engine::GameObject>& pezzo) {
  return pezzo ? pezzo->GetComponent<SeguiCatenaFisso>() : nullptr;
}
engine::SpriteRenderer* Disegno(const engine::GameObject* pezzo) {
  return pezzo ? pezzo->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}
void Opaco(engine::SpriteRenderer* s, float alfa) {
  if (!s) return;
  engine::Color c = s->color;
  c.a = alfa;
  s->color = c;
}
// The head's drawing with what is drawn on it (its eyes), which fade with it.
std::vector<engine::SpriteRenderer*> DisegniTesta(engine::SpriteRenderer* testa) {
  return testa ? testa->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)
               : std::vector<engine::SpriteRenderer*>{};
}
}  // namespace

// Records the starting pose and draw order before the snake moves or grows, then hides head and
// neck so that CompariPrimiPezzi can fade them in.
void Snake::Awake() {
  posizioneIniziale = transform().position();
  rotazioneIniziale = transform().rotation();
  livelloSpriteIniziale = livelloSprite;
  for (engine::SpriteRenderer* d : DisegniTesta(testa.get())) Opaco(d, 0);
  Opaco(primoPezzo.get(), 0);
}

bool Snake::Computer() const {
  const ControllerSnake* c = controllerLivello.get();
  return giocatore == Giocatore::BLU && c && c->CPU;
}

// The computer's snake ignores its stick here, because FixedUpdate writes to that stick instead.
// Normalizing means that how far the stick is pushed does not change the turn.
void Snake::OnJoystickMoved() {
  if (Computer()) return;
  if (const JoystickMobile* j = joystick.get()) direzione = static_cast<Vector2>(j->direzione).normalized();
}

// Without a controller or a red snake the current direction is kept. Example with red heading up,
// (0, 1), and a random part of (0.6, 0): Hard gives (0, -1), while Medium gives (0.6, -1)
// normalized, about (0.51, -0.86). Easy adds the random part to the unit vector pointing from red
// to this snake.
Vector2 Snake::DirezioneVoluta(Vector3 casuale) const {
  const ControllerSnake* c = controllerLivello.get();
  const Snake* rosso = c ? c->serpenteRosso.get() : nullptr;
  if (!c || !rosso) return direzione;
  const Vector2 r{casuale.x, casuale.y};
  const Vector3 su = rosso->transform().up();
  switch (c->impostazioneDifficolta) {
    case Difficolta::Easy: {
      const Vector3 via = (transform().position() - rosso->transform().position()).normalized();
      return (r + Vector2(via.x, via.y)).normalized();
    }
    case Difficolta::Medium: return (r - Vector2(su.x, su.y)).normalized();
    default: return Vector2(-su.x, -su.y).normalized();
  }
}

// A position past one edge plus the margin reappears at the opposite edge plus the margin. With
// edges at -5 and 5 and a margin of 1, x = 6.2 becomes -6. The comparisons are strict, so the
// landing point itself does not trigger a jump back. With an edge missing the position is returned
// unchanged.
Vector3 Snake::Teletrasporta(Vector3 p) const {
  const ControllerSnake* c = controllerLivello.get();
  if (!c || !c->limiteSinistro || !c->limiteDestro || !c->limiteAlto || !c->limiteBasso) return p;
  const float m = c->larghezzaTeletrasporto;
  const float sx = c->limiteSinistro->position().x, dx = c->limiteDestro->position().x;
  const float alto = c->limiteAlto->position().y, basso = c->limiteBasso->position().y;
  if (p.x < sx - m) p.x = dx + m;
  else if (p.x > dx + m) p.x = sx - m;
  if (p.y > alto + m) p.y = basso - m;
  else if (p.y < basso - m) p.y = alto + m;
  return p;
}

void Snake::FixedUpdate() {
  ControllerSnake* c = controllerLivello.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  const float dt = engine::Time::fixedDeltaTime();
  if (Computer()) {
    timerCambioDirezione += dt;
    if (timerCambioDirezione > sogliaSecondiCambioDirezione) {
      timerCambioDirezione = 0;
      wantedDirezione = DirezioneVoluta(engine::Random::insideUnitSphere().normalized());
      const Vector2 s = c->SogliaAzione();
      // A new waiting time is drawn for every decision; the small initial threshold makes the
      // first one come almost at once.
      sogliaSecondiCambioDirezione = engine::Random::Range(s.x, s.y);
    }
    // Closes a tenth of the remaining gap: from (0, 1) toward (1, 0) the first step gives (0.1,
    // 0.9), and after ten steps about 35% of the gap is left.
    direzione = direzione + (static_cast<Vector2>(wantedDirezione) - direzione) * 0.1f;
    if (JoystickMobile* j = joystick.get()) j->direzione = direzione;
  }
  timerNuovoPezzo += dt;
  if (timerNuovoPezzo >= sogliaSecondiNuovoPezzo) {
    timerNuovoPezzo = 0;
    AggiungiPezzo();
  }
  const Vector3 voluto{direzione.x, direzione.y, 0};
  // With a step of 0.02 s and velocitaLerp 5 the blend is 0.1. The clamp keeps a long step or a
  // high velocitaLerp from overshooting the wanted direction. A zero direzione only shortens the
  // vector, so the heading stays as it was.
  const Vector3 su = Vector3::Lerp(transform().up(), voluto, std::clamp(dt * velocitaLerp, 0.0f, 1.0f));
  // A blend that cancels out to nearly zero has no direction to turn to, so the old heading is
  // kept.
  if (su.sqrMagnitude() > 1e-8f) transform().SetUp(su);
  // The speed depends on modificatoreVelocita alone, since the length of direzione has no part in
  // it. The wrap is applied to the new position before it is set.
  transform().SetPosition(Teletrasporta(transform().position() + transform().up() * (dt * modificatoreVelocita)));
}

// The new piece appears on top of the current last one, or on the head if the list is empty, and
// is then linked to it. Each piece lowers livelloSprite by one, so later pieces draw beneath
// earlier ones.
void Snake::AggiungiPezzo() {
  PoolSystem* pool = poolCorpo.get();
  if (!pool) return;
  const engine::GameObject* ultimo = listaPezziAggiunti.empty() ? nullptr : listaPezziAggiunti.back().get();
  const Vector3 dove = ultimo ? ultimo->transform().position() : transform().position();
  engine::GameObject* pezzo = pool->Instantiate(dove, engine::Quaternion::identity());
  if (!pezzo) return;
  listaPezziAggiunti.push_back(engine::Ref<engine::GameObject>(pezzo));
  livelloSprite -= 1;
  if (listaPezziAggiunti.size() < 2) return;  // the first piece follows what the scene says
  if (SeguiCatenaFisso* s = pezzo->GetComponent<SeguiCatenaFisso>()) {
    // The new piece is already in the list, so size() - 2 is the one before it. The follower is
    // emptied before it is switched on, because a pooled piece may have served in an earlier
    // round.
    s->target = engine::Ref<engine::Transform>(&listaPezziAggiunti[listaPezziAggiunti.size() - 2]->transform());
    s->SvuotaLista();
    s->attivo = true;
  }
  if (engine::SpriteRenderer* d = Disegno(pezzo)) d->sortingOrder = livelloSprite;
}

// Delays shrink toward the tail, so the snake vanishes from its end. With four pieces the last
// starts after 0.05 s and the neck after 0.20 s; the head starts after 0.15 s.
void Snake::FadeOut() {
  const int n = static_cast<int>(listaPezziAggiunti.size());
  for (int i = 0; i < n; ++i)
    if (engine::SpriteRenderer* d = Disegno(listaPezziAggiunti[static_cast<size_t>(i)].get()))
      PeltoTween::Alpha(d, 0, 0.1f)->SetDelay(static_cast<float>(n - i) * 0.05f);
  for (engine::SpriteRenderer* t : DisegniTesta(testa.get()))
    PeltoTween::Alpha(t, 0, 0.1f)->SetDelay(static_cast<float>(n - 1) * 0.05f);
}

// Stops the followers only; the head is held by canTap in FixedUpdate.
void Snake::Fermo() {
  for (const auto& p : listaPezziAggiunti)
    if (SeguiCatenaFisso* s = Segui(p)) s->attivo = false;
}

void Snake::Avvia() {
  if (engine::ParticleSystem* f = particellaFumo.get()) f->Play();
  AudioManagerExtensionMethod::Play(suonoPuff, 1, 0, 1, 3, true, false);
  for (const auto& p : listaPezziAggiunti)
    if (SeguiCatenaFisso* s = Segui(p)) s->attivo = true;
}

// Removes pieces from the back until just the neck is left, which also has its follower emptied.
// Removed pieces are deactivated, not destroyed.
void Snake::SvuotaCoda() {
  while (listaPezziAggiunti.size() > 1) {
    engine::Ref<engine::GameObject> p = listaPezziAggiunti.back();
    if (SeguiCatenaFisso* s = Segui(p)) s->SvuotaLista();
    if (p) p->SetActive(false);
    listaPezziAggiunti.pop_back();
  }
  if (!listaPezziAggiunti.empty())
    if (SeguiCatenaFisso* s = Segui(listaPezziAggiunti.front())) s->SvuotaLista();
}

// The head must be put back before the neck, whose place is computed from it, and the old fades
// must be cancelled before CompariPrimiPezzi starts the new ones.
void Snake::Resetta() {
  colluso = false;
  SvuotaCoda();
  // Each round's pieces are drawn from the authored order down again, so that however many rounds
  // are played they never sink under the field.
  livelloSprite = livelloSpriteIniziale;
  transform().SetPositionAndRotation(posizioneIniziale, rotazioneIniziale);
  // Blue starts heading down and red heading up, so the neck goes 1.5 units above blue's head and
  // 1.5 below red's, behind it in both cases.
  const float verso = giocatore == Giocatore::BLU ? 1.5f : -1.5f;
  if (!listaPezziAggiunti.empty() && listaPezziAggiunti.front()) {
    listaPezziAggiunti.front()->transform().SetPosition(transform().position() + Vector3(0, verso, 0));
    if (SeguiCatenaFisso* s = Segui(listaPezziAggiunti.front())) s->attivo = true;
  }
  direzione = giocatore == Giocatore::BLU ? Vector2(0, -1) : Vector2(0, 1);
  Avvia();
  // Goes over the whole pool, not the list, because SvuotaCoda has already dropped the body pieces
  // from the list. Without the opaque reset, a piece that faded out last round would come back
  // invisible.
  if (const PoolSystem* pool = poolCorpo.get())
    for (const auto& p : pool->oggettiPool) {
      if (!p) continue;
      PeltoTween::Cancella(p.get());
      if (SeguiCatenaFisso* s = p->GetComponent<SeguiCatenaFisso>()) s->attivo = true;
      Opaco(Disegno(p.get()), 1);
    }
  if (engine::SpriteRenderer* s = primoPezzo.get()) PeltoTween::Cancella(&s->gameObject());
  for (engine::SpriteRenderer* s : DisegniTesta(testa.get())) PeltoTween::Cancella(&s->gameObject(), TipoTween::Alfa);
  CompariPrimiPezzi();
}

void Snake::CompariPrimiPezzi() {
  std::vector<engine::SpriteRenderer*> disegni = DisegniTesta(testa.get());
  disegni.push_back(primoPezzo.get());
  for (engine::SpriteRenderer* s : disegni) {
    if (!s) continue;
    // A fade still running would compete with the new one over the same alpha, so it is cancelled
    // first.
    PeltoTween::Cancella(&s->gameObject(), TipoTween::Alfa);
    Opaco(s, 0);
    PeltoTween::Alpha(s, 1, 0.5f);
  }
}

// When two heads meet, both can receive this call. The first one clears canTap, so the second
// returns early and the round is counted once. colluso blocks further hits on this snake until
// Resetta clears it.
void Snake::OnTriggerEnter2D(engine::Collider2D& other) {
  ControllerSnake* c = controllerLivello.get();
  if (colluso || !c || !c->TemplateAccettato() || !c->canTap) return;
  colluso = true;
  if (VFXManager* vfx = VFXManager::Instance())
    vfx->Esplosione(TipoImpatto::Radiale, transform().position(), Vector3::back(), Vector3::up(), engine::Color::black(),
                    0.5f, 250);
  c->canTap = false;
  if (other.gameObject().tag == "TestaSerpente") {
    c->Punto(Giocatore::ROSSO, true);
    AudioManagerExtensionMethod::Play(suonoHissLow, 1, 0, 1, 5, false, true);
  } else {
    // The snake whose head made contact loses, even if it ran into its own body.
    c->Punto(MetodiStaticiCorbettoGames::Inverso(giocatore), false);
    AudioManagerExtensionMethod::Play(suonoHiss);
  }
}

void Snake::Reflect(engine::Reflector<Snake>& r) {
  ENGINE_FIELDS(r, giocatore, direzione, modificatoreVelocita, velocitaLerp, particellaFumo, joystick, suonoHiss,
                suonoHissLow, suonoPuff, testa, primoPezzo, poolCorpo, sogliaSecondiNuovoPezzo, listaPezziAggiunti,
                livelloSprite, controllerLivello, sogliaSecondiCambioDirezione);
  r.Method("OnJoystickMoved", &Snake::OnJoystickMoved)
      .Method("AggiungiPezzo", &Snake::AggiungiPezzo)
      .Method("FadeOut", &Snake::FadeOut)
      .Method("Fermo", &Snake::Fermo)
      .Method("Avvia", &Snake::Avvia)
      .Method("SvuotaCoda", &Snake::SvuotaCoda)
      .Method("Resetta", &Snake::Resetta)
      .Method("CompariPrimiPezzi", &Snake::CompariPrimiPezzi);
}

}  // namespace Quorvane::Vessaros::Snake

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Snake::Snake, engine::Component)
