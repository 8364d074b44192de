#pragma once
#include <vector>

#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class VolumeShaker;

// A spherical zone that shakes the shakers inside it, more strongly toward its centre.
class VolumeShaker : public engine::Component {
 public:
  enum class TipoNotificaRegister { Start = 0, OnEnable = 1, Awake = 2, Manuale = 3 };
  enum class TipoNotificaUnregister { OnDestroy = 0, OnDisable = 1, Manuale = 2 };
  enum class TipoGizmos { Mai = 0, Sempre = 1, SoloSelected = 2 };

  bool attivo = true;
  float intensitaAlCentro = 0.5f;
  engine::Curve curvaFalloff{std::vector<engine::CurveKey>{engine::CurveKey(0, 1, 0, 0), engine::CurveKey(1, 0, -2, 2)}};
  float raggio = 10;
  bool mandaEventiObserver = false;
  TipoNotificaRegister notificaRegister = TipoNotificaRegister::Start;
  TipoNotificaUnregister notificaUnregister = TipoNotificaUnregister::OnDestroy;
  TipoGizmos disegnaGizmo = TipoGizmos::SoloSelected;

  // The intensity this volume gives at a world point (0 outside its radius).
  float IntensitaIn(const engine::Vector3& punto) const;
  // Offers itself to / withdraws from every shaker of the loaded scenes (inactive ones too).
  void RegistraVolume();
  void UnregistraVolume();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<VolumeShaker>& r);
};
