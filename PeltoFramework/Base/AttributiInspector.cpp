/*
 * Registers ListaTODO and EventoAnimazione as record types and CostruttoreMenu as a component, and
 * names the fields EventoAnimazione exposes to reflection.
 */
#include "PeltoFramework/Base/AttributiInspector.h"

#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/core/GameObject.h"  // the codec of authored events

void EventoAnimazione::Reflect(engine::Reflector<EventoAnimazione>& r) {
  ENGINE_FIELDS(r, percentualeProgresso, evento);
}

ENGINE_REGISTER_TYPE(ListaTODO)
ENGINE_REGISTER_TYPE(EventoAnimazione)
ENGINE_REGISTER_COMPONENT(CostruttoreMenu, engine::Component)
