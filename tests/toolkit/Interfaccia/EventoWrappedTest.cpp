// Authored event wrappers: listener counts, and the trigger component that raises an authored
// event when its object starts or is enabled.
#include <gtest/gtest.h>

#include <algorithm>

#include "InterfacciaTestUtil.h"
#include "engine/scene/TemplateLoader.h"
#include "toolkit/Interfaccia/EventoTrigger.h"
#include "toolkit/Interfaccia/EventoWrapped.h"

using namespace engine;
using uikit_test::Chiamata;
using uikit_test::Registro;

namespace {

// Counts move with real additions and removals, not with calls to the remove method. One listener
// gives 1, the two removals of ids that are not registered change nothing, and the removal of
// primo brings the count to 0.
TEST(EventoWrapped, CountsListenersAddedAndReallyRemovedByCode) {
  TestHarness h;
  EventoWrapped e;
  int chiamate = 0;
  const ListenerId primo = e.AddRuntimeListener([&] { ++chiamate; });
  EXPECT_EQ(e.GetRuntimeEventCount(), 1);

  // Removing a listener that was never added leaves the count alone.
  const ListenerId mai = NextListenerId();
  // The fresh id belongs to no listener of e, so a counter that went down on each removal call
  // would already read 0 here while primo is still called by Invoke.
  e.RemoveRuntimeListener(mai);
  EXPECT_EQ(e.GetRuntimeEventCount(), 1);
  e.Invoke();
  EXPECT_EQ(chiamate, 1);

  e.RemoveRuntimeListener(primo);
  EXPECT_EQ(e.GetRuntimeEventCount(), 0);
  // primo is now a stale id. The count has to stay at 0 and must not go to -1, or a later listener
  // would be added to a wrong base.
  e.RemoveRuntimeListener(primo);  // a second removal of the same listener
  EXPECT_EQ(e.GetRuntimeEventCount(), 0);
  e.Invoke();
  EXPECT_EQ(chiamate, 1);
}

TEST(EventoWrapped, AuthoredAndRuntimeListenersAreCountedApartAndAllCalled) {
  TestHarness h;
  auto* go = GameObject::Create("Ricevitore");
  auto& reg = go->AddComponent<Registro>();
  EventoWrapped e;
  // The authored call goes straight into the persistent list, as data naming a target and a
  // method. It therefore takes no part in the runtime count.
  e.evento.persistentCalls.push_back(Chiamata(go, "Registro.Segna", "autorato"));
  e.AddRuntimeListener(go, [&] { reg.Segna("codice"); });
  EXPECT_EQ(e.GetPersistentEventCount(), 1);
  EXPECT_EQ(e.GetRuntimeEventCount(), 1);
  EXPECT_EQ(e.GetEventCount(), 2);
  e.Invoke();
  // The order is part of the contract: authored calls run before listeners added by code, and one
  // Invoke reaches each of them once.
  EXPECT_EQ(reg.voci, (std::vector<std::string>{"autorato", "codice"}));

  // A copy (as Instantiate makes) keeps the authored calls only.
  EventoWrapped copia = e;
  EXPECT_EQ(copia.GetPersistentEventCount(), 1);
  EXPECT_EQ(copia.GetRuntimeEventCount(), 0);
}

TEST(EventoWrapped, TypedWrapperPassesItsArgumentAndCountsTheSameWay) {
  TestHarness h;
  EventoWrappedT<int> e;
  int somma = 0;
  const ListenerId id = e.AddRuntimeListener([&](int v) { somma += v; });
  // An unknown id is ignored here too, so the typed wrapper keeps its count at 1 and the two
  // invocations below add 4 + 3 = 7.
  e.RemoveRuntimeListener(NextListenerId());
  EXPECT_EQ(e.GetRuntimeEventCount(), 1);
  e.Invoke(4);
  e.Invoke(3);
  EXPECT_EQ(somma, 7);
  e.RemoveRuntimeListener(id);
  EXPECT_EQ(e.GetEventCount(), 0);
}

// ---- EventoTrigger ----

struct CasoTrigger {
  const char* nome;
  bool onStart, onEnable;
  bool autorato;        // a listener written in the scene
  // Both numbers are running totals over the whole test, not the raises of one phase. A row with 2
  // and 3 means two raises in the first activation and one more in the second.
  int volteDopoAvvio;   // raises once the object has run its first frame
  int volteDopoRiattivazione;  // after a deactivation and a reactivation
};

class EventoTriggerCasi : public ::testing::TestWithParam<CasoTrigger> {};

// Authored raises are counted as "conta" and code-added ones as "codice", so one recorder tells
// them apart. The total is read after the first activation and again after the object has been
// switched off and on.
TEST_P(EventoTriggerCasi, RaisesOnlyAuthoredListenersAtStartAndEnable) {
  const CasoTrigger& c = GetParam();
  TestHarness h;
  auto* ricevitore = GameObject::Create("Ricevitore");
  auto& reg = ricevitore->AddComponent<Registro>();
  auto* go = GameObject::Create("Trigger");
  // The object is inactive while the component is filled in, so its first enable already sees the
  // flags and the listeners set below.
  go->SetActive(false);
  auto& t = go->AddComponent<EventoTrigger>();
  t.onStart = c.onStart;
  t.onEnable = c.onEnable;
  if (c.autorato) t.evento.persistentCalls.push_back(Chiamata(ricevitore, "Registro.Conta"));
  t.evento.AddListener(go, [&] { reg.Segna("codice"); });
  go->SetActive(true);
  h.Step();
  // The lambda counts the entries afresh on each call, so the same expression serves for both
  // phases and for the last comparison.
  const auto volte = [&] { return static_cast<int>(std::count(reg.voci.begin(), reg.voci.end(), "conta")); };
  EXPECT_EQ(volte(), c.volteDopoAvvio);
  go->SetActive(false);
  go->SetActive(true);
  h.Step();
  EXPECT_EQ(volte(), c.volteDopoRiattivazione);
  // The listener added by code runs together with the authored ones, never alone.
  EXPECT_EQ(static_cast<int>(std::count(reg.voci.begin(), reg.voci.end(), "codice")), volte());
}

// With both flags, enabling raises once and the start once more, which gives 2; the reactivation
// raises on enable alone, which gives 3. With onStart alone the total stays at 1, because an
// object starts a single time. Without an authored listener the total is 0 even though a runtime
// listener is present.
INSTANTIATE_TEST_SUITE_P(
    Casi, EventoTriggerCasi,
    ::testing::Values(CasoTrigger{"FreshTriggerRaisesOnceAtItsFirstFrame", true, false, true, 1, 1},
                      CasoTrigger{"BothFlagsRaiseTwiceThenOnEveryEnable", true, true, true, 2, 3},
                      CasoTrigger{"OnEnableOnly", false, true, true, 1, 2},
                      CasoTrigger{"ListenersAddedByCodeAloneRaiseNothing", true, true, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// The event is empty here, so the single "conta" comes from the member path. The test sets neither
// flag, so it also relies on the component's default flags raising exactly once in the first
// frame.
TEST(EventoTrigger, CallsTheMemberPathEvenWithoutAuthoredListeners) {
  TestHarness h;
  auto* ricevitore = GameObject::Create("Ricevitore");
  auto& reg = ricevitore->AddComponent<Registro>();
  auto* go = GameObject::Create("Trigger");
  go->SetActive(false);
  auto& t = go->AddComponent<EventoTrigger>();
  t.usaSendMessage = true;
  t.sendMessage = "Registro.Conta";
  go->SetActive(true);
  h.Step();
  EXPECT_EQ(reg.voci, (std::vector<std::string>{"conta"}));
}

TEST(EventoTrigger, AuthoredTemplateWiresItsEvent) {
  TestHarness h;
  GameObject* tpl = TemplateLoader::Build("Trigger.json", R"({
    "name": "Radice",
    "components": [{"type": "Registro"},
                   {"type": "EventoTrigger", "evento": [{"target": {"ref": "/"}, "method": "Registro.Segna", "arg": "via"}]}]
  })");
  // The assertion reads the recorder of the copy. The "/" reference must therefore lead to the
  // copy's own root, since a call that still went to the template would leave this list empty.
  GameObject* go = Instantiate(*tpl);
  h.Step();
  EXPECT_EQ(go->GetComponent<Registro>()->voci, (std::vector<std::string>{"via"}));
}

}  // namespace
