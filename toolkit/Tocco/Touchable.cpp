/*
 * Reads touches and mouse buttons, keeps one record per finger, and steps records, gesture and
 * pending taps once per loop. Every record enters through CreaTocco and leaves through
 * DistruggiTocco or CancellaTocco, which run its last handlers, take it off listaTocchi, hand it
 * back and close the gesture if fewer than two fingers remain. Handlers may call back into this
 * class at any of these points, so loops work on copies and vivo_ and chiudendo_ guard each
 * record.
 */
#include "toolkit/Tocco/Touchable.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

using engine::Vector3;

void EventiTocco::Reflect(engine::Reflector<EventiTocco>& r) {
  ENGINE_FIELDS(r, onPress, onEnter, onKeep, onExit, onRelease, onBeginDrag, onDrag, onTap, onLongPress,
                onSwipe, onDoubleTap, onCancel);
}

void EventiGesture::Reflect(engine::Reflector<EventiGesture>& r) {
  ENGINE_FIELDS(r, onGestureBegin, onGestureKeep, onPinchBegin, onPinchChanged, onPanBegin, onPanChanged,
                onRotateBegin, onRotateChanged, onGestureEnd, onGestureCancel);
}

Touchable::~Touchable() = default;

// ---- references ----

void Touchable::PrendiRiferimenti() {
  // Fills only what is unset, so authored references stay and repeated calls do no harm.
  if (!telecamera) telecamera = engine::Camera::main();
  if (!myTrans) myTrans = &transform();
  if (!eventSystem) eventSystem = engine::EventSystem::current();
  if (gameObject().GetComponent<engine::Collider2D>()) is2dCollider = true;
}

void Touchable::Start() { PrendiRiferimenti(); }

// ---- the loop ----

void Touchable::Update() {
  if (!runOnFixedUpdate) Ciclo();
}

void Touchable::FixedUpdate() {
  if (runOnFixedUpdate) Ciclo();
}

void Touchable::Ciclo() {
  // Stored first, because the records and pending taps below add it to their times.
  deltaTime = engine::Time::unscaledDeltaTime();

  if (!permettiSoloTocchiVirtuali) {
    // The mouse is read only in loops without any touch.
    if (engine::Input::touchCount() > 0) {
      for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase == engine::TouchPhase::Began) {
          CreaTocco(t.fingerId, Tocco::TipoTocco::Touch, Vector3::zero());
        } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
          DistruggiTocco(TrovaToccoConFingerId(t.fingerId));
        }
      }
    } else {
      for (int button = 0; button < 3; ++button) {
        // Buttons 0, 1 and 2 become ids -1, -2 and -3, clear of the virtual fingers, which start
        // at -11.
        const int id = -1 - button;
        if (engine::Input::GetMouseButtonDown(button)) CreaTocco(id, Tocco::TipoTocco::Mouse, Vector3::zero());
        if (engine::Input::GetMouseButtonUp(button)) DistruggiTocco(TrovaToccoConFingerId(id));
      }
    }
  }

  // Handlers may end or cancel records while they are stepped: step a copy of the list and skip
  // records that left it.
  scratch_.assign(listaTocchi.begin(), listaTocchi.end());
  // A record created above is stepped in this same loop. One that was removed can still have vivo_
  // read, since a destroyed record stays valid until the end of the frame.
  for (Tocco* t : scratch_)
    if (t->vivo_) t->Aggiorna();
  scratch_.clear();

  // Comes after the records, so the gesture works with this loop's positions.
  if (!listaGestures.empty() && gestureAttiva) gestureAttiva->Aggiorna();

  for (const auto& tap : listaIstanzeTap) tap->Aggiorna();
  std::erase_if(listaIstanzeTap, [](const std::shared_ptr<IstanzaTap>& tap) { return tap->Scaduto(); });
}

// ---- records ----

int Touchable::numeroTocchi() const {
  // Counts fingers that are on the object now, not those that pressed it.
  int n = 0;
  for (const Tocco* t : listaTocchi) n += t->isOnGameObject ? 1 : 0;
  return n;
}

Tocco* Touchable::TrovaToccoConFingerId(int fingerId) const {
  for (Tocco* t : listaTocchi)
    if (t->fingerId == fingerId) return t;
  return nullptr;
}

Tocco* Touchable::CreaTocco(int fingerId, Tocco::TipoTocco tipo, Vector3 posizionePixel) {
  // The first limit counts all fingers this object follows, wherever they are; the second counts
  // only those on the object.
  if (static_cast<int>(listaTocchi.size()) >= tocchiMassimiConsentiti) return nullptr;
  if (numeroTocchi() >= tocchiMassimiConsentitiSuQuestoTouchable) return nullptr;
  // A leftover record with the same id is ended with its normal release events, which keeps ids
  // unique in the list.
  if (Tocco* vecchio = TrovaToccoConFingerId(fingerId)) DistruggiTocco(vecchio);

  // Remembered so that a touch made while this was already off is not cancelled below.
  const bool acceso = isActiveAndEnabled();
  auto* tocco = new Tocco(this, fingerId, tipo, posizionePixel);  // owned by the object table
  listaTocchi.push_back(tocco);
  // The record raises its enter and press while it is made, before it is in the list: when one of
  // those handlers switches this off, the switch-off could not cancel it, so cancel it here.
  if (acceso && !isActiveAndEnabled()) {
    CancellaTocco(tocco);
    return nullptr;
  }
  // Only the step from one finger to two makes a gesture; a third finger adds none.
  if (listaTocchi.size() == 2) {
    auto* gesture = new Gesture(this, listaTocchi[0], listaTocchi[1]);  // owned by the object table
    gestureAttiva = gesture;
    listaGestures.push_back(gesture);
    DebugPrint("Gesture creata!");
  }
  return tocco;
}

// Takes the first free id from -11 downward, so two virtual fingers held together get -11 and -12.
// The references are fetched here because a press may come before Start.
Tocco* Touchable::CreaToccoVirtuale(Vector3 posizioneVirtualePixelIniziale, bool usaPosizioneWorld) {
  PrendiRiferimenti();
  int id = -11;
  while (id > -1000 && TrovaToccoConFingerId(id)) --id;
  Vector3 pixel = posizioneVirtualePixelIniziale;
  if (usaPosizioneWorld && telecamera) pixel = telecamera->WorldToScreenPoint(posizioneVirtualePixelIniziale);
  return CreaTocco(id, Tocco::TipoTocco::Virtuale, pixel);
}

// The flag and the list change together; other code tests vivo_ to learn whether a record is still
// listed.
void Touchable::RimuoviDallaLista(Tocco* tocco) {
  tocco->vivo_ = false;
  std::erase(listaTocchi, tocco);
}

// Does nothing while two or more fingers remain. When one of two is lifted, Rilascia leaves its
// record alone because the gesture reads it, and it is let go of here. The other record is still
// vivo_ and stays.
void Touchable::ChiudiGestureSeServe() {
  if (listaGestures.empty() || listaTocchi.size() > 1) return;
  Gesture* gesture = gestureAttiva ? gestureAttiva.get() : listaGestures.back();
  gesture->Distruggi();
  std::erase(listaGestures, gesture);
  if (gestureAttiva == gesture) gestureAttiva = nullptr;
  // The gesture kept its two records readable until now.
  for (Tocco* t : {gesture->tocco_1, gesture->tocco_2})
    if (t && !t->vivo_) Lascia(t);
  engine::Destroy(gesture);
}

// Hands an ended record back to the object table, unless the live gesture still reads it.
void Touchable::Rilascia(Tocco* tocco) {
  for (const Gesture* g : listaGestures)
    if (g->tocco_1 == tocco || g->tocco_2 == tocco) return;
  Lascia(tocco);
}

// A record that a handler keeps (ToccoTenuto) stays until the last handle lets go of it.
void Touchable::Lascia(Tocco* tocco) {
  // Keeps a record that is already destroyed from being destroyed twice.
  if (!engine::IsAlive(tocco)) return;
  if (tocco->tenute_ > 0) tocco->lasciato_ = true;
  else engine::Destroy(tocco);
}

// Ignores null, records of another owner, removed ones and those already closing. chiudendo_ is
// set before the handlers run, so a handler that ends or cancels the same record has no effect.
void Touchable::DistruggiTocco(Tocco* tocco) {
  if (!tocco || tocco->manager != this || !tocco->vivo_ || tocco->chiudendo_) return;
  tocco->chiudendo_ = true;
  tocco->Distruggi();
  // A handler may already have removed it.
  if (!tocco->vivo_) return;
  // The record must be off the list before the gesture check counts the fingers, and Rilascia must
  // run while the gesture is still listed to see that it holds the record.
  RimuoviDallaLista(tocco);
  Rilascia(tocco);
  ChiudiGestureSeServe();
}

void Touchable::DistruggiTuttiTocchi() {
  const std::vector<Tocco*> copia(listaTocchi);  // handlers may change the list
  // Newest first. Records that a handler has ended meanwhile are skipped by the checks in
  // DistruggiTocco, and ones added meanwhile are left running.
  for (auto it = copia.rbegin(); it != copia.rend(); ++it) DistruggiTocco(*it);
}

// Follows the same path as DistruggiTocco but raises only onCancel: no release, swipe or tap.
void Touchable::CancellaTocco(Tocco* tocco) {
  if (!tocco || tocco->manager != this || !tocco->vivo_ || tocco->chiudendo_) return;
  tocco->chiudendo_ = true;
  tocco->Cancella();
  if (!tocco->vivo_) return;
  RimuoviDallaLista(tocco);
  Rilascia(tocco);
  ChiudiGestureSeServe();
}

void Touchable::CancellaTuttiTocchi() {
  const std::vector<Tocco*> copia(listaTocchi);  // handlers may change the list
  for (auto it = copia.rbegin(); it != copia.rend(); ++it) CancellaTocco(*it);
}

// ---- pending taps ----

void Touchable::CreaIstanzaTap(std::shared_ptr<IstanzaTap> tap) {
  if (tap) listaIstanzeTap.push_back(std::move(tap));
}

void Touchable::DistruggiIstanzaTap(const IstanzaTap* tap) {
  auto it = std::find_if(listaIstanzeTap.begin(), listaIstanzeTap.end(),
                         [tap](const std::shared_ptr<IstanzaTap>& p) { return p.get() == tap; });
  // The tap may already be gone when an onDoubleTap handler switched this object off, since
  // OnDisable empties the list.
  if (it != listaIstanzeTap.end()) listaIstanzeTap.erase(it);
}

// ---- misc ----

bool Touchable::CheckMouseInput() const { return engine::Input::mousePresent(); }

void Touchable::DebugPrint(const std::string& mess) const {
  if (debug_log) engine::LogPlain(mess);
}

// Leaves no finger held while this is off, and drops pending taps so that one from before cannot
// pair with a tap made after it is switched on again.
void Touchable::OnDisable() {
  CancellaTuttiTocchi();
  while (!listaIstanzeTap.empty()) listaIstanzeTap.pop_back();  // last first
}

void Touchable::Reflect(engine::Reflector<Touchable>& r) {
  ENGINE_FIELDS(r, telecamera);
  r.Property("layerMask", &Touchable::layerMaskBits, &Touchable::SetLayerMaskBits);
  ENGINE_FIELDS(r, lunghezzaRaycast, tocchiMassimiConsentiti, tocchiMassimiConsentitiSuQuestoTouchable,
                onEnterContaComePremuto, onPressNonChiamaOnEnter, canPassThroughUI, runOnFixedUpdate,
                permettiSoloTocchiVirtuali, sogliaDistanzaDrag, sogliaTempoTap, sogliaTempoLongPress,
                sogliaTempoSwipe, sogliaDistanzaSwipe, sogliaVelocitaSwipe, sogliaTempoDoubleTap,
                sogliaDistanzaDoubleTap, permettiSoloUnGestureAllaVolta, sogliaDistanzaPinch,
                sogliaDistanzaPan, sogliaDistanzaTocchiPan, sogliaRotazione, debug_log, eventiTocco,
                eventiGestures, eventSystem);
  r.Method("CancellaTuttiTocchi", &Touchable::CancellaTuttiTocchi)
      .Method("DistruggiTuttiTocchi", &Touchable::DistruggiTuttiTocchi)
      .Method("DebugPrint", &Touchable::DebugPrint)
      .ExecutionOrder(engine::order::kTouchables);
  // A limit of 0 is allowed and refuses every finger, since the count check in CreaTocco uses >=.
  r.Limit(&Touchable::tocchiMassimiConsentiti, 0, 20).Limit(&Touchable::tocchiMassimiConsentitiSuQuestoTouchable, 0, 20);
}

ENGINE_REGISTER_TYPE(EventiTocco)
ENGINE_REGISTER_TYPE(EventiGesture)
ENGINE_REGISTER_COMPONENT(Touchable, engine::Component)
