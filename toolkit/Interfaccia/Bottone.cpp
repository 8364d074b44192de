/*
 * Funnels the three input forms into six shared steps (Giu, Su, InizioDrag, Drag, FineDrag,
 * Uscita), which keep one set of press flags and decide which moment follows. A moment such as
 * OnPress or OnTap raises its event and hands its look to Anima and its sound to Suona. Update
 * counts the held time between press and release and turns it into a long press. Awake must
 * capture the rest values before the first look is applied, because looks are computed from them.
 * Start looks up the enclosing scroll list that the drag handlers forward to.
 */
#include "toolkit/Interfaccia/Bottone.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/Touchable.h"

using engine::Vector2;
using engine::Vector3;

// ---- Elemento ----

ParametriAnimazione Bottone::Elemento::Animazione::Parametri(float durata, bool logaritmica) {
  // BackOut runs a little past the target and then settles. The defaults in the header use it for
  // press, release and activate, and the logarithmic curve for cancel and deactivate.
  return ParametriAnimazione(
      0, durata,
      CurvaAnimazione::Costruisci(logaritmica ? TipoCurvaAnimazione::Logaritmica : TipoCurvaAnimazione::BackOut));
}

const ParametriAnimazione& Bottone::Elemento::Animazione::PrendiParametriInBaseAlTipoAnimazione(TipoAnimazione tipo) const {
  // Premi has no case of its own: it lands in default with any value outside the enum, so the
  // result always refers to a member. The reference lives only as long as this object.
  switch (tipo) {
    case TipoAnimazione::Rilascia: return onRelease;
    case TipoAnimazione::Cancella: return onCancel;
    case TipoAnimazione::Attiva: return onActivate;
    case TipoAnimazione::Disattiva: return onDeactivate;
    default: return onPress;
  }
}

// The graphic is looked up first because the capture may read it. The colour is not captured here,
// so its rest value stays white until it is authored or SalvaValoriIniziali runs. Scale is
// captured as a local scale, since usaRectTransform is still false; turning it on later calls for
// a new capture.
Bottone::Elemento::Elemento(engine::GameObject* oggetto) : gameObject(oggetto) {
  AggiornaGraphicElemento();
  PrendiValoriIniziali();
}

void Bottone::Elemento::AggiornaGraphicElemento() {
  engine::GameObject* go = gameObject.get();
  // With no object, the previous name and graphic are kept.
  if (!go) return;
  nome = go->name;
  graphic = go->GetComponent<engine::Graphic>();
}

// The graphic may be assigned separately from the object, so its rectangle has priority. The cast
// gives null for an object with a plain Transform, and callers must handle that.
engine::RectTransform* Bottone::Elemento::Rettangolo() const {
  if (engine::Graphic* g = graphic.get()) return g->rectTransform();
  if (engine::GameObject* go = gameObject.get()) return dynamic_cast<engine::RectTransform*>(&go->transform());
  return nullptr;
}

// Call this only while the object is at rest: values read during a press or in the disabled look
// would become the new rest look.
void Bottone::Elemento::PrendiValoriIniziali(bool isAttivo) {
  engine::GameObject* go = gameObject.get();
  if (!go) return;
  engine::Transform& t = go->transform();
  engine::RectTransform* rt = scala.usaRectTransform ? Rettangolo() : nullptr;
  // In size mode the rest value is a size: a 200 by 80 rectangle gives (200, 80, 0).
  if (rt) scala.valoreIniziale = Vector3(rt->rect().width, rt->rect().height, 0);
  else scala.valoreIniziale = t.localScale();
  movimento.valoreIniziale = t.localPosition();
  rotazione.valoreIniziale = t.localEulerAngles();
  // Awake passes false and so keeps the authored rest colour; SalvaValoriIniziali passes true and
  // replaces it with the graphic's present one.
  if (isAttivo)
    if (engine::Graphic* g = graphic.get()) colore.valoreIniziale = g->color;
}

bool Bottone::Elemento::IsGraphicMancante() const { return !graphic; }
bool Bottone::Elemento::IsGameObjectMancante() const { return !gameObject; }

// ---- Suono ----

const Bottone::Suono::ParametriSuono& Bottone::Suono::PrendiParametriInBaseAlTipoSuono(TipoSuono tipo) const {
  switch (tipo) {
    case TipoSuono::OnTap: return onTap;
    case TipoSuono::OnLongPress: return onLongPress;
    case TipoSuono::OnCancel: return onCancel;
    case TipoSuono::OnActivate: return onActivate;
    case TipoSuono::OnDeactivate: return onDeactivate;
    default: return onPress;
  }
}

// ---- lifecycle ----

bool Bottone::IsQuitting() const {
  if (isApplicationQuitting) return true;
  engine::Engine* e = engine::Engine::CurrentOrNull();
  // A missing engine counts as quitting, so teardown after the engine is gone takes the same early
  // exits.
  return !e || e->isQuitting();
}

void Bottone::Awake() {
  for (Elemento& e : elementi) {
    // An element authored with only its object takes the object's graphic, as the authoring
    // tool does when the object is set.
    if (!e.graphic.assigned()) e.AggiornaGraphicElemento();
    // Has to come before the disabled look below. That look moves the objects, so a later capture
    // would record it as the rest look, and the movement offset would start from an uncaptured
    // position.
    e.PrendiValoriIniziali(false);
  }
  // A button authored off starts with the disabled look; whether it takes presses changes only
  // through Attiva, Disattiva and the interaction switches.
  if (!attivo) Anima(TipoAnimazione::Disattiva, true);
}

void Bottone::Start() {
  // The search starts at the parent, so a ScrollRect on the button's own object is not considered.
  engine::Transform* padre = transform().parent();
  engine::ScrollRect* lista = padre ? padre->gameObject().GetComponentInParent<engine::ScrollRect>(true) : nullptr;
  scrollRect = lista;
  // The flag is fixed here, while the reference can become empty later; that is why the forwarding
  // code tests both.
  isInsideScrollRect = lista != nullptr;
}

void Bottone::Update() {
  if (!premuto) return;
  // Cancelling leaves premuto set, so onKeep goes on being raised each frame until the release.
  OnKeep();
  // Unscaled time lets a long press complete while the game is paused.
  timerPremuto += engine::Time::unscaledDeltaTime();
  // The comparison is strict: with a threshold of 0.5 and frames of 0.25 s, the timer reads 0.25,
  // 0.5, 0.75 and the third frame fires. hasLongPressed then blocks a repeat in the same press.
  // Without an authored listener the press never becomes a long one, so even a slow release is
  // still a tap.
  if (timerPremuto > sogliaLongPress && !hasExit && !hasCanceled && !hasLongPressed && HasLongPress() &&
      callback.onLongPress.GetPersistentEventCount() > 0)
    OnLongPress();
}

void Bottone::OnDisable() {
  if (IsQuitting()) return;
  // Runs with or without a press under way, so listeners of onExit must accept a call that no
  // press preceded.
  OnCancel();
}

void Bottone::OnApplicationQuit() { isApplicationQuitting = true; }

// ---- entry points ----

void Bottone::OnPointerDown(engine::PointerEventData& eventData) {
  // The list gets the event before the button and even when the button refuses presses, so a swipe
  // can begin on a non-interactable button.
  if (engine::ScrollRect* lista = scrollRect.get(); isInsideScrollRect && lista) lista->OnInitializePotentialDrag(eventData);
  Giu();
}

void Bottone::OnPointerUp(engine::PointerEventData&) { Su(); }

void Bottone::OnBeginDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* lista = scrollRect.get(); isInsideScrollRect && lista) {
    lista->OnBeginDrag(eventData);
    // Once the list owns the drag the press must not end in a tap; the hasCanceled flag set here
    // makes Su skip OnTap.
    OnCancel();
  }
  InizioDrag();
}

void Bottone::OnDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* lista = scrollRect.get(); isInsideScrollRect && lista) lista->OnDrag(eventData);
  Drag();
}

void Bottone::OnEndDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* lista = scrollRect.get(); isInsideScrollRect && lista) lista->OnEndDrag(eventData);
  FineDrag();
}

void Bottone::OnPointerExit(engine::PointerEventData&) { Uscita(); }

// These forms do not read the touch and forward nothing to the scroll list, so a drag arriving
// here does not cancel the press.
void Bottone::OnPointerDown(Tocco*) { Giu(); }
void Bottone::OnPointerUp(Tocco*) { Su(); }
void Bottone::OnBeginDrag(Tocco*) { InizioDrag(); }
void Bottone::OnDrag(Tocco*) { Drag(); }
void Bottone::OnEndDrag(Tocco*) { FineDrag(); }
void Bottone::OnPointerExit(Tocco*) { Uscita(); }

void Bottone::OnPointerDown() { Giu(); }
void Bottone::OnPointerUp() { Su(); }
void Bottone::OnBeginDrag() { InizioDrag(); }
void Bottone::OnDrag() { Drag(); }
void Bottone::OnEndDrag() { FineDrag(); }
void Bottone::OnPointerExit() { Uscita(); }

void Bottone::Giu() {
  // The switch is tested only when a press begins; one already under way carries on to its
  // release.
  if (interactable) OnPress();
}

void Bottone::Su() {
  // Ignores a release whose press was refused or never reached this button.
  if (!premuto) return;
  // The tap is decided before OnRelease, which clears these flags. Press, leave, release gives
  // onPress, onExit, onRelease and no onTap.
  if (!hasExit && !hasLongPressed && !hasCanceled) OnTap();
  OnRelease();
}

void Bottone::InizioDrag() {
  DebugPrint("OnBeginDrag");
  callback.onBeginDrag.Invoke();
  // Set after the event, so a listener of onBeginDrag still reads HasDragged as it was before.
  // OnRelease clears it.
  hasDragged = true;
}

void Bottone::Drag() {
  DebugPrint("OnDrag");
  // Inside a list the movement belongs to the list, so onDrag and onEndDrag stay silent there,
  // while onBeginDrag is still raised.
  if (!isInsideScrollRect) callback.onDrag.Invoke();
}

void Bottone::FineDrag() {
  if (!isInsideScrollRect) callback.onEndDrag.Invoke();
}

void Bottone::Uscita() {
  // A pointer crossing the button without pressing it must not trigger the cancel look.
  if (!premuto) return;
  hasExit = true;
  OnCancel();
}

// ---- moments ----

void Bottone::OnPress() {
  // OnCancel can run outside a press, for example from OnDisable, and leave hasCanceled set.
  // Without this reset the next press could not end in a tap.
  hasLongPressed = false;
  hasExit = false;
  hasCanceled = false;
  premuto = true;
  timerPremuto = 0;
  // The look and sound come before the event, so a look started by a listener, such as the one
  // from Disattiva, replaces the pressed one.
  Anima(TipoAnimazione::Premi);
  DebugPrint("OnPress");
  Suona(Suono::TipoSuono::OnPress);
  callback.onPress.Invoke();
}

void Bottone::OnKeep() {
  DebugPrint("OnKeep");
  callback.onKeep.Invoke();
}

void Bottone::OnLongPress() {
  // Set before the listeners run; it also keeps the later release from counting as a tap.
  hasLongPressed = true;
  DebugPrint("OnLongPress");
  callback.onLongPress.Invoke();
  Suona(Suono::TipoSuono::OnLongPress);
  // The look returns to rest while the finger is still down, because the action has already
  // happened.
  Anima(TipoAnimazione::Rilascia);
}

void Bottone::OnTap() {
  DebugPrint("OnTap");
  callback.onTap.Invoke();
  Suona(Suono::TipoSuono::OnTap);
  Anima(TipoAnimazione::Rilascia);
}

void Bottone::OnRelease() {
  DebugPrint("OnRelease");
  // Raised before the flags are cleared, so a listener can still ask HasDragged about the press
  // that is ending. No look is started here: the tap, long press or cancel before it has already
  // done so.
  callback.onRelease.Invoke();
  premuto = false;
  hasLongPressed = false;
  hasExit = false;
  hasDragged = false;
  hasCanceled = false;
}

void Bottone::OnCancel() {
  hasCanceled = true;
  DebugPrint("OnExit");
  callback.onExit.Invoke();
  Suona(Suono::TipoSuono::OnCancel);
  Anima(TipoAnimazione::Cancella);
}

void Bottone::Attiva(bool animazioneIstantantea) {
  attivo = true;
  interactable = true;
  Anima(TipoAnimazione::Attiva, animazioneIstantantea);
  Suona(Suono::TipoSuono::OnActivate);
  // While quitting, the state and look still change but listeners are not called, as their targets
  // may already be gone.
  if (IsQuitting()) return;
  DebugPrint("OnAttiva");
  callback.onAttiva.Invoke();
}

void Bottone::Disattiva(bool animazioneIstantantea) {
  attivo = false;
  interactable = false;
  Anima(TipoAnimazione::Disattiva, animazioneIstantantea);
  Suona(Suono::TipoSuono::OnDeactivate);
  if (IsQuitting()) return;
  DebugPrint("OnDisattiva");
  callback.onDisattiva.Invoke();
}

// ---- look and sound ----

void Bottone::Anima(TipoAnimazione tipo, bool istantaneo) {
  // Only Premi and Disattiva have target values of their own. Rilascia, Cancella and Attiva all
  // lead back to the rest values and differ only in timing.
  const bool premi = tipo == TipoAnimazione::Premi;
  const bool disattiva = tipo == TipoAnimazione::Disattiva;
  for (Elemento& e : elementi) {
    engine::GameObject* go = e.gameObject.get();
    if (!go) continue;
    // A quick tap starts the release while the 0.2 s press tween may still be running; without
    // this, both would write the same properties.
    if (!IsQuitting()) PeltoTween::Cancella(go);
    engine::Transform& t = go->transform();

    // Ignoring the time scale keeps buttons animating while the game is paused. The tween is
    // returned so that callers can chain further settings.
    auto temporizza = [](const Tween::Ptr& tween, const ParametriAnimazione& p) {
      tween->SetDelay(p.delay)->SetCurvaAnimazione(p.curva)->SetIgnoreTimeScale(true);
      return tween;
    };

    if (e.SCALA) {
      const Elemento::Scala& s = e.scala;
      const Vector3 obiettivo = disattiva ? s.valoreDisattivato : premi ? s.valorePremuto : s.valoreIniziale;
      engine::RectTransform* rt = s.usaRectTransform ? e.Rettangolo() : nullptr;
      if (istantaneo) {
        if (rt) {
          rt->SetSizeWithCurrentAnchors(0, obiettivo.x);
          rt->SetSizeWithCurrentAnchors(1, obiettivo.y);
        } else if (!s.usaRectTransform) {
          t.SetLocalScale(obiettivo);
        }
      } else {
        const ParametriAnimazione& p = s.PrendiParametriInBaseAlTipoAnimazione(tipo);
        if (rt) {
          // The tween can outlive the rectangle, so the callback holds a Ref and checks it at each
          // step instead of keeping the raw pointer.
          engine::Ref<engine::RectTransform> rettangolo(rt);
          // Starts from the current size, so a release that interrupts a press continues from
          // where the press had got to, without a jump.
          const Vector2 da(rt->rect().width, rt->rect().height);
          temporizza(PeltoTween::Valore(go, da, Vector2(obiettivo.x, obiettivo.y), p.durata), p)
              ->SetOnUpdate([rettangolo](Vector2 v) {
                if (engine::RectTransform* r = rettangolo.get()) {
                  r->SetSizeWithCurrentAnchors(0, v.x);
                  r->SetSizeWithCurrentAnchors(1, v.y);
                }
              });
        } else if (!s.usaRectTransform) {
          temporizza(PeltoTween::Scala(go, obiettivo, p.durata), p);
        }
      }
    }

    if (e.MOVIMENTO) {
      const Elemento::Movimento& m = e.movimento;
      // The offset is added to the captured rest position, not the current one, so repeated
      // presses do not drift. Rest (10, 0, 0) with a pressed offset of (0, -5, 0) gives (10, -5,
      // 0), and release returns to (10, 0, 0).
      const Vector3 obiettivo =
          m.valoreIniziale + (disattiva ? m.valoreDisattivato : premi ? m.valorePremuto : Vector3(0, 0, 0));
      if (istantaneo) {
        t.SetLocalPosition(obiettivo);
      } else {
        const ParametriAnimazione& p = m.PrendiParametriInBaseAlTipoAnimazione(tipo);
        // The target comes from a local position, so the tween must work in local coordinates too.
        temporizza(PeltoTween::Muovi(go, obiettivo, p.durata), p)->SetLocalCoordinate(true);
      }
    }

    if (e.ROTAZIONE) {
      const Elemento::Rotazione& r = e.rotazione;
      const Vector3 obiettivo = disattiva ? r.valoreDisattivato : premi ? r.valorePremuto : r.valoreIniziale;
      if (istantaneo) {
        t.SetLocalEulerAngles(obiettivo);
      } else {
        const ParametriAnimazione& p = r.PrendiParametriInBaseAlTipoAnimazione(tipo);
        temporizza(PeltoTween::Ruota(go, obiettivo, p.durata), p)->SetLocalCoordinate(true);
      }
    }

    if (e.COLORE) {
      engine::Graphic* g = e.graphic.get();
      // This continue leaves the whole element, which works because colour is the last part; a new
      // part must go above this block.
      if (!g) continue;
      const Elemento::Colore& c = e.colore;
      const engine::Color obiettivo = disattiva ? c.valoreDisattivato : premi ? c.valorePremuto : c.valoreIniziale;
      if (istantaneo) {
        g->color = obiettivo;
      } else {
        const ParametriAnimazione& p = c.PrendiParametriInBaseAlTipoAnimazione(tipo);
        temporizza(PeltoTween::Colore(g, obiettivo, p.durata), p);
      }
    }
  }
}

void Bottone::Suona(Suono::TipoSuono tipo) const {
  // Checks that the manager exists before asking for its instance; until then the button is
  // silent.
  if (!SUONO || !AudioManager::IsCreato()) return;
  const Suono::ParametriSuono& p = suono.PrendiParametriInBaseAlTipoSuono(tipo);
  // A moment with no clip assigned is simply silent.
  if (!p.suono) return;
  AudioManager::Instance()->Play(p.suono, p.pitch, p.randomPitch, p.volume, 0, false, true);
}

bool Bottone::HasLongPress() const { return callback.onLongPress.GetEventCount() > 0; }

// ---- others ----

void Bottone::SetTouchable(Touchable* t) { touchable = t; }
void Bottone::RimuoviTouchable() { touchable.reset(); }
bool Bottone::HasTouchable() const { return static_cast<bool>(touchable); }

void Bottone::DebugPrint(const std::string& mess) const {
  if (debug) engine::LogPlain(mess);
}

void Bottone::SalvaValoriIniziali() {
  // Run this with the button in its rest look, since whatever is showing becomes the rest values.
  for (Elemento& e : elementi) e.PrendiValoriIniziali(true);
}

void Bottone::ValoreAttivoCambiatoInspector() {
  // Goes through the full switch, so interactable is overwritten to match attivo, and the sound
  // and event follow as well.
  if (attivo) {
    Attiva(false);
  } else {
    Disattiva(false);
  }
}

// ---- registration ----

void Bottone::Elemento::Animazione::Reflect(engine::Reflector<Animazione>& r) {
  ENGINE_FIELDS(r, animazioneDaModificare, onPress, onRelease, onCancel, onActivate, onDeactivate);
}
void Bottone::Elemento::Scala::Reflect(engine::Reflector<Scala>& r) {
  // Adds the inherited per-moment timings; without it only the target values would be registered.
  r.Base<Animazione>();
  ENGINE_FIELDS(r, valorePremuto, valoreDisattivato, valoreIniziale, usaRectTransform);
}
void Bottone::Elemento::Movimento::Reflect(engine::Reflector<Movimento>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, valorePremuto, valoreDisattivato, valoreIniziale);
}
void Bottone::Elemento::Rotazione::Reflect(engine::Reflector<Rotazione>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, valorePremuto, valoreDisattivato, valoreIniziale);
}
void Bottone::Elemento::Colore::Reflect(engine::Reflector<Colore>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, valorePremuto, valoreDisattivato, valoreIniziale);
}
void Bottone::Elemento::Reflect(engine::Reflector<Elemento>& r) {
  // Scene data uses these names as keys, as the header's example shows, so renaming a field means
  // changing the scenes too.
  ENGINE_FIELDS(r, nome, gameObject, graphic, SCALA, scala, MOVIMENTO, movimento, ROTAZIONE, rotazione,
                COLORE, colore);
}
void Bottone::Suono::ParametriSuono::Reflect(engine::Reflector<ParametriSuono>& r) {
  ENGINE_FIELDS(r, suono, pitch, randomPitch, volume);
}
void Bottone::Suono::Reflect(engine::Reflector<Suono>& r) {
  ENGINE_FIELDS(r, tipoSuonoSelezionato, onPress, onTap, onLongPress, onCancel, onActivate, onDeactivate);
}
void Bottone::Callback::Reflect(engine::Reflector<Callback>& r) {
  ENGINE_FIELDS(r, onTap, onLongPress, onPress, onKeep, onRelease, onExit, onBeginDrag, onDrag, onEndDrag,
                onAttiva, onDisattiva);
}

// The casts choose one overload by signature: the Tocco form of the pointer methods and the
// argument-less form of Attiva and Disattiva. Without them the address would be ambiguous. The
// press flags and interactable are not registered, so they start from their defaults.
void Bottone::Reflect(engine::Reflector<Bottone>& r) {
  using Tocca = void (Bottone::*)(Tocco*);
  using Semplice = void (Bottone::*)();
  ENGINE_FIELDS(r, attivo, debug, SUONO, suono, sogliaLongPress, callback, elementi);
  // Bound to a Touchable's events (with "dynamic": true) or to any event without arguments.
  r.Method("OnPointerDown", static_cast<Tocca>(&Bottone::OnPointerDown))
      .Method("OnPointerUp", static_cast<Tocca>(&Bottone::OnPointerUp))
      .Method("OnBeginDrag", static_cast<Tocca>(&Bottone::OnBeginDrag))
      .Method("OnDrag", static_cast<Tocca>(&Bottone::OnDrag))
      .Method("OnEndDrag", static_cast<Tocca>(&Bottone::OnEndDrag))
      .Method("OnPointerExit", static_cast<Tocca>(&Bottone::OnPointerExit))
      .Method("Attiva", static_cast<Semplice>(&Bottone::Attiva))
      .Method("Disattiva", static_cast<Semplice>(&Bottone::Disattiva))
      .Method("AttivaInterazione", &Bottone::AttivaInterazione)
      .Method("DisattivaInterazione", &Bottone::DisattivaInterazione);
}

ENGINE_REGISTER_COMPONENT(Bottone, engine::Component)
