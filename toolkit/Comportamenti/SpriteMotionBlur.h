#pragma once
#include <memory>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

// A short trail of faded copies of a sprite between its last two sampled poses.
class SpriteMotionBlur : public engine::Component {
 public:
  int numeroSamples = 5;
  float frequenzaSampling = 0.025f;  // seconds of real time between samples
  bool posizione = true, scala = true, rotazione = true;
  bool disegnaSopra = true;  // copies above the sprite (false: below)
  bool inizializzato = false;

  // For the next sampling only, every copy takes this pose instead of spreading along the motion.
  void ImpostaPosizioneSamples(engine::Vector3 posizione);
  void ImpostaScalaSamples(engine::Vector3 scala);
  void ImpostaRotazioneSamples(engine::Quaternion rotazione);
  void DistruggiSamples();
  void DisattivaSamples();

  struct Copia {
    engine::Ref<engine::GameObject> oggetto;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Transform> transform;
  };
  const std::vector<Copia>& copie() const { return copie_; }
  engine::GameObject* contenitore() const { return contenitore_.get(); }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(engine::Reflector<SpriteMotionBlur>& r);

 private:
  struct Posa {
    engine::Vector3 posizione;
    engine::Vector3 scala{1, 1, 1};
    engine::Quaternion rotazione = engine::Quaternion::identity();
  };
  void OrdiniEAlfa();
  Posa PosaCorrente() const;

  engine::SpriteRenderer* spriteRenderer_ = nullptr;
  std::shared_ptr<engine::Sprite> sprite_;
  engine::Ref<engine::GameObject> contenitore_;
  std::vector<Copia> copie_;
  Posa corrente_, precedente_;
  engine::Color colore_;
  bool disegnaSopraVisto_ = true;
  float timerSampling_ = 0;
  bool overridePosizione_ = false, overrideScala_ = false, overrideRotazione_ = false;
  engine::Vector3 posizioneOverride_, scalaOverride_;
  engine::Quaternion rotazioneOverride_ = engine::Quaternion::identity();
};
