#pragma once
// Fishing. Two anglers fish one sea seen from above, red's rod at the bottom edge and blue's at
// the top. Fish swim across from side to side; one that comes within reach of a hook follows it,
// and the player who reels that hook home draws the fish into the landing net at their edge for a
// point. A jellyfish drifts through now and then; a hook that touches it shocks its rod for about
// a second. A swipe towards the sea casts, a finger held on the half reels in. The first to
// punteggioPerVincere wins. Against the computer blue's rod casts at red's hook while red reels.
// Fish and the jellyfish come from the first frame on, not only after the countdown.
//
// The template (Resources/<id>.json) authors the camera, the sea (Mare) and the water's limits,
// the two rods (one sub-template, Fishing/Canna, placed twice, blue's turned 180 degrees: the
// touch area, the line, the hook, the landing net), the fish pool, the jellyfish with its pulse
// animation and the entry points at the sides. A template with a missing piece, a rod of the
// wrong player, a fish that attracts only within 0.2 units or less, a swing limit that is not
// above 0, a jellyfish whose right edge is at x = 0 or upside-down wait ranges is refused with an
// error naming the field, and the game closes.
#include <string>

#include "PeltoFramework/Libreria/Box.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Fishing {

class CannaDaPesca;
class Medusa;

class ControllerFishing : public ControllerLivello {
 public:
  engine::Ref<CannaDaPesca> cannaBlu, cannaRossa;
  engine::Vector2 sogliaTimerPesceLimiti{1.2f, 2.4f};   // seconds between two fish
  engine::Vector2 sogliaTimerMedusaLimiti{8, 14};       // seconds between two jellyfish
  float sogliaTimerPesce = 0, sogliaTimerMedusa = 0;    // the current waits
  Box limitiCampo;
  engine::Ref<engine::Transform> spawnPesciDestra, spawnPesciSinistra;
  engine::Ref<PoolSystem> poolPesci;
  engine::Ref<Medusa> medusa;
  float timerSpawnPesce = 0, timerSpawnMedusa = 0;

  void Awake() override;
  void Update() override;

  void Punto(Giocatore giocatore);
  void SpawnaPesce();
  void SpawnaMedusa();
  // `p` clamped into the water (x and y).
  engine::Vector3 Limita(engine::Vector3 p) const;

  static void Reflect(engine::Reflector<ControllerFishing>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine Avvio();
  // A side drawn at even odds: the entry point, the heading and the leaving point, y drawn in [-3, 3].
  void Lato(engine::Vector3& entrata, engine::Vector3& verso, engine::Vector3& morte) const;
};

}  // namespace Quorvane::Vessaros::Fishing
