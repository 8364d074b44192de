/*
 * Drives the rounds of the duel and tells both snakes when to stop and start. Awake refuses a
 * faulty template and holds the body pieces still, Inizializza releases them, and Punto, called
 * from a head's trigger, closes the round and schedules Resetta for the next one. The inherited
 * canTap is the switch shared with the snakes: while it is false, neither the clock here nor the
 * heads there advance.
 */
#include "Games/Snake/ControllerSnake.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Snake {

// Returns the first problem found, or an empty string for an acceptable template. Each reference
// is tested before anything is read through it, so the order of the checks inside the snake loop
// matters.
std::string ControllerSnake::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  for (auto [nome, ref] : {std::pair{"limiteDestro", &limiteDestro}, std::pair{"limiteSinistro", &limiteSinistro},
                           std::pair{"limiteAlto", &limiteAlto}, std::pair{"limiteBasso", &limiteBasso}})
    if (!ref->get()) return std::string(nome) + " is missing";
  // The negated comparisons also turn down NaN, which a plain s.x <= 0 test would let through.
  for (auto [nome, s] : {std::pair{"sogliaAzioneEasy", sogliaAzioneEasy}, std::pair{"sogliaAzioneMedium", sogliaAzioneMedium},
                         std::pair{"sogliaAzioneHard", sogliaAzioneHard}})
    if (!(s.x > 0) || !(s.y >= s.x))
      return std::string(nome) + " must be a range of seconds above 0, found (" + std::to_string(s.x) + ", " +
             std::to_string(s.y) + ")";
  for (auto [nome, ref] : {std::pair{"serpenteRosso", &serpenteRosso}, std::pair{"serpenteBlu", &serpenteBlu}}) {
    const Snake* s = ref->get();
    const std::string n(nome);
    if (!s) return n + " is missing";
    if (!s->joystick) return n + ".joystick is missing";
    if (!s->poolCorpo) return n + ".poolCorpo is missing";
    if (s->listaPezziAggiunti.empty() || !s->listaPezziAggiunti.front())
      return n + ".listaPezziAggiunti must hold the neck (its first piece)";
    if (!(s->sogliaSecondiNuovoPezzo > 0))
      return n + ".sogliaSecondiNuovoPezzo must be above 0, found " + std::to_string(s->sogliaSecondiNuovoPezzo);
  }
  return {};
}

void ControllerSnake::Awake() {
  // Leaving here matters: the lines below use both snakes without a null check.
  if (RifiutaTemplate("ControllerSnake", ErroreTemplate())) return;
  ControllerLivello::Awake();
  serpenteRosso->Fermo();
  serpenteBlu->Fermo();
}

void ControllerSnake::Inizializza() {
  ControllerLivello::Inizializza();
  serpenteRosso->Avvia();
  serpenteBlu->Avvia();
  serpenteRosso->CompariPrimiPezzi();
  serpenteBlu->CompariPrimiPezzi();
}

// Any setting other than Medium or Hard gets the Easy range.
engine::Vector2 ControllerSnake::SogliaAzione() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Medium: return sogliaAzioneMedium;
    case Difficolta::Hard: return sogliaAzioneHard;
    default: return sogliaAzioneEasy;
  }
}

void ControllerSnake::FixedUpdate() {
  if (!TemplateAccettato() || !canTap) return;
  timerSuono += engine::Time::fixedDeltaTime();
  if (timerSuono > 1) {
    tic = !tic;
    AudioManagerExtensionMethod::Play(suonoTempo, tic ? 1.0f : 0.9f, 0, 1, 0, false, true);
    timerSuono = 0;
  }
}

// On a draw giocatore is ignored and both snakes fade; otherwise it names the scorer, so the other
// snake fades.
void ControllerSnake::Punto(Giocatore giocatore, bool pareggio) {
  serpenteRosso->Fermo();
  serpenteBlu->Fermo();
  canTap = false;
  if (pareggio) {
    serpenteRosso->FadeOut();
    serpenteBlu->FadeOut();
  } else {
    (giocatore == Giocatore::BLU ? serpenteRosso : serpenteBlu)->FadeOut();
    AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 1.5f, TipoCalcoloDifficolta::Elastico);
  }
  if (vinto) return;
  // With ten blue pieces the pause is 10 * 0.05 + 0.5 = 1 second, while a fading blue neck, the
  // last to go, is done after 10 * 0.05 + 0.1 = 0.6 seconds.
  const float attesa = static_cast<float>(serpenteBlu->listaPezziAggiunti.size()) * 0.05f + 0.5f;
  // The delayed call goes through a Ref and does nothing if it no longer resolves to a controller.
  engine::Ref<ControllerSnake> self(this);
  PeltoTween::DelayedCall(&gameObject(), [self] {
    if (ControllerSnake* c = self.get()) c->Resetta();
  }, attesa);
}

void ControllerSnake::Resetta() {
  canTap = true;
  serpenteRosso->Resetta();
  serpenteBlu->Resetta();
  timerSuono = 0;
}

void ControllerSnake::Reflect(engine::Reflector<ControllerSnake>& r) {
  ENGINE_FIELDS(r, suonoTempo, sogliaAzioneEasy, sogliaAzioneMedium, sogliaAzioneHard, larghezzaTeletrasporto,
                limiteDestro, limiteSinistro, limiteAlto, limiteBasso, serpenteRosso, serpenteBlu);
  r.Method("Resetta", &ControllerSnake::Resetta);
}

}  // namespace Quorvane::Vessaros::Snake

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Snake::ControllerSnake, Quorvane::Vessaros::ControllerLivello)
