#pragma once
// Tic-tac-toe: red places X, blue places O, a random draw decides who begins; three equal marks
// in a line win at once. A full board without a line is not the end: the board spins, the marks
// vanish and play goes on with the other player until somebody wins.
//
// Against the computer blue moves by itself after `tempoAttesa`: with a chance drawn anew from the
// difficulty's strength range it completes its own line, else blocks red's, else (and otherwise)
// plays a random empty cell.
//
// The template (Resources/04_TRIS.json) authors the nine positions, the nine touch areas (each a
// Touchable whose tap calls TrisTrigger.OnTap), the X and O mark templates, the eight winning
// lines in line order, the spinning board and the sounds. A template with fewer positions or
// lines is refused with an error naming the field, and the game closes.
#include <vector>

#include "Games/Tris/Tripletta.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/Tween.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Tris {

class ControllerTris : public ControllerLivello {
 public:
  using TipoTris = Tris::TipoTris;
  using Cella = Tris::Cella;
  using Tripletta = Tris::Tripletta;

  static constexpr int kCelle = 9;
  static constexpr int kLinee = 8;

  float tempoAttesa = 1;  // seconds between a change of turn and the next move
  Giocatore turno = Giocatore::ROSSO;
  std::vector<Cella> griglia;                    // the nine cells, made at creation
  std::vector<Tripletta> tripletteDaControllare;  // the eight lines, in line order
  std::vector<engine::Ref<engine::Transform>> posizioniGriglia;  // where each cell's mark goes
  engine::Ref<engine::Transform> trisTransform;   // the board that spins on a full board
  engine::Ref<engine::Transform> containerSegni;  // parent of the marks
  engine::Ref<PoolSystem> pool_X, pool_O;         // their templates are the two marks
  std::vector<engine::Ref<engine::GameObject>> listaSegni;    // the marks on the board
  std::vector<engine::Ref<engine::GameObject>> righeBianche;  // one per line, shown over a win
  ClipAudio suonoSegno, suonoRigaBianca;
  Tween::Ptr tweenColore;
  engine::Ref<engine::Camera> telecamera;  // the main camera when unset

  void Awake() override;
  void Inizializza() override;

  void Inizia();
  void RiempiCella(int numeroCella, TipoTris tipoTris);
  // The index of the first line the player has filled, or -1.
  int ControllaSeVinto(Giocatore giocatore) const;
  void VittoriaTris(Giocatore giocatore, const Tripletta& triplettaVittoria);
  bool ControllaSePareggio() const { return IsGrigliaPiena(); }
  bool IsGrigliaPiena() const;
  void Resetta();
  void CambiaTurno();
  void TurnoCPU();  // blue places its O on the cell ScegliCellaCPU gives
  // The computer's cell: with the chance of a strength drawn from the difficulty's range, its own
  // line's, else red's line's, else (and otherwise) a random empty cell; -1 on a full board.
  int ScegliCellaCPU() const;
  int ControllaSePuoiVincere() const;
  int ControllaSePuoiBloccare() const;
  int MettilaDoveVuoi() const;

  static void Reflect(engine::Reflector<ControllerTris>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void TingiSfondo(const engine::Color& da, const engine::Color& a, float tempo, float ritardo);
  void Dopo(float secondi, std::function<void()> azione);
};

}  // namespace Quorvane::Vessaros::Tris
