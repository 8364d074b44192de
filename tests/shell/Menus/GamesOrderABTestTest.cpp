// The remote game order of the two-player buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestHarness.h"
#include "shell/Menus/BottoneGioco.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "tests/shell/ShellTestUtil.h"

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

// The menu's two-player buttons carry their authored places: a remote order puts them there,
// and the default order is the catalogue's.
class GamesOrderSceneTest : public shelltest::ShellTest {
 protected:
  std::vector<std::string> Primi(size_t n) const {
    std::vector<std::string> out;
    const engine::Transform& lista = c->gameButtonsContainer->transform();
    for (int i = 0; i < lista.childCount() && out.size() < n; ++i) {
      const GameObject& g = lista.GetChild(i)->gameObject();
      if (g.activeSelf()) out.push_back(g.name);
    }
    return out;
  }
};

TEST_F(GamesOrderSceneTest, TheAuthoredOrdersPlaceTheMenusButtons) {
  ASSERT_NE(GamesOrderABTest::instance, nullptr);
  auto& container = Quorvane::Shared::Models::Container::instance();
  container.RegisterSingleton<Quorvane::Shared::Models::RemoteConfigBase, Quorvane::Vessaros::Models::RemoteConfigModel>();
  container.RegisterSingleton<Quorvane::Vessaros::Models::RemoteConfigModel, Quorvane::Vessaros::Models::RemoteConfigModel>();
  h.RunFor(0.1);  // buttons of games out of the release are gone
  const std::vector<std::string> catalogo = Primi(3);
  struct Caso {
    const char* ordine;
    std::vector<std::string> primi;
  };
  for (const Caso& k : {Caso{"classici", {"04_TRIS", "03_CONNECT4", "06_MEMORY"}},
                        Caso{"veloci", {"18_AIRHOCKEY", "36_WHACKAMOLE", "37_KNIFEHIT"}}, Caso{"", catalogo}}) {
    SCOPED_TRACE(k.ordine);
    Quorvane::Vessaros::Models::RemoteConfigModel::instance()->gamesOrder = k.ordine;
    GamesOrderABTest::instance->Activate();
    EXPECT_EQ(Primi(3), k.primi);
  }
  EXPECT_EQ(GamesOrderABTest::instance->gamesOrder, "default");
}

}  // namespace
