#pragma once
// One sumo wrestler, a dynamic 2D body on the ring.
//
// A press on the wrestler's button (while the game takes input) swings its arms into the other
// pose (the right arm forward, then the left, in turns), gives the body an impulse of
// `potenzaSpinta` towards the opponent (up for red, down for blue) and plays one of its push
// sounds. The arms swing between points authored on the wrestler, beside them and under the same
// parent, so a swing under way follows the wrestler as it moves; the belly puffs out at each push.
// The computer's tap (AvanzaCPU) punches blue's button first, then pushes the same way. A contact
// with another body shows a small impact where they meet, from the faster of the two.
#include <memory>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

class Punch;

namespace engine {
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

namespace Quorvane::Vessaros::Sumo {

class ControllerSumo;

class Sumoka : public engine::Component {
 public:
  // The arms' pose.
  enum class Posizione : int { Neutro = 0, DestroAvanti = 1, SinistroAvanti = 2 };

  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<ControllerSumo> controllerLivello;
  engine::Ref<engine::Rigidbody2D> myRigidbody;
  float potenzaSpinta = 1;  // impulse per tap
  std::vector<ClipAudio> suonoSpinta;
  engine::Ref<engine::Transform> braccioSX, braccioDX, testa, pancia;
  engine::Ref<engine::Transform> posizioneBraccioSX_SU, posizioneBraccioSX_GIU, posizioneBraccioDX_SU,
      posizioneBraccioDX_GIU;
  float velocitaAnimazione = 0.12f;  // seconds of an arm swing
  engine::Curve curvaAnimazione;
  Posizione posizione = Posizione::Neutro;
  engine::Ref<engine::Transform> pivot;  // the point tested against the line behind the wrestler
  engine::Ref<Punch> pulsantePunch;       // the pulse of the wrestler's button

  // ---- run-time ----
  engine::ResetOnCopy<Tween::Ptr> tweenBraccioDestro, tweenBraccioSinistro;
  engine::ResetOnCopy<engine::Vector3> posizioneInizialeBraccioSX, posizioneInizialeBraccioDX, posizioneInizialeCorpo;

  void Awake() override;
  void OnCollisionEnter2D(engine::Collision2D& collisione) override;

  // A tap of the wrestler's button; nothing unless the game takes input.
  void Avanza();
  // The computer's tap: the button's pulse, then Avanza.
  void AvanzaCPU();
  void Anima(Posizione posizioneAvanza);
  // Body and arms back where they were created, at rest.
  void Resetta();

  static void Reflect(engine::Reflector<Sumoka>& r);
};

}  // namespace Quorvane::Vessaros::Sumo
