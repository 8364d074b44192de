#pragma once
// One sword in a player's half.
//
// A sword slides in, and once it rests it can be grabbed: the finger that presses its grab area
// draws it (the blade turns straight and its trigger goes on) and drags it around the owner's half
// (its y never crosses the middle line), the blade tilting with the sideways movement. Letting go
// with the finger nearly still (a smoothed movement shorter than 0.05) withdraws it towards the
// owner's edge; letting go in a flick throws it 40 units along the flick in 0.7 s. Either way a new
// sword comes for the owner. A blade that meets another breaks (both swords do); a broken sword
// scores nothing.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Tocco;

namespace engine {
class Animation;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Spade {

class ControllerSpade;

class Spada : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<ControllerSpade> controllerSpade;
  float velocitaLerp = 10;             // how fast the blade tilts towards its target rotation (per second)
  float velocitaLerpMovimento = 10;    // how fast the sword follows the finger (per second)
  float modificatoreInclinazione = 2;  // tilt per unit of sideways movement per frame
  engine::Color coloreRosso, coloreBlu;
  engine::Ref<engine::GameObject> mesh;  // the visible sword, which flies on a throw
  engine::Ref<engine::Transform> rotazioneMassimaSinistra, rotazioneMassimaDestra;
  engine::Ref<engine::GameObject> triggerSpada;  // the grab area
  engine::Ref<engine::SpriteRenderer> spriteRendererLamaIntera, spriteRendererElsa;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRendererPezziRotti;
  engine::Ref<engine::GameObject> containerLamaSpezzata;  // the broken pieces
  engine::Ref<engine::Animation> animazioneSpadaRotta;
  engine::Ref<engine::Collider2D> colliderLama;  // the blade's trigger
  engine::Ref<engine::Transform> direzioneDritto;  // the rotation of the drawn sword
  engine::Ref<engine::SpriteRenderer> spriteMeshOmbra;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector2> velocita, oldPosizione, posizione;
  engine::ResetOnCopy<bool> presa = false;
  engine::ResetOnCopy<float> inclinazione = 0;  // -1..1
  engine::ResetOnCopy<engine::Quaternion> rotazioneInizialeMesh;
  engine::ResetOnCopy<bool> canAnimate = false, interactable = false, isBreaking = false, isRotta = false;
  engine::ResetOnCopy<int> toccoCheHaPreso = 0;

  void Inizializza();
  void SetInteractable(bool on);
  void Sfodera();
  void Sfoderato();
  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void OnCancel(Tocco* tocco);
  void Disattiva();
  void Rompi();
  void Colora();

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<Spada>& r);

 private:
  void Lama(bool on);
  bool Mio(const Tocco* tocco) const;
};

}  // namespace Quorvane::Vessaros::Spade
