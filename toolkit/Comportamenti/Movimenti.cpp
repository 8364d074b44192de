/*
 * Turns the progress cycle's curve value into a position, a rotation, a scale or a single angle.
 * In each class Update asks Avanza for the value and applies it when Avanza returns true. Muovi,
 * Scala and Pendolo work from a pose captured in Start, not from the previous frame's result, so
 * errors do not build up. Rotazione's linear mode is the exception: it spins by elapsed time and
 * bypasses the cycle. PosaDiRiposo puts the object back at the pose where its motion begins.
 */
#include "toolkit/Comportamenti/Movimenti.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

using engine::Curve;
using engine::CurveKey;
using engine::Vector3;

namespace {
// Slack in seconds for Scala's refresh timer, where summed frame times can land just short of the
// interval.
constexpr float kEps = 1e-5f;

// Returns a reference into v, so the caller can assign through it; v must outlive the result.
float& Componente(Vector3& v, Asse a) {
  switch (a) {
    case Asse::X: return v.x;
    case Asse::Y: return v.y;
    default: return v.z;
  }
}
}  // namespace

// ---- Muovi ----

Muovi::Muovi() {
  velocita = 5;
  // The curve climbs from 0 to 1 at half progress and falls back to 0, so one cycle goes out and
  // returns.
  curva = Curve(std::vector<CurveKey>{CurveKey(0, 0, 0, 0), CurveKey(0.5f, 1, 0, 0), CurveKey(1, 0, 0, 0)});
  progressoPrecedente_ = 0;
}

void Muovi::Reset() { curva = CurvaOnda(); }

void Muovi::Start() {
  // The captured position is in the space that Applica later writes, so isLocale has to keep its
  // value after the first frame.
  posizioneDiPartenza_ = isLocale ? transform().localPosition() : transform().position();
  // A RectTransform is moved by its anchored position, and this flag is what makes the later
  // static_casts valid.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(&transform())) {
    isUI_ = true;
    anchoredDiPartenza_ = rt->anchoredPosition();
  }
  if (tipoMovimento == TipoMovimento::Posizione && (!posizioneIniziale || !posizioneFinale))
    throw engine::DataError("Muovi: tipoMovimento Posizione needs posizioneIniziale and posizioneFinale");
}

void Muovi::Applica(float valore) {
  if (tipoMovimento == TipoMovimento::Posizione) {
    engine::Transform* a = posizioneIniziale.get();
    engine::Transform* b = posizioneFinale.get();
    // Start checked both references, but either target can disappear afterwards; the object then
    // stays where it is.
    if (!a || !b) return;
    const Vector3 pa = a->position();
    // Both ends are read again on each call, so moving endpoints are followed. From x = 2 to x =
    // 10, a valore of 0.25 gives 4.
    transform().SetPosition(pa + (b->position() - pa) * valore);
  } else if (isUI_) {
    auto* rt = static_cast<engine::RectTransform*>(&transform());
    rt->SetAnchoredPosition(anchoredDiPartenza_ + engine::Vector2(vettoreMovimento.x, vettoreMovimento.y) * valore);
  } else if (isLocale) {
    transform().SetLocalPosition(posizioneDiPartenza_ + vettoreMovimento * valore);
  } else {
    transform().SetPosition(posizioneDiPartenza_ + vettoreMovimento * valore);
  }
}

void Muovi::Update() {
  if (!isPlaying) return;
  float valore;
  if (Avanza(DeltaTempo(), valore)) Applica(valore);
}

void Muovi::PosaDiRiposo() {
  if (tipoMovimento == TipoMovimento::Posizione) {
    // Rest is posizioneIniziale itself, without consulting the curve.
    if (engine::Transform* a = posizioneIniziale.get()) transform().SetPosition(a->position());
  } else if (isUI_) {
    static_cast<engine::RectTransform*>(&transform())->SetAnchoredPosition(anchoredDiPartenza_);
  } else if (isLocale) {
    transform().SetLocalPosition(posizioneDiPartenza_);
  } else {
    transform().SetPosition(posizioneDiPartenza_);
  }
}

// The inherited settings, such as curva and velocita, are not listed here; the registration below
// names CicloProgresso as the base.
void Muovi::Reflect(engine::Reflector<Muovi>& r) {
  r.Field("tipoMovimento", &Muovi::tipoMovimento)
      .Field("isLocale", &Muovi::isLocale)
      .Field("vettoreMovimento", &Muovi::vettoreMovimento)
      .Field("posizioneIniziale", &Muovi::posizioneIniziale)
      .Field("posizioneFinale", &Muovi::posizioneFinale);
}

// ---- Rotazione ----

Rotazione::Rotazione() {
  velocita = 1;
  curva = Curve(std::vector<CurveKey>{CurveKey(0, 0, 1, 1), CurveKey(1, 1, 1, 1)});
}

// Caches the unit axis for curve mode. After asseRotazione or tipoRotazione changes at run time
// this must run again, or Update keeps turning around the old axis.
void Rotazione::Aggiorna() {
  if (tipoRotazione != TipoRotazione::Curva) return;
  switch (asseRotazione) {
    case Asse::X: asse_ = Vector3::right(); break;
    case Asse::Y: asse_ = Vector3::up(); break;
    default: asse_ = Vector3::forward(); break;
  }
}

void Rotazione::Start() { Aggiorna(); }

void Rotazione::Update() {
  if (!isPlaying) return;
  if (tipoRotazione == TipoRotazione::Lineare) {
    // The factor makes rotazione count in hundreds per second: a component of 0.9 advances by 90
    // in one second of DeltaTempo.
    transform().Rotate(rotazione * (DeltaTempo() * 100.0f), coordinateLocali);
    return;
  }
  float valore;
  // Curve value 1 is a full turn. All three local angles are written, so 0.25 around the up axis
  // gives (0, 90, 0) whatever the object's earlier tilt.
  if (Avanza(DeltaTempo(), valore)) transform().SetLocalEulerAngles(asse_ * (valore * 360.0f));
}

// Linear mode never calls Avanza, so a single cycle would have no effect there and is refused with
// a warning.
void Rotazione::PlayOneShot() {
  if (tipoRotazione == TipoRotazione::Lineare) {
    engine::LogWarning("Rotazione: usa una curva di animazione!");
    return;
  }
  CicloProgresso::PlayOneShot();
}

void Rotazione::BottonePlayOneShot() {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("Rotazione: Vai in Play mode!");
    return;
  }
  PlayOneShot();
}

void Rotazione::PosaDiRiposo() { transform().SetLocalEulerAngles(asse_ * (curva.Evaluate(0) * 360.0f)); }

void Rotazione::Reflect(engine::Reflector<Rotazione>& r) {
  r.Field("tipoRotazione", &Rotazione::tipoRotazione)
      .Field("rotazione", &Rotazione::rotazione)
      .Field("coordinateLocali", &Rotazione::coordinateLocali)
      .Field("asseRotazione", &Rotazione::asseRotazione)
      .Method("Aggiorna", &Rotazione::Aggiorna);
}

// ---- Scala ----

Scala::Scala() {
  velocita = 5;
  curva = Curve(std::vector<CurveKey>{CurveKey(0, 0, 0, 0), CurveKey(0.5f, 1, 0, 0), CurveKey(1, 0, 0, 0)});
}

void Scala::CalcolaScalaFinale() {
  // Relative mode multiplies component by component: a start of (2,2,2) with scalaFinale (1.5,1,1)
  // gives (3,2,2). The start scale must already be captured, and a later change to scalaFinale or
  // tipoScala needs another call.
  scalaTarget_ = tipoScala == TipoScala::Relativa ? Vector3::Scale(scalaIniziale_, scalaFinale) : scalaFinale;
}

void Scala::Start() {
  scalaIniziale_ = transform().localScale();
  CalcolaScalaFinale();
}

void Scala::Update() {
  if (!isPlaying) return;
  // Time is summed before the early return below, so skipped frames still count towards progress
  // at the next refresh.
  tempoAccumulato_ += DeltaTempo();
  if (dontRunEveryFrame && frequenzaAggiornamento != 0) {
    // The refresh interval runs on unscaled time, apart from the motion's own DeltaTempo.
    timerAggiornamento_ += engine::Time::unscaledDeltaTime();
    if (timerAggiornamento_ + kEps < frequenzaAggiornamento) return;
    // Keep only the remainder (with the same slack, so that a refresh reached by rounding does
    // not leave a remainder just below one whole interval).
    const float volte = std::floor((timerAggiornamento_ + kEps) / frequenzaAggiornamento);
    // With an interval of 0.1 and a timer of 0.25, two intervals are removed and 0.05 remains. A
    // timer of 0.099995 counts as one whole interval, and the clamp turns its tiny negative
    // remainder into 0.
    timerAggiornamento_ = std::max(0.0f, timerAggiornamento_ - volte * frequenzaAggiornamento);
  }
  const float dt = tempoAccumulato_;
  tempoAccumulato_ = 0;
  float valore;
  if (!Avanza(dt, valore)) return;
  // A curve that overshoots is cut here, so the scale stays between the initial and the target
  // scale.
  const float t = engine::Math::Clamp(valore, 0.0f, 1.0f);
  transform().SetLocalScale(scalaIniziale_ + (scalaTarget_ - scalaIniziale_) * t);
}

void Scala::PosaDiRiposo() { transform().SetLocalScale(scalaIniziale_ + (scalaTarget_ - scalaIniziale_) * curva.Evaluate(0)); }

void Scala::Reflect(engine::Reflector<Scala>& r) {
  r.Field("scalaFinale", &Scala::scalaFinale)
      .Field("tipoScala", &Scala::tipoScala)
      .Field("dontRunEveryFrame", &Scala::dontRunEveryFrame)
      .Field("frequenzaAggiornamento", &Scala::frequenzaAggiornamento)
      .Method("CalcolaScalaFinale", &Scala::CalcolaScalaFinale);
}

// A null object, or one without a Scala, is ignored.
void ScalaExtensionMethod::ScalaOneShot(engine::GameObject* oggetto) {
  if (!oggetto) return;
  if (Scala* s = oggetto->GetComponent<Scala>()) s->PlayOneShot();
}

// ---- Pendolo ----

Pendolo::Pendolo() { velocita = 1; }

void Pendolo::Reset() { curva = CurvaOnda(); }

void Pendolo::Start() {
  angoliIniziali_ = transform().localEulerAngles();
  // Set before the throw, so Update and PosaDiRiposo stay inactive when the curve has no keys.
  valido_ = !curva.keys.empty();
  if (!valido_) throw engine::DataError("Pendolo: curva is required (an authored curve with keys)");
}

void Pendolo::ImpostaAngolo(float valore) {
  Vector3 e = transform().localEulerAngles();
  Vector3 iniziali = angoliIniziali_;
  // Just the chosen angle is replaced; the other two keep their current values. From 10 degrees
  // with angolo 90, a valore of 0.5 gives 55.
  Componente(e, asseRotazione) = Componente(iniziali, asseRotazione) + valore * angolo;
  transform().SetLocalEulerAngles(e);
}

void Pendolo::Update() {
  if (!isPlaying || !valido_) return;
  float valore;
  if (Avanza(DeltaTempo(), valore)) ImpostaAngolo(valore);
}

void Pendolo::PosaDiRiposo() {
  if (valido_) ImpostaAngolo(curva.Evaluate(0));
}

void Pendolo::BottonePlayOneShot() {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("Pendolo: Vai in Play mode!");
    return;
  }
  PlayOneShot();
}

void Pendolo::Reflect(engine::Reflector<Pendolo>& r) {
  r.Field("asseRotazione", &Pendolo::asseRotazione)
      .Field("angolo", &Pendolo::angolo);
}

ENGINE_REGISTER_ENUM(Muovi::TipoMovimento, {{"Vettore", 0}, {"Posizione", 1}})
ENGINE_REGISTER_ENUM(Rotazione::TipoRotazione, {{"Lineare", 0}, {"Curva", 1}})
ENGINE_REGISTER_ENUM(Scala::TipoScala, {{"Assoluta", 0}, {"Relativa", 1}})
ENGINE_REGISTER_COMPONENT(Muovi, CicloProgresso)
ENGINE_REGISTER_COMPONENT(Rotazione, CicloProgresso)
ENGINE_REGISTER_COMPONENT(Scala, CicloProgresso)
ENGINE_REGISTER_COMPONENT(Pendolo, CicloProgresso)
