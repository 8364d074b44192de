/*
 * Advances a repeating progress value and turns it into a curve reading, firing events on the way.
 * Nothing here calls Avanza: a derived class has to drive it every frame, normally with
 * DeltaTempo. OneShotCo only resets the state and waits for Avanza to report the end of a cycle,
 * so it would wait forever without those calls.
 */
#include "toolkit/Comportamenti/CicloProgresso.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
// Timers made of frame times reach their authored lengths despite rounding.
constexpr float kEps = 1e-5f;
}  // namespace

engine::Curve CurvaOnda() {
  engine::Curve c(std::vector<engine::CurveKey>{
      engine::CurveKey(0, 0, 7.305895f, 7.305895f),
      engine::CurveKey(0.25f, 1, 0, 0),
      engine::CurveKey(0.5f, 0, -6.919f, -6.919f),
      engine::CurveKey(0.75f, -1, 0, 0),
      engine::CurveKey(1, 0, 7.27f, 7.27f),
  });
  c.preWrapMode = c.postWrapMode = engine::WrapMode::Loop;
  return c;
}

void CicloProgresso::Awake() { curva.preWrapMode = curva.postWrapMode = engine::WrapMode::Loop; }

float CicloProgresso::DeltaTempo() const {
  return timeIndipendent ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

bool CicloProgresso::Avanza(float dt, float& valore) {
  // The frame that completes the pause still returns false; motion begins on the next one.
  if (timerPausa_ + kEps < pausaTraAnimazioni) {
    timerPausa_ += dt;
    return false;
  }
  percentualeProgresso += dt * velocita;
  for (size_t i = 0; i < eventiAnimazione.size(); ++i) {
    EventoAnimazione& e = eventiAnimazione[i];
    // The interval includes its start but not its end, so no point fires twice: moving from 0.4 to
    // 0.5 skips an event at 0.5, and the next frame fires it. Running before the wrap lets a point
    // at 1 fire too.
    if (progressoPrecedente_ <= e.percentualeProgresso && e.percentualeProgresso < percentualeProgresso &&
        e.evento.GetPersistentEventCount() > 0)
      e.evento.Invoke();
  }
  if (percentualeProgresso > 1) {
    // The excess is dropped, so 1.03 restarts at 0, not 0.03.
    percentualeProgresso = 0;
    timerPausa_ = 0;
    oneShotFinito_ = true;
  }
  curva.preWrapMode = curva.postWrapMode = engine::WrapMode::Loop;  // also for curves set by code
  // With offset 0.3, progress 0.1 reads the curve at -0.2, which looping turns into 0.8.
  valore = valore_ = curva.Evaluate(percentualeProgresso - offsetAnimazione);
  progressoPrecedente_ = percentualeProgresso;
  return true;
}

void CicloProgresso::PlayOneShot() { StartCoroutine(OneShotCo()); }

engine::Routine CicloProgresso::OneShotCo() {
  // Ordinary cycles leave this flag true, so it must be cleared before the wait or the one-shot
  // would end at once.
  oneShotFinito_ = false;
  valore_ = 0;
  percentualeProgresso = 0;
  isPlaying = true;
  progressoPrecedente_ = -1;  // an event at point 0 fires on the first advancing frame
  while (!oneShotFinito_) co_await engine::NextFrame{};
  percentualeProgresso = 0;
  PosaDiRiposo();
  isPlaying = false;
}

void CicloProgresso::AggiungiEvento() { eventiAnimazione.emplace_back(); }

void CicloProgresso::Reflect(engine::Reflector<CicloProgresso>& r) {
  ENGINE_FIELDS(r, isPlaying, timeIndipendent, velocita, curva, pausaTraAnimazioni, offsetAnimazione,
                percentualeProgresso, eventiAnimazione);
  r.Method("PlayOneShot", &CicloProgresso::PlayOneShot)
      .Method("SetIsPlaying", &CicloProgresso::SetIsPlaying)
      .Method("BottonePlayOneShot", &CicloProgresso::BottonePlayOneShot)
      .Method("AggiungiEvento", &CicloProgresso::AggiungiEvento);
}

ENGINE_REGISTER_COMPONENT(CicloProgresso, engine::Component)
