/*
 * Moves the ball along one Bezier arc after another and decides rallies. FixedUpdate measures the
 * ball's motion, finds new contacts and hands the first to Collisione, which picks a landing
 * point, places the four curve points and starts a tween. An arc that finishes without a new
 * contact calls PallinaCaduta, which names the winner for Punto, and Punto scores and schedules
 * the next Servizio. The last hitter and the last thing touched link these steps: one says who
 * struck the ball, the other whether it had bounced, and together they give the winner.
 */
#include "Games/PingPong/Pallina.h"

#include <algorithm>

#include "Games/PingPong/ControllerPingPong.h"
#include "Games/PingPong/Racchetta.h"
#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::PingPong {

namespace {

constexpr float kQuotaManiglia = 0.2f;   // the start handle's share of the way
constexpr float kRiduzioneTempoPerPotenza = 0.2f;
constexpr float kPausaServizio = 1;      // seconds from a point to the next serve
constexpr int kOrdineSottoBordo = -5, kOrdineSottoInterno = -4, kOrdineBordo = 80, kOrdineInterno = 81;

}  // namespace

engine::Vector3 Normalizzato(const engine::Vector3& v) {
  const float m = v.magnitude();
  // A ball at rest has zero length, and dividing by it would fill the direction with invalid
  // numbers.
  return m > 1e-6f ? v / m : engine::Vector3::zero();
}

bool Pallina::Attiva() const {
  const ControllerPingPong* c = controller.get();
  return c && c->TemplateAccettato();
}

void Pallina::Start() {
  if (!Attiva()) return;
  oldPosizione = transform().position();
  Servizio(engine::Random::value() > 0.5f ? Giocatore::BLU : Giocatore::ROSSO);
}

void Pallina::Servizio(Giocatore giocatore) {
  isServing = true;
  giocatoreCheServe = giocatore;
  if (engine::TrailRenderer* t = trailRenderer.get()) {
    t->emitting = false;
    t->Clear();
    engine::Ref<engine::TrailRenderer> trail = trailRenderer;
    // Emission resumes a frame later, after the jump to the serve position, so the trail does not
    // join the two places.
    PeltoFramework::InvokeNextFrame(this, [trail] {
      if (engine::TrailRenderer* tr = trail.get()) tr->emitting = true;
    });
  }
  // Cancelled before the ball is placed; a running arc would carry it away from the serve
  // position.
  PeltoTween::Cancella(&gameObject());
  tweenPallina = {};
  traiettoria = {};
  racchettaCheHaColpito = {};
  // Counts as a bounce, so Collisione lets the server's racket strike the hanging ball.
  ultimoCollisoreToccato = TipoCollisore::Tavolo;
  const engine::Transform* dove = giocatore == Giocatore::BLU ? posizioneServizioNord.get() : posizioneServizioSud.get();
  if (dove) transform().SetPosition(dove->position());
  // Reset after the jump, or the next step would read the jump as the ball's velocity.
  oldPosizione = transform().position();
}

void Pallina::FixedUpdate() {
  if (!Attiva()) return;
  // The last hitter's finger, moving sideways, bends the ball on its way.
  if (traiettoria && racchettaCheHaColpito && bezierPuntoFinale) {
    // The hitter is kept across the bounce, so the finger goes on bending the second arc as well;
    // the shift is added at each physics step.
    const float spin = racchettaCheHaColpito->parametri.spin * modificatoreSpin;
    bezierPuntoFinale->SetPosition(bezierPuntoFinale->position() + engine::Vector3(spin, 0, 0));
  }
  const engine::Vector3 qui = transform().position();
  velocita = qui - oldPosizione;
  direzione = Normalizzato(velocita);
  // A contact counts in the step it begins: among what the ball overlaps, the first tagged one it
  // did not overlap in the step before.
  std::vector<engine::Ref<engine::Collider>> toccati;
  engine::Collider* nuovo = nullptr;
  for (engine::Collider* col : engine::Physics::OverlapSphere(qui, raggioPallina, layerMaskCollisori.value)) {
    if (!col || !col->gameObject().GetComponent<Collisore>()) continue;
    toccati.emplace_back(col);
    // A collider still overlapped from the last step is no new contact, so a bounce is not
    // restarted while the ball leaves the table.
    const bool cera = std::any_of(toccatiPrima_.begin(), toccatiPrima_.end(),
                                  [col](const engine::Ref<engine::Collider>& r) { return r.get() == col; });
    if (!cera && !nuovo) nuovo = col;
  }
  oldColliderToccato = colliderToccato;
  colliderToccato = nuovo ? engine::Ref<engine::Collider>(nuovo) : (toccati.empty() ? engine::Ref<engine::Collider>() : toccati.front());
  toccatiPrima_ = std::move(toccati);
  if (nuovo) Collisione(nuovo->gameObject().GetComponent<Collisore>()->tipoCollisore);
  const bool sotto = transform().position().y < 0;
  if (engine::SpriteRenderer* s = spriteBordo.get()) s->sortingOrder = sotto ? kOrdineSottoBordo : kOrdineBordo;
  if (engine::SpriteRenderer* s = spriteInterno.get()) s->sortingOrder = sotto ? kOrdineSottoInterno : kOrdineInterno;
  oldPosizione = transform().position();
}

// Scales the shot around the middle of the receiver's half. With direzione 1, potenza 0.5,
// modificatoreDirezione 2 and modificatorePotenza 4, x is 1 * 2 * 0.85 = 1.7; for a shot towards
// -z at a centre of z = -3, z is -3 - 2 = -5. The centre's own x plays no part.
engine::Vector3 Pallina::FineColpo(const Racchetta& racchetta, const engine::Transform& centro, float avanti) const {
  const Racchetta::Parametri& p = racchetta.parametri;
  engine::Vector3 fine = centro.position();
  fine.x = p.direzione * modificatoreDirezione * PeltoFramework::Remap(p.potenza, 0, 1, 0.7f, 1);
  fine.z = centro.position().z + avanti * p.potenza * modificatorePotenza;
  return fine;
}

void Pallina::Collisione(TipoCollisore tipo) {
  if (!bezierPuntoIniziale || !bezierManigliaPuntoIniziale || !bezierManigliaPuntoFinale || !bezierPuntoFinale) return;
  const engine::Vector3 inizio = transform().position();
  engine::Vector3 fine;
  bool racchetta = false;
  switch (tipo) {
    case TipoCollisore::RacchettaNord:
    case TipoCollisore::RacchettaSud: {
      // Only a ball that has bounced (or the hanging serve) can be struck.
      if (ultimoCollisoreToccato != TipoCollisore::Tavolo) return;
      const bool nord = tipo == TipoCollisore::RacchettaNord;
      Racchetta* chi = nord ? racchettaNord.get() : racchettaSud.get();
      const engine::Transform* centro = nord ? puntoCentraleCampoSud.get() : puntoCentraleCampoNord.get();
      if (!chi || !centro) return;
      // Called before anything reads parametri, so any change it makes there applies to this shot.
      if (chi->CPU) chi->CPUCaso();
      racchettaCheHaColpito = engine::Ref<Racchetta>(chi);
      fine = FineColpo(*chi, *centro, nord ? -1.0f : 1.0f);
      // With a base of 0.8 s, a potenza of 1 gives 0.6 s. A table bounce leaves this value alone,
      // so its arc lasts as long as the shot before it.
      tempoAnimazione = tempoAnimazioneIniziale - kRiduzioneTempoPerPotenza * chi->parametri.potenza;
      racchetta = true;
      break;
    }
    case TipoCollisore::Tavolo:
      if (velocita.y > 0) return;  // a rising ball passes over the table
      // The bounce goes on along the direction of travel: with direzione.x 0.6 and a coefficient
      // of 5 it ends 3 further in x, and its end height is the start's plus coordinataPavimento.
      fine = inizio + engine::Vector3(direzione.x * coefficienteRimbalzo, coordinataPavimento,
                                      direzione.z * coefficienteRimbalzo);
      break;
  }
  ultimoCollisoreToccato = tipo;
  const engine::Vector3 a(inizio.x, 0, inizio.z), b(fine.x, 0, fine.z);
  // From z = -5 to z = 5 the first handle sits at -5 + 10 * 0.2 = -3 and the second right above or
  // below the end, so the ball comes in steeply there.
  engine::Vector3 manigliaInizio = a + (b - a) * kQuotaManiglia, manigliaFine = b;
  manigliaInizio.y = manigliaFine.y = altezzaArco;
  bezierPuntoIniziale->SetPosition(inizio);
  bezierManigliaPuntoIniziale->SetPosition(manigliaInizio);
  bezierManigliaPuntoFinale->SetPosition(manigliaFine);
  bezierPuntoFinale->SetPosition(fine);

  if (racchetta) isServing = false;
  if (VFXManager::IsCreato()) {
    const engine::Vector3 avanti = -Normalizzato(engine::Vector3(direzione.x, 0, direzione.z));
    VFXManager::Instance()->Esplosione(racchetta ? TipoImpatto::Direzione : TipoImpatto::RadialePiccolo, inizio,
                                       engine::Vector3::up(), avanti, engine::Color(0, 0, 0, 1), 0.3f, 10);
  }
  AudioManagerExtensionMethod::Play(suoniPallina, 1, 0.1f, 1);

  traiettoria = std::make_shared<CurvaBezier>(bezierPuntoIniziale.get(), bezierManigliaPuntoIniziale.get(),
                                              bezierManigliaPuntoFinale.get(), bezierPuntoFinale.get());
  // The old arc must go first; left running it would fight the new one and call PallinaCaduta in
  // mid-rally.
  PeltoTween::Cancella(&gameObject());
  tweenPallina = PeltoTween::Muovi(&gameObject(), std::shared_ptr<CurvaBezier>(traiettoria), tempoAnimazione)
                     ->SetCurvaAnimazione(curvaAnimazione)
                     ->SetRunOnFixedUpdate()
                     ->SetOnComplete([this] { PallinaCaduta(); })
                     ->SetOwner(this);
}

void Pallina::PallinaCaduta() {
  traiettoria = {};
  const Racchetta* chi = racchettaCheHaColpito.get();
  if (!chi) return;
  racchettaCheHaColpito = {};
  // After a bounce nobody returned, the hitter wins the point; a shot that missed the table loses it.
  Punto(ultimoCollisoreToccato == TipoCollisore::Tavolo ? chi->giocatore : MetodiStaticiCorbettoGames::Inverso(chi->giocatore));
}

void Pallina::Punto(Giocatore giocatore) {
  ControllerPingPong* c = controller.get();
  if (!c) return;
  c->AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  if (c->punteggioRosso >= c->punteggioPerVincere || c->punteggioBlu >= c->punteggioPerVincere) return;
  // At 1-0 the total is odd and the server stays; at 1-1 or 2-0 it is 2 and the serve passes over.
  if ((c->punteggioRosso + c->punteggioBlu) % 2 == 0) giocatoreCheServe = MetodiStaticiCorbettoGames::Inverso(giocatoreCheServe);
  PeltoTween::DelayedCall(&gameObject(), [this] { Servizio(giocatoreCheServe); }, kPausaServizio)->SetOwner(this);
}

void Pallina::Reflect(engine::Reflector<Pallina>& r) {
  ENGINE_FIELDS(r, tempoAnimazioneIniziale, bezierPuntoIniziale, bezierManigliaPuntoIniziale, bezierManigliaPuntoFinale,
                bezierPuntoFinale, raggioPallina, modificatoreDirezione, modificatoreSpin, modificatorePotenza,
                coefficienteRimbalzo, altezzaArco, curvaAnimazione, layerMaskCollisori, puntoCentraleCampoNord,
                puntoCentraleCampoSud, posizioneServizioNord, posizioneServizioSud, racchettaSud, racchettaNord,
                coordinataPavimento, trailRenderer, spriteBordo, spriteInterno, controller, suoniPallina);
  r.Method("Servizio", &Pallina::Servizio).Method("PallinaCaduta", &Pallina::PallinaCaduta);
}

}  // namespace Quorvane::Vessaros::PingPong

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PingPong::Pallina, engine::Component)
