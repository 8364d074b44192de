/*
 * Advances a single tween from configuration to completion. The setters only store fields and
 * return the same shared pointer; the work happens in Step, which PeltoTween passes itself into.
 * Step passes the pause, first-step set-up and delay gates in that order, then turns elapsed time
 * into progress, progress into an eased factor, and hands the factor to Applica, which writes the
 * object or calls the value callback. User callbacks can remove the tween in the middle of a step,
 * so registrato_ is tested again after them before any more work is done.
 */
#include "PeltoFramework/Tween/Tween.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "PeltoFramework/Tween/PeltoTween.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// A DelayedCall has no value to interpolate, so its progress starts at 1.
Tween::Tween(Chiave, TipoTween tipo, GameObject* oggetto, float tempo_)
    : tipoTween(tipo), gameObject(oggetto), tempo(tempo_) {
  if (tipo == TipoTween::DelayedCall) percentualeProgresso = 1;
}

Tween::~Tween() = default;

// ---- setters ----

Tween::Ptr Tween::SetCurvaAnimazione(CurvaAnimazionePtr curva) {
  // The curve is shared with the caller, not copied. A null pointer is allowed and makes Step use
  // the raw progress as the factor.
  curvaAnimazione = std::move(curva);
  return shared_from_this();
}
Tween::Ptr Tween::SetCurvaAnimazione(const engine::Curve& curva) {
  curvaAnimazione = std::make_shared<const engine::Curve>(curva);
  return shared_from_this();
}
Tween::Ptr Tween::SetCurvaAnimazione(TipoCurvaAnimazione tipoCurvaAnimazione) {
  curvaAnimazione = CurvaAnimazione::TipoCurva(tipoCurvaAnimazione);
  return shared_from_this();
}
Tween::Ptr Tween::SetDelay(float valore) {
  delay = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetIgnoreTimeScale(bool ignoraTimeScale) {
  usaUnscaledTimeScale = ignoraTimeScale;
  return shared_from_this();
}
Tween::Ptr Tween::SetRunOnFixedUpdate(bool valore) {
  runOnFixedUpdate = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetLocalCoordinate(bool valore) {
  localCoordinate = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetAdditivo(bool valore) {
  isAdditivo = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetFrom(float valore) {
  valoreFloatIniziale = valore;
  // Makes LeggiValoriIniziali skip reading the object. Each overload fills a different field, so
  // the one called must match the value the tween drives; a single-axis move takes the float.
  hasSetFrom = true;
  return shared_from_this();
}
Tween::Ptr Tween::SetFrom(const Vector3& valore) {
  valoreVector3Iniziale = valore;
  hasSetFrom = true;
  return shared_from_this();
}
Tween::Ptr Tween::SetFrom(const Quaternion& valore) {
  valoreQuaternioneIniziale = valore;
  hasSetFrom = true;
  return shared_from_this();
}
Tween::Ptr Tween::SetFrom(const Color& valore) {
  valoreColoreIniziale = valore;
  hasSetFrom = true;
  return shared_from_this();
}
Tween::Ptr Tween::SetOnStart(std::function<void()> evento) {
  eventoOnStart = std::move(evento);
  return shared_from_this();
}
Tween::Ptr Tween::SetOnComplete(std::function<void()> evento) {
  eventoOnComplete = std::move(evento);
  return shared_from_this();
}
Tween::Ptr Tween::SetOnCancel(std::function<void()> evento) {
  eventoOnCancel = std::move(evento);
  return shared_from_this();
}
Tween::Ptr Tween::SetCancellaTweenSimili(bool cancella) {
  cancellaTweenDelloStessoTipo = cancella;
  return shared_from_this();
}
Tween::Ptr Tween::SetIgnoraSeIsTweening(TipoTween tipo, bool ignora) {
  tipoTweenDaControllare = tipo;
  ignoraSeIsTweening = ignora;
  return shared_from_this();
}
Tween::Ptr Tween::SetNonCancellabile(bool valore) {
  nonCancellabile = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetSharedMaterial(bool cambiaShaderMaterial) {
  usaSharedMaterial = cambiaShaderMaterial;
  return shared_from_this();
}
Tween::Ptr Tween::SetAgisceSuiChildren(bool valore) {
  agisceSuiChildren = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetIniziaInPausa(bool valore) {
  // Same flag as Pausa, so Riprendi or PlayTween starts the tween.
  inPausa = valore;
  return shared_from_this();
}
Tween::Ptr Tween::SetNonEliminareOnComplete(bool elimina) {
  // The argument is the removal flag itself: the default false keeps the tween registered after
  // completion, true lets it be removed.
  eliminaOnComplete = elimina;
  return shared_from_this();
}
Tween::Ptr Tween::SetOwner(const engine::Object* owner) {
  // The const_cast is only there because Ref holds a non-const pointer; the callback helpers just
  // check that the owner is alive and read its id.
  owner_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(owner));
  return shared_from_this();
}

// ---- cancel ----

void Tween::Cancella(bool chiamaEventoOnCancel) {
  if (nonCancellabile) return;
  // A tween that already left the engine (completed, cancelled) has nothing left to cancel.
  if (!registrato_) return;
  // Runs before the removal, so the callback still sees the tween as registered.
  if (chiamaEventoOnCancel) ChiamaUnaVolta(eventoOnCancel);
  if (PeltoTween* motore = peltoTween.get()) motore->RimuoviTween(this);
}

// ---- step ----

void Tween::Step(PeltoTween& motore) {
  // Completa sets this flag on a tween kept after completion, which then stays in the engine but
  // does nothing.
  if (prontoPerEssereEliminato) return;

  if (!gameObject.get()) {
    // The object is gone: the cancel callback, then out of the engine, cancellable or not
    // (a tween left behind would hold a dead target for ever).
    ChiamaUnaVolta(eventoOnCancel);
    motore.RimuoviTween(this);
    return;
  }

  // Tested before initialisation, so a tween created paused reads its initial values when it
  // resumes, not when it was made. The delay does not advance during a pause either.
  if (inPausa) return;
  if (!inizializzato && !Inizializza()) return;

  const float dt = usaUnscaledTimeScale ? motore.unscaledDeltaTime : motore.deltaTime;
  deltaTime = dt;

  // The step that reaches the delay still returns, and any excess is not carried into the
  // progress. With a delay of 0.5 and steps of 0.25, two steps wait and the third is the first to
  // move the value.
  if (delayTrascorso < delay) {
    delayTrascorso += dt;
    return;
  }

  if (tipoTween == TipoTween::DelayedCall) {
    ChiamaUnaVolta(delayedCall);
    if (!registrato_) return;
    // Sends the timer to Completa later in this same step, so it never reaches Applica.
    completato = true;
  }

  if (!eventoOnStartInvocato && eventoOnStart) {
    // Set before the call, so a start callback that installs another one does not get that one run
    // as well. While no callback is set the flag stays false, and one added later still fires at
    // the next step.
    eventoOnStartInvocato = true;
    ChiamaUnaVolta(eventoOnStart);
    if (!registrato_) return;
  }

  // Only the progress uses the fixed step, captured at initialisation; the delay above counts dt
  // in both modes.
  const float passo = runOnFixedUpdate ? fixedDeltaTime : dt;
  // A duration of 0 (or less) is over at once: dividing would give NaN at a time scale of 0.
  if (tempo > 0) percentualeProgresso += passo / tempo;
  else percentualeProgresso = 1;

  // A value tween gets here one step after its final value was applied. With tempo 0.5 and steps
  // of 0.125, the fourth step reaches 1 and applies the end value, and the fifth calls the
  // completion callback.
  if (completato) {
    Completa();
    return;
  }

  float p = percentualeProgresso;
  if (percentualeProgresso >= 1) {
    percentualeProgresso = 1;
    completato = true;
    p = 1;
  }
  // The curve may return factors outside 0..1, which is how an easing overshoots the target; p is
  // exactly 1 on the last application.
  const float f = curvaAnimazione ? curvaAnimazione->Evaluate(p) : p;
  Applica(f);
  if (!registrato_) return;
  Chiama(eventoOnUpdate);
}

void Tween::Completa() {
  ChiamaUnaVolta(eventoOnComplete);
  // The completion callback may itself have cancelled the tween, in which case there is nothing
  // left to remove or mark.
  if (!registrato_) return;
  if (eliminaOnComplete) {
    if (PeltoTween* motore = peltoTween.get()) motore->RimuoviTween(this);
  } else {
    prontoPerEssereEliminato = true;
  }
}

// ---- initialisation ----

bool Tween::Inizializza() {
  GameObject* go = gameObject.get();
  // Passing this keeps the tween from cancelling itself. It is done before the initial values are
  // read, so they reflect the object as the cancelled tweens and their callbacks left it.
  if (cancellaTweenDelloStessoTipo) PeltoTween::CancellaTranne(go, this, tipoTween);
  if (ignoraSeIsTweening && PeltoTween::IsTweening(go, tipoTweenDaControllare, this)) {
    // A non-cancellable tween ignores this call, stays registered and goes on to initialise
    // normally.
    Cancella(false);
    if (!registrato_) return false;
  }
  fixedDeltaTime = engine::Time::fixedDeltaTime();

  // Must come before LeggiValoriIniziali, whose colour and opacity cases work on the graphic set
  // up here.
  PreparaGrafica();
  LeggiValoriIniziali();

  if (tipoTween == TipoTween::Muovi) {
    // Builds a full target from the single float, taking the other axes from the initial position,
    // hence after it is read. From (1, 2, 3) with muoviX and a target of 5 the result is (5, 2,
    // 3). The other two axes are therefore rewritten with their starting values at each step. If
    // several flags are set, X wins over Y and Y over Z.
    if (muoviX) valoreVector3DaRaggiungere = {valoreFloatDaRaggiungere, valoreVector3Iniziale.y, valoreVector3Iniziale.z};
    else if (muoviY) valoreVector3DaRaggiungere = {valoreVector3Iniziale.x, valoreFloatDaRaggiungere, valoreVector3Iniziale.z};
    else if (muoviZ) valoreVector3DaRaggiungere = {valoreVector3Iniziale.x, valoreVector3Iniziale.y, valoreFloatDaRaggiungere};
  }

  if (isAdditivo) {
    valoreVector3DaRaggiungere = valoreVector3Iniziale + valoreVector3DaRaggiungere;
    // The offset is multiplied on the right of the initial rotation; quaternion products do not
    // commute, so swapping the operands would change the result.
    valoreQuaternioneDaRaggiungere = valoreQuaternioneIniziale * valoreQuaternioneDaRaggiungere;
  }

  inizializzato = true;
  return true;
}

// Must use the same space as ScriviPosizione, or the object would jump at the first write. Needs a
// live gameObject, which Step has checked.
Vector3 Tween::PosizioneCorrente() const {
  const Transform& t = gameObject->transform();
  return localCoordinate ? t.localPosition() : t.position();
}

void Tween::ScriviPosizione(const Vector3& p) const {
  Transform& t = gameObject->transform();
  if (localCoordinate) t.SetLocalPosition(p);
  else t.SetPosition(p);
}

void Tween::LeggiValoriIniziali() {
  const Transform& t = gameObject->transform();
  const bool asseSingolo = muoviX || muoviY || muoviZ;
  if (hasSetFrom) {
    switch (tipoTween) {
      case TipoTween::Muovi:
        if (asseSingolo) {
          // The float given to SetFrom replaces one axis and the rest come from the object: at (1,
          // 2, 3) with muoviX and a value of 0, the start is (0, 2, 3).
          valoreVector3Iniziale = PosizioneCorrente();
          if (muoviX) valoreVector3Iniziale.x = valoreFloatIniziale;
          else if (muoviY) valoreVector3Iniziale.y = valoreFloatIniziale;
          else valoreVector3Iniziale.z = valoreFloatIniziale;
        }
        break;
      case TipoTween::Colore:
      case TipoTween::Alfa:
        ImpostaGraficaIniziale();
        break;
      default:
        break;  // the value set is the initial value
    }
    return;
  }
  switch (tipoTween) {
    case TipoTween::Muovi:
      valoreVector3Iniziale = PosizioneCorrente();
      break;
    case TipoTween::Scala:
      valoreVector3Iniziale = t.localScale();
      break;
    case TipoTween::Audio:
      LeggiVolumeIniziale();
      break;
    case TipoTween::Punch:
      valoreVector3Iniziale = t.localScale();
      // The punch target is a per-axis multiple of the current scale: a target of 1.5 on an axis
      // scaled by 2 becomes 3. The object returns to its initial scale only if the curve ends at
      // 0.
      valoreVector3DaRaggiungere = Vector3::Scale(valoreVector3DaRaggiungere, t.localScale());
      break;
    case TipoTween::Ruota:
      valoreQuaternioneIniziale = localCoordinate ? t.localRotation() : t.rotation();
      break;
    case TipoTween::Colore:
    case TipoTween::Alfa:
      LeggiGraficaIniziale();
      break;
    case TipoTween::Salto:
      valoreVector3Iniziale = PosizioneCorrente();
      // The target is an offset from the current position: starting at (0, 1, 0), a target of (0,
      // 3, 0) ends at (0, 4, 0).
      valoreVector3DaRaggiungere = valoreVector3Iniziale + valoreVector3DaRaggiungere;
      break;
    default:
      break;  // values, timers: as the factory set them
  }
}

// ---- application ----

void Tween::Applica(float f) {
  switch (tipoTween) {
    case TipoTween::Muovi: {
      // Copies the followed curve again at each step, so changes made to it while the tween runs
      // bend the path. Once its pointer is null, the last copy is used.
      if (curvaSeguita_ && curvaSeguita_->curva && curvaBezierMovimento) *curvaBezierMovimento = *curvaSeguita_->curva;
      Vector3 p = curvaBezierMovimento
                      ? curvaBezierMovimento->GetPosizione(f)
                      : valoreVector3Iniziale + (valoreVector3DaRaggiungere - valoreVector3Iniziale) * f;
      valoreVector3Tweening = p;
      ScriviPosizione(p);
      break;
    }
    case TipoTween::Scala:
    case TipoTween::Punch:
      valoreVector3Tweening = valoreVector3Iniziale + (valoreVector3DaRaggiungere - valoreVector3Iniziale) * f;
      gameObject->transform().SetLocalScale(valoreVector3Tweening);
      break;
    case TipoTween::Ruota: {
      // Unclamped so that an overshooting curve can rotate past the target, as the vector cases
      // do.
      valoreQuaternioneTweening = Quaternion::SlerpUnclamped(valoreQuaternioneIniziale, valoreQuaternioneDaRaggiungere, f);
      Transform& t = gameObject->transform();
      if (localCoordinate) t.SetLocalRotation(valoreQuaternioneTweening);
      else t.SetRotation(valoreQuaternioneTweening);
      break;
    }
    case TipoTween::Salto:
      valoreVector3Tweening = valoreVector3Iniziale + (valoreVector3DaRaggiungere - valoreVector3Iniziale) * f;
      ScriviPosizione(valoreVector3Tweening);
      break;
    case TipoTween::ValoreFloat:
      valoreFloatTweening = valoreFloatIniziale + (valoreFloatDaRaggiungere - valoreFloatIniziale) * f;
      Chiama(eventoOnUpdateFloat, valoreFloatTweening);
      break;
    case TipoTween::ValoreVector3:
      valoreVector3Tweening = valoreVector3Iniziale + (valoreVector3DaRaggiungere - valoreVector3Iniziale) * f;
      Chiama(eventoOnUpdateVector3, valoreVector3Tweening);
      break;
    case TipoTween::ValoreVector2:
      valoreVector2Tweening = valoreVector2Iniziale + (valoreVector2DaRaggiungere - valoreVector2Iniziale) * f;
      Chiama(eventoOnUpdateVector2, valoreVector2Tweening);
      break;
    case TipoTween::Colore: {
      // Colours, opacity and volume are clamped, unlike positions and scales, so an overshooting
      // curve stays between the initial and target values.
      const float fc = std::clamp(f, 0.0f, 1.0f);
      valoreColoreTweening = valoreColoreIniziale + (valoreColoreDaRaggiungere - valoreColoreIniziale) * fc;
      ApplicaGrafica(fc);
      if (!registrato_) return;
      Chiama(eventoOnUpdateColor, valoreColoreTweening);
      break;
    }
    case TipoTween::Alfa: {
      const float fc = std::clamp(f, 0.0f, 1.0f);
      valoreFloatTweening = valoreFloatIniziale + (valoreFloatDaRaggiungere - valoreFloatIniziale) * fc;
      ApplicaGrafica(fc);
      break;
    }
    case TipoTween::Audio: {
      const float fc = std::clamp(f, 0.0f, 1.0f);
      valoreFloatTweening = valoreFloatIniziale + (valoreFloatDaRaggiungere - valoreFloatIniziale) * fc;
      ScriviVolume(valoreFloatTweening);
      break;
    }
    case TipoTween::Default:
    // Neither type has a value to write.
    case TipoTween::DelayedCall:
      break;
  }
}
