/*
 * Validates the race's setup, prepares the computer's car, counts laps and ends the race. Awake
 * does the checks first and goes no further with a refused template. After that the cars drive the
 * flow: Macchinina reports a finished lap to GiroCompletato, which adds the point and calls
 * Vittoria at the target. The vinto flag then shuts both methods, so later laps change nothing.
 */
#include "Games/Macchinina/ControllerMacchinine.h"

#include <algorithm>

#include "Games/Macchinina/CheckpointMacchinina.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Macchinina {

namespace {
// Works on its own copy, so the caller's order is kept: 2, 0, 2 is listed as "0, 2, 2".
std::string Elenco(std::vector<int> numeri) {
  std::sort(numeri.begin(), numeri.end());
  std::string s;
  for (int n : numeri) s += (s.empty() ? "" : ", ") + std::to_string(n);
  return s;
}
}  // namespace

// Returns the first problem found, or an empty string. The order matters: both cars are known to
// exist before macchininaBlu is read near the end.
std::string ControllerMacchinine::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  const std::pair<const char*, const engine::Ref<Macchinina>*> auto_[] = {{"macchininaRossa", &macchininaRossa},
                                                                          {"macchininaBlu", &macchininaBlu}};
  for (const auto& [nome, ref] : auto_) {
    const Macchinina* m = ref->get();
    if (!m) return std::string(nome) + " is missing";
    if (!m->joystick) return std::string(nome) + ".joystick is missing";
    // The negated form refuses NaN as well as 0 and negative values; the same holds for the force
    // below.
    if (!(m->velocitaMassima > 0))
      return std::string(nome) + ".velocitaMassima must be above 0, found " + std::to_string(m->velocitaMassima);
    if (!(m->accelerazione > 0))
      return std::string(nome) + ".accelerazione must be above 0, found " + std::to_string(m->accelerazione);
  }
  std::vector<int> checkpoint;
  for (const CheckpointMacchinina* c : gameObject().GetComponentsInChildren<CheckpointMacchinina>(true))
    checkpoint.push_back(c->numeroCheckPoint);
  // With a single checkpoint, Macchinina::CheckPoint would ignore each further touch as a repeat
  // of the last one, and no lap would close.
  if (checkpoint.size() < 2)
    return "numeroCheckPoint: the track needs at least 2 checkpoints, found " + std::to_string(checkpoint.size());
  std::vector<int> ordinati = checkpoint;
  std::sort(ordinati.begin(), ordinati.end());
  // Once sorted, entry i must equal i, so one comparison finds gaps, repeats and negative numbers:
  // 0, 1, 1, 3 fails at index 2.
  for (size_t i = 0; i < ordinati.size(); ++i)
    if (ordinati[i] != static_cast<int>(i))
      return "numeroCheckPoint: the " + std::to_string(checkpoint.size()) + " checkpoints must be numbered 0 to " +
             std::to_string(checkpoint.size() - 1) + " once each, found " + Elenco(checkpoint);
  const auto waypoint = gameObject().GetComponentsInChildren<WaypointMacchinina>(true);
  const int n = static_cast<int>(waypoint.size());
  for (const WaypointMacchinina* w : waypoint)
    if (w->numeroWaypoint < 0 || w->numeroWaypoint >= n)
      return "numeroWaypoint of '" + w->gameObject().name + "' must be 0 to " + std::to_string(n - 1) + " (" +
             std::to_string(n) + " waypoints), found " + std::to_string(w->numeroWaypoint);
  // A track with no waypoints at all is accepted, and then the first target is not checked.
  const int primo = macchininaBlu->waypointDaRaggiungere;
  if (n > 0 && (primo < 0 || primo >= n))
    return "macchininaBlu.waypointDaRaggiungere must be 0 to " + std::to_string(n - 1) + ", found " + std::to_string(primo);
  return {};
}

void ControllerMacchinine::Awake() {
  if (RifiutaTemplate("ControllerMacchinine", ErroreTemplate())) return;
  ControllerLivello::Awake();
  numeroCheckPoint = PrendiNumeroCheckPoint();
  Macchinina* blu = macchininaBlu.get();
  blu->CPU = CPU;
  // Only a blue car driven by the computer needs the waypoint list and the scaled speed cap; the
  // red car keeps its authored cap.
  if (CPU) {
    PrendiWaypoint();
    blu->Inizializza();
  }
}

int ControllerMacchinine::PrendiNumeroCheckPoint() const {
  return static_cast<int>(gameObject().GetComponentsInChildren<CheckpointMacchinina>(true).size());
}

void ControllerMacchinine::PrendiWaypoint() {
  const auto trovati = gameObject().GetComponentsInChildren<WaypointMacchinina>(true);
  // One entry per waypoint found, so the number serves directly as the index. The range test below
  // keeps a number outside the list from writing past it. The list is built aside and replaces the
  // old one in one move.
  std::vector<engine::Ref<WaypointMacchinina>> lista(trovati.size());
  for (WaypointMacchinina* w : trovati)
    if (w->numeroWaypoint >= 0 && w->numeroWaypoint < static_cast<int>(lista.size()))
      lista[static_cast<size_t>(w->numeroWaypoint)] = engine::Ref<WaypointMacchinina>(w);
  listaWaypoint = std::move(lista);
}

void ControllerMacchinine::GiroCompletato(Giocatore giocatore) {
  // A lap finished by the other car after the win neither sounds nor scores.
  if (vinto) return;
  AudioManagerExtensionMethod::Play(suonoGiroCompletato, 1, 0, 1, 0, false, true);
  // A reference, so the increment below changes the chosen player's own score.
  int& punti = giocatore == Giocatore::ROSSO ? punteggioRosso : punteggioBlu;
  punti += 1;
  if (Controller* c = controller.get()) c->Punto(giocatore, punti, true);
  if (punti >= punteggioPerVincere) Vittoria(giocatore);
}

void ControllerMacchinine::Vittoria(Giocatore giocatore) {
  if (vinto) return;  // two laps in one step end the race once
  vinto = true;
  // Macchinina::FixedUpdate returns while canTap is false, so neither car is pushed again after
  // Blocca has stopped it.
  canTap = false;
  if (Macchinina* m = macchininaRossa.get()) m->Blocca();
  if (Macchinina* m = macchininaBlu.get()) m->Blocca();
  if (Controller* c = controller.get()) {
    c->vinto = true;
    c->Vittoria(giocatore);
  }
}

void ControllerMacchinine::Reflect(engine::Reflector<ControllerMacchinine>& r) {
  ENGINE_FIELDS(r, macchininaBlu, macchininaRossa, suonoGiroCompletato);
  r.Method("PrendiWaypoint", &ControllerMacchinine::PrendiWaypoint);
}

}  // namespace Quorvane::Vessaros::Macchinina

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Macchinina::ControllerMacchinine, Quorvane::Vessaros::ControllerLivello)
