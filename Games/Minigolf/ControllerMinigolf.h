#pragma once
// Minigolf: a hole-in-one contest on a series of small courses. Players take turns, one shot a
// turn: the ball lies at the shooter's end and the hole at the other player's end; the shooter
// presses the ball, pulls back like a slingshot and lets go, and the ball flies away from the
// finger (a release on the ball itself still shoots, gently, towards the hole). The ball rolls
// freely until it has bounced rimbalziPrimaDiFermarsi times, then brakes to a stop over
// tempoFrenata; a ball that drops into the hole is a point for its shooter. Each course is played
// once by each player, then the next one is drawn (course 0 always comes first). After the 8th
// shot, and after every second shot from then on, a lead of punteggioPerVincere ends the game.
// Against the computer blue shoots by itself at the course's perfect release point, off by a
// random error that shrinks as its strength grows, its pull capped per difficulty.
//
// The template (Resources/10_MINIGOLF.json) authors the camera, the field with its walls, the
// ball (a dynamic body without drag, its contacts bound to Collisione, its touch area bound to
// PrendiPallina), the hole (a trigger bound to PallaInBuca), the background touch area that
// follows the shooter (MuoviDito, LasciaPallina), the aiming line, the two ends, the courses
// (PistaMinigolf, each with its obstacles and the computer's release point), the shot tuning and
// the sounds. A template with a missing piece, no course, a course without its release point,
// a target score below 1 or a tuning value that cannot work is refused with an error naming the
// field, and the game closes.
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "shell/Livello/ControllerLivello.h"

class Touchable;
class Tocco;
class Transizione;

namespace engine {
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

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
  float modificatorePotenza = 2;
  float potenzaMassima = 5;
  float potenzaMassimaCPUEasy = 3, potenzaMassimaCPUMedium = 4, potenzaMassimaCPUHard = 5;
  float potenzaMinima = 1;
  int rimbalziPrimaDiFermarsi = 3;
  float tempoFrenata = 1;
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
  engine::ResetOnCopy<std::shared_ptr<RandomizerNonRipete>> randomizzatorePiste;

  void Awake() override;

  // Touch events bound in the scene.
  void PrendiPallina(Tocco* tocco);
  void MuoviDito(Tocco* tocco);
  void LasciaPallina(Tocco* tocco);
  // One bounce of the ball (its contacts with the course).
  void Collisione();
  // The ball entered the hole.
  void PallaInBuca();

  void CambiaTurno();
  // A release at a world position: the ball flies away from it.
  void Lancia(engine::Vector3 posizione);
  void PallaFerma();
  void BloccaPalla();
  void SbloccaPalla();
  void CambiaPista();
  void PosizionaBucaPalla();
  // The computer's error on its release point, in the plane.
  engine::Vector3 VettoreDifficolta() const;
  // The decision of the game, when one is due after the shot just ended.
  void Vittoria();
  using ControllerLivello::Vittoria;

  // The computer is the shooter now.
  bool TurnoCPU() const { return CPU && turno == Giocatore::BLU; }
  // The longest pull of the current shot.
  float PotenzaMassimaTiro() const;
  PistaMinigolf* Pista() const;

  static void Reflect(engine::Reflector<ControllerMinigolf>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine RoutineCambiaTurno();
  void Frena();
  struct Run {
    bool lineaMostrata = false;  // the aiming line has grown in this hold
    int dito = -1;               // the finger that holds the ball
    bool inVolo = false;         // a shot is rolling (from the release to PallaFerma)
    bool inBuca = false;         // the rolling ball has dropped into the hole
    float fermo = 0;             // seconds the rolling ball has stood nearly still
  };
  engine::ResetOnCopy<Run> run_;

 public:
  void Update() override;
  bool InVolo() const { return run_.inVolo; }
};

}  // namespace Quorvane::Vessaros::Minigolf
