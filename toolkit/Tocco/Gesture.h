#pragma once
// Two fingers on one Touchable followed together: their distance, midpoint and the angle of the
// line between them, in screen units and in the world. Recognises pinch (the distance changes),
// pan (the midpoint moves) and rotate (the line turns) and raises the owner's gesture events.
//
// The owner creates a gesture when its list of records reaches exactly two, steps it after the
// records in each loop and ends it when at most one record remains. Like the records, gestures
// live in the engine's object table and are gone at the end of the frame in which they ended.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/ArgomentoEvento.h"

namespace engine {
class GameObject;
}

class Touchable;
class Tocco;
class Gesture;

using EventoGesture = engine::Event<Gesture*>;

class Gesture : public engine::Object {
 public:
  // Stores the owner and the two records, then runs the begin step (onGestureBegin). Always
  // create gestures with `new`: the engine's object table owns them.
  Gesture(Touchable* owner, Tocco* tocco1, Tocco* tocco2);
  Gesture(const Gesture&) = delete;
  Gesture& operator=(const Gesture&) = delete;
  ~Gesture() override;

  Tocco* tocco_1 = nullptr;
  Tocco* tocco_2 = nullptr;
  engine::GameObject* gameObject = nullptr;
  float tempoGesture = 0;
  float tempoInizioGesture = 0, tempoFineGesture = 0;
  engine::Vector3 posizioneMediaInizialeScreen, posizioneMediaScreen;
  engine::Vector3 posizioneMediaInizialeWorld, posizioneMediaWorld;
  engine::Vector3 deltaPosizioneScreen, deltaPosizioneWorld;
  float distanzaTocchiInizialeScreen = 0, distanzaTocchiScreen = 0, deltaDistanzaTocchiScreen = 0;
  float distanzaTocchiInizialeWorld = 0, distanzaTocchiWorld = 0, deltaDistanzaTocchiWorld = 0;
  float rotazioneIniziale = 0, rotazione = 0, deltaRotazione = 0;  // degrees
  bool hasPinched = false, hasPanned = false, hasRotated = false;

  Touchable* GetTouchable() const { return manager; }

  // Step: called by the owner once per loop, after the records' steps.
  void Aggiorna();
  // The gesture ends (onGestureEnd).
  void Distruggi();
  // The gesture is cancelled (onGestureCancel).
  void Cancella();

 private:
  float AngoloLinea() const;
  void Solleva(EventoGesture& evento, const char* nome);

  Touchable* manager = nullptr;
};

namespace engine {
template <>
struct FieldCodec<Gesture*> : CodecArgomentoEvento<Gesture> {};
}  // namespace engine
