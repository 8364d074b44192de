#include "PeltoFramework/Base/AttributiInspector.h"

#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/core/GameObject.h"  // the codec of authored events

void EventoAnimazione::Reflect(engine::Reflector<EventoAnimazione>& r) {
  r.Field("percentualeProgresso", &EventoAnimazione::percentualeProgresso).Field("evento", &EventoAnimazione::evento);
}

ENGINE_REGISTER_COMPONENT(CostruttoreMenu, engine::Component)
ENGINE_REGISTER_TYPE(ListaTODO)
ENGINE_REGISTER_TYPE(EventoAnimazione)
