/*
 * Runs one cannon from press to shot, together with its castle and the computer's play. Premi
 * starts a charge, Update raises it, and Rilascia fires through SparaCoroutine, which turns the
 * charge into a landing point. The computer goes through the same Premi and Rilascia: PassoCPU
 * picks a target and SparaCPU holds until the charge it needs is reached. The shared state is
 * `riempimentoCannone`, with `isSparando` and `isSparandoCPU` keeping shots from overlapping.
 * Inizializza must run before play, since damage relies on the castle colour and battlement draw
 * it prepares.
 */
#include "Games/Bombarda/Bombarda.h"

#include <algorithm>

#include "Games/Bombarda/ControllerBombarda.h"
#include "Games/Bombarda/PallaBombarda.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/Pendolo.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Comportamenti/SquashStretch.h"

namespace Quorvane::Vessaros::Bombarda {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Bombarda::Inizializza() {
  // PrendiDanno fades back to this colour, so call this while the castle shows its resting colour,
  // not during a flash.
  if (engine::SpriteRenderer* s = sfondoCastello.get()) coloreSfondoCastelloIniziale = s->color;
  if (engine::ParticleSystem* p = particellePolverone.get())
    p->main.startColor = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  // Dropping the old draw first means an empty battlement list leaves none, which PrendiDanno
  // tests for.
  randomizerMerletti.reset();
  if (!listaMerletti.empty()) randomizerMerletti.emplace(0, static_cast<int>(listaMerletti.size()));
  if (const ControllerBombarda* c = controller.get()) vitaIniziale = c->vitaIniziale;
  if (engine::AudioSource* a = suonoCaricamento.get()) a->mute = true;
}

// The dust pool fills once the game's objects are all active (its copies then carry the colour
// Inizializza gave the template).
void Bombarda::Start() {
  PoolSystem* p = poolPolverone.get();
  const ControllerBombarda* c = controller.get();
  if (p && c && c->TemplateAccettato() && !p->inizializzato) p->Inizializza();
}

bool Bombarda::PuoGiocare() const {
  const ControllerBombarda* c = controller.get();
  return c && c->TemplateAccettato() && c->canTap;
}

void Bombarda::OnPress() { Premi(); }
void Bombarda::OnRelease() { Rilascia(); }

void Bombarda::Premi() {
  if (!PuoGiocare() || isSparando) return;
  premuto = true;
  if (engine::AudioSource* a = suonoCaricamento.get()) {
    a->mute = false;
    a->SetPitch(intervalloPitchCannone.x);
  }
  // Stopping the swing holds the line of fire still while the charge grows; SparaCoroutine starts
  // it again.
  if (Pendolo* p = pendolo.get()) p->isPlaying = false;
  riempimentoCannone = 0;
  timerPremuto = 0;
}

// The charge is cleared after Spara, not before: the routine reads it for the landing point ahead
// of its first wait. This order counts on StartCoroutine running the routine up to that wait
// before it returns.
void Bombarda::Rilascia() {
  if (!PuoGiocare()) return;
  premuto = false;
  Spara();
  timerPremuto = 0;
  riempimentoCannone = 0;
}

void Bombarda::Update() {
  if (!PuoGiocare()) return;
  if (cpu && !isSparandoCPU && !isSparando) PassoCPU();
  if (!premuto) return;
  timerPremuto += engine::Time::deltaTime();
  // At 0.3 a second, two seconds of holding give 0.6, which with the default ranges means a shake
  // of 0.24 and a pitch of 1.28. Past about 3.3 s the charge stays at 1.
  riempimentoCannone = Clamp01(timerPremuto * velocitaRiempimentoCannone);
  const float carica = riempimentoCannone;
  if (SquashStretch* s = squash.get()) s->stretch = -carica;
  if (Shaker* s = shakerCannone.get()) s->intensitaCostante = engine::Math::Lerp(intervalloShake.x, intervalloShake.y, carica);
  if (engine::AudioSource* a = suonoCaricamento.get())
    a->SetPitch(engine::Math::Lerp(intervalloPitchCannone.x, intervalloPitchCannone.y, carica));
}

void Bombarda::Spara() {
  if (isSparando) return;
  StartCoroutine(SparaCoroutine());
}

// Needs `boccaCannone` and `poolPalle` to be set. The muzzle is read before the wait, while the
// cannon is still at the angle it was fired from.
engine::Routine Bombarda::SparaCoroutine() {
  isSparando = true;
  if (Shaker* s = shakerCannone.get()) s->intensitaCostante = 0;
  if (engine::AudioSource* a = suonoCaricamento.get()) a->mute = true;
  const engine::Vector3 bocca = boccaCannone->transform().position();
  const engine::Vector3 direzione = boccaCannone->transform().up();
  if (engine::GameObject* g = poolPalle->Istanzia(bocca))
    if (PallaBombarda* palla = g->GetComponent<PallaBombarda>())
      palla->Lancia(bocca, CalcolaPuntoDiArrivo(false), velocitaPalla, this);
  AudioManagerExtensionMethod::Play(suonoCannone, giocatore == Giocatore::ROSSO ? 1.0f : 0.88f, 0, 1, 0, false, true);
  if (SquashStretch* s = squash.get()) s->PlayOneShot();
  if (ControllerBombarda* c = controller.get())
    if (Shaker* s = c->shaker.get()) s->OneShot(0.15f, 0.05f);
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::Direzione, bocca, engine::Vector3::forward(), direzione,
                                       engine::Color::black(), 0.7f, 100);
  // Until this wait ends `isSparando` refuses new presses and the cannon stays still.
  co_await engine::WaitForSeconds{0.35f};
  if (Pendolo* p = pendolo.get()) p->isPlaying = true;
  isSparando = false;
}

// With 45 samples over a length of 15 the points lie a third of a unit apart, so point 30 is 10
// units from the muzzle. A resolution of zero gives the muzzle itself.
engine::Vector3 Bombarda::PuntoRaggio(int i) const {
  const engine::Transform& t = boccaCannone->transform();
  const float f = risoluzioneRaycast > 0 ? Clamp01(static_cast<float>(i) / static_cast<float>(risoluzioneRaycast)) : 0.0f;
  return t.position() + t.up() * (lunghezzaRaggio * f);
}

// The charge picks a height between the player's own line and the enemy's, and the ball lands at
// the first sample that reaches it. With lines at -4 and 4, a charge of 0.25 means -2 for red and
// 2 for blue. A line of fire that never gets that far, as when the cannon leans, gives the last
// sample.
engine::Vector3 Bombarda::CalcolaPuntoDiArrivo(bool) const {
  const ControllerBombarda* c = controller.get();
  if (!c || !boccaCannone) return engine::Vector3::zero();
  const bool rosso = giocatore == Giocatore::ROSSO;
  const float propria = rosso ? c->LineaBassa() : c->LineaAlta();
  const float nemica = rosso ? c->LineaAlta() : c->LineaBassa();
  const float bersaglio = propria + (nemica - propria) * riempimentoCannone;
  for (int i = 0; i < risoluzioneRaycast; ++i) {
    const engine::Vector3 p = PuntoRaggio(i);
    if (rosso ? p.y >= bersaglio : p.y <= bersaglio) return p;
  }
  if (risoluzioneRaycast < 1) return engine::Vector3::zero();
  return PuntoRaggio(risoluzioneRaycast - 1);
}

void Bombarda::SpawnaSoldato(engine::Vector3 posizioneSpawn) {
  const ControllerBombarda* c = controller.get();
  PoolSystem* pool = poolSoldati.get();
  if (!c || !pool) return;
  engine::GameObject* g = pool->Istanzia(posizioneSpawn, engine::Vector3{0, 0, 180});
  if (!g) return;
  SoldatoMedievale* s = g->GetComponent<SoldatoMedievale>();
  if (!s) return;
  engine::Vector3 arrivo = posizioneSpawn;
  // The soldier keeps its column and heads for the enemy's line, the one a full charge aims at.
  arrivo.y = giocatore == Giocatore::ROSSO ? c->LineaAlta() : c->LineaBassa();
  s->Inizializza(posizioneSpawn, arrivo, this);
}

void Bombarda::PrendiDanno() {
  AudioManagerExtensionMethod::Play(suoniSpada, 1, 0.1f, 0.5f, 0, false, true);
  ControllerBombarda* c = controller.get();
  // Once the game is won a blow still sounds but costs nothing, so Vittoria is not called again
  // from here.
  if (!c || c->vinto) return;
  c->DiminuisciPunteggioGiocatore(giocatore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico, false);
  if (c->GetPunteggioGiocatore(giocatore) <= 0) c->Vittoria(MetodiStaticiCorbettoGames::Inverso(giocatore), 0);
  if (engine::SpriteRenderer* s = sfondoCastello.get()) {
    // A blow can land during an earlier flash; cancelling that one keeps two colour tweens from
    // competing. The way back aims at the stored colour, not the current one, so repeated blows
    // leave no tint.
    PeltoTween::Cancella(&s->gameObject(), Tween::TipoTween::Colore);
    const engine::Ref<engine::SpriteRenderer> sfondo(s);
    tweenDanno = PeltoTween::Colore(s, coloreDannoCastello, 0.05f)->SetOnComplete([this, sfondo] {
      if (engine::SpriteRenderer* r = sfondo.get()) tweenDanno = PeltoTween::Colore(r, coloreSfondoCastelloIniziale, 0.1f);
    });
  }
  std::optional<RandomizerNonRipete>& merli = randomizerMerletti;
  // One battlement is drawn per blow until each has come up. The draw was sized in Inizializza, so
  // `listaMerletti` must not shrink afterwards.
  if (merli && !merli->haEstrattoTuttiAlmenoUnaVolta && !spriteMerlettiRotti.empty()) {
    const int i = merli->Estrai();
    if (engine::SpriteRenderer* m = listaMerletti[static_cast<size_t>(i)].get())
      m->sprite = spriteMerlettiRotti[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spriteMerlettiRotti.size())))];
  }
}

void Bombarda::Polverone(engine::Vector3 posizione) {
  if (PoolSystem* p = poolPolverone.get()) p->Istanzia(posizione);
  AudioManagerExtensionMethod::Play(suonoPuff, 1, 0.1f, 1, 0, false, true);
}

engine::GameObject* Bombarda::SoldatoAvversarioTrovato(engine::Vector3 posizione) const {
  const ControllerBombarda* c = controller.get();
  const Bombarda* nemico = c ? c->PrendiGiocatoreInverso(this) : nullptr;
  const PoolSystem* pool = nemico ? nemico->poolSoldati.get() : nullptr;
  if (!pool) return nullptr;
  // Compares squared distances and ignores depth: with a radius of 1.5 the limit is 2.25, so an
  // offset of (1, 1) is a hit and (1.2, 1) is not. The result is the first match in pool order,
  // not the nearest.
  const float r2 = raggioCircleCast * raggioCircleCast;
  for (const auto& ref : pool->oggettiPool) {
    engine::GameObject* g = ref.get();
    if (!g || !g->activeInHierarchy()) continue;
    engine::Vector3 d = g->transform().position() - posizione;
    d.z = 0;
    if (d.sqrMagnitude() <= r2) return g;
  }
  return nullptr;
}

bool Bombarda::IsSoldatoAvversario(const engine::GameObject* oggetto) const {
  const ControllerBombarda* c = controller.get();
  const Bombarda* nemico = c ? c->PrendiGiocatoreInverso(this) : nullptr;
  const PoolSystem* pool = nemico ? nemico->poolSoldati.get() : nullptr;
  // The null test matters: a pool entry whose object is gone would otherwise compare equal to a
  // null argument. Inactive soldiers count here, unlike in the search above.
  if (!pool || !oggetto) return false;
  for (const auto& ref : pool->oggettiPool)
    if (ref.get() == oggetto) return true;
  return false;
}

void Bombarda::PassoCPU() {
  const ControllerBombarda* c = controller.get();
  if (!c) return;
  // Samples run outward from the muzzle, so the soldier met first along the line becomes the
  // target.
  for (int i = 0; i < risoluzioneRaycast; ++i) {
    const engine::GameObject* soldato = SoldatoAvversarioTrovato(PuntoRaggio(i));
    if (!soldato) continue;
    const float d = c->difficoltaCalcolata;
    const float e = engine::Random::insideUnitSphere().y;
    const float u = engine::Random::Range(-2.0f, 2.0f);
    const engine::Vector3 dove = soldato->transform().position();
    // Aims one unit ahead of a climbing red soldier, with an error that vanishes at difficulty 1
    // and reaches 4 units either way at 0.5.
    const float yMira = dove.y + 1 + 8 * e * (1 - d);
    // The inverse of CalcolaPuntoDiArrivo for the blue side. With lines at 4 and -4, a soldier at
    // height 1 and difficulty 1, the aim is 2 and the charge 0.25.
    const float q = Clamp01((yMira - c->LineaAlta()) / (c->LineaBassa() - c->LineaAlta()));
    StartCoroutine(SparaCPU(dove, Clamp01(q + (1 - d) * u)));
    return;
  }
}

engine::Routine Bombarda::SparaCPU(engine::Vector3, float riempimentoNecessario) {
  // Stays set through the pause below, so Update starts no second shot meanwhile.
  isSparandoCPU = true;
  riempimentoNecessarioCPU = riempimentoNecessario;
  Premi();
  // The needed charge was clamped to 1, which a held cannon reaches as long as its charging speed
  // is above zero.
  co_await engine::WaitUntil{[this, riempimentoNecessario] { return riempimentoCannone >= riempimentoNecessario; }};
  Rilascia();
  const ControllerBombarda* c = controller.get();
  const float d = c ? c->difficoltaCalcolata : 0.0f;
  // The pause is 0.3 s at difficulty 1, 0.75 s at 0.5 and 1.2 s at 0.
  co_await engine::WaitForSeconds{(1 - d) * 0.9f + 0.3f};
  isSparandoCPU = false;
}

void Bombarda::Reflect(engine::Reflector<Bombarda>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaRiempimentoCannone, risoluzioneRaycast, velocitaPalla, lunghezzaRaggio,
                raggioCircleCast, coloreBlu, coloreRosso, intervalloShake, intervalloPitchCannone, sfondoCastello,
                coloreDannoCastello, listaMerletti, spriteMerlettiRotti, suonoCannone, suonoPuff, suoniSpada,
                shakerCannone, controller, poolPalle, poolSoldati, poolPolverone, boccaCannone, particellePolverone,
                suonoCaricamento, pendolo, squash, layerMaskSoldati, pedana, meshCannone, targetCPU);
  // A resolution of 0 is allowed; the sampling loops then do nothing and the landing point is the
  // origin.
  r.Limit(&Bombarda::risoluzioneRaycast, 0, 10000).Limit(&Bombarda::velocitaPalla, 0, 60).Limit(&Bombarda::lunghezzaRaggio, 0, 1000);
  r.Method("OnPress", &Bombarda::OnPress).Method("OnRelease", &Bombarda::OnRelease);
}

}  // namespace Quorvane::Vessaros::Bombarda

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Bombarda::Bombarda, engine::Component)
