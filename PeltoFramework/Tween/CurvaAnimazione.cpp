/*
 * Builds the preset easing curves from a single table of keys and hands them out as shared
 * read-only curves. A named preset goes through Condivisa, which prefers the instance held by
 * PeltoTween and otherwise builds a fresh one; LogaritmicaInversa goes straight to Nuova.
 * Costruisci and the editor component bypass the sharing and take their own copy from the table,
 * which they may change freely.
 */
#include "PeltoFramework/Tween/CurvaAnimazione.h"

#include "PeltoFramework/Tween/PeltoTween.h"

using engine::Curve;
using engine::CurveKey;

namespace {

// The keys of each preset: (time, value, in tangent, out tangent[, in weight, out weight]).
Curve ChiaviPreset(TipoCurvaAnimazione tipo) {
  // Between two keys the curve is a cubic fixed by both values, the first key's out tangent and
  // the second key's in tangent. The outermost tangents do not shape the range 0 to 1.
  switch (tipo) {
    case TipoCurvaAnimazione::Lineare:
      return Curve({CurveKey(0, 0, 1, 1), CurveKey(1, 1, 1, 1)});
    case TipoCurvaAnimazione::LineareInversa:
      return Curve({CurveKey(0, 1, 1, -1), CurveKey(1, 0, -1, 1)});
    case TipoCurvaAnimazione::Esponenziale:
      // Slopes 0 and 2 reduce the cubic to p^2: (3p^2 - 2p^3) + 2(p^3 - p^2). At p = 0.5 that is
      // 0.25.
      return Curve({CurveKey(0, 0, 0, 0), CurveKey(1, 1, 2, 2)});
    case TipoCurvaAnimazione::Logaritmica:
      return Curve({CurveKey(0, 0, 2, 2), CurveKey(1, 1, 0, 0)});
    case TipoCurvaAnimazione::LogaritmicaInversa:
      return Curve({CurveKey(0, 1, 0, 0), CurveKey(1, 0, -2, 2)});
    case TipoCurvaAnimazione::BackOut:
      // Arriving at 1 with a falling slope forces the overshoot: the cubic is 2p + 0.85p^2 -
      // 1.85p^3, with its peak near p = 0.77. BackIn is the same shape turned around, lowest near
      // p = 0.23.
      return Curve({CurveKey(0, 0, 2, 2), CurveKey(1, 1, -1.85f, -1.85f)});
    case TipoCurvaAnimazione::BackIn:
      return Curve({CurveKey(0, 0, -1.85f, -1.85f), CurveKey(1, 1, 2, 2)});
    case TipoCurvaAnimazione::Pulse:
      // Slopes and weights mirror each other around the middle key, so the fall repeats the rise
      // backwards.
      return Curve({CurveKey(0, 0, 4.2f, 4.2f, 0.0f, 0.1f), CurveKey(0.5f, 1, 0, 0, 0.333f, 0.333f),
                    CurveKey(1, 0, -4.2f, -4.2f, 0.1f, 0.0f)});
    case TipoCurvaAnimazione::Smooth:
    default:
      return Curve({CurveKey(0, 0, 0, 0), CurveKey(1, 1, 0, 0)});
  }
}

CurvaAnimazionePtr Nuova(TipoCurvaAnimazione tipo) { return std::make_shared<const Curve>(ChiaviPreset(tipo)); }

// The engine's shared instance when the engine exists, else a new curve.
CurvaAnimazionePtr Condivisa(CurvaAnimazionePtr PeltoTween::*campo, TipoCurvaAnimazione tipo) {
  // IsCreato is asked first so that requesting a curve does not reach Instance before the engine
  // exists. A null field falls through to a new curve as well, so callers must not count on
  // getting the same pointer twice.
  if (PeltoTween::IsCreato()) {
    PeltoTween* motore = PeltoTween::Instance();
    if (motore && motore->*campo) return motore->*campo;
  }
  return Nuova(tipo);
}

}  // namespace

CurvaAnimazionePtr CurvaAnimazione::Lineare() {
  return Condivisa(&PeltoTween::curvaAnimazioneLineare, TipoCurvaAnimazione::Lineare);
}
CurvaAnimazionePtr CurvaAnimazione::LineareInversa() {
  return Condivisa(&PeltoTween::curvaAnimazioneLineareInversa, TipoCurvaAnimazione::LineareInversa);
}
CurvaAnimazionePtr CurvaAnimazione::Smooth() {
  return Condivisa(&PeltoTween::curvaAnimazioneSmooth, TipoCurvaAnimazione::Smooth);
}
CurvaAnimazionePtr CurvaAnimazione::Esponenziale() {
  return Condivisa(&PeltoTween::curvaAnimazioneEsponenziale, TipoCurvaAnimazione::Esponenziale);
}
CurvaAnimazionePtr CurvaAnimazione::Logaritmica() {
  return Condivisa(&PeltoTween::curvaAnimazioneLogaritmica, TipoCurvaAnimazione::Logaritmica);
}
CurvaAnimazionePtr CurvaAnimazione::LogaritmicaInversa() { return Nuova(TipoCurvaAnimazione::LogaritmicaInversa); }
CurvaAnimazionePtr CurvaAnimazione::BackOut() {
  return Condivisa(&PeltoTween::curvaAnimazioneBackOut, TipoCurvaAnimazione::BackOut);
}
CurvaAnimazionePtr CurvaAnimazione::BackIn() {
  return Condivisa(&PeltoTween::curvaAnimazioneBackIn, TipoCurvaAnimazione::BackIn);
}
CurvaAnimazionePtr CurvaAnimazione::Pulse() {
  return Condivisa(&PeltoTween::curvaAnimazionePulse, TipoCurvaAnimazione::Pulse);
}

CurvaAnimazionePtr CurvaAnimazione::TipoCurva(TipoCurvaAnimazione tipoCurva) {
  switch (tipoCurva) {
    case TipoCurvaAnimazione::Lineare: return Lineare();
    case TipoCurvaAnimazione::LineareInversa: return LineareInversa();
    case TipoCurvaAnimazione::Smooth: return Smooth();
    case TipoCurvaAnimazione::Esponenziale: return Esponenziale();
    case TipoCurvaAnimazione::Logaritmica: return Logaritmica();
    case TipoCurvaAnimazione::LogaritmicaInversa: return LogaritmicaInversa();
    case TipoCurvaAnimazione::BackOut: return BackOut();
    case TipoCurvaAnimazione::BackIn: return BackIn();
    case TipoCurvaAnimazione::Pulse: return Pulse();
  }
  // Reached only by a number outside the enumeration, such as 9.
  return Smooth();
}

Curve CurvaAnimazione::Costruisci(TipoCurvaAnimazione tipoCurva) { return ChiaviPreset(tipoCurva); }

// ---- CurvaAnimazioneEditor ----

void CurvaAnimazioneEditor::CaricaCurva() {
  // The preset replaces whatever curva held, including edits by hand. The list is a copy of the
  // keys, so it must be refreshed after the assignment.
  curva = ChiaviPreset(tipoCurvaAnimazione);
  AggiornaListaKeyframe();
}

void CurvaAnimazioneEditor::AggiornaListaKeyframe() {
  // Without the clear, each refresh would append the keys again.
  listaKeyframe.clear();
  for (const CurveKey& k : curva.keys)
    listaKeyframe.push_back({k.time, k.value, k.inTangent, k.outTangent, k.inWeight, k.outWeight, k.weightedMode});
}

void CurvaAnimazioneEditor::Reflect(engine::Reflector<CurvaAnimazioneEditor>& r) {
  ENGINE_FIELDS(r, curva, tipoCurvaAnimazione);
  r.Method("CaricaCurva", &CurvaAnimazioneEditor::CaricaCurva);
}

ENGINE_REGISTER_ENUM(TipoCurvaAnimazione)
ENGINE_REGISTER_COMPONENT(CurvaAnimazioneEditor, engine::Component)
