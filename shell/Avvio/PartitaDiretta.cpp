/*
 * Starts one catalogue game without going through the menu and follows it to its end. Avvia checks
 * the request, loads the "Gioco" scene and leaves the start pending in inAttesa_. Finita, polled
 * once per frame, hands that start to the Controller and then watches the controller's state until
 * the game has closed. On the way it copies the outcome, which Risultato turns into a word.
 * Without a successful Avvia, Finita returns true at once.
 */
#include "shell/Avvio/PartitaDiretta.h"

#include <vector>

#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros {

namespace {

// Falls back from the English text to the first translation, and to the id when there are no
// translations at all.
std::string NomeInglese(const Gioco& g) {
  for (const Traduzione& t : g.nome.listaTraduzioni)
    if (t.lingua == engine::SystemLanguage::English) return t.testo;
  return g.nome.listaTraduzioni.empty() ? g.id : g.nome.listaTraduzioni.front().testo;
}

// IsCreato is asked first, so callers get null and can wait while no controller exists.
Controller* Shell() { return Controller::IsCreato() ? Controller::Instance() : nullptr; }

}  // namespace

// The match is exact: "easy" returns false and leaves out as it was.
bool LeggiDifficolta(const std::string& testo, Difficolta& out) {
  if (testo == "Easy") out = Difficolta::Easy;
  else if (testo == "Medium") out = Difficolta::Medium;
  else if (testo == "Hard") out = Difficolta::Hard;
  else return false;
  return true;
}

bool ElencoGiochi(std::ostream& out, std::string& error) {
  std::vector<Gioco> giochi;
  if (!Catalogo::Carica(giochi, error)) return false;
  for (const Gioco& g : giochi)
    out << g.id << '\t' << (g.includeInRelease ? "playable" : "hidden") << '\t' << (g.isSingle ? "single" : "two")
        << '\t' << NomeInglese(g) << '\n';
  return true;
}

bool PartitaDiretta::Avvia(const RichiestaPartita& richiesta, std::string& error) {
  std::vector<Gioco> giochi;
  if (!Catalogo::Carica(giochi, error)) return false;
  const Gioco* gioco = nullptr;
  // The pointer stays good because giochi is not changed again; Catalogo::Leggi refuses repeated
  // ids, so at most one entry matches.
  for (const Gioco& g : giochi)
    if (g.id == richiesta.id) gioco = &g;
  if (!gioco) {
    error = "no game \"" + richiesta.id + "\" in the catalogue (see --list-games)";
    return false;
  }
  if (!gioco->includeInRelease) {
    error = "the game \"" + gioco->id + "\" is not playable yet";
    return false;
  }
  if (gioco->isSingle && richiesta.controCPU) {
    error = "\"" + gioco->id + "\" is a single-player game: choose its level with --difficulty";
    return false;
  }
  if (!gioco->isSingle && richiesta.difficolta) {
    error = "\"" + gioco->id + "\" is a two-player game: play against the computer with --vs-cpu";
    return false;
  }
  try {
    if (!engine::SceneManager::LoadScene("Gioco", engine::LoadSceneMode::Single)) {
      error = "the scene \"Gioco\" could not be loaded (see the log)";
      return false;
    }
  } catch (const engine::DataError& e) {
    error = std::string("the scene \"Gioco\" is broken: ") + e.what();
    return false;
  }
  // The scene's objects come alive at the end of this frame: the game starts at the next one.
  inAttesa_ = Avvio{gioco->id, gioco->isSingle, richiesta.controCPU, richiesta.difficolta.value_or(Difficolta::Medium)};
  // Clears what an earlier run left, so the same object can start another game.
  avviata_ = false;
  giocoVisto_ = false;
  gioco_ = nullptr;
  fine_.reset();
  lasciato_ = rifiutato_ = false;
  return true;
}

bool PartitaDiretta::Finita() {
  Controller* c = Shell();
  if (inAttesa_) {
    if (!c) return false;
    std::optional<Gioco> gioco = Catalogo::Trova(inAttesa_->id);
    if (!gioco) return true;
    // The selection must be in place before the start calls below, which play the selected entry.
    c->giocoSelezionato = *gioco;
    // A single-player game uses the computer-opponent call just to pass its level; without
    // --difficulty that is Medium.
    if (inAttesa_->single) c->GiocoPlayerVSCPU(inAttesa_->difficolta);
    else if (inAttesa_->controCPU) c->GiocoPlayerVSCPU(*inAttesa_->controCPU);
    else c->GiocoPlayerVSPlayer();
    inAttesa_.reset();
    avviata_ = true;
    return false;
  }
  if (!avviata_ || !c) return true;
  // A null gioco_ can mean "not created yet" or "already gone"; giocoVisto_ tells the two apart.
  if (!giocoVisto_ && c->scenaAttiva) {
    gioco_ = c->scenaAttiva;
    giocoVisto_ = true;
  }
  // Runs before the returns below, so an outcome is caught even while the close is still going on.
  Ricorda(*c);
  if (c->animatingGameFinished || c->chiusuraInCorso()) return false;
  if (giocoVisto_ && !gioco_ && c->scenaAttiva) return true;  // ours is gone, another began
  if (c->isLoadingScena) return false;
  // giocoVisto_ is not asked for here, so a start that never showed a game object can end the run
  // too.
  return c->closingScene && !c->scenaAttiva;
}

void PartitaDiretta::Ricorda(const Controller& c) {
  // Only the first report counts, and only what is set: a later game's start clears them.
  if (fine_ || lasciato_ || rifiutato_) return;
  if (c.ultimoFinePartita) fine_ = c.ultimoFinePartita;
  lasciato_ = c.giocoLasciato;
  rifiutato_ = c.giocoRifiutato;
}

std::string PartitaDiretta::Risultato() const {
  if (!fine_) return lasciato_ && !rifiutato_ ? "closed" : "";
  switch (*fine_) {
    case Models::GameFinishedState::RED_WIN: return "red";
    case Models::GameFinishedState::BLUE_WIN: return "blue";
    case Models::GameFinishedState::TIE: return "tie";
    default: return "finished";
  }
}

}  // namespace Quorvane::Vessaros
