#pragma once
// Penalties: a shoot-out in which the players take turns as kicker and goalkeeper. The pitch is
// seen from above and does not turn: the penalty spot lies low, the goal above it. The kicker
// swipes on the lower part of the pitch to shoot at one of five aims along the goal line (wide
// left, left, centre, right, wide right: the sideways share of the swipe picks it); the keeper
// swipes on the upper part to dive one place left or right among three. A ball that reaches one
// of the three inner aims is a goal for the kicker; a wide ball misses and a ball that meets the
// keeper bounces back. Red kicks first; after every kick the roles swap and the camera turns half
// round (0 degrees while red kicks, 180 while blue kicks), so the kicker always shoots from their
// own edge of the screen. The first to `punteggioPerVincere` goals wins. Against the computer,
// blue shoots and keeps goal by itself: the stronger it is (drawn at random each turn), the
// fewer shots it sends wide and the more of red's shots it reads.
//
// The template (Resources/20_RIGORI.json) authors the pitch, the goal, the spot, the five aims,
// the keeper with its three places and its arms' points, the ball with its trail and shadow, the
// two touch areas, the curves, times and sounds. A template with a missing piece, a shot or dive
// time that is not positive, or a centre aim level with the spot (the ball's growth divides by
// the height between them) is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;

namespace engine {
class AudioSource;
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Rigori {

class PallaCalcio;

class ControllerRigori : public ControllerLivello {
 public:
  enum class PosizionePortiere { Centro = 0, Destra = 1, Sinistra = 2 };

  Giocatore turno = Giocatore::ROSSO;  // the kicker
  ClipAudio suonoOvazione, suonoFischio;
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<engine::Transform> palla;
  engine::Ref<PallaCalcio> scriptPalla;
  engine::Ref<engine::Transform> posizionePallaIniziale;  // the penalty spot
  engine::Ref<engine::Transform> traiettoriaTiroSinistra, traiettoriaTiroSinistraFuori, traiettoriaTiroCentro,
      traiettoriaTiroDestra, traiettoriaTiroDestraFuori;  // the five aims
  engine::Ref<engine::Transform> limitePortaSinistra, limitePortaDestra;
  engine::Curve curvaIngrandimentoPalla = engine::Curve::Linear(0, 0, 1, 0);  // the ball's growth over the flight
  float velocitaTiro = 1;  // seconds of a shot
  engine::Curve curvaAnimazionePalla = engine::Curve::Linear(0, 0, 1, 1);
  std::vector<ClipAudio> suonoPalla;
  engine::ResetOnCopy<Tween::Ptr> tweenPalla;
  bool isLaunching = false, isBouncing = false, pallaLanciata = false;
  engine::Ref<engine::Transform> portiere;
  PosizionePortiere posizionePortiere = PosizionePortiere::Centro;
  engine::Ref<engine::Transform> posizionePortiereCentro, posizionePortiereDestra, posizionePortiereSinistra;
  engine::Ref<engine::Transform> braccioSx, braccioDx;
  engine::Ref<engine::SpriteRenderer> corpoPortiere;
  engine::Ref<engine::Transform> posizioneBraccioAbbassatoDX, posizioneBraccioAbbassatoSX, posizioneBraccioAlzatoDX,
      posizioneBraccioAlzatoSX;
  ClipAudio suonoTuffo;
  float velocitaTuffo = 0.3f;  // seconds of a dive
  engine::Curve curvaAnimazioneTuffo = engine::Curve::Linear(0, 0, 1, 1);
  float percentualeIngrandimento = 0;
  bool isDiving = false;
  engine::Ref<engine::AudioSource> MyAudioSource;  // the crowd

  void Awake() override;
  void Update() override;

  void OnSwipeTiratore(Tocco* tocco);
  void OnSwipePortiere(Tocco* tocco);
  void Tira(const engine::Vector3& posizione);
  void Tuffo(const engine::Vector3& posizione);
  void CambiaTurno();
  void TurnoCambiato();
  bool Punto(Giocatore giocatore);
  void AlzaBraccia();
  void AbbassaBraccia();
  void TuffoFinito();
  // The aim a swipe with this sideways share (of a unit movement) picks.
  engine::Transform* MiraDelTiro(float x) const;
  // The computer keeper's answer to a shot at `mira`: its reading or its guess.
  PosizionePortiere TuffoCPU(const engine::Vector3& mira) const;
  // The computer kicker's aim.
  engine::Transform* MiraCPU() const;
  engine::Transform* Punto(PosizionePortiere p) const;
  bool ComputerTira() const { return CPU && turno == Giocatore::BLU; }
  bool ComputerPara() const { return CPU && turno == Giocatore::ROSSO; }

  static void Reflect(engine::Reflector<ControllerRigori>& r);

 private:
  std::string ErroreTemplate() const;
  engine::ResetOnCopy<engine::Ref<engine::SpriteRenderer>> spriteBraccioSx_, spriteBraccioDx_;
};

}  // namespace Quorvane::Vessaros::Rigori
