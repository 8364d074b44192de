#pragma once
// One finger, one mouse button or one virtual finger as one Touchable sees it.
//
// A record is created when the finger goes down anywhere on the screen and ends when it goes up;
// its owner steps it once per loop. It follows the finger in pixels, in screen units (the
// camera's viewport: the screen's width and height each count 1) and in the world (where the
// finger's ray meets the owner's own collider), keeps deltas, travelled distances and the held
// time (unscaled), and recognises long press, drag, swipe, tap and double tap, raising the
// owner's touch events with itself as the argument.
//
// Lifetime. Records live in the engine's object table: the owner creates them with `new` (the
// constructor registers the record) and lets go of them when they end or are cancelled. Handlers
// get a `Tocco*` that is valid for the whole frame. Code that keeps a record after it ended holds
// a `ToccoTenuto`: the record then stays, with its last values, for as long as one refers to it
// (also after its owner is gone). An `engine::Ref<Tocco>` only follows a record: it reads as none
// from the end of the frame in which the record ended, unless a ToccoTenuto keeps it.
//
// Authored handlers are methods with one `Tocco*` parameter, bound with "dynamic": true so that
// the record itself is passed:
//   "eventiTocco": {"onPress": [{"target": {"ref": "/"}, "method": "Racchetta.OnPress", "dynamic": true}]}
#include <array>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "toolkit/Tocco/ArgomentoEvento.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Touchable;
class Tocco;

// The touch events: one argument, the record.
using EventoTocco = engine::Event<Tocco*>;

class Tocco : public engine::Object {
 public:
  enum class TipoTocco { Touch = 0, Mouse = 1, Virtuale = 2 };

  // Creates the record for `owner` and runs its begin step, which may raise onEnter and onPress
  // before the constructor returns. A `Virtuale` record starts at `posizioneVirtualeIniziale`
  // (pixels). Always create records with `new`: the engine's object table owns them.
  Tocco(Touchable* owner, int id, TipoTocco tipoTocco, engine::Vector3 posizioneVirtualeIniziale = engine::Vector3::zero());
  Tocco(const Tocco&) = delete;
  Tocco& operator=(const Tocco&) = delete;
  ~Tocco() override;

  int fingerId = 0;
  TipoTocco tipoTocco = TipoTocco::Touch;
  engine::GameObject* gameObject = nullptr;      // the owner's object
  engine::Transform* transformOggetto = nullptr;  // the owner's node

  engine::Vector3 posizioneInizialePixel, posizionePixel;
  engine::Vector3 posizioneVirtuale;  // pixels of a Virtuale record (z: depth from the camera)
  engine::Vector3 posizioneInizialeScreen, posizioneScreen;
  engine::Vector3 deltaPosizioneScreen, deltaPosizioneScreenFramePrecedente, deltaPosizioneScreenSmooth;
  engine::Vector3 offsetToccoInizialeScreen;
  engine::Vector3 posizioneInizialeWorld, posizioneWorld;
  engine::Vector3 deltaPosizioneWorld, deltaPosizioneWorldFramePrecedente, deltaPosizioneWorldSmooth;
  engine::Vector3 offsetToccoInizialeWorld;
  engine::RaycastHit informazioniRaycast;  // last 3D hit on the owner's collider (3D owners only)

  bool isOnGameObject = false;
  bool oggettoPremuto = false;
  bool hasDragged = false;
  bool hasLongPressed = false;
  bool isDistrutto = false;
  float tempoTocco = 0;
  float tempoInizioTocco = 0, tempoFineTocco = 0;
  float distanzaPercorsaScreen = 0, distanzaPercorsaWorld = 0;
  engine::Vector3 direzioneSwipeScreen, direzioneSwipeWorld;
  bool inizializziato = false;

  // The owner; nullptr once it is gone (a record kept after its owner).
  Touchable* GetTouchable() const;

  // Whether a UI element lies under this finger (never for virtual fingers).
  bool isOverUI() const { return IsOverUI(); }
  bool IsOverUI() const;

  float VelocitaMediaScreen() const;
  float VelocitaMediaWorld() const;

  // Moves a virtual finger: pixels, or a world point turned into pixels (and depth) by the
  // owner's camera.
  void SetPosizioneVirtuale(engine::Vector3 posizioneVirtuale, bool usaPosizioneWorld = false);
  // Screen position of the cached pixel position, or of a freshly read one.
  engine::Vector3 GetScreenPosition(bool usaPosizionePixelInCache = false) const;

  // Frame step: called by the owner once per loop.
  void Aggiorna();
  // End step: the finger went up (release, swipe, tap, double tap).
  void Distruggi();
  // Cancel: only onCancel.
  void Cancella();

 private:
  friend class Touchable;

  engine::Vector3 LeggiPosizionePixel() const;
  engine::Vector3 PixelInScreen(const engine::Vector3& pixel) const;
  engine::Vector3 PuntoWorld(bool usaPosizionePixelInCache, bool registraSuOggetto);
  void CambiaStato(bool suOggetto, bool inizio);
  void Inizia();
  void Solleva(EventoTocco& evento, const char* nome, bool soloSeAutorato);

  friend class ToccoTenuto;

  Touchable* manager = nullptr;  // valid while the record is in its owner's list
  engine::Ref<Touchable> proprietario_;
  bool valoreIsOnGameObjectDaSettare = false;
  std::array<engine::RaycastHit2D, 1> hits2D{};
  bool vivo_ = true;        // still in its owner's list
  bool chiudendo_ = false;  // its end or cancel is running
  int tenute_ = 0;          // ToccoTenuto handles on it
  bool lasciato_ = false;   // its owner let go of it while it was kept
};

// Keeps a touch record after it ended: the record stays, with its last values, while any
// ToccoTenuto refers to it, and goes at the end of the frame in which the last one lets go.
// Main thread only; cheap to copy.
//   void Pezzo::OnPress(Tocco* t) { ultimo = t; }      // ToccoTenuto ultimo;
//   ... later, after the release: ultimo->posizioneWorld
class ToccoTenuto {
 public:
  ToccoTenuto() = default;
  ToccoTenuto(Tocco* tocco);  // NOLINT: taken from a handler's argument
  ToccoTenuto(const ToccoTenuto& o);
  ToccoTenuto& operator=(const ToccoTenuto& o);
  ToccoTenuto(ToccoTenuto&& o) noexcept;
  ToccoTenuto& operator=(ToccoTenuto&& o) noexcept;
  ~ToccoTenuto();

  // The record; nullptr when none is held (or the engine context that made it is gone).
  Tocco* get() const;
  Tocco* operator->() const { return get(); }
  Tocco& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Tocco* t) const { return get() == t; }
  void reset();

 private:
  void Prendi(Tocco* t);
  engine::ObjectId id_;
};

// A recent tap, kept for double-tap recognition.
class IstanzaTap {
 public:
  IstanzaTap(Touchable* scriptTouchable, engine::Vector2 posizione);

  engine::Vector2 posizioneScreen;

  // Frame step: ages the tap by the owner's frame time.
  void Aggiorna();
  float TempoVita() const { return tempoVita; }
  bool Scaduto() const;

 private:
  Touchable* scriptManager = nullptr;
  float tempoVita = 0;
};

namespace engine {
template <>
struct FieldCodec<Tocco*> : CodecArgomentoEvento<Tocco> {};
}  // namespace engine
