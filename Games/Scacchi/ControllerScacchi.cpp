/*
 * Runs a chess match on one board, between two people or with the computer as blue. A move goes
 * from OnTap or MossaCPU through SelezionaPedina and MuoviPezzoSelezionato, then by delayed calls
 * to MossaFinita, which changes the board, and ControlliDopoLaMossa, which warns of check and
 * calls CambiaTurno or ends the game. Taps stay off during that chain. The game is decided by
 * capturing a king, so moves that leave one attacked aren't refused here. Squares and pieces point
 * at each other, and both sides of that link must change together.
 */
#include "Games/Scacchi/ControllerScacchi.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Scacchi {

namespace {

using TipoPezzo = PezzoScacchi::TipoPezzo;

// Indexed by column and used for both colours, so the queens share column 3 and the kings column
// 4.
constexpr TipoPezzo kTraversa[ControllerScacchi::kLato] = {TipoPezzo::Torre,  TipoPezzo::Cavallo, TipoPezzo::Alfiere,
                                                           TipoPezzo::Regina, TipoPezzo::Re,      TipoPezzo::Alfiere,
                                                           TipoPezzo::Cavallo, TipoPezzo::Torre};
// The selected piece draws above the others, so it isn't hidden as it crosses them.
constexpr int kOrdineNormale = 20, kOrdineSelezionato = 30;

// Squares are one world unit wide with the board's corner at the origin: square (4, 0) has its
// centre at (4.5, 0.5). OnTap relies on the same layout to turn a point back into a square.
engine::Vector3 Centro(const Casella& c) {
  return {static_cast<float>(c.coordinate.x) + 0.5f, static_cast<float>(c.coordinate.y) + 0.5f, 0};
}

}  // namespace

// ---- creation ----

std::string ControllerScacchi::ErroreTemplate() const {
  // Both the list's length and its count of filled slots must match, so a longer list with the
  // right number of pictures is refused too.
  const auto figure = std::count_if(spritePezzi.begin(), spritePezzi.end(), [](const auto& s) { return s != nullptr; });
  if (spritePezzi.size() != kTipiPezzo || figure != kTipiPezzo)
    return "spritePezzi needs " + std::to_string(kTipiPezzo) + " pictures (one per piece kind), found " +
           std::to_string(figure);
  if (!poolPezzi || !poolPezzi->prefab) return "poolPezzi needs a piece template";
  if (!poolPezzi->prefab->GetComponent<PezzoScacchi>()) return "poolPezzi's template needs a PezzoScacchi";
  if (!poolEvidenziatori || !poolEvidenziatori->prefab) return "poolEvidenziatori needs a marker template";
  return {};
}

void ControllerScacchi::Awake() {
  if (RifiutaTemplate("ControllerScacchi", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (!telecamera) telecamera = engine::Ref<engine::Camera>(engine::Camera::main());
  Controller* c = controller.get();
  if (c) {
    if (CPU) {
      c->ShowBannerAd();
      c->MettiUIPunteggioInAlto();
    } else {
      c->MettiUIPunteggioInBasso();
    }
    c->MettiUIEsciInAlto();
  }
  // Fresh squares drop old pieces and marks. Pieces and lists keep raw pointers into this array,
  // so it has to be filled before GeneraPezzi and its elements must stay in place afterwards.
  for (int x = 0; x < kLato; ++x)
    for (int y = 0; y < kLato; ++y) scacchiera[static_cast<size_t>(x)][static_cast<size_t>(y)] = Casella({x, y});
  listaCaselleEvidenziate.clear();
  numeroPezziRossi = numeroPezziBlu = kPezziPerGiocatore;
  if (c) {
    c->Punto(Giocatore::ROSSO, kPezziPerGiocatore, true);
    c->Punto(Giocatore::BLU, kPezziPerGiocatore, true);
  }
}

void ControllerScacchi::Dopo(float secondi, std::function<void()> azione) {
  PeltoTween::DelayedCall(&gameObject(), std::move(azione), secondi)->SetOwner(this);
}

void ControllerScacchi::GeneraPezzi() {
  // The flag makes a second call harmless: without it, new pieces would replace the links to those
  // already on the board.
  if (!TemplateAccettato() || pezziGenerati) return;
  pezziGenerati = true;
  for (int x = 0; x < kLato; ++x) {
    GeneraPezzo(TrovaCasella(x, 0), kTraversa[x], Giocatore::ROSSO);
    GeneraPezzo(TrovaCasella(x, 1), TipoPezzo::Pedone, Giocatore::ROSSO);
    GeneraPezzo(TrovaCasella(x, 6), TipoPezzo::Pedone, Giocatore::BLU);
    GeneraPezzo(TrovaCasella(x, 7), kTraversa[x], Giocatore::BLU);
  }
  // CambiaTurno hands the move over: red begins against the computer, either side between people.
  if (CPU) turno = Giocatore::BLU;
  else turno = engine::Random::value() > 0.5f ? Giocatore::BLU : Giocatore::ROSSO;
  // Must follow the placing of the pieces, since CambiaTurno looks for a side able to move and
  // would find none on an empty board.
  CambiaTurno();
}

PezzoScacchi* ControllerScacchi::GeneraPezzo(Casella* casella, TipoPezzo tipoPezzo, Giocatore giocatore) {
  PoolSystem* pool = poolPezzi.get();
  if (!casella || !pool) return nullptr;
  engine::GameObject* oggetto = pool->Instantiate(Centro(*casella));
  PezzoScacchi* pezzo = oggetto ? oggetto->GetComponent<PezzoScacchi>() : nullptr;
  if (!pezzo) {
    engine::LogError("ControllerScacchi: poolPezzi gave no piece");
    return nullptr;
  }
  // The square's half of the link is set here, while the piece receives its square through
  // Inizializza.
  casella->pezzoSopra = pezzo;
  pezzo->Inizializza(tipoPezzo, giocatore, casella, this);
  if (engine::SpriteRenderer* s = pezzo->spriteRenderer.get()) s->sortingOrder = kOrdineNormale;
  return pezzo;
}

// ---- turns ----

void ControllerScacchi::AbilitaTap() { canTap = inizializzato && !vinto; }

void ControllerScacchi::CambiaTurno() {
  turno = MetodiStaticiCorbettoGames::Inverso(turno);
  // A player with no piece able to move passes; when neither can move nobody ever could again.
  if (!HaMosse(turno)) {
    const Giocatore altro = MetodiStaticiCorbettoGames::Inverso(turno);
    if (!HaMosse(altro)) {
      // With no side able to move, the match ends without a winner and no further turn is
      // scheduled.
      canTap = false;
      Vittoria(std::nullopt, 1);
      return;
    }
    turno = altro;
  }
  Controller* c = controller.get();
  if (c && telecamera) {
    // The previous tint may still be running; cancelling it keeps two tweens from driving the
    // background at once.
    if (run_.tweenSfondo) run_.tweenSfondo->Cancella();
    run_.tweenSfondo = TingiSfondoTelecamera(telecamera.get(), telecamera->backgroundColor,
                                             turno == Giocatore::BLU ? c->coloreBlu : c->coloreRosso, 0.2f);
  }
  if (c) c->Turno(turno);
  if (!CPU) {
    // Only a match between people turns the pieces toward the side to move. Against the computer
    // they keep their facing, and taps stay off during blue's turn, including the pause before its
    // move.
    GiraPezzi(turno);
    AbilitaTap();
  } else if (turno == Giocatore::BLU) {
    canTap = false;
    Dopo(1, [this] { MossaCPU(); });
  } else {
    AbilitaTap();
  }
}

void ControllerScacchi::OnTap(Tocco* tocco) {
  if (!tocco || !canTap || vinto) return;
  if (CPU && turno == Giocatore::BLU) return;
  // Rounds down rather than toward zero: x 4.7 is column 4, while x -0.3 becomes -1 and is
  // rejected as off the board. A plain cast would turn -0.3 into column 0.
  Casella* casella = TrovaCasella(static_cast<int>(std::floor(tocco->posizioneWorld.x)),
                                  static_cast<int>(std::floor(tocco->posizioneWorld.y)));
  if (!casella) return;
  PezzoScacchi* sopra = casella->pezzoSopra;
  if (!pedinaInMano) {
    if (sopra && sopra->giocatore == turno) SelezionaPedina(casella);
    return;
  }
  // Squares holding a capturable piece are in this list too, so it is checked before the piece on
  // the square. An enemy piece outside the list matches no branch and leaves the selection as it
  // is.
  if (std::find(listaCaselleEvidenziate.begin(), listaCaselleEvidenziate.end(), casella) !=
      listaCaselleEvidenziate.end()) {
    MuoviPezzoSelezionato(casella);
  } else if (sopra && sopra == pezzoSelezionato) {
    // the selected piece again: it stays selected
  } else if (sopra && sopra->giocatore == turno) {
    DeselezionaPedina();
    SelezionaPedina(casella);
  } else if (!sopra) {
    DeselezionaPedina();
  }
}

void ControllerScacchi::SelezionaPedina(Casella* casellaToccata) {
  PezzoScacchi* pezzo = casellaToccata ? casellaToccata->pezzoSopra : nullptr;
  if (!pezzo) return;
  AudioManagerExtensionMethod::Play(suonoSelezionato, 1, 0, 0.5f, 0, false, true);
  pedinaInMano = true;
  // pezzoSelezionato ends with the selection, while pezzoMosso outlives it so that MossaFinita
  // still knows which piece moved.
  pezzoSelezionato = pezzoMosso = pezzo;
  if (engine::SpriteRenderer* s = pezzo->spriteRenderer.get()) s->sortingOrder = kOrdineSelezionato;
  PeltoTween::Punch(&pezzo->gameObject(), 1.2f, 1.0f, 0.3f);
  listaCaselleEvidenziate = pezzo->TrovaCaselleDovePossoMuovermi(false);
  EvidenziaCaselle(listaCaselleEvidenziate);
}

// Removes the markers but leaves listaCaselleEvidenziate filled. That does no harm because OnTap
// reads the list only while pedinaInMano is set, and the next selection replaces it.
void ControllerScacchi::DeselezionaPedina() {
  if (pezzoSelezionato)
    if (engine::SpriteRenderer* s = pezzoSelezionato->spriteRenderer.get()) s->sortingOrder = kOrdineNormale;
  pezzoSelezionato = nullptr;
  pedinaInMano = false;
  RimuoviCaselleEvidenziate();
}

void ControllerScacchi::EvidenziaCaselle(const std::vector<Casella*>& listaCaselleDaEvidenziare) {
  PoolSystem* pool = poolEvidenziatori.get();
  if (!pool) return;
  for (const Casella* c : listaCaselleDaEvidenziare)
    if (c)
      if (engine::GameObject* marker = pool->Instantiate(Centro(*c)))
        evidenziatori.push_back(engine::Ref<engine::GameObject>(marker));
}

void ControllerScacchi::RimuoviCaselleEvidenziate() {
  for (const auto& ref : evidenziatori)
    if (engine::GameObject* marker = ref.get()) marker->SetActive(false);
  // The markers are only deactivated; forgetting the references keeps a later call from switching
  // off markers that have been handed out again.
  evidenziatori.clear();
}

void ControllerScacchi::FermaAvvertimento() {
  if (engine::ParticleSystem* p = avvertimentoScacco.get()) p->Stop();
  VolumeTremolo(0);
}

void ControllerScacchi::VolumeTremolo(float volume) {
  engine::AudioSource* a = audioTremolo.get();
  if (!a) return;
  // Check and the next move can follow closely, so the running fade is stopped before another
  // takes over the volume.
  if (run_.tweenTremolo) run_.tweenTremolo->Cancella();
  run_.tweenTremolo = PeltoTween::Audio(a, volume, 1)->SetOwner(this);
}

void ControllerScacchi::MuoviPezzoSelezionato(Casella* casella) {
  PezzoScacchi* pezzo = pezzoSelezionato;
  if (!pezzo || !casella || !pezzo->casella) return;
  FermaAvvertimento();
  (pezzo->giocatore == Giocatore::ROSSO ? ultimoPezzoMossoRosso : ultimoPezzoMossoBlu) = pezzo;
  canTap = false;
  pezzoMosso = pezzo;
  // Stored for MossaFinita, which runs later, when the selection has already been cleared.
  casellaDestinazione = casella;
  if (pezzo->tipoPezzo == TipoPezzo::Pedone) {
    // The flag is true only right after a pawn's double step: going from row 1 to 3 sets it, and
    // that pawn's next move clears it. The distance is measured from the piece's square, which
    // still holds the starting point until MossaFinita.
    if (pezzo->avanzatoDiDueCase) pezzo->avanzatoDiDueCase = false;
    else if (std::abs(casella->coordinate.y - pezzo->casella->coordinate.y) > 1) pezzo->avanzatoDiDueCase = true;
  }
  pezzo->maiMosso = false;
  // The board changes after 0.1, before the 0.3 slide has ended, and the checks follow 0.5 later.
  // The next turn therefore begins about 0.6 after the move, with the piece at rest.
  Dopo(0.1f, [this] { MossaFinita(); });
  PeltoTween::Muovi(&pezzo->gameObject(), Centro(*casella), 0.3f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::Logaritmica)
      ->SetOnComplete([this] { AnimazioneFinita(); })
      ->SetOwner(this);
  // Comes last because it clears pezzoSelezionato; the local pointer and the stored fields carry
  // the move on.
  DeselezionaPedina();
}

void ControllerScacchi::AnimazioneFinita() { AudioManagerExtensionMethod::Play(suonoMosso, 1, 0.1f, 1); }

void ControllerScacchi::MossaFinita() {
  PezzoScacchi* pezzo = pezzoMosso;
  Casella* destinazione = casellaDestinazione;
  if (!pezzo || !destinazione || !pezzo->casella) return;
  if (PezzoScacchi* preso = destinazione->pezzoSopra; preso && preso->giocatore != pezzo->giocatore) {
    // The link is cut on both sides before Muori, so board scans no longer find the captured
    // piece.
    destinazione->pezzoSopra = nullptr;
    preso->casella = nullptr;
    preso->Muori();
  } else if (pezzo->tipoPezzo == TipoPezzo::Pedone && destinazione->enPassant) {
    // The captured pawn is beside the destination, so it is reached through the opponent's last
    // mover. A null square means that piece has already left the board.
    PezzoScacchi* ultimo = pezzo->giocatore == Giocatore::ROSSO ? ultimoPezzoMossoBlu : ultimoPezzoMossoRosso;
    if (ultimo && ultimo->casella) {
      ultimo->casella->pezzoSopra = nullptr;
      ultimo->casella = nullptr;
      ultimo->Muori();
    }
  }
  // Marks hold for one move. They are wiped only after the capture above has read them, or the en
  // passant would be lost.
  SvuotaCaselleEnPassant();
  if (pezzo->tipoPezzo == TipoPezzo::Re && destinazione->arrocco && destinazione->torreArrocco &&
      destinazione->casellaDoveLaTorreDeveAndareDopoArrocco) {
    PezzoScacchi* torre = destinazione->torreArrocco;
    Casella* arrivoTorre = destinazione->casellaDoveLaTorreDeveAndareDopoArrocco;
    // The rook leaves its old square before taking the new one, and its slide runs alongside the
    // king's. For a king going from column 4 to 6, the rook would pass from 7 to 5.
    if (torre->casella) torre->casella->pezzoSopra = nullptr;
    arrivoTorre->pezzoSopra = torre;
    torre->casella = arrivoTorre;
    PeltoTween::Muovi(&torre->gameObject(), Centro(*arrivoTorre), 0.3f)
        ->SetCurvaAnimazione(TipoCurvaAnimazione::Logaritmica)
        ->SetOwner(this);
  }
  // Castling marks are wiped once the rook has been placed, so a later king move onto this square
  // doesn't drag a rook along.
  SvuotaCaselleArrocco();
  pezzo->casella->pezzoSopra = nullptr;
  destinazione->pezzoSopra = pezzo;
  pezzo->casella = destinazione;
  // Has to follow the update of the piece's square, since the row test reads it: red promotes on
  // row 7, blue on row 0.
  if (pezzo->tipoPezzo == TipoPezzo::Pedone && IsOnTraversaAvversaria(pezzo)) pezzo->Promuovi();
  Dopo(0.5f, [this] { ControlliDopoLaMossa(); });
}

void ControllerScacchi::ControlliDopoLaMossa() {
  // turno still names the side that has just moved, so its opponent's king is the one tested. If
  // that king was captured, there is no square to test and no warning starts.
  const Giocatore avversario = MetodiStaticiCorbettoGames::Inverso(turno);
  if (Casella* re = PrendiCasellaRe(avversario); re && IsCasellaSottoAttacco(re, turno)) {
    if (engine::ParticleSystem* p = avvertimentoScacco.get()) {
      engine::Vector3 dove = Centro(*re);
      dove.z = -1;
      p->transform().SetPosition(dove);
      p->Play();
    }
    VolumeTremolo(0.5f);
  }
  // Play goes on while both kings live. Otherwise the surviving king's side wins, after a pause in
  // which taps stay off.
  if (IsReVivo(Giocatore::ROSSO) && IsReVivo(Giocatore::BLU)) {
    CambiaTurno();
    return;
  }
  canTap = false;
  const Giocatore vincitore = IsReVivo(Giocatore::ROSSO) ? Giocatore::ROSSO : Giocatore::BLU;
  Dopo(1, [this, vincitore] { Vittoria(vincitore, 0); });
}

void ControllerScacchi::GiraPezzi(Giocatore direzioneGiocatore) {
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna)
      if (c.pezzoSopra) c.pezzoSopra->Gira(direzioneGiocatore);
}

// ---- the computer ----

void ControllerScacchi::MuoviVerso(Casella* destinazione) {
  // The computer's moves take the same path as a person's, so sounds, captures, castling and
  // promotion need no second version. pezzoMosso must be set beforehand, as it tells which piece
  // to select.
  SelezionaPedina(pezzoMosso ? pezzoMosso->casella : nullptr);
  MuoviPezzoSelezionato(destinazione);
}

// Straight-line distance between squares: (0, 0) to (3, 4) is 5. A missing square gives 0, so with
// no red king all candidates tie and MossaCPU keeps the first.
float ControllerScacchi::PrendiDistanza(const Casella* casellaA, const Casella* casellaB) {
  if (!casellaA || !casellaB) return 0;
  const float dx = static_cast<float>(casellaA->coordinate.x - casellaB->coordinate.x);
  const float dy = static_cast<float>(casellaA->coordinate.y - casellaB->coordinate.y);
  return std::sqrt(dx * dx + dy * dy);
}

// Tries its choices in a fixed order and stops at the first that yields a move: take the king,
// save its own, capture, flee, then a random piece. Each choice leads to one move or to a pass at
// the end.
void ControllerScacchi::MossaCPU() {
  if (vinto || turno != Giocatore::BLU) return;
  auto muovi = [this](PezzoScacchi* pezzo, Casella* destinazione) {
    pezzoMosso = pezzo;
    MuoviVerso(destinazione);
  };
  // Keeps the squares that red doesn't attack, judged on the board as it stands before the move.
  auto sicure = [this](const std::vector<Casella*>& lista) {
    std::vector<Casella*> fuori;
    for (Casella* c : lista)
      if (!IsCasellaSottoAttacco(c, Giocatore::ROSSO)) fuori.push_back(c);
    return fuori;
  };
  Casella* reRosso = PrendiCasellaRe(Giocatore::ROSSO);
  // Take the king.
  if (reRosso && IsCasellaSottoAttacco(reRosso, Giocatore::BLU)) return muovi(pezzoCheAttacca, reRosso);
  // Save the own king.
  if (Casella* reBlu = PrendiCasellaRe(Giocatore::BLU); reBlu && IsCasellaSottoAttacco(reBlu, Giocatore::ROSSO)) {
    // Only moves of the king itself are tried here. If all its squares are attacked, the later
    // choices still get their turn.
    for (Casella* c : reBlu->pezzoSopra->TrovaCaselleDovePossoMuovermi(false))
      if (!IsCasellaSottoAttacco(c, Giocatore::ROSSO)) return muovi(reBlu->pezzoSopra, c);
  }
  // A higher difficoltaCalcolata makes capturing and fleeing more frequent. Captures take the
  // first attacked red piece in board order, without weighing its kind.
  if (engine::Random::value() <= difficoltaCalcolata) {
    // Capture.
    for (PezzoScacchi* rosso : PrendiPezziViviGiocatore(Giocatore::ROSSO))
      if (IsCasellaSottoAttacco(rosso->casella, Giocatore::BLU)) return muovi(pezzoCheAttacca, rosso->casella);
    // Flee.
    for (PezzoScacchi* blu : PrendiPezziViviGiocatore(Giocatore::BLU)) {
      // The first threatened blue piece with a safe square moves; one without is skipped in favour
      // of the next.
      if (!IsCasellaSottoAttacco(blu->casella, Giocatore::ROSSO)) continue;
      const std::vector<Casella*> fuori = sicure(blu->TrovaCaselleDovePossoMuovermi(false));
      if (!fuori.empty())
        return muovi(blu, fuori[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fuori.size())))]);
    }
  }
  // A random piece, towards the red king where it is safe.
  const std::vector<PezzoScacchi*> blu = PrendiPezziViviGiocatore(Giocatore::BLU);
  // A drawn piece may be blocked, so the draw repeats up to a limit. The same piece can come up
  // more than once, hence a bound on tries rather than a walk through the list.
  for (int tentativo = 0; tentativo < kTentativiCPU && !blu.empty(); ++tentativo) {
    PezzoScacchi* pezzo = blu[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(blu.size())))];
    const std::vector<Casella*> lista = pezzo->TrovaCaselleDovePossoMuovermi(false);
    if (lista.empty()) continue;
    const std::vector<Casella*> fuori = sicure(lista);
    if (!fuori.empty()) {
      // Starts from the first safe square and replaces it only with a strictly nearer one, so ties
      // keep the earlier square.
      Casella* migliore = fuori.front();
      for (Casella* c : fuori)
        if (PrendiDistanza(c, reRosso) < PrendiDistanza(migliore, reRosso)) migliore = c;
      return muovi(pezzo, migliore);
    }
    // The piece can move but only onto attacked squares, so it takes one of them rather than stall
    // the game.
    return muovi(pezzo, lista[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lista.size())))]);
  }
  // No draw found a movable piece: the turn is handed on, because without this nothing would
  // schedule another move.
  CambiaTurno();
}

// ---- board ----

Casella* ControllerScacchi::TrovaCasella(engine::Vector2Int coordinate) { return TrovaCasella(coordinate.x, coordinate.y); }

Casella* ControllerScacchi::TrovaCasella(int x, int y) {
  // Off-board coordinates give null instead of a bad index, so callers can step past the edge and
  // test the result.
  if (IsCoordinataFuoriDallaScacchiera({x, y})) return nullptr;
  return &scacchiera[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

Casella* ControllerScacchi::TrovaCasellaAdiacente(const Casella* casella, Direzione2D direzione) {
  if (!casella) return nullptr;
  const engine::Vector2Int passo = Passo(direzione);
  return TrovaCasella(casella->coordinate.x + passo.x, casella->coordinate.y + passo.y);
}

// Asks each piece of the attacking side for its squares and stops at the first that reaches this
// one. That piece is left in pezzoCheAttacca, which MossaCPU uses at once as the capturer. When
// nothing attacks, the field keeps its old value, so it means something only after a true result.
bool ControllerScacchi::IsCasellaSottoAttacco(const Casella* casella, Giocatore giocatoreCheAttacca) {
  if (!casella) return false;
  std::vector<Casella*>& lista = run_.listaAttacco;
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna) {
      PezzoScacchi* p = c.pezzoSopra;
      if (!p || p->giocatore != giocatoreCheAttacca) continue;
      lista.clear();
      p->AggiungiCaselleDovePossoMuovermi(true, lista);
      if (std::find(lista.begin(), lista.end(), casella) != lista.end()) {
        pezzoCheAttacca = p;
        return true;
      }
    }
  return false;
}

bool ControllerScacchi::HaMosse(Giocatore giocatore) {
  // Borrows the same scratch list as IsCasellaSottoAttacco to avoid allocating on every scan. Its
  // content is overwritten for each piece and must not be kept between calls.
  std::vector<Casella*>& lista = run_.listaAttacco;
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna) {
      PezzoScacchi* p = c.pezzoSopra;
      if (!p || p->giocatore != giocatore) continue;
      lista.clear();
      p->AggiungiCaselleDovePossoMuovermi(true, lista);
      if (!lista.empty()) return true;
    }
  return false;
}

// Goes column by column from the left, each from the bottom row up; MossaCPU's captures and
// escapes follow this order. The result is a copy, so moving a piece doesn't disturb a loop over
// it.
std::vector<PezzoScacchi*> ControllerScacchi::PrendiPezziViviGiocatore(Giocatore giocatore) {
  std::vector<PezzoScacchi*> pezzi;
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna)
      if (c.pezzoSopra && c.pezzoSopra->giocatore == giocatore) pezzi.push_back(c.pezzoSopra);
  return pezzi;
}

// Null once the king has been captured, since MossaFinita unlinks it from its square; callers have
// to test for that.
Casella* ControllerScacchi::PrendiCasellaRe(Giocatore giocatore) {
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna)
      if (c.pezzoSopra && c.pezzoSopra->giocatore == giocatore && c.pezzoSopra->tipoPezzo == TipoPezzo::Re) return &c;
  return nullptr;
}

bool ControllerScacchi::IsOnTraversaAvversaria(const PezzoScacchi* pezzo) const {
  if (!pezzo || !pezzo->casella) return false;
  return pezzo->casella->coordinate.y == (pezzo->giocatore == Giocatore::ROSSO ? kLato - 1 : 0);
}

void ControllerScacchi::SvuotaCaselleEnPassant() {
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna) c.enPassant = false;
}

void ControllerScacchi::SvuotaCaselleArrocco() {
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna) {
      // All three fields go together, so no square keeps a rook or a landing place without its
      // castling mark.
      c.arrocco = false;
      c.torreArrocco = nullptr;
      c.casellaDoveLaTorreDeveAndareDopoArrocco = nullptr;
    }
}

bool ControllerScacchi::IsCoordinataFuoriDallaScacchiera(engine::Vector2Int coordinata) {
  return coordinata.x < 0 || coordinata.x >= kLato || coordinata.y < 0 || coordinata.y >= kLato;
}

engine::Vector2Int ControllerScacchi::ClampaCoordinate(engine::Vector2Int coordinate) {
  // Moves each coordinate to the nearest edge on its own: (9, -2) becomes (7, 0).
  return {std::clamp(coordinate.x, 0, kLato - 1), std::clamp(coordinate.y, 0, kLato - 1)};
}

int ControllerScacchi::GetDistanzaCaselle(const Casella* casellaA, const Casella* casellaB, Asse asse) {
  if (!casellaA || !casellaB) return 0;
  // Counts squares along one axis and ignores the other: (1, 1) and (4, 3) are 2 apart on Y and 3
  // otherwise.
  return asse == Asse::Y ? std::abs(casellaA->coordinate.y - casellaB->coordinate.y)
                         : std::abs(casellaA->coordinate.x - casellaB->coordinate.x);
}

void ControllerScacchi::Reflect(engine::Reflector<ControllerScacchi>& r) {
  ENGINE_FIELDS(r, spritePezzi, suonoMangiato, suonoPromosso, suonoSelezionato, suonoMosso, poolPezzi,
                poolEvidenziatori, telecamera, avvertimentoScacco, audioTremolo);
  // Bound by name so that scene events can start the match and deliver taps; the strings must
  // match the names those events use.
  r.Method("GeneraPezzi", &ControllerScacchi::GeneraPezzi).Method("OnTap", &ControllerScacchi::OnTap);
}

}  // namespace Quorvane::Vessaros::Scacchi

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Scacchi::Direzione2D)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Scacchi::ControllerScacchi, Quorvane::Vessaros::ControllerLivello)
