/*
 * Runs the rounds of the diamond game and holds the state that both hands read when they land.
 * Update counts the wait and starts the case's slide. A landing hand checks isTecaAlzata and
 * diamantePreso, and a successful one calls DiamantePreso at once and DiamanteScompari after its
 * lift. That scores the point and, unless the scoring call returns true, starts CoroutineResetta,
 * which puts everything back so Update can count again. ErroreTemplate has to pass first, because
 * the round code dereferences fields it checks without testing them again.
 */
#include "Games/Diamante/ControllerDiamante.h"

#include "Games/Diamante/ManoDiamante.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Diamante {

namespace {

// The null test comes first because the later checks read through the reference. Only the first
// problem is reported, and an empty string means the hand is usable.
std::string ErroreMano(const char* nome, const engine::Ref<ManoDiamante>& m, Giocatore colore) {
  if (!m) return std::string(nome) + " is missing";
  if (m->giocatore != colore) return std::string(nome) + ".giocatore must be " + (colore == Giocatore::ROSSO ? "ROSSO" : "BLU");
  const std::pair<const char*, bool> pezzi[] = {{"mano", static_cast<bool>(m->mano)},
                                                {"posizioneDiamante", static_cast<bool>(m->posizioneDiamante)},
                                                {"posizioneImpatto", static_cast<bool>(m->posizioneImpatto)},
                                                {"posizioneRiportoDiamante", static_cast<bool>(m->posizioneRiportoDiamante)}};
  for (const auto& [pezzo, c] : pezzi)
    if (!c) return std::string(nome) + "." + pezzo + " is missing";
  return {};
}

}  // namespace

std::string ControllerDiamante::ErroreTemplate() const {
  if (std::string e = ErroreMano("manoRossa", manoRossa, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreMano("manoBlu", manoBlu, Giocatore::BLU); !e.empty()) return e;
  if (!teca) return "teca is missing";
  if (!posizioneTecaAlzata) return "posizioneTecaAlzata is missing";
  if (!telecamera) return "telecamera is missing";
  if (!diamante) return "diamante is missing";
  if (raggi.size() != 2) return "raggi needs 2 rays, found " + std::to_string(raggi.size());
  for (size_t i = 0; i < raggi.size(); ++i)
    if (!raggi[i]) return "raggi[" + std::to_string(i) + "] is missing";
  // The negated form also refuses a NaN bound. Equal bounds pass, so 2 and 2 is accepted while 5
  // and 1 is refused.
  if (!(sogliaMinimaAlzaTeca >= 0 && sogliaMinimaAlzaTeca <= sogliaMassimaAlzaTeca))
    return "sogliaMinimaAlzaTeca and sogliaMassimaAlzaTeca need 0 <= min <= max";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void ControllerDiamante::Awake() {
  if (RifiutaTemplate("ControllerDiamante", ErroreTemplate())) return;
  ControllerLivello::Awake();
  posizioneTecaIniziale = teca->transform().position();
  posizioneDiamanteIniziale = diamante->transform().position();
  scalaDiamanteIniziale = diamante->transform().localScale().y;
  // Only the first ray's x scale is kept and CoroutineMettiTeca gives it to both, so the two rays
  // need the same width in the template.
  scalaRaggiIniziale = raggi[0]->transform().localScale().x;
  sogliaAlzaTeca = engine::Random::Range(sogliaMinimaAlzaTeca, sogliaMassimaAlzaTeca);
}

void ControllerDiamante::Update() {
  // isTecaAlzata stops the count until the case is fully back, so no time runs towards the next
  // slide while the diamond is exposed.
  if (!TemplateAccettato() || !inizializzato || isTecaAlzata) return;
  timerAlzaTeca += engine::Time::deltaTime();
  if (timerAlzaTeca < sogliaAlzaTeca) return;
  TogliTeca();
  // Timer and threshold are prepared here for the next round; they then stay untouched until
  // CoroutineMettiTeca clears isTecaAlzata.
  timerAlzaTeca = 0;
  sogliaAlzaTeca = engine::Random::Range(sogliaMinimaAlzaTeca, sogliaMassimaAlzaTeca);
}

void ControllerDiamante::TogliTeca() {
  if (isTogliendoTeca || isMettendoTeca) return;
  StartCoroutine(CoroutineTogliTeca());
}

engine::Routine ControllerDiamante::CoroutineTogliTeca() {
  isTogliendoTeca = true;
  // Set before the slide rather than after it, so a hand that lands while the case is still moving
  // can already take the diamond.
  isTecaAlzata = true;
  if (CPU) {
    // With difficoltaCalcolataInversa at 0.5 and velocitaMassimaCPU at 1, the delay falls between
    // 0.5 and 0.9 seconds. The delayed call holds its own reference and tests it when it fires, as
    // the hand may be gone by then.
    const float reazione = difficoltaCalcolataInversa * velocitaMassimaCPU + engine::Random::Range(0.0f, 0.4f);
    engine::Ref<ManoDiamante> blu = manoBlu;
    PeltoTween::DelayedCall(&blu->gameObject(), [blu] {
      if (ManoDiamante* m = blu.get()) m->Prendi();
    }, reazione);
  }
  TingiSfondoTelecamera(telecamera.get(), telecamera->backgroundColor, coloreTecaTolta, velocitaTogliTeca)
      ->SetCurvaAnimazione(curvaAnimazioneTogliTeca);
  PeltoTween::MuoviX(teca.get(), posizioneTecaAlzata->position().x, velocitaTogliTeca)
      ->SetCurvaAnimazione(curvaAnimazioneTogliTeca);
  for (const auto& r : raggi) PeltoTween::ScalaX(r.get(), 0, velocitaTogliTeca)->SetCurvaAnimazione(curvaAnimazioneTogliTeca);
  co_await engine::WaitForSecondsRealtime{velocitaTogliTeca};
  isTogliendoTeca = false;
}

// Taps are refused even if the call is then dropped because a slide is running. A dropped call is
// not queued or retried.
void ControllerDiamante::MettiTeca() {
  canTap = false;
  if (isTogliendoTeca || isMettendoTeca) return;
  StartCoroutine(CoroutineMettiTeca());
}

engine::Routine ControllerDiamante::CoroutineMettiTeca() {
  isMettendoTeca = true;
  TingiSfondoTelecamera(telecamera.get(), telecamera->backgroundColor, coloreTecaMessa, velocitaMettiTeca)
      ->SetCurvaAnimazione(curvaAnimazioneMettiTeca);
  PeltoTween::MuoviX(teca.get(), static_cast<engine::Vector3>(posizioneTecaIniziale).x, velocitaMettiTeca)
      ->SetCurvaAnimazione(curvaAnimazioneMettiTeca);
  for (const auto& r : raggi)
    PeltoTween::ScalaX(r.get(), scalaRaggiIniziale, velocitaMettiTeca)->SetCurvaAnimazione(curvaAnimazioneMettiTeca);
  co_await engine::WaitForSecondsRealtime{velocitaMettiTeca};
  // Both flags fall together once the case is home, so when Update may count again, TogliTeca is
  // no longer blocked by the return.
  isMettendoTeca = false;
  isTecaAlzata = false;
}

// Claims the diamond as soon as a hand lands, one velocitaRitorna before the point is scored, so
// the other hand landing in between finds it taken.
void ControllerDiamante::DiamantePreso(ManoDiamante*) { diamantePreso = true; }

void ControllerDiamante::DiamanteScompari(ManoDiamante* mano) {
  AudioManagerExtensionMethod::Play(suonoDiamantePreso, 1, 0, 1, 0, false, true);
  PeltoTween::Scala(diamante.get(), 0.0f, 0.5f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn);
  // Without a hand nobody scores, and the round is not reset either.
  if (!mano) return;
  if (AumentaPunteggioGiocatore(mano->giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico)) return;
  StartCoroutine(CoroutineResetta());
}

engine::Routine ControllerDiamante::CoroutineResetta() {
  // This second outlasts the 0.5 second shrink begun in DiamanteScompari, so the diamond jumps
  // back to its place while its size is zero.
  co_await engine::WaitForSecondsRealtime{1};
  diamante->transform().SetPosition(posizioneDiamanteIniziale);
  PeltoTween::Scala(diamante.get(), scalaDiamanteIniziale, 0.5f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  MettiTeca();
  // The extra 0.1 lets CoroutineMettiTeca finish first: with velocitaMettiTeca at 2, the case is
  // on after 2 seconds and the diamond is free again after about 2.1. Clearing diamantePreso while
  // isTecaAlzata is still true would let a late computer grab take the diamond from under the
  // returning case.
  co_await engine::WaitForSecondsRealtime{velocitaMettiTeca + 0.1f};
  canTap = true;
  diamantePreso = false;
}

void ControllerDiamante::SetColoreTelecamera(const engine::Color& colore) {
  if (engine::Camera* c = telecamera.get()) c->backgroundColor = colore;
}

void ControllerDiamante::Vittoria(Giocatore giocatore) {
  canTap = false;
  if (Controller* c = controller.get()) c->Vittoria(giocatore);
}

// Lists the fields a template sets. The run-time state is left out and starts from its defaults
// and from Awake.
void ControllerDiamante::Reflect(engine::Reflector<ControllerDiamante>& r) {
  ENGINE_FIELDS(r, velocitaTogliTeca, curvaAnimazioneTogliTeca, velocitaMettiTeca, curvaAnimazioneMettiTeca,
                coloreTecaMessa, coloreTecaTolta, sogliaMinimaAlzaTeca, sogliaMassimaAlzaTeca, velocitaMassimaCPU,
                manoRossa, manoBlu, teca, posizioneTecaAlzata, telecamera, diamante, raggi, suonoDiamantePreso);
}

}  // namespace Quorvane::Vessaros::Diamante

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Diamante::ControllerDiamante, Quorvane::Vessaros::ControllerLivello)
