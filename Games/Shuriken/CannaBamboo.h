#pragma once
// One bamboo cane, a life of its owner. 0.4 s after it is created it takes its player's colour
// (over 2 s); the shuriken's blade cuts it once: its upper part goes, its splinters fly and it
// makes its sound.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Shuriken {

class CannaBamboo : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;  // the owner
  engine::Ref<engine::SpriteRenderer> sopra, sotto;  // the upper and lower parts
  engine::Ref<engine::ParticleSystem> particella;    // the splinters of the cut
  ClipAudio suonoTaglio;
  engine::ResetOnCopy<bool> tagliata = false;

  void Colora();
  void Taglia();

  void Awake() override;

  static void Reflect(engine::Reflector<CannaBamboo>& r);

 private:
  engine::Routine Entra();
};

}  // namespace Quorvane::Vessaros::Shuriken
