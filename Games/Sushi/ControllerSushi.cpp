/*
 * Keeps the plate stocked and turning, and turns the chopsticks' catches and misses into score.
 * Awake checks the template before anything else, and the other methods rely on that check when
 * they use its references. The chopsticks report to TogliPezzo or Mancato; when the count of
 * pieces reaches zero without a win, a coroutine stops the plate, replaces the pieces and sets it
 * spinning again. Update adds timed pinches for the computer, besides those the chopsticks make
 * themselves.
 */
#include "Games/Sushi/ControllerSushi.h"

#include <cmath>

#include "Games/Sushi/BlurRadialeSushi.h"
#include "Games/Sushi/Sashimi.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Rotazione.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Sushi {

namespace {

// Returns the first problem as text, prefixed with the field's name, or an empty string when the
// chopsticks can be used.
std::string ErroreBacchette(const char* nome, const engine::Ref<BacchetteSushi>& ref, Giocatore colore) {
  const BacchetteSushi* b = ref.get();
  if (!b) return std::string(nome) + " is missing";
  const std::string n = nome;
  if (b->giocatore != colore) return n + ".giocatore must be " + (colore == Giocatore::ROSSO ? "ROSSO" : "BLU");
  // PizzicaCoroutine uses the sticks, their targets, the catch centre and the mouth without
  // testing them, so it depends on this list.
  const std::pair<const char*, bool> pezzi[] = {
      {"posizioneSushi", static_cast<bool>(b->posizioneSushi)},
      {"bacchettaDestra", static_cast<bool>(b->bacchettaDestra)},
      {"bacchettaSinistra", static_cast<bool>(b->bacchettaSinistra)},
      {"posizioneDestraDaRaggiungere", static_cast<bool>(b->posizioneDestraDaRaggiungere)},
      {"posizioneSinistraDaRaggiungere", static_cast<bool>(b->posizioneSinistraDaRaggiungere)},
      {"bocca", static_cast<bool>(b->bocca)},
      {"triggerTouchable", static_cast<bool>(b->triggerTouchable)}};
  for (const auto& [pezzo, c] : pezzi)
    if (!c) return n + "." + pezzo + " is missing";
  // Written as a negated comparison so that NaN is refused too, as in the tests on times below.
  if (!(b->raggioCerchioSushi > 0)) return n + ".raggioCerchioSushi must be above 0";
  // An empty mask matches no collider, so every pinch would be a miss.
  if (b->layerMaskSushi == 0) return n + ".layerMaskSushi names no layer";
  if (!(b->velocitaRaccolta >= 0) || !(b->velocitaRitorno >= 0) || !(b->tempoPortareAllaBocca >= 0))
    return n + ": velocitaRaccolta, velocitaRitorno and tempoPortareAllaBocca must not be negative";
  return {};
}

}  // namespace

// Checks run in order and stop at the first failure, so later ones may rely on earlier ones: the
// prefab is known to exist before its components are looked up.
std::string ControllerSushi::ErroreTemplate() const {
  if (std::string e = ErroreBacchette("giocatoreRosso", giocatoreRosso, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreBacchette("giocatoreBlu", giocatoreBlu, Giocatore::BLU); !e.empty()) return e;
  // CreaPezziCoroutine indexes this list up to kPezzi, with no bounds test of its own.
  if (posizioniInizialiPezzi.size() != kPezzi)
    return "posizioniInizialiPezzi needs exactly 4 places, found " + std::to_string(posizioniInizialiPezzi.size());
  for (size_t i = 0; i < posizioniInizialiPezzi.size(); ++i)
    if (!posizioniInizialiPezzi[i]) return "posizioniInizialiPezzi[" + std::to_string(i) + "] is missing";
  if (!prefabSashimi) return "prefabSashimi is missing";
  if (!prefabSashimi->GetComponent<Sashimi>()) return "prefabSashimi has no Sashimi";
  if (!prefabSashimi->GetComponent<engine::Collider2D>()) return "prefabSashimi has no collider to be caught by";
  if (!scriptRotazione) return "scriptRotazione is missing";
  if (!telecamera) return "telecamera is missing";
  // The blur is optional; its bounds matter only when one is assigned.
  if (const BlurRadialeSushi* b = blur.get();
      b && !(b->rotazioneMinimaPerEffetto < b->rotazioneMassimaPerEffetto))
    return "blur needs rotazioneMinimaPerEffetto < rotazioneMassimaPerEffetto";
  const std::pair<const char*, float> soglie[] = {{"sogliaErroreCPU.valoreEasy", sogliaErroreCPU.valoreEasy},
                                                  {"sogliaErroreCPU.valoreMedium", sogliaErroreCPU.valoreMedium},
                                                  {"sogliaErroreCPU.valoreHard", sogliaErroreCPU.valoreHard}};
  // At zero, Update would ask for a pinch on every frame.
  for (const auto& [nome, v] : soglie)
    if (!(v > 0)) return std::string(nome) + " must be above 0";
  if (puntiInMenoPerErrore < 0) return "puntiInMenoPerErrore must not be negative";
  // At zero, the first piece eaten would already win the match.
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void ControllerSushi::Awake() {
  // On refusal nothing below runs: no base set-up, no pieces, no coroutine.
  if (RifiutaTemplate("ControllerSushi", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  // Sized here because CreaPezziCoroutine writes the slots by index.
  pezziInCampo.assign(kPezzi, {});
  StartCoroutine(InizializzaCoroutine());
  CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
  // Copied after CalcolaDifficolta so that it takes the fresh result. This replaces any value the
  // template gave difficoltaCPU.
  difficoltaCPU = difficoltaCalcolata;
  sogliaErroreCPURicavata = sogliaErroreCPU.PrendiValore(impostazioneDifficolta);
}

void ControllerSushi::Inizializza() { ControllerLivello::Inizializza(); }

// The plate's speed is the z of its rotation script, with no copy kept here, so tweens, the blur
// and the computer's test all see the same number.
float ControllerSushi::VelocitaPiatto() const { return scriptRotazione->rotazione.z; }

void ControllerSushi::SetVelocitaPiatto(float valore) { scriptRotazione->rotazione.z = valore; }

// The caller may still add a curve to the returned tween. The update goes through a checked
// reference, so it does nothing once the controller is gone.
Tween::Ptr ControllerSushi::TweenVelocitaPiatto(float da, float a, float tempo) {
  engine::Ref<ControllerSushi> io(this);
  return PeltoTween::Valore(&gameObject(), da, a, tempo)->SetOnUpdate([io](float v) {
    if (ControllerSushi* c = io.get()) c->SetVelocitaPiatto(v);
  });
}

// CreaPezzi starts its own coroutine and is not awaited, so the plate begins to spin up as soon as
// the pieces are placed.
engine::Routine ControllerSushi::InizializzaCoroutine() {
  co_await engine::WaitForSeconds{0.3f};
  CreaPezzi();
  TweenVelocitaPiatto(0, velocitaRotazione, 1.5f)->SetCurvaAnimazione(TipoCurvaAnimazione::Esponenziale);
  co_await engine::WaitForSeconds{1.5f};
}

void ControllerSushi::CreaPezzi() { StartCoroutine(CreaPezziCoroutine()); }

engine::Routine ControllerSushi::CreaPezziCoroutine() {
  engine::Transform& piatto = scriptRotazione->transform();
  for (size_t i = 0; i < kPezzi; ++i) {
    const engine::Transform& posto = *posizioniInizialiPezzi[i];
    engine::GameObject* pezzo = engine::Instantiate(*prefabSashimi, posto.position(), posto.rotation());
    pezziInCampo[i] = engine::Ref<engine::GameObject>(pezzo);
    if (!pezzo) continue;
    // Each piece is created at its place's world position and then hung on the plate, which
    // carries it round from there.
    pezzo->transform().SetParent(&piatto, true);
    pezzo->SetActive(true);
  }
  numeroPezziInGioco = kPezzi;
  // Matters to PezziFinitiCoroutine, which awaits this routine: the new pieces rest for 0.7 s
  // before the plate moves.
  co_await engine::WaitForSeconds{0.7f};
}

void ControllerSushi::Mancato(Giocatore giocatore) {
  if (engine::GameObject* t = telecamera.get()) {
    // Ends a shake still under way, so that two misses close together do not both move the camera.
    PeltoTween::Cancella(t);
    PeltoTween::Shake(t, 1, 0.1f, 0.3f, nullptr, engine::Vector3{0, 0, -10});
  }
  DiminuisciPunteggioGiocatore(giocatore, puntiInMenoPerErrore, false, nullptr, 0, TipoCalcoloDifficolta::Elastico, false);
  AudioManagerExtensionMethod::Play(suoniErrore, 1, 0.1f, 1, 0, false, true);
}

// Called when a piece reaches the mouth, not when it is caught. One that arrives after the match
// is decided changes neither score nor count.
void ControllerSushi::TogliPezzo(Giocatore giocatore, bool isOnigiri) {
  if (vinto) return;
  --numeroPezziInGioco;
  AumentaPunteggioGiocatore(giocatore, isOnigiri ? 3 : 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  // The win is tested first, so a last piece that also wins does not start a refill. An onigiri is
  // worth 3: from 8 points with 10 to reach, it wins with 11.
  if (GetPunteggioGiocatore(giocatore) >= punteggioPerVincere) Vittoria(giocatore, 0);
  else if (numeroPezziInGioco <= 0) PezziFiniti();
  AudioManagerExtensionMethod::Play(suoniChomp, 1, 0, 1, 0, false, true);
}

void ControllerSushi::PezziFiniti() {
  // A second refill running alongside the first would put two sets of pieces on the plate.
  if (isCreatingPezzi) return;
  StartCoroutine(PezziFinitiCoroutine());
}

engine::Routine ControllerSushi::PezziFinitiCoroutine() {
  isCreatingPezzi = true;
  // Starts from the current speed, which after a refill may differ from velocitaRotazione.
  TweenVelocitaPiatto(VelocitaPiatto(), 0, 0.6f);
  co_await engine::WaitForSeconds{0.6f};
  // Caught pieces were only moved to another parent and are still listed here, so any that still
  // exist are destroyed as well.
  for (auto& p : pezziInCampo) {
    if (engine::GameObject* g = p.get()) engine::Destroy(g);
    p = {};
  }
  co_await CreaPezziCoroutine();
  // Set at once, without a ramp, after about 0.6 + 0.7 = 1.3 s. With velocitaRotazione 5 the new
  // speed lies between 4 and 6, inside the 1.1 margin that PizzicoCPU allows.
  SetVelocitaPiatto(velocitaRotazione + engine::Random::Range(-1.0f, 1.0f));
  isCreatingPezzi = false;
}

// Blind pinches for the computer: they look at neither the plate's speed nor difficoltaCPU, only
// at the time gone by.
void ControllerSushi::Update() {
  if (!TemplateAccettato() || !CPU || !inizializzato) return;
  timerErroreCPU += static_cast<float>(engine::Time::deltaTime());
  if (timerErroreCPU < sogliaErroreCPURicavata) return;
  if (BacchetteSushi* b = giocatoreBlu.get()) b->Pizzica();
  // Restarts even if Pizzica refused, so a refused pinch is not retried until a full interval has
  // passed. Any overshoot is dropped: with a threshold of 2 s reached at 2.01, the next comes no
  // sooner than 4.01.
  timerErroreCPU = 0;
}

// The piece count, the timer and the derived threshold are left out, as they are worked out during
// play.
void ControllerSushi::Reflect(engine::Reflector<ControllerSushi>& r) {
  ENGINE_FIELDS(r, velocitaRotazione, puntiInMenoPerErrore, difficoltaCPU, sogliaErroreCPU, giocatoreBlu, giocatoreRosso,
                scriptRotazione, suoniErrore, suoniPreso, suoniPresoOnigiri, suoniChomp, telecamera,
                posizioniInizialiPezzi, prefabSashimi, cerchioInMezzo, cerchioInMezzoBordo, blur);
}

}  // namespace Quorvane::Vessaros::Sushi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sushi::ControllerSushi, Quorvane::Vessaros::ControllerLivello)
