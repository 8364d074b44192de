/*
 * Steers a fish each frame towards its heading or a nearby hook, and hands it to a tween once it
 * is caught. Resetta prepares a pooled fish for a new crossing. Update then picks the target,
 * turns, moves and adjusts the swing of the body and tail. Pescato sets isPescato, which stops
 * Update and further catches until the next Resetta, while the tween carries the fish to the rod
 * and scores.
 */
#include "Games/Fishing/Pesce.h"

#include <algorithm>
#include <cmath>

#include "Games/Fishing/CannaDaPesca.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Fishing {

namespace {
float Distanza2D(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void Pesce::Awake() {
  // Update overwrites both pendulum speeds, so the authored ones are kept here as the upper ends
  // of its remapping.
  if (Pendolo* p = pendoloCorpo.get()) velocitaPendoloCorpoIniziale = p->velocita;
  if (Pendolo* p = pendoloCoda.get()) velocitaPendoloCodaIniziale = p->velocita;
}

void Pesce::Resetta(engine::Vector3 d, engine::Vector3 morte) {
  direzione = d.x > 0 ? Direzione::Right : Direzione::Left;
  velocitaIdle = engine::Random::Range(velocitaIdleMinima, velocitaIdleMassima);
  isPescato = false;
  isAmmaliato = false;
  velocita = 0;
  velocitaInseguimento = 0;
  if (engine::Collider2D* c = collisore.get()) c->SetEnabled(true);
  direzioneIniziale = d;
  coordinataDiMorte = morte;
  // The fish must already stand at its entry point when this runs, or the first frame would
  // measure the jump from its old place as speed.
  posizioneLastFrame = transform().position();
}

std::optional<Giocatore> Pesce::Ammaliatore(float dRosso, float dBlu) const {
  if (dRosso > sogliaPresoDallaCanna && dBlu > sogliaPresoDallaCanna) return std::nullopt;
  return dBlu < dRosso ? Giocatore::BLU : Giocatore::ROSSO;
}

float Pesce::VelocitaInseguimento(float distanza) const {
  // With a reach of 1 and a top speed of 1, a distance of 0.6 gives 0.5, which Update adds to the
  // idle speed.
  return PeltoFramework::Remap(distanza, 0.2f, sogliaPresoDallaCanna, 0, velocitaInseguimentoMassima);
}

void Pesce::Update() {
  if (isPescato) return;
  const engine::Vector3 p = transform().position();
  const auto distanza = [&](const CannaDaPesca* c) {
    // A missing hook or one being cast counts as 1000 units away, which puts it beyond any
    // ordinary reach.
    if (!c || !c->amo || c->isLanciando) return 1000.0f;
    return Distanza2D(p, c->amo->transform().position());
  };
  const float dRosso = distanza(cannaDaPescaRossa.get());
  const float dBlu = distanza(cannaDaPescaBlu.get());
  engine::Vector3 verso = direzioneIniziale;
  const std::optional<Giocatore> chi = Ammaliatore(dRosso, dBlu);
  if (!chi) {
    isAmmaliato = false;
    velocitaInseguimento = 0;
  } else {
    isAmmaliato = true;
    ammaliatore = *chi;
    const CannaDaPesca* c = ammaliatore == Giocatore::BLU ? cannaDaPescaBlu.get() : cannaDaPescaRossa.get();
    verso = c->amo->transform().position() - p;
    verso.z = 0;
    velocitaInseguimento = VelocitaInseguimento(ammaliatore == Giocatore::BLU ? dBlu : dRosso);
  }
  const float dt = engine::Time::deltaTime();
  // A fish exactly on the hook has no direction to turn to and keeps its rotation.
  if (verso.sqrMagnitude() > 1e-8f) {
    // The up axis turned towards the target along the shorter arc, by a share of the angle.
    const engine::Vector3 su = transform().up();
    const float ora = std::atan2(-su.x, su.y), meta = std::atan2(-verso.x, verso.y);
    // The remainder wraps the difference into half a turn either way: from 170 to -170 degrees the
    // turn is 20, not -340. Clamping the share to 1 keeps a long frame from overshooting the
    // target.
    const float passo = std::remainder(meta - ora, 6.2831853f) * std::clamp(dt * velocitaLerpRotazione, 0.0f, 1.0f);
    transform().SetEulerAngles({0, 0, (ora + passo) * 57.2957795f});
  }
  // Movement follows the fish's own up axis after the turn, not the line to the target, so it
  // swims in a curve.
  transform().SetPosition(p + transform().up() * ((velocitaIdle + velocitaInseguimento) * dt));
  const engine::Vector3 ora = transform().position();
  velocita = Distanza2D(ora, posizioneLastFrame);
  posizioneLastFrame = ora;
  if (Pendolo* c = pendoloCorpo.get())
    c->velocita = PeltoFramework::Remap(velocita, 0, velocitaMassimaAnimazionePendolo, velocitaPendoloCorpoMinima, velocitaPendoloCorpoIniziale);
  if (Pendolo* c = pendoloCoda.get())
    c->velocita = PeltoFramework::Remap(velocita, 0, velocitaMassimaAnimazionePendolo, velocitaPendoloCodaMinima, velocitaPendoloCodaIniziale);
  const engine::Vector3 morte = coordinataDiMorte;
  if ((direzione == Direzione::Left && ora.x < morte.x) || (direzione == Direzione::Right && ora.x > morte.x))
    gameObject().SetActive(false);
}

void Pesce::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (isPescato) return;
  if (altro.CompareTag("Rosso")) Pescato(Giocatore::ROSSO);
  else if (altro.CompareTag("Blu")) Pescato(Giocatore::BLU);
}

void Pesce::Pescato(Giocatore giocatore) {
  isPescato = true;
  if (engine::Collider2D* c = collisore.get()) c->SetEnabled(false);
  AudioManagerExtensionMethod::Play(suonoPreso, 1, 0.1f, 1, 0, false, true);
  PeltoTween::Punch(&gameObject(), 1.2f, 1.0f, 0.3f);
  CannaDaPesca* canna = giocatore == Giocatore::ROSSO ? cannaDaPescaRossa.get() : cannaDaPescaBlu.get();
  engine::Vector3 meta = transform().position();
  // Only y is taken from the rod, so the fish goes straight to the edge in its own column. Without
  // a rod it stays where it is.
  if (canna && canna->curvaFilo.puntoInizialeTransform) meta.y = canna->curvaFilo.puntoInizialeTransform->position().y;
  // The tween ends 1.2 seconds later, so the rod is held as a Ref and checked again before it
  // scores.
  engine::Ref<CannaDaPesca> ref(canna);
  PeltoTween::Muovi(&gameObject(), meta, 1)
      ->SetDelay(0.2f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::Logaritmica)
      ->SetOnComplete([this, ref] {
        if (CannaDaPesca* c = ref.get()) c->Punto();
        gameObject().SetActive(false);
      });
}

void Pesce::Reflect(engine::Reflector<Pesce>& r) {
  ENGINE_FIELDS(r, velocitaIdle, velocitaIdleMinima, velocitaIdleMassima, velocitaInseguimentoMassima,
                velocitaLerpRotazione, sogliaPresoDallaCanna, direzioneIniziale, pendoloCorpo, pendoloCoda,
                velocitaMassimaAnimazionePendolo, velocitaPendoloCorpoMinima, velocitaPendoloCodaMinima, suonoPreso,
                cannaDaPescaRossa, cannaDaPescaBlu, collisore);
}

}  // namespace Quorvane::Vessaros::Fishing

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fishing::Pesce, engine::Component)
