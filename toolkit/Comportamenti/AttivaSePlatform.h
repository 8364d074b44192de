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

// Keeps its object active at the first frame only when the game runs on the given platform.
class AttivaSePlatform : public engine::Component {
 public:
  engine::RuntimePlatform attivaSe = engine::RuntimePlatform::OSXEditor;

  void Start() override;
  static void Reflect(engine::Reflector<AttivaSePlatform>& r);
};
