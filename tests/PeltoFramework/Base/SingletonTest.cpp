/*
 * Checks both singleton bases through two small manager components, then the player and difficulty
 * helpers. A manager claims its place in Awake, which runs inside AddComponent, so Instance() can
 * be read on the next line. Destroyed objects are checked after h.Step(), which lets the removal
 * take effect. The claimed instance belongs to the current engine context, and warnings add up
 * within a test, so the order of lookups and log counts matters.
 */
#include <gtest/gtest.h>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// CreaSingleton returns false when another instance already holds the place. Code after that guard
// therefore runs for the winner alone, and creazioni shows whether it ran.
class ManagerDiScena : public Singleton<ManagerDiScena> {
 public:
  int creazioni = 0;
  void Awake() override {
    if (!CreaSingleton()) return;
    ++creazioni;
  }
};

// It has no Awake of its own, so claiming the place and creating a missing instance both come from
// the base.
class ManagerIstanziabile : public SingletonIstanziabile<ManagerIstanziabile> {};

ENGINE_REGISTER_COMPONENT(ManagerDiScena, engine::Component)
ENGINE_REGISTER_COMPONENT(ManagerIstanziabile, engine::Component)

using SingletonTest = PeltoBaseTest;

TEST_F(SingletonTest, AMissingSceneSingletonWarnsAndYieldsNull) {
  EXPECT_EQ(ManagerDiScena::Instance(), nullptr);
  EXPECT_FALSE(ManagerDiScena::IsCreato());
  // The single Instance() call above accounts for this one warning. The count is taken again after
  // a second IsCreato, and a total still at 1 shows that neither IsCreato call added to it.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "Singleton not found! I'm continuing anyway."), 1);
  EXPECT_FALSE(ManagerDiScena::IsCreato());
  EXPECT_EQ(CountLogs("Singleton not found!"), 1) << "IsCreato never warns";
}

TEST_F(SingletonTest, TheFirstInstanceWinsAndALaterCopyRemovesItsWholeObject) {
  auto* primo = engine::GameObject::Create("Audio");
  auto& a = primo->AddComponent<ManagerDiScena>();
  auto* secondo = engine::GameObject::Create("AudioDellaSecondaScena");
  auto* figlio = engine::GameObject::Create("figlio", &secondo->transform());
  // By now the first manager holds the place, so this Awake stops at the guard and b.creazioni
  // stays 0.
  auto& b = secondo->AddComponent<ManagerDiScena>();
  EXPECT_EQ(ManagerDiScena::Instance(), &a);
  EXPECT_EQ(a.creazioni, 1);
  EXPECT_EQ(b.creazioni, 0) << "the copy stops at the creation step";
  // Refs are taken before the step because the raw pointers can't be used to ask about destroyed
  // objects, while a Ref then tests false.
  engine::Ref<engine::GameObject> refSecondo(secondo), refFiglio(figlio);
  h.Step();
  EXPECT_FALSE(refSecondo);
  // The child carries no manager, so its removal shows that the duplicate takes its whole object
  // tree along, not just the component.
  EXPECT_FALSE(refFiglio);
  EXPECT_EQ(ManagerDiScena::Instance(), &a);
  EXPECT_EQ(primo->scene(), &h.engine().dontDestroyScene());
}

TEST_F(SingletonTest, ANestedManagerKeepsItsHolderAcrossScenes) {
  auto* holder = engine::GameObject::Create("Managers");
  auto* child = engine::GameObject::Create("Audio", &holder->transform());
  child->AddComponent<ManagerDiScena>();
  // The manager sits on the child, yet the scene checked is that of the root: the move has to take
  // the whole hierarchy.
  EXPECT_EQ(holder->scene(), &h.engine().dontDestroyScene());
}

TEST_F(SingletonTest, ADestroyedManagerCountsAsNone) {
  auto* g = engine::GameObject::Create("Audio");
  g->AddComponent<ManagerDiScena>();
  EXPECT_TRUE(ManagerDiScena::IsCreato());
  engine::Destroy(g);
  // The step lets the destruction take effect before the lookups below.
  h.Step();
  EXPECT_FALSE(ManagerDiScena::IsCreato());
  EXPECT_EQ(ManagerDiScena::Instance(), nullptr);
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "Singleton not found!"));
}

TEST_F(SingletonTest, AnInstantiableSingletonIsFoundOrCreatedOnceAndSurvivesScenes) {
  // Asking IsCreato must not create anything; the Instance() call that follows does.
  EXPECT_FALSE(ManagerIstanziabile::IsCreato());
  ManagerIstanziabile* m = ManagerIstanziabile::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name, "ManagerIstanziabile");
  EXPECT_EQ(m->gameObject().scene(), &h.engine().dontDestroyScene());
  EXPECT_EQ(ManagerIstanziabile::Instance(), m);
  // A removal queued by mistake during creation would take effect in this step, so the instance is
  // checked after it.
  h.Step();
  EXPECT_TRUE(engine::IsAlive(m)) << "the instance made by the lookup is not taken for a duplicate";
  EXPECT_EQ(engine::FindObjectsOfType<ManagerIstanziabile>().size(), 1u);
  EXPECT_EQ(CountLogs("Singleton not found!"), 0);
}

TEST_F(SingletonTest, AnInstantiableSingletonInTheSceneIsFound) {
  auto* g = engine::GameObject::Create("Placed");
  auto& placed = g->AddComponent<ManagerIstanziabile>();
  EXPECT_EQ(ManagerIstanziabile::Instance(), &placed);
  engine::Destroy(g);
  h.Step();
  // The placed object is gone, so the lookup has to build a new instance instead of handing back
  // the stale pointer.
  ManagerIstanziabile* fresh = ManagerIstanziabile::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, &placed);
}

TEST_F(SingletonTest, EachEngineContextStartsWithoutInstances) {
  engine::GameObject::Create("Audio")->AddComponent<ManagerDiScena>();
  EXPECT_TRUE(ManagerDiScena::IsCreato());
  {
    // While this second engine lives it is the current context, so the manager claimed under the
    // first one is not visible through IsCreato.
    engine::Engine other;
    EXPECT_FALSE(ManagerDiScena::IsCreato());
  }
}

TEST(GiocatoreTest, PlayersAndDifficulties) {
  EXPECT_EQ(MetodiStaticiCorbettoGames::Inverso(Giocatore::ROSSO), Giocatore::BLU);
  EXPECT_EQ(MetodiStaticiCorbettoGames::Inverso(Giocatore::BLU), Giocatore::ROSSO);
  // 7 is no named player and takes the same way as BLU, giving ROSSO.
  EXPECT_EQ(MetodiStaticiCorbettoGames::Inverso(static_cast<Giocatore>(7)), Giocatore::ROSSO);
  EXPECT_TRUE(MetodiStaticiCorbettoGames::IsBlu(Giocatore::BLU));
  EXPECT_FALSE(MetodiStaticiCorbettoGames::IsBlu(Giocatore::ROSSO));
  EXPECT_TRUE(MetodiStaticiCorbettoGames::IsRosso(Giocatore::ROSSO));
  EXPECT_FALSE(MetodiStaticiCorbettoGames::IsRosso(Giocatore::BLU));
  EXPECT_EQ(static_cast<int>(Giocatore::BLU), 1);
  EXPECT_EQ(static_cast<int>(Difficolta::Hard), 2);
  EXPECT_EQ(static_cast<int>(TipoCalcoloDifficolta::Casuale), 2);

  ValoreDifficolta v{1, 2, 3};
  EXPECT_EQ(v.PrendiValore(Difficolta::Easy), 1);
  EXPECT_EQ(v.PrendiValore(Difficolta::Medium), 2);
  EXPECT_EQ(v.PrendiValore(Difficolta::Hard), 3);
  // An undefined difficulty such as 9 falls back to the Easy value, here 1.
  EXPECT_EQ(v.PrendiValore(static_cast<Difficolta>(9)), 1);

  EXPECT_STREQ(NomeGiocatore(Giocatore::ROSSO), "ROSSO");
  EXPECT_STREQ(NomeDifficolta(Difficolta::Medium), "Medium");
  EXPECT_EQ(engine::TypeOf<Giocatore>().EnumName(1), "BLU");
  EXPECT_EQ(engine::TypeOf<TipoCalcoloDifficolta>().EnumName(1), "Elastico");
  // The registry is searched by text, so these checks tie the registered type and field names to
  // exact strings.
  const engine::TypeInfo* t = engine::TypeRegistry::Find("ValoreDifficolta");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->FindField("valoreMedium"), nullptr);
  EXPECT_NE(engine::TypeRegistry::Find("TagRosso"), nullptr);
  EXPECT_NE(engine::TypeRegistry::Find("TagBlu"), nullptr);
}

}  // namespace
