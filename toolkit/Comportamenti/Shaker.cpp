/*
 * Moves an object along short segments between random points around its resting position.
 * LateUpdate sums the constant, volume and impulse strengths into intensita, advances the current
 * segment, and picks the next point once the segment is over. Awake fixes the resting position
 * that those points are built on, and Disattiva tweens back to it. Impulses live in listaOneShot
 * and are dropped there when they end.
 */
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Comportamenti/VolumeShaker.h"

#include <algorithm>

#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

using engine::Vector3;

namespace {
// Float timers compared with a little slack, so that 0.01 s made of frame times is reached.
constexpr float kEps = 1e-5f;
}  // namespace

// ---- OneShotShake ----

engine::Curve OneShotShake::CurvaPredefinita() {
  // Starts steeply and flattens out at 1.
  return engine::Curve(std::vector<engine::CurveKey>{engine::CurveKey(0, 0, 2, 2), engine::CurveKey(1, 1, 0, 0)});
}

OneShotShake::OneShotShake() : curva(std::make_shared<const engine::Curve>(CurvaPredefinita())) {}

OneShotShake::OneShotShake(const OneShotShake& altro)
    : intensita(altro.intensita), tempo(altro.tempo), curva(altro.curva) {}

OneShotShake::OneShotShake(float intensita_, float tempo_, CurvaAnimazionePtr curva_)
    : intensita(intensita_), tempo(tempo_), curva(std::move(curva_)) {}

void OneShotShake::Update() {
  // The end is flagged one Update after tempo is reached, so the value at the end of the curve
  // still counts for one frame. With tempo at 0 the impulse ends at its first Update and adds
  // nothing.
  if (tempoTrascorso_ < tempo) {
    tempoTrascorso_ += engine::Time::deltaTime();
    float p = tempo > 0 ? tempoTrascorso_ / tempo : 1.0f;
    // An impulse without a curve runs its time with strength 0.
    intensitaCorrente_ = (curva ? curva->Evaluate(p) : 0.0f) * intensita;
  } else {
    terminato_ = true;
  }
}

engine::Curve OneShotShake::GetCurva() const { return curva ? *curva : engine::Curve(); }
void OneShotShake::SetCurva(engine::Curve c) { curva = std::make_shared<const engine::Curve>(std::move(c)); }

void OneShotShake::Reflect(engine::Reflector<OneShotShake>& r) {
  ENGINE_FIELDS(r, intensita, tempo);
  r.Property("curva", &OneShotShake::GetCurva, &OneShotShake::SetCurva);
}

// ---- Shaker ----

Vector3 Shaker::PosizioneCorrente() const {
  if (isUI_)
    if (auto* rt = dynamic_cast<engine::RectTransform*>(&transform())) return rt->anchoredPosition3D();
  return transform().localPosition();
}

void Shaker::Awake() {
  isUI_ = dynamic_cast<engine::RectTransform*>(&transform()) != nullptr;
  posizioneIniziale_ = PosizioneCorrente();
  // Both ends of the first segment are the resting position, so the object stays there until the
  // first NuovoTarget.
  targetPrecedente_ = target_ = posizioneIniziale_;
  listaOneShot.clear();
}

void Shaker::OnEnable() {
  if (usaVolumi && cercaVolumiOnEnable) CercaVolumi();
}

void Shaker::NuovoTarget() {
  Vector3 u = engine::Random::onUnitSphere();
  // A direction of (0.6, 0.8, 0) at intensita 0.5 and modifiers of 1 gives an offset of (0.3, 0.4,
  // 0). At intensita 0 the point is the resting position itself, which is how the object settles
  // when nothing shakes it.
  target_ = posizioneIniziale_ + Vector3::Scale(u, modificatoreIntensita) * intensita;
}

void Shaker::Attiva() {
  attivo = true;
  timerMovimento_ = 0;
  // The segment starts where the object is, which avoids a jump; posizioneIniziale_ is not taken
  // again, so the shake stays centred on the position from Awake.
  targetPrecedente_ = target_ = PosizioneCorrente();
  NuovoTarget();
}

void Shaker::Disattiva() {
  attivo = false;
  // The return tween writes the local position; for a UI element the resting anchored position is
  // turned into the local position it stands for (the two differ by a constant offset).
  Vector3 destinazione = posizioneIniziale_;
  // With a local x of 112, an anchored x of 12 and a resting anchored x of 10, the destination is
  // 112 + (10 - 12) = 110.
  if (isUI_) destinazione = transform().localPosition() + (posizioneIniziale_ - PosizioneCorrente());
  PeltoTween::Muovi(&gameObject(), destinazione, tempoMovimento)->SetLocalCoordinate(true);
  timerMovimento_ = 0;
}

void Shaker::OneShot(float intensita_, float tempo, CurvaAnimazionePtr curva) {
  if (!attivo) return;
  if (!curva) curva = CurvaAnimazione::LogaritmicaInversa();
  listaOneShot.emplace_back(intensita_, tempo, std::move(curva));
}

void Shaker::OneShot(float intensita_, float tempo, const engine::Curve& curva) {
  OneShot(intensita_, tempo, std::make_shared<const engine::Curve>(curva));
}

void Shaker::OneShot(const OneShotShake& oneShot) { OneShot(oneShot.intensita, oneShot.tempo, oneShot.curva); }

void Shaker::CercaVolumi() {
  // Starts from an empty list, so volumes added by hand or by RegistraVolume stay only if the
  // search finds them.
  listaVolumi.clear();
  std::vector<VolumeShaker*> trovati = prendiAncheVolumiInattivi ? PeltoFramework::FindObjectsOfTypeAll<VolumeShaker>()
                                                                 : engine::FindObjectsOfType<VolumeShaker>(false);
  listaVolumi.reserve(trovati.size());
  for (VolumeShaker* v : trovati) listaVolumi.emplace_back(v);
}

void Shaker::RegistraVolume(VolumeShaker* volume) {
  if (metodoRicercaVolumi != TipoRicercaVolumi::Observer || !volume) return;
  // A volume listed twice would have its strength summed twice.
  for (auto& v : listaVolumi)
    if (v.get() == volume) return;
  listaVolumi.emplace_back(volume);
}

void Shaker::UnregistraVolume(VolumeShaker* volume) {
  if (metodoRicercaVolumi != TipoRicercaVolumi::Observer || !volume) return;
  auto it = std::find_if(listaVolumi.begin(), listaVolumi.end(), [volume](const engine::Ref<VolumeShaker>& v) {
    return v.id() == volume->id();
  });
  if (it != listaVolumi.end()) listaVolumi.erase(it);
}

void Shaker::OneShotInspector() { OneShot(oneShotTest); }

void Shaker::Reset() {
  curvaMovimento = CurvaAnimazione::Costruisci(TipoCurvaAnimazione::Logaritmica);
  if (GetComponent<engine::Camera>())
    engine::LogWarning("CAMERA SHAKER: Non attaccarmi direttamente ad una telecamera! Attaccala a un parent apposito!");
}

void Shaker::LateUpdate() {
  if (!attivo) return;
  const float dt = engine::Time::deltaTime();
  // Volumes are measured from the world position, while the movement below is written in local or
  // anchored coordinates.
  const Vector3 p = transform().position();

  float sommaVolumi = 0;
  if (usaVolumi) {
    if (metodoRicercaVolumi == TipoRicercaVolumi::Continua) {
      // The timer starts at 0, so the first search in Continua mode waits for a whole interval.
      if (timerRicercaVolumi_ < frequenzaAggiornamentoRicercaVolumi) {
        timerRicercaVolumi_ += dt;
      } else {
        CercaVolumi();
        timerRicercaVolumi_ = 0;
      }
    }
    for (const auto& ref : listaVolumi) {
      VolumeShaker* v = ref.get();
      // The list may hold inactive volumes; they are tested each frame and begin to count as soon
      // as they are switched on.
      if (!v || !v->enabled() || !v->gameObject().activeInHierarchy() || !v->attivo) continue;
      sommaVolumi += v->IntensitaIn(p);
    }
  }

  float sommaImpulsi = 0;
  // Advance, drop the finished, then sum: a new impulse is thus evaluated before it counts, and an
  // ended one adds nothing.
  for (auto& o : listaOneShot) o.Update();
  std::erase_if(listaOneShot, [](const OneShotShake& o) { return o.IsTerminato(); });
  for (const auto& o : listaOneShot) sommaImpulsi += o.GetIntensitaCorrente();

  // Strengths add up but saturate: 0.5 constant, 0.4 from volumes and 0.3 from impulses give 1,
  // not 1.2.
  intensita = engine::Math::Clamp((usaCostante ? intensitaCostante : 0.0f) + (usaVolumi ? sommaVolumi : 0.0f) + sommaImpulsi,
                                  0.0f, 1.0f);

  timerMovimento_ += dt;
  // Keeps the division below valid when tempoMovimento is zero or negative.
  const float durata = tempoMovimento > 0 ? tempoMovimento : 0.001f;
  valoreCurva_ = engine::Math::Clamp(curvaMovimento.Evaluate(timerMovimento_ / durata), 0.0f, 1.0f);
  const Vector3 pos = targetPrecedente_ + (target_ - targetPrecedente_) * valoreCurva_;
  if (isUI_) {
    // isUI_ was set in Awake from a dynamic_cast of this same transform, so the static cast holds.
    // Only x and y are moved for UI.
    auto* rt = static_cast<engine::RectTransform*>(&transform());
    rt->SetAnchoredPosition(engine::Vector2(pos.x, pos.y));
  } else {
    transform().SetLocalPosition(pos);
  }

  // At most one new point per frame, and surplus time is dropped. With the default 0.01 s, a 60 Hz
  // frame of about 0.017 s completes a segment every frame.
  if (timerMovimento_ + kEps >= durata) {
    timerMovimento_ = 0;
    // The next segment begins at the point just reached, which keeps the path continuous.
    targetPrecedente_ = target_;
    NuovoTarget();
  }
}

void Shaker::Reflect(engine::Reflector<Shaker>& r) {
  ENGINE_FIELDS(r, attivo, intensita, modificatoreIntensita, tempoMovimento, curvaMovimento, usaCostante,
                intensitaCostante, usaVolumi, prendiAncheVolumiInattivi, cercaVolumiOnEnable,
                metodoRicercaVolumi, frequenzaAggiornamentoRicercaVolumi, listaVolumi, oneShotTest);
  r.Method("Attiva", &Shaker::Attiva)
      .Method("Disattiva", &Shaker::Disattiva)
      .Method("CercaVolumi", &Shaker::CercaVolumi)
      .Method("OneShotInspector", &Shaker::OneShotInspector);
}

ENGINE_REGISTER_TYPE(OneShotShake)
ENGINE_REGISTER_ENUM(Shaker::TipoRicercaVolumi)
ENGINE_REGISTER_COMPONENT(Shaker, engine::Component)
