#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// Follows another object: late each frame, at the target's position plus the offset it had at
// the first frame.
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
