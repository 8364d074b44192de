#pragma once
// A ladybird bumper of the dung beetles' field: the ball that strikes it is kicked away from its
// centre (velocity = the offset times `potenza`) while its wings open and close; a strike while
// the wings are still moving gives no kick.
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Stercorari {

class CoccinellaBumper : public engine::Component {
 public:
  float potenza = 4;
  float velocitaAperturaAli = 0.12f, velocitaChiusuraAli = 0.3f;  // seconds
  engine::Curve curvaAperturaAli, curvaChiusuraAli;
  ClipAudio suonoCoccinella;
  engine::Ref<engine::Transform> alaSinistra, alaDestra;
  engine::Ref<engine::Transform> rotazioneAlaDestra, rotazioneAlaSinistra;  // the open wings' rotations

  // ---- run-time ----
  engine::ResetOnCopy<engine::Quaternion> rotazioneAlaIniziale;
  engine::ResetOnCopy<bool> isAnimando = false;

  void ApriAli();  // the wings' animation without a kick

  void Awake() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  static void Reflect(engine::Reflector<CoccinellaBumper>& r);

 private:
  engine::Routine Ali();
};

}  // namespace Quorvane::Vessaros::Stercorari
