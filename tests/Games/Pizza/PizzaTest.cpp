// The pizza order race played through its real template by scripted fingers on the 720 x 1280
// screen (64 pixels a world unit, the world's origin at the centre): red's finger is id 0, blue's
// id 1. Tests that need a known round set the order and the pizzas themselves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Pizza/ControllerPizza.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Pizza::ContenitoreIngrediente;
using Quorvane::Vessaros::Pizza::ControllerPizza;
using Quorvane::Vessaros::Pizza::IngredientePizza;
using PizzaG = Quorvane::Vessaros::Pizza::Pizza;
using Tipo = IngredientePizza::TipoIngredientePizza;
using Ordine = std::array<Tipo, 4>;

namespace {

constexpr Tipo N = Tipo::Nessuno;

engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class PizzaTest : public ShellTest {
 protected:
  ControllerPizza* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("25_PIZZA", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerPizza>() : nullptr;
  }
  // Runs until the building phase (the plate in, input on).
  bool AttendiCostruzione(const ControllerPizza& k, double secondi = 16) {
    return h.RunUntil([&] { return k.canTap && !k.isCampanelloSuonato; }, secondi);
  }
  static PizzaG& PizzaDi(ControllerPizza& k, Giocatore g) { return g == Giocatore::ROSSO ? *k.pizzaRossa : *k.pizzaBlu; }
  static engine::Vector3 Contenitore(ControllerPizza& k, Tipo t) { return k.TrovaPosizioneIngrediente(t)->transform().position(); }
  static engine::Vector3 Posizione(PizzaG& p, int i) { return p.posizioni[static_cast<size_t>(i)]->position(); }
  static Tipo Su(const PizzaG& p, int i) {
    const IngredientePizza* x = p.ingredientiSullaPizza[static_cast<size_t>(i)].get();
    return x ? x->tipoIngrediente : N;
  }
  // A finger drags a piece of `t` from its container to slot `i` of `p`.
  void Trascina(ControllerPizza& k, long long dito, Tipo t, PizzaG& p, int i) {
    h.Drag(dito, Pixel(Contenitore(k, t)), Pixel(Posizione(p, i)), 0.15);
  }
  // Builds `ordine` on the player's pizza by dragging, slot by slot (Nessuno leaves a slot).
  void Costruisci(ControllerPizza& k, Giocatore g, const Ordine& ordine) {
    for (int i = 0; i < 4; ++i)
      if (ordine[static_cast<size_t>(i)] != N)
        Trascina(k, g == Giocatore::ROSSO ? 0 : 1, ordine[static_cast<size_t>(i)], PizzaDi(k, g), i);
  }
  void Suona(ControllerPizza& k, Giocatore g) {
    h.Tap(g == Giocatore::ROSSO ? 0 : 1, Pixel(PizzaDi(k, g).campanello->transform().position()));
  }
  // Puts a piece of `t` on slot `i` of `p` as if it had been dropped there.
  static void Metti(ControllerPizza& k, PizzaG& p, int i, Tipo t) {
    if (t == N) return;
    ContenitoreIngrediente* cont = k.TrovaPosizioneIngrediente(t)->GetComponent<ContenitoreIngrediente>();
    engine::GameObject* g = cont->poolIngredienti->Istanzia(Posizione(p, i));
    ASSERT_NE(g, nullptr);
    IngredientePizza* pezzo = g->GetComponent<IngredientePizza>();
    pezzo->AssegnaTocco(nullptr, &k);
    ASSERT_TRUE(p.AggiungiIngrediente(pezzo, Posizione(p, i), k.raggioIncavoPizza));
  }
};

TEST_F(PizzaTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ControllerPizza* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    while (!k->vinto) {
      ASSERT_TRUE(AttendiCostruzione(*k)) << Registro();
      // The winner builds the order from memory; the other puts the first topping in every slot.
      const Ordine ordine = k->ingredientiMemory;
      Costruisci(*k, vincitore, ordine);
      Costruisci(*k, MetodiStaticiCorbettoGames::Inverso(vincitore), {ordine[0], ordine[0], ordine[0], ordine[0]});
      EXPECT_EQ(PizzaDi(*k, vincitore).CalcolaCorrettezza(ordine), 4);
      const int prima = k->GetPunteggioGiocatore(vincitore);
      Suona(*k, vincitore);
      ASSERT_TRUE(h.RunUntil([&] { return k->GetPunteggioGiocatore(vincitore) > prima; }, 5)) << Registro();
      const int atteso = 4 - PizzaDi(*k, MetodiStaticiCorbettoGames::Inverso(vincitore)).CalcolaCorrettezza(ordine);
      EXPECT_EQ(k->GetPunteggioGiocatore(vincitore) - prima, atteso);
      h.RunFor(2.1);
    }
    EXPECT_GE(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<IngredientePizza>(true).empty()) << "the pieces go with the game";
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// A round from a set state: the order and both pizzas as given, a bell rung, the points counted
// slot by slot.
TEST_F(PizzaTest, TheBellScoresTheDifferenceOfTheSlotsThatMatchTheOrder) {
  struct Riga {
    const char* caso;
    Ordine ordine, rossa, blu;
    int puntiRosso, puntiBlu;
    bool scossa;  // a tie at zero shakes the camera
  };
  using T = Tipo;
  const Riga righe[] = {
      {"3 against 1 gives red 2", {T::Pomodoro, T::Fungo, T::Basilico, T::Salame},
       {T::Pomodoro, T::Fungo, T::Basilico, T::Mozzarella}, {T::Pomodoro, T::Salame, N, N}, 2, 0, false},
      {"4 against 4 gives nothing", {T::Acciuga, T::Mozzarella, T::Fungo, T::Pomodoro},
       {T::Acciuga, T::Mozzarella, T::Fungo, T::Pomodoro}, {T::Acciuga, T::Mozzarella, T::Fungo, T::Pomodoro}, 0, 0, false},
      {"both empty is a tie with the shake", {T::Salame, T::Salame, T::Basilico, T::Fungo}, {N, N, N, N}, {N, N, N, N}, 0, 0, true},
      // Each slot against its own entry: red's mushrooms sit in the wrong slots of a doubled order.
      {"a doubled topping is judged slot by slot", {T::Fungo, T::Fungo, T::Salame, T::Basilico},
       {T::Salame, T::Fungo, T::Fungo, T::Basilico}, {T::Fungo, T::Fungo, T::Salame, N}, 0, 1, false},
  };
  ControllerPizza* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  k->punteggioPerVincere = 100;
  for (const Riga& r : righe) {
    SCOPED_TRACE(r.caso);
    ASSERT_TRUE(AttendiCostruzione(*k)) << Registro();
    static_cast<Ordine&>(k->ingredientiMemory) = r.ordine;
    for (int i = 0; i < 4; ++i) {
      Metti(*k, *k->pizzaRossa, i, r.rossa[static_cast<size_t>(i)]);
      Metti(*k, *k->pizzaBlu, i, r.blu[static_cast<size_t>(i)]);
    }
    const int rosso = k->punteggioRosso, blu = k->punteggioBlu;
    Suona(*k, Giocatore::BLU);
    EXPECT_TRUE(k->isCampanelloSuonato);
    EXPECT_FALSE(k->canTap);
    // The slip comes back and the points are counted 3.5 s after the bell.
    h.RunFor(3.4);
    EXPECT_EQ(k->punteggioRosso, rosso);
    float scarto = 0;
    for (int f = 0; f < 12; ++f) {
      h.Step();
      scarto = std::max(scarto, (k->telecamera->transform().localPosition() - engine::Vector3{0, 0, -10}).magnitude());
    }
    EXPECT_EQ(k->punteggioRosso - rosso, r.puntiRosso);
    EXPECT_EQ(k->punteggioBlu - blu, r.puntiBlu);
    if (r.scossa) EXPECT_GT(scarto, 0.02f) << "the camera shakes";
    else EXPECT_EQ(scarto, 0) << "no shake";
    // The next round starts with empty pizzas.
    ASSERT_TRUE(h.RunUntil([&] { return !k->isCampanelloSuonato; }, 6));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Su(*k->pizzaRossa, i), N);
      EXPECT_EQ(Su(*k->pizzaBlu, i), N);
    }
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(PizzaTest, APieceDroppedOnATakenSlotReplacesItAndAPieceCanBeTakenBack) {
  ControllerPizza* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiCostruzione(*k));
  PizzaG& r = *k->pizzaRossa;
  Trascina(*k, 0, Tipo::Pomodoro, r, 0);
  IngredientePizza* primo = r.ingredientiSullaPizza[0].get();
  ASSERT_NE(primo, nullptr);
  EXPECT_EQ(primo->tipoIngrediente, Tipo::Pomodoro);
  EXPECT_LT(std::hypot(primo->transform().position().x - Posizione(r, 0).x, primo->transform().position().y - Posizione(r, 0).y), 1e-3f)
      << "it sits on the slot";
  Trascina(*k, 0, Tipo::Fungo, r, 0);
  EXPECT_EQ(Su(r, 0), Tipo::Fungo);
  EXPECT_FALSE(primo->gameObject().activeSelf()) << "the tomato went back to its container";
  // A drop away from every slot throws the piece away.
  h.Drag(0, Pixel(Contenitore(*k, Tipo::Salame)), Pixel(r.ruotaPizza->transform().position()), 0.15);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Su(r, i), i == 0 ? Tipo::Fungo : N);
  // A press on a slot takes its piece; dropped on another slot it moves there.
  h.Drag(0, Pixel(Posizione(r, 0)), Pixel(Posizione(r, 2)), 0.15);
  EXPECT_EQ(Su(r, 0), N);
  EXPECT_EQ(Su(r, 2), Tipo::Fungo);
  // A full pizza shows its hint; taking one piece off leaves it shown until the round ends.
  Trascina(*k, 0, Tipo::Basilico, r, 0);
  Trascina(*k, 0, Tipo::Basilico, r, 1);
  EXPECT_FALSE(r.IsPizzaPiena());
  Trascina(*k, 0, Tipo::Acciuga, r, 3);
  ASSERT_TRUE(r.IsPizzaPiena());
  h.RunFor(0.35);
  EXPECT_NEAR(r.allertaCampanello->color.a, 1, 1e-3f);
  h.Drag(0, Pixel(Posizione(r, 3)), Pixel({0, -0.5f, 0}), 0.15);
  EXPECT_FALSE(r.IsPizzaPiena());
  h.RunFor(0.35);
  EXPECT_NEAR(r.allertaCampanello->color.a, 1, 1e-3f);
  EXPECT_NEAR(k->pizzaBlu->allertaCampanello->color.a, 0, 1e-3f);
  Suona(*k, Giocatore::ROSSO);
  h.RunFor(0.35);
  EXPECT_NEAR(r.allertaCampanello->color.a, 0, 1e-3f);
}

TEST_F(PizzaTest, AFingerInTheUpperHalfWorksBluesPizzaWhoeverItBelongsTo) {
  ControllerPizza* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiCostruzione(*k));
  PizzaG& b = *k->pizzaBlu;
  // Red's finger id drops on blue's slot 1, then takes the piece back out of blue's pizza.
  Trascina(*k, 0, Tipo::Salame, b, 1);
  EXPECT_EQ(Su(b, 1), Tipo::Salame);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Su(*k->pizzaRossa, i), N);
  h.Drag(0, Pixel(Posizione(b, 1)), Pixel(Posizione(*k->pizzaRossa, 1)), 0.2);
  EXPECT_EQ(Su(b, 1), N);
  EXPECT_EQ(Su(*k->pizzaRossa, 1), Tipo::Salame) << "carried down, it lands on red's pizza";
  // A piece taken in the lower half and dropped on blue's slot lands on blue's.
  h.Drag(0, Pixel(Posizione(*k->pizzaRossa, 1)), Pixel(Posizione(b, 2)), 0.3);
  EXPECT_EQ(Su(b, 2), Tipo::Salame);
  EXPECT_EQ(Su(*k->pizzaRossa, 1), N);
}

TEST_F(PizzaTest, BothFingersInOneFrameEachBuildOnlyTheirOwnPizza) {
  ControllerPizza* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiCostruzione(*k));
  PizzaG& r = *k->pizzaRossa;
  PizzaG& b = *k->pizzaBlu;
  h.FingerDown(0, Pixel(Contenitore(*k, Tipo::Fungo)));
  h.FingerDown(1, Pixel(Contenitore(*k, Tipo::Mozzarella)));
  h.Step();
  EXPECT_EQ(k->listaCoppieToccoIngredienti.size(), 2u) << "each finger holds a piece";
  for (int f = 1; f <= 8; ++f) {
    const float t = static_cast<float>(f) / 8;
    h.FingerMove(0, Pixel(Contenitore(*k, Tipo::Fungo) + (Posizione(r, 2) - Contenitore(*k, Tipo::Fungo)) * t));
    h.FingerMove(1, Pixel(Contenitore(*k, Tipo::Mozzarella) + (Posizione(b, 2) - Contenitore(*k, Tipo::Mozzarella)) * t));
    h.Step();
  }
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(Su(r, 2), Tipo::Fungo);
  EXPECT_EQ(Su(b, 2), Tipo::Mozzarella);
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(Su(r, i), N);
    EXPECT_EQ(Su(b, i), N);
  }
  EXPECT_TRUE(k->listaCoppieToccoIngredienti.empty());
}

TEST_F(PizzaTest, PiecesHeldWhenTheBellRingsAreThrownAwayAndNothingTakesInputUntilTheNextRound) {
  ControllerPizza* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiCostruzione(*k));
  h.FingerDown(0, Pixel(Contenitore(*k, Tipo::Acciuga)));
  h.Step();
  ASSERT_EQ(k->listaCoppieToccoIngredienti.size(), 1u);
  IngredientePizza* tenuto = k->listaCoppieToccoIngredienti[0].ingrediente.get();
  h.FingerMove(0, Pixel(Posizione(*k->pizzaRossa, 0)));
  h.Step();
  // Blue rings with an empty pizza: the round ends for both.
  Suona(*k, Giocatore::BLU);
  EXPECT_FALSE(tenuto->gameObject().activeSelf());
  EXPECT_TRUE(k->listaCoppieToccoIngredienti.empty());
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(Su(*k->pizzaRossa, 0), N) << "the held piece never reaches the pizza";
  // Presses and a second bell do nothing while the round ends.
  h.Tap(0, Pixel(Contenitore(*k, Tipo::Fungo)));
  EXPECT_TRUE(k->listaCoppieToccoIngredienti.empty());
  Suona(*k, Giocatore::ROSSO);
  EXPECT_TRUE(k->isCampanelloSuonato);
  ASSERT_TRUE(AttendiCostruzione(*k));
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0);
}

// The computer's hand speed is its strength: at each setting it builds the whole order, never
// rings before its pizza is full, and takes longer the easier the setting; then the game ends.
TEST_F(PizzaTest, TheComputerBuildsTheOrderAtTheSpeedOfItsSettingAndPlaysToAnEnd) {
  struct Riga {
    Difficolta d;
    float minimo, massimo;  // strength range of the setting
  };
  const Riga righe[] = {{Difficolta::Easy, 0.1f, 0.4f}, {Difficolta::Medium, 0.5f, 0.75f}, {Difficolta::Hard, 0.75f, 1}};
  double tempi[3] = {};
  for (size_t n = 0; n < std::size(righe); ++n) {
    const Riga& r = righe[n];
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(7);
    ControllerPizza* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_NEAR(k->velocitaToccoCPU, k->velocitaToccoCPUIniziale * k->difficoltaCalcolata, 1e-4f);
    EXPECT_GE(k->difficoltaCalcolata, r.minimo);
    EXPECT_LE(k->difficoltaCalcolata, r.massimo);
    k->punteggioPerVincere = 4;
    ASSERT_TRUE(AttendiCostruzione(*k)) << Registro();
    const double inizio = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] {
      EXPECT_TRUE(!k->isCampanelloSuonato || k->pizzaBlu->IsPizzaPiena()) << "rang before its pizza was full";
      return static_cast<bool>(k->isCampanelloSuonato);
    }, 90)) << Registro();
    tempi[n] = engine::Time::time() - inizio;
    EXPECT_EQ(k->pizzaBlu->CalcolaCorrettezza(k->ingredientiMemory), 4) << "it never forgets the order";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_GT(tempi[0], tempi[1] * 1.3);
  EXPECT_GT(tempi[1], tempi[2] * 1.1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(PizzaTest, AComputerCaughtHoldingAPieceByTheBellFinishesItsNextPizza) {
  ControllerPizza* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  k->punteggioPerVincere = 100;
  ASSERT_TRUE(AttendiCostruzione(*k));
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->CPU_ingredienteInMano); }, 10));
  Suona(*k, Giocatore::ROSSO);
  ASSERT_TRUE(k->isCampanelloSuonato);
  ASSERT_TRUE(AttendiCostruzione(*k));
  EXPECT_TRUE(k->CPU_ingredienteInMano) << "it still thinks it holds a piece";
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->isCampanelloSuonato); }, 30));
  EXPECT_EQ(k->pizzaBlu->CalcolaCorrettezza(k->ingredientiMemory), 4);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerPizza>;

class PizzaTemplateGuasto : public PizzaTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PizzaTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerPizza* k = AvviaGuasto<ControllerPizza>("25_PIZZA", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerPizza: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PizzaTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"ThreeOrderPictures", [](ControllerPizza& k) { k.ingredientiOrdinazione.pop_back(); },
                   "ingredientiOrdinazione needs 4 pictures, found 3"},
        CasoGuasto{"APictureMissingForAKind", [](ControllerPizza& k) { k.ingredientiOrdinazione[2]->listaSprite.resize(5); },
                   "ingredientiOrdinazione[2].listaSprite needs a picture for each of the 6 kinds, found 5"},
        CasoGuasto{"FiveSlots", [](ControllerPizza& k) { k.pizzaBlu->posizioni.push_back(k.pizzaBlu->posizioni[0]); },
                   "pizzaBlu.posizioni needs 4 slots, found 5"},
        CasoGuasto{"FiveContainers", [](ControllerPizza& k) { k.contenitoriIngredienti.pop_back(); },
                   "contenitoriIngredienti needs 6 containers, found 5"},
        CasoGuasto{"ContainersOutOfOrder",
                   [](ControllerPizza& k) { std::swap(k.contenitoriIngredienti[1], k.contenitoriIngredienti[3]); },
                   "contenitoriIngredienti[1] must hold Fungo, found Mozzarella"},
        CasoGuasto{"OneColourScheme", [](ControllerPizza& k) { k.coloriInner.pop_back(); },
                   "coloriInner needs 2 colour schemes, found 1"},
        CasoGuasto{"CrustsWithoutBases", [](ControllerPizza& k) { k.inner.pop_back(); },
                   "crostoni and inner need one entry each per pizza, found 2 and 1"},
        CasoGuasto{"NoBell", [](ControllerPizza& k) { k.pizzaRossa->campanello = {}; }, "pizzaRossa.campanello is missing"},
        CasoGuasto{"NoVirtualFinger", [](ControllerPizza& k) { k.toccoCPU = {}; }, "toccoCPU is missing"},
        CasoGuasto{"NoDropRadius", [](ControllerPizza& k) { k.raggioIncavoPizza = 0; }, "raggioIncavoPizza must be above 0"},
        CasoGuasto{"NoTarget", [](ControllerPizza& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(PizzaTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerPizza* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiCostruzione(*k));
  Costruisci(*k, Giocatore::ROSSO, {Tipo::Basilico, Tipo::Pomodoro, N, Tipo::Mozzarella});
  Costruisci(*k, Giocatore::BLU, {Tipo::Salame, N, Tipo::Basilico, N});
  // Red is carrying a mushroom down to its pizza.
  h.FingerDown(0, Pixel(Contenitore(*k, Tipo::Fungo)));
  h.Step();
  h.FingerMove(0, Pixel({1.0f, -3.2f, 0}));
  h.RunFor(0.4);
  const char* dove = std::getenv("PIZZA_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pizza.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  auto verde = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 20; };
  auto bianco = [](engine::Color32 c) { return c.r > 225 && c.g > 220 && c.b > 200; };
  auto oro = [](engine::Color32 c) { return c.r > 220 && c.g > 160 && c.b < 80; };
  auto salame = [](engine::Color32 c) { return c.r > 150 && c.g < 90 && c.b < 90; };
  // The basil on red's slot 1, the mozzarella on its slot 4, the salami on blue's slot 1.
  EXPECT_GT(QuotaIntorno(px, Posizione(*k->pizzaRossa, 0), 0.3f, verde, cam), 0.6f) << "basil";
  EXPECT_GT(QuotaIntorno(px, Posizione(*k->pizzaRossa, 3), 0.3f, bianco, cam), 0.6f) << "mozzarella";
  EXPECT_GT(QuotaIntorno(px, Posizione(*k->pizzaBlu, 0), 0.3f, salame, cam), 0.6f) << "salami";
  // Both bells golden; the tray's bowls pale; the held mushroom under red's finger.
  for (Giocatore g : {Giocatore::ROSSO, Giocatore::BLU})
    EXPECT_GT(QuotaIntorno(px, PizzaDi(*k, g).campanello->transform().position() + engine::Vector3{0, 0.1f, 0}, 0.3f, oro, cam), 0.6f);
  auto funghi = [](engine::Color32 c) { return c.r > 180 && c.g > 150 && c.b > 110 && c.r > c.b + 30; };
  EXPECT_GT(QuotaIntorno(px, {1.0f, -3.0f, 0}, 0.25f, funghi, cam), 0.5f) << "the mushroom follows the finger";
  h.FingerUp(0);
  engine::RenderSystem::Shutdown();
}

}  // namespace
