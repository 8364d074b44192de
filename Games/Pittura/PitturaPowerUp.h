#pragma once
// The one power-up of the floor-painting game, placed again and again: speed, enlargement or a
// paint bomb, shown by its kind's sprite. A roller that drives over it while attivo collects it.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Pittura {

class ControllerPittura;

class PitturaPowerUp : public engine::Component {
 public:
  enum class TipoPowerUp { Velocita = 0, Ingrandimento = 1, Bomba = 2 };

  TipoPowerUp tipoPowerUp = TipoPowerUp::Velocita;
  bool attivo = false;
  engine::Ref<ControllerPittura> controller;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Sprite> spriteVelocita, spriteIngrandimento, spriteBomba;
  ClipAudio suonoVelocita, suonoIngrandimento, suonoBomba, suonoCreato;

  // Sets the kind, plays suonoCreato and shows the kind's sprite.
  void Crea(TipoPowerUp tipo);
  void CreaVelocita() { Crea(TipoPowerUp::Velocita); }
  void CreaIngrandimento() { Crea(TipoPowerUp::Ingrandimento); }
  void CreaBomba() { Crea(TipoPowerUp::Bomba); }
  // Collected by `giocatore`: its sound and a burst, then it disappears from the floor.
  void Raccolto(Giocatore giocatore);

  static void Reflect(engine::Reflector<PitturaPowerUp>& r);
};

}  // namespace Quorvane::Vessaros::Pittura
