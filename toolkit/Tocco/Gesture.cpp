/*
 * Measures the distance, midpoint and angle between two touch records and turns their changes into
 * gesture events. The constructor takes the starting values that thresholds are compared with;
 * each Aggiorna then computes the deltas against the previous step, raises the keep event and
 * tests pinch, pan and rotate in that order. Distruggi or Cancella closes the gesture with an end
 * time and an event. Events go out through Solleva, which contains exceptions from handlers.
 */
#include "toolkit/Tocco/Gesture.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "toolkit/Tocco/Touchable.h"

using engine::Vector3;

Gesture::Gesture(Touchable* owner, Tocco* tocco1, Tocco* tocco2) : tocco_1(tocco1), tocco_2(tocco2), manager(owner) {
  engine::Engine::Current().Register(this);
  gameObject = &owner->gameObject();

  // Initial and current values are set together, so the first Aggiorna measures its deltas from
  // the pose at creation. The begin event comes last because its handlers receive this object and
  // may read these fields.
  tempoInizioGesture = static_cast<float>(engine::Time::unscaledTime());
  distanzaTocchiInizialeScreen = distanzaTocchiScreen = Vector3::Distance(tocco_1->posizioneScreen, tocco_2->posizioneScreen);
  distanzaTocchiInizialeWorld = distanzaTocchiWorld = Vector3::Distance(tocco_1->posizioneWorld, tocco_2->posizioneWorld);
  posizioneMediaScreen = posizioneMediaInizialeScreen = (tocco_1->posizioneScreen + tocco_2->posizioneScreen) * 0.5f;
  posizioneMediaWorld = posizioneMediaInizialeWorld = (tocco_1->posizioneWorld + tocco_2->posizioneWorld) * 0.5f;
  rotazioneIniziale = rotazione = AngoloLinea();
  Solleva(manager->eventiGestures.onGestureBegin, "OnGestureBegin");
}

Gesture::~Gesture() = default;

// Signed angle, in degrees, from the finger line (first minus second) to the camera's up,
// about the axis that points from the scene toward the camera.
float Gesture::AngoloLinea() const {
  // Without a camera the world axes stand in for one that looks along +z with no tilt. A first
  // finger straight above the second then reads 0 degrees.
  Vector3 up = Vector3::up(), asse = Vector3::back();
  if (engine::Camera* cam = manager->telecamera.get()) {
    up = cam->transform().up();
    asse = -cam->transform().forward();
  }
  const Vector3 direzione = (tocco_1->posizioneWorld - tocco_2->posizioneWorld).normalized();
  return Vector3::SignedAngle(direzione, up, asse);
}

void Gesture::Solleva(EventoGesture& evento, const char* nome) {
  if (manager->debug_log) engine::LogPlain(nome);
  // With a persistent count of zero nothing is invoked, though the debug line above is still
  // written.
  if (evento.GetPersistentEventCount() == 0) return;
  // A throwing handler is logged and goes no further, so Aggiorna still reaches its recognition
  // tests after a failed keep handler.
  try {
    evento.Invoke(this);
  } catch (const std::exception& e) {
    engine::LogException(std::string("Gesture ") + nome + ": " + e.what());
  } catch (...) {
    engine::LogException(std::string("Gesture ") + nome + ": unknown exception");
  }
}

// Each delta has to be computed before its stored value is overwritten, and all of them before the
// keep event, whose handlers then see this step's values.
void Gesture::Aggiorna() {
  const float distanzaScreen = Vector3::Distance(tocco_1->posizioneScreen, tocco_2->posizioneScreen);
  deltaDistanzaTocchiScreen = distanzaScreen - distanzaTocchiScreen;
  distanzaTocchiScreen = distanzaScreen;
  const float distanzaWorld = Vector3::Distance(tocco_1->posizioneWorld, tocco_2->posizioneWorld);
  deltaDistanzaTocchiWorld = distanzaWorld - distanzaTocchiWorld;
  distanzaTocchiWorld = distanzaWorld;

  const Vector3 mediaScreen = (tocco_1->posizioneScreen + tocco_2->posizioneScreen) * 0.5f;
  deltaPosizioneScreen = mediaScreen - posizioneMediaScreen;
  posizioneMediaScreen = mediaScreen;
  const Vector3 mediaWorld = (tocco_1->posizioneWorld + tocco_2->posizioneWorld) * 0.5f;
  deltaPosizioneWorld = mediaWorld - posizioneMediaWorld;
  posizioneMediaWorld = mediaWorld;

  const float angolo = AngoloLinea();
  deltaRotazione = angolo - rotazione;  // not brought back into -180..180
  rotazione = angolo;

  tempoGesture += manager->deltaTime;
  Solleva(manager->eventiGestures.onGestureKeep, "OnGestureKeep");

  // In exclusive mode the first recognised kind shuts out the other two for the rest of the
  // gesture, since the flags are not cleared here. If several thresholds are passed in one step,
  // pinch wins over pan and pan over rotate.
  const bool unoAllaVolta = manager->permettiSoloUnGestureAllaVolta;
  if (!unoAllaVolta || (!hasPanned && !hasRotated)) {
    if (hasPinched) {
      if (deltaDistanzaTocchiScreen != 0) Solleva(manager->eventiGestures.onPinchChanged, "OnPinchChanged");
    } else if (std::fabs(distanzaTocchiScreen - distanzaTocchiInizialeScreen) >= manager->sogliaDistanzaPinch) {
      // The recognising step raises only the begin event; changed events start with the next step.
      // With a threshold of 20, fingers that started 100 apart begin a pinch at 120 or at 80.
      hasPinched = true;
      Solleva(manager->eventiGestures.onPinchBegin, "OnPinchBegin");
    }
  }
  if (!unoAllaVolta || (!hasPinched && !hasRotated)) {
    if (hasPanned) {
      // A pan begins only if the finger distance has stayed near its initial value. One finger
      // moving 40 away along the line shifts the midpoint by 20 but changes the distance by 40,
      // which the second limit can reject.
      if (deltaPosizioneScreen != Vector3::zero()) Solleva(manager->eventiGestures.onPanChanged, "OnPanChanged");
    } else if (Vector3::Distance(posizioneMediaInizialeScreen, posizioneMediaScreen) >= manager->sogliaDistanzaPan &&
               std::fabs(distanzaTocchiInizialeScreen - distanzaTocchiScreen) < manager->sogliaDistanzaTocchiPan) {
      hasPanned = true;
      Solleva(manager->eventiGestures.onPanBegin, "OnPanBegin");
    }
  }
  if (!unoAllaVolta || (!hasPinched && !hasPanned)) {
    if (hasRotated) {
      if (deltaRotazione != 0) Solleva(manager->eventiGestures.onRotateChanged, "OnRotateChanged");
    } else if (std::fabs(rotazione - rotazioneIniziale) > manager->sogliaRotazione) {
      hasRotated = true;
      Solleva(manager->eventiGestures.onRotateBegin, "OnRotateBegin");
    }
  }
}

// Only the end time and the event are handled here; the measurements keep the values of the last
// Aggiorna, so handlers can read the final state.
void Gesture::Distruggi() {
  tempoFineGesture = static_cast<float>(engine::Time::unscaledTime());
  Solleva(manager->eventiGestures.onGestureEnd, "OnGestureEnd");
}

void Gesture::Cancella() {
  tempoFineGesture = static_cast<float>(engine::Time::unscaledTime());
  Solleva(manager->eventiGestures.onGestureCancel, "OnGestureCancel");
}
