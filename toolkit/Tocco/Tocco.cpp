/*
 * Each record turns one pointer's pixel position into screen and world positions, movement deltas
 * and touch events. The constructor runs Inizia, then the owning Touchable calls Aggiorna once per
 * loop until it closes the record with Distruggi or Cancella. Every step refreshes positions
 * before it raises events, so handlers read current values. ToccoTenuto counts its handles in the
 * record itself, and the last handle destroys the record if the owner has already let go. A
 * released tap can leave an IstanzaTap in the owner's list, against which the next tap is
 * compared.
 */
#include "toolkit/Tocco/Tocco.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "toolkit/Tocco/Touchable.h"

using engine::Vector2;
using engine::Vector3;

Tocco::Tocco(Touchable* owner, int id, TipoTocco tipo, Vector3 posizioneVirtualeIniziale)
    : fingerId(id), tipoTocco(tipo), manager(owner) {
  // Registered first, so that the begin step can already pass the record to authored calls.
  engine::Engine::Current().Register(this);
  proprietario_ = owner;
  gameObject = &owner->gameObject();
  transformOggetto = &owner->transform();
  // The virtual position must be in place before Inizia, which reads it as the starting pixel
  // position.
  if (tipo == TipoTocco::Virtuale) posizioneVirtuale = posizioneVirtualeIniziale;
  Inizia();
}

Tocco::~Tocco() = default;

Touchable* Tocco::GetTouchable() const { return proprietario_.get(); }

// ---- kept records ----

ToccoTenuto::ToccoTenuto(Tocco* tocco) { Prendi(tocco); }
ToccoTenuto::ToccoTenuto(const ToccoTenuto& o) { Prendi(o.get()); }
ToccoTenuto& ToccoTenuto::operator=(const ToccoTenuto& o) {
  if (this != &o) {
    Tocco* t = o.get();
    // The move empties id_ before Prendi overwrites it. Without that the old record's count would
    // never be lowered, and the record would stay forever.
    ToccoTenuto vecchio(std::move(*this));  // let go only after taking the new one
    Prendi(t);
  }
  return *this;
}
// The id changes hands and tenute_ stays the same. The source is left empty, so its destructor
// lowers nothing.
ToccoTenuto::ToccoTenuto(ToccoTenuto&& o) noexcept : id_(std::exchange(o.id_, {})) {}
ToccoTenuto& ToccoTenuto::operator=(ToccoTenuto&& o) noexcept {
  if (this != &o) {
    reset();
    id_ = std::exchange(o.id_, {});
  }
  return *this;
}
ToccoTenuto::~ToccoTenuto() { reset(); }

// The id is resolved at each call, so a handle whose record has gone from the object table gives
// nullptr and not a dangling pointer.
Tocco* ToccoTenuto::get() const { return id_ ? dynamic_cast<Tocco*>(engine::ResolveObject(id_)) : nullptr; }

// Overwrites id_ without letting go of an earlier record, so callers must come with an empty
// handle. A null or dead record leaves the handle empty.
void ToccoTenuto::Prendi(Tocco* t) {
  id_ = {};
  if (!t || !engine::IsAlive(t)) return;
  ++t->tenute_;
  id_ = t->id();
}

// Harmless on an empty handle. While the record is still with its owner, reaching zero destroys
// nothing: lasciato_ is false, and Touchable::Lascia decides later.
void ToccoTenuto::reset() {
  Tocco* t = get();
  id_ = {};
  if (!t) return;
  // The last handle on a record its owner let go of hands it back to the object table.
  if (--t->tenute_ == 0 && t->lasciato_) engine::Destroy(t);
}

// ---- positions ----

Vector3 Tocco::LeggiPosizionePixel() const {
  // A touch that is no longer in the input list reads as zero. Only a virtual position carries a
  // depth in z; mouse and touch positions have z = 0.
  switch (tipoTocco) {
    case TipoTocco::Virtuale:
      return posizioneVirtuale;
    case TipoTocco::Mouse: {
      Vector3 m = engine::Input::mousePosition();
      return {m.x, m.y, 0.0f};
    }
    case TipoTocco::Touch:
      for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == fingerId) return {t.position.x, t.position.y, 0.0f};
      return Vector3::zero();
  }
  return Vector3::zero();
}

Vector3 Tocco::PixelInScreen(const Vector3& pixel) const {
  Vector3 v;
  // The raw manager pointer is valid only while the record is in its owner's list; afterwards the
  // Ref is used, which can turn null.
  const Touchable* proprietario = vivo_ ? manager : proprietario_.get();
  if (engine::Camera* cam = proprietario ? proprietario->telecamera.get() : nullptr) {
    v = cam->ScreenToViewportPoint(pixel);
  } else {
    // A screen size of zero counts as 1 to avoid dividing by zero. On a 1920x1080 screen, pixel
    // (960, 270) becomes (0.5, 0.25).
    const float w = static_cast<float>(engine::Screen::width() > 0 ? engine::Screen::width() : 1);
    const float h = static_cast<float>(engine::Screen::height() > 0 ? engine::Screen::height() : 1);
    v = {pixel.x / w, pixel.y / h, pixel.z};
  }
  // A finger outside the view is held at its edge, so screen distances stop growing there. z keeps
  // the pixel depth, whatever the camera returned.
  v.x = engine::Math::Clamp01(v.x);
  v.y = engine::Math::Clamp01(v.y);
  v.z = pixel.z;
  return v;
}

Vector3 Tocco::GetScreenPosition(bool usaPosizionePixelInCache) const {
  return PixelInScreen(usaPosizionePixelInCache ? posizionePixel : LeggiPosizionePixel());
}

void Tocco::SetPosizioneVirtuale(Vector3 posizione, bool usaPosizioneWorld) {
  if (usaPosizioneWorld) {
    const Touchable* proprietario = vivo_ ? manager : proprietario_.get();
    if (engine::Camera* cam = proprietario ? proprietario->telecamera.get() : nullptr)
      posizione = cam->WorldToScreenPoint(posizione);
  }
  // Only the stored target changes here. posizionePixel and the deltas follow at the next
  // Aggiorna.
  posizioneVirtuale = posizione;
}

bool Tocco::IsOverUI() const {
  const Touchable* proprietario = vivo_ ? manager : proprietario_.get();
  engine::EventSystem* es = proprietario ? proprietario->eventSystem.get() : nullptr;
  if (!es) return false;
  switch (tipoTocco) {
    case TipoTocco::Mouse:
      return es->IsPointerOverGameObject(fingerId);
    case TipoTocco::Touch:
      for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == fingerId) return es->IsPointerOverGameObject(t.fingerId);
      return false;
    case TipoTocco::Virtuale:
      return false;
  }
  return false;
}

float Tocco::VelocitaMediaScreen() const { return distanzaPercorsaScreen / tempoTocco; }
float Tocco::VelocitaMediaWorld() const { return distanzaPercorsaWorld / tempoTocco; }

// The world point where the finger's ray meets the owner's own collider; the last world point
// when it meets nothing or something else first.
Vector3 Tocco::PuntoWorld(bool usaPosizionePixelInCache, bool registraSuOggetto) {
  const Vector3 pixel = usaPosizionePixelInCache ? posizionePixel : LeggiPosizionePixel();
  bool suOggetto = false;
  // Starting from the last world point gives a finger off the object a zero world delta. If it
  // leaves at x = 2 and comes back at x = 5, the whole 3 units arrive in the step of its return.
  Vector3 risultato = posizioneWorld;
  engine::Camera* cam = manager->telecamera.get();
  if (cam) {
    const engine::Ray ray = cam->ScreenPointToRay(pixel);
    if (manager->is2dCollider) {
      hits2D[0] = engine::Physics2D::GetRayIntersection(ray, manager->lunghezzaRaycast, manager->layerMask.value);
      if (hits2D[0].collider && &hits2D[0].collider->gameObject() == gameObject) {
        // A 2D hit has no depth, so z is taken from the object itself.
        risultato = {hits2D[0].point.x, hits2D[0].point.y, transformOggetto->position().z};
        suOggetto = true;
      }
    } else if (manager->canPassThroughUI || !IsOverUI()) {
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(ray, hit, manager->lunghezzaRaycast, manager->layerMask.value) && hit.collider &&
          &hit.collider->gameObject() == gameObject) {
        informazioniRaycast = hit;
        risultato = hit.point;
        suOggetto = true;
      }
    }
  }
  // The result is only stored here. CambiaStato applies it later, once the positions that its
  // handlers may read are updated.
  if (registraSuOggetto) valoreIsOnGameObjectDaSettare = suOggetto;
  return risultato;
}

// ---- events ----

void Tocco::Solleva(EventoTocco& evento, const char* nome, bool soloSeAutorato) {
  // The log line is written even when the event is then skipped. nome starts with a blank because
  // it follows the id, as in "-1 onPress" for the left mouse button.
  if (manager->debug_log) engine::LogPlain(std::to_string(fingerId) + nome);
  if (soloSeAutorato && evento.GetPersistentEventCount() == 0) return;
  // A failing handler is reported and does not leave the record half-stepped.
  try {
    evento.Invoke(this);
  } catch (const std::exception& e) {
    engine::LogException(std::string("Tocco") + nome + ": " + e.what());
  } catch (...) {
    engine::LogException(std::string("Tocco") + nome + ": unknown exception");
  }
}

// Raises an event only when the state changes. isOnGameObject is written last, so an onEnter
// handler still reads false and an onExit handler still reads true.
void Tocco::CambiaStato(bool suOggetto, bool inizio) {
  if (suOggetto && !isOnGameObject) {
    if (!(inizio && manager->onPressNonChiamaOnEnter)) {
      // Lets a finger that went down elsewhere and slid onto the object count as pressed, which
      // opens long press, drag, swipe, release and tap to it.
      if (manager->onEnterContaComePremuto) oggettoPremuto = true;
      Solleva(manager->eventiTocco.onEnter, " onEnter", false);
    }
  } else if (!suOggetto && isOnGameObject) {
    Solleva(manager->eventiTocco.onExit, " onExit", false);
  }
  isOnGameObject = suOggetto;
}

// ---- steps ----

void Tocco::Inizia() {
  tempoInizioTocco = static_cast<float>(engine::Time::unscaledTime());
  posizioneInizialePixel = posizionePixel = LeggiPosizionePixel();
  posizioneInizialeWorld = posizioneWorld = PuntoWorld(true, true);
  // Adding this offset to a later posizioneWorld moves the object without a jump: an object at x =
  // 3 touched at x = 2.5 gives 0.5.
  offsetToccoInizialeWorld = transformOggetto->position() - posizioneInizialeWorld;
  posizioneInizialeScreen = posizioneScreen = PixelInScreen(posizionePixel);
  Vector3 oggettoViewport;
  if (engine::Camera* cam = manager->telecamera.get())
    oggettoViewport = cam->WorldToViewportPoint(transformOggetto->position());
  offsetToccoInizialeScreen =
      Vector3(oggettoViewport.x, oggettoViewport.y, transformOggetto->position().z) - posizioneInizialeScreen;
  // Enter comes before press, and both come after all starting positions are set.
  CambiaStato(valoreIsOnGameObjectDaSettare, true);
  if (isOnGameObject) {
    oggettoPremuto = true;
    Solleva(manager->eventiTocco.onPress, " onPress", false);
  }
  inizializziato = true;
}

void Tocco::Aggiorna() {
  posizionePixel = LeggiPosizionePixel();

  // The previous delta has to be saved before it is overwritten. The smooth value is the mean of
  // the two: steps of 0.02 and 0.04 give 0.03.
  deltaPosizioneWorldFramePrecedente = deltaPosizioneWorld;
  const Vector3 world = PuntoWorld(true, true);
  deltaPosizioneWorld = world - posizioneWorld;
  deltaPosizioneWorldSmooth = (deltaPosizioneWorld + deltaPosizioneWorldFramePrecedente) * 0.5f;
  posizioneWorld = world;
  distanzaPercorsaWorld += deltaPosizioneWorld.magnitude();

  deltaPosizioneScreenFramePrecedente = deltaPosizioneScreen;
  const Vector3 screen = PixelInScreen(posizionePixel);
  deltaPosizioneScreen = screen - posizioneScreen;
  deltaPosizioneScreenSmooth = (deltaPosizioneScreen + deltaPosizioneScreenFramePrecedente) * 0.5f;
  posizioneScreen = screen;
  distanzaPercorsaScreen += deltaPosizioneScreen.magnitude();

  CambiaStato(valoreIsOnGameObjectDaSettare, false);
  // Uses the frame time that the owner's Ciclo stored before stepping its records.
  tempoTocco += manager->deltaTime;
  Solleva(manager->eventiTocco.onKeep, " onKeep", false);

  // A finger that never counted as pressed gets enter, exit and keep, but none of the events
  // below.
  if (!oggettoPremuto) return;
  // Raised at most once per record, and not after a drag has begun. It is tested before the drag,
  // so a single step can raise both.
  if (!hasLongPressed && !hasDragged && tempoTocco >= manager->sogliaTempoLongPress) {
    hasLongPressed = true;
    Solleva(manager->eventiTocco.onLongPress, " onLongPress", true);
  }
  // A drag needs movement in this step and enough distance from the starting point. With a
  // threshold of 0.05, a finger that starts at x = 0.50 raises nothing at 0.54 and begins the drag
  // at 0.56. Holding still or coming back within the threshold pauses onDrag, but hasDragged stays
  // true.
  if (deltaPosizioneScreen != Vector3::zero() &&
      Vector3::Distance(posizioneInizialeScreen, posizioneScreen) > manager->sogliaDistanzaDrag) {
    if (!hasDragged) {
      hasDragged = true;
      Solleva(manager->eventiTocco.onBeginDrag, " onBeginDrag", true);
    }
    Solleva(manager->eventiTocco.onDrag, " onDrag", true);
  }
}

// Raises swipe, then release, then tap or double tap. No new position is read, so the values are
// those of the last step.
void Tocco::Distruggi() {
  tempoFineTocco = static_cast<float>(engine::Time::unscaledTime());
  if (oggettoPremuto) {
    // Measures the path travelled, not the straight distance: 0.3 of the screen in 0.2 s is a
    // speed of 1.5. All three limits are strict.
    if (tempoTocco < manager->sogliaTempoSwipe && distanzaPercorsaScreen > manager->sogliaDistanzaSwipe &&
        distanzaPercorsaScreen / tempoTocco > manager->sogliaVelocitaSwipe) {
      direzioneSwipeScreen = posizioneScreen - posizioneInizialeScreen;
      direzioneSwipeWorld = posizioneWorld - posizioneInizialeWorld;
      Solleva(manager->eventiTocco.onSwipe, " onSwipe", true);
    }
    Solleva(manager->eventiTocco.onRelease, " onRelease", true);
    if (!hasDragged && tempoTocco < manager->sogliaTempoTap) {
      const Vector2 qui(posizioneScreen.x, posizioneScreen.y);
      // The shared pointer keeps the tap alive if an onDoubleTap handler empties the owner's list.
      std::shared_ptr<IstanzaTap> vicino;
      for (const auto& tap : manager->listaIstanzeTap)
        if (Vector2::Distance(tap->posizioneScreen, qui) < manager->sogliaDistanzaDoubleTap) {
          vicino = tap;
          break;
        }
      if (vicino) {
        Solleva(manager->eventiTocco.onDoubleTap, " onDoubleTap", true);
        // Using up the pending tap makes a third quick tap start again as a plain tap.
        manager->DistruggiIstanzaTap(vicino.get());
      } else {
        // onTap does not wait to see whether a second tap follows, so a double tap is preceded by
        // the onTap of its first tap.
        Solleva(manager->eventiTocco.onTap, " onTap", true);
        if (manager->eventiTocco.onDoubleTap.GetPersistentEventCount() > 0 || manager->debug_log)
          manager->CreaIstanzaTap(std::make_shared<IstanzaTap>(manager, qui));
      }
    }
  }
  // Set after the handlers, which therefore still read false.
  isDistrutto = true;
}

// Raised whether or not the object was pressed, unlike the events of Distruggi. isDistrutto is
// left as it was.
void Tocco::Cancella() {
  tempoFineTocco = static_cast<float>(engine::Time::unscaledTime());
  Solleva(manager->eventiTocco.onCancel, " onCancel", true);
}

// ---- pending taps ----

IstanzaTap::IstanzaTap(Touchable* scriptTouchable, Vector2 posizione)
    : posizioneScreen(posizione), scriptManager(scriptTouchable) {}

// A tap made by a release in Ciclo is aged at the end of that same loop.
void IstanzaTap::Aggiorna() { tempoVita += scriptManager->deltaTime; }

// The limit itself still counts: with 0.3 s allowed, a tap aged exactly 0.3 s can still be paired.
bool IstanzaTap::Scaduto() const { return tempoVita > scriptManager->sogliaTempoDoubleTap; }
