#include "toolkit/Tocco/Touchable.h"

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
  r.Field("onPress", &EventiTocco::onPress)
      .Field("onEnter", &EventiTocco::onEnter)
      .Field("onKeep", &EventiTocco::onKeep)
      .Field("onExit", &EventiTocco::onExit)
      .Field("onRelease", &EventiTocco::onRelease)
      .Field("onBeginDrag", &EventiTocco::onBeginDrag)
      .Field("onDrag", &EventiTocco::onDrag)
      .Field("onTap", &EventiTocco::onTap)
      .Field("onLongPress", &EventiTocco::onLongPress)
      .Field("onSwipe", &EventiTocco::onSwipe)
      .Field("onDoubleTap", &EventiTocco::onDoubleTap)
      .Field("onCancel", &EventiTocco::onCancel);
}

void EventiGesture::Reflect(engine::Reflector<EventiGesture>& r) {
  r.Field("onGestureBegin", &EventiGesture::onGestureBegin)
      .Field("onGestureKeep", &EventiGesture::onGestureKeep)
      .Field("onPinchBegin", &EventiGesture::onPinchBegin)
      .Field("onPinchChanged", &EventiGesture::onPinchChanged)
      .Field("onPanBegin", &EventiGesture::onPanBegin)
      .Field("onPanChanged", &EventiGesture::onPanChanged)
      .Field("onRotateBegin", &EventiGesture::onRotateBegin)
      .Field("onRotateChanged", &EventiGesture::onRotateChanged)
      .Field("onGestureEnd", &EventiGesture::onGestureEnd)
      .Field("onGestureCancel", &EventiGesture::onGestureCancel);
}

Touchable::Touchable(const Touchable& o)
    : engine::Component(o),
      telecamera(o.telecamera),
      layerMask(o.layerMask),
      lunghezzaRaycast(o.lunghezzaRaycast),
      tocchiMassimiConsentiti(o.tocchiMassimiConsentiti),
      tocchiMassimiConsentitiSuQuestoTouchable(o.tocchiMassimiConsentitiSuQuestoTouchable),
      onEnterContaComePremuto(o.onEnterContaComePremuto),
      onPressNonChiamaOnEnter(o.onPressNonChiamaOnEnter),
      canPassThroughUI(o.canPassThroughUI),
      runOnFixedUpdate(o.runOnFixedUpdate),
      permettiSoloTocchiVirtuali(o.permettiSoloTocchiVirtuali),
      sogliaDistanzaDrag(o.sogliaDistanzaDrag),
      sogliaTempoTap(o.sogliaTempoTap),
      sogliaTempoLongPress(o.sogliaTempoLongPress),
      sogliaTempoSwipe(o.sogliaTempoSwipe),
      sogliaDistanzaSwipe(o.sogliaDistanzaSwipe),
      sogliaVelocitaSwipe(o.sogliaVelocitaSwipe),
      sogliaTempoDoubleTap(o.sogliaTempoDoubleTap),
      sogliaDistanzaDoubleTap(o.sogliaDistanzaDoubleTap),
      permettiSoloUnGestureAllaVolta(o.permettiSoloUnGestureAllaVolta),
      sogliaDistanzaPinch(o.sogliaDistanzaPinch),
      sogliaDistanzaPan(o.sogliaDistanzaPan),
      sogliaDistanzaTocchiPan(o.sogliaDistanzaTocchiPan),
      sogliaRotazione(o.sogliaRotazione),
      debug_log(o.debug_log),
      eventiTocco(o.eventiTocco),
      eventiGestures(o.eventiGestures),
      eventSystem(o.eventSystem) {}

Touchable::~Touchable() = default;

// ---- references ----

void Touchable::PrendiRiferimenti() {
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
  deltaTime = engine::Time::unscaledDeltaTime();

  if (!permettiSoloTocchiVirtuali) {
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
        const int id = -1 - button;
        if (engine::Input::GetMouseButtonDown(button)) CreaTocco(id, Tocco::TipoTocco::Mouse, Vector3::zero());
        if (engine::Input::GetMouseButtonUp(button)) DistruggiTocco(TrovaToccoConFingerId(id));
      }
    }
  }

  // Handlers may end or cancel records while they are stepped: step a copy of the list and skip
  // records that left it.
  scratch_.assign(listaTocchi.begin(), listaTocchi.end());
  for (Tocco* t : scratch_)
    if (t->vivo_) t->Aggiorna();
  scratch_.clear();

  if (!listaGestures.empty() && gestureAttiva) gestureAttiva->Aggiorna();

  for (const auto& tap : listaIstanzeTap) tap->Aggiorna();
  std::erase_if(listaIstanzeTap, [](const std::shared_ptr<IstanzaTap>& tap) { return tap->Scaduto(); });
}

// ---- records ----

int Touchable::numeroTocchi() const {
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
  if (static_cast<int>(listaTocchi.size()) >= tocchiMassimiConsentiti) return nullptr;
  if (numeroTocchi() >= tocchiMassimiConsentitiSuQuestoTouchable) return nullptr;
  if (Tocco* vecchio = TrovaToccoConFingerId(fingerId)) DistruggiTocco(vecchio);

  auto* tocco = new Tocco(this, fingerId, tipo, posizionePixel);  // owned by the object table
  listaTocchi.push_back(tocco);
  if (listaTocchi.size() == 2) {
    auto* gesture = new Gesture(this, listaTocchi[0], listaTocchi[1]);  // owned by the object table
    gestureAttiva = gesture;
    listaGestures.push_back(gesture);
    DebugPrint("Gesture creata!");
  }
  return tocco;
}

Tocco* Touchable::CreaToccoVirtuale(Vector3 posizioneVirtualePixelIniziale, bool usaPosizioneWorld) {
  PrendiRiferimenti();
  int id = -11;
  while (id > -1000 && TrovaToccoConFingerId(id)) --id;
  Vector3 pixel = posizioneVirtualePixelIniziale;
  if (usaPosizioneWorld && telecamera) pixel = telecamera->WorldToScreenPoint(posizioneVirtualePixelIniziale);
  return CreaTocco(id, Tocco::TipoTocco::Virtuale, pixel);
}

void Touchable::RimuoviDallaLista(Tocco* tocco) {
  tocco->vivo_ = false;
  std::erase(listaTocchi, tocco);
}

void Touchable::ChiudiGestureSeServe() {
  if (listaGestures.empty() || listaTocchi.size() > 1) return;
  Gesture* gesture = gestureAttiva ? gestureAttiva : listaGestures.back();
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
  if (!engine::IsAlive(tocco)) return;
  if (tocco->tenute_ > 0) tocco->lasciato_ = true;
  else engine::Destroy(tocco);
}

void Touchable::DistruggiTocco(Tocco* tocco) {
  if (!tocco || tocco->manager != this || !tocco->vivo_ || tocco->chiudendo_) return;
  tocco->chiudendo_ = true;
  tocco->Distruggi();
  // A handler may already have removed it.
  if (!tocco->vivo_) return;
  RimuoviDallaLista(tocco);
  Rilascia(tocco);
  ChiudiGestureSeServe();
}

void Touchable::DistruggiTuttiTocchi() {
  const std::vector<Tocco*> copia(listaTocchi);  // handlers may change the list
  for (auto it = copia.rbegin(); it != copia.rend(); ++it) DistruggiTocco(*it);
}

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
  if (it != listaIstanzeTap.end()) listaIstanzeTap.erase(it);
}

// ---- misc ----

bool Touchable::CheckMouseInput() const { return engine::Input::mousePresent(); }

void Touchable::DebugPrint(const std::string& mess) const {
  if (debug_log) engine::LogPlain(mess);
}

void Touchable::OnDisable() {
  CancellaTuttiTocchi();
  while (!listaIstanzeTap.empty()) listaIstanzeTap.pop_back();  // last first
}

void Touchable::Reflect(engine::Reflector<Touchable>& r) {
  r.Field("telecamera", &Touchable::telecamera)
      .Property("layerMask", &Touchable::layerMaskBits, &Touchable::SetLayerMaskBits)
      .Field("lunghezzaRaycast", &Touchable::lunghezzaRaycast)
      .Field("tocchiMassimiConsentiti", &Touchable::tocchiMassimiConsentiti)
      .Field("tocchiMassimiConsentitiSuQuestoTouchable", &Touchable::tocchiMassimiConsentitiSuQuestoTouchable)
      .Field("onEnterContaComePremuto", &Touchable::onEnterContaComePremuto)
      .Field("onPressNonChiamaOnEnter", &Touchable::onPressNonChiamaOnEnter)
      .Field("canPassThroughUI", &Touchable::canPassThroughUI)
      .Field("runOnFixedUpdate", &Touchable::runOnFixedUpdate)
      .Field("permettiSoloTocchiVirtuali", &Touchable::permettiSoloTocchiVirtuali)
      .Field("sogliaDistanzaDrag", &Touchable::sogliaDistanzaDrag)
      .Field("sogliaTempoTap", &Touchable::sogliaTempoTap)
      .Field("sogliaTempoLongPress", &Touchable::sogliaTempoLongPress)
      .Field("sogliaTempoSwipe", &Touchable::sogliaTempoSwipe)
      .Field("sogliaDistanzaSwipe", &Touchable::sogliaDistanzaSwipe)
      .Field("sogliaVelocitaSwipe", &Touchable::sogliaVelocitaSwipe)
      .Field("sogliaTempoDoubleTap", &Touchable::sogliaTempoDoubleTap)
      .Field("sogliaDistanzaDoubleTap", &Touchable::sogliaDistanzaDoubleTap)
      .Field("permettiSoloUnGestureAllaVolta", &Touchable::permettiSoloUnGestureAllaVolta)
      .Field("sogliaDistanzaPinch", &Touchable::sogliaDistanzaPinch)
      .Field("sogliaDistanzaPan", &Touchable::sogliaDistanzaPan)
      .Field("sogliaDistanzaTocchiPan", &Touchable::sogliaDistanzaTocchiPan)
      .Field("sogliaRotazione", &Touchable::sogliaRotazione)
      .Field("debug_log", &Touchable::debug_log)
      .Field("eventiTocco", &Touchable::eventiTocco)
      .Field("eventiGestures", &Touchable::eventiGestures)
      .Field("eventSystem", &Touchable::eventSystem)
      .Method("CancellaTuttiTocchi", &Touchable::CancellaTuttiTocchi)
      .Method("DistruggiTuttiTocchi", &Touchable::DistruggiTuttiTocchi)
      .Method("DebugPrint", &Touchable::DebugPrint)
      .ExecutionOrder(-700);
}

ENGINE_REGISTER_TYPE(EventiTocco)
ENGINE_REGISTER_TYPE(EventiGesture)
ENGINE_REGISTER_COMPONENT(Touchable, engine::Component)
