#pragma once
// Pirate ships and cannonballs.
//
// Red's ship lies along the bottom of the sea, blue's along the top, each with `vitaIniziale`
// lives (the scores hold them) and a shield its player drags sideways in front of it. The forts
// in the side cliffs fire cannonballs, at most one every `ogniQuantiSecondiSpara` seconds and no
// more at once than the cap, which starts at one and grows by one every `sogliaAumentoPalleInGioco`
// seconds up to `palleMassimeInGiocoAlMassimo`. A ball that strikes a shield before passing the
// shield's point of no return goes back toward the other ship, angled by where it struck; the
// cliffs reflect balls and, from the sixth bounce of a ball on, speed it up. A ball that reaches a
// ship costs that ship a life; the ship without lives loses. Against the computer blue's shield
// follows the highest ball below it, offset to the right and sluggish by (1 - strength).
//
// The template (Resources/42_PIRATI.json) authors the camera and its opening zoom, the two ships
// (one sub-template, Pirati/Meta, placed twice, blue's turned 180 degrees: hull, shield with its
// bounds, tilt and point of no return, touch area, hit area), the cliffs and forts with their
// muzzles and the areas in front of them that arm the balls, the ball pool, the tuning and the
// sounds. A template with a missing piece, no muzzle, a ball pool smaller than the most balls
// ever in play (a shot without a ball would stay counted), a ball cap below one or fewer than one
// life is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

class PoolSystem;

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace Quorvane::Vessaros::Pirati {

class NavePirata;

class ControllerPirati : public ControllerLivello {
 public:
  int vitaIniziale = 20;
  float fovLontano = 20, fovNormale = 10.27f;  // the camera's view size zoomed out, and normal
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<NavePirata> naveRossa, naveBlu;
  ClipAudio suonoCannone, suonoColpito;
  engine::Ref<PoolSystem> poolPalleCannone;
  engine::Ref<engine::ParticleSystem> particella;  // the muzzle flash
  std::vector<engine::Ref<engine::GameObject>> bocchePalleCannone;  // forward: the firing direction
  float ogniQuantiSecondiSpara = 1;
  engine::Ref<NavePirata> scriptCPU;  // the ship the computer steers
  float sogliaAumentoPalleInGioco = 5;
  int palleMassimeInGioco = 1;
  int palleMassimeInGiocoAlMassimo = 8;

  // ---- run-time ----
  engine::ResetOnCopy<float> timerSparo = 0, timerAumentoPalleInGioco = 0;
  engine::ResetOnCopy<int> palleInGioco = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  engine::Routine CoroutineStart();
  void SputaPalla();
  // A ball reached the ship of `giocatore`.
  void Colpito(Giocatore giocatore);
  NavePirata* Nave(Giocatore giocatore) const;

  static void Reflect(engine::Reflector<ControllerPirati>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Pirati
