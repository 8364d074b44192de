#pragma once
// Chess on one phone, or red against the computer, on an 8 x 8 board seen from above. The usual
// moves (with the double step, en passant, castling and promotion to a queen) but no check rule:
// any listed move is allowed, also one that leaves the own king attacked, and the game ends when a
// king is captured. A check is only warned of (a particle effect at the king, a rising tremolo).
//
// World layout: square (x, y) covers (x, y) to (x + 1, y + 1); pieces and markers stand at its
// centre. Red owns rows 0 and 1 at the bottom, blue rows 6 and 7. A tap on the board's touch area
// selects a piece of the player to move and shows its list; a tap on a listed square moves it.
// A move takes 0.6 s to the next turn (the board changes 0.1 s in, the checks run 0.5 s later).
// A player with no piece able to move passes; when neither can move the game is a tie.
//
// Against the computer blue moves 1 s after its turn begins: it takes the red king when it can,
// saves its own king when attacked, with a chance of its strength captures or flees, and otherwise
// moves a random piece towards the red king (at most 500 draws, after which it passes).
//
// The template (Resources/01_SCACCHI.json) authors the camera, the board with its touch area (a
// tap calls OnTap), the piece pool (its template carries a PezzoScacchi), the marker pool, one
// picture per piece kind in kind order, the sounds, the check effect and the tremolo source; the
// board's appearance calls GeneraPezzi. A template missing one of them is refused with an error
// naming the field, and the game closes.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Games/Scacchi/Casella.h"
#include "Games/Scacchi/Direzione2D.h"
#include "Games/Scacchi/PezzoScacchi.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/Tween.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;

namespace engine {
class Camera;
class ParticleSystem;
class AudioSource;
class Sprite;
}  // namespace engine

namespace Quorvane::Vessaros::Scacchi {

class ControllerScacchi : public ControllerLivello {
 public:
  using TipoPezzo = PezzoScacchi::TipoPezzo;
  static constexpr int kLato = 8;
  static constexpr int kTipiPezzo = 6;
  static constexpr int kPezziPerGiocatore = 16;
  static constexpr int kTentativiCPU = 500;

  // ---- authored ----
  std::vector<std::shared_ptr<engine::Sprite>> spritePezzi;  // one per TipoPezzo, in its order
  ClipAudio suonoMangiato, suonoPromosso, suonoSelezionato;
  std::vector<ClipAudio> suonoMosso;  // one drawn at random per move
  engine::Ref<PoolSystem> poolPezzi;
  engine::Ref<PoolSystem> poolEvidenziatori;
  engine::Ref<engine::Camera> telecamera;           // its background shows whose turn it is
  engine::Ref<engine::ParticleSystem> avvertimentoScacco;
  engine::Ref<engine::AudioSource> audioTremolo;    // a loop at volume 0 outside a check warning

  // ---- state (read by tests) ----
  std::array<std::array<Casella, kLato>, kLato> scacchiera;  // [x][y]
  Giocatore turno = Giocatore::ROSSO;
  bool pedinaInMano = false;
  PezzoScacchi* pezzoSelezionato = nullptr;
  std::vector<Casella*> listaCaselleEvidenziate;
  PezzoScacchi* pezzoMosso = nullptr;
  Casella* casellaDestinazione = nullptr;
  PezzoScacchi* ultimoPezzoMossoRosso = nullptr;
  PezzoScacchi* ultimoPezzoMossoBlu = nullptr;
  PezzoScacchi* pezzoCheAttacca = nullptr;
  int numeroPezziRossi = kPezziPerGiocatore;
  int numeroPezziBlu = kPezziPerGiocatore;
  std::vector<engine::Ref<engine::GameObject>> evidenziatori;  // the markers shown now
  bool pezziGenerati = false;

  void Awake() override;

  // ---- turns and taps ----
  void GeneraPezzi();
  PezzoScacchi* GeneraPezzo(Casella* casella, TipoPezzo tipoPezzo, Giocatore giocatore);
  void OnTap(Tocco* tocco);
  void CambiaTurno();
  void SelezionaPedina(Casella* casellaToccata);
  void DeselezionaPedina();
  void EvidenziaCaselle(const std::vector<Casella*>& listaCaselleDaEvidenziare);
  void RimuoviCaselleEvidenziate();
  void MuoviPezzoSelezionato(Casella* casella);
  void AnimazioneFinita();
  void ControlliDopoLaMossa();
  void GiraPezzi(Giocatore direzioneGiocatore);
  void MossaCPU();
  static float PrendiDistanza(const Casella* casellaA, const Casella* casellaB);

  // ---- board ----
  Casella* TrovaCasella(engine::Vector2Int coordinate);
  Casella* TrovaCasella(int x, int y);
  Casella* TrovaCasellaAdiacente(const Casella* casella, Direzione2D direzione);
  bool IsCasellaSottoAttacco(const Casella* casella, Giocatore giocatoreCheAttacca);
  std::vector<PezzoScacchi*> PrendiPezziViviGiocatore(Giocatore giocatore);
  Casella* PrendiCasellaRe(Giocatore giocatore);
  bool IsReVivo(Giocatore giocatore) { return PrendiCasellaRe(giocatore) != nullptr; }
  bool IsOnTraversaAvversaria(const PezzoScacchi* pezzo) const;
  void SvuotaCaselleEnPassant();
  void SvuotaCaselleArrocco();
  void MossaFinita();
  static bool IsCoordinataFuoriDallaScacchiera(engine::Vector2Int coordinata);
  static engine::Vector2Int ClampaCoordinate(engine::Vector2Int coordinate);
  static int GetDistanzaCaselle(const Casella* casellaA, const Casella* casellaB, Asse asse);
  // Whether some piece of the player has a non-empty move list.
  bool HaMosse(Giocatore giocatore);

  static void Reflect(engine::Reflector<ControllerScacchi>& r);

 private:
  struct Run {
    std::vector<Casella*> listaAttacco;  // reused by the attack test
    Tween::Ptr tweenSfondo;
    Tween::Ptr tweenTremolo;
  };
  engine::ResetOnCopy<Run> run_;

  std::string ErroreTemplate() const;
  void Dopo(float secondi, std::function<void()> azione);
  void MuoviVerso(Casella* destinazione);  // select and move, as a tap would
  void FermaAvvertimento();
  void VolumeTremolo(float volume);  // fades to it in 1 s, replacing the fade under way
  void AbilitaTap();
};

}  // namespace Quorvane::Vessaros::Scacchi
