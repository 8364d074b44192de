#pragma once
// Authored events with a count of the listeners that code adds.
//
// EventoWrapped wraps one authored event without arguments. The listeners written in the scene
// are its persistent calls; code adds its own with AddRuntimeListener, which keeps count, so a
// component can ask whether anybody listens and, separately, whether the scene wired a listener
// (features that work "only where a listener is authored" ask GetPersistentEventCount).
//
// Authored as a record holding the event:
//   "onTap": {"evento": [{"target": {"ref": "/"}, "method": "Menu.Apri"}]}
//
// The typed forms (EventoWrappedBool ... EventoWrappedPointer) are plain authored events with one
// argument of that type; EventoWrappedT<T> is the counted wrapper of such an event.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"  // the codec of authored events
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/EventData.h"

class EventoWrapped {
 public:
  EventoWrapped() = default;
  // A copy keeps the authored calls; listeners added by code stay with the original.
  EventoWrapped(const EventoWrapped& o) : evento(o.evento) {}
  EventoWrapped& operator=(const EventoWrapped& o) {
    evento = o.evento;
    runtimeListenerCount = 0;
    return *this;
  }

  engine::Event<> evento;

  int GetPersistentEventCount() const { return evento.GetPersistentEventCount(); }
  int GetRuntimeEventCount() const { return runtimeListenerCount; }
  int GetEventCount() const { return GetPersistentEventCount() + GetRuntimeEventCount(); }

  // Calls every listener, authored or added by code.
  void Invoke() { evento.Invoke(); }

  // Adds a listener and counts it; the id removes it again.
  engine::ListenerId AddRuntimeListener(std::function<void()> funzione);
  // The same, dropped once `owner` is destroyed.
  engine::ListenerId AddRuntimeListener(const engine::Object* owner, std::function<void()> funzione);
  // Removes the listener; the count goes down only when it really was there.
  void RemoveRuntimeListener(engine::ListenerId funzione);

  static void Reflect(engine::Reflector<EventoWrapped>& r);

 private:
  int runtimeListenerCount = 0;
};

// The counted wrapper of an authored event with one argument.
template <class T>
class EventoWrappedT : public EventoWrapped {
 public:
  EventoWrappedT() = default;
  EventoWrappedT(const EventoWrappedT& o) : EventoWrapped(), evento(o.evento) {}
  EventoWrappedT& operator=(const EventoWrappedT& o) {
    evento = o.evento;
    conteggio_ = 0;
    return *this;
  }

  engine::Event<T> evento;

  int GetPersistentEventCount() const { return evento.GetPersistentEventCount(); }
  int GetRuntimeEventCount() const { return conteggio_; }
  int GetEventCount() const { return GetPersistentEventCount() + GetRuntimeEventCount(); }

  void Invoke(T parametro) { evento.Invoke(parametro); }

  engine::ListenerId AddRuntimeListener(std::function<void(T)> funzione) {
    ++conteggio_;
    return evento.AddListener(std::move(funzione));
  }
  engine::ListenerId AddRuntimeListener(const engine::Object* owner, std::function<void(T)> funzione) {
    ++conteggio_;
    return evento.AddListener(owner, std::move(funzione));
  }
  void RemoveRuntimeListener(engine::ListenerId funzione) {
    const int prima = evento.listenerCount();
    evento.RemoveListener(funzione);
    if (evento.listenerCount() < prima && conteggio_ > 0) --conteggio_;
  }

  static void Reflect(engine::Reflector<EventoWrappedT>& r) { ENGINE_FIELDS(r, evento); }

 private:
  int conteggio_ = 0;
};

// Authored events with one typed argument.
using EventoWrappedBool = engine::Event<bool>;
using EventoWrappedInt = engine::Event<int>;
using EventoWrappedFloat = engine::Event<float>;
using EventoWrappedStringa = engine::Event<std::string>;
using EventoWrappedVector2 = engine::Event<engine::Vector2>;
using EventoWrappedVector3 = engine::Event<engine::Vector3>;
using EventoWrappedPointer = engine::Event<engine::PointerEventData&>;
