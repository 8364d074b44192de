// Archery played through its real template by scripted fingers on the 720 x 1280 screen (64 pixels
// a world unit, the world's origin at the centre): red's finger is id 0, blue's id 1. Red's bow
// stands at y -7.3, blue's at 7.3; a finger pulled back behind a bow turns it away from the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "Games/Archery/ArcoArchery.h"
#include "Games/Archery/BersaglioArchery.h"
#include "Games/Archery/ControllerArchery.h"
#include "Games/Archery/FrecciaArchery.h"
#include "Games/Archery/SchemaArchery.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Archery;
using engine::Vector3;

namespace {

constexpr Giocatore R = Giocatore::ROSSO;
constexpr Giocatore B = Giocatore::BLU;

engine::Vector2 Pixel(Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class ArcheryTest : public ShellTest {
 protected:
  ControllerArchery* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("11_ARCHERY", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerArchery>() : nullptr;
    return k;
  }
  ArcoArchery& Arco(Giocatore g) const { return *(g == R ? k->arcoRosso : k->arcoBlu); }
  static Vector3 Dove(const engine::Component& c) { return c.transform().position(); }
  // Input on, a layout shown and each bow with an arrow on its string.
  bool AttendiSchema() {
    return h.RunUntil([&] {
      return k->vinto || (k->canTap && k->schemaAttivo && !k->isCambiandoSchema() && Arco(R).frecciaIncoccata &&
                          (k->CPU || Arco(B).frecciaIncoccata));
    }, 10) && !k->vinto;
  }
  // Every target of the active layout off the field, out of every line of fire, but the ones the
  // test puts back.
  void Sgombera() {
    for (const auto& b : k->schemaAttivo->listaBersagli) b->transform().SetPosition({8.5f, 0, 0});
  }
  std::vector<BersaglioArchery*> Bersagli() const {
    std::vector<BersaglioArchery*> out;
    for (const auto& b : k->schemaAttivo->listaBersagli) out.push_back(b.get());
    return out;
  }
  // The finger that draws bow `g` pulled back `tiro` units behind it, away from `verso`.
  static Vector3 DitoPer(const ArcoArchery& a, Vector3 verso, float tiro) {
    const Vector3 o = Dove(*a.centro);
    Vector3 d = verso - o;
    d.z = 0;
    return o - d.normalized() * tiro;
  }
  // A shot of bow `g` at the point `verso`: the finger presses just behind the bow, is pulled
  // back `tiro` units for half a second (the bow turns) and lets go.
  void Tira(Giocatore g, Vector3 verso, float tiro = 1.6f) {
    const int id = g == R ? 0 : 1;
    const ArcoArchery& a = Arco(g);
    h.FingerDown(id, Pixel(DitoPer(a, verso, 0.3f)));
    h.Step();
    for (int i = 0; i < 30; ++i) {
      h.FingerMove(id, Pixel(DitoPer(a, verso, 0.3f + (tiro - 0.3f) * std::min(1.0f, i / 10.0f))));
      h.Step();
    }
    h.FingerUp(id);
    h.Step();
  }
  // Both fingers pull back together and let go in the same frame.
  void TiraInsieme(Vector3 miraRossa, Vector3 miraBlu, float tiro = 1.6f) {
    h.FingerDown(0, Pixel(DitoPer(Arco(R), miraRossa, 0.3f)));
    h.FingerDown(1, Pixel(DitoPer(Arco(B), miraBlu, 0.3f)));
    h.Step();
    for (int i = 1; i <= 30; ++i) {
      const float t = 0.3f + (tiro - 0.3f) * std::min(1.0f, i / 10.0f);
      h.FingerMove(0, Pixel(DitoPer(Arco(R), miraRossa, t)));
      h.FingerMove(1, Pixel(DitoPer(Arco(B), miraBlu, t)));
      h.Step();
    }
    h.FingerUp(0);
    h.FingerUp(1);
    h.Step();
  }
  // The arrows of bow `g` in flight.
  std::vector<FrecciaArchery*> InVolo(Giocatore g) const {
    std::vector<FrecciaArchery*> out;
    for (FrecciaArchery* f : Arco(g).poolFrecce->gameObject().GetComponentsInChildren<FrecciaArchery>(true))
      if (f->InVolo()) out.push_back(f);
    return out;
  }
  bool Volo() const { return !InVolo(R).empty() || !InVolo(B).empty(); }
  bool SuonaClip(const ClipAudio& clip) const {
    for (const auto& ch : AudioManager::Instance()->canali)
      if (ch && ch->clip == clip && ch->isPlaying()) return true;
    return false;
  }

  ControllerArchery* k = nullptr;
};

TEST_F(ArcheryTest, BetweenTwoPeopleTheOneWhoHitsTheTargetsWins) {
  for (Giocatore vincitore : {R, B}) {
    SCOPED_TRACE(NomeGiocatore(vincitore));
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    const Giocatore perdente = MetodiStaticiCorbettoGames::Inverso(vincitore);
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      if (!k->canTap || !k->schemaAttivo || k->isCambiandoSchema()) return false;
      ArcoArchery& a = Arco(vincitore);
      if (a.frecciaIncoccata)
        if (const BersaglioArchery* b = k->schemaAttivo->PrendiBersaglioAttivo(); b && b->Attivo()) Tira(vincitore, Dove(*b));
      // The other one empties its quiver into the side wall.
      if (Arco(perdente).frecciaIncoccata) Tira(perdente, Dove(*Arco(perdente).centro) + Vector3{9, 0, 0});
      return static_cast<bool>(k->vinto);
    }, 240)) << Registro();
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(perdente), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == R ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// A plain tap turns nothing and draws nothing, yet the arrow flies as far and as long as one shot
// at full draw.
TEST_F(ArcheryTest, ATapWithoutPullShootsAFullLengthArrow) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiSchema()) << Registro();
  Sgombera();
  struct Volo {
    Vector3 partenza, arrivo;
    double durata;
  };
  auto misura = [&](auto&& spara) {
    FrecciaArchery* f = Arco(R).frecciaIncoccata.get();
    EXPECT_NE(f, nullptr);
    spara();
    Volo v{};
    double t = 0;
    bool partito = false;
    h.RunUntil([&] {
      if (f->InVolo() && !partito) {
        partito = true;
        v.partenza = Dove(*f);
      }
      if (partito) t += h.frameSeconds();
      return partito && !f->InVolo();
    }, 3);
    v.arrivo = Dove(*f);
    v.durata = t;
    EXPECT_FALSE(f->gameObject().activeSelf()) << "the arrow goes back to its pool";
    EXPECT_EQ(f->transform().localScale().x, 0);
    return v;
  };
  const Vector3 dritto = Dove(*Arco(R).arco) + Vector3{0, 5, 0};
  const Volo tap = misura([&] { h.Tap(0, Pixel(Dove(*Arco(R).arco) + Vector3{0.4f, -0.5f, 0})); });
  EXPECT_FLOAT_EQ(Arco(R).caricamento, 0);
  EXPECT_NEAR(Vector3::Distance(tap.partenza, tap.arrivo), 24, 0.6f) << "a full flight, less the first step";
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(Arco(R).frecciaIncoccata); }, 2));
  float massimo = 0;
  const Volo tirato = misura([&] {
    const ArcoArchery& a = Arco(R);
    h.FingerDown(0, Pixel(DitoPer(a, dritto, 0.3f)));
    h.Step();
    for (int i = 0; i < 20; ++i) {
      h.FingerMove(0, Pixel(DitoPer(a, dritto, 0.3f + 0.2f * i)));
      h.Step();
      massimo = std::max(massimo, a.caricamento);
    }
    h.FingerUp(0);
    h.Step();
  });
  EXPECT_FLOAT_EQ(massimo, 1) << "the pull drew the bow to the full";
  EXPECT_NEAR(Vector3::Distance(tirato.partenza, tirato.arrivo), 24, 0.6f);
  EXPECT_NEAR(tirato.durata, tap.durata, 0.04);
  EXPECT_NEAR(tap.durata, 0.75, 0.07);
}

TEST_F(ArcheryTest, ShootingWithNoArrowOnTheStringPlaysTheEmptySoundAndCostsNothing) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiSchema()) << Registro();
  Sgombera();
  ArcoArchery& a = Arco(R);
  const int prima = a.munizioni;
  h.Tap(0, Pixel(Dove(*a.arco) + Vector3{0, -0.5f, 0}));
  EXPECT_EQ(a.munizioni, prima - 1);
  EXPECT_EQ(InVolo(R).size(), 1u);
  EXPECT_FALSE(a.frecciaIncoccata) << "the next arrow is still on its way from the quiver";
  EXPECT_TRUE(a.isSpawnandoFreccia());
  h.Tap(0, Pixel(Dove(*a.arco) + Vector3{0, -0.5f, 0}));
  EXPECT_EQ(a.munizioni, prima - 1) << "an empty string costs no arrow";
  EXPECT_TRUE(SuonaClip(a.suonoCordaVuota));
  EXPECT_EQ(InVolo(R).size(), 1u);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(a.frecciaIncoccata); }, 1));
  EXPECT_EQ(a.munizioni, prima - 1);
}

// Two targets on one line of fire: one arrow through both, two points for its shooter.
TEST_F(ArcheryTest, OneArrowThroughTwoTargetsScoresTwo) {
  for (Giocatore g : {R, B}) {
    SCOPED_TRACE(NomeGiocatore(g));
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiSchema()) << Registro();
    // A layout with at least three targets.
    while (k->schemaAttivo->listaBersagli.size() < 3) {
      k->FineSchema();
      ASSERT_TRUE(AttendiSchema()) << Registro();
    }
    Sgombera();
    const auto bersagli = Bersagli();
    bersagli[0]->transform().SetPosition({1.5f, -2, 0});
    bersagli[1]->transform().SetPosition({1.5f, 2, 0});
    const Vector3 punta{1.5f, 0, 0};
    Tira(g, punta);
    ASSERT_TRUE(h.RunUntil([&] { return !Volo(); }, 2));
    EXPECT_EQ(k->GetPunteggioGiocatore(g), 2);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(g)), 0);
    EXPECT_FALSE(bersagli[0]->Attivo());
    EXPECT_FALSE(bersagli[1]->Attivo());
    EXPECT_TRUE(bersagli[2]->Attivo()) << "the target off the line still stands";
    EXPECT_EQ(k->bersagliInCampo, static_cast<int>(bersagli.size()) - 2);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// The layout ends at once when its last target falls, arrows or not; and at the end of the first
// flight after both quivers are spent, targets or not.
TEST_F(ArcheryTest, BothEndsOfALayout) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiSchema()) << Registro();
  // Every target on red's straight line of fire: one arrow clears the layout.
  const auto bersagli = Bersagli();
  for (size_t i = 0; i < bersagli.size(); ++i)
    bersagli[i]->transform().SetPosition({0.0f, -3.5f + 7.0f * static_cast<float>(i) / std::max<size_t>(1, bersagli.size() - 1), 0});
  const int frecce = Arco(R).munizioni;
  Tira(R, {0, 5, 0});
  ASSERT_TRUE(h.RunUntil([&] { return k->isCambiandoSchema(); }, 2));
  EXPECT_EQ(k->bersagliInCampo, 0);
  EXPECT_EQ(k->punteggioRosso, static_cast<int>(bersagli.size()));
  EXPECT_EQ(Arco(R).munizioni, frecce - 1) << "arrows were left";
  EXPECT_GT(Arco(B).munizioni, 0);
  ASSERT_TRUE(AttendiSchema()) << Registro();
  EXPECT_EQ(Arco(R).munizioni, k->schemaAttivo->munizioni) << "fresh quivers";
  EXPECT_EQ(Arco(R).frecceInFaretra(), k->schemaAttivo->munizioni - 1) << "the others wait in the quiver";

  // Now both players shoot their last arrow wide: the layout ends when the later flight ends.
  Sgombera();
  Arco(R).munizioni = 1;
  Arco(B).munizioni = 1;
  const int rosso = k->punteggioRosso;
  Tira(R, Dove(*Arco(R).centro) + Vector3{-9, 1, 0});
  ASSERT_TRUE(h.RunUntil([&] { return InVolo(R).empty(); }, 2));
  EXPECT_FALSE(k->isCambiandoSchema()) << "blue still has an arrow";
  Tira(B, Dove(*Arco(B).centro) + Vector3{9, -1, 0});
  ASSERT_FALSE(InVolo(B).empty());
  EXPECT_FALSE(k->isCambiandoSchema()) << "not before the flight ends";
  ASSERT_TRUE(h.RunUntil([&] { return k->isCambiandoSchema(); }, 2));
  EXPECT_TRUE(InVolo(B).empty());
  EXPECT_GT(k->bersagliInCampo, 0) << "targets were left";
  EXPECT_EQ(k->punteggioRosso, rosso);
  ASSERT_TRUE(AttendiSchema()) << Registro();
}

// A layout of one arrow a player shows that single arrow at the quiver's mouth, at once, pointing
// along its player's line of fire.
TEST_F(ArcheryTest, ASingleArrowLayoutShowsItsArrowAtTheQuiversMouthWithoutAnimation) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiSchema()) << Registro();
  for (Giocatore g : {R, B}) {
    SCOPED_TRACE(NomeGiocatore(g));
    ArcoArchery& a = Arco(g);
    a.SvuotaFaretra();
    h.RunFor(0.3);
    a.munizioni = 1;
    a.RiempiFaretra(nullptr);
    ASSERT_EQ(a.frecceInFaretra(), 1);
    engine::GameObject* f = nullptr;
    for (engine::Transform* t : a.poolFrecceFaretra->transform().children())
      if (t->gameObject().activeSelf() && &t->gameObject() != a.poolFrecceFaretra->prefab.get()) f = &t->gameObject();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(PeltoTween::IsTweening(f)) << "no appear animation";
    EXPECT_FLOAT_EQ(f->transform().localScale().x, 1);
    EXPECT_LT(Vector3::Distance(Dove(f->transform()), Dove(*a.containerFrecceFaretra)), 1e-4f);
    EXPECT_NEAR(f->transform().up().y, g == R ? 1 : -1, 1e-4f);
    h.RunFor(0.4);
  }
}

TEST_F(ArcheryTest, TheWinningHitEndsTheGameAtOnceAndLaterHitsAddNothing) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiSchema()) << Registro();
  while (k->schemaAttivo->listaBersagli.size() < 3) {
    k->FineSchema();
    ASSERT_TRUE(AttendiSchema()) << Registro();
  }
  Sgombera();
  const auto bersagli = Bersagli();
  // Red's target is near its bow, blue's far from its own: both let go in one frame.
  bersagli[0]->transform().SetPosition({0, -4.5f, 0});
  bersagli[1]->transform().SetPosition({3, -4, 0});
  k->punteggioRosso = k->punteggioPerVincere - 1;
  TiraInsieme({0, -4.5f, 0}, {3, -4, 0});
  ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 2));
  EXPECT_FALSE(InVolo(B).empty()) << "the win came while blue's arrow flew";
  EXPECT_EQ(k->punteggioRosso, k->punteggioPerVincere);
  EXPECT_FALSE(k->canTap);
  ASSERT_TRUE(h.RunUntil([&] { return !bersagli[1]->Attivo(); }, 2)) << "blue's arrow still takes its target";
  EXPECT_EQ(k->punteggioBlu, 0) << "but scores nothing after the win";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

// Both fingers down in one frame, each on its own half: each bow turns towards its own finger's
// aim, draws and shoots its own arrow; neither sees the other's finger.
TEST_F(ArcheryTest, RedAndBlueFingersInOneFrameEachWorkOnlyTheirOwnBow) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiSchema()) << Registro();
  Sgombera();
  const Vector3 miraRossa{-2.5f, 0, 0}, miraBlu{2.5f, 0, 0};
  h.FingerDown(0, Pixel(DitoPer(Arco(R), miraRossa, 0.3f)));
  h.FingerDown(1, Pixel(DitoPer(Arco(B), miraBlu, 0.3f)));
  h.Step();
  EXPECT_TRUE(Arco(R).isDitoDown());
  EXPECT_TRUE(Arco(B).isDitoDown());
  for (int i = 1; i <= 30; ++i) {
    h.FingerMove(0, Pixel(DitoPer(Arco(R), miraRossa, 0.3f + 0.04f * i)));
    h.FingerMove(1, Pixel(DitoPer(Arco(B), miraBlu, 0.3f + 0.04f * i)));
    h.Step();
  }
  EXPECT_GT(Arco(R).caricamento, 0.3f);
  EXPECT_GT(Arco(B).caricamento, 0.3f);
  auto verso = [&](Giocatore g, Vector3 mira) {
    Vector3 d = mira - Dove(*Arco(g).arco);
    d.z = 0;
    return Vector3::Dot(Arco(g).arco->up(), d.normalized());
  };
  EXPECT_GT(verso(R, miraRossa), 0.99f);
  EXPECT_GT(verso(B, miraBlu), 0.99f);
  const int r = Arco(R).munizioni, b = Arco(B).munizioni;
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(Arco(R).munizioni, r - 1);
  EXPECT_EQ(Arco(B).munizioni, b - 1);
  ASSERT_EQ(InVolo(R).size(), 1u);
  ASSERT_EQ(InVolo(B).size(), 1u);
  h.RunFor(0.2);
  EXPECT_GT(Dove(*InVolo(R)[0]).y, -5) << "red's arrow flies up";
  EXPECT_LT(Dove(*InVolo(R)[0]).x, -0.5f);
  EXPECT_LT(Dove(*InVolo(B)[0]).y, 5) << "blue's flies down";
  EXPECT_GT(Dove(*InVolo(B)[0]).x, 0.5f);
  // One finger alone: the other bow does not stir.
  ASSERT_TRUE(h.RunUntil([&] { return Arco(R).frecciaIncoccata && Arco(B).frecciaIncoccata; }, 2));
  const engine::Quaternion blu = Arco(B).arco->rotation();
  Tira(R, {1, 3, 0});
  EXPECT_FALSE(Arco(B).isDitoDown());
  EXPECT_EQ(Arco(B).munizioni, b - 1);
  EXPECT_LT(engine::Quaternion::Angle(Arco(B).arco->rotation(), blu), 1e-3f);
}

// What the computer does after each shot follows its setting: the pause before the next one and
// the error it adds to its aim (always to the right), drawn from (1 - strength), with the strength
// in the middle of the setting's range at an even score (0.25, 0.625, 0.875). Its first shot of
// the game has no error.
TEST_F(ArcheryTest, TheComputersPauseAndErrorFollowItsDifficulty) {
  struct Riga {
    Difficolta d;
    float forza;
  };
  for (const Riga& r : {Riga{Difficolta::Easy, 0.25f}, Riga{Difficolta::Medium, 0.625f}, Riga{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(17);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiSchema()) << Registro();
    ArcoArchery& a = Arco(B);
    EXPECT_TRUE(a.CPU());
    EXPECT_FALSE(a.triggerTouchable->gameObject().activeSelf()) << "no touch area for the computer's bow";
    EXPECT_FLOAT_EQ(a.incertezza(), 0);
    // The targets stay where they are: the scores stay level, so does the strength.
    for (const auto& b : k->schemaAttivo->listaBersagli) b->myCollider->SetEnabled(false);
    // A quiver deep enough for every shot the test counts.
    a.SvuotaFaretra();
    h.RunFor(0.3);
    a.munizioni = 30;
    a.RiempiFaretra([&a] { a.SpawnaFreccia(); });
    float pausaMin = 1e9f, pausaMax = 0, erroreMin = 1e9f, erroreMax = 0, somma = 0;
    int tiri = 0;
    bool primoDritto = false;
    int munizioni = a.munizioni;
    ASSERT_TRUE(h.RunUntil([&] {
      if (a.munizioni < munizioni) {
        if (tiri == 0) {
          // The first arrow left along the aim at the first target, with no error.
          const std::vector<FrecciaArchery*> v = InVolo(B);
          Vector3 d = Dove(*k->schemaAttivo->PrendiBersaglioAttivo()) - Dove(*a.arco);
          primoDritto = !v.empty() && Vector3::Dot(v.back()->transform().up(), d.normalized()) > 0.995f;
        }
        ++tiri;
        pausaMin = std::min(pausaMin, a.timerCooldownCPU());
        pausaMax = std::max(pausaMax, a.timerCooldownCPU());
        erroreMin = std::min(erroreMin, a.incertezza());
        erroreMax = std::max(erroreMax, a.incertezza());
        somma += a.incertezza();
      }
      munizioni = a.munizioni;
      return tiri >= 25;
    }, 150)) << tiri;
    EXPECT_NEAR(k->difficoltaCalcolata, r.forza, 1e-5f);
    const float debolezza = 1 - r.forza;
    EXPECT_TRUE(primoDritto);
    EXPECT_GE(pausaMin, 0.5f + debolezza * 1 - 1e-3f);
    EXPECT_LE(pausaMax, 0.5f + debolezza * 4 + 1e-3f);
    EXPECT_GT(pausaMax - pausaMin, debolezza * 1.5f) << "the pause is drawn";
    EXPECT_GE(erroreMin, 0) << "the error is always to the right";
    EXPECT_LE(erroreMax, debolezza * 6 + 1e-3f);
    EXPECT_NEAR(somma / tiri, debolezza * 3, debolezza * 0.9f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// Red taps at random points of its half twice a second; the computer plays its game. Every
// difficulty ends, the log stays clean and the closed game leaves nothing behind.
TEST_F(ArcheryTest, EveryDifficultyAgainstTheComputerPlaysToAnEndAndClosesClean) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(3 + static_cast<unsigned>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    std::mt19937 caso(static_cast<unsigned>(d) + 5);
    std::uniform_real_distribution<float> x(-5, 5), y(-9.5f, -3);
    ASSERT_TRUE(h.RunUntil([&] {
      h.FingerDown(0, Pixel({x(caso), y(caso), 0}));
      h.RunFor(0.1);
      h.FingerMove(0, Pixel({x(caso), y(caso), 0}));
      h.RunFor(0.2);
      h.FingerUp(0);
      h.RunFor(0.2);
      return static_cast<bool>(k->vinto);
    }, 400)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
    h.Step(2);
    const int rimasti = shelltest::Rimasti<ControllerArchery, ArcoArchery, FrecciaArchery, BersaglioArchery>();
    EXPECT_EQ(rimasti, 0) << "the closed game leaves nothing behind";
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerArchery>;

SchemaArchery& PrimoSchema(ControllerArchery& k) { return *k.containerSchemi->GetComponentsInChildren<SchemaArchery>(true)[0]; }

class ArcheryTemplateGuasto : public ArcheryTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(ArcheryTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerArchery* g = AvviaGuasto<ControllerArchery>("11_ARCHERY", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerArchery: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ArcheryTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoTargetScore", [](ControllerArchery& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"NoLayout", [](ControllerArchery& k) { k.containerSchemi = engine::Ref<engine::GameObject>(&k.arcoRosso->corda->gameObject()); },
                   "containerSchemi holds no layout (SchemaArchery)"},
        CasoGuasto{"NoLayoutParent", [](ControllerArchery& k) { k.containerSchemi = {}; }, "containerSchemi is missing"},
        CasoGuasto{"ALayoutWithoutArrows", [](ControllerArchery& k) { PrimoSchema(k).munizioni = 0; },
                   "layout Fila: munizioni must be at least 1, found 0"},
        CasoGuasto{"ALayoutWithoutTargets",
                   [](ControllerArchery& k) {
                     for (engine::Transform* t : std::vector<engine::Transform*>(PrimoSchema(k).transform().children()))
                       engine::DestroyImmediate(&t->gameObject());
                   },
                   "layout Fila has no target"},
        CasoGuasto{"ATargetWithoutItsArea",
                   [](ControllerArchery& k) {
                     PrimoSchema(k).PrendiBersagli();
                     PrimoSchema(k).listaBersagli[1]->myCollider = {};
                   },
                   "layout Fila has a target without its trigger area (myCollider)"},
        CasoGuasto{"NoRedBow", [](ControllerArchery& k) { k.arcoRosso = {}; }, "arcoRosso is missing"},
        CasoGuasto{"TwoRedBows", [](ControllerArchery& k) { k.arcoBlu->giocatore = Giocatore::ROSSO; },
                   "arcoBlu belongs to the other player"},
        CasoGuasto{"NoArrowTemplate", [](ControllerArchery& k) { k.arcoRosso->poolFrecce->prefab = engine::Ref<engine::GameObject>(&k.arcoRosso->centro->gameObject()); },
                   "arcoRosso.poolFrecce needs an arrow template"},
        CasoGuasto{"NoFlightTime", [](ControllerArchery& k) { k.arcoBlu->velocitaThrow = 0; },
                   "arcoBlu.velocitaThrow must be above 0, found 0"},
        CasoGuasto{"NoTouchArea", [](ControllerArchery& k) { k.arcoRosso->triggerTouchable = {}; },
                   "arcoRosso.triggerTouchable is missing"},
        CasoGuasto{"NoStringAnchor", [](ControllerArchery& k) { k.arcoBlu->ancoraCordaCentrale = {}; },
                   "arcoBlu needs its three string anchors"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(ArcheryTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr);
  ASSERT_TRUE(AttendiSchema());
  // Red draws at the first target; blue's arrow is on its way.
  const BersaglioArchery* primo = k->schemaAttivo->PrendiBersaglioAttivo();
  ASSERT_NE(primo, nullptr);
  Tira(B, {-3.5f, -4, 0});
  h.FingerDown(0, Pixel(DitoPer(Arco(R), Dove(*primo), 0.3f)));
  h.Step();
  for (int i = 0; i < 12; ++i) {
    h.FingerMove(0, Pixel(DitoPer(Arco(R), Dove(*primo), 0.3f + 0.1f * i)));
    h.Step();
  }
  const char* dove = std::getenv("ARCHERY_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/archery.png";
  engine::RenderSystem::RequestFrame();
  h.Step();
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  const auto oro = [](engine::Color32 c) { return c.r > 150 && c.g > 100 && c.b < 80; };
  const auto erba = [](engine::Color32 c) { return c.g > c.r + 10 && c.g > c.b + 30; };
  for (const auto& b : k->schemaAttivo->listaBersagli) {
    if (!b->Attivo() || PeltoTween::IsTweening(&b->gameObject())) continue;
    SCOPED_TRACE(b->gameObject().name);
    EXPECT_GT(QuotaIntorno(px, Dove(*b), 0.08f * b->transform().localScale().x, oro, cam), 0.9f) << "the gold";
  }
  // The middle of each bow's right limb.
  const auto limbo = [&](Giocatore g) { return Arco(g).spriteDestro->transform().TransformPoint({-0.05f, 0.085f, 0}); };
  EXPECT_GT(QuotaIntorno(px, limbo(R), 0.035f, Rosso, cam), 0.8f) << "red's bow";
  EXPECT_GT(QuotaIntorno(px, limbo(B), 0.035f, Blu, cam), 0.8f) << "blue's bow";
  EXPECT_GT(QuotaIntorno(px, {-4, -4.5f, 0}, 0.5f, erba, cam), 0.9f) << "the grass";
  h.FingerUp(0);
  h.Step();
  engine::RenderSystem::Shutdown();
}

}  // namespace
