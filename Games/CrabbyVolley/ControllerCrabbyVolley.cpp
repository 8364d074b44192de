/*
 * Runs a rally as a loop of timed steps. Rimbalza starts a flight, the flight's tween ends in
 * PallaTerra, and that scores and schedules ResettaPosizioni for the next serve. canTap is the
 * switch they share: from a landing until half a second after the reset it is off, and hits, the
 * computer and the crabs' running are refused. The curve is built once on four transforms, so a
 * flight is aimed by moving posizioneLancio and posizioneArrivo.
 */
#include "Games/CrabbyVolley/ControllerCrabbyVolley.h"

#include <algorithm>

#include "Games/CrabbyVolley/Granchio.h"
#include "Games/CrabbyVolley/PallaVolley.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "toolkit/Comportamenti/AncoraAiBordi.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::CrabbyVolley {

namespace {

// For use after the ball is moved in one jump, which would otherwise leave a streak of trail
// between the two places.
void PulisciScia(engine::GameObject* g) {
  if (!g) return;
  if (auto* scia = g->GetComponentInChildren<engine::TrailRenderer>(true)) scia->Clear();
}

}  // namespace

std::string ControllerCrabbyVolley::ErroreTemplate() const {
  const std::pair<const char*, bool> pezzi[] = {
      {"posizionePallaNord", static_cast<bool>(posizionePallaNord)}, {"posizionePallaSud", static_cast<bool>(posizionePallaSud)},
      {"onda", static_cast<bool>(onda)},                             {"granchioRosso", static_cast<bool>(granchioRosso)},
      {"granchioBlu", static_cast<bool>(granchioBlu)},               {"scriptOmbrellone", static_cast<bool>(scriptOmbrellone)},
      {"scriptPalme", static_cast<bool>(scriptPalme)},               {"scriptPalla", static_cast<bool>(scriptPalla)},
      {"touchableRosso", static_cast<bool>(touchableRosso)},         {"touchableBlu", static_cast<bool>(touchableBlu)},
      {"palla", static_cast<bool>(palla)},                           {"posizioneLancio", static_cast<bool>(posizioneLancio)},
      {"manigliaLancio", static_cast<bool>(manigliaLancio)},         {"posizioneArrivo", static_cast<bool>(posizioneArrivo)},
      {"manigliaArrivo", static_cast<bool>(manigliaArrivo)}};
  // This loop has to stay ahead of the checks below, which read through scriptPalla and the two
  // crabs.
  for (const auto& [nome, c] : pezzi)
    if (!c) return std::string(nome) + " is missing";
  // A flight's time is clamped between 0.7 s and velocitaPalla.
  if (!(velocitaPalla >= 0.7f)) return "velocitaPalla must be at least 0.7, found " + std::to_string(velocitaPalla);
  // The shadow's pull divides the ball's height by its highest.
  if (scriptPalla->altezzaMassimaPalla == 0) return "scriptPalla.altezzaMassimaPalla must not be 0";
  if (granchioRosso->giocatore != Giocatore::ROSSO || granchioBlu->giocatore != Giocatore::BLU)
    return "granchioRosso must be red's crab and granchioBlu blue's";
  return {};
}

void ControllerCrabbyVolley::Awake() {
  if (RifiutaTemplate("ControllerCrabbyVolley", ErroreTemplate())) return;
  ControllerLivello::Awake();
  for (Granchio* g : {granchioRosso.get(), granchioBlu.get()}) g->controller = engine::Ref<ControllerCrabbyVolley>(this);
  scriptPalla->controller = engine::Ref<ControllerCrabbyVolley>(this);
  curvaTraiettoria = std::make_shared<CurvaBezier>(posizioneLancio.get(), manigliaLancio.get(), manigliaArrivo.get(),
                                                   posizioneArrivo.get());
  // The boxes are refreshed before their centres are read, because the centres are kept as the
  // base aim of later hits.
  campoNord.Aggiorna();
  campoSud.Aggiorna();
  centroCampoNord = campoNord.centro();
  centroCampoSud = campoSud.centro();
  const bool nord = engine::Random::value() < 0.5f;
  palla->transform().SetPosition((nord ? posizionePallaNord : posizionePallaSud)->position());
  PulisciScia(palla.get());
  // Without this first draw the computer would use the authored difficolta until the first hit,
  // and at the default 0 blue's crab would stand still.
  if (CPU) {
    CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
    difficolta = difficoltaCalcolata;
    engine::Transform& area = touchableRosso->transform();
    engine::Vector3 s = area.localScale();
    s.y = 50;
    area.SetLocalScale(s);
    // Red's area now spans the screen: blue's crab answers only to the computer.
    touchableBlu->gameObject().SetActive(false);
  }
}

void ControllerCrabbyVolley::Inizializza() {
  if (!TemplateAccettato()) return;
  canTap = true;
  inizializzato = true;
  const std::pair<AncoraAiBordi*, float> ancore[] = {{scriptOmbrellone.get(), -7.0f}, {scriptPalme.get(), 5.0f}};
  for (const auto& [ancora, fine] : ancore) {
    // The callbacks hold a Ref and test it, since the decoration may be gone before the tween
    // ends.
    engine::Ref<AncoraAiBordi> a(ancora);
    PeltoTween::Valore(&ancora->gameObject(), ancora->offset.x, fine, 1)
        ->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn)
        ->SetOnUpdate([a](float x) {
          if (AncoraAiBordi* p = a.get()) p->offset.x = x;
        })
        ->SetOnComplete([a] {
          if (AncoraAiBordi* p = a.get()) p->gameObject().SetActive(false);
        });
  }
}

// Each hit takes a fiftieth of velocitaPalla off the flight. With velocitaPalla 2, hit 1 lasts
// 1.96 s, hit 25 lasts 1 s, and hit 40 would last 0.4 s but is raised to 0.7. std::clamp needs
// bounds in order, which ErroreTemplate ensures by refusing a velocitaPalla under 0.7.
float ControllerCrabbyVolley::TempoVolo(int colpo) const {
  const float avanzamento = std::clamp(static_cast<float>(colpo) / 50.0f, 0.0f, 1.0f);
  return std::clamp(velocitaPalla * (1 - avanzamento), 0.7f, velocitaPalla);
}

bool ControllerCrabbyVolley::Rimbalza(engine::Vector3 p, Giocatore chi) {
  if (!TemplateAccettato() || !canTap) return false;
  // Left running, the previous flight would keep pulling at the ball and call PallaTerra in the
  // middle of the new one.
  if (tweenTraiettoria) PeltoTween::Cancella(tweenTraiettoria);
  AudioManagerExtensionMethod::Play(suonoRimbalzo, 1, 0.1f, 1, 0, false, true);
  ++rimbalzi;
  if (CPU) {
    CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
    difficolta = difficoltaCalcolata;
    // One hit in twenty halves the drawn strength, say from 0.8 to 0.4, slowing blue's crab until
    // the next hit.
    if (engine::Random::value() < 0.05f) difficolta = difficolta / 2;
  }
  if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneTopView(TipoImpatto::RadialePiccolo, p, 0.5f, 95);
  posizioneLancio->SetPosition(p);
  engine::Vector3 arrivo = chi == Giocatore::ROSSO ? centroCampoNord : centroCampoSud;
  if (chi == Giocatore::BLU && CPU) {
    // A stronger computer aims further from the middle, but never off red's field, where no crab
    // could go.
    const engine::Vector2 u = engine::Random::insideUnitCircle();
    // The random point lies within a circle of radius 1, so difficolta 0.5 shifts the aim by up to
    // 4 units.
    arrivo.x += u.x * 8 * difficolta;
    arrivo.y += u.y * 8 * difficolta;
    arrivo = campoSud.Clampa(arrivo);
  }
  // Set before the flight starts, as the curve ends here and GiocaCPU sends blue's crab to the
  // same point.
  posizioneArrivo->SetPosition(arrivo);
  canEffetto = false;
  PeltoTween::DelayedCall(&gameObject(), [this] { canEffetto = true; }, ritardoEffetto);
  std::shared_ptr<CurvaBezier> curva = curvaTraiettoria;
  tweenTraiettoria = PeltoTween::Muovi(palla.get(), curva, TempoVolo(rimbalzi))
                         ->SetCurvaAnimazione(curvaAnimazioneTraiettoria)
                         ->SetOnComplete([this] { PallaTerra(); });
  return true;
}

// Only the side that hit last may steer. Each accepted call adds to the landing point, by a factor
// that is 1 at the start, 0.75 halfway and 0.19 at nine tenths. With potenzaEffetto 0.5, a full
// push along x halfway adds 0.375.
void ControllerCrabbyVolley::EffettoPalla(engine::Vector2 d, Giocatore giocatore) {
  if (!TemplateAccettato() || !canEffetto || giocatore != scriptPalla->ultimoGiocatoreCheHaColpito) return;
  const Tween::Ptr& volo = tweenTraiettoria;
  const float p = volo ? volo->GetPercentualeProgresso() : 0;
  const float fattore = 1 - p * p;
  engine::Vector3 arrivo = posizioneArrivo->position();
  arrivo.x += d.x * potenzaEffetto * fattore;
  arrivo.y += d.y * potenzaEffetto * fattore;
  posizioneArrivo->SetPosition(giocatore == Giocatore::ROSSO ? campoNord.Clampa(arrivo) : campoSud.Clampa(arrivo));
}

void ControllerCrabbyVolley::PallaTerra() {
  AudioManagerExtensionMethod::Play(suonoFallo, 1, 0, 1, 0, false, true);
  // With canTap off no new flight can start while the point is settled. The crabs can still be
  // stopped, as Ferma does not check it.
  canTap = false;
  granchioRosso->Ferma();
  granchioBlu->Ferma();
  const Giocatore chi = scriptPalla->ultimoGiocatoreCheHaColpito;
  if (AumentaPunteggioGiocatore(chi, 1, true, nullptr, 1, TipoCalcoloDifficolta::Elastico)) return;
  // Counted from the landing, the wave comes at 0.5 s, the reset at 1 s and input at 1.5 s.
  PeltoTween::DelayedCall(&gameObject(), [this] { if (Transizione* o = onda.get()) o->Appari(); }, 0.5f);
  PeltoTween::DelayedCall(&gameObject(), [this, chi] { ResettaPosizioni(chi); }, 1);
}

void ControllerCrabbyVolley::ResettaPosizioni(Giocatore chi) {
  granchioRosso->Resetta();
  granchioBlu->Resetta();
  palla->transform().SetPosition((chi == Giocatore::ROSSO ? posizionePallaNord : posizionePallaSud)->position());
  PulisciScia(palla.get());
  rimbalzi = 0;
  // GiocaCPU reads this to tell a waiting serve from a ball in play.
  scriptPalla->vergine = true;
  PeltoTween::DelayedCall(&gameObject(), [this] { canTap = true; }, 0.5f);
}

void ControllerCrabbyVolley::Update() {
  if (!TemplateAccettato() || !CPU || !canTap) return;
  GiocaCPU();
}

void ControllerCrabbyVolley::GiocaCPU() {
  Granchio& blu = *granchioBlu;
  const PallaVolley& p = *scriptPalla;
  const engine::Vector3 qui = palla->transform().position();
  if (p.ultimoGiocatoreCheHaColpito == Giocatore::BLU && (!p.vergine || qui.y <= 0)) {
    blu.Ferma();
    return;
  }
  // For a serve waiting above y 0 the crab heads for the origin, because posizioneArrivo still
  // holds the last rally's landing point.
  const engine::Vector3 meta = p.vergine && qui.y > 0 ? engine::Vector3::zero() : posizioneArrivo->position();
  engine::Vector2 d{meta.x - blu.transform().position().x, meta.y - blu.transform().position().y};
  // Beyond one unit the push has length 1; nearer, it shrinks with the distance, so the crab slows
  // as it arrives. With difficolta 0.6, 3 units away gives 0.6 and half a unit gives 0.3.
  if (d.magnitude() > 1) d = d.normalized();
  blu.Muovi(d * difficolta);
}

void ControllerCrabbyVolley::Reflect(engine::Reflector<ControllerCrabbyVolley>& r) {
  ENGINE_FIELDS(r, difficolta, altezzaGranchio, velocitaPalla, curvaAnimazioneTraiettoria, potenzaEffetto,
                ritardoEffetto, campoNord, campoSud, posizionePallaNord, posizionePallaSud, onda, granchioRosso,
                granchioBlu, scriptOmbrellone, scriptPalme, scriptPalla, touchableRosso, touchableBlu, suonoRimbalzo,
                suonoFallo, palla, posizioneLancio, manigliaLancio, posizioneArrivo, manigliaArrivo);
  r.Limit(&ControllerCrabbyVolley::ritardoEffetto, 0, 10).Limit(&ControllerCrabbyVolley::potenzaEffetto, 0, 100);
}

}  // namespace Quorvane::Vessaros::CrabbyVolley

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::CrabbyVolley::ControllerCrabbyVolley, Quorvane::Vessaros::ControllerLivello)
