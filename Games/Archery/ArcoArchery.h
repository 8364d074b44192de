#pragma once
// One player's bow with its quiver.
//
// The player drags on the bow's own touch area: the bow turns away from a finger pulled back
// behind it (x mirrored once the finger passes it) and the string and the nocked arrow go back
// with the pull along the bow's own y; letting go shoots. The pull only animates the string: every
// shot, even a plain tap, flies the same way. After a shot the next arrow leaves the quiver and is
// on the string `secondiCooldown` s of real time later; a shot with no arrow on the string (while
// nocking) plays the empty-string sound and costs nothing.
//
// Against the computer the blue bow aims by itself (Update): at the first standing target of the
// layout, off to the right (+x) by an error that grows as its strength falls, and it shoots when a
// ray along its aim meets anything, its pause is over and it has arrows.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Archery {

class ControllerArchery;
class FrecciaArchery;

class ArcoArchery : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaThrow = 10;          // seconds of each arrow's flight
  float velocitaLerpRotazione = 10;  // the computer's aiming rate
  float lerpRotazione = 5;           // the human's aiming rate
  engine::Ref<engine::Transform> arco;    // the rotating bow; its up axis is the shot's direction
  engine::Ref<engine::Transform> centro;  // the reference point of the aiming gesture
  engine::Ref<engine::Transform> posizioneToccoIniziale;  // child of the bow: where the finger pressed
  float sensibilitaCaricamento = 1;  // draw gained per unit of pull
  float tensioneMassimaCorda = 1.5f;  // how far string and arrow go back at full draw
  float secondiCooldown = 0.5f;       // real seconds from the quiver to the string
  int munizioni = 3;                  // arrows left in this layout
  float tempoCooldownCPU = 0.5f;      // the computer's base pause between shots
  engine::Ref<ControllerArchery> controller;  // set by the game when it is created
  engine::Ref<engine::LineRenderer> corda;    // three points
  engine::Ref<engine::Transform> ancoraCordaSinistra, ancoraCordaDestra, ancoraCordaCentrale;
  engine::Ref<engine::SpriteRenderer> spriteSinistro, spriteDestro, faretra;
  engine::Ref<PoolSystem> poolFrecce, poolFrecceFaretra;
  engine::Ref<engine::Transform> containerFrecceFaretra;  // where a single quiver arrow goes
  engine::Ref<Touchable> triggerTouchable;
  engine::Ref<engine::Transform> posizionePrimaFreccia, posizioneUltimaFreccia;
  std::vector<ClipAudio> suonoFrecciaLanciata;
  ClipAudio suonoCordaVuota;
  float caricamento = 0;  // the current draw, 0 to 1

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<FrecciaArchery>> frecciaIncoccata;  // the arrow on the string

  void ImpostaCPU();
  void SvuotaFaretra();
  void RiempiFaretra(std::function<void()> callback);
  void SpawnaFreccia();
  void LanciaFreccia();
  void FrecciaConclusa();
  void LasciaTouchable();
  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  // Tints the bow's halves and the quiver in the player's colour.
  void ImpostaGiocatore();

  bool CPU() const { return run_.cpu; }
  bool isDitoDown() const { return run_.ditoDown; }
  bool isSpawnandoFreccia() const { return run_.spawnando; }
  bool isRiempendoFaretra() const { return run_.riempendo; }
  float timerCooldownCPU() const { return run_.timerCPU; }
  float incertezza() const { return run_.incertezza; }
  int frecceInFaretra() const { return static_cast<int>(run_.faretra.size()); }
  float coordinataInizialeCordaCentrale() const { return run_.restoCorda; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  static void Reflect(engine::Reflector<ArcoArchery>& r);

 private:
  static constexpr float kCoordinataInizialeFreccia = 0.1f;
  struct Run {
    bool cpu = false;
    float restoCorda = 0;
    bool ditoDown = false;
    int dito = 0;  // the finger that works the bow
    bool spawnando = false;
    Tween::Ptr tweenRitornoCorda;
    float timerCPU = 0;
    bool riempendo = false;
    std::vector<engine::Ref<engine::GameObject>> faretra;  // the quiver arrows shown
    float incertezza = 0;
  };
  engine::ResetOnCopy<Run> run_;

  engine::Routine Incocca();
  engine::Routine Riempi(std::function<void()> callback);
  void GiraVerso(engine::Vector3 direzione, float quota);
  void TurnoCPU();
  bool PuoTirare() const;
};

}  // namespace Quorvane::Vessaros::Archery
