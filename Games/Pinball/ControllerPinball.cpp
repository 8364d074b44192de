/*
 * Runs the pinball duel on top of the base level controller. Awake checks the whole template
 * first; Update, FixedUpdate and the flipper calls do nothing unless that check passed, which is
 * why FixedUpdate can index the flippers without testing again. Update sets gravity by the ball's
 * side and turns a crossed goal line into a point, and a point either ends the match or sends the
 * ball back to the centre. Touch bindings and the computer move the same flippers, the former by
 * index through Braccio.
 */
#include "Games/Pinball/ControllerPinball.h"

#include <string_view>

#include "Games/Pinball/BraccioPinball.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Pinball {

namespace {

bool Termina(std::string_view s, std::string_view fine) {
  // The length test comes first: with a shorter s the subtraction would wrap round and substr
  // would throw.
  return s.size() >= fine.size() && s.substr(s.size() - fine.size()) == fine;
}

// The first bad flipper binding among the touch areas, or empty: every PremiBraccio and
// LasciaBraccio call must name a flipper 0 to 3, and each flipper needs both.
std::string ErroreComandi(const engine::GameObject& radice) {
  bool premuto[4] = {}, lasciato[4] = {};
  for (const Touchable* t : radice.GetComponentsInChildren<Touchable>(true)) {
    const EventiTocco& e = t->eventiTocco;
    for (const EventoTocco* ev : {&e.onPress, &e.onEnter, &e.onKeep, &e.onExit, &e.onRelease, &e.onCancel}) {
      for (const engine::PersistentCall& pc : ev->persistentCalls) {
        const bool premi = Termina(pc.method, "PremiBraccio"), lascia = Termina(pc.method, "LasciaBraccio");
        if (!premi && !lascia) continue;
        // An argument that is not a number becomes -1 and so fails the range test below with the
        // same message.
        const int i = pc.argument.isNumber() ? pc.argument.asInt() : -1;
        if (i < 0 || i > 3)
          return t->gameObject().name + ": " + (premi ? "PremiBraccio" : "LasciaBraccio") + "(" +
                 pc.argument.asString() + ") names no flipper of bracciPinball (0 to 3)";
        (premi ? premuto : lasciato)[i] = true;
      }
    }
  }
  // Checked only after the full scan, since a flipper's press and release may sit on different
  // touch areas.
  for (int i = 0; i < 4; ++i) {
    if (!premuto[i]) return "bracciPinball[" + std::to_string(i) + "] has no PremiBraccio bound to a touch area";
    if (!lasciato[i]) return "bracciPinball[" + std::to_string(i) + "] has no LasciaBraccio bound to a touch area";
  }
  return {};
}

}  // namespace

// Each test relies on the ones before it: the count makes the indices valid, and a missing
// reference returns before anything reads through it.
std::string ControllerPinball::ErroreTemplate() const {
  if (bracciPinball.size() != 4) return "bracciPinball must hold 4 flippers, found " + std::to_string(bracciPinball.size());
  for (int i = 0; i < 4; ++i) {
    const std::string nome = "bracciPinball[" + std::to_string(i) + "]";
    const BraccioPinball* b = bracciPinball[static_cast<size_t>(i)].get();
    if (!b) return nome + " is missing";
    if (!b->vincolo) return nome + ".vincolo is missing";
    for (int j = 0; j < i; ++j)
      if (bracciPinball[static_cast<size_t>(j)].get() == b) return nome + " is the same flipper as bracciPinball[" + std::to_string(j) + "]";
  }
  // The computer picks blue's flipper by the ball's side.
  if (!(bracciPinball[2]->transform().position().x <= 0)) return "bracciPinball[2] must be blue's flipper at x <= 0";
  if (!(bracciPinball[3]->transform().position().x > 0)) return "bracciPinball[3] must be blue's flipper at x > 0";
  if (!pallina) return "pallina is missing";
  if (!limitePorta) return "limitePorta is missing";
  // Red's line is the mirror image: at 4, goals lie above 4 and below -4. At -1 a ball resting at
  // the centre would already count as a goal.
  if (!(limitePorta->position().y > 0)) return "limitePorta must lie above the centre line";
  if (!limiteCPU) return "limiteCPU is missing";
  if (!bumper) return "bumper is missing";
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  return ErroreComandi(gameObject());
}

void ControllerPinball::Awake() {
  if (RifiutaTemplate("ControllerPinball", ErroreTemplate())) return;
  ControllerLivello::Awake();
  posizionePallina = pallina->position();
  AppariBumper();
}

void ControllerPinball::Inizializza() {
  ControllerLivello::Inizializza();
  if (engine::Rigidbody2D* rb = pallina.get()) rb->SetIsKinematic(false);
}

void ControllerPinball::Update() {
  if (!TemplateAccettato()) return;
  engine::Rigidbody2D* rb = pallina.get();
  if (!rb) return;
  posizionePallina = rb->position();
  const engine::Vector2 p = posizionePallina;
  rb->gravityScale = p.y > 0 ? -2.0f : 2.0f;
  if (engine::Transform* ombra = ombraPallina.get()) {
    engine::Vector3 l = ombra->localPosition();
    // Maps a ball height of -5 to 5 onto a shadow offset of -0.2 to 0.2: at 2.5 the share is 0.75
    // and the offset 0.1.
    l.y = engine::Math::Lerp(-0.2f, 0.2f, (p.y + 5) / 10);
    ombra->SetLocalPosition(l);
  }
  if (!canTap) return;
  const float porta = limitePorta->position().y;
  if (p.y > porta) Punto(Giocatore::ROSSO);
  else if (p.y < -porta) Punto(Giocatore::BLU);
}

void ControllerPinball::FixedUpdate() {
  if (!TemplateAccettato() || !CPU || !canTap) return;
  const engine::Rigidbody2D* rb = pallina.get();
  if (!rb) return;
  const engine::Vector2 p = rb->position();
  const float linea = limiteCPU->position().y;
  // Between the line and 0.25 below it nothing changes, so a ball hovering there does not make the
  // flippers flutter. With the line at 2, they may rise above 2 and drop under 1.75.
  if (p.y > linea) {
    // The draw repeats at each step, so a strength of 0.25 raises the flipper after 4 steps on
    // average, not one time in four.
    if (engine::Random::value() < difficoltaCalcolata) bracciPinball[p.x > 0 ? 3 : 2]->AlzaBraccio();
  } else if (p.y < linea - 0.25f) {
    bracciPinball[2]->AbbassaBraccio();
    bracciPinball[3]->AbbassaBraccio();
  }
}

BraccioPinball* ControllerPinball::Braccio(int numeroBraccio) const {
  if (!TemplateAccettato() || numeroBraccio < 0 || numeroBraccio > 3) return nullptr;
  return bracciPinball[static_cast<size_t>(numeroBraccio)].get();
}

void ControllerPinball::PremiBraccio(int numeroBraccio) {
  if (BraccioPinball* b = Braccio(numeroBraccio)) b->AlzaBraccio();
}

void ControllerPinball::LasciaBraccio(int numeroBraccio) {
  if (BraccioPinball* b = Braccio(numeroBraccio)) b->AbbassaBraccio();
}

void ControllerPinball::AppariBumper() {
  if (!TemplateAccettato()) return;
  engine::Ref<engine::GameObject> b = bumper;
  PeltoTween::DelayedCall(&gameObject(), [b] {
    if (engine::GameObject* o = b.get()) TransizioneExtensionMethod::Appari(o);
  }, sogliaTimerBumper);
}

void ControllerPinball::Punto(Giocatore giocatore) {
  // A true result means the match was won, and the ball then stays put.
  if (!AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico)) ResettaPallina();
}

void ControllerPinball::ResettaPallina() {
  AudioManagerExtensionMethod::Play(suonoPerso);
  engine::Rigidbody2D* rb = pallina.get();
  if (!rb) return;
  if (auto* scia = rb->GetComponent<engine::TrailRenderer>()) {
    // Stopped and cleared before the jump, and resumed 0.1 s later, so the trail draws no streak
    // from the goal to the centre.
    scia->emitting = false;
    scia->Clear();
    engine::Ref<engine::TrailRenderer> s(scia);
    PeltoTween::DelayedCall(&gameObject(), [s] {
      if (engine::TrailRenderer* t = s.get()) t->emitting = true;
    }, 0.1f);
  }
  rb->SetVelocity({engine::Random::value() < 0.5f ? -1.0f : 1.0f, engine::Random::value() < 0.5f ? -1.0f : 1.0f});
  rb->SetPosition({0, 0});
}

void ControllerPinball::Reflect(engine::Reflector<ControllerPinball>& r) {
  ENGINE_FIELDS(r, bracciPinball, pallina, ombraPallina, limitePorta, bumper, sogliaTimerBumper, timerBumper, suonoPerso,
                limiteCPU);
  r.Method("PremiBraccio", &ControllerPinball::PremiBraccio)
      .Method("LasciaBraccio", &ControllerPinball::LasciaBraccio)
      .Method("AppariBumper", &ControllerPinball::AppariBumper)
      .Method("ResettaPallina", &ControllerPinball::ResettaPallina);
}

}  // namespace Quorvane::Vessaros::Pinball

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinball::ControllerPinball, Quorvane::Vessaros::ControllerLivello)
