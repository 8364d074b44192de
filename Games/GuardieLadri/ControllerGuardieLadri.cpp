/*
 * Runs a series of timed matches in which two characters exchange roles. IniziaMatch resets the
 * match state and opens the cover, Update counts whole seconds and places pickups, and either the
 * clock or GiocatoreCatturato leads to FineMatch. That starts the MatchFinito coroutine, which
 * clears the pickups, closes the cover and then either declares the winner or swaps the roles and
 * calls IniziaMatch again. The matchInCorso flag gates the clock and captures, so a match ends
 * once.
 */
#include "Games/GuardieLadri/ControllerGuardieLadri.h"

#include <algorithm>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/TextMesh.h"
#include "toolkit/Comportamenti/LookAt.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::GuardieLadri {

using engine::Vector3;

std::string ControllerGuardieLadri::ErroreTemplate() const {
  if (durataPartita < 1) return "durataPartita must be at least 1, found " + std::to_string(durataPartita);
  if (sogliaSpawnMoneta < 1) return "sogliaSpawnMoneta must be at least 1, found " + std::to_string(sogliaSpawnMoneta);
  const std::pair<const char*, const engine::Ref<PersonaggioGuardieLadri>*> personaggi[] = {
      {"personaggioRosso", &personaggioRosso}, {"personaggioBlu", &personaggioBlu}};
  for (const auto& [nome, ref] : personaggi) {
    const PersonaggioGuardieLadri* p = ref->get();
    if (!p) return std::string(nome) + " is missing";
    if (!p->personaggio) return std::string(nome) + ".personaggio is missing";
    // Written as a negation so that a NaN is refused too.
    if (!(p->velocitaMassimaLadro > 0))
      return std::string(nome) + ".velocitaMassimaLadro must be above 0, found " + std::to_string(p->velocitaMassimaLadro);
    if (!(p->velocitaMassimaGuardia > 0))
      return std::string(nome) + ".velocitaMassimaGuardia must be above 0, found " +
             std::to_string(p->velocitaMassimaGuardia);
  }
  if (postiSpawnMoneta.empty()) return "postiSpawnMoneta is empty";
  for (size_t i = 0; i < postiSpawnMoneta.size(); ++i)
    if (!postiSpawnMoneta[i]) return "postiSpawnMoneta[" + std::to_string(i) + "] is missing";
  if (!poolMonete) return "poolMonete is missing";
  if (!poolBanconote) return "poolBanconote is missing";
  return {};
}

void ControllerGuardieLadri::Awake() {
  // The check comes before any set-up, and the code further down relies on it when it uses the
  // characters, pools and spawn points without testing them.
  if (RifiutaTemplate("ControllerGuardieLadri", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (engine::Transform* f = fader.get()) f->SetLocalScale(Vector3::one() * 7);
  if (PersonaggioGuardieLadri* blu = personaggioBlu.get()) blu->CPU = CPU;
}

void ControllerGuardieLadri::Inizializza() {
  ControllerLivello::Inizializza();
  IniziaMatch();
}

// Visits inactive pool objects as well, banknotes before coins. PrendiMonetaPiuVicina depends on
// that order for ties, and callers that want only visible pickups must filter.
void ControllerGuardieLadri::PerOgniSoldo(const std::function<void(engine::GameObject&)>& fai) const {
  for (const PoolSystem* pool : {poolBanconote.get(), poolMonete.get()})
    if (pool)
      for (const auto& o : pool->oggettiPool)
        if (engine::GameObject* g = o.get()) fai(*g);
}

void ControllerGuardieLadri::IniziaMatch() {
  PerOgniSoldo([](engine::GameObject& g) {
    if (auto* c = g.GetComponent<engine::Collider2D>()) c->SetEnabled(true);
  });
  if (engine::Transform* f = fader.get())
    PeltoTween::Scala(&f->gameObject(), 0, 0.5f)->SetCurvaAnimazione(TipoCurvaAnimazione::Esponenziale);
  for (PersonaggioGuardieLadri* p : {personaggioRosso.get(), personaggioBlu.get()}) {
    p->SetCanTap(true);
    p->personaggio->ImpostaDirezione();
  }
  ++match;
  // Compared with a count that is already 1 at the first pickup: a draw of 1 makes the first
  // pickup the banknote, 2 the second, and 0 gives a match without one.
  quandoEsceLaBanconota = engine::Random::Range(0, 3);
  moneteSpawnate = 0;
  postiSpawnMonetaOccupati = std::vector<bool>(postiSpawnMoneta.size(), false);
  timerMatch = durataPartita;
  timerAggiornamento = 0;
  secondiSpawnMoneta = 0;
  MostraSecondi();
  matchInCorso = true;
  // Rebuilt together with the occupied flags, so that the draw and the flags both start with every
  // spawn point free.
  randomizzatorePosizione = RandomizerNonRipete(0, static_cast<int>(postiSpawnMoneta.size()));
}

void ControllerGuardieLadri::MostraSecondi() {
  if (engine::TextMesh* t = scrittaSecondi.get()) t->text = std::to_string(std::max(0, timerMatch.get()));
}

void ControllerGuardieLadri::SpawnaMoneta() {
  ++moneteSpawnate;
  std::vector<bool>& occupati = postiSpawnMonetaOccupati;
  // Nothing here frees a point during a match, so each serves once until IniziaMatch clears the
  // flags. When all are taken the pickup is skipped, though it has still been counted.
  if (std::find(occupati.begin(), occupati.end(), false) == occupati.end()) return;
  const int posto = randomizzatorePosizione.Estrai();
  occupati[static_cast<size_t>(posto)] = true;
  PoolSystem* pool = moneteSpawnate == quandoEsceLaBanconota ? poolBanconote.get() : poolMonete.get();
  if (engine::GameObject* soldo = pool->Istanzia(postiSpawnMoneta[static_cast<size_t>(posto)]->position()))
    if (auto* c = soldo->GetComponent<engine::Collider2D>()) c->SetEnabled(true);
}

void ControllerGuardieLadri::Update() {
  if (!TemplateAccettato() || !matchInCorso) return;
  timerAggiornamento += engine::Time::deltaTime();
  if (timerAggiornamento >= 1) {
    // At most one second comes off the clock per frame, even after a long one.
    timerAggiornamento = 0;
    timerMatch -= 1;
    MostraSecondi();
    secondiSpawnMoneta += 1;
    // No pickup appears on the final tick: with 45 seconds and an interval of 5 they come after 5,
    // 10 and so on up to 40, eight in all.
    if (secondiSpawnMoneta == sogliaSpawnMoneta && std::max(0, timerMatch.get()) >= 1) {
      SpawnaMoneta();
      secondiSpawnMoneta = 0;
    }
  }
  // For the last nine seconds the counter moves to the middle of the screen, keeping its own
  // depth.
  if (timerMatch <= 9)
    if (engine::TextMesh* t = scrittaSecondi.get()) {
      t->transform().SetPosition(Vector3(0, 0, t->transform().position().z));
      t->anchor = engine::TextAnchor::MiddleCenter;
      t->alignment = engine::TextAlignment::Center;
    }
  if (timerMatch <= 0) FineMatch(0);
}

bool ControllerGuardieLadri::GiocatoreCatturato(Giocatore) {
  // The argument is unused, since a capture ends the match for both players alike. Repeated
  // contacts during the wait stop here.
  if (!matchInCorso) return false;
  for (PersonaggioGuardieLadri* p : {personaggioRosso.get(), personaggioBlu.get()})
    if (engine::Animation* a = p->personaggio->animazione.get()) a->Stop();
  FineMatch(1);
  return true;
}

void ControllerGuardieLadri::FineMatch(float tempoAttesa) {
  personaggioRosso->SetCanTap(false);
  personaggioBlu->SetCanTap(false);
  // Cleared before the coroutine starts, so neither the clock nor a capture can end the same match
  // again while it waits.
  matchInCorso = false;
  // The first match never decides the game, so both players get a turn in each role. After 3-0
  // play goes on; if the second match ends 3-4 blue wins, and if it ends 3-3 a third follows.
  const bool ultimoMatch = match != 1 && punteggioRosso != punteggioBlu;
  StartCoroutine(MatchFinito(ultimoMatch, tempoAttesa));
}

engine::Routine ControllerGuardieLadri::MatchFinito(bool ultimoMatch, float tempoAttesa) {
  if (tempoAttesa != 0) {
    engine::WaitForSeconds attesa{tempoAttesa};
    co_await attesa;
  }
  PerOgniSoldo([](engine::GameObject& g) {
    if (g.activeInHierarchy()) TransizioneExtensionMethod::Scompari(&g, true);
  });
  if (engine::Transform* f = fader.get())
    PeltoTween::Scala(&f->gameObject(), 7, 0.5f)->SetCurvaAnimazione(TipoCurvaAnimazione::Logaritmica);
  // Lasts as long as the cover's closing tween, so the roles change out of sight.
  co_await engine::WaitForSeconds{0.5f};
  if (ultimoMatch) {
    // A tie cannot get here, because ultimoMatch requires different totals.
    Vittoria(punteggioRosso < punteggioBlu ? Giocatore::BLU : Giocatore::ROSSO, 0);
    co_return;
  }
  PersonaggioGuardieLadri* rosso = personaggioRosso.get();
  PersonaggioGuardieLadri* blu = personaggioBlu.get();
  // Red's role is saved first, because the next call changes it and blue must receive the old one.
  const PersonaggioGuardieLadri::TipoGuardieLadri ruoloRosso = rosso->ruolo;
  rosso->ImpostaPersonaggio(rosso->RuoloInverso());
  blu->ImpostaPersonaggio(ruoloRosso);
  IniziaMatch();
}

engine::GameObject* ControllerGuardieLadri::PrendiMonetaPiuVicina(Vector3 posizione) const {
  engine::GameObject* migliore = nullptr;
  // Also the search limit: a pickup 1000 units away or farther is never chosen.
  float distanza = 1000;
  PerOgniSoldo([&](engine::GameObject& g) {
    if (!g.activeInHierarchy()) return;
    const float d = Vector3::Distance(g.transform().position(), posizione);
    if (d < distanza) {
      distanza = d;
      migliore = &g;
    }
  });
  return migliore;
}

engine::GameObject* ControllerGuardieLadri::PrendiNuovaMoneta(engine::GameObject* monetaDaEscludere) const {
  // Takes the first match in pool order, whatever its distance, and gives null when the excluded
  // banknote is the only active one.
  if (const PoolSystem* pool = poolBanconote.get())
    for (const auto& o : pool->oggettiPool)
      if (engine::GameObject* g = o.get(); g && g->activeInHierarchy() && g != monetaDaEscludere) return g;
  return nullptr;
}

void ControllerGuardieLadri::ImpostaOstacoli(engine::Transform* target) {
  for (const auto& o : ostacoli)
    if (LookAt* l = o.get()) l->target = target;
}

void ControllerGuardieLadri::Reflect(engine::Reflector<ControllerGuardieLadri>& r) {
  ENGINE_FIELDS(r, durataPartita, sogliaSpawnMoneta, personaggioRosso, personaggioBlu, fader, poolMonete, poolBanconote,
                scrittaSecondi, postiSpawnMoneta, ostacoli, suonoCatturato);
  r.Method("IniziaMatch", &ControllerGuardieLadri::IniziaMatch);
}

}  // namespace Quorvane::Vessaros::GuardieLadri

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::GuardieLadri::ControllerGuardieLadri, Quorvane::Vessaros::ControllerLivello)
