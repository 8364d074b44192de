#pragma once
// One marching soldier, pooled by its cannon.
//
// Taken from the pool behind its own castle it marches to the enemy castle line in the
// controller's current march time, then attacks: every blow of its attack animation (the event
// "Attacca") costs the enemy castle a life, until a ball's blast destroys it, which puts it back
// in the pool with a puff of dust.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Bombarda {

class Bombarda;

class SoldatoMedievale : public engine::Component {
 public:
  enum class StatoSoldato { isCamminando = 0, isAttaccando = 1, isEsplodendo = 2 };

  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<engine::Animator> animatore;  // bools "IsCamminando", "IsAttaccando", "IsEsplodendo"
  engine::Ref<engine::GameObject> ombra;
  engine::Vector2 offsetOmbra{0.15f, -0.15f};
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteDaColorare;
  engine::Ref<engine::SpriteRenderer> elmo;
  std::vector<std::shared_ptr<engine::Sprite>> spriteElmi;

  // ---- run-time ----
  engine::Ref<Bombarda> bombarda;
  engine::ResetOnCopy<StatoSoldato> stato = StatoSoldato::isCamminando;
  engine::ResetOnCopy<Tween::Ptr> tweenCamminata;
  engine::ResetOnCopy<bool> colorato = false;

  void Inizializza(engine::Vector3 puntoSpawn, engine::Vector3 puntoArrivo, Bombarda* scriptBombarda);
  void CambiaStato(StatoSoldato nuovoStato);
  void ArrivatoAlCastello();
  void Attacca();
  void Esplodi(engine::Vector3 posizioneEsplosione);

  static void Reflect(engine::Reflector<SoldatoMedievale>& r);
};

}  // namespace Quorvane::Vessaros::Bombarda
