/*
 * Runs checkers as a loop of turns over `scacchiera`, which alone records where the pieces stand.
 * GeneraPezzi fills the board and enters CambiaTurno; IniziaTurno then lists the pieces that may
 * be chosen, and a tap or the delayed MossaCPU goes through SelezionaPezzo to MuoviPezzo. That
 * either continues a capture chain or calls FineTurno, which declares a winner or schedules the
 * next CambiaTurno. `listaCaselleEvidenziate` holds plain pointers into the board, so the board
 * must not be resized once Awake has built it. `canTap` and `statoDelGioco` together decide which
 * taps count.
 */
#include "Games/Dama/ControllerDama.h"

#include <algorithm>
#include <string>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Dama {

namespace {

using engine::Vector2Int;

// Red advances towards higher rows and blue towards lower ones, so the sign of y is what makes a
// man's step forward.
constexpr Vector2Int kAvantiRosso[] = {{1, 1}, {-1, 1}};
constexpr Vector2Int kAvantiBlu[] = {{1, -1}, {-1, -1}};
constexpr Vector2Int kTutte[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The directions in which a piece moves and captures, in the order they are tried.
std::vector<Vector2Int> Direzioni(const PezzoDama& p) {
  if (p.isKing) return {std::begin(kTutte), std::end(kTutte)};
  if (p.giocatore == Giocatore::ROSSO) return {std::begin(kAvantiRosso), std::end(kAvantiRosso)};
  return {std::begin(kAvantiBlu), std::end(kAvantiBlu)};
}

// The row on which a man of that player is crowned.
int RigaPromozione(Giocatore g) { return g == Giocatore::ROSSO ? ControllerDama::kLato - 1 : 0; }

}  // namespace

// The order matters: each pool and its prefab are tested before anything is read through them.
std::string ControllerDama::ErroreTemplate() const {
  const int tuttiIPezzi = 2 * kPezziIniziali;
  if (!poolPezzi || !poolPezzi->prefab) return "poolPezzi needs a piece template";
  if (!poolPezzi->prefab->GetComponent<PezzoDama>()) return "poolPezzi's template needs a PezzoDama";
  // All 24 pieces stand on the board at the start, so a pool that cannot grow must hold that many
  // from the outset.
  if (!poolPezzi->canExpand && poolPezzi->numeroOggetti < tuttiIPezzi)
    return "poolPezzi needs room for " + std::to_string(tuttiIPezzi) + " pieces, has " +
           std::to_string(poolPezzi->numeroOggetti);
  if (!poolEvidenziatori || !poolEvidenziatori->prefab) return "poolEvidenziatori needs a marker template";
  // A king has up to four destinations, all highlighted at once.
  if (!poolEvidenziatori->canExpand && poolEvidenziatori->numeroOggetti < 4)
    return "poolEvidenziatori needs room for 4 markers, has " + std::to_string(poolEvidenziatori->numeroOggetti);
  if (suonoMosso.empty()) return "suonoMosso needs at least one clip";
  return {};
}

void ControllerDama::Awake() {
  // A refused template stops here with `scacchiera` still empty, which makes TrovaCasella return
  // none for every coordinate.
  if (RifiutaTemplate("ControllerDama", ErroreTemplate())) return;
  ControllerLivello::Awake();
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
  if (!telecamera) telecamera = engine::Ref<engine::Camera>(engine::Camera::main());
  listaCaselleEvidenziate.clear();
  listaPezziEligible.clear();
  // Eight empty columns come first, then each gets its squares in row order, so that [x][y]
  // matches the coordinate stored in the square.
  scacchiera.assign(kLato, std::vector<Casella>{});
  for (int x = 0; x < kLato; ++x)
    for (int y = 0; y < kLato; ++y) scacchiera[static_cast<size_t>(x)].emplace_back(Vector2Int{x, y});
  if (c) {
    c->Punto(Giocatore::ROSSO, numeroPezziRossi, true);
    c->Punto(Giocatore::BLU, numeroPezziBlu, true);
  }
}

void ControllerDama::Dopo(float secondi, std::function<void()> azione) {
  PeltoTween::DelayedCall(&gameObject(), std::move(azione), secondi)->SetOwner(this);
}

// Recomputed rather than simply set to true, so a turn that starts after a win leaves taps off.
void ControllerDama::AbilitaTocchi() { canTap = inizializzato && !vinto; }

// ---- board ----

bool ControllerDama::IsCoordinataFuoriDallaScacchiera(Vector2Int c) {
  return c.x < 0 || c.y < 0 || c.x >= kLato || c.y >= kLato;
}

// The size test covers a board that Awake has not built, where indexing would run past the end.
bool ControllerDama::ControllaSeCasellaEsiste(Vector2Int c) const {
  return !IsCoordinataFuoriDallaScacchiera(c) && static_cast<int>(scacchiera.size()) == kLato;
}

Casella* ControllerDama::TrovaCasella(Vector2Int c) {
  if (!ControllaSeCasellaEsiste(c)) return nullptr;
  return &scacchiera[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)];
}

// Takes any offset, so the same call finds the neighbour (1, 1) and the landing square (2, 2). A
// null start gives none, as does a result off the board.
Casella* ControllerDama::Diagonale(const Casella* casella, Vector2Int offset) {
  if (!casella) return nullptr;
  return TrovaCasella({casella->coordinate.x + offset.x, casella->coordinate.y + offset.y});
}

// A piece does not know its square, so this searches all 64. The answer follows the board, which
// changes at once, and not the picture, which may still be sliding.
Casella* ControllerDama::PrendiCasella(const PezzoDama* pezzo) {
  if (!pezzo) return nullptr;
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna)
      if (c.pezzoSopra.get() == pezzo) return &c;
  return nullptr;
}

std::vector<PezzoDama*> ControllerDama::PrendiTuttiPezzi() {
  std::vector<PezzoDama*> pezzi;
  for (auto& colonna : scacchiera)
    for (Casella& c : colonna)
      if (PezzoDama* p = c.pezzoSopra.get()) pezzi.push_back(p);
  return pezzi;
}

std::vector<PezzoDama*> ControllerDama::PrendiPezziGiocatore(Giocatore giocatore) {
  std::vector<PezzoDama*> pezzi = PrendiTuttiPezzi();
  std::erase_if(pezzi, [giocatore](const PezzoDama* p) { return p->giocatore != giocatore; });
  return pezzi;
}

// A null piece is never eligible, which is how a tap on an empty square gets refused.
bool ControllerDama::ControllaSePezzoEligible(const PezzoDama* pezzo) const {
  return pezzo && std::any_of(listaPezziEligible.begin(), listaPezziEligible.end(),
                              [pezzo](const engine::Ref<PezzoDama>& r) { return r.get() == pezzo; });
}

Casella* ControllerDama::CasellaInMezzo(const Casella* casella1, const Casella* casella2) {
  if (!casella1 || !casella2) return nullptr;
  const Vector2Int v{casella2->coordinate.x - casella1->coordinate.x, casella2->coordinate.y - casella1->coordinate.y};
  // A simple step such as (1, 1) measures about 1.41 and jumps nothing; a capture such as (2, 2)
  // measures about 2.83.
  if (v.magnitude() <= 1.5f) return nullptr;
  // From (2, 2) to (4, 4) the offset halves to (1, 1), giving (3, 3). Capture offsets are 2 or -2,
  // so the division is exact.
  return TrovaCasella({casella1->coordinate.x + v.x / 2, casella1->coordinate.y + v.y / 2});
}

void ControllerDama::EvidenziaCaselle(const std::vector<Casella*>& listaCaselleDaEvidenziare) {
  PoolSystem* pool = poolEvidenziatori.get();
  if (!pool) return;
  for (const Casella* c : listaCaselleDaEvidenziare)
    if (c) pool->Instantiate(c->GetPosition());
}

// Only the markers go: `listaCaselleEvidenziate` keeps its old squares, and it is the state that
// stops OnTap from using them.
void ControllerDama::RimuoviCaselleEvidenziate() {
  if (PoolSystem* pool = poolEvidenziatori.get()) pool->DisattivaTutti();
}

void ControllerDama::RimuoviSegnaliniObbligatori() {
  for (PezzoDama* p : PrendiTuttiPezzi()) p->RimuoviSelezioneObbligatoria();
}

void ControllerDama::SegnaPedinaComeObbligatoria(PezzoDama* pezzo) {
  if (pezzo) pezzo->SegnaComeObbligatorio();
}

// ---- the game ----

void ControllerDama::GeneraPezzi() {
  // Once per game: a second call would stack pieces on the board.
  if (!TemplateAccettato() || !PrendiTuttiPezzi().empty()) return;
  PoolSystem* pool = poolPezzi.get();
  int rossi = 0, blu = 0;
  for (int y = 0; y < kLato; ++y) {
    // Red fills rows 0 to 2 and blue rows 5 to 7. Starting x at y % 2 gives columns 0, 2, 4, 6 on
    // even rows and 1, 3, 5, 7 on odd ones: four per row, twelve per player.
    const bool rossa = y <= 2;
    if (!rossa && y < kLato - 3) continue;
    for (int x = y % 2; x < kLato; x += 2) {
      Casella* casella = TrovaCasella({x, y});
      const engine::Vector3 rotazione{0, 0, rossa ? 0.0f : 180.0f};  // blue's crowns face blue
      engine::GameObject* g = pool->Instantiate(casella->GetPosition(), rotazione);
      PezzoDama* p = g ? g->GetComponent<PezzoDama>() : nullptr;
      if (!p) continue;
      casella->pezzoSopra = p;
      p->Inizializza(rossa ? Giocatore::ROSSO : Giocatore::BLU, this);
      ++(rossa ? rossi : blu);
    }
  }
  // Counts the pieces really placed, since one the pool could not supply is skipped; FineTurno
  // relies on these totals reaching zero.
  numeroPezziRossi = rossi;
  numeroPezziBlu = blu;
  // CambiaTurno flips the turn before starting it, so blue is stored here to let red begin.
  if (CPU) turno = Giocatore::BLU;
  else turno = engine::Random::value() > 0.5f ? Giocatore::BLU : Giocatore::ROSSO;
  CambiaTurno();
}

void ControllerDama::CambiaTurno() {
  turno = MetodiStaticiCorbettoGames::Inverso(turno);
  Controller* c = controller.get();
  if (engine::Camera* cam = telecamera.get(); cam && c) {
    // A tint still running from the last turn is cancelled, or two tweens would write the
    // background colour together. The new one starts from the colour reached so far.
    if (run_.tweenColore) run_.tweenColore->Cancella();
    run_.tweenColore =
        TingiSfondoTelecamera(cam, cam->backgroundColor, turno == Giocatore::BLU ? c->coloreBlu : c->coloreRosso, 0.2f);
  }
  if (c) c->Turno(turno);
  CambiaStato(StatoDelGioco::Scelta);
  IniziaTurno();
}

// Builds the list of choosable pieces in two passes: those that can capture, and only if there are
// none, those that can step. With five movable pieces of which one can capture, the list holds
// that one alone.
void ControllerDama::IniziaTurno() {
  const std::vector<PezzoDama*> tutti = PrendiTuttiPezzi();
  // Both players' flags are cleared, because the last move and the check in FineTurno left results
  // on them.
  for (PezzoDama* p : tutti) p->puoMangiare = p->puoMuoversi = false;
  listaPezziEligible.clear();
  const std::vector<PezzoDama*> propri = PrendiPezziGiocatore(turno);
  for (PezzoDama* p : propri) {
    PrendiCaselleInCuiPuoMuoversi(p);
    if (p->puoMangiare) listaPezziEligible.emplace_back(p);
  }
  if (listaPezziEligible.empty())
    for (PezzoDama* p : propri)
      if (p->puoMuoversi) listaPezziEligible.emplace_back(p);
  for (const auto& r : listaPezziEligible)
    if (PezzoDama* p = r.get(); p && p->puoMangiare) SegnaPedinaComeObbligatoria(p);
  // Taps are not enabled for the computer's turn; they stay off since MuoviPezzo closed them.
  if (CPU && turno == Giocatore::BLU) Dopo(1, [this] { MossaCPU(); });
  else AbilitaTocchi();
}

// Looks for captures first and returns them alone if there are any, so simple steps are computed
// only without captures. For a red man on (2, 2) with a blue piece on (3, 3) and (4, 4) empty, the
// result is just (4, 4), even if (1, 3) is free. The flags on the piece are overwritten at each
// call.
std::vector<Casella*> ControllerDama::PrendiCaselleInCuiPuoMuoversi(PezzoDama* pezzo) {
  std::vector<Casella*> destinazioni;
  if (!pezzo) return destinazioni;
  pezzo->puoMangiare = pezzo->puoMuoversi = false;
  const Casella* da = PrendiCasella(pezzo);
  if (!da) return destinazioni;
  const std::vector<Vector2Int> direzioni = Direzioni(*pezzo);
  for (const Vector2Int d : direzioni) {
    const Casella* vicina = Diagonale(da, d);
    Casella* oltre = Diagonale(da, {2 * d.x, 2 * d.y});
    if (!vicina || !oltre || !oltre->IsLibera() || !vicina->IsOccupata()) continue;
    // An own piece next door blocks that direction: it can be neither jumped nor, in the second
    // loop, stepped onto.
    if (vicina->pezzoSopra->giocatore != pezzo->giocatore) destinazioni.push_back(oltre);
  }
  if (!destinazioni.empty()) {
    pezzo->puoMangiare = pezzo->puoMuoversi = true;
    return destinazioni;
  }
  for (const Vector2Int d : direzioni)
    if (Casella* vicina = Diagonale(da, d); vicina && vicina->IsLibera()) destinazioni.push_back(vicina);
  pezzo->puoMuoversi = !destinazioni.empty();
  return destinazioni;
}

void ControllerDama::OnTap(Tocco* tocco) {
  if (!canTap || !tocco) return;
  const engine::Vector3 w = tocco->posizioneWorld;
  // Rounding down keeps squares aligned with the world: (3.7, 2.2) is square (3, 2), while x =
  // -0.3 becomes -1 and falls off the board instead of landing in column 0.
  Casella* casella = TrovaCasella(Vector2Int::FloorToInt({w.x, w.y}));
  if (!casella) return;
  const bool evidenziata = std::find(listaCaselleEvidenziate.begin(), listaCaselleEvidenziate.end(), casella) !=
                           listaCaselleEvidenziate.end();
  switch (statoDelGioco) {
    case StatoDelGioco::Scelta:
      SelezionaPezzo(casella->pezzoSopra.get());
      break;
    case StatoDelGioco::PedinaInMano:
      if (evidenziata) {
        MuoviPezzo(pezzoSelezionato.get(), casella);
      } else {
        // The old markers must go before a new selection, as SelezionaPezzo only adds markers.
        // Tapping something that cannot be chosen drops the selection.
        RimuoviCaselleEvidenziate();
        if (!SelezionaPezzo(casella->pezzoSopra.get())) CambiaStato(StatoDelGioco::Scelta);
      }
      break;
    case StatoDelGioco::SceltaCatena:
      // Other taps are ignored here, so the player can neither switch piece nor leave the chain.
      if (evidenziata) MuoviPezzo(pezzoSelezionato.get(), casella);
      break;
    case StatoDelGioco::Mosso:
      break;
  }
}

// Shared by taps and the computer. A refused piece leaves state, markers and the previous
// selection as they were.
bool ControllerDama::SelezionaPezzo(PezzoDama* pezzoToccato) {
  if (!ControllaSePezzoEligible(pezzoToccato)) return false;
  AudioManagerExtensionMethod::Play(suonoSelezionato, 1, 0, 1, 0, false, true);
  PeltoTween::Punch(&pezzoToccato->gameObject(), 1.2f, 1.0f, 0.15f)->SetOwner(this);
  listaCaselleEvidenziate = PrendiCaselleInCuiPuoMuoversi(pezzoToccato);
  EvidenziaCaselle(listaCaselleEvidenziate);
  CambiaStato(StatoDelGioco::PedinaInMano);
  // OnTap moves this piece, also for the later jumps of a chain, which do not select again.
  pezzoSelezionato = pezzoToccato;
  return true;
}

// Updates the board immediately and lets the picture catch up, then decides whether the same piece
// jumps again or the turn ends.
void ControllerDama::MuoviPezzo(PezzoDama* pezzoDaMuovere, Casella* casellaDestinazione) {
  // A move that cannot be made changes nothing, input included.
  Casella* origine = PrendiCasella(pezzoDaMuovere);
  if (!origine || !casellaDestinazione || casellaDestinazione->IsOccupata()) return;
  // Closes input until AbilitaTocchi reopens it, for the next jump of a chain or the next human
  // turn.
  canTap = false;
  haMangiato = false;
  Casella* saltata = CasellaInMezzo(origine, casellaDestinazione);
  AudioManagerExtensionMethod::Play(suonoMosso, 1, 0, 1, 3, false, false);
  if (saltata) {
    AudioManagerExtensionMethod::Play(suonoMangiato, 1, 0, 1, 3, false, false);
    if (PezzoDama* vittima = saltata->pezzoSopra.get()) UccidiPezzo(vittima);
    haMangiato = true;
  }
  // The board must be up to date, victim removed included, before the destinations are computed
  // again below; they are searched from the piece's new square.
  origine->Svuota();
  casellaDestinazione->pezzoSopra = pezzoDaMuovere;
  engine::GameObject* oggetto = &pezzoDaMuovere->gameObject();
  // A chain's next jump may come before the last slide has ended: it goes on from where it is.
  PeltoTween::Cancella(oggetto, Tween::TipoTween::Muovi);
  engine::Vector3 arrivo = casellaDestinazione->GetPosition();
  // Squares lie at z 0, so the piece's own depth is kept to leave its drawing depth unchanged by
  // the slide.
  arrivo.z = oggetto->transform().position().z;
  PeltoTween::Muovi(oggetto, arrivo, 0.4f)->SetCurvaAnimazione(TipoCurvaAnimazione::Logaritmica)->SetOwner(this);
  RimuoviCaselleEvidenziate();
  RimuoviSegnaliniObbligatori();
  listaCaselleEvidenziate = PrendiCaselleInCuiPuoMuoversi(pezzoDaMuovere);

  // Both conditions are needed: a simple step that ends next to a capturable piece does not earn a
  // jump.
  if (haMangiato && pezzoDaMuovere->puoMangiare) {
    if (CPU && turno == Giocatore::BLU) {
      engine::Ref<PezzoDama> ref(pezzoDaMuovere);
      Dopo(0.8f, [this, ref] {
        PezzoDama* p = ref.get();
        // The piece is looked up again when the delay ends, and the chain stops if it is gone.
        if (!p || listaCaselleEvidenziate.empty()) return;
        const int i = engine::Random::Range(0, static_cast<int>(listaCaselleEvidenziate.size()));
        MuoviPezzo(p, listaCaselleEvidenziate[static_cast<size_t>(i)]);
      });
    } else {
      AbilitaTocchi();
      EvidenziaCaselle(listaCaselleEvidenziate);
      CambiaStato(StatoDelGioco::SceltaCatena);
    }
    // The turn stays with the same player, and crowning is left to the end of the chain.
    return;
  }
  // Red is crowned on row 7, blue on row 0. A man there has no square ahead, so its chain has
  // ended; crowning after that test keeps the new king from jumping backwards in the same turn.
  if (!pezzoDaMuovere->isKing && casellaDestinazione->coordinate.y == RigaPromozione(pezzoDaMuovere->giocatore))
    PromuoviPezzo(pezzoDaMuovere);
  FineTurno();
}

void ControllerDama::UccidiPezzo(PezzoDama* pezzo) {
  if (!pezzo) return;
  const bool rosso = pezzo->giocatore == Giocatore::ROSSO;
  // A reference, so the decrement reaches the owner's own counter; the score shown is the number
  // of pieces left.
  int& rimasti = rosso ? numeroPezziRossi : numeroPezziBlu;
  --rimasti;
  if (Controller* c = controller.get()) c->Punto(pezzo->giocatore, rimasti, true);
  // The square is emptied here because Muori acts only on the object, and a piece left on the
  // board would still block and be capturable.
  if (Casella* casella = PrendiCasella(pezzo)) casella->Svuota();
  pezzo->Muori();
}

void ControllerDama::PromuoviPezzo(PezzoDama* pezzo) {
  if (!pezzo) return;
  AudioManagerExtensionMethod::Play(suonoPromosso, 1, 0, 1, 0, false, true);
  pezzo->Promuovi();
}

// Tests for a win before handing over: first a player without pieces, then an opponent without a
// move. The opponent's moves are computed on the board as this move left it.
void ControllerDama::FineTurno() {
  RimuoviSegnaliniObbligatori();
  RimuoviCaselleEvidenziate();
  CambiaStato(StatoDelGioco::Mosso);
  if (numeroPezziRossi <= 0) {
    Vittoria(Giocatore::BLU, 1);
    return;
  }
  if (numeroPezziBlu <= 0) {
    Vittoria(Giocatore::ROSSO, 1);
    return;
  }
  bool puoMuovere = false;
  for (PezzoDama* p : PrendiPezziGiocatore(MetodiStaticiCorbettoGames::Inverso(turno)))
    if (!PrendiCaselleInCuiPuoMuoversi(p).empty()) puoMuovere = true;
  // The 0.8 seconds outlast the 0.4 second slide, so the piece has arrived when the turn changes.
  if (puoMuovere) Dopo(0.8f, [this] { CambiaTurno(); });
  else Vittoria(turno, 1);
}

// Uses the same selection and move methods as a human turn, without passing through OnTap or
// `canTap`.
void ControllerDama::MossaCPU() {
  if (vinto || listaPezziEligible.empty()) return;
  const int n = static_cast<int>(listaPezziEligible.size());
  PezzoDama* scelta = listaPezziEligible[static_cast<size_t>(engine::Random::Range(0, n))].get();
  // Row 7 is blue's own edge, so a piece there is drawn again, once. With four eligible pieces and
  // one on that row, it is kept in 1 case out of 16.
  if (const Casella* c = PrendiCasella(scelta); c && c->coordinate.y == kLato - 1)
    scelta = listaPezziEligible[static_cast<size_t>(engine::Random::Range(0, n))].get();
  // Each man on row 1 takes over the choice with a chance of `difficoltaCalcolata`, and the last
  // to succeed wins. When captures are compulsory this changes nothing: a jump from row 1 would
  // land on row -1, so no such man is in the list.
  for (const auto& r : listaPezziEligible) {
    PezzoDama* p = r.get();
    const float v = engine::Random::value();
    const Casella* c = PrendiCasella(p);
    if (v < difficoltaCalcolata && p && !p->isKing && c && c->coordinate.y == 1) scelta = p;
  }
  // SelezionaPezzo also fills the destination list that the draw below uses, so it has to come
  // first.
  if (!SelezionaPezzo(scelta) || listaCaselleEvidenziate.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(listaCaselleEvidenziate.size()));
  MuoviPezzo(scelta, listaCaselleEvidenziate[static_cast<size_t>(i)]);
}

void ControllerDama::Reflect(engine::Reflector<ControllerDama>& r) {
  ENGINE_FIELDS(r, poolEvidenziatori, poolPezzi, suonoMangiato, suonoMosso, suonoSelezionato, suonoPromosso,
                telecamera);
  // The template calls these two by name, so the strings must match what it contains.
  r.Method("GeneraPezzi", &ControllerDama::GeneraPezzi).Method("OnTap", &ControllerDama::OnTap);
}

}  // namespace Quorvane::Vessaros::Dama

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Dama::StatoDelGioco)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Dama::ControllerDama, Quorvane::Vessaros::ControllerLivello)
