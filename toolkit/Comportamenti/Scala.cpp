/*
 * Moves the object's local scale between the one captured at Start and a target, using the value
 * that Avanza returns as the blend. Update first gathers elapsed time, then may hold back until
 * the throttle interval has passed, and hands the whole gathered time to Avanza.
 */
#include "toolkit/Comportamenti/Scala.h"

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
constexpr float kEps = 1e-5f;
}  // namespace

// ---- Scala ----

Scala::Scala() {
  velocita = 5;
  // Up to 1 at half the cycle and back to 0, flat at each key: a pulse that ends at the starting
  // scale.
  curva = Curve(std::vector<CurveKey>{CurveKey(0, 0, 0, 0), CurveKey(0.5f, 1, 0, 0), CurveKey(1, 0, 0, 0)});
}

void Scala::CalcolaScalaFinale() {
  // From a starting scale of 2, a scalaFinale of 1.1 gives 2.2 when Relativa and 1.1 when
  // Assoluta.
  scalaTarget_ = tipoScala == TipoScala::Relativa ? Vector3::Scale(scalaIniziale_, scalaFinale) : scalaFinale;
}

void Scala::Start() {
  // Must come before CalcolaScalaFinale, which multiplies by it in Relativa mode.
  scalaIniziale_ = transform().localScale();
  CalcolaScalaFinale();
}

void Scala::Update() {
  if (!isPlaying) return;
  // Added before the throttle can return, so skipped frames still count towards the cycle.
  tempoAccumulato_ += DeltaTempo();
  if (dontRunEveryFrame && frequenzaAggiornamento != 0) {
    timerAggiornamento_ += engine::Time::unscaledDeltaTime();
    if (timerAggiornamento_ + kEps < frequenzaAggiornamento) return;
    // Keep only the remainder (with the same slack, so that a refresh reached by rounding does
    // not leave a remainder just below one whole interval).
    const float volte = std::floor((timerAggiornamento_ + kEps) / frequenzaAggiornamento);
    // With an interval of 0.5 and a timer at 1.2, volte is 2 and 0.2 is carried over.
    timerAggiornamento_ = std::max(0.0f, timerAggiornamento_ - volte * frequenzaAggiornamento);
  }
  const float dt = tempoAccumulato_;
  tempoAccumulato_ = 0;
  float valore;
  if (!Avanza(dt, valore)) return;
  const float t = engine::Math::Clamp(valore, 0.0f, 1.0f);
  transform().SetLocalScale(scalaIniziale_ + (scalaTarget_ - scalaIniziale_) * t);
}

void Scala::PosaDiRiposo() { transform().SetLocalScale(scalaIniziale_ + (scalaTarget_ - scalaIniziale_) * curva.Evaluate(0)); }

void Scala::Reflect(engine::Reflector<Scala>& r) {
  ENGINE_FIELDS(r, scalaFinale, tipoScala, dontRunEveryFrame, frequenzaAggiornamento);
  r.Method("CalcolaScalaFinale", &Scala::CalcolaScalaFinale);
}

void ScalaExtensionMethod::ScalaOneShot(engine::GameObject* oggetto) {
  if (!oggetto) return;
  if (Scala* s = oggetto->GetComponent<Scala>()) s->PlayOneShot();
}
ENGINE_REGISTER_ENUM(Scala::TipoScala)
ENGINE_REGISTER_COMPONENT(Scala, CicloProgresso)
