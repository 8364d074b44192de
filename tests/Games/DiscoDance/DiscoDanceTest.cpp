// The rhythm dance-off played through its real template by scripted fingers on the 720 x 1280
// screen (64 pixels a world unit, the world's origin at the centre): red's finger is id 0, blue's
// id 1. The song is long; tests that only need its end move the music near it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/DiscoDance/Altoparlante.h"
#include "Games/DiscoDance/ControllerDiscoDance.h"
#include "Games/DiscoDance/GiocatoreDiscoDance.h"
#include "Games/DiscoDance/NotaDiscoDance.h"
#include "Games/DiscoDance/PedanaDiscoDance.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/Scala.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::DiscoDance;

namespace {

// Maps a world position to the screen pixel a finger must press: the centre (0, 0) gives (360,
// 640), and (2, -5) gives (488, 320). Larger y goes up the screen here, so do not flip it. The
// picture test reads pixels through the same mapping, so it holds only while the screen stays 720
// x 1280.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// Steers the real game in two ways: through fingers and frames (Suona), or by placing notes and
// calling Premi on a pad directly. The usual order is Avvia, then Pronto, then Calma if a test
// needs an empty floor, then Nota for the notes it wants.
class DiscoDanceTest : public ShellTest {
 protected:
  // Hides the base Avvia and builds on it. It gives null when the game does not get going or its
  // scene carries no controller on the root object, so callers assert on the pointer before using
  // it.
  ControllerDiscoDance* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("32_DISCODANCE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerDiscoDance>() : nullptr;
  }
  // Both conditions are needed: the pools can be filled while the countdown still refuses taps.
  // Gives false after 5 s.
  bool Pronto(ControllerDiscoDance& k) {
    return h.RunUntil([&] { return k.canTap && k.tuttiPoolInizializzati; }, 5);
  }
  // The order is fixed, left pad at index 0 and right pad at index 1, and the tests index by it.
  static std::vector<PedanaDiscoDance*> Pedane(const ControllerDiscoDance& k, Giocatore g) {
    const GiocatoreDiscoDance& b = *(g == Giocatore::ROSSO ? k.giocatoreRosso : k.giocatoreBlu);
    return {b.pedanaSinistra.get(), b.pedanaDestra.get()};
  }
  // Counts by attivo, not by whether the object is active: a note already taken can stay active
  // for a while without being in flight. An empty reference adds 0.
  static int InVolo(const std::vector<engine::Ref<NotaDiscoDance>>& note) {
    int n = 0;
    for (const auto& x : note) n += x && x->attivo;
    return n;
  }
  // Adds up both speakers, since each one keeps its own list for each colour.
  static int InVolo(const ControllerDiscoDance& k, Giocatore g) {
    const bool r = g == Giocatore::ROSSO;
    return InVolo(r ? k.altoparlanteSinistra->noteRosse : k.altoparlanteSinistra->noteBlu) +
           InVolo(r ? k.altoparlanteDestra->noteRosse : k.altoparlanteDestra->noteBlu);
  }
  // Puts a note of that speaker and colour in flight at height y (the speaker's x).
  static NotaDiscoDance* Nota(Altoparlante& a, Giocatore g, float y) {
    // A free note is one whose object is inactive. Testing attivo instead could pick a note that
    // was just taken and whose object is still in use. With the whole list busy the result is
    // null.
    for (const auto& ref : g == Giocatore::ROSSO ? a.noteRosse : a.noteBlu) {
      NotaDiscoDance* n = ref.get();
      if (n->gameObject().activeSelf()) continue;
      // The object is switched on and placed before Parti, so the note starts its flight from the
      // requested height.
      n->gameObject().SetActive(true);
      n->transform().SetPosition({a.transform().position().x, y, 0});
      n->Parti();
      return n;
    }
    return nullptr;
  }
  // Every flying note gone, no wave for a long while, the rhythm held where it is.
  static void Calma(ControllerDiscoDance& k) {
    for (Altoparlante* a : {k.altoparlanteSinistra.get(), k.altoparlanteDestra.get()})
      for (auto* lista : {&a->noteRosse, &a->noteBlu})
        for (const auto& n : *lista) n->Disattiva();
    // The spawn timer is pushed far below zero, which keeps waves away for longer than a test
    // lasts. A test that calls CreaNota itself still gets its wave.
    k.timerSpawnNote = -1000;
    // Stops only the gradual rise; ImpostaRitmo can still move the rhythm afterwards.
    k.velocitaAumentoRitmo = 0;
  }
  // One frame in which the players in `chi` tap every own pad that has an own note in reach.
  void Suona(ControllerDiscoDance& k, bool rosso, bool blu) {
    // One flag per finger. A player has a single finger here, so if both pads are ready the first
    // one gets it and the other has to wait for a later call.
    bool giu[2] = {false, false};
    for (Giocatore g : {Giocatore::ROSSO, Giocatore::BLU}) {
      if ((g == Giocatore::ROSSO && !rosso) || (g == Giocatore::BLU && !blu)) continue;
      const int dito = g == Giocatore::ROSSO ? 0 : 1;
      for (PedanaDiscoDance* p : Pedane(k, g)) {
        bool pronta = false;
        // Reach is asked of the pad itself, so the scripted player presses exactly when the game
        // would accept the note and does not lose points to misses.
        for (const auto& n : *p->noteInCuiCercare()) pronta |= n->attivo && p->IsNotaInRange(*n);
        if (pronta && !giu[dito]) {
          h.FingerDown(dito, Pixel(p->transform().position()));
          giu[dito] = true;
        }
      }
    }
    // The frame runs with the fingers still down; they are lifted afterwards so that the next call
    // can press afresh.
    h.Step();
    for (int dito = 0; dito < 2; ++dito)
      if (giu[dito]) h.FingerUp(dito);
  }
  // Moves the song to its last second.
  static void FineVicina(ControllerDiscoDance& k) {
    // Leaves half a second of the clip to play. Calling this every frame would hold the song there
    // and it would not end, so callers do it once or behind a check on the time.
    engine::AudioSource& m = *k.musica;
    m.SetTime(m.clip->length() - 0.5f);
  }
};

TEST_F(DiscoDanceTest, BetweenTwoPeopleTheOneWhoTakesTheNotesWins) {
  for (Giocatore bravo : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(bravo == Giocatore::ROSSO ? "red dances" : "blue dances");
    ControllerDiscoDance* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_TRUE(k->musica->isPlaying());
    // Only one player taps. The other gathers nothing, and notes that fly past cost no points,
    // which is why that score is still 0 at the end.
    ASSERT_TRUE(h.RunUntil([&] {
      Suona(*k, bravo == Giocatore::ROSSO, bravo == Giocatore::BLU);
      return k->GetPunteggioGiocatore(bravo) >= 3;
    }, 20)) << Registro();
    FineVicina(*k);
    ASSERT_TRUE(h.RunUntil([&] {
      Suona(*k, bravo == Giocatore::ROSSO, bravo == Giocatore::BLU);
      return k->isCanzoneFinita.get();
    }, 3));
    // The winner is named about 2 s after the song ends, so 2.5 s leaves a small margin.
    ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 2.5));
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(bravo)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              bravo == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_FALSE(c->scenaAttiva);
    // The argument true includes inactive objects, so notes resting in a pool would be found as
    // well.
    EXPECT_TRUE(engine::FindObjectsOfType<NotaDiscoDance>(true).empty()) << "no note outlives the game";
  }
  // Both games run on the same shell, so its counters add up: one win for each colour.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DiscoDanceTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // A fixed seed makes the random taps below repeatable.
  engine::Random::InitState(9);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerDiscoDance* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    // The computer plays blue, so blue's pads must not react to a person's finger.
    for (PedanaDiscoDance* p : Pedane(*k, Giocatore::BLU)) EXPECT_FALSE(p->touchable->enabled());
    // Red taps its pads at random for a while, then the song ends.
    const double fine = engine::Time::time() + 8;
    ASSERT_TRUE(h.RunUntil([&] {
      // Near the end once (and again after a tie, which plays the song from its start).
      if (engine::Time::time() > fine && k->musica->time() < k->musica->clip->length() - 1) FineVicina(*k);
      // On average one frame in twenty brings a tap. The upper bound of Range is exclusive, so
      // Range(0, 2) gives pad 0 or 1.
      if (engine::Random::Range(0, 20) == 0) h.Tap(0, Pixel(Pedane(*k, Giocatore::ROSSO)[engine::Random::Range(0, 2)]->transform().position()));
      return k->vinto;
    }, 40)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // Level scores replay the song instead of closing the game, so a tie cannot be its result.
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DiscoDanceTest, APadTakesTheFurthestOwnNoteInReachAndAMissCostsAPointDownToZero) {
  ControllerDiscoDance* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Calma(*k);
  h.Step();
  for (Giocatore g : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(g == Giocatore::ROSSO ? "red" : "blue");
    PedanaDiscoDance& p = *Pedane(*k, g)[0];
    Altoparlante& a = *p.altoparlanteCorrelato.get();
    // With this sign the same offsets serve both colours: adding along verso means further on the
    // note's way, subtracting means it has yet to get there.
    const float verso = g == Giocatore::ROSSO ? -1.0f : 1.0f;  // the way red's or blue's notes fly
    const float y = p.transform().position().y;
    // Two own notes in reach and one of the other colour: the furthest along goes, the other stays.
    NotaDiscoDance* vicina = Nota(a, g, y - 0.4f * verso);
    NotaDiscoDance* lontana = Nota(a, g, y + 0.6f * verso);
    // Placed further along than either own note, so a pad that ignored colour would pick this one
    // and the checks below would fail.
    NotaDiscoDance* altrui = Nota(a, MetodiStaticiCorbettoGames::Inverso(g), y + 0.8f * verso);
    ASSERT_TRUE(vicina && lontana && altrui);
    const int prima = k->GetPunteggioGiocatore(g);
    // Premi is called directly and no frame runs between the presses, so the notes stay exactly
    // where they were put.
    p.Premi();
    EXPECT_FALSE(lontana->attivo);
    EXPECT_TRUE(vicina->attivo);
    EXPECT_TRUE(altrui->attivo);
    EXPECT_EQ(k->GetPunteggioGiocatore(g), prima + 1);
    p.Premi();
    EXPECT_FALSE(vicina->attivo);
    EXPECT_EQ(k->GetPunteggioGiocatore(g), prima + 2);
    // Nothing of its own in reach: a miss, a point lost, a tomato, a shake; then at 0 it stays 0.
    GiocatoreDiscoDance& ballerino = *p.giocatore;
    // The score goes from prima + 2 to prima + 1.
    p.Premi();
    EXPECT_EQ(k->GetPunteggioGiocatore(g), prima + 1);
    // Only active objects are counted, as the pool also holds tomatoes waiting for use.
    int pomodori = 0;
    for (const auto& o : ballerino.poolPomodori->oggettiPool) pomodori += o->activeSelf();
    EXPECT_EQ(pomodori, 1) << "one tomato thrown";
    EXPECT_FALSE(p.shaker->listaOneShot.empty()) << "the pad shakes";
    // Starting from a score of 0 before the first press, the row of presses gives 1, 2, 1, 0, 0:
    // the last one is a miss that has nothing left to take.
    p.Premi();
    p.Premi();
    EXPECT_EQ(k->GetPunteggioGiocatore(g), 0) << "never below 0";
    // This note has the colour of the player who is tried next, for whom it would count as an own
    // note.
    altrui->Disattiva();
  }
  // A note that runs past its dancer only throws a tomato at them.
  Calma(*k);
  const int rosso = k->punteggioRosso;
  // Red's notes are lost at minus coordinataNotaPersa. Starting 0.05 above that height, the note
  // crosses it almost at once, and 0.6 s is enough for its object to be switched off too.
  NotaDiscoDance* persa = Nota(*k->altoparlanteDestra, Giocatore::ROSSO, -k->coordinataNotaPersa + 0.05f);
  h.RunFor(0.6);
  EXPECT_FALSE(persa->attivo);
  EXPECT_FALSE(persa->gameObject().activeSelf());
  EXPECT_EQ(k->punteggioRosso, rosso);
}

TEST_F(DiscoDanceTest, BothFingersDownInOneFrameEachTakesItsOwnNote) {
  ControllerDiscoDance* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Calma(*k);
  PedanaDiscoDance& r = *Pedane(*k, Giocatore::ROSSO)[1];
  PedanaDiscoDance& b = *Pedane(*k, Giocatore::BLU)[0];
  // Both notes are 0.3 short of their pads: red's comes from above, blue's from below.
  NotaDiscoDance* nr = Nota(*r.altoparlanteCorrelato.get(), Giocatore::ROSSO, r.transform().position().y + 0.3f);
  NotaDiscoDance* nb = Nota(*b.altoparlanteCorrelato.get(), Giocatore::BLU, b.transform().position().y - 0.3f);
  // Both ends of the range are made tiny, so whatever the rhythm the notes barely move in the
  // frame under test.
  k->limitiVelocitaNote = {1e-4f, 1e-4f};
  const int rosso = k->punteggioRosso, blu = k->punteggioBlu;
  // Both presses are queued before the single Step, which puts them in the same frame.
  h.FingerDown(0, Pixel(r.transform().position()));
  h.FingerDown(1, Pixel(b.transform().position()));
  h.Step();
  EXPECT_FALSE(nr->attivo);
  EXPECT_FALSE(nb->attivo);
  EXPECT_EQ(k->punteggioRosso, rosso + 1);
  EXPECT_EQ(k->punteggioBlu, blu + 1);
  h.FingerUp(0);
  h.FingerUp(1);
  // Lets the game handle the two releases.
  h.Step();
}

TEST_F(DiscoDanceTest, TheWaveTableSendsTheSameNotesToBothAndFollowsTheRhythm) {
  ControllerDiscoDance* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  struct Caso {
    float ritmo;
    float pari, dispari;  // mean note pairs a wave sends on even and on odd waves
  };
  for (const Caso& caso : {Caso{0.1f, 1, 0}, Caso{0.3f, 1, 1}, Caso{0.5f, 1, 1.2f}, Caso{0.8f, 1.4f, 1.4f}}) {
    SCOPED_TRACE(caso.ritmo);
    k->ImpostaRitmo(caso.ritmo);
    float somma[2] = {0, 0};
    // Twice this many waves are made, so even and odd waves get 60 samples each.
    const int giri = 60;
    for (int i = 0; i < 2 * giri; ++i) {
      // Clears the previous wave, so that the counts below cover one wave only and the pools do
      // not run dry.
      Calma(*k);
      // Read before CreaNota, because making a wave moves the round on.
      const bool pari = k->round % 2 == 0;
      k->CreaNota();
      const int rosse = InVolo(*k, Giocatore::ROSSO), blu = InVolo(*k, Giocatore::BLU);
      ASSERT_EQ(rosse, blu) << "every wave sends the same notes to both";
      for (Altoparlante* a : {k->altoparlanteSinistra.get(), k->altoparlanteDestra.get()})
        EXPECT_EQ(InVolo(a->noteRosse), InVolo(a->noteBlu)) << "from the same speakers";
      somma[pari ? 0 : 1] += static_cast<float>(rosse);
    }
    // Where a wave has a fixed size the mean must match exactly: 60 waves of one pair give 60 / 60
    // = 1. Where chance decides, 0.25 is allowed, so at rhythm 0.8 the mean of 1.4 may lie between
    // 1.15 and 1.65.
    EXPECT_NEAR(somma[0] / giri, caso.pari, caso.pari == 1 && caso.ritmo < 0.6f ? 0.0f : 0.25f);
    // Odd waves are fixed in size at rhythms 0.1 and 0.3 and vary from 0.5 on, hence the different
    // limit from the even ones.
    EXPECT_NEAR(somma[1] / giri, caso.dispari, caso.ritmo < 0.4f ? 0.0f : 0.25f);
  }
  // What the rhythm drives, at a quarter of the way.
  k->ImpostaRitmo(0.25f);
  // In each range x is the value at rhythm 0 and y the value at rhythm 1: a range of {1, 3} gives
  // 1.5 at a quarter.
  auto lerp = [](engine::Vector2 v, float t) { return v.x + (v.y - v.x) * t; };
  EXPECT_FLOAT_EQ(k->velocitaNote, lerp(k->limitiVelocitaNote, 0.25f));
  EXPECT_FLOAT_EQ(k->intervalloSpawnNote, lerp(k->limitiIntervalloSpawnNote, 0.25f));
  EXPECT_FLOAT_EQ(k->musica->pitch(), lerp(k->limitiPitchMusica, 0.25f));
  EXPECT_FLOAT_EQ(k->giocatoreRosso->animatorBallerino->speed, lerp(k->limitiVelocitaBallerino, 0.25f));
  EXPECT_FLOAT_EQ(k->altoparlanteDestra->scriptPulsazione->velocita, lerp(k->limitiScalaAltoparlante, 0.25f));
  k->ImpostaRitmo(3);
  EXPECT_EQ(k->ritmo, 1) << "clamped";
}

TEST_F(DiscoDanceTest, ATieReplaysTheSongAtTheRhythmReachedAndALeadThenWins) {
  ControllerDiscoDance* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // The scores are level but not 0, and the rhythm is set by hand to a value that can be
  // recognised after the replay.
  k->punteggioRosso = k->punteggioBlu = 2;
  k->ImpostaRitmo(0.6f);
  // With notes around, one could be lost or taken during the wait; with the rhythm still rising,
  // the exact comparison with 0.6 would fail.
  Calma(*k);
  // The game takes music that no longer plays as the end of the song, so stopping it saves moving
  // to the end.
  k->musica->Stop();
  ASSERT_TRUE(h.RunUntil([&] { return k->isCanzoneFinita.get(); }, 0.2));
  EXPECT_TRUE(k->giocatoreRosso->animatorBallerino->GetBool("IsIdle"));
  // During the 2 s the notes still count; then the tie: the song again, nobody named.
  h.RunFor(2.1);
  EXPECT_FALSE(k->vinto);
  EXPECT_FALSE(k->isCanzoneFinita);
  EXPECT_TRUE(k->musica->isPlaying());
  EXPECT_LT(k->musica->time(), 0.5f) << "from its start";
  EXPECT_FLOAT_EQ(k->ritmo, 0.6f);
  EXPECT_FALSE(k->giocatoreBlu->animatorBallerino->GetBool("IsIdle"));
  // Red leads when it ends again: red wins, and taps are refused from then on.
  ++k->punteggioRosso;
  k->musica->Stop();
  ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 2.5));
  EXPECT_FALSE(k->canTap);
  // Red has 3 points and no note in reach. An accepted press would be a miss and show as 2,
  // whereas at 0 points it would leave no trace.
  PedanaDiscoDance& p = *Pedane(*k, Giocatore::ROSSO)[0];
  const int rosso = k->punteggioRosso;
  p.Premi();
  EXPECT_EQ(k->punteggioRosso, rosso) << "no miss after the winner is named";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "Duplicate")) << Registro();
}

TEST_F(DiscoDanceTest, TapsBeforeTheCountdownEndsAreIgnored) {
  ControllerDiscoDance* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // The pools fill well within the countdown, so this moment has tomatoes and notes ready while
  // taps are still refused.
  ASSERT_TRUE(h.RunUntil([&] { return k->tuttiPoolInizializzati.get(); }, 1));
  ASSERT_FALSE(k->canTap);
  // No note is in flight, so an accepted press would count as a miss and throw a tomato.
  Pedane(*k, Giocatore::ROSSO)[0]->Premi();
  Pedane(*k, Giocatore::BLU)[1]->Premi();
  for (const auto& o : k->giocatoreRosso->poolPomodori->oggettiPool) EXPECT_FALSE(o->activeSelf()) << "no miss";
  EXPECT_EQ(InVolo(*k, Giocatore::ROSSO), 0) << "and no wave before the countdown ends";
}

TEST_F(DiscoDanceTest, TheComputerDecidesOnceOnEachNoteWithItsStrength) {
  struct Caso {
    Difficolta d;
    engine::Vector2 intervallo;
  };
  for (const Caso& caso : {Caso{Difficolta::Easy, {0.1f, 0.4f}}, Caso{Difficolta::Medium, {0.5f, 0.75f}},
                           Caso{Difficolta::Hard, {0.75f, 1}}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ControllerDiscoDance* k = Avvia(true, caso.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    // The scores held level: before every wave the elastic strength is the range's middle.
    k->ImpostaRitmo(0.8f);
    k->velocitaAumentoRitmo = 0;
    int prese = 0, decise = 0, blu = 0;
    std::vector<NotaDiscoDance*> viste;
    ASSERT_TRUE(h.RunUntil([&] {
      // Blue's strength follows the gap between the scores, so the points gained are wiped each
      // frame to keep that gap at zero.
      k->punteggioRosso = k->punteggioBlu = 0;
      for (PedanaDiscoDance* p : Pedane(*k, Giocatore::BLU))
        for (const auto& ref : *p->noteInCuiCercare()) {
          NotaDiscoDance* n = ref.get();
          const bool viva = n->gameObject().activeSelf();
          // The computer marks a note as identificata when it decides on it. The list viste makes
          // sure each flight is counted once, though the mark is seen over many frames.
          if (viva && n->identificata && std::find(viste.begin(), viste.end(), n) == viste.end()) {
            viste.push_back(n);
            ++decise;
            // A note taken by that decision is no longer attivo while its object is still active,
            // which tells it from one the computer let go.
            prese += !n->attivo;
          }
          // Notes are pooled and come back. Once its object is inactive a note is forgotten, so
          // its next flight counts as a new decision.
          if (!viva) viste.erase(std::remove(viste.begin(), viste.end(), n), viste.end());
        }
      blu += k->punteggioBlu;
      return decise >= 80;
    }, 60));
    EXPECT_GE(k->difficoltaCalcolata, caso.intervallo.x);
    EXPECT_LE(k->difficoltaCalcolata, caso.intervallo.y);
    // The share taken should be near the middle of the range. For Easy that is (0.1 + 0.4) / 2 =
    // 0.25, so about 8 to 32 of 80 notes pass. At least 80 decisions were made, so the division is
    // sound.
    EXPECT_NEAR(static_cast<float>(prese) / static_cast<float>(decise), (caso.intervallo.x + caso.intervallo.y) / 2, 0.15f);
    EXPECT_FALSE(h.HasLog(engine::LogType::Warning, ""));
    // The game is still running, so it is closed by hand before the next difficulty starts.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // At strength 0 the computer never taps (so never misses); at 1 it takes every note in reach.
  for (float forza : {0.0f, 1.0f}) {
    SCOPED_TRACE(forza);
    ControllerDiscoDance* k = Avvia(true, Difficolta::Hard);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    // With equal ends the strength stays at forza however the scores move apart.
    k->intervalloDifficoltaHard = {forza, forza};
    k->ImpostaRitmo(0.8f);
    k->velocitaAumentoRitmo = 0;
    int minimo = 0, massimo = 0;
    // The condition gives false every time, so this simply plays 8 s while watching the score.
    h.RunUntil([&] {
      // Compares the score with the highest so far: after 5, a score of 4 gives -1 and stays
      // recorded, while a rise leaves the minimum at 0.
      minimo = std::min(minimo, k->punteggioBlu - massimo);
      massimo = std::max(massimo, k->punteggioBlu);
      return false;
    }, 8);
    EXPECT_EQ(minimo, 0) << "blue's score never went down";
    if (forza == 0) {
      EXPECT_EQ(k->punteggioBlu, 0);
    } else {
      EXPECT_GT(k->punteggioBlu, 10);
    }
    // A lost note throws a tomato at its dancer, so an active tomato in blue's pool would betray
    // one.
    if (forza == 1)
      for (const auto& o : k->giocatoreBlu->poolPomodori->oggettiPool)
        EXPECT_FALSE(o->activeSelf()) << "at full strength no note is lost";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

using CasoGuasto = shelltest::CasoGuasto<ControllerDiscoDance>;

class DiscoDanceTemplateGuasto : public DiscoDanceTest, public ::testing::WithParamInterface<CasoGuasto> {};

// Each case spoils one setting of the template through guasta before the game starts. The refusal
// must name the controller and then that setting, so changing a message in the controller means
// changing it here too.
TEST_P(DiscoDanceTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerDiscoDance>("32_DISCODANCE", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerDiscoDance: ") + caso.messaggio, *k);
}

// The last argument turns nome into part of the test's name, so it must be unique and made of
// letters, digits or underscores. For the ranges, one end at 0 is enough to be refused.
INSTANTIATE_TEST_SUITE_P(
    Casi, DiscoDanceTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoSong", [](ControllerDiscoDance& k) { k.musica->clip = {}; }, "musica needs an audio source with the song"},
        CasoGuasto{"NoBlueDancer", [](ControllerDiscoDance& k) { k.giocatoreBlu = {}; }, "giocatoreBlu is missing"},
        CasoGuasto{"PadOfTheOtherDancer",
                   [](ControllerDiscoDance& k) { k.giocatoreRosso->pedanaDestra = k.giocatoreBlu->pedanaDestra; },
                   "giocatoreRosso.pedanaDestra belongs to another dancer"},
        CasoGuasto{"NoLeftSpeaker", [](ControllerDiscoDance& k) { k.altoparlanteSinistra = {}; },
                   "altoparlanteSinistra is missing"},
        CasoGuasto{"WavesWithoutPause", [](ControllerDiscoDance& k) { k.limitiIntervalloSpawnNote = {0.75f, 0}; },
                   "limitiIntervalloSpawnNote must be above 0 at both ends"},
        CasoGuasto{"NotesStandStill", [](ControllerDiscoDance& k) { k.limitiVelocitaNote = {0, 8}; },
                   "limitiVelocitaNote must be above 0 at both ends"},
        CasoGuasto{"PoolTooSmall", [](ControllerDiscoDance& k) { k.altoparlanteDestra->poolBlu->numeroOggetti = 6; },
                   "altoparlanteDestra.poolBlu holds 6 notes, but up to 10 can be in flight"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(DiscoDanceTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // Rendering starts before the game is loaded, at the size that Pixel assumes.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerDiscoDance* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  k->ImpostaRitmo(0.7f);
  // Lets the stage come alive before the notes are replaced by two at known places.
  h.RunFor(2.5);
  // A red note held over red's left pad and a blue one on its way up.
  Calma(*k);
  PedanaDiscoDance& pr = *Pedane(*k, Giocatore::ROSSO)[0];
  NotaDiscoDance* nr = Nota(*pr.altoparlanteCorrelato.get(), Giocatore::ROSSO, pr.transform().position().y + 0.2f);
  NotaDiscoDance* nb = Nota(*k->altoparlanteDestra, Giocatore::BLU, 3.5f);
  k->limitiVelocitaNote = {1e-4f, 1e-4f};  // the notes hold still where they are
  h.RunFor(0.3);
  // The environment variable chooses where the picture goes; without it the file lands in the data
  // directory.
  const char* dove = std::getenv("DISCODANCE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/discodance.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  auto colore = [&](engine::Vector3 w) {
    const engine::Vector2 p = Pixel(w);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The red note's disc is red, the blue one's blue (just off their white symbols); the night sky
  // beside the speakers is dark.
  const engine::Color32 r = colore(nr->transform().position() + engine::Vector3{0.3f, -0.32f, 0});
  EXPECT_GT(r.r, 170);
  EXPECT_LT(r.b, 110);
  const engine::Color32 b = colore(nb->transform().position() + engine::Vector3{0.3f, -0.32f, 0});
  EXPECT_GT(b.b, 170);
  EXPECT_LT(b.r, 110);
  // World (0, 2.2) is pixel (360, 780). The limit on the sum means an average below 84 a channel.
  const engine::Color32 cielo = colore({0, 2.2f, 0});
  EXPECT_LT(cielo.r + cielo.g + cielo.b, 250);
  engine::RenderSystem::Shutdown();
}

}  // namespace
