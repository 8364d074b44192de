// The remote game order of the two-player buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestHarness.h"
#include "shell/Menus/BottoneGioco.h"

using namespace Quorvane::Vessaros::Menus;
using engine::GameObject;

namespace {

class GamesOrderTest : public ::testing::Test {
 protected:
  BottoneGioco* Bottone(const std::string& id, std::vector<PosizioneOrdine> ordini = {}, bool inRelease = true) {
    GameObject* g = GameObject::CreateUI(id, &lista->transform());
    auto& b = g->AddComponent<BottoneGioco>();
    Quorvane::Vessaros::Gioco gioco;
    gioco.id = id;
    gioco.includeInRelease = inRelease;
    b.gioco = gioco;
    b.gameOrders = std::move(ordini);
    return &b;
  }
  std::string Ordine() const {
    std::string s;
    for (int i = 0; i < lista->transform().childCount(); ++i) s += lista->transform().GetChild(i)->gameObject().name;
    return s;
  }
  engine::TestHarness h;
  GameObject* lista = GameObject::CreateUI("Lista");
};

TEST_F(GamesOrderTest, PlacedButtonsGoToTheirPositionsAmongTheRest) {
  std::vector<BottoneGioco*> b = {Bottone("A"), Bottone("X", {{"b", 1}}), Bottone("B"), Bottone("Y", {{"b", 3}}), Bottone("C"),
                                  Bottone("Z", {{"b", 40}})};
  GamesOrderABTest::Applica(GamesOrderABTest::Ordina(b, "b"));
  EXPECT_EQ(Ordine(), "XAYBCZ");  // a position past the end goes to the end
  GamesOrderABTest::Applica(GamesOrderABTest::Ordina(b, "default"));
  EXPECT_EQ(Ordine(), "AXBYCZ");  // nothing is placed in "default": the authored order comes back
}

TEST_F(GamesOrderTest, OnlyPlacedButtonsAreSortedByPosition) {
  std::vector<BottoneGioco*> b = {Bottone("P", {{"b", 2}}), Bottone("Q", {{"b", 1}})};
  GamesOrderABTest::Applica(GamesOrderABTest::Ordina(b, "b"));
  EXPECT_EQ(Ordine(), "QP");
}

TEST_F(GamesOrderTest, ARemovedFirstButtonDoesNotAnchorTheOrder) {
  GameObject::CreateUI("-", &lista->transform());  // an authored header before the buttons
  std::vector<BottoneGioco*> b = {Bottone("h", {}, false), Bottone("A"), Bottone("B"), Bottone("X", {{"b", 1}})};
  GamesOrderABTest::Applica(GamesOrderABTest::Ordina(b, "b"));  // "h" is on its way out
  EXPECT_EQ(Ordine(), "-hXAB");
  h.RunFor(0.1);
  EXPECT_EQ(Ordine(), "-XAB");  // the header keeps its place, the list follows it
}

}  // namespace
