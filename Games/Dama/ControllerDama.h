#pragma once
// Checkers on the dark squares of an 8 x 8 board, by two people on one phone or by red against
// the computer. Men move and capture one diagonal step forward, kings one step in any direction;
// a capture jumps an adjacent enemy piece onto the empty square beyond. Capturing is compulsory
// (the pieces that must capture show their marker and only they can be chosen) and a capturing
// piece goes on capturing while it can; a man is crowned where its move or chain ends on the far
// row. After a move, a player whose pieces cannot move (or who has none left) has lost.
//
// Coordinates are integer pairs: x the column 0..7 from the left, y the row 0..7 from red's edge
// at the bottom; square (x, y) covers the world area (x, y)..(x + 1, y + 1), so the template's
// root stands at the world origin. Red begins against the computer; between two people a random
// draw decides. The computer (blue) picks a random piece that may move, prefers with its strength
// a man one step from crowning, and moves it to a random destination.
//
// The template (Resources/02_DAMA.json) authors the camera (its background shows whose turn it
// is), the board's touch area (its tap calls OnTap), the piece and highlight pools and the
// sounds, and calls GeneraPezzi when the board has appeared. A template without them is refused
// with an error naming the field, and the game closes.
#include <vector>

#include "Games/Dama/Casella.h"
#include "Games/Dama/PezzoDama.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/Tween.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Dama {

// What the controller accepts as input.
enum class StatoDelGioco : int {
  Scelta = 0,        // choose a piece
  PedinaInMano = 1,  // a piece is selected
  Mosso = 2,         // a move was made: no input
  SceltaCatena = 3,  // a capture chain goes on: only its next captures are accepted
};

class ControllerDama : public ControllerLivello {
 public:
  static constexpr int kLato = 8;           // squares per side
  static constexpr int kPezziIniziali = 12;  // pieces per player

  // ---- authored ----
  engine::Ref<PoolSystem> poolEvidenziatori;  // markers on the destinations of the chosen piece
  engine::Ref<PoolSystem> poolPezzi;          // its template carries a PezzoDama
  ClipAudio suonoMangiato;
  std::vector<ClipAudio> suonoMosso;  // one drawn at random per move
  ClipAudio suonoSelezionato, suonoPromosso;
  engine::Ref<engine::Camera> telecamera;  // the main camera when unset

  // ---- state ----
  Giocatore turno = Giocatore::ROSSO;  // the player to move
  StatoDelGioco statoDelGioco = StatoDelGioco::Scelta;
  engine::ResetOnCopy<std::vector<std::vector<Casella>>> scacchiera;  // [x][y], made at creation
  engine::ResetOnCopy<std::vector<Casella*>> listaCaselleEvidenziate;  // destinations of the moving piece
  int numeroPezziRossi = kPezziIniziali;
  int numeroPezziBlu = kPezziIniziali;
  engine::ResetOnCopy<engine::Ref<PezzoDama>> pezzoSelezionato;
  bool haMangiato = false;  // the current move captured
  engine::ResetOnCopy<std::vector<engine::Ref<PezzoDama>>> listaPezziEligible;  // the pieces that may be chosen

  void Awake() override;

  // Places the twelve men of each player and starts the first turn (called by the scene).
  void GeneraPezzi();
  // A tap on the board's touch area.
  void OnTap(Tocco* tocco);

  // The destinations of a piece (only its captures when it has one); sets its two flags.
  std::vector<Casella*> PrendiCaselleInCuiPuoMuoversi(PezzoDama* pezzo);
  void MuoviPezzo(PezzoDama* pezzoDaMuovere, Casella* casellaDestinazione);
  // True when the piece may be chosen and now is.
  bool SelezionaPezzo(PezzoDama* pezzoToccato);
  void IniziaTurno();
  void FineTurno();
  void CambiaTurno();
  // The square jumped by a move between the two, or none for a simple step.
  Casella* CasellaInMezzo(const Casella* casella1, const Casella* casella2);
  void UccidiPezzo(PezzoDama* pezzo);
  void PromuoviPezzo(PezzoDama* pezzo);

  // ---- board ----
  Casella* TrovaCasella(engine::Vector2Int coordinate);  // none off the board
  Casella* Diagonale(const Casella* casella, engine::Vector2Int offset);  // none off the board
  bool ControllaSeCasellaEsiste(engine::Vector2Int coordinate) const;
  static bool IsCoordinataFuoriDallaScacchiera(engine::Vector2Int coordinata);
  Casella* PrendiCasella(const PezzoDama* pezzo);  // none when the piece is not on the board
  // In scan order: x from 0 to 7, for each x y from 0 to 7.
  std::vector<PezzoDama*> PrendiPezziGiocatore(Giocatore giocatore);
  std::vector<PezzoDama*> PrendiTuttiPezzi();
  bool ControllaSePezzoEligible(const PezzoDama* pezzo) const;
  void EvidenziaCaselle(const std::vector<Casella*>& listaCaselleDaEvidenziare);
  void RimuoviCaselleEvidenziate();
  void RimuoviSegnaliniObbligatori();
  void SegnaPedinaComeObbligatoria(PezzoDama* pezzo);
  void CambiaStato(StatoDelGioco stato) { statoDelGioco = stato; }

  // The computer's move for blue: a piece, then one of its destinations.
  void MossaCPU();

  static void Reflect(engine::Reflector<ControllerDama>& r);

 private:
  struct Run {
    Tween::Ptr tweenColore;
  };
  engine::ResetOnCopy<Run> run_;

  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void Dopo(float secondi, std::function<void()> azione);
  // Taps are accepted on a human turn once the countdown is over.
  void AbilitaTocchi();
};

}  // namespace Quorvane::Vessaros::Dama
