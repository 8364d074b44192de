/*
 * Builds the move list of a chess piece from the controller's board and carries out the changes
 * that placement, promotion, capture and turning make to it. The public list methods create a
 * vector and pass it to the private Aggiungi methods, which only append, so one vector can collect
 * several lists. Most lists merely read the board, but those of pawns and kings also write en
 * passant and castling marks on the squares they offer. Building such a list is therefore part of
 * preparing the move, not a pure query.
 */
#include "Games/Scacchi/PezzoScacchi.h"

#include "Games/Scacchi/ControllerScacchi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Scacchi {

namespace {

constexpr Direzione2D kOrtogonali[] = {Direzione2D::Nord, Direzione2D::Est, Direzione2D::Sud, Direzione2D::Ovest};
constexpr Direzione2D kDiagonali[] = {Direzione2D::NordEst, Direzione2D::SudEst, Direzione2D::SudOvest,
                                      Direzione2D::NordOvest};
constexpr Direzione2D kTutte[] = {Direzione2D::Nord, Direzione2D::NordEst, Direzione2D::Est, Direzione2D::SudEst,
                                  Direzione2D::Sud, Direzione2D::SudOvest, Direzione2D::Ovest, Direzione2D::NordOvest};
constexpr engine::Vector2Int kSaltiCavallo[] = {{1, 2}, {-1, 2}, {2, 1}, {2, -1}, {-1, -2}, {1, -2}, {-2, -1}, {-2, 1}};

}  // namespace

// The object comes from a pool and may have had an earlier life, so both marks are reset here
// along with the kind and owner. A kind without an entry in spritePezzi gets a null picture
// instead of reading past the vector.
void PezzoScacchi::Inizializza(TipoPezzo tipo, Giocatore g, Casella* c, ControllerScacchi* ctrl) {
  tipoPezzo = tipo;
  giocatore = g;
  casella = c;
  controller = engine::Ref<ControllerScacchi>(ctrl);
  maiMosso = true;
  avanzatoDiDueCase = false;
  if (ctrl) {
    const auto indice = static_cast<size_t>(tipo);
    std::shared_ptr<engine::Sprite> figura = indice < ctrl->spritePezzi.size() ? ctrl->spritePezzi[indice] : nullptr;
    if (engine::SpriteRenderer* s = spriteRenderer.get()) {
      s->sprite = figura;
      if (Controller* k = ctrl->controller.get()) s->color = k->PrendiColoreGiocatore(g);
    }
    if (engine::SpriteRenderer* o = spriteRendererOmbra.get()) o->sprite = figura;
  }
  TransizioneExtensionMethod::Appari(&gameObject());
}

// False for a null square and for an empty one, so callers can pass the result of a board lookup
// directly.
bool PezzoScacchi::IsAvversario(const Casella* c) const {
  return c && c->pezzoSopra && c->pezzoSopra->giocatore != giocatore;
}

std::vector<Casella*> PezzoScacchi::TrovaCaselleDovePossoMuovermi(bool attacco) {
  std::vector<Casella*> lista;
  AggiungiCaselleDovePossoMuovermi(attacco, lista);
  return lista;
}

void PezzoScacchi::AggiungiCaselleDovePossoMuovermi(bool attacco, std::vector<Casella*>& lista) {
  switch (tipoPezzo) {
    case TipoPezzo::Pedone:
      AggiungiPedone(lista);
      break;
    case TipoPezzo::Torre:
      // The longest run on an 8 x 8 board is 7 steps, so a reach of 8 means the edge or another
      // piece ends the line, not the count.
      for (Direzione2D d : kOrtogonali) AggiungiInLinea(d, 8, lista);
      break;
    case TipoPezzo::Cavallo:
      AggiungiCavallo(lista);
      break;
    case TipoPezzo::Alfiere:
      for (Direzione2D d : kDiagonali) AggiungiInLinea(d, 8, lista);
      break;
    case TipoPezzo::Regina:
      for (Direzione2D d : kTutte) AggiungiInLinea(d, 8, lista);
      break;
    case TipoPezzo::Re:
      for (Direzione2D d : kTutte) AggiungiInLinea(d, 1, lista);
      // Castling asks whether squares are attacked, and that test builds lists with attacco set.
      // Without this condition two kings could keep asking for each other's lists without end.
      if (!attacco) AggiungiArrocco(lista);
      break;
  }
}

std::vector<Casella*> PezzoScacchi::TrovaCaselleInLinea(Direzione2D direzione, int lunghezzaRaggio) {
  std::vector<Casella*> lista;
  AggiungiInLinea(direzione, lunghezzaRaggio, lista);
  return lista;
}

std::vector<Casella*> PezzoScacchi::TrovaCaselleCavallo() {
  std::vector<Casella*> lista;
  AggiungiCavallo(lista);
  return lista;
}

std::vector<Casella*> PezzoScacchi::TrovaCasellePedone() {
  std::vector<Casella*> lista;
  AggiungiPedone(lista);
  return lista;
}

std::vector<Casella*> PezzoScacchi::TrovaCaselleArrocco() {
  std::vector<Casella*> lista;
  AggiungiArrocco(lista);
  return lista;
}

// Walks square by square from the piece and stops at the first obstacle. A rook on (0, 0) with a
// piece of its own on (0, 3) gets (0, 1) and (0, 2) towards Nord; if that piece were an
// opponent's, (0, 3) would be added too, but nothing behind it.
void PezzoScacchi::AggiungiInLinea(Direzione2D direzione, int lunghezzaRaggio, std::vector<Casella*>& lista) {
  ControllerScacchi* c = controller.get();
  if (!c || !casella) return;
  const Casella* corrente = casella;
  for (int passo = 0; passo < lunghezzaRaggio; ++passo) {
    Casella* prossima = c->TrovaCasellaAdiacente(corrente, direzione);
    if (!prossima) return;
    if (!prossima->IsLibera()) {
      if (prossima->pezzoSopra->giocatore != giocatore) lista.push_back(prossima);
      return;
    }
    lista.push_back(prossima);
    corrente = prossima;
  }
}

void PezzoScacchi::AggiungiCavallo(std::vector<Casella*>& lista) {
  ControllerScacchi* c = controller.get();
  if (!c || !casella) return;
  for (const engine::Vector2Int& salto : kSaltiCavallo) {
    // Jumps ignore what stands between, so only the arrival square is looked up. From (1, 0) just
    // (2, 2), (0, 2) and (3, 1) lie on the board.
    Casella* arrivo = c->TrovaCasella(casella->coordinate.x + salto.x, casella->coordinate.y + salto.y);
    if (arrivo && (arrivo->IsLibera() || arrivo->pezzoSopra->giocatore != giocatore)) lista.push_back(arrivo);
  }
}

void PezzoScacchi::AggiungiPedone(std::vector<Casella*>& lista) {
  ControllerScacchi* c = controller.get();
  if (!c || !casella) return;
  const int x = casella->coordinate.x, y = casella->coordinate.y;
  // Red pawns advance towards higher rows, blue ones towards lower rows; every row below is
  // derived from this sign.
  const int f = giocatore == Giocatore::ROSSO ? 1 : -1;
  // En passant is open only against the piece the opponent moved last, so the chance lapses once
  // that player moves another piece.
  const PezzoScacchi* ultimoAvversario =
      giocatore == Giocatore::ROSSO ? c->ultimoPezzoMossoBlu : c->ultimoPezzoMossoRosso;
  for (int dx : {1, -1}) {
    Casella* diagonale = c->TrovaCasella(x + dx, y + f);
    if (!diagonale) continue;
    if (IsAvversario(diagonale)) {
      lista.push_back(diagonale);
    } else if (diagonale->IsLibera()) {
      const Casella* lato = c->TrovaCasella(x + dx, y);
      // Example: a red pawn on (4, 4) and a blue one that has just gone from (3, 6) to (3, 4).
      // With dx = -1 the free diagonal is (3, 5) and the neighbour is (3, 4), so (3, 5) is
      // offered. Comparing with a non-null neighbour first also ensures ultimoAvversario is not
      // null when its mark is read.
      if (lato && lato->pezzoSopra && lato->pezzoSopra == ultimoAvversario && ultimoAvversario->avanzatoDiDueCase) {
        diagonale->enPassant = true;
        lista.push_back(diagonale);
      }
    }
  }
  Casella* avanti = c->TrovaCasella(x, y + f);
  if (!avanti || !avanti->IsLibera()) return;
  lista.push_back(avanti);
  // Reached only when the square ahead is free, so a pawn cannot jump over a piece: from (4, 1)
  // red needs both (4, 2) and (4, 3) empty.
  if (maiMosso)
    if (Casella* dueAvanti = c->TrovaCasella(x, y + 2 * f); dueAvanti && dueAvanti->IsLibera())
      lista.push_back(dueAvanti);
}

// Offers castling to a king that has never moved and is not attacked where it stands. The row is
// taken from the king itself, so the same columns serve both players.
void PezzoScacchi::AggiungiArrocco(std::vector<Casella*>& lista) {
  ControllerScacchi* c = controller.get();
  if (!c || !casella || !maiMosso) return;
  const Giocatore avversario = MetodiStaticiCorbettoGames::Inverso(giocatore);
  if (c->IsCasellaSottoAttacco(casella, avversario)) return;
  const int y = casella->coordinate.y;
  // Returns the corner piece only if it is a rook of the same owner that has never moved,
  // otherwise null, which rules out that side.
  auto torre = [&](int x) -> PezzoScacchi* {
    Casella* angolo = c->TrovaCasella(x, y);
    PezzoScacchi* p = angolo ? angolo->pezzoSopra : nullptr;
    return p && p->tipoPezzo == TipoPezzo::Torre && p->giocatore == giocatore && p->maiMosso ? p : nullptr;
  };
  // Checks that all columns are empty before running any attack test, since each of those has to
  // look at the opponent's moves. The lookups need no null check because the columns passed are 1
  // to 6 on the king's own row.
  auto libereESicure = [&](std::initializer_list<int> colonne) {
    for (int x : colonne)
      if (!c->TrovaCasella(x, y)->IsLibera()) return false;
    for (int x : colonne)
      if (c->IsCasellaSottoAttacco(c->TrovaCasella(x, y), avversario)) return false;
    return true;
  };
  // The arrival square records which rook goes along and where it lands, so the square alone
  // describes the whole castling move.
  auto concedi = [&](int xRe, PezzoScacchi* t, int xTorre) {
    Casella* arrivo = c->TrovaCasella(xRe, y);
    arrivo->arrocco = true;
    arrivo->torreArrocco = t;
    arrivo->casellaDoveLaTorreDeveAndareDopoArrocco = c->TrovaCasella(xTorre, y);
    lista.push_back(arrivo);
  };
  // Towards column 7 the king lands on 6 and the rook on 5; towards column 0 they land on 2 and 3.
  // Column 1 must be empty as well, because the rook passes over it.
  if (PezzoScacchi* t = torre(7); t && libereESicure({6, 5})) concedi(6, t, 5);
  if (PezzoScacchi* t = torre(0); t && libereESicure({1, 2, 3})) concedi(2, t, 3);
}

// Changing the kind is enough for the next list to be a queen's. Only the pictures are replaced;
// the owner's tint stays as Inizializza set it.
void PezzoScacchi::Promuovi() {
  tipoPezzo = TipoPezzo::Regina;
  if (ControllerScacchi* c = controller.get()) {
    const auto indice = static_cast<size_t>(TipoPezzo::Regina);
    if (indice < c->spritePezzi.size()) {
      if (engine::SpriteRenderer* s = spriteRenderer.get()) s->sprite = c->spritePezzi[indice];
      if (engine::SpriteRenderer* o = spriteRendererOmbra.get()) o->sprite = c->spritePezzi[indice];
    }
    AudioManagerExtensionMethod::Play(c->suonoPromosso);
  }
  PeltoTween::Punch(&gameObject(), 1.2f, 1.0f, 0.3f);
}

void PezzoScacchi::Muori() {
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, transform().position(), engine::Vector3::back(),
                                       engine::Vector3::up(), engine::Color::black(), 0.2f, 100);
  ControllerScacchi* c = controller.get();
  if (c) AudioManagerExtensionMethod::Play(c->suonoMangiato);
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
  if (!c) return;
  // A reference to the owner's own counter, so the decrement changes the controller's field and
  // Punto receives the count after the loss, for instance 15 after the first capture.
  int& rimasti = giocatore == Giocatore::ROSSO ? c->numeroPezziRossi : c->numeroPezziBlu;
  --rimasti;
  if (Controller* k = c->controller.get()) k->Punto(giocatore, rimasti, true);
}

// The picture turns to 0 degrees for red and 180 for blue, while the shadow slides to the opposite
// local x: with the default offset, -0.1 for red and 0.1 for blue.
void PezzoScacchi::Gira(Giocatore direzioneGiocatore) {
  const bool rosso = direzioneGiocatore == Giocatore::ROSSO;
  if (engine::SpriteRenderer* s = spriteRenderer.get())
    PeltoTween::RuotaZ(&s->gameObject(), rosso ? 0.0f : 180.0f, tempoGira)->SetOwner(this);
  if (engine::SpriteRenderer* o = spriteRendererOmbra.get())
    PeltoTween::MuoviX(&o->gameObject(), rosso ? -spostamentoOmbra : spostamentoOmbra, tempoGira)
        ->SetLocalCoordinate()
        ->SetOwner(this);
}

void PezzoScacchi::Reflect(engine::Reflector<PezzoScacchi>& r) {
  // The square, the controller and the two-step mark are not listed here; they get their values at
  // run time, through Inizializza and the moves.
  ENGINE_FIELDS(r, spriteRenderer, spriteRendererOmbra, tempoGira, spostamentoOmbra, giocatore, tipoPezzo, maiMosso);
  r.Limit(&PezzoScacchi::tempoGira, 0, 10).Limit(&PezzoScacchi::spostamentoOmbra, -1, 1);
}

}  // namespace Quorvane::Vessaros::Scacchi

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Scacchi::PezzoScacchi::TipoPezzo)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Scacchi::PezzoScacchi, engine::Component)
