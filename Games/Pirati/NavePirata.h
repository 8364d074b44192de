#pragma once
// One ship with its shield.
//
// A finger held on the ship's touch area steers the shield: the shield heads for the finger's x,
// within the bounds of `vincoliMassimoScudo`, at `velocitaLerp` of the distance a second, its
// picture tilting the way it moves. Steered by the computer, it heads for the highest ball below
// it, 2 x (1 - strength) to the right, at 0.1 to 0.8 of that speed as the strength grows.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Tocco.h"

class Touchable;

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Pirati {

class ControllerPirati;

class NavePirata : public engine::Component {
 public:
  engine::Ref<ControllerPirati> controller;
  engine::Ref<engine::SpriteRenderer> scafoNave;
  engine::Color coloreScafoColpito{1, 0.55f, 0.55f, 1};
  std::vector<engine::Ref<engine::Transform>> vincoliMassimoScudo;  // two points: their x bound the shield
  engine::Ref<engine::GameObject> scudo;      // moved along x
  engine::Ref<engine::GameObject> scudoMesh;  // its picture, tilted and punched
  float velocitaLerp = 6;
  float modificatoreRotazione = 1;
  float difficoltaCPU = 1;
  engine::Ref<engine::GameObject> ancora;  // kept under the ship
  engine::Ref<Touchable> touchable;
  std::vector<ClipAudio> suoniScudo;
  engine::Ref<engine::Transform> rotazioneMinima, rotazioneMassima;  // the shield's rest and full tilt

  // ---- run-time ----
  engine::ResetOnCopy<engine::Color> coloreScafo;
  engine::ResetOnCopy<bool> CPU = false;
  engine::ResetOnCopy<float> velocitaLerpMassima = 0;
  engine::ResetOnCopy<float> posizioneVoluta = 0;
  engine::ResetOnCopy<ToccoTenuto> toccoCheHaPremuto;

  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void SetCPU();
  // The computer's target: the first active ball of the pool, replaced by any ball below the
  // shield that is higher; none without balls.
  engine::GameObject* TrovaPallaPiuVicina() const;
  // Its shield was struck.
  void Colpito();
  // The ship was struck.
  void Danno();
  float LimiteSinistro() const;
  float LimiteDestro() const;

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<NavePirata>& r);

 private:
  bool PuoGiocare() const;
};

}  // namespace Quorvane::Vessaros::Pirati
