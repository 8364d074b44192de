#pragma once
// Crab volleyball.
//
// Beach volleyball between two crabs seen from above: red's crab runs about the lower half, blue's
// about the upper half, each after its player's finger. A crab that reaches the ball while it is
// low enough sends it along a Bezier arc to the middle of the other field; the rally's flights get
// quicker over fifty hits, never below 0.7 s. The hitter bends the landing point by running while
// the ball is in the air (from `ritardoEffetto` after the hit, fading out towards the landing,
// never out of the other field). No side hits twice in a row; at a serve either side may hit.
// A landing scores for the side that hit last, and the side that lost the point serves the next
// rally. The first to punteggioPerVincere wins. Against the computer blue's crab runs to where the
// ball will land, its speed and its aim away from the middle following a strength drawn at every
// hit, and red's touch area covers the whole screen.
//
// The template (Resources/17_CRABBYVOLLEY.json) authors the beach, the net, the two fields and
// the crabs' movement boxes, the two crabs (one sub-template, CrabbyVolley/Granchio, placed twice,
// blue's turned 180 degrees), the ball with its shadow and trail, the serve points, the four points
// of the flight's curve (each handle above its end, which sets the arc's height), the touch areas,
// the umbrella and palms that leave at the start, the wave shown after a point, the curves and the
// sounds. A template with a missing piece, a first flight quicker than 0.7 s (`velocitaPalla`) or a
// ball with no height (`altezzaMassimaPalla` 0, which the shadow divides by) is refused with an
// error naming the field, and the game closes.
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/Box.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

class AncoraAiBordi;
class Touchable;
class Transizione;

namespace Quorvane::Vessaros::CrabbyVolley {

class Granchio;
class PallaVolley;

class ControllerCrabbyVolley : public ControllerLivello {
 public:
  float difficolta = 0;         // the computer's strength in use, drawn again at every hit
  float altezzaGranchio = 0.2f;  // highest the ball may be (as -z) for a crab to reach it
  float velocitaPalla = 0.7f;    // seconds of a rally's first flight
  engine::Curve curvaAnimazioneTraiettoria;
  float potenzaEffetto = 0.5f;
  float ritardoEffetto = 0.1f;
  Box campoNord, campoSud;  // blue's field and red's field
  engine::Ref<engine::Transform> posizionePallaNord, posizionePallaSud;
  engine::Ref<Transizione> onda;
  engine::Ref<Granchio> granchioRosso, granchioBlu;
  engine::Ref<AncoraAiBordi> scriptOmbrellone, scriptPalme;
  engine::Ref<PallaVolley> scriptPalla;
  engine::Ref<Touchable> touchableRosso, touchableBlu;
  std::vector<ClipAudio> suonoRimbalzo;
  ClipAudio suonoFallo;
  engine::Ref<engine::GameObject> palla;
  engine::Ref<engine::Transform> posizioneLancio, manigliaLancio, posizioneArrivo, manigliaArrivo;

  // ---- run-time ----
  engine::ResetOnCopy<std::shared_ptr<CurvaBezier>> curvaTraiettoria;
  engine::ResetOnCopy<Tween::Ptr> tweenTraiettoria;
  engine::ResetOnCopy<bool> canEffetto = false;
  engine::ResetOnCopy<engine::Vector3> centroCampoNord, centroCampoSud;
  engine::ResetOnCopy<int> rimbalzi = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // A hit at `posizioneRimbalzo`; false (nothing done) while input is off.
  bool Rimbalza(engine::Vector3 posizioneRimbalzo, Giocatore giocatoreCheHaColpito);
  void EffettoPalla(engine::Vector2 direzione, Giocatore giocatore);
  void PallaTerra();
  void ResettaPosizioni(Giocatore giocatoreCheHaFattoPunto);
  // Seconds of a flight at hit number `colpo` of the rally.
  float TempoVolo(int colpo) const;

  static void Reflect(engine::Reflector<ControllerCrabbyVolley>& r);

 private:
  std::string ErroreTemplate() const;
  void GiocaCPU();
};

}  // namespace Quorvane::Vessaros::CrabbyVolley
