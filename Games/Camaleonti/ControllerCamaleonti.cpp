/*
 * Runs the match between chameleon and dragonfly: it checks the setup, keeps the points and swaps
 * the roles. Awake prepares the scene, Inizializza opens input and starts the first entrance, and
 * later turns go through CambiaTurno into the Cambio coroutine. The chameleon reports its shots
 * through ColpoMancato and PrendiLibellula. `canTap` gates input in general and `canLick` the
 * shots alone, so the dragonfly's player gets a head start.
 */
#include "Games/Camaleonti/ControllerCamaleonti.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Camaleonti {

using engine::Vector3;

// Returns the first problem found, or an empty string when the setup is usable. The null checks
// come first because the later ones dereference these objects.
std::string ControllerCamaleonti::ErroreTemplate() const {
  if (!camaleonte) return "camaleonte is missing";
  if (!libellulaCamaleonte) return "libellulaCamaleonte is missing";
  if (!telecamera) return "telecamera is missing";
  if (!joystickRosso) return "joystickRosso is missing";
  if (!joystickBlu) return "joystickBlu is missing";
  if (tentativiMassimi < 1) return "tentativiMassimi must be at least 1, found " + std::to_string(tentativiMassimi);
  if (vitaIniziale < 1) return "vitaIniziale must be at least 1, found " + std::to_string(vitaIniziale);
  const Camaleonte& c = *camaleonte;
  // Written as a negated comparison so that NaN is refused too; Colpo divides by both durations.
  if (!(c.velocitaColpo > 0)) return "camaleonte.velocitaColpo must be above 0, found " + std::to_string(c.velocitaColpo);
  if (!(c.velocitaRitrarre > 0))
    return "camaleonte.velocitaRitrarre must be above 0, found " + std::to_string(c.velocitaRitrarre);
  if (!c.posizioneInizialeLingua || !c.posizioneFinaleLingua) return "camaleonte needs its tongue's base and end";
  // Works on a copy, so the check leaves the dragonfly's own box as it was.
  Box b = libellulaCamaleonte->areaMovimento;
  b.Aggiorna();
  if (!(b.width() > 0) || !(b.height() > 0)) return "libellulaCamaleonte.areaMovimento has no area";
  return {};
}

// Gives `x` at difficulty 0 and `y` at 1: an interval of (2, 0.5) at 0.5 gives 1.25.
float ControllerCamaleonti::PerForza(engine::Vector2 intervallo) const {
  return engine::Math::Lerp(intervallo.x, intervallo.y, difficoltaCalcolata);
}

void ControllerCamaleonti::Awake() {
  // Nothing below tests the required references again, so a refused setup must stop here.
  if (RifiutaTemplate("ControllerCamaleonti", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // Points work as lives: both sides start with `vitaIniziale` and each miss takes one.
  AumentaPunteggioGiocatore(Giocatore::ROSSO, vitaIniziale, false);
  AumentaPunteggioGiocatore(Giocatore::BLU, vitaIniziale, false);
  joystickRosso->DisattivaCompletamente();
  camaleonte->Prepara();
  if (PartiDaColorare* p = camaleonte->scriptColoraParti.get()) p->Colora(Giocatore::ROSSO);
  libellulaCamaleonte->AggiornaBox();
  AreaToccoPerTurno();
}

void ControllerCamaleonti::Inizializza() {
  ControllerLivello::Inizializza();
  canTap = inizializzato = true;
  StartCoroutine(Inizio());
}

engine::Routine ControllerCamaleonti::Inizio() {
  co_await engine::WaitForSeconds{1.5f};
  if (Camaleonte* c = camaleonte.get()) c->Entra();
  // Half a second covers the 0.3 s slide in before shots are allowed.
  co_await engine::WaitForSeconds{0.5f};
  if (Camaleonte* c = camaleonte.get()) c->canLick = true;
}

// Gives the stick of the player who is not the chameleon and so flies the dragonfly.
JoystickMobile* ControllerCamaleonti::PrendiJoystick() const {
  return turnoCamaleonte == Giocatore::ROSSO ? joystickBlu.get() : joystickRosso.get();
}

void ControllerCamaleonti::AreaToccoPerTurno() {
  // Against the computer only red taps: the tap area is off while the computer is the chameleon.
  if (Touchable* t = camaleonte->triggerTouchable.get())
    t->gameObject().SetActive(!CPU || turnoCamaleonte == Giocatore::ROSSO);
}

void ControllerCamaleonti::CambiaTurno() {
  // A single shot can ask for the change twice, from ColpoMancato and again at its end; the flag
  // lets only the first through.
  if (isCambiandoTurno || vinto) return;
  StartCoroutine(Cambio());
}

engine::Routine ControllerCamaleonti::Cambio() {
  isCambiandoTurno = true;
  canTap = false;
  // Must come before the roles swap, because PrendiJoystick would then return the other player's
  // stick.
  if (JoystickMobile* j = PrendiJoystick()) j->DisattivaCompletamente();
  turno = turno == 0 ? 1 : 0;
  turnoCamaleonte = MetodiStaticiCorbettoGames::Inverso(turnoCamaleonte);
  if (Touchable* t = camaleonte->triggerTouchable.get()) t->CancellaTuttiTocchi();
  AreaToccoPerTurno();
  camaleonte->Esci();
  co_await engine::WaitForSeconds{0.3f};

  // The 0.3 s wait matches the slide out, so the new colour is put on while the chameleon is away.
  if (PartiDaColorare* p = camaleonte->scriptColoraParti.get()) p->Colora(turnoCamaleonte);
  if (engine::Transform* t = telecamera.get())
    PeltoTween::RuotaZ(&t->gameObject(), t->localEulerAngles().z + 180, 0.5f);
  co_await engine::WaitForSeconds{0.5f};

  LibellulaCamaleonte* l = libellulaCamaleonte.get();
  const engine::GameObject* vista = l ? l->transizione.get() : nullptr;
  // A caught dragonfly has had its view hidden by PrendiLibellula and must reappear; after misses
  // it is still visible and is only moved.
  const bool nascosta = vista && !vista->activeSelf();
  if (l) l->TornaAlCentro();
  if (nascosta) TransizioneExtensionMethod::Appari(l->transizione.get());
  co_await engine::WaitForSeconds{0.3f};

  // The computer flies with no stick of its own.
  if (JoystickMobile* j = PrendiJoystick(); j && !(CPU && j == joystickBlu.get())) j->AttivaCompletamente();
  // Input opens 1.1 s into the change, but shots only at 3.1 s, after the waits below.
  canTap = true;
  co_await engine::WaitForSeconds{1.5f};
  if (Camaleonte* c = camaleonte.get()) c->Entra();
  co_await engine::WaitForSeconds{0.5f};
  if (Camaleonte* c = camaleonte.get()) c->canLick = true;
  // Cleared last, so no other change can start during the entrance.
  isCambiandoTurno = false;
}

void ControllerCamaleonti::ColpoMancato() {
  const Giocatore chi = turnoCamaleonte;
  const Giocatore altro = MetodiStaticiCorbettoGames::Inverso(chi);
  DiminuisciPunteggioGiocatore(chi, 1, false);
  if (GetPunteggioGiocatore(chi) > 0) return;
  // Running out in the first turn doesn't lose yet: the other side still gets its turn as
  // chameleon.
  if (turno == 0) {
    CambiaTurno();
    return;
  }
  // If the other side has 2 points left it wins; if it is at 0 as well, both receive
  // `tentativiMassimi` points and play goes on.
  if (GetPunteggioGiocatore(altro) != 0) {
    Vittoria(altro, 1);
    return;
  }
  AumentaPunteggioGiocatore(Giocatore::ROSSO, tentativiMassimi, false);
  AumentaPunteggioGiocatore(Giocatore::BLU, tentativiMassimi, false);
  CambiaTurno();
}

void ControllerCamaleonti::PrendiLibellula() {
  LibellulaCamaleonte* l = libellulaCamaleonte.get();
  const Camaleonte* c = camaleonte.get();
  if (!l || !c || !c->posizioneInizialeLingua) return;
  engine::Ref<engine::GameObject> vista(l->transizione.get());
  // Uses the same duration and curve as the tongue's return, so the dragonfly travels back with
  // it. No points change here.
  PeltoTween::Muovi(&l->gameObject(), c->posizioneInizialeLingua->position(), c->velocitaRitrarre)
      ->SetCurvaAnimazione(c->curvaRitrarre)
      ->SetOnComplete([vista] {
        if (engine::GameObject* g = vista.get()) TransizioneExtensionMethod::Scompari(g, true);
      });
}

void ControllerCamaleonti::Reflect(engine::Reflector<ControllerCamaleonti>& r) {
  ENGINE_FIELDS(r, tentativiMassimi, vitaIniziale, intervalloFrequenzaCPU, intervalloFrequenzaCPULibellula,
                intervalloPrecisioneCPU, camaleonte, libellulaCamaleonte, telecamera, joystickRosso, joystickBlu);
  r.Method("CambiaTurno", &ControllerCamaleonti::CambiaTurno)
      .Method("ColpoMancato", &ControllerCamaleonti::ColpoMancato)
      .Method("PrendiLibellula", &ControllerCamaleonti::PrendiLibellula);
}

}  // namespace Quorvane::Vessaros::Camaleonti

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Camaleonti::ControllerCamaleonti, Quorvane::Vessaros::ControllerLivello)
