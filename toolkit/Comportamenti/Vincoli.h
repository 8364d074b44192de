#pragma once
// Orienting and limiting: LookAt turns an object toward (or away from) a target; LimitaVelocita
// caps a rigid body's speed; LimitaPosizione keeps a node inside per-axis bounds; ModificaAsse
// pins world coordinates; BloccaRotazione holds a node's world rotation.
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
class Rigidbody2D;
}  // namespace engine

// When a limit runs: each frame, late in each frame, each physics step, or only when called.
enum class TipoUpdate : int { Update = 0, LateUpdate = 1, FixedUpdate = 2, Nessuno = 3 };

class LookAt : public engine::Component {
 public:
  bool guardaCamera = false;
  engine::Ref<engine::Transform> target;
  bool allineaAsseTarget = false;
  Asse asseLocalUp = Asse::Z;
  bool soloOnStart = false;
  bool invertiAsse = false;
  bool x = false, y = false, z = false;  // aim-point axes that keep the object's own coordinate
  bool eseguiInEditMode = true;

  // One orientation step (nothing without a target).
  void Look();

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<LookAt>& r);
};

class LimitaVelocita : public engine::Component {
 public:
  float velocitaMassima = 0;
  bool escludiX = false, escludiY = false, escludiZ = false;
  engine::Ref<engine::Rigidbody> rb;  // the 3D body to limit; the object's own when none

  float velocitaMisurata() const { return velocitaMisurata_; }

  void Start() override;
  void FixedUpdate() override;
  static void Reflect(engine::Reflector<LimitaVelocita>& r);

 private:
  engine::Vector3 Limita(engine::Vector3 v);

  float velocitaMisurata_ = 0;
  engine::Rigidbody* rb3D_ = nullptr;
  engine::Rigidbody2D* rb2D_ = nullptr;
  bool is2D_ = false;
};

class LimitaPosizione : public engine::Component {
 public:
  bool isAttivo = true;
  TipoUpdate tipoUpdate = TipoUpdate::LateUpdate;
  bool limitaMassimaX = false, limitaMinimaX = false;
  float limiteMassimoX = 0, limiteMinimoX = 0;
  bool limitaMassimaY = false, limitaMinimaY = false;
  float limiteMassimoY = 0, limiteMinimoY = 0;
  bool limitaMassimaZ = false, limitaMinimaZ = false;
  float limiteMassimoZ = 0, limiteMinimoZ = 0;
  engine::Ref<engine::Transform> transformDaLimitare;  // the own node when none

  // Brings the node back inside the enabled bounds (the minimum wins over the maximum).
  void Limita();

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  static void Reflect(engine::Reflector<LimitaPosizione>& r);
};

class ModificaAsse : public engine::Component {
 public:
  bool bloccaX = false, bloccaY = false, bloccaZ = false;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<ModificaAsse>& r);

 private:
  engine::Vector3 posizioneIniziale_;
};

class BloccaRotazione : public engine::Component {
 public:
  engine::Ref<engine::Transform> myTransform;  // the own node when none

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<BloccaRotazione>& r);

 private:
  engine::Quaternion rotazioneIniziale_ = engine::Quaternion::identity();
};
