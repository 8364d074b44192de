#pragma once
// Feedback behaviours:
// - Punch: one uniform scale pulse (on demand, at the first frame or whenever enabled).
// - SquashStretch: deforms a uniformly scaled object along one axis keeping its volume, driven by
//   the progress cycle's curve or by the object's own motion.
// - SpriteMotionBlur: a short trail of faded copies of a sprite between its last two sampled poses.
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

class Punch : public engine::Component {
 public:
  bool onStart = false;
  bool onEnable = false;
  float scalaDaRaggiungere = 1.2f;
  float tempo = 0.2f;
  engine::Curve curvaAnimazione{std::vector<engine::CurveKey>{engine::CurveKey(0, 0, 0, 4), engine::CurveKey(1, 0, -4, 0)}};

  // Plays the pulse from the starting scale, restarting it when one runs.
  void Play();
  float scalaIniziale() const { return scalaIniziale_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  static void Reflect(engine::Reflector<Punch>& r);

 private:
  float scalaIniziale_ = 1;
  Tween::Ptr tween_;
};

class SquashStretch : public CicloProgresso {
 public:
  float stretch = 0;
  float modificatore = 3;
  Asse asse = Asse::Y;
  bool mantieniPivotAllaBase = false;
  bool isVelocityBased = false;
  float velocitaLerpVelocityBased = 10;
  float direzioneAsse = 1;

  SquashStretch();
  void BottonePlayOneShot() override;
  // Editor's reset: the five-key wave.
  void Reset();
  // Writes the scale (and position) for the current stretch.
  void Applica();
  float volume() const { return volume_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<SquashStretch>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  engine::Vector3 scalaIniziale_{1, 1, 1};
  engine::Vector3 posizioneIniziale_;
  engine::Vector3 posizionePrecedente_;
  float volume_ = 1;
  float stretchTarget_ = 0;
};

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
