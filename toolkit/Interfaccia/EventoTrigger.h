#pragma once
// Raises an authored event, and optionally calls a member named by a path, when its object starts
// or is enabled.
//
//   {"type": "EventoTrigger", "onEnable": true,
//    "evento": [{"target": {"ref": "/"}, "method": "Pannello.Apri"}]}
//
// The event fires only when the scene wires a listener: listeners added by code alone do not
// make it fire.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"  // the codec of authored events
#include "engine/core/Reflection.h"

class EventoTrigger : public engine::Component {
 public:
  bool onStart = true;          // raise at the object's first frame
  bool onEnable = false;        // raise every time the object is enabled
  bool usaSendMessage = false;  // also call the member named by sendMessage
  std::string sendMessage;      // a member path ("Tipo.membro")
  engine::Event<> evento;

  // The raising step (also bound in scenes).
  void ChiamaEvento();

  void OnEnable() override;
  void Start() override;

  static void Reflect(engine::Reflector<EventoTrigger>& r);
};
