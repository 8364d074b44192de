/*
 * Checks the template, deals out the lives and drives the wheels' shared speed and the power-up's
 * timing. Awake validates first; Update and SpawnaPowerUp do nothing on a refused template, which
 * is why they can use the references without null checks. Speed changes run as tweens that write
 * velocitaGirandole, and Update copies that value to both wheels each frame.
 */
#include "Games/Fireworks/ControllerFireworks.h"

#include <cmath>

#include "Games/Fireworks/DragoCinese.h"
#include "Games/Fireworks/FireworkPowerUp.h"
#include "Games/Fireworks/GirandolaRazzi.h"
#include "Games/Fireworks/Razzo.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Fireworks {

namespace {

// Returns the first fault as text, or an empty string for a usable wheel. The reference itself is
// tested first because the later checks read through it.
std::string ErroreRuota(const char* nome, const engine::Ref<GirandolaRazzi>& ref, Giocatore atteso) {
  const std::string n = nome;
  const GirandolaRazzi* w = ref.get();
  if (!w) return n + " is missing";
  if (w->giocatore != atteso) return n + ".giocatore is the wrong player";
  if (!w->girandola) return n + ".girandola is missing";
  if (!w->incavo) return n + ".incavo is missing";
  if (!w->razzo) return n + ".razzo is missing";
  if (!w->drago) return n + ".drago is missing";
  if (!w->posizioneDragoSpawn || !w->posizioneDragoDisattivato)
    return n + " needs posizioneDragoSpawn and posizioneDragoDisattivato";
  return {};
}

}  // namespace

std::string ControllerFireworks::ErroreTemplate() const {
  if (std::string e = ErroreRuota("girandolaRossa", girandolaRossa, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreRuota("girandolaBlu", girandolaBlu, Giocatore::BLU); !e.empty()) return e;
  if (!powerUp) return "powerUp is missing";
  // Written as a negation so that NaN is refused too; Update divides by this value in fmod.
  if (!(sogliaCambioVelocita > 0)) return "sogliaCambioVelocita must be above 0";
  if (velocitaCasualiGirandole.empty()) return "velocitaCasualiGirandole is empty";
  if (viteIniziali < 1) return "viteIniziali must be at least 1";
  return {};
}

void ControllerFireworks::Awake() {
  // A refused template stops here, before the wheels are touched and before the base class's Awake
  // runs.
  if (RifiutaTemplate("ControllerFireworks", ErroreTemplate())) return;
  girandolaRossa->controllerFireworks = engine::Ref<ControllerFireworks>(this);
  girandolaBlu->controllerFireworks = engine::Ref<ControllerFireworks>(this);
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  // Overwrites the authored speed, so the wheels start at rest and the tween below brings them up.
  velocitaGirandole = 0;
  punteggioRosso = punteggioBlu = viteIniziali;
  if (Controller* c = controller.get()) {
    c->Punto(Giocatore::ROSSO, punteggioRosso, true);
    c->Punto(Giocatore::BLU, punteggioBlu, true);
  }
  if (CPU) girandolaBlu->InizializzaCPU();
  ApplicaRotazione();
  PortaVelocita(0, 800, 2);
}

void ControllerFireworks::PortaVelocita(float da, float a, float secondi) {
  // The tween only changes the shared value; the wheels see it at the next ApplicaRotazione.
  PeltoTween::Valore(&gameObject(), da, a, secondi)->SetOnUpdate([this](float v) { velocitaGirandole = v; });
}

void ControllerFireworks::Update() {
  if (!TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  FireworkPowerUp& p = *powerUp;
  timerVelocita += dt;
  // The timer stands still while the power-up can be taken, but runs during its 0.3 s of growth,
  // when isAttivo is still false. With a threshold of 10 the next one therefore comes about 9.7 s
  // after the last has gone.
  if (!p.isAttivo) timerPowerUp += dt;
  if (timerPowerUp >= sogliaPowerUp && !p.isAttivo) {
    p.Attiva();
    timerPowerUp = 0;
  }
  if (timerVelocita >= sogliaCambioVelocita) {
    // Keeps the excess so that the intervals do not drift: 5.02 with an interval of 5 leaves 0.02.
    // A long frame that spans several intervals still gives one change.
    timerVelocita = std::fmod(timerVelocita.get(), sogliaCambioVelocita);
    // The list has at least one entry, as ErroreTemplate refuses an empty one. The same speed may
    // be drawn twice running.
    const size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(velocitaCasualiGirandole.size())));
    PortaVelocita(velocitaGirandole, velocitaCasualiGirandole[i], 1);
  }
  ApplicaRotazione();
}

void ControllerFireworks::ApplicaRotazione() {
  girandolaRossa->velocitaGirandola = velocitaGirandole;
  girandolaBlu->velocitaGirandola = velocitaGirandole;
}

void ControllerFireworks::SpawnaPowerUp() {
  if (TemplateAccettato()) powerUp->Attiva();
}

void ControllerFireworks::Danno(Giocatore giocatoreChePrendeDanno) {
  // Lives are the score, so a hit is an ordinary score decrease of 1 and needs no counter of its
  // own.
  DiminuisciPunteggioGiocatore(giocatoreChePrendeDanno, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void ControllerFireworks::Reflect(engine::Reflector<ControllerFireworks>& r) {
  ENGINE_FIELDS(r, viteIniziali, velocitaGirandole, sogliaPowerUp, powerUp, sogliaCambioVelocita,
                velocitaCasualiGirandole, girandolaRossa, girandolaBlu);
}

}  // namespace Quorvane::Vessaros::Fireworks

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fireworks::ControllerFireworks, Quorvane::Vessaros::ControllerLivello)
