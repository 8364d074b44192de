#pragma once
// Ten-pin bowling on one 3D lane shared by the two players, who play alternate frames of up to two
// balls. The lane runs along the world's +z, its width along x.
//
// The player whose frame it is holds the ball behind the throw line, drags it sideways (it follows
// the finger's x between the gutters) and flicks the finger across the line to throw: the faster
// the finger crosses, the faster the ball, within `intervalloPotenzaLancio`. While the ball rolls,
// sideways finger movement curves it; a ball past a gutter edge runs straight on.
//
// A frame scores the pins down (10 - standing), `punteggioStrike` for ten with the first ball and
// `punteggioSpare` for ten with two. A pin stands while it is upright (its up axis within about
// 16 degrees of the world's) and within 1.5 of its spot; it has fallen once it tilts further. A
// pin pushed away upright is neither: down for the score, but left on the lane for the second
// ball. After `matchNecessari` frames (both players together) the game ends after a frame of blue
// that leaves the totals different, so ties are played on a frame each. Against the computer blue's
// balls are aimed at a pin with an error drawn from the difficulty's curve.
//
// The template (Resources/15_BOWLING.json) authors the lane markers, the ball, the ten pins (pin 0
// the head pin, rows of 1, 2, 3 and 4 going forward) and their shadows, the camera poses and the
// curves. A template with a missing marker or piece, not exactly ten pins and ten shadows, or a
// throw-speed range, spin range or frame count that cannot be used is refused with an error naming
// the field, and the game closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/render/Material.h"
#include "shell/Livello/ControllerLivello.h"

class Rotazione;
class Tocco;

namespace engine {
class Rigidbody;
}

namespace Quorvane::Vessaros::Bowling {

class OmbraDeformabile;

class ControllerBowling : public ControllerLivello {
 public:
  static constexpr int kBirilli = 10;

  float distanzaBirilli = 0.7f;           // pin spacing within a row (editor layout)
  float distanzaBirilliVerticale = 0.6f;  // between rows (editor layout)
  int matchNecessari = 10;                // frames of both players before the game can end
  int punteggioStrike = 14;               // ten pins with the first ball
  int punteggioSpare = 12;                // ten pins with two balls
  float potenzaEffetto = 60;              // curve force per unit of sideways finger movement
  float potenzaEffettoMassima = 12;       // its cap
  float spintaCostante = 10;              // forward force on a rolling ball each physics step
  float massimaAmpiezzaOrizzontale = 1;   // cap on a throw's sideways speed
  float velocitaLerpPalla = 10;           // how fast the held ball follows the finger
  float potenzaLancio = 10;               // throw direction to velocity
  float velocitaRaggiuntaMassima = 10;    // ball speed at which the holes spin fastest
  float velocitaRotazioneBuchiMassima = 10;  // that spin
  engine::Vector2 intervalloPotenzaLancio{4, 12};  // minimum and maximum throw speed
  engine::Curve curvaEasy, curvaMedium, curvaHard;  // the computer's aim spread (0..1 to 0..1)
  Giocatore turno = Giocatore::ROSSO;  // whose frame it is
  int match = 0;                       // frames completed
  int tiro = 0;                        // the ball within the frame (0 or 1)
  bool pallaPresa = false;             // a finger holds the ball
  bool pallaLanciata = false;          // the ball is rolling
  engine::Ref<engine::GameObject> trigger;       // the players' touch area
  engine::Ref<engine::Transform> miraCorrettaCPU;   // the computer's aim for a frame's first ball
  engine::Ref<engine::Transform> miraSbagliataCPU;  // its x: the computer's largest aim error
  std::shared_ptr<engine::Material> materialeStrisciaBirilli;  // the pin-area stripe, in the player's colour
  engine::Ref<engine::Rigidbody> pallaRigid;
  engine::Ref<Rotazione> rotazioneBuchi;  // spins the ball's finger holes
  engine::Ref<engine::Transform> posizionePallaIniziale;
  engine::Ref<engine::Transform> containerBirilli, containerOmbreBirilli;
  engine::Ref<engine::Transform> lineaLancio;     // its z
  engine::Ref<engine::Transform> lineaFineLancio;  // its z: the end of a run
  engine::Ref<engine::Transform> fugaSinistra, fugaDestra;  // the gutters' inner edges (their x)
  engine::Ref<engine::Transform> rotazioneBlu, rotazioneRossa;  // the camera pivot's pose per player
  engine::Ref<engine::Transform> pernoRotazione;               // the camera pivot
  std::vector<ClipAudio> suoniPallaToccaTerra;                 // the throw sound
  std::vector<engine::Ref<engine::GameObject>> birilli;        // the ten pins
  std::vector<engine::Ref<OmbraDeformabile>> ombreBirilli;     // their shadows, same order

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // ---- the touch area's handlers ----
  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void OnExit(Tocco* tocco);
  void OnSwipe(Tocco* tocco);

  // Throws the ball along `direzione` (ignored while it rolls).
  void Lancia(engine::Vector3 direzione);
  // The computer's throw at `bersaglio`, with its aim error.
  void LanciaCPU(engine::Vector3 bersaglio);
  // The computer's aiming error along x: the setting's curve of a uniform draw, from -m to m
  // (m the x of miraSbagliataCPU).
  float ScartoMiraCPU() const;
  // The aim-spread curve of the difficulty setting (a curve with no keys for none of the three).
  const engine::Curve& PrendiCurvaDifficolta() const;
  // The ball back to its start: at rest, kinematic, sliding in from 10 behind it in 1 s.
  void RiportaPalla();
  // Fallen pins go (the next-ball step).
  void RimuoviBirilliCaduti();
  bool IsCaduto(const engine::GameObject* birillo) const;
  bool IsInPiedi(const engine::GameObject* birillo) const;
  std::vector<engine::GameObject*> PrendiBirilliInPiedi() const;
  int NumeroBirilliInPiedi() const;
  int PrendiIndiceBirillo(const engine::GameObject* birillo) const;  // 0 when not found
  // The four steps of a frame.
  void DopoLancio();
  void ProssimoTiro();
  void CambioTurno();
  void RimettiTuttiBirilli(std::function<void()> fatto = nullptr);
  // The frame's score with `inPiedi` pins standing after ball `tiro`.
  int PunteggioFrame(int inPiedi) const;

  // ---- editor-time actions ----
  void PosizionaBirilliEditor();
  void PrendiBirilli();

  static void Reflect(engine::Reflector<ControllerBowling>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void Ferma(engine::Rigidbody& rb) const;
  // Whose turn comes next against the computer: its throw, or the touch area back for red.
  void TurnoCPU(bool primaPalla);
  engine::Vector3 PosizionePartenza() const;

  std::vector<engine::Rigidbody*>& Rigidi() { return birilliRigid; }
  std::vector<engine::Vector3>& Posizioni() { return posizioniInizialiBirilli; }
  const std::vector<engine::Vector3>& Posizioni() const { return posizioniInizialiBirilli; }

  engine::ResetOnCopy<std::vector<engine::Rigidbody*>> birilliRigid;
  engine::ResetOnCopy<std::vector<engine::Vector3>> posizioniInizialiBirilli;
  engine::ResetOnCopy<bool> attesaFineCorsa_ = false;  // the after-throw step waits for the end line
};

}  // namespace Quorvane::Vessaros::Bowling
