/*
 * Plays enter and exit animations on one object by combining separate tweens for scale, rotation,
 * movement and opacity. Inizializza records the rest values once; Appari jumps to the enter values
 * and tweens back to rest, while Scompari tweens from the current state to the exit values. Both
 * first cancel the tweens running on the object, then book a delayed call, as long as the longest
 * part, that raises the finish event and runs the caller's callback. The extension operations at
 * the end give objects without this component an immediate show or hide instead.
 */
#include "toolkit/Interfaccia/Transizione.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "toolkit/Tocco/Comparsa.h"

using engine::GameObject;
using engine::Vector3;

// ---- records ----

float Transizione::AnimazioneCompleta::TempoAnimazioneTotale() const {
  // The parts run side by side, so the longest one counts, not the sum: a scale with delay 0.1 and
  // length 0.3 next to an opacity of 0.2 gives 0.4. Parts switched off are ignored, the sound adds
  // nothing, and with no part on the result is 0.
  float totale = 0;
  if (SCALA) totale = std::max(totale, scala.parametri.DurataComplessiva());
  if (MOVIMENTO) totale = std::max(totale, movimento.parametri.DurataComplessiva());
  if (ROTAZIONE) totale = std::max(totale, rotazione.parametri.DurataComplessiva());
  if (OPACITA) totale = std::max(totale, opacita.parametri.DurataComplessiva());
  return totale;
}

void Transizione::Animazione::Reflect(engine::Reflector<Animazione>& r) { ENGINE_FIELDS(r, parametri); }

void Transizione::AnimazioneScala::Reflect(engine::Reflector<AnimazioneScala>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, scala);
}

void Transizione::AnimazioneRotazione::Reflect(engine::Reflector<AnimazioneRotazione>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, rotazione);
}

void Transizione::AnimazioneMovimento::Reflect(engine::Reflector<AnimazioneMovimento>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, tipoMovimento, coordinateLocali, vettoreMovimento, posizioneMovimento);
}

void Transizione::AnimazioneOpacita::Reflect(engine::Reflector<AnimazioneOpacita>& r) {
  r.Base<Animazione>();
  ENGINE_FIELDS(r, opacita, nomeProprietaColore);
  r.Property("hasMaterial", &AnimazioneOpacita::HasMaterial, &AnimazioneOpacita::SetHasMaterial);
}

void Transizione::ParametriSuono::Reflect(engine::Reflector<ParametriSuono>& r) {
  ENGINE_FIELDS(r, suono, pitch, randomPitch, volume);
}

void Transizione::AnimazioneCompleta::Reflect(engine::Reflector<AnimazioneCompleta>& r) {
  ENGINE_FIELDS(r, SCALA, scala, MOVIMENTO, movimento, ROTAZIONE, rotazione, OPACITA, opacita, SUONO, suono,
                eventoAnimazioneIniziata, eventoAnimazioneFinita);
}

// ---- lifecycle ----

bool Transizione::IsQuitting() const {
  if (isApplicationQuitting) return true;
  engine::Engine* e = engine::Engine::CurrentOrNull();
  // Having no current engine counts as quitting too.
  return !e || e->isQuitting();
}

void Transizione::Awake() {
  if (!PeltoTween::IsCreato()) PeltoTween::Instance();
  // A UI element's layout is not settled yet at creation: its rest values are taken later.
  if (dynamic_cast<engine::RectTransform*>(&transform())) {
    // Initialisation then comes from OnEnable, Start or the first Appari or Scompari, whichever is
    // first.
    isUI = true;
  } else {
    Inizializza();
  }
}

void Transizione::OnEnable() {
  if (!onEnable) return;
  // With onEnable set, a UI element gets here before Start, so its rest values must be read now,
  // before Appari overwrites them with the enter values.
  if (!inizializzato) Inizializza();
  Appari();
}

void Transizione::Start() {
  // OnEnable has already initialised and played in this mode; going on would ask for the enter
  // animation a second time.
  if (onEnable) return;
  if (isUI && !inizializzato) Inizializza();
  if (onStart) Appari();
}

void Transizione::OnDisable() {
  if (IsQuitting()) return;
  isAppearing = false;
  isDisappearing = false;
  // Tweens are cancelled by object, which includes the delayed finish call, so an animation cut
  // short by disabling does not go on to report its end.
  PeltoTween::Cancella(&gameObject());
}

void Transizione::OnApplicationQuit() { isApplicationQuitting = true; }

// ---- initialisation ----

void Transizione::Inizializza() {
  if (inizializzato) return;
  // The references come first because reading the rest opacity goes through elementoGrafico.
  PrendiReference();
  PrendiValoriIniziali();
  inizializzato = true;
}

void Transizione::PrendiReference() {
  myGameObject = &gameObject();
  myTransform = &transform();
  elementoGrafico = ElementoGrafico(&gameObject(), true);
}

void Transizione::PrendiValoriIniziali() {
  engine::Transform& t = transform();
  scalaIniziale = t.localScale();
  rotazioneIniziale = t.localEulerAngles();
  posizioneIniziale = t.position();
  posizioneLocaleIniziale = t.localPosition();
  // Opacity is read only if one of the two animations fades. The enter settings win when both do,
  // since they decide which colour property is read.
  if (animazioneEntrata.OPACITA || animazioneUscita.OPACITA)
    opacitaIniziale = GetOpacity(animazioneEntrata.OPACITA ? animazioneEntrata.opacita : animazioneUscita.opacita);
}

// ---- opacity ----

float Transizione::GetOpacity(const AnimazioneOpacita& parte) const {
  // The property name is passed on only for a part that has a material; SetOpacity makes the same
  // choice, so reads and writes address the same target.
  return elementoGrafico.GetAlpha(parte.HasMaterial() ? parte.nomeProprietaColore : std::string());
}

void Transizione::SetOpacity(float valore, const AnimazioneOpacita& parte) {
  elementoGrafico.SetAlpha(valore, true, parte.HasMaterial() ? parte.nomeProprietaColore : std::string());
}

// Tells the caller whether anything was running, which Appari needs to judge if the present
// position is a resting one.
bool Transizione::CancellaAnimazione() {
  if (!PeltoTween::IsTweening(&gameObject())) return false;
  PeltoTween::Cancella(&gameObject());
  return true;
}

// ---- helpers ----

Tween::Ptr Transizione::Temporizza(const Tween::Ptr& tween, const ParametriAnimazione& parametri) const {
  // Returns the same tween so that callers can chain the settings particular to their part, such
  // as local coordinates or an update function.
  tween->SetDelay(parametri.delay)->SetCurvaAnimazione(parametri.curva)->SetIgnoreTimeScale(timeIndipendent)->SetOwner(this);
  return tween;
}

void Transizione::Suona(const ParametriSuono& suono) const {
  // Without an audio manager the sound is skipped and the animation is unaffected.
  if (!AudioManager::IsCreato()) return;
  AudioManager::Instance()->Play(suono.suono, suono.pitch, suono.randomPitch, suono.volume, 0, false, true);
}

namespace {
// The far point of a movement, from the position the object has now.
Vector3 PuntoLontano(const Transizione::AnimazioneMovimento& m, const engine::Transform& t) {
  if (m.IsMovimentoPosizione()) {
    // A missing reference leaves the object where it is.
    if (engine::Transform* riferimento = m.posizioneMovimento.get()) return riferimento->position();
    return m.coordinateLocali ? t.localPosition() : t.position();
  }
  // The offset is added in the space the movement uses: a local position of (0, 50, 0) and a
  // vector of (0, -200, 0) give (0, -150, 0).
  return (m.coordinateLocali ? t.localPosition() : t.position()) + m.vettoreMovimento;
}
}  // namespace

// ---- appear ----

void Transizione::Appari() { Appari(nullptr); }

void Transizione::Appari(std::function<void()> callbackAppariRuntime) {
  if (!inizializzato) Inizializza();
  isDisappearing = false;
  if (isAppearing) return;  // the running enter keeps its own callback
  // Set before the object is activated, so that an OnEnable run by the activation and calling
  // Appari again stops at the check above.
  isAppearing = true;
  GameObject& go = gameObject();
  if (!go.activeSelf()) go.SetActive(true);
  // Activation can run other components' code, which may destroy this one; nothing below may touch
  // it then.
  if (!IsAlive(this)) return;

  const bool stavaAnimando = CancellaAnimazione();
  engine::Transform& t = transform();
  // An object that was moved while idle takes its present place as the new world rest position. In
  // mid-animation that place would be a halfway point, so the stored one is kept; with statico it
  // is never replaced here. The local rest position stays as Inizializza read it.
  if (!stavaAnimando && !statico) posizioneIniziale = t.position();

  AnimazioneCompleta& a = animazioneEntrata;
  a.eventoAnimazioneIniziata.Invoke();

  // If this call is cancelled, FineAnnullata only clears the flags: neither the finish event nor
  // the callback is run from there.
  PeltoTween::DelayedCall(
      &go, [this, callback = std::move(callbackAppariRuntime)] { CallbackApparsa(callback); }, a.TempoAnimazioneTotale())
      ->SetOnCancel([this] { FineAnnullata(); })
      ->SetOwner(this);

  if (a.SCALA) {
    // The start value is applied at once, not when the tween begins, so the object does not show
    // at its rest scale during the part's delay.
    t.SetLocalScale(a.scala.scala);
    Temporizza(PeltoTween::Scala(&go, scalaIniziale, a.scala.parametri.durata), a.scala.parametri);
  } else if (animazioneUscita.SCALA) {
    // The exit may have left the object scaled and no enter tween will undo it, so the rest scale
    // is restored directly. Rotation and opacity follow the same pattern.
    t.SetLocalScale(scalaIniziale);
  }

  if (a.ROTAZIONE) {
    t.SetRotation(engine::Quaternion::Euler(a.rotazione.rotazione));
    // The tween is told to work in local coordinates because rotazioneIniziale was read from the
    // local angles.
    Temporizza(PeltoTween::Ruota(&go, rotazioneIniziale, a.rotazione.parametri.durata), a.rotazione.parametri)
        ->SetLocalCoordinate(true);
  } else if (animazioneUscita.ROTAZIONE) {
    t.SetRotation(engine::Quaternion::Euler(rotazioneIniziale));
  }

  if (a.MOVIMENTO) {
    const AnimazioneMovimento& m = a.movimento;
    // The far point is measured from where the object stands, so with statico it goes back to rest
    // first; otherwise the offset would be added to wherever an earlier exit left it. From a rest
    // of 0 and an offset of -200 it jumps to -200 and travels back to 0.
    if (statico) {
      if (m.coordinateLocali) t.SetLocalPosition(posizioneLocaleIniziale);
      else t.SetPosition(posizioneIniziale);
    }
    const Vector3 lontano = PuntoLontano(m, t);
    if (m.coordinateLocali) t.SetLocalPosition(lontano);
    else t.SetPosition(lontano);
    Temporizza(PeltoTween::Muovi(&go, m.coordinateLocali ? posizioneLocaleIniziale : posizioneIniziale, m.parametri.durata),
               m.parametri)
        ->SetLocalCoordinate(m.coordinateLocali);
  }

  if (a.OPACITA) {
    // The update function runs long after this method has returned, so it captures a pointer to
    // the part stored in the component and not a reference to a local.
    const AnimazioneOpacita* parte = &a.opacita;
    SetOpacity(parte->opacita, *parte);
    Temporizza(PeltoTween::Valore(&go, parte->opacita, opacitaIniziale, parte->parametri.durata), parte->parametri)
        ->SetOnUpdate([this, parte](float v) { SetOpacity(v, *parte); });
  } else if (animazioneUscita.OPACITA) {
    // Uses the exit part's settings, because that is the colour property the exit faded.
    SetOpacity(opacitaIniziale, animazioneUscita.opacita);
  }

  if (a.SUONO) Suona(a.suono);
}

void Transizione::CallbackApparsa(const std::function<void()>& callback) {
  // The flag is cleared before the event and the callback, so either of them can start a new
  // enter.
  isAppearing = false;
  animazioneEntrata.eventoAnimazioneFinita.Invoke();
  if (callback) callback();
}

// ---- disappear ----

void Transizione::Scompari(bool disattiva, std::function<void()> callbackScompariRuntime) {
  if (!inizializzato) Inizializza();
  GameObject& go = gameObject();
  if (!go.activeSelf()) return;  // nothing happens, and the callback never comes
  // An exit takes over from an enter that is still running, whereas a second exit request returns
  // at the next check and its callback and `disattiva` are dropped.
  isAppearing = false;
  if (isDisappearing) return;
  isDisappearing = true;
  CancellaAnimazione();

  AnimazioneCompleta& a = animazioneUscita;
  a.eventoAnimazioneIniziata.Invoke();

  PeltoTween::DelayedCall(
      &go,
      [this, disattiva, callback = std::move(callbackScompariRuntime)] { CallbackScomparsa(disattiva, callback); },
      a.TempoAnimazioneTotale())
      ->SetOnCancel([this] { FineAnnullata(); })
      ->SetOwner(this);

  engine::Transform& t = transform();
  // No start value is set here, unlike in Appari: the tween is given only its target, so an
  // interrupted enter can turn back from where it is.
  if (a.SCALA) Temporizza(PeltoTween::Scala(&go, a.scala.scala, a.scala.parametri.durata), a.scala.parametri);

  if (a.ROTAZIONE)
    Temporizza(PeltoTween::Ruota(&go, a.rotazione.rotazione, a.rotazione.parametri.durata), a.rotazione.parametri)
        ->SetLocalCoordinate(true);

  if (a.MOVIMENTO) {
    const AnimazioneMovimento& m = a.movimento;
    if (statico) {
      // The rest position is read in the space of the enter animation's movement.
      if (animazioneEntrata.movimento.coordinateLocali) t.SetLocalPosition(posizioneLocaleIniziale);
      else t.SetPosition(posizioneIniziale);
    }
    const Vector3 lontano = PuntoLontano(m, t);
    Temporizza(PeltoTween::Muovi(&go, lontano, m.parametri.durata), m.parametri)->SetLocalCoordinate(m.coordinateLocali);
  }

  if (a.OPACITA) {
    const AnimazioneOpacita* parte = &a.opacita;
    // A value tween has no object property to start from, so the current opacity is read and
    // passed as its first value.
    Temporizza(PeltoTween::Valore(&go, GetOpacity(*parte), parte->opacita, parte->parametri.durata), parte->parametri)
        ->SetOnUpdate([this, parte](float v) { SetOpacity(v, *parte); });
  }

  if (a.SUONO) Suona(a.suono);
}

void Transizione::CallbackScomparsa(bool disattiva, const std::function<void()>& callback) {
  isDisappearing = false;
  animazioneUscita.eventoAnimazioneFinita.Invoke();
  // Runs before the deactivation, so the callback still finds the object as the exit left it, not
  // yet switched off by this step.
  if (callback) callback();
  ScomparsaFinita(disattiva);
}

void Transizione::ScomparsaFinita(bool disattiva) {
  // The finish event or the callback may have destroyed the component, so it is checked before its
  // object is used.
  if (disattiva && IsAlive(this)) gameObject().SetActive(false);
}

void Transizione::FineAnnullata() {
  // Shared by enter and exit, so it clears both flags whichever of the two was cancelled.
  isAppearing = false;
  isDisappearing = false;
}

// ---- others ----

void Transizione::Disattiva() { gameObject().SetActive(false); }

// Depends only on quitting, not on whether an animation is running.
bool Transizione::IsPlaying() const { return !IsQuitting(); }

void Transizione::BottoneAppari() {
  if (IsPlaying()) Appari();
  else engine::LogWarning("\u2666 Transizione: Chiamami in PLAY MODE!");
}

void Transizione::BottoneScompari() {
  if (IsPlaying()) Scompari(disattivaAllUscita);
  else engine::LogWarning("\u2666 Transizione: Chiamami in PLAY MODE!");
}

void Transizione::Reflect(engine::Reflector<Transizione>& r) {
  ENGINE_FIELDS(r, timeIndipendent, statico, onEnable, onStart, animazioneEntrata, disattivaAllUscita,
                animazioneUscita);
  // The cast selects the overload without arguments; the name alone would be ambiguous.
  r.Method("Appari", static_cast<void (Transizione::*)()>(&Transizione::Appari))
      .Method("Scompari", &Transizione::ScompariAutorato)
      .Method("Disattiva", &Transizione::Disattiva)
      .Method("BottoneAppari", &Transizione::BottoneAppari)
      .Method("BottoneScompari", &Transizione::BottoneScompari)
      .Method("Inizializza", &Transizione::Inizializza);
}

// ---- extension operations ----

void TransizioneExtensionMethod::Appari(GameObject* oggetto, std::function<void()> callbackAppari) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  // With a transition the callback waits for the end of the enter, and is dropped if one is
  // already running. Without one the object is switched on and the callback runs before this call
  // returns.
  if (Transizione* t = oggetto->GetComponent<Transizione>()) {
    t->Appari(std::move(callbackAppari));
    return;
  }
  oggetto->SetActive(true);
  if (callbackAppari) callbackAppari();
}

void TransizioneExtensionMethod::Appari(engine::Transform* nodo, std::function<void()> callbackAppari) {
  if (!nodo || !engine::IsAlive(nodo)) return;
  Appari(&nodo->gameObject(), std::move(callbackAppari));
}

void TransizioneExtensionMethod::Scompari(GameObject* oggetto, bool disattiva, std::function<void()> callbackScompari) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (Transizione* t = oggetto->GetComponent<Transizione>()) {
    t->Scompari(disattiva, std::move(callbackScompari));
    return;
  }
  // Without a transition the object is always switched off, whatever `disattiva` says, and the
  // callback runs at once even if the object was already inactive; Transizione::Scompari drops it
  // in that case.
  oggetto->SetActive(false);
  if (callbackScompari) callbackScompari();
}

void TransizioneExtensionMethod::Scompari(engine::Transform* nodo, bool disattiva, std::function<void()> callbackScompari) {
  if (!nodo || !engine::IsAlive(nodo)) return;
  Scompari(&nodo->gameObject(), disattiva, std::move(callbackScompari));
}

// ---- registration ----

// Touch-kit helpers that show or hide objects go through the transitions.
static const bool kComparsaRegistrata = comparsa::Registra(
    [](GameObject* g, std::function<void()> cb) { TransizioneExtensionMethod::Appari(g, std::move(cb)); },
    [](GameObject* g, bool disattiva, std::function<void()> cb) {
      // Both handlers are passed on by the initialiser of a static constant, so no explicit setup
      // call is needed.
      TransizioneExtensionMethod::Scompari(g, disattiva, std::move(cb));
    });

ENGINE_REGISTER_COMPONENT(Transizione, engine::Component)
