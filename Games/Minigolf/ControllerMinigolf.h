#pragma once
// Minigolf, a hole-in-one contest. Players take turns, one shot each: the ball lies at the
// shooter's end of the course and the hole at the other player's end; the shooter presses the
// ball, pulls back like a slingshot and lets go, and the ball flies away from the release point.
// A holed ball is a point for the shooter. The ball has no drag: after rimbalziPrimaDiFermarsi
// bounces it is braked to a stop. Each course is played once by each player, then the next course
// is drawn (course 0 first, then the others without repeats). From the 8th shot on, after every
// second shot, a lead of punteggioPerVincere ends the game. Against the computer blue lets go at
// the course's perfect point, off by a random error that shrinks with its strength.
//
// The template (Resources/10_MINIGOLF.json) authors the camera, the course's background and
// walls, the ball (its touch area, its bounce calls) and the hole (its trigger call), the two ends,
// the aiming line and marker, the background touch area that follows the ball, and the courses
// (each a PistaMinigolf with its obstacles and the computer's perfect point). A template with a
// missing piece, no course, a course without its perfect point, a target lead below 1, or pulls
// that are not 0 < potenzaMinima <= each maximum is refused with an error naming the field, and
// the game closes.
#include <optional>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Routine.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Livello/ControllerLivello.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Touchable.h"

class Tocco;

namespace Quorvane::Vessaros::Minigolf {

class PistaMinigolf;

class ControllerMinigolf : public ControllerLivello {
 public:
  bool pallinaPresa = false;
  Giocatore turno = Giocatore::ROSSO;
  int rimbalzi = 0;
  int pistaCorrente = 0;
  Giocatore turnoIniziale = Giocatore::ROSSO;
  int numeroTurno = -1;
  float modificatorePotenza = 3;
  float potenzaMassima = 5;
  float potenzaMassimaCPUEasy = 5, potenzaMassimaCPUMedium = 5, potenzaMassimaCPUHard = 5;
  float potenzaMinima = 1;
  int rimbalziPrimaDiFermarsi = 3;
  float tempoFrenata = 0.8f;
  engine::Ref<Touchable> touchablePallina, touchableSfondo;
  engine::Ref<engine::LineRenderer> lineaTraiettoria;
  engine::Ref<engine::Transform> pallinaTrans;
  engine::Ref<engine::Rigidbody2D> pallinaRigid;
  engine::Ref<engine::SpriteRenderer> sfondoCampo;
  engine::Ref<engine::GameObject> buca;
  engine::Ref<engine::Transform> posizioneGiocatoreBlu, posizioneGiocatoreRosso;
  engine::Ref<Transizione> bordoSelezionato;
  ClipAudio suonoPallaInBuca;
  std::vector<engine::Ref<PistaMinigolf>> listaPiste;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isCambiandoTurno = false, isFrenando = false;
  engine::ResetOnCopy<Tween::Ptr> tweenFrenata;
  engine::ResetOnCopy<std::optional<RandomizerNonRipete>> randomizzatorePiste;  // made at creation
  bool isInVolo() const { return run_.inVolo; }

  void Awake() override;

  void PrendiPallina(Tocco* tocco);
  void MuoviDito(Tocco* tocco);
  void LasciaPallina(Tocco* tocco);
  void Collisione();
  void PallaInBuca();
  void CambiaTurno();
  // A release at world position `posizione`: the ball flies away from it.
  void Lancia(engine::Vector3 posizione);
  void PallaFerma();
  void BloccaPalla();
  void SbloccaPalla();
  void CambiaPista();
  void PosizionaBucaPalla();
  // The computer's error: a point of the disc of radius 2 x (1 - strength).
  engine::Vector3 VettoreDifficolta() const;
  // The velocity a release at `posizione` gives the ball, with a pull at most `massima` long.
  engine::Vector2 VelocitaLancio(engine::Vector3 posizione, float massima) const;
  // Picks the winner by the scores and ends the game (nothing on equal scores).
  void Vittoria();
  using ControllerLivello::Vittoria;

  static void Reflect(engine::Reflector<ControllerMinigolf>& r);

 private:
  struct Run {
    bool inVolo = false;         // a shot is rolling
    bool primoMovimento = false;  // the aiming line has not appeared yet
  };
  engine::ResetOnCopy<Run> run_;
  std::string ErroreTemplate() const;
  engine::Routine CambiaTurnoRoutine();
  float MassimaCPU() const;
  void Scala(float s, float tempo, bool backOut);
};

}  // namespace Quorvane::Vessaros::Minigolf
