#pragma once
// The diamond grab.
//
// A diamond lies under a glass case between the two players' hands. After a random wait (drawn
// anew whenever the case is back on) the case slides away and the background changes colour; the
// first hand to reach the diamond while the case is away takes it and scores. A hand that comes
// down while the case is still on strikes the glass and comes back slowly, losing time. After each
// point the diamond and the case come back (taps are refused from the moment the case starts back
// until it is on again) and a new wait begins; the first to `punteggioPerVincere` wins through the
// base's Vittoria. Against the computer blue grabs by itself after (1 - strength) x
// `velocitaMassimaCPU` plus up to 0.4 s from the moment the case starts to slide, the strength
// elastic by the score; its grab ignores whether taps are taken, so it can come too late.
//
// The template (Resources/43_DIAMANTE.json) authors the case and where it slides to, the diamond
// and its two rays, the two hands with their markers and touch areas (blue's is the base's
// controlliGiocatoreCPU, hidden against the computer), the colours, curves, timings and sounds. A
// template with a missing piece, two hands of one colour, a wait range that is upside down, or no
// winning score, is refused with an error naming the field, and the game closes.
#include <optional>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Diamante {

class ManoDiamante;

class ControllerDiamante : public ControllerLivello {
 public:
  float velocitaTogliTeca = 0.3f;  // seconds of the case's slide away
  engine::Curve curvaAnimazioneTogliTeca;
  float velocitaMettiTeca = 2;  // seconds of its return
  engine::Curve curvaAnimazioneMettiTeca;
  engine::Color coloreTecaMessa, coloreTecaTolta;  // background with the case on, away
  float sogliaMinimaAlzaTeca = 1, sogliaMassimaAlzaTeca = 5;  // range of the wait before the slide
  float velocitaMassimaCPU = 1;  // the computer's slowest extra reaction, seconds
  engine::Ref<ManoDiamante> manoRossa, manoBlu;
  engine::Ref<engine::GameObject> teca;
  engine::Ref<engine::Transform> posizioneTecaAlzata;  // its x: where the case slides to
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<engine::GameObject> diamante;
  std::vector<engine::Ref<engine::GameObject>> raggi;  // the diamond's two rays
  ClipAudio suonoDiamantePreso;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isTecaAlzata = false;  // from the start of the slide until the return ends
  engine::ResetOnCopy<bool> diamantePreso = false;
  engine::ResetOnCopy<bool> isTogliendoTeca = false, isMettendoTeca = false;
  engine::ResetOnCopy<float> timerAlzaTeca = 0, sogliaAlzaTeca = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneTecaIniziale, posizioneDiamanteIniziale;
  engine::ResetOnCopy<float> scalaDiamanteIniziale = 1, scalaRaggiIniziale = 1;

  // The base's Vittoria stays the one that ends this game; the one below has no caller.
  using ControllerLivello::Vittoria;

  void Awake() override;
  void Update() override;

  void TogliTeca();
  engine::Routine CoroutineTogliTeca();
  void MettiTeca();
  engine::Routine CoroutineMettiTeca();
  void DiamantePreso(ManoDiamante* mano);
  void DiamanteScompari(ManoDiamante* mano);
  engine::Routine CoroutineResetta();
  void SetColoreTelecamera(const engine::Color& colore);
  void Vittoria(Giocatore giocatore);

  static void Reflect(engine::Reflector<ControllerDiamante>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Diamante
