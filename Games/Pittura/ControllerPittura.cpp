/*
 * Runs a timed painting match from checked template to winner. Awake refuses a faulty template
 * before anything else is set up, Inizializza opens the match, and Update then drives the clock,
 * the scoring and the power-up's return. Two flags steer Update: matchInCorso lets it work at all,
 * and powerUpInCampo holds back the wait for the next power-up. The other methods use the rollers,
 * canvas and power-up without null checks, relying on the template having been accepted.
 */
#include "Games/Pittura/ControllerPittura.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Pittura {

using engine::Vector3;

// Returns the first problem found, or an empty text for a good template. The order matters:
// scriptCheDisegna must be known to exist before its fields are read.
std::string ControllerPittura::ErroreTemplate() const {
  if (!rulloRosso) return "rulloRosso is missing";
  if (!rulloBlu) return "rulloBlu is missing";
  if (!scriptCheDisegna) return "scriptCheDisegna is missing";
  if (!powerUp) return "powerUp is missing";
  if (!scrittaSecondi) return "scrittaSecondi is missing";
  // Written as a negated comparison so that NaN is refused too.
  if (!(durataPartita > 0)) return "durataPartita must be above 0, found " + std::to_string(durataPartita);
  if (!(limitiSogliaTempoPowerUp.x >= 0) || limitiSogliaTempoPowerUp.y < limitiSogliaTempoPowerUp.x)
    return "limitiSogliaTempoPowerUp must run from 0 or more up to a larger or equal wait";
  const CameraDrawTexture& t = *scriptCheDisegna;
  if (t.width <= 0 || t.height <= 0) return "scriptCheDisegna's canvas must be above 0 in both sizes";
  if (t.risoluzioneControlliPercentuale.x <= 0 || t.risoluzioneControlliPercentuale.y <= 0)
    return "scriptCheDisegna.risoluzioneControlliPercentuale must be above 0 in both sizes";
  if (t.autoResize && t.dimensioneMassima <= 0) return "scriptCheDisegna.dimensioneMassima must be above 0";
  const engine::Camera* c = t.telecameraCheDisegna.get();
  if (!c) return "scriptCheDisegna.telecameraCheDisegna is missing";
  if (!(c->aspect() > 0)) return "scriptCheDisegna.telecameraCheDisegna has no aspect";
  return {};
}

// A share of 0.299 scores 29, not 30.
int ControllerPittura::Punteggio(float quota) { return static_cast<int>(100 * quota); }

void ControllerPittura::Awake() {
  if (RifiutaTemplate("ControllerPittura", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // The clock counts whole seconds, so a length of 45.5 starts at 45.
  timerMatch = static_cast<int>(durataPartita);
  MostraSecondi();
  difficolta = difficoltaCalcolata;
}

void ControllerPittura::Inizializza() {
  ControllerLivello::Inizializza();
  // Until this is set Update returns at once, so the clock stands still between Awake and the
  // start of the match.
  matchInCorso = true;
  GeneraTempoPowerUp();
  boxPowerUp.Aggiorna();
}

void ControllerPittura::GeneraTempoPowerUp() {
  sogliaTempoPowerUp = engine::Random::Range(limitiSogliaTempoPowerUp.x, limitiSogliaTempoPowerUp.y);
}

void ControllerPittura::MostraSecondi() {
  if (engine::TextMesh* t = scrittaSecondi.get()) t->text = std::to_string(std::max(static_cast<int>(timerMatch), 0));
}

void ControllerPittura::ControllaColori() {
  CameraDrawTexture* t = scriptCheDisegna.get();
  // Each call samples the canvas afresh, so one scoring pass costs two samplings and two counts.
  punteggioRosso = Punteggio(t->PercentualeColore(coloreRosso, tolleranza, false));
  punteggioBlu = Punteggio(t->PercentualeColore(coloreBlu, tolleranza, false));
  if (Controller* c = controller.get()) {
    c->Punto(Giocatore::ROSSO, punteggioRosso, false);
    c->Punto(Giocatore::BLU, punteggioBlu, false);
  }
}

void ControllerPittura::CompariPowerUp() {
  PitturaPowerUp* p = powerUp.get();
  Vector3 dove = PeltoFramework::RandomInsideBox({rulloRosso->transform().position(), rulloBlu->transform().position()}, 3,
                                                 boxPowerUp, 100);
  dove.z = 0;
  p->transform().SetPosition(dove);
  timerPowerUp = 0;
  // The next wait is drawn now, but Update does not advance it while powerUpInCampo is set.
  GeneraTempoPowerUp();
  TransizioneExtensionMethod::Appari(&p->gameObject());
  p->attivo = true;
  // One draw splits into near-equal thirds: 0.2 gives speed, 0.5 enlargement and 0.9 the bomb.
  const float v = engine::Random::value();
  p->Crea(v < 0.33f ? PitturaPowerUp::TipoPowerUp::Velocita
          : v > 0.66f ? PitturaPowerUp::TipoPowerUp::Bomba
                      : PitturaPowerUp::TipoPowerUp::Ingrandimento);
  powerUpInCampo = true;
}

void ControllerPittura::Update() {
  if (!TemplateAccettato() || !matchInCorso) return;
  timerAggiornamento += engine::Time::deltaTime();
  // Scoring shares the one-second tick with the clock, since measuring the canvas every frame
  // would be costly.
  if (timerAggiornamento >= 1) {
    ControllaColori();
    timerAggiornamento = 0;
    timerMatch = timerMatch - 1;
    MostraSecondi();
  }
  if (timerMatch <= 9) {
    if (engine::TextMesh* t = scrittaSecondi.get()) {
      // Repeated every frame from 9 seconds down; only x and y are set, so the text keeps its
      // depth.
      t->transform().SetPosition({0, 0, t->transform().position().z});
      t->anchor = engine::TextAnchor::MiddleCenter;
      t->alignment = engine::TextAlignment::Center;
    }
  }
  if (timerMatch <= 0) {
    ControllaColori();
    // The truncated scores are compared, so shares of 30.1% for red and 30.9% for blue are a tie
    // at 30, which goes to red.
    const Giocatore vincitore = punteggioRosso < punteggioBlu ? Giocatore::BLU : Giocatore::ROSSO;
    Vittoria(vincitore, 0);
    canTap = false;
    // Keeps later frames from declaring the winner again.
    matchInCorso = false;
    return;
  }
  // The wait advances only while no power-up is out. With a threshold of 4, the power-up appears
  // on the first frame after four seconds have built up, provided at least 3 remain on the clock.
  if (timerMatch >= 3 && !powerUpInCampo) {
    if (timerPowerUp < sogliaTempoPowerUp) timerPowerUp += engine::Time::deltaTime();
    else CompariPowerUp();
  }
}

void ControllerPittura::Reflect(engine::Reflector<ControllerPittura>& r) {
  ENGINE_FIELDS(r, durataPartita, limitiSogliaTempoPowerUp, coloreRosso, coloreBlu, tolleranza, boxPowerUp, rulloRosso,
                rulloBlu, scriptCheDisegna, scrittaSecondi, powerUp);
  // Colour channels run from 0 to 1, so a tolerance of 1 would already accept any colour.
  r.Limit(&ControllerPittura::tolleranza, 0.0f, 1.0f);
  r.Method("ControllaColori", &ControllerPittura::ControllaColori)
      .Method("CompariPowerUp", &ControllerPittura::CompariPowerUp)
      .Method("GeneraTempoPowerUp", &ControllerPittura::GeneraTempoPowerUp);
}

}  // namespace Quorvane::Vessaros::Pittura

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pittura::ControllerPittura, Quorvane::Vessaros::ControllerLivello)
