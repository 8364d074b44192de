/*
 * Switches a character between its two roles, tracks whether a thief is lit, and steers the
 * character when the computer plays it. ImpostaPersonaggio resets position, props, sprites, speeds
 * and light flags; the trigger callbacks then change those flags and, through Scoperto and
 * Nascosto, the runner's speeds. For a computer player, FixedUpdate calls PassoCPU, which lets the
 * current role's step set direzioneFuga and sends a smoothed copy of it to the runner. Awake must
 * store the start position and the beam's local position before a role is put on, because both are
 * read back later.
 */
#include "Games/GuardieLadri/PersonaggioGuardieLadri.h"

#include <algorithm>

#include "Games/GuardieLadri/ControllerGuardieLadri.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/CopiaAttributi.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::GuardieLadri {

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// A missing Transform gives null as a missing collider does, so callers need a single check.
engine::Collider2D* ColliderDi(engine::Transform* t) {
  return t ? t->gameObject().GetComponent<engine::Collider2D>() : nullptr;
}

}  // namespace

Giocatore PersonaggioGuardieLadri::giocatore() const {
  const Personaggio* p = personaggio.get();
  // Without a runner the owner counts as red, so scoring and capture still have a player to name.
  return p ? p->giocatore : Giocatore::ROSSO;
}

Vector2 PersonaggioGuardieLadri::Posizione2D() const { return XY(transform().position()); }

void PersonaggioGuardieLadri::Awake() {
  // A refused game only waits to be closed.
  if (const ControllerGuardieLadri* c = controller.get(); !c || !c->TemplateAccettato()) return;
  // Input goes off before the role is put on, so the body is already kinematic and its collider
  // disabled when it is moved to the start.
  SetCanTap(false);
  posizioneIniziale = transform().position();
  if (engine::Transform* f = fascioLuce.get()) posizioneLocaleFascio = f->localPosition();
  ImpostaPersonaggio(ruolo);
}

// ---- roles ----

void PersonaggioGuardieLadri::ScalaOggetto(engine::Transform* t, float scala) {
  // Cancelling similar tweens keeps a quick change of role from leaving two scalings at work on
  // the same object.
  if (t) PeltoTween::Scala(&t->gameObject(), scala, 0.1f)->SetCancellaTweenSimili(true);
}

// Tells the character's own beam from the other one, so that a thief is not lit by a collider
// under its own fascioLuce.
bool PersonaggioGuardieLadri::IsFascioMio(const engine::Collider2D& c) const {
  const engine::Transform* f = fascioLuce.get();
  return f && c.transform().IsChildOf(f);
}

// The beam's trigger exists only while the torch is out: it comes on when the torch has grown
// (a shape of no size is not a shape) and goes off at once when the torch is put away.
void PersonaggioGuardieLadri::AccendiFascio() {
  engine::Collider2D* c = ColliderDi(fascioLuce.get());
  if (!c) return;
  c->SetEnabled(false);
  engine::Transform* t = torcia.get();
  if (!IsGuardia() || !t) return;
  // The callback runs after the 0.1 s of growth, when either object may be gone or the role
  // changed; it therefore holds Refs, not raw pointers, and checks the role again.
  engine::Ref<engine::Collider2D> ref(c);
  engine::Ref<PersonaggioGuardieLadri> self(this);
  PeltoTween::Scala(&t->gameObject(), 1.4f, 0.1f)->SetCancellaTweenSimili(true)->SetOnComplete([ref, self] {
    PersonaggioGuardieLadri* p = self.get();
    if (engine::Collider2D* k = ref.get(); k && p && p->IsGuardia()) k->SetEnabled(true);
  });
}

void PersonaggioGuardieLadri::ImpostaPersonaggio(TipoGuardieLadri nuovoRuolo) {
  // The role is stored first because IsGuardia, AccendiFascio and Nascosto below all read it.
  ruolo = nuovoRuolo;
  timerPosizioneRandom = 0;
  if (engine::Rigidbody2D* rb = GetComponent<engine::Rigidbody2D>()) {
    // Clearing the velocity keeps the movement of the previous round from carrying on after the
    // return to the start.
    rb->SetVelocity(Vector2::zero());
    rb->SetPosition(XY(posizioneIniziale));
  }
  transform().SetPosition(posizioneIniziale);
  const bool guardia = IsGuardia();
  if (guardia)
    if (ControllerGuardieLadri* c = controller.get()) c->ImpostaOstacoli(torcia.get());
  if (engine::Transform* b = braccio.get()) b->SetLocalEulerAngles(guardia ? Vector3(0, 0, 0) : Vector3(180, 0, 0));
  if (engine::SpriteRenderer* h = rendererCappello.get()) {
    h->sprite = guardia ? cappelloGuardia : cappelloLadro;
    h->transform().SetLocalPosition(guardia ? Vector3(0, 2.65f, 0) : Vector3(0, 0.06f, 0));
  }
  for (const auto& m : rendererManiche)
    if (engine::SpriteRenderer* s = m.get()) s->sprite = guardia ? manicaGuardia : manicaLadro;
  ScalaOggetto(saccoSoldi.get(), guardia ? 0.0f : 1.4f);
  // Only the thief's torch is scaled here; the guard's is grown by AccendiFascio, which needs the
  // end of that tween to enable the beam's collider.
  if (!guardia) ScalaOggetto(torcia.get(), 0);
  AccendiFascio();
  if (CopiaAttributi* copia = scriptCopiaAttributi.get())
    copia->target = guardia ? attaccoBraccioGuardia : attaccoBraccioLadro;
  const engine::Color colore = guardia ? coloreGuardia : coloreLadro;
  for (const auto* r : {&rendererCappello, &rendererBraccioDestro, &rendererBraccioSinistro, &rendererBusto,
                        &rendererGambaDestra, &rendererGambaSinistra})
    if (engine::SpriteRenderer* s = r->get()) s->color = colore;
  if (Personaggio* p = personaggio.get()) {
    p->velocitaMassima = guardia ? velocitaMassimaGuardia : velocitaMassimaLadro;
    p->velocitaCorsa = guardia ? velocitaGuardia : velocitaLadro;
  }
  // Both flags are cleared before Nascosto, so a thief who was lit when the last round ended
  // starts at full speed.
  isColpitoDalFascio = false;
  isInOmbra = false;
  // For a guard this only stops the sweat and fades the trembling sound; the speeds set above stay
  // as they are.
  Nascosto();
}

void PersonaggioGuardieLadri::SetCanTap(bool valore) {
  if (ControllerGuardieLadri* c = controller.get()) c->canTap = valore;
  Personaggio* p = personaggio.get();
  if (p) p->SetEnabled(valore);
  if (engine::Collider2D* c = GetComponent<engine::Collider2D>()) c->SetEnabled(valore);
  if (engine::Rigidbody2D* rb = GetComponent<engine::Rigidbody2D>()) {
    rb->bodyType = valore ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Kinematic;
    rb->SetVelocity(Vector2::zero());
  }
  // The velocity is already zero; this clears the running flag so that the runner goes back to its
  // idle clip.
  if (p) p->Fermati();
}

// ---- light and shadow ----

void PersonaggioGuardieLadri::Scoperto() {
  // Starting from 1 makes the next lit step of the computer thief pass its one-second threshold,
  // so it picks a side at once instead of waiting a second.
  timerDecisione = 1;
  if (engine::ParticleSystem* g = gocceSudore.get()) g->Play();
  if (engine::AudioSource* t = tremolio.get()) PeltoTween::Audio(t, 0.2f, 1)->SetCancellaTweenSimili(true);
  if (Personaggio* p = personaggio.get()) {
    // The reduced values come from the role's base values, not the current ones, so repeated calls
    // do not slow the thief further: by default 800 becomes 320 and the cap of 10 becomes 4.
    p->velocitaCorsa = velocitaLadro * 0.4f;
    p->velocitaMassima = velocitaMassimaLadro * 0.4f;
  }
}

void PersonaggioGuardieLadri::Nascosto() {
  if (engine::ParticleSystem* g = gocceSudore.get()) g->Stop();
  if (engine::AudioSource* t = tremolio.get()) PeltoTween::Audio(t, 0, 0.75f)->SetCancellaTweenSimili(true);
  // A guard never gets the thief's speeds, even though ImpostaPersonaggio calls this for both
  // roles.
  if (IsLadro())
    if (Personaggio* p = personaggio.get()) {
      p->velocitaCorsa = velocitaLadro;
      p->velocitaMassima = velocitaMassimaLadro;
    }
}

void PersonaggioGuardieLadri::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsLadro()) return;
  const std::string& tag = other.gameObject().tag;
  if (tag == "Proiettile") {
    // Beam and shadow are tracked separately because they can be entered in either order; the
    // thief is slowed only while lit and not in shadow.
    isInOmbra = true;
    if (isColpitoDalFascio) Nascosto();
  } else if (tag == "Porta" && !IsFascioMio(other)) {
    // The beam is recorded even in shadow, so that leaving the shadow later can still call
    // Scoperto.
    isColpitoDalFascio = true;
    if (!isInOmbra) Scoperto();
  } else if (tag == "Palla") {
    PrendiSoldi(other, 1);
  } else if (tag == "Muro") {
    PrendiSoldi(other, 3);
  }
}

void PersonaggioGuardieLadri::OnTriggerExit2D(engine::Collider2D& other) {
  if (!IsLadro()) return;
  const std::string& tag = other.gameObject().tag;
  if (tag == "Proiettile") {
    isInOmbra = false;
    // The beam may have arrived while the thief was in shadow; its effect starts here.
    if (isColpitoDalFascio) Scoperto();
  } else if (tag == "Porta" && !IsFascioMio(other)) {
    isColpitoDalFascio = false;
    Nascosto();
  }
}

// ---- pickups and capture ----

void PersonaggioGuardieLadri::PrendiSoldi(engine::Collider2D& soldi, int punti) {
  // A successful pickup restarts the computer's waiting time.
  timerTentaDiPrendereMoneta = 0;
  // The collider goes off before the disappearing effect starts, so the same pickup cannot score
  // again while it is still visible.
  soldi.SetEnabled(false);
  TransizioneExtensionMethod::Scompari(&soldi.gameObject(), true);
  if (ControllerGuardieLadri* c = controller.get())
    c->AumentaPunteggioGiocatore(giocatore(), punti, false, nullptr, 0, TipoCalcoloDifficolta::Nessuno);
  AudioManagerExtensionMethod::Play(suonoMonetaPresa, 1, 0, 1, 0, false, true);
}

void PersonaggioGuardieLadri::OnCollisionEnter2D(engine::Collision2D& collision) {
  // Only the thief's side handles the contact, so a touch between the two characters is not
  // reported as two captures.
  if (!IsLadro() || !collision.gameObject || collision.gameObject->tag != "Player") return;
  ControllerGuardieLadri* c = controller.get();
  // The controller decides whether the capture counts; if it answers false, there is neither
  // effect nor sound.
  if (!c || !c->GiocatoreCatturato(giocatore())) return;
  // Without a contact point the effect appears at the thief's own position.
  const Vector2 punto = collision.contactCount > 0 ? collision.GetContact(0).point : Posizione2D();
  if (VFXManager* vfx = VFXManager::Instance())
    vfx->EsplosioneFrontView(TipoImpatto::Radiale, Vector3(punto.x, punto.y, 0), 1, 201);
  AudioManagerExtensionMethod::Play(c->suonoCatturato);
}

// ---- per frame ----

void PersonaggioGuardieLadri::Update() {
  // The stored local position is written back each frame, so a shift of the beam relative to its
  // parent does not last.
  if (engine::Transform* f = fascioLuce.get()) f->SetLocalPosition(posizioneLocaleFascio);
}

void PersonaggioGuardieLadri::FixedUpdate() {
  const ControllerGuardieLadri* c = controller.get();
  if (CPU && c && c->canTap && c->TemplateAccettato()) PassoCPU(engine::Time::deltaTime());
}

// ---- the computer player ----

void PersonaggioGuardieLadri::PassoCPU(float dt) {
  ControllerGuardieLadri* c = controller.get();
  if (!c) return;
  if (timerTentaDiPrendereMoneta > tempoMassimoPerRaccogliereMoneta) {
    monetaPiuVicina = engine::Ref<engine::GameObject>(c->PrendiNuovaMoneta(c->PrendiMonetaPiuVicina(transform().position())));
    timerTentaDiPrendereMoneta = 0;
  } else {
    monetaPiuVicina = engine::Ref<engine::GameObject>(c->PrendiMonetaPiuVicina(transform().position()));
  }
  if (IsLadro()) PassoLadroCPU(dt);
  else PassoGuardiaCPU(dt);
  const Vector2 voluta = direzioneVoluta;
  // At a step of 0.02 s the factor is 0.5: from 0 toward 1 the steering goes 0.5, 0.75, 0.875. The
  // clamp stops it from overshooting when a step is longer than 0.04 s.
  direzioneVoluta = voluta + (static_cast<Vector2>(direzioneFuga) - voluta) * std::clamp(dt * 25.0f, 0.0f, 1.0f);
  if (Personaggio* p = personaggio.get()) p->Corri(direzioneVoluta);
}

float PersonaggioGuardieLadri::PortataRaggio(Vector2 verso) const {
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(Posizione2D(), verso, kLunghezzaRaggio, raycastLayerMask);
  return hit ? Vector2::Distance(hit.point, Posizione2D()) : kLunghezzaRaggio;
}

void PersonaggioGuardieLadri::PassoLadroCPU(float dt) {
  const ControllerGuardieLadri* c = controller.get();
  const PersonaggioGuardieLadri* rosso = c ? c->personaggioRosso.get() : nullptr;
  if (!rosso) return;
  const Vector2 qui = Posizione2D();
  // Nearness to the guard is tested first, so it outweighs both the light and the coins. With the
  // guard at (0, 0) and the thief at (0, 2), the distance 2 is below 3 and the flight direction is
  // (0, 1).
  if (Vector2::Distance(rosso->Posizione2D(), qui) < sogliaFugaDallaGuardia) {
    stato = Stato::FugaDallaGuardia;
    direzioneFuga = (qui - rosso->Posizione2D()).normalized();
  } else if (!isColpitoDalFascio || isInOmbra) {
    stato = Stato::RaccoltaMonete;
    timerTentaDiPrendereMoneta += dt;
    if (const engine::GameObject* m = monetaPiuVicina.get())
      direzioneFuga = (XY(m->transform().position()) - qui).normalized();
  } else {
    // Between decisions direzioneFuga is left alone, so the thief keeps to the chosen side for
    // about a second instead of wavering at each step.
    timerDecisione += dt;
    if (timerDecisione > 1) {
      timerDecisione = 0;
      stato = Stato::FugaDalFascio;
      const engine::Transform* fascio = rosso->fascioLuce.get();
      const Vector2 r = fascio ? XY(fascio->right()).normalized() : Vector2::right();
      // If the rays reach 12 along r and 20 along -r, the thief takes -r; a tie also goes to -r.
      direzioneFuga = PortataRaggio(r) > PortataRaggio(-r) ? r : -r;
    }
  }
}

Vector2 PersonaggioGuardieLadri::VettoreInseguimento() const {
  const ControllerGuardieLadri* c = controller.get();
  const PersonaggioGuardieLadri* rosso = c ? c->personaggioRosso.get() : nullptr;
  if (!rosso) return Vector2::zero();
  const Vector3 meta = rosso->transform().position() - rosso->transform().forward();
  // The length of the vector sets the strength of the push: at difficoltaCalcolata 0.5 a guard
  // with the default force of 400 is pushed with 400 x 0.5 x 1.5 = 300.
  return (XY(meta) - Posizione2D()).normalized() * c->difficoltaCalcolata;
}

void PersonaggioGuardieLadri::PassoGuardiaCPU(float dt) {
  // Within a period a chase is aimed afresh at each step, while a wandering direction is held. The
  // threshold is 3 s until the first draw.
  if (timerPosizioneRandom < sogliaTimerRandom) {
    timerPosizioneRandom += dt;
    if (insegui) direzioneFuga = VettoreInseguimento();
    return;
  }
  timerPosizioneRandom = 0;
  sogliaTimerRandom = engine::Random::Range(0.5f, 1.5f);
  insegui = !insegui;
  // This draw sets only the opening direction: a chase replaces it on the next step, while a
  // period without chase keeps it, even when it points at red. The random vector loses its z, so
  // its push may be weaker than full.
  if (engine::Random::value() < 0.5f) direzioneFuga = XY(engine::Random::insideUnitSphere());
  else direzioneFuga = VettoreInseguimento();
}

void PersonaggioGuardieLadri::Reflect(engine::Reflector<PersonaggioGuardieLadri>& r) {
  ENGINE_FIELDS(r, ruolo, personaggio, CPU, velocitaMassimaLadro, velocitaLadro, velocitaMassimaGuardia,
                velocitaGuardia, sogliaFugaDallaGuardia, raycastLayerMask, controller, braccio, rendererCappello,
                rendererBraccioDestro, rendererBraccioSinistro, rendererBusto, rendererGambaDestra,
                rendererGambaSinistra, rendererManiche, cappelloLadro, cappelloGuardia, manicaLadro, manicaGuardia,
                coloreLadro, coloreGuardia, attaccoBraccioGuardia, attaccoBraccioLadro, scriptCopiaAttributi,
                fascioLuce, torcia, saccoSoldi, gocceSudore, tremolio, suonoMonetaPresa,
                tempoMassimoPerRaccogliereMoneta);
  // The two role setters without arguments are registered, so a role can be put on by name without
  // passing an enum value.
  r.Method("ImpostaPersonaggioGuardia", &PersonaggioGuardieLadri::ImpostaPersonaggioGuardia)
      .Method("ImpostaPersonaggioLadro", &PersonaggioGuardieLadri::ImpostaPersonaggioLadro)
      .Method("SetCanTap", &PersonaggioGuardieLadri::SetCanTap)
      .Method("Nascosto", &PersonaggioGuardieLadri::Nascosto)
      .Method("Scoperto", &PersonaggioGuardieLadri::Scoperto);
}

}  // namespace Quorvane::Vessaros::GuardieLadri

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::GuardieLadri::PersonaggioGuardieLadri, engine::Component)
