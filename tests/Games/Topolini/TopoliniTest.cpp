// The mice, the cheese and the cat's paws played through their real template by scripted fingers
// on the 720 x 1280 screen (64 pixels a world unit, the origin at the centre, y up): red's finger
// (id 0) holds the lower half, blue's (id 1) the upper half. Tests that need a known moment put
// the mice and the cheese at chosen points and keep the paws away unless they send one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Topolini/ControllerTopolini.h"
#include "Games/Topolini/FormaggioTopolini.h"
#include "Games/Topolini/Topolino.h"
#include "Games/Topolini/ZampaDanno.h"
#include "Games/Topolini/ZampaGatto.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Topolini::ControllerTopolini;
using Quorvane::Vessaros::Topolini::FormaggioTopolini;
using Quorvane::Vessaros::Topolini::Topolino;
using Quorvane::Vessaros::Topolini::ZampaGatto;

namespace {

constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

float Distanza(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class TopoliniTest : public ShellTest {
 protected:
  ControllerTopolini* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("33_TOPOLINI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerTopolini>() : nullptr;
  }
  bool AttendiInizio(const ControllerTopolini& k) { return h.RunUntil([&] { return k.canTap; }, 5); }
  static Topolino& Topo(ControllerTopolini& k, Giocatore g) { return g == Giocatore::ROSSO ? *k.topoRosso : *k.topoBlu; }
  void Tieni(Giocatore g) { h.FingerDown(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  void Lascia(Giocatore g) { h.FingerUp(g == Giocatore::ROSSO ? 0 : 1); }
  // No paw comes unless a test sends one.
  static void SenzaZampe(ControllerTopolini& k) { k.sogliaTimerZampa = 1e9f; }
  // Puts the mouse at `p`, facing `gradi` (0: up the screen), still.
  void Piazza(Topolino& t, engine::Vector3 p, float gradi) {
    t.myRigid->SetPosition({p.x, p.y});
    t.myRigid->SetVelocity({0, 0});
    t.transform().SetRotation(engine::Quaternion::Euler({0, 0, gradi}));
    h.Step();
  }
  // Runs until the cheese is out, then moves it to `p` (when given).
  bool FormaggioFuori(ControllerTopolini& k) { return h.RunUntil([&] { return k.IsFormaggioAttivo(); }, 3); }
  // The angle (degrees, 0 up the screen) from the mouse towards a point.
  static float Verso(const Topolino& t, engine::Vector3 p) {
    const engine::Vector3 a = t.transform().position();
    return std::atan2(-(p.x - a.x), p.y - a.y) * 57.2957795f;
  }
  // The point of paw `z`'s lane at `t` (0..1), where its slam lands.
  static engine::Vector3 Corsia(const ZampaGatto& z, float t) {
    const engine::Vector3 a = z.posizioneLato->position(), b = z.posizioneCentrale->position();
    return a + (b - a) * t;
  }
  // A player who runs while the mouse faces the cheese within 12 degrees, and lets it spin
  // otherwise.
  void GiocaBene(ControllerTopolini& k, Giocatore g, bool& tenuto) {
    Topolino& t = Topo(k, g);
    bool corri = false;
    if (k.IsFormaggioAttivo()) {
      const float scarto = std::remainder(Verso(t, k.formaggio->transform().position()) - t.transform().eulerAngles().z, 360.0f);
      corri = std::fabs(scarto) < 12;
    }
    if (corri && !tenuto) Tieni(g);
    if (!corri && tenuto) Lascia(g);
    tenuto = corri;
    h.Step();
  }
};

TEST_F(TopoliniTest, RedAndBlueEachWinBetweenTwoPeople) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    engine::Random::InitState(3);
    ControllerTopolini* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    bool tenuto = false;
    ASSERT_TRUE(h.RunUntil([&] {
      GiocaBene(*k, vincitore, tenuto);
      return static_cast<bool>(k->vinto);
    }, 120)) << Registro();
    Lascia(vincitore);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    EXPECT_TRUE(k->topoRosso->myRigid->isKinematic()) << "both mice stop at the victory";
    EXPECT_TRUE(k->topoBlu->myRigid->isKinematic());
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<Topolino>(true).empty());
  }
  VerificaNienteRimasto(tweenPrima);
}

TEST_F(TopoliniTest, BothFingersInOneFrameEachRunOnlyTheirOwnMouse) {
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  SenzaZampe(*k);
  Topolino& r = *k->topoRosso;
  Topolino& b = *k->topoBlu;
  Tieni(Giocatore::ROSSO);
  h.Step();
  EXPECT_FALSE(r.isFermo) << "red's finger runs red's mouse";
  EXPECT_TRUE(b.isFermo) << "and not blue's";
  Lascia(Giocatore::ROSSO);
  h.Step();
  Piazza(r, {0, -5, 0}, 0);
  Piazza(b, {0, 5, 0}, 180);
  Tieni(Giocatore::ROSSO);
  Tieni(Giocatore::BLU);
  h.Step();
  h.Step();
  const float rotta = r.transform().eulerAngles().z;
  h.RunFor(0.3);
  EXPECT_FALSE(r.isFermo);
  EXPECT_FALSE(b.isFermo);
  EXPECT_GT(r.transform().position().y, -4.0f) << "red runs up the screen, the way it faces";
  EXPECT_LT(b.transform().position().y, 4.0f) << "blue runs down it";
  EXPECT_NEAR(std::remainder(r.transform().eulerAngles().z - rotta, 360.0f), 0, 0.01f) << "a running mouse does not turn";
  Lascia(Giocatore::BLU);
  const float angolo = b.transform().eulerAngles().z;
  h.RunFor(0.2);
  EXPECT_TRUE(b.isFermo);
  EXPECT_FALSE(r.isFermo) << "red keeps running while its finger stays";
  EXPECT_NEAR(std::remainder(b.transform().eulerAngles().z - angolo, 360.0f), -b.velocitaGirata * 0.2f, 5)
      << "a mouse let go spins clockwise on the spot";
  Lascia(Giocatore::ROSSO);
}

// A paw sent down on a mouse stuns it for 3 s: it stops, nothing pushes it, presses do nothing
// and it does not spin; then it spins again and runs only once pressed again. After the 0.1 s of
// the slam the paw's solid shape only blocks a mouse.
TEST_F(TopoliniTest, ASlamStunsFor3SecondsAndTheSolidPawAfterItOnlyBlocks) {
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  SenzaZampe(*k);
  Topolino& r = *k->topoRosso;
  ZampaGatto& z = *k->zampe[0];
  const engine::Vector3 qui = Corsia(z, 0.6f);
  Piazza(r, qui, 90);
  r.velocitaGirata = 0;  // held on the spot until the slam
  z.Entra(0.6f);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(r.isStunnato); }, 1.5)) << "caught by the slam";
  r.velocitaGirata = 200;
  EXPECT_TRUE(r.myRigid->isKinematic());
  EXPECT_TRUE(r.isFermo);
  Tieni(Giocatore::ROSSO);
  const float angolo = r.transform().eulerAngles().z;
  const engine::Vector3 dove = r.transform().position();
  h.RunFor(1);
  EXPECT_TRUE(r.isFermo) << "a stunned mouse ignores presses";
  EXPECT_NEAR(r.transform().eulerAngles().z, angolo, 0.01f) << "nor spins";
  EXPECT_LT(Distanza(r.transform().position(), dove), 0.01f);
  Lascia(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return !r.isStunnato; }, 2.5));
  EXPECT_FALSE(r.myRigid->isKinematic());
  EXPECT_TRUE(r.isFermo) << "still until pressed again";
  h.RunFor(0.2);
  EXPECT_GT(std::fabs(std::remainder(r.transform().eulerAngles().z - angolo, 360.0f)), 10) << "spinning again";
  Tieni(Giocatore::ROSSO);
  h.Step();
  EXPECT_FALSE(r.isFermo);
  Lascia(Giocatore::ROSSO);
  h.RunUntil([&] { return !z.isOccupata; }, 4);

  // The next slam comes down with the mouse 2.2 units to its right; once the 0.1 s are over the
  // mouse runs at the paw and is held off by its solid shape, unhurt.
  ASSERT_FALSE(z.isOccupata);
  Piazza(r, qui + engine::Vector3{2.2f, 0, 0}, 90);  // facing left, at the paw
  r.velocitaGirata = 0;
  z.Entra(0.6f);
  h.RunFor(1 + z.velocitaZampaGiu + 0.15f);
  ASSERT_TRUE(z.colliderZampaFisico->enabled());
  ASSERT_FALSE(z.colliderDanno->enabled());
  Tieni(Giocatore::ROSSO);
  h.RunFor(0.4);
  EXPECT_FALSE(r.isStunnato);
  EXPECT_GT(Distanza(r.transform().position(), qui), 1.2f) << "blocked by the paw";
  EXPECT_LT(Distanza(r.transform().position(), qui), 1.7f) << "after running up to it";
  Lascia(Giocatore::ROSSO);
}

// Each cheese appears more than 4.5 from both mice and can be eaten: the first, the second and
// the third. The last point wins and stops both mice; a cheese touched after that scores nothing.
TEST_F(TopoliniTest, EachNewCheeseAppearsAwayFromTheMiceAndCanBeEaten) {
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  SenzaZampe(*k);
  k->punteggioPerVincere = 4;
  Topolino& r = *k->topoRosso;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    if (n > 1) ASSERT_TRUE(h.RunUntil([&] { return !k->IsFormaggioAttivo(); }, 1)) << "the last one gone";
    ASSERT_TRUE(FormaggioFuori(*k));
    const engine::Vector3 f = k->formaggio->transform().position();
    EXPECT_GT(Distanza(f, r.transform().position()), 4.5f);
    EXPECT_GT(Distanza(f, k->topoBlu->transform().position()), 4.5f);
    EXPECT_TRUE(k->formaggio->myCollider->enabled());
    h.RunFor(0.3);  // the cheese fully in
    Piazza(r, f + engine::Vector3{0, -1.5f, 0}, 0);
    Tieni(Giocatore::ROSSO);
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == n; }, 1)) << "eaten";
    Lascia(Giocatore::ROSSO);
    EXPECT_FALSE(k->formaggio->myCollider->enabled()) << "a cheese is eaten once";
  }
  EXPECT_TRUE(k->vinto);
  EXPECT_TRUE(r.myRigid->isKinematic());
  EXPECT_TRUE(k->topoBlu->myRigid->isKinematic());
  // No more points once won.
  ASSERT_TRUE(h.RunUntil([&] { return !k->IsFormaggioAttivo(); }, 1));
  ASSERT_TRUE(FormaggioFuori(*k));
  Piazza(r, k->formaggio->transform().position(), 0);
  h.RunFor(0.2);
  EXPECT_EQ(k->punteggioRosso, 4);
}

TEST_F(TopoliniTest, ACheeseWithNoRoomAwayFromTheMiceComesAtTheCentreWithAWarning) {
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  SenzaZampe(*k);
  ASSERT_TRUE(FormaggioFuori(*k));
  k->formaggio->gameObject().SetActive(false);
  // Only points near red's mouse.
  k->areaFormaggio = Box(-1, 1, -6, -4);
  ASSERT_TRUE(FormaggioFuori(*k));
  const engine::Vector3 f = k->formaggio->transform().position();
  EXPECT_NEAR(f.x, 0, 1e-4f);
  EXPECT_NEAR(f.y, 0, 1e-4f);
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "RANDOM INSIDE BOX: non trovo punti che non intersechino gli ostacoli"));
}

// The pause before the next paw: the drawn value times 1.5 at the start of play, falling linearly
// to 0.2 at tempoMatchPerDifficoltaMassima seconds, and 0.2 beyond.
TEST_F(TopoliniTest, ThePausesBetweenPawsShortenOverTheFirstSecondsOfPlay) {
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  k->intervalloTimerZampe = {2, 2};
  struct Riga {
    float gioco, pausa;
  };
  for (const Riga riga : {Riga{0, 3}, Riga{7.5f, 1.7f}, Riga{15, 0.4f}, Riga{40, 0.4f}}) {
    SCOPED_TRACE(riga.gioco);
    k->timerDifficoltaMassima = riga.gioco;
    k->timerZampa = 0;
    k->sogliaTimerZampa = 1e9f;
    k->Update();
    k->PrendiSogliaZampa();
    EXPECT_NEAR(k->sogliaTimerZampa, riga.pausa, 0.01f);
  }
  // Play time counts only between the countdown and the victory.
  k->timerDifficoltaMassima = 0;
  h.RunFor(1);
  EXPECT_NEAR(k->timerDifficoltaMassima, 1, 0.05f);
  k->canTap = false;
  h.RunFor(1);
  EXPECT_NEAR(k->timerDifficoltaMassima, 1, 0.05f);
}

// A paw is picked at random, and picked again (twice at most) while the pick is busy: with one
// free paw among two, seven entries in eight find it; with every paw busy none comes and the next
// pause is drawn.
TEST_F(TopoliniTest, APawPickTriesThreeTimesForAFreePaw) {
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  SenzaZampe(*k);
  ZampaGatto& libera = *k->zampe[0];
  ZampaGatto& occupata = *k->zampe[1];
  k->zampe = {engine::Ref<ZampaGatto>(&libera), engine::Ref<ZampaGatto>(&occupata)};
  occupata.isOccupata = true;
  engine::Random::InitState(11);
  int entrate = 0;
  for (int i = 0; i < 400; ++i) {
    k->EntraZampa();
    if (libera.isOccupata) ++entrate;
    libera.StopAllCoroutines();
    libera.isOccupata = false;
  }
  EXPECT_GT(entrate, 320) << "not a single pick";
  EXPECT_LT(entrate, 385) << "not endless picks";
  PeltoTween::Cancella(&libera.bloccoX->gameObject());
  // Every paw busy: nothing comes, and the pause starts again.
  libera.isOccupata = true;
  const engine::Vector3 blocco = libera.bloccoX->position();
  k->intervalloTimerZampe = {3, 3};
  k->timerZampa = 10;
  k->sogliaTimerZampa = 1;
  h.Step();
  EXPECT_EQ(k->timerZampa, 0);
  EXPECT_GT(k->sogliaTimerZampa, 0.5f);
  h.RunFor(1.5);
  EXPECT_LT(Distanza(libera.bloccoX->position(), blocco), 1e-4f);
  EXPECT_LT(Distanza(occupata.bloccoX->position(), occupata.posizioneFuori->position()), 1e-4f);
}

// The computer's mouse against the difficulty: its decision interval, and how closely it must
// face the cheese before it runs for it (the tolerance grows as its strength falls); a paw's
// danger over it makes it run whatever it faces, one ahead keeps it still.
TEST_F(TopoliniTest, TheComputersMouseFollowsItsDifficulty) {
  struct Riga {
    Difficolta d;
    bool corre20, corre39, corre51, corre70;  // runs when facing the cheese this many degrees off
  };
  const Riga righe[] = {{Difficolta::Easy, true, true, true, false},
                        {Difficolta::Medium, true, true, false, false},
                        {Difficolta::Hard, true, false, false, false}};
  float intervalli[3] = {};
  for (size_t n = 0; n < std::size(righe); ++n) {
    const Riga& riga = righe[n];
    SCOPED_TRACE(NomeDifficolta(riga.d));
    ControllerTopolini* k = Avvia(true, riga.d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    SenzaZampe(*k);
    Topolino& b = *k->topoBlu;
    b.velocitaGirata = 0;
    h.Step();
    intervalli[n] = b.frequenzaCPU;
    EXPECT_FLOAT_EQ(b.frequenzaCPU, b.intervalloFrequenzaCPU.x + (b.intervalloFrequenzaCPU.y - b.intervalloFrequenzaCPU.x) *
                                                                     k->difficoltaCalcolata);
    ASSERT_TRUE(FormaggioFuori(*k));
    const engine::Vector3 formaggio{0, -1, 0};
    auto decide = [&](engine::Vector3 dove, float scarto) {
      k->formaggio->transform().SetPosition(formaggio);
      Piazza(b, dove, 0);
      Piazza(b, dove, Verso(b, formaggio) + scarto);
      b.OnRelease(nullptr);
      b.timerCPU = 0;
      h.RunFor(b.frequenzaCPU + 2.0 / 60);
      return !b.isFermo;
    };
    const engine::Vector3 posto{0, 4, 0};
    EXPECT_EQ(decide(posto, 20), riga.corre20);
    EXPECT_EQ(decide(posto, -39), riga.corre39);
    EXPECT_EQ(decide(posto, 51), riga.corre51);
    EXPECT_EQ(decide(posto, -70), riga.corre70);
    // A danger over it: it runs, facing away from the cheese; one ahead: it stays, facing it.
    ZampaGatto& z = *k->zampe[3];
    z.bloccoX->SetPosition(posto);
    EXPECT_TRUE(decide(posto, 180)) << "flees";
    z.bloccoX->SetPosition(posto + engine::Vector3{0, -2.6f, 0});
    EXPECT_FALSE(decide(posto, 0)) << "no run into a paw";
    EXPECT_NE(b.colliderTrovatoGoing.get(), nullptr);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(intervalli[0], intervalli[1]) << "the stronger, the more often it decides";
  EXPECT_GT(intervalli[1], intervalli[2]);
}

TEST_F(TopoliniTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(6);
    ControllerTopolini* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    EXPECT_FALSE(k->controlliGiocatoreCPU->activeSelf()) << "blue's touch area is hidden against the computer";
    // Red holds and lets go at random.
    bool tenuto = false;
    ASSERT_TRUE(h.RunUntil([&] {
      if (engine::Random::Range(0, 20) == 0) {
        tenuto ? Lascia(Giocatore::ROSSO) : Tieni(Giocatore::ROSSO);
        tenuto = !tenuto;
      }
      return static_cast<bool>(k->vinto);
    }, 150)) << Registro();
    if (tenuto) Lascia(Giocatore::ROSSO);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerTopolini>;

class TopoliniTemplateGuasto : public TopoliniTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(TopoliniTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerTopolini* k = AvviaGuasto<ControllerTopolini>("33_TOPOLINI", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerTopolini: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TopoliniTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoRampTime", [](ControllerTopolini& k) { k.tempoMatchPerDifficoltaMassima = 0; },
                   "tempoMatchPerDifficoltaMassima must be above 0"},
        CasoGuasto{"NoPaw", [](ControllerTopolini& k) { k.zampe.clear(); }, "zampe is empty: the game needs a paw"},
        CasoGuasto{"PawWithoutItsBlock", [](ControllerTopolini& k) { k.zampe[2]->bloccoX = {}; }, "zampe[2].bloccoX is missing"},
        CasoGuasto{"PawHurtingThroughAnUnmarkedTrigger",
                   [](ControllerTopolini& k) { k.zampe[1]->colliderDanno = k.zampe[1]->colliderZampaFisico; },
                   "zampe[1].colliderDanno must be a collider marked by ZampaDanno"},
        CasoGuasto{"SlamLongerThanItsSecond", [](ControllerTopolini& k) { k.zampe[0]->velocitaZampaGiu = 1; },
                   "zampe[0].velocitaZampaGiu must lie in (0, 0.9]"},
        CasoGuasto{"PawPauseUpsideDown", [](ControllerTopolini& k) { k.intervalloTimerZampe = {3, 1}; },
                   "intervalloTimerZampe needs 0 < min <= max"},
        CasoGuasto{"NoBlueMouse", [](ControllerTopolini& k) { k.topoBlu = {}; }, "topoBlu is missing"},
        CasoGuasto{"NoCheese", [](ControllerTopolini& k) { k.formaggio = {}; }, "formaggio is missing"},
        CasoGuasto{"NoTarget", [](ControllerTopolini& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(TopoliniTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerTopolini* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  h.RunFor(1);  // the countdown's last sign gone
  SenzaZampe(*k);
  ASSERT_TRUE(FormaggioFuori(*k));
  k->formaggio->transform().SetPosition({2.6f, 0.8f, 0});
  Piazza(*k->topoRosso, {-1.2f, -3.5f, 0}, -30);
  Piazza(*k->topoBlu, {1.5f, 4.2f, 0}, 160);
  ZampaGatto& z = *k->zampe[1];  // from the right, at y -2.1
  z.Entra(0.5f);
  h.RunFor(1 + z.velocitaZampaGiu + 0.05f);  // just slammed
  const char* dove = std::getenv("TOPOLINI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/topolini.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  auto giallo = [](engine::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 80; };
  auto piastrella = [](engine::Color32 c) { return c.r > 200 && c.g > 180 && c.b > 130 && c.r > c.b + 20; };
  auto gatto = [&](engine::Color32 c) {
    const engine::Color p = z.zampaRenderer->color;
    return std::abs(c.r - p.r * 255) < 40 && std::abs(c.g - p.g * 255) < 40 && std::abs(c.b - p.b * 255) < 40;
  };
  EXPECT_GT(QuotaIntorno(px, {-3.5f, 6.5f, 0}, 0.4f, piastrella, cam), 0.9f) << "the floor";
  EXPECT_GT(QuotaIntorno(px, {2.55f, 0.75f, 0}, 0.12f, giallo, cam), 0.6f) << "the cheese";
  EXPECT_GT(QuotaIntorno(px, z.zampa->position() + engine::Vector3{1.2f, 0, 0}, 0.2f, gatto, cam), 0.7f) << "the paw's arm";
  // Each mouse's jersey in its player's colour.
  EXPECT_GT(QuotaIntorno(px, k->topoRosso->transform().TransformPoint({0, -0.22f, 0}), 0.1f, Rosso, cam), 0.7f);
  EXPECT_GT(QuotaIntorno(px, k->topoBlu->transform().TransformPoint({0, -0.22f, 0}), 0.1f, Blu, cam), 0.7f);
  engine::RenderSystem::Shutdown();
}

}  // namespace
