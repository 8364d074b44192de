#pragma once
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/platform/Application.h"
#include "toolkit/Interfaccia/EventoWrapped.h"

// Deactivates its object at the first frame when the game runs on the given platform.
class DisattivaSePlatform : public engine::Component {
 public:
  engine::RuntimePlatform disattivaSe = engine::RuntimePlatform::IPhonePlayer;

  void Start() override;
  static void Reflect(engine::Reflector<DisattivaSePlatform>& r);
};
