/*
 * Turns the engine's physics callbacks into events, after filtering them. Each physics handler
 * passes its argument, the matching event and a log line to one of two shared templates: Trigger
 * tests the tag alone, Collisione tests the tag and then, if enabled, the impact speed. A contact
 * that fails a test raises no event and logs nothing. The handlers do not read dimensione, so its
 * value does not decide which contacts are forwarded. A separate component forwards visibility
 * changes.
 */
#include "PeltoFramework/Tween/TriggerCollisionCallback.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"

// ---- filters ----

bool TriggerCollisionCallback::TagAccettato(const std::string& tag) const {
  // With usaTag on, the tag must equal a list entry exactly, case included, so an empty list
  // rejects everything.
  if (!usaTag) return true;
  const auto& lista = compareTag.listaTag;
  return std::find(lista.begin(), lista.end(), tag) != lista.end();
}

// C is deduced from the handler's argument, Collider or Collider2D, so both dimensions share one
// filter. Listeners run before the log line and get a pointer to the engine's own object, not a
// copy.
template <class C>
void TriggerCollisionCallback::Trigger(C& other, engine::Event<C*>& evento, const char* debug) {
  if (!TagAccettato(other.tag())) return;
  evento.Invoke(&other);
  DebugPrint(debug);
}

// The speed is the length of relativeVelocity, so direction does not matter. With sogliaImpatto at
// 5, a velocity of (3, 4) has length 5 and passes, while (3, 3) has about 4.24 and is dropped.
// Stay and exit are tested like enter, so a contact can pass on enter and be dropped on a slower
// stay.
template <class C>
void TriggerCollisionCallback::Collisione(C& collisione, engine::Event<const C&>& evento, const char* debug) {
  // A collision may carry no object; it is then compared with an empty tag instead of being read
  // through a null pointer.
  const std::string tag = collisione.gameObject ? collisione.gameObject->tag : std::string();
  if (!TagAccettato(tag)) return;
  // A speed equal to the threshold passes.
  if (usaSogliaImpatto && collisione.relativeVelocity.magnitude() < sogliaImpatto) return;
  evento.Invoke(collisione);
  DebugPrint(debug);
}

// Also published through reflection below, so a call made by name obeys debugLog too.
void TriggerCollisionCallback::DebugPrint(const std::string& log) {
  if (debugLog) engine::LogPlain(log);
}

// Either a 2D collider or a 2D body is enough. This only switches towards 2D: with neither
// present, dimensione keeps the value it had.
void TriggerCollisionCallback::Reset() {
  if (gameObject().GetComponent<engine::Collider2D>() || gameObject().GetComponent<engine::Rigidbody2D>())
    dimensione = Dimensioni::Bidimensionale2D;
}

// ---- 3D ----

void TriggerCollisionCallback::OnTriggerEnter(engine::Collider& other) {
  Trigger(other, eventiTrigger3D.eventoTriggerEnter, "TRIGGER COLLISION CALLBACK: OnTriggerEnter");
}
void TriggerCollisionCallback::OnTriggerStay(engine::Collider& other) {
  Trigger(other, eventiTrigger3D.eventoTriggerStay, "TRIGGER COLLISION CALLBACK: OnTriggerStay");
}
void TriggerCollisionCallback::OnTriggerExit(engine::Collider& other) {
  Trigger(other, eventiTrigger3D.eventoTriggerExit, "TRIGGER COLLISION CALLBACK: OnTriggerExit");
}
void TriggerCollisionCallback::OnCollisionEnter(engine::Collision& c) {
  Collisione(c, eventiCollisione3D.eventoCollisionEnter, "TRIGGER COLLISION CALLBACK: OnCollisionEnter");
}
void TriggerCollisionCallback::OnCollisionStay(engine::Collision& c) {
  Collisione(c, eventiCollisione3D.eventoCollisionStay, "TRIGGER COLLISION CALLBACK: OnCollisionStay");
}
void TriggerCollisionCallback::OnCollisionExit(engine::Collision& c) {
  Collisione(c, eventiCollisione3D.eventoCollisionExit, "TRIGGER COLLISION CALLBACK: OnCollisionExit");
}

// ---- 2D (collisions share the 3D lines) ----

void TriggerCollisionCallback::OnTriggerEnter2D(engine::Collider2D& other) {
  Trigger(other, eventiTrigger2D.eventoTriggerEnter2D, "TRIGGER COLLISION CALLBACK: OnTriggerEnter2D");
}
void TriggerCollisionCallback::OnTriggerStay2D(engine::Collider2D& other) {
  Trigger(other, eventiTrigger2D.eventoTriggerStay2D, "TRIGGER COLLISION CALLBACK: OnTriggerStay2D");
}
void TriggerCollisionCallback::OnTriggerExit2D(engine::Collider2D& other) {
  Trigger(other, eventiTrigger2D.eventoTriggerExit2D, "TRIGGER COLLISION CALLBACK: OnTriggerExit2D");
}
void TriggerCollisionCallback::OnCollisionEnter2D(engine::Collision2D& c) {
  Collisione(c, eventiCollisione2D.eventoCollisionEnter2D, "TRIGGER COLLISION CALLBACK: OnCollisionEnter");
}
void TriggerCollisionCallback::OnCollisionStay2D(engine::Collision2D& c) {
  Collisione(c, eventiCollisione2D.eventoCollisionStay2D, "TRIGGER COLLISION CALLBACK: OnCollisionStay");
}
void TriggerCollisionCallback::OnCollisionExit2D(engine::Collision2D& c) {
  Collisione(c, eventiCollisione2D.eventoCollisionExit2D, "TRIGGER COLLISION CALLBACK: OnCollisionExit");
}

// ---- reflection ----

void TriggerCollisionCallback::TagDaComparare::Reflect(engine::Reflector<TagDaComparare>& r) {
  ENGINE_FIELDS(r, listaTag);
}
void TriggerCollisionCallback::EventiTrigger3D::Reflect(engine::Reflector<EventiTrigger3D>& r) {
  ENGINE_FIELDS(r, eventoTriggerEnter, eventoTriggerStay, eventoTriggerExit);
}
void TriggerCollisionCallback::EventiCollisione3D::Reflect(engine::Reflector<EventiCollisione3D>& r) {
  ENGINE_FIELDS(r, eventoCollisionEnter, eventoCollisionStay, eventoCollisionExit);
}
void TriggerCollisionCallback::EventiTrigger2D::Reflect(engine::Reflector<EventiTrigger2D>& r) {
  ENGINE_FIELDS(r, eventoTriggerEnter2D, eventoTriggerStay2D, eventoTriggerExit2D);
}
void TriggerCollisionCallback::EventiCollisione2D::Reflect(engine::Reflector<EventiCollisione2D>& r) {
  ENGINE_FIELDS(r, eventoCollisionEnter2D, eventoCollisionStay2D, eventoCollisionExit2D);
}

void TriggerCollisionCallback::Reflect(engine::Reflector<TriggerCollisionCallback>& r) {
  ENGINE_FIELDS(r, dimensione, debugLog, usaSogliaImpatto, sogliaImpatto, usaTag, compareTag, eventiTrigger3D,
                eventiCollisione3D, eventiTrigger2D, eventiCollisione2D);
  r.Method("DebugPrint", &TriggerCollisionCallback::DebugPrint);
}

// ---- visibility ----

void VisibileCallback::OnBecameVisible() {
  // The event is raised only when GetPersistentEventCount reports at least one entry; a listener
  // outside that count does not get it raised by itself. The invisible case below follows the same
  // rule.
  if (eventoOnVisible.GetPersistentEventCount() > 0) eventoOnVisible.Invoke();
}
void VisibileCallback::OnBecameInvisible() {
  if (eventoOnInvisible.GetPersistentEventCount() > 0) eventoOnInvisible.Invoke();
}
void VisibileCallback::Reflect(engine::Reflector<VisibileCallback>& r) {
  ENGINE_FIELDS(r, eventoOnVisible, eventoOnInvisible);
}

// ---- placeholders ----

void DebugCallback::ZZZ_DebugTest(std::string) {}
// ZZZ_DebugTest stays published under its name although its body is empty, so calling it by name
// has no effect.
void DebugCallback::Reflect(engine::Reflector<DebugCallback>& r) { r.Method("ZZZ_DebugTest", &DebugCallback::ZZZ_DebugTest); }
void BuildCallback::Reflect(engine::Reflector<BuildCallback>&) {}

// The nested types and the enum are registered along with the four components, so a new nested
// event group needs an entry here beside its own Reflect.
ENGINE_REGISTER_TYPE(TriggerCollisionCallback::TagDaComparare)
ENGINE_REGISTER_TYPE(TriggerCollisionCallback::EventiTrigger3D)
ENGINE_REGISTER_TYPE(TriggerCollisionCallback::EventiCollisione3D)
ENGINE_REGISTER_TYPE(TriggerCollisionCallback::EventiTrigger2D)
ENGINE_REGISTER_TYPE(TriggerCollisionCallback::EventiCollisione2D)
ENGINE_REGISTER_ENUM(TriggerCollisionCallback::Dimensioni)
ENGINE_REGISTER_COMPONENT(TriggerCollisionCallback, engine::Component)
ENGINE_REGISTER_COMPONENT(VisibileCallback, engine::Component)
ENGINE_REGISTER_COMPONENT(DebugCallback, engine::Component)
ENGINE_REGISTER_COMPONENT(BuildCallback, engine::Component)
