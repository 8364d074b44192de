#pragma once
// Eight-ball pool on a table seen from above, played in turns on the whole screen. Red owns seven
// red balls, blue seven blue ones; the black decides the game.
//
// The shooter presses anywhere on the table and drags: the arrow runs from the cue ball to the
// finger, the predicted path the other way, and the camera zooms out with the drag. Letting go
// shoots the cue ball away from the finger, as hard as the drag is long (cut at `potenzaMassima`).
// A potted ball scores one point for its owner, whoever potted it. The shooter keeps the turn
// after potting one of their own balls without a foul; otherwise the turn passes. Fouls: touching
// first the opponent's ball (not on the break) or the black before having all seven, potting the
// opponent's ball, potting the cue ball (which comes back at `posizioneBiancaIniziale`). Potting
// the black wins for the shooter with all seven balls and loses otherwise; nothing else ends the
// game.
//
// A shot ends when every ball has been slower than `sogliaFermo` (squared speed) for more than
// 1 s and no potting animation runs (AzioneFinita). A ball that comes to rest out of play (its
// centre off the felt, the rectangle of half size `mezzoPanno` round `containerPalline`, and not
// potted) is put back with no foul and one plain line in the log: the cue ball on
// `posizioneBiancaIniziale`, any other on the felt's centre, or the nearest free point along the
// table's long axis; the table must then come to rest again. Against the computer red always breaks and
// blue's shots are aimed here: 1 s after its turn comes, at the black once it has seven points,
// else at a blue ball in plain sight of the cue ball, else at the nearest blue ball on the table,
// with an error that grows as its strength falls. Human input waits while the computer's shot is
// pending, and once the game is won no computer shot runs.
//
// The template (Resources/13_POOL.json) authors the table, the balls and their lists, the pockets,
// the lines, the camera, the felt and the three shot values. A missing piece, a blue list that is
// not seven balls, or a shot or felt value that is not usable is refused with an error naming the
// field, and the game closes.
#include <string>
#include <vector>

#include "Games/Pool/TagPallaBiliardo.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "shell/Livello/ControllerLivello.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Pool {

class BucaBiliardo;
class PallaBiliardoBianca;

class ControllerPool : public ControllerLivello {
 public:
  static constexpr int kPalleBlu = 7;
  static constexpr int kPuntiPerLaNera = 6;  // more than this: all seven balls potted

  Giocatore turno = Giocatore::ROSSO;  // the shooter
  engine::Ref<engine::GameObject> pallaBianca;
  std::vector<engine::Ref<engine::Rigidbody2D>> listaPalle;     // every ball, the cue ball included
  std::vector<engine::Ref<engine::Rigidbody2D>> listaPalleBlu;  // blue's seven balls
  engine::Ref<engine::Rigidbody2D> pallaBiancaRigidbody;
  engine::Ref<engine::Camera> telecamera;  // background: the shooter's colour; size: the aiming zoom
  ClipAudio suonoPallaInBuca;
  float sogliaFermo = 0.5f;  // squared speed above which a ball counts as moving
  engine::Ref<engine::Transform> indicatorePallaFerma;  // shown while the table is at rest
  engine::Ref<engine::Transform> posizioneBiancaIniziale;  // where a potted cue ball comes back
  engine::Ref<engine::Transform> triggerPallaBianca;  // follows the cue ball once play starts
  int numeroTiri = 0;  // completed shots
  engine::Ref<PallaBiliardoBianca> pallaBiancaScript;
  engine::Ref<engine::AudioSource> fischio;  // the foul whistle
  engine::LayerMask layerMaskTraiettoria = engine::LayerMask(0);  // layers the aiming ray meets
  engine::Ref<engine::Rigidbody2D> pallaNera;
  engine::Ref<engine::Transform> containerPalline;  // the parent of the rack
  int palleInBucaROSSEnelTurno = 0;
  int palleInBucaBLUnelTurno = 0;
  bool isFallo = false;        // a foul happened in this shot
  bool isAzioneFinita = true;  // the last shot is finished
  float potenzaLancio = 3;     // drag vector to cue-ball velocity
  float potenzaMassima = 8;    // the longest drag vector
  float velocitaMassimaPerEntrareInBuca = 1;  // a ball must be faster than this to drop
  engine::Ref<engine::LineRenderer> freccia;     // the aiming arrow, two points
  engine::Ref<engine::LineRenderer> traiettoria;  // the predicted path, two points
  bool isCaricando = false;
  bool isFermo = false;
  bool wasFermo = true;
  bool biancaHaColpito = false;  // the cue ball has touched a ball in this shot
  float timerFermo = 0;
  engine::Vector2 mezzoPanno{9, 17.5f};  // half the felt's size, round containerPalline

  void Awake() override;
  void Inizializza() override;
  void FixedUpdate() override;

  // The table's touch area: press, hold and lift.
  void OnDrag(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);

  void PallaInBuca(TipoPallaBiliardo tipoPalla, engine::Rigidbody2D& pallaInBuca, BucaBiliardo& buca);
  void Fallo(Giocatore giocatore);
  void NeraInBuca();
  void BiancaInBuca();
  void AzioneFinita();
  void CambiaTurno();
  void LanciaPalla(engine::Vector2 direzione);
  void BloccaPalle();
  bool PalleInTween() const;
  void TiroCPU();
  // The computer's shot itself (TiroCPU's delayed call): at its target with the strength of the
  // score, a random spread that shrinks as the strength grows.
  void TiroCPUdelayed();
  // The computer's target: the black, a blue ball in plain sight, the nearest blue ball on the
  // table, or none.
  engine::Rigidbody2D* TrovaPallaCPU() const;
  // One point for `giocatore`; the score never decides the game by itself.
  void Punto(Giocatore giocatore);
  // Whether a point lies off the felt.
  bool FuoriDalPanno(engine::Vector2 p) const;
  // Puts back every ball out of play (see the top of this file); true when one was.
  bool RimettiPalleFuori();

  // Whether the computer's shot is pending (its turn came and it has not shot yet).
  bool attesaCPU() const { return run_.attesaCPU; }
  bool ToccaAllaCPU() const { return CPU && turno == Giocatore::BLU; }

  static void Reflect(engine::Reflector<ControllerPool>& r);

 private:
  struct Run {
    bool attesaCPU = false;
    float scalaIndicatore = 1;  // the rest indicator's authored scale
  };
  engine::ResetOnCopy<Run> run_;

  std::string ErroreTemplate() const;
  void TingiSfondo(Giocatore giocatore, float tempo);
  void ScalaIndicatore(float quota, float tempo);
  engine::Vector2 PosizioneBianca() const;
  // `posto`, or the nearest point along the table's long axis where the ball lies on the felt
  // and touches no other ball.
  engine::Vector2 PostoLibero(const engine::Rigidbody2D& palla, engine::Vector2 posto) const;
};

}  // namespace Quorvane::Vessaros::Pool
