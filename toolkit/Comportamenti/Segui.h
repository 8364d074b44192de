#pragma once
// Followers: objects that stay with another object.
// - Segui: late each frame, at the target's position plus the offset it had at the first frame.
// - SeguiCatena: a link of a chain, trailing its target at a set distance.
// - SeguiCatenaFisso: replays the target's path a fixed number of physics steps late.
// - CopiaAttributi: takes the target's position, scale and rotation (optionally smoothed).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class Segui : public engine::Component {
 public:
  struct AssiBloccate {
    bool x = false, y = false, z = false;
    static void Reflect(engine::Reflector<AssiBloccate>& r);
  };

  engine::Ref<engine::Transform> target;
  float velocitaFollow = 0;  // 0: stick to the target; else the share of the gap closed per second
  bool isShadow = false;     // a shadow leaves its parent, keeps the local offset and dies with its target
  AssiBloccate bloccaAssi;
  bool copiaRotazione = false;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<Segui>& r);

 private:
  void MostraRenderer(bool mostra);

  engine::Quaternion rotazioneIniziale_ = engine::Quaternion::identity();
  engine::Vector3 offsetMondo_;
  engine::Vector3 offsetLocale_;
  bool rendererNascosti_ = false;
};

class SeguiCatena : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float velocitaFollow = 20;
  float distanzaMinima = 1;

  void Update() override;
  static void Reflect(engine::Reflector<SeguiCatena>& r);
};

class SeguiCatenaFisso : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  int posizioniPerFrame = 60;  // length of the history
  int frameDiDistacco = 30;    // delay, in physics steps
  std::vector<engine::Vector3> listaPosizioniPassate;  // newest first
  bool attivo = true;

  // Forgets the recorded path: the follower waits frameDiDistacco steps again.
  void SvuotaLista();

  void FixedUpdate() override;
  static void Reflect(engine::Reflector<SeguiCatenaFisso>& r);
};

class CopiaAttributi : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vector3 offsetPosizione;
  bool posizione = true, scala = true, rotazione = true;
  bool lerpaPosizione = false, lerpaScala = false, lerpaRotazione = false;
  bool timeIndipendent = false;
  float velocitaLerpPosizione = 5, velocitaLerpScala = 5, velocitaLerpRotazione = 5;

  void LateUpdate() override;
  static void Reflect(engine::Reflector<CopiaAttributi>& r);
};
