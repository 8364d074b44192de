// The money tug played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the origin at the centre). Fingers belong to nobody: ids 0 and 2 play as
// red, 1 and 3 as blue. Red's safe stands at (0, -7.6), blue's at (0, 7.6); the computer pulls
// toward (0, 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Rubasoldi/BanconotaStrappata.h"
#include "Games/Rubasoldi/Cassaforte.h"
#include "Games/Rubasoldi/ControllerRubasoldi.h"
#include "Games/Rubasoldi/RampinoRubasoldi.h"
#include "Games/Rubasoldi/Trascinabile.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Rubasoldi;

namespace {

// Turns table units into screen pixels for the scripted fingers and drops z. Red's safe at (0,
// -7.6) becomes (360, 640 - 486.4) = (360, 153.6), and the screen covers y from -10 to 10.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// Most tests here follow one order: Avvia opens the game, AttendiInizio waits out the countdown,
// FermaRifornimento stops the supply, and Pezzo then puts known money on the table. Stopping the
// supply first matters, because a piece arriving by itself would change the count, the contacts
// and the claws the test is measuring.
class RubasoldiTest : public ShellTest {
 protected:
  // Hides the base class's Avvia, so the qualified call inside is needed to reach it. The
  // controller is read from the scene that is active once the game has opened. Null means the game
  // did not open or its root has no controller, so callers assert on the pointer before using it.
  ControllerRubasoldi* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("27_RUBASOLDI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerRubasoldi>() : nullptr;
  }
  // Both conditions are needed before money may be placed and grabbed: the claws exist some time
  // before canTap turns true, as the supply test relies on. Gives up after 5 s and returns false.
  bool AttendiInizio(const ControllerRubasoldi& k) {
    return h.RunUntil([&] { return k.canTap && !k.rampini.empty(); }, 5);
  }
  // No money comes by itself any more (the tests place their own).
  static void FermaRifornimento(ControllerRubasoldi& k) { k.sogliaSpawn = 1e9f; }
  // A piece of money on the table at `dove`, as the supply makes one, active at once.
  static Trascinabile* Pezzo(ControllerRubasoldi& k, engine::Vector3 dove, bool banconota = false) {
    engine::GameObject* modello = banconota ? k.prefabBanconota.get() : k.prefabMoneta.get();
    // The parent has to be containerSoldi, because Pezzi and Trascina look for money among that
    // object's children.
    engine::GameObject* g = engine::Instantiate(*modello, dove, engine::Quaternion::identity(), &k.containerSoldi->transform());
    // Counted by hand because no supply made this piece. Banking or tearing it takes one off
    // moneteInGioco, so without this line the count would end below its true value. A test that
    // removes a piece itself must also take the one back.
    ++k.moneteInGioco;
    g->SetActive(true);
    Trascinabile* t = g->GetComponent<Trascinabile>();
    t->direzione = dove;  // no drift: it stays where it was put until pulled
    return t;
  }
  static engine::Vector3 Dove(const Trascinabile& t) { return t.transform().position(); }
  // Counts the pool's claws that are switched on, each bool adding 0 or 1. Every pull, by finger
  // or by computer, holds one, so 0 means that all have been returned.
  int Attivi(const ControllerRubasoldi& k) const {
    int n = 0;
    for (const auto& g : k.poolRampini->oggettiPool) n += g->activeSelf();
    return n;
  }
  // Counts the pieces really lying on the table, independently of moneteInGioco. A banked piece
  // stays active while it slides into the safe, so inCassaforte has to be tested as well.
  static int Pezzi(const ControllerRubasoldi& k) {
    int n = 0;
    for (const Trascinabile* t : k.containerSoldi->GetComponentsInChildren<Trascinabile>(false)) n += !t->inCassaforte;
    return n;
  }

  // A finger that takes free money and drags it into the safe of `g`, one piece after another.
  struct Trascinatore {
    int dito = 0;
    engine::Ref<Trascinabile> pezzo;
    // The finger's place in table units, not the piece's. The piece trails behind the finger, so
    // stepping from the piece's own position would slow the drag down.
    engine::Vector3 punto;
  };
  // Does one thing per call and is meant to be called again and again from RunUntil: lift the
  // finger if the piece is finished, else move one step toward the safe, else take a new piece.
  // The safe alone depends on `g`; the finger id comes from `st`.
  void Trascina(ControllerRubasoldi& k, Giocatore g, Trascinatore& st) {
    const engine::Vector3 cassa = (g == Giocatore::ROSSO ? k.cassaforteRossa : k.cassaforteBlu)->transform().position();
    Trascinabile* p = st.pezzo.get();
    if (p) {
      // The piece is finished when it was switched off (torn or gone), banked, or has lost its
      // finger through contact with another piece. The finger must go up before the next call can
      // put it down on other money.
      if (!p->gameObject().activeSelf() || p->inCassaforte || p->listaTocchiSuOggetto.empty()) {
        h.FingerUp(st.dito);
        st.pezzo = {};
        return;
      }
      const engine::Vector3 verso = cassa - st.punto;
      // The step is at most 0.3 units and never longer than what is left, so the finger stops on
      // the safe instead of swinging across it. From the centre, 7.6 units take 25 full steps and
      // a last one of 0.1.
      st.punto = st.punto + verso.normalized() * std::min(0.3f, verso.magnitude());
      h.FingerMove(st.dito, Pixel(st.punto));
      return;
    }
    for (Trascinabile* t : k.containerSoldi->GetComponentsInChildren<Trascinabile>(false)) {
      // Money under any pull is passed over, including a computer's claw, since Tiri counts both
      // kinds. Joining a claw on a banknote would tear it and score nothing. If no piece is free
      // the call does nothing and the finger stays up.
      if (t->inCassaforte || t->Tiri() > 0) continue;
      st.pezzo = t;
      st.punto = Dove(*t);
      h.FingerDown(st.dito, Pixel(st.punto));
      return;
    }
  }
};

// Plays two whole games in one shell, so the second also shows that the first left nothing behind.
TEST_F(RubasoldiTest, RedAndBlueEachWinByDraggingTheMoneyHome) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red drags" : "blue drags");
    // Seeded inside the loop, so both games start from the same random sequence and differ only in
    // the safe the money is dragged to.
    engine::Random::InitState(7);
    ControllerRubasoldi* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    Trascinatore st;
    st.dito = vincitore == Giocatore::ROSSO ? 0 : 1;
    ASSERT_TRUE(h.RunUntil([&] {
      Trascina(*k, vincitore, st);
      return static_cast<bool>(k->vinto);
    }, 120)) << Registro();
    // The winning piece ends the wait before Trascina can run its release branch, so the finger
    // may still be down and has to be lifted before the next game.
    if (st.pezzo) h.FingerUp(st.dito);
    EXPECT_GE(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    // The loser's score is exactly 0 because a safe scores for its owner, and no piece was dragged
    // to the other one.
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<Trascinabile>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<RampinoRubasoldi>(true).empty());
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(RubasoldiTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  // Seeded once, before the loop: the three games draw from one running sequence, so a change in
  // the first also changes what the later ones get.
  engine::Random::InitState(5);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerRubasoldi* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    Trascinatore st;
    ASSERT_TRUE(h.RunUntil([&] {
      Trascina(*k, Giocatore::ROSSO, st);
      return static_cast<bool>(k->vinto);
    }, 200)) << Registro();
    if (st.pezzo) h.FingerUp(0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // Either winner is accepted. The finger drags for red while the computer pulls for blue, and
    // the test is about reaching a decided end at each setting, not about who is stronger.
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// Two fingers go down in the same frame on different pieces. Each must be matched with the piece
// under it, and neither pull may leak into the other.
TEST_F(RubasoldiTest, RedAndBlueFingersInOneFrameEachPullTheirOwnPiece) {
  ControllerRubasoldi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  Trascinabile* a = Pezzo(*k, {-2, -1, 0});
  Trascinabile* b = Pezzo(*k, {2, 1, 0});
  h.Step();
  h.FingerDown(0, Pixel(Dove(*a)));
  h.FingerDown(1, Pixel(Dove(*b)));
  h.Step();
  ASSERT_EQ(a->listaTocchiSuOggetto.size(), 1u);
  ASSERT_EQ(b->listaTocchiSuOggetto.size(), 1u);
  EXPECT_EQ(Attivi(*k), 2) << "a claw each";
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 0.3 move each finger 3 units: red from y = -1 to -4, blue from 1 to 4. The half
    // second afterwards lets the trailing pieces catch up before they are measured.
    h.FingerMove(0, Pixel({-2, -1.0f - 0.3f * static_cast<float>(i), 0}));
    h.FingerMove(1, Pixel({2, 1.0f + 0.3f * static_cast<float>(i), 0}));
    h.Step();
  }
  h.RunFor(0.5);
  EXPECT_NEAR(Dove(*a).y, -4, 0.1f) << "red's piece went down with red's finger";
  EXPECT_NEAR(Dove(*a).x, -2, 0.1f);
  EXPECT_NEAR(Dove(*b).y, 4, 0.1f) << "blue's up with blue's";
  // The claws: red pulling down, blue pulling up, each from its finger to where it caught the piece.
  for (const auto& r : k->rampini) {
    if (!r->gameObject().activeSelf()) continue;
    // Tells the two claws apart by geometry instead of by finger id: when the catching end is
    // above the finger the pull goes down, which is red's direction in this test.
    const bool giu = r->zampa->transform().position().y > r->dito->transform().position().y;
    EXPECT_EQ(r->zampaSpriteRenderer->color, giu ? c->coloreRosso : c->coloreBlu);
  }
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(Attivi(*k), 0) << "released claws go back to the pool";
  EXPECT_TRUE(a->listaTocchiSuOggetto.empty());
}

// Where a coin goes: toward the mean of the targets of every pull on it (each finger's place plus
// where it first caught the coin), whoever's fingers they are.
TEST_F(RubasoldiTest, ACoinHeadsForTheMeanOfItsPulls) {
  ControllerRubasoldi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  struct Caso {
    const char* nome;
    std::vector<float> spostamenti;  // each finger's move along y after it caught the coin
  };
  // The expected means are (-4 + 2) / 2 = -1, (-4 - 2 + 3) / 3 = -1 and (-1 - 2 - 3) / 3 = -2.
  // Every finger weighs the same, whichever player it belongs to.
  const Caso casi[] = {{"one finger of each player: the midpoint", {-4, 2}},
                       {"two red fingers and one blue: the mean of three", {-4, -2, 3}},
                       {"three fingers of one player", {-1, -2, -3}}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Trascinabile* m = Pezzo(*k, {0, 0, 0});
    h.Step();
    // The fingers land on the coin around its centre, in one frame.
    for (size_t i = 0; i < caso.spostamenti.size(); ++i)
      h.FingerDown(static_cast<long long>(i), Pixel({-0.3f + 0.3f * static_cast<float>(i), 0.1f, 0}));
    h.Step();
    ASSERT_EQ(m->listaTocchiSuOggetto.size(), caso.spostamenti.size()) << "the coin takes every finger";
    float media = 0;
    for (float s : caso.spostamenti) media += s;
    media /= static_cast<float>(caso.spostamenti.size());
    // Each finger keeps its x and its 0.1 start height and adds only its move. With the catch
    // offset kept, every target has x = 0, so the coin must not drift sideways although the
    // fingers stand at -0.3, 0 and 0.3.
    for (size_t i = 0; i < caso.spostamenti.size(); ++i)
      h.FingerMove(static_cast<long long>(i), Pixel({-0.3f + 0.3f * static_cast<float>(i), 0.1f + caso.spostamenti[i], 0}));
    h.Step();
    EXPECT_NEAR(m->direzione.y, media, 0.02f);
    EXPECT_NEAR(m->direzione.x, 0, 0.02f) << "each finger's catch offset is kept";
    h.RunFor(1);
    EXPECT_NEAR(Dove(*m).y, media, 0.02f);
    for (size_t i = 0; i < caso.spostamenti.size(); ++i) h.FingerUp(static_cast<long long>(i));
    h.Step();
    // The coin is taken away by hand and the count corrected, so that the next case starts with a
    // single piece at the centre; a leftover coin would touch the new one and drop its claws.
    m->gameObject().SetActive(false);
    --k->moneteInGioco;
  }
}

TEST_F(RubasoldiTest, ReleasedMoneyGlidesOnToWhereItWasLastPulled) {
  ControllerRubasoldi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  Trascinabile* m = Pezzo(*k, {1, 0, 0});
  h.Step();
  h.FingerDown(0, Pixel({1, 0, 0}));
  h.Step();
  // The finger jumps 3 units in one frame, far quicker than the coin can follow. This leaves the
  // coin on its way when the finger lifts, which is the state the test needs.
  h.FingerMove(0, Pixel({1, -3, 0}));
  h.Step();
  h.FingerUp(0);
  h.Step();
  EXPECT_GT(Dove(*m).y, -2.5f) << "not there yet";
  h.RunFor(1);
  EXPECT_NEAR(Dove(*m).y, -3, 0.02f);
  EXPECT_EQ(m->velocita, m->velocitaIniziale) << "at its resting speed";
}

// How a banknote stretches: toward 2.5 with a computer claw among two or more pulls, else by the
// fingers' vertical spread; beyond 1.7 it tears and nobody scores.
TEST_F(RubasoldiTest, ABanknoteTearsUnderAFingerAndAClawButNotUnderTwoCloseFingers) {
  ControllerRubasoldi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  struct Caso {
    const char* nome;
    std::vector<float> dita;  // the fingers' y, all on the note at first
    bool claw;
    bool strappa;
  };
  // The number of pulls decides first: a single finger or a single claw leaves the note at scale
  // 1. With two or more, a claw stretches it until it tears, while fingers alone tear it only when
  // they move far apart.
  const Caso casi[] = {
      {"a finger and a claw", {0}, true, true},
      {"two close fingers", {-0.2f, 0.2f}, false, false},
      {"a single finger", {0}, false, false},
      {"a single claw", {}, true, false},
      {"two fingers wide apart", {-0.2f, 0.2f}, false, true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Taken before Pezzo adds its one, so the count being back at this value after a tear proves
    // the tear took the note off the table exactly once.
    const int prima = k->moneteInGioco;
    Trascinabile* b = Pezzo(*k, {0, 0, 0}, true);
    h.Step();
    for (size_t i = 0; i < caso.dita.size(); ++i) h.FingerDown(static_cast<long long>(i), Pixel({0.4f * static_cast<float>(i), caso.dita[i], 0}));
    h.Step();
    if (caso.claw) b->OnPressCPU();
    if (caso.dita.empty()) b->velocitaIniziale = 0.5f;  // a lone claw drags it slowly: it stays on the table
    const bool largo = std::string(caso.nome) == "two fingers wide apart";
    if (largo) {
      // Pulled apart over more than half the screen's height.
      for (int passo = 1; passo <= 12; ++passo) {
        // After step n the fingers are 0.4 + n units apart in y, up to 12.4 of the screen's 20 at
        // step 12. The loop stops early once the note has torn.
        h.FingerMove(0, Pixel({0, -0.2f - 0.5f * static_cast<float>(passo), 0}));
        h.FingerMove(1, Pixel({0.4f, 0.2f + 0.5f * static_cast<float>(passo), 0}));
        h.Step();
        if (!b->gameObject().activeSelf()) break;
      }
    }
    float massimo = 1;
    for (int i = 0; i < 60 && b->gameObject().activeSelf(); ++i) {
      h.Step();
      // Activity is tested again after the step because the note may tear during it; the scale is
      // recorded only while the note is whole.
      if (b->gameObject().activeSelf()) massimo = std::max(massimo, b->mesh->transform().localScale().y);
    }
    if (caso.strappa) {
      EXPECT_FALSE(b->gameObject().activeSelf()) << "torn";
      EXPECT_EQ(k->moneteInGioco, prima) << "and off the table";
      EXPECT_EQ(Attivi(*k), 0) << "its claws let go";
      EXPECT_FALSE(engine::FindObjectsOfType<BanconotaStrappata>(false).empty()) << "its halves fly apart";
    } else {
      EXPECT_TRUE(b->gameObject().activeSelf()) << "whole";
      if (caso.dita.size() + (caso.claw ? 1 : 0) < 2) EXPECT_FLOAT_EQ(massimo, 1) << "a single pull never stretches it";
      else EXPECT_LT(massimo, 1.7f);
    }
    for (size_t i = 0; i < caso.dita.size(); ++i) h.FingerUp(static_cast<long long>(i));
    h.Step();
    // Only a whole note is left to clear. PulisciTocchi comes first so that a computer claw goes
    // back to the pool before the note is switched off, and the count is lowered here because no
    // tear or safe has done it.
    if (b->gameObject().activeSelf()) {
      b->PulisciTocchi();
      b->gameObject().SetActive(false);
      --k->moneteInGioco;
    }
    EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0) << "nobody scores";
  }
  h.RunFor(1.6);
  EXPECT_TRUE(engine::FindObjectsOfType<BanconotaStrappata>(false).empty()) << "the halves fade and go";
}

TEST_F(RubasoldiTest, ASafeBanksACoinForOneAndABanknoteForThreeForItsOwnerWhoeverPulled) {
  ControllerRubasoldi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  struct Caso {
    bool banconota;
    Giocatore cassa;
    int rosso, blu;  // the scores after
  };
  // Scores add up within one running game: red 1, then 1 + 3 = 4, then blue 3, then 3 + 1 = 4.
  // Red's finger does all the pulling, so blue's points show that the safe decides the owner.
  const Caso casi[] = {{false, Giocatore::ROSSO, 1, 0}, {true, Giocatore::ROSSO, 4, 0}, {true, Giocatore::BLU, 4, 3},
                       {false, Giocatore::BLU, 4, 4}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(testing::Message() << (caso.banconota ? "banknote" : "coin") << " into "
                                    << (caso.cassa == Giocatore::ROSSO ? "red's" : "blue's"));
    Trascinabile* t = Pezzo(*k, {0, 0, 0}, caso.banconota);
    h.Step();
    // A red finger (id 0) pulls it, into whichever safe.
    h.FingerDown(0, Pixel({0, 0, 0}));
    h.Step();
    const float y = caso.cassa == Giocatore::ROSSO ? -7.6f : 7.6f;
    // Twenty steps of 7.6 / 20 = 0.38 units, ended as soon as the safe takes the piece, which can
    // happen before the finger reaches the safe's centre.
    for (int i = 1; i <= 20 && !t->inCassaforte; ++i) {
      h.FingerMove(0, Pixel({0, y * static_cast<float>(i) / 20, 0}));
      h.Step();
    }
    ASSERT_TRUE(t->inCassaforte);
    EXPECT_TRUE(t->listaTocchiSuOggetto.empty()) << "the safe frees it from every claw";
    EXPECT_EQ(Attivi(*k), 0);
    EXPECT_EQ(k->punteggioRosso, caso.rosso);
    EXPECT_EQ(k->punteggioBlu, caso.blu);
    h.FingerUp(0);
    ASSERT_TRUE(h.RunUntil([&] { return !t->gameObject().activeSelf(); }, 1)) << "it slides in and goes";
    // Back to 0 after every case: Pezzo added one and the safe took one off.
    EXPECT_EQ(k->moneteInGioco, 0);
  }
}

TEST_F(RubasoldiTest, AnyTriggerContactDropsAllTheClawsOfAPiece) {
  // Hard has a limit of three claws. The computer's own grabs are cancelled below, so the one claw
  // in this test is placed by hand at a known moment.
  ControllerRubasoldi* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  Trascinabile* a = Pezzo(*k, {-3, 0, 0});
  Trascinabile* b = Pezzo(*k, {3, 0, 0});
  PeltoTween::Cancella(&a->gameObject());  // no computer grab of its own
  PeltoTween::Cancella(&b->gameObject());
  h.Step();
  h.FingerDown(0, Pixel({-3.2f, 0, 0}));
  h.FingerDown(1, Pixel({-2.8f, 0, 0}));
  h.Step();
  a->OnPressCPU();
  ASSERT_EQ(a->Tiri(), 3) << "two fingers and a claw";
  // The other coin is pushed onto it.
  b->transform().SetPosition({-2.5f, 0, 0});
  // The target has to move with the position. With the old target of x = 3 the coin would set off
  // back to where it came from instead of staying 0.5 units from the other's centre.
  b->direzione = engine::Vector3{-2.5f, 0, 0};
  h.Step(2);
  EXPECT_EQ(a->Tiri(), 0) << "all dropped at once";
  // The controller keeps its own lists of pulls beside those on each piece. Both must be emptied,
  // or a dropped claw would go on counting toward the computer's limit.
  EXPECT_TRUE(k->listaTocchiPresenti.empty());
  EXPECT_TRUE(k->listaTocchiCPUPresenti.empty());
  EXPECT_EQ(Attivi(*k), 0);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

TEST_F(RubasoldiTest, AtMostFourPiecesAndTheSupplyWaitsForOneToGo) {
  ControllerRubasoldi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // Before the countdown ends nothing comes and nothing is taken.
  ASSERT_TRUE(h.RunUntil([&] { return !k->rampini.empty(); }, 3));
  // Confirms that the test has caught the gap between the claws being made and the countdown
  // ending; the checks that follow mean nothing outside it.
  ASSERT_FALSE(k->canTap);
  Trascinabile* presto = Pezzo(*k, {0, 0, 0});
  h.FingerDown(0, Pixel({0, 0, 0}));
  h.Step();
  EXPECT_TRUE(presto->listaTocchiSuOggetto.empty()) << "no grab before the countdown ends";
  EXPECT_EQ(k->timerSpawn, 0);
  h.FingerUp(0);
  h.Step();
  presto->gameObject().SetActive(false);
  --k->moneteInGioco;
  ASSERT_TRUE(AttendiInizio(*k));
  // Allows each of the four pieces its supply interval plus 1.2 s, and 1 s more for all. Nobody
  // drags anything in this game, so the count can only rise.
  ASSERT_TRUE(h.RunUntil([&] { return k->moneteInGioco == 4; }, 4 * (k->sogliaSpawn + 1.2) + 1));
  h.RunFor(1.2);
  const float fermo = k->timerSpawn;
  // Waits longer than one full interval, so a supply that ignored the limit would have brought a
  // fifth piece by now.
  h.RunFor(k->sogliaSpawn + 1);
  EXPECT_EQ(k->moneteInGioco, 4);
  EXPECT_EQ(Pezzi(*k), 4) << "no fifth piece";
  EXPECT_EQ(k->timerSpawn, fermo) << "the supply timer stands still";
  // One banked: the count drops to three and the timer runs again.
  Trascinabile* t = k->containerSoldi->GetComponentsInChildren<Trascinabile>(false).front();
  // Hands the piece straight to the safe, without a drag. The count falls inside this call, before
  // any frame has run.
  k->cassaforteRossa->PrendiSoldo(t);
  EXPECT_EQ(k->moneteInGioco, 3);
  h.Step(3);
  EXPECT_GT(k->timerSpawn, fermo);
  ASSERT_TRUE(h.RunUntil([&] { return k->moneteInGioco == 4; }, k->sogliaSpawn + 1));
}

// What the computer does, through its real path: how many claws it has out at once and how soon
// it grabs new money follow its setting alone (limit 1, 2, 3; reaction ranges of the template).
TEST_F(RubasoldiTest, TheComputersClawLimitAndReactionFollowItsSetting) {
  struct Riga {
    Difficolta d;
    int limite;
    float minimo, massimo;
  };
  const Riga righe[] = {{Difficolta::Easy, 1, 1.5f, 2.5f}, {Difficolta::Medium, 2, 0.9f, 1.6f}, {Difficolta::Hard, 3, 0.4f, 0.9f}};
  engine::Random::InitState(13);
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    ControllerRubasoldi* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(AttendiInizio(*k));
    FermaRifornimento(*k);
    EXPECT_EQ(k->PrendiRampiniMassimiCPU(), r.limite);
    // Pieces shown one at a time, each held still once grabbed: the first `limite` are grabbed
    // after a reaction time within the range, the next is never grabbed, even once pulls end.
    std::vector<Trascinabile*> presi;
    for (int i = 0; i < r.limite; ++i) {
      // The pieces stand at x = -3.5, 0 and 3.5, far enough apart not to touch, since contact
      // would drop the claws being counted.
      Trascinabile* t = Pezzo(*k, {-3.5f + 3.5f * static_cast<float>(i), -2, 0});
      const double inizio = engine::Time::time();
      ASSERT_TRUE(h.RunUntil([&] { return !t->listaTocchiCPU.empty(); }, r.massimo + 0.2));
      const double attesa = engine::Time::time() - inizio;
      EXPECT_GE(attesa, r.minimo - 0.02);
      EXPECT_LE(attesa, r.massimo + 0.02);
      // Without this the claw would pull the piece into blue's safe and be freed, and the limit
      // would never be reached. The speed is set to 0 only after the grab, so the reaction time is
      // measured undisturbed.
      t->velocitaIniziale = 0;  // it stays where it is
      presi.push_back(t);
    }
    EXPECT_EQ(static_cast<int>(k->listaTocchiCPUPresenti.size()), r.limite);
    Trascinabile* oltre = Pezzo(*k, {0, -5, 0});
    h.RunFor(r.massimo + 0.3);
    EXPECT_TRUE(oltre->listaTocchiCPU.empty()) << "one over the limit";
    for (Trascinabile* t : presi) t->PulisciTocchi();
    EXPECT_TRUE(k->listaTocchiCPUPresenti.empty());
    // Waits out a whole reaction time again with every claw free, to show that the refused piece
    // is not tried a second time.
    h.RunFor(r.massimo + 0.3);
    EXPECT_TRUE(oltre->listaTocchiCPU.empty()) << "the limit is tested only when a piece shows";
    // The claw reaches down from the top of the table to just above the piece.
    Trascinabile* nuovo = Pezzo(*k, {-1, 3.5f, 0});
    ASSERT_TRUE(h.RunUntil([&] { return !nuovo->listaTocchiCPU.empty(); }, r.massimo + 0.2));
    EXPECT_EQ(nuovo->listaTocchiCPU.front()->posizione, (engine::Vector3{0, 10, 0}));
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(nuovo->inCassaforte); }, 3)) << "and pulls it into blue's safe";
    EXPECT_EQ(k->punteggioBlu, 1);
    // One banked coin does not end the game, so the scene is closed by hand before the next
    // setting opens.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

using CasoRubasoldi = CasoGuasto<ControllerRubasoldi>;
class RubasoldiTemplateTest : public RubasoldiTest, public ::testing::WithParamInterface<CasoRubasoldi> {};

// Each case spoils one thing in the controller and must be refused with a message naming that
// field. The expected text carries the component's name in front, so only the rest stands in the
// table.
TEST_P(RubasoldiTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoRubasoldi& caso = GetParam();
  ControllerRubasoldi* k = AvviaGuasto<ControllerRubasoldi>("27_RUBASOLDI", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerRubasoldi: ") + caso.messaggio, *k);
}

// The claw rows show how the minimum is made up: ten fingers plus the largest of the three
// computer limits. The usual largest is 3, giving 13; raising Easy's to 5 gives 15, although Easy
// need not be the setting in play.
INSTANTIATE_TEST_SUITE_P(
    Campi, RubasoldiTemplateTest,
    ::testing::Values(
        CasoRubasoldi{"too_few_claws", [](ControllerRubasoldi& k) { k.poolRampini->numeroOggetti = 12; },
                      "poolRampini.numeroOggetti must be at least 13 (a claw for every finger plus the computer's limit), found 12"},
        CasoRubasoldi{"a_larger_computer_limit", [](ControllerRubasoldi& k) { k.rampiniMassimiEasyModeCPU = 5; },
                      "poolRampini.numeroOggetti must be at least 15 (a claw for every finger plus the computer's limit), found 13"},
        CasoRubasoldi{"coin_for_two_fingers",
                      [](ControllerRubasoldi& k) { k.prefabMoneta->GetComponent<Touchable>()->tocchiMassimiConsentitiSuQuestoTouchable = 2; },
                      "prefabMoneta's Touchable must take at least 3 fingers"},
        CasoRubasoldi{"negative_limit", [](ControllerRubasoldi& k) { k.rampiniMassimiMediumModeCPU = -1; },
                      "rampiniMassimiMediumModeCPU must not be negative"},
        CasoRubasoldi{"reaction_upside_down", [](ControllerRubasoldi& k) { k.intervalloTempoReazioneHardCPU = {0.9f, 0.4f}; },
                      "intervalloTempoReazioneHardCPU needs 0 <= min <= max"},
        CasoRubasoldi{"no_target_score", [](ControllerRubasoldi& k) { k.punteggioPerVincere = 0; },
                      "punteggioPerVincere must be above 0, found 0"},
        CasoRubasoldi{"safes_swapped", [](ControllerRubasoldi& k) { std::swap(k.cassaforteRossa, k.cassaforteBlu); },
                      "cassaforteRossa needs a red safe"},
        CasoRubasoldi{"coin_as_banknote", [](ControllerRubasoldi& k) { k.prefabBanconota = k.prefabMoneta; },
                      "prefabBanconota must be a banknote"},
        CasoRubasoldi{"no_torn_banknote",
                      [](ControllerRubasoldi& k) { k.prefabBanconota->GetComponent<Trascinabile>()->prefabBanconotaStrappata = {}; },
                      "prefabBanconota.prefabBanconotaStrappata needs a BanconotaStrappata"}),
    [](const ::testing::TestParamInfo<CasoRubasoldi>& i) { return std::string(i.param.nome); });

TEST_F(RubasoldiTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerRubasoldi* k = Avvia(true, Difficolta::Medium);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  FermaRifornimento(*k);
  h.RunFor(1);  // the countdown's last sign has gone
  // A coin pulled down by red, a banknote pulled by the computer, a coin lying free.
  Trascinabile* m = Pezzo(*k, {-2.2f, 1, 0});
  Trascinabile* b = Pezzo(*k, {1.6f, 0.5f, 0}, true);
  Pezzo(*k, {2.5f, -3, 0});
  PeltoTween::Cancella(&m->gameObject());
  h.Step();
  b->OnPressCPU();
  // The claw is real but slow, so the note is still on the table, with the line from the top
  // visible, when the picture is taken.
  b->velocitaIniziale = 0.4f;
  h.FingerDown(0, Pixel(Dove(*m)));
  h.Step();
  for (int i = 1; i <= 12; ++i) {
    // Twelve steps of 0.4 take the finger from y = 1 to -3.8, the spot where red's claw end is
    // looked for below.
    h.FingerMove(0, Pixel({-2.2f, 1 - 0.4f * static_cast<float>(i), 0}));
    h.Step();
  }
  // The frame is requested before the step that draws it; the saved file and the pixels read
  // afterwards both depend on that frame.
  engine::RenderSystem::RequestFrame();
  h.Step();
  // The environment variable only redirects the saved file. The checks read the pixels directly
  // and do not depend on it.
  const char* dove = std::getenv("RUBASOLDI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/rubasoldi.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  EXPECT_GT(QuotaIntorno(px, {0, -7.9f, 0}, 0.5f, Rosso, cam), 0.5f) << "red's safe";
  EXPECT_GT(QuotaIntorno(px, {0, 7.9f, 0}, 0.5f, Blu, cam), 0.5f) << "blue's safe";
  auto oro = [](engine::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; };
  EXPECT_GT(QuotaIntorno(px, Dove(*m), 0.4f, oro, cam), 0.5f) << "the red-pulled coin in gold";
  // Red's claw: its finger end below the coin, in red.
  const Tocco* dito = m->listaTocchiSuOggetto.front().get();
  ASSERT_NE(dito, nullptr);
  EXPECT_GT(QuotaIntorno(px, {-2.2f, 1 - 0.4f * 12, 0}, 0.15f, Rosso, cam), 0.5f) << "red's claw";
  // The line runs from (0, 10) to the note, which began at (1.6, 0.5), so at y = 5.5 it passes
  // near x = 0.76. Two small spots are added together, since a thin line may miss most of either
  // one.
  EXPECT_GT(QuotaIntorno(px, {0.8f, 5.5f, 0}, 0.06f, Blu, cam) + QuotaIntorno(px, {1.0f, 5.0f, 0}, 0.06f, Blu, cam), 0.3f)
      << "the computer's blue line from the top";
  h.FingerUp(0);
  engine::RenderSystem::Shutdown();
}

}  // namespace
