#pragma once
// A wheel's Chinese dragon, sent across its owner's side by a rocket that takes the power-up.
//
// Its body is `numeroSegmenti` copies of `prefabSegmentoCorpo` trailing behind the head, built
// once. Sent out (Spawna) it takes its start place and the wheel's rotation, the player's colour
// on every part, and slides along x to the end place's x in `velocitaDrago` seconds, then goes
// away and tells its wheel. While out its head bobs up and down and turns between two poses, and
// a wave runs down the body, each segment `differenzaTempoSegmento` behind the one before. Its
// shapes block the opponent's rockets; one that touches the head makes it laugh.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Fireworks {

class GirandolaRazzi;

class DragoCinese : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaVerticale = 10;        // radians of the bobbing per second
  float movimentoVerticale = 1;        // height of the bobbing
  float differenzaTempoSegmento = 0.2f;  // seconds of the wave from one segment to the next
  float distanzaSegmenti = 0.6f;
  int numeroSegmenti = 0;
  float velocitaDrago = 5;             // seconds of the trip
  engine::Ref<engine::GameObject> testa, mandibola;
  engine::Ref<engine::SpriteRenderer> spriteMandibola, spriteTesta, orecchioDavanti, orecchioDietro;
  engine::Ref<engine::Transform> rotazioneTestaInBasso, rotazioneTestaInAlto;
  engine::Ref<engine::GameObject> prefabSegmentoCorpo;
  std::vector<ClipAudio> risata;

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<engine::Ref<engine::GameObject>>> segmentiCorpo;
  engine::ResetOnCopy<std::vector<engine::Ref<engine::SpriteRenderer>>> segmentiCorpoSprite;
  engine::Ref<GirandolaRazzi> girandola;
  engine::ResetOnCopy<bool> isRidendo = false;

  void Inizializza(GirandolaRazzi* w);
  void CreaCorpo();
  void Spawna(Giocatore g);
  void Colora(const engine::Color& colore);
  void ViaggioCompletato();
  void Ridi();
  engine::Routine RidiCoroutine();

  void Update() override;

  static void Reflect(engine::Reflector<DragoCinese>& r);

 private:
  engine::Quaternion Posa(float a) const;
};

}  // namespace Quorvane::Vessaros::Fireworks
