/*
 * Follows objects and components through an Engine's frames: creation, activation, updates,
 * cloning, reparenting and destruction. Probe writes each hook it receives to a log that CoreTest
 * owns, and tests step the engine and compare the order of the entries. Further small components
 * count physics steps, destroy themselves or note which owner the engine reports. Hooks such as
 * Awake run at once on activation, while Start and the updates wait for a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Points at the log of the running CoreTest and is null between tests; probes then stay silent.
std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
 public:
  std::string label = "?";
  Ref<GameObject> other;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const char* what) {
    if (g_log) g_log->push_back(label + "." + what);
  }
  static void Reflect(Reflector<Probe>& r) { r.Field("label", &Probe::label).Field("other", &Probe::other); }
};
ENGINE_REGISTER_COMPONENT(Probe, engine::Component)

struct CoreTest : ::testing::Test {
  // Members are destroyed in reverse order, so the log goes before the engine. TearDown therefore
  // clears g_log first, or a hook run during the engine's shutdown would write to a dead vector.
  Engine engine;
  std::vector<std::string> log;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  // Emptying the log as it is read lets the next check see just the hooks that ran since this one.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
};

// The label is set after AddComponent, so on an active object Awake and OnEnable have already been
// logged as "?". Tests that add to an active object discard those entries with Take before
// comparing.
Probe& AddProbe(GameObject& g, const char* label) {
  auto& p = g.AddComponent<Probe>();
  p.label = label;
  return p;
}
}  // namespace

TEST_F(CoreTest, TemplateRunsEveryCreationStepBeforeAnyStart) {
  // The flag matters while the objects are created: probes added after it is cleared still run no
  // hooks, because their objects are templates.
  engine.inTemplateBuild = true;
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->transform());
  engine.inTemplateBuild = false;
  AddProbe(*root, "a");
  AddProbe(*child, "b");
  EXPECT_TRUE(log.empty()) << "templates never run";

  GameObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  // Within Instantiate a component gets Awake and OnEnable together before the next one begins,
  // parent first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  engine.Step(0.02);
  auto frame = Take();
  ASSERT_GE(frame.size(), 4u);
  EXPECT_EQ(frame[0], "a.Start");
  EXPECT_EQ(frame[1], "b.Start");
  // Every Start comes ahead of the first FixedUpdate, so a component can count on its neighbours
  // having started.
  EXPECT_EQ(frame[2], "a.FixedUpdate");
}

TEST_F(CoreTest, InactiveObjectRunsNothingUntilActivated) {
  GameObject* g = GameObject::Create("g");
  g->SetActive(false);
  AddProbe(*g, "p");
  engine.Step(0.02);
  EXPECT_TRUE(Take().empty());
  g->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
  g->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable"})) << "Awake runs once";
}

TEST_F(CoreTest, FrameOrderAndDisabledComponentSkipsUpdates) {
  GameObject* g = GameObject::Create("g");
  Probe& p = AddProbe(*g, "p");
  Take();
  // A frame of 0.02 s holds one physics step, hence a single FixedUpdate in the expected order.
  engine.Step(0.02);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
  p.SetEnabled(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
  engine.Step(0.02);
  EXPECT_TRUE(Take().empty());
}

TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* g = GameObject::Create("g");
  GameObject* kid = GameObject::Create("kid", &g->transform());
  AddProbe(*g, "p");
  AddProbe(*kid, "k");
  Ref<GameObject> ref(g), kidRef(kid);
  engine.Step(0.02);
  Take();
  Destroy(g);
  EXPECT_TRUE(ref) << "alive until the end of the frame";
  EXPECT_EQ(GameObject::Find("g"), g) << "still found by lookups";
  engine.Step(0.02);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(kidRef);
  auto frame = Take();
  // The frame still ran for it, then OnDisable before OnDestroy, parent first.
  std::vector<std::string> tail(frame.end() - 4, frame.end());
  // The whole tree is disabled before any of it is destroyed, so in its OnDisable the parent still
  // has a live child.
  EXPECT_EQ(tail, (std::vector<std::string>{"p.OnDisable", "k.OnDisable", "p.OnDestroy", "k.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("g"), nullptr);
}

TEST_F(CoreTest, DelayedDestroyCountsGameTime) {
  GameObject* g = GameObject::Create("g");
  Ref<GameObject> ref(g);
  Destroy(g, 0.5f);
  Time::SetTimeScale(0);
  engine.RunFor(1.0, 0.1);
  EXPECT_TRUE(ref) << "a time scale of 0 holds the timer";
  Time::SetTimeScale(1);
  // The second argument is the frame length. The held second did not count, so 0.4 s leaves the
  // 0.5 s timer pending and one more frame of 0.1 s completes it.
  engine.RunFor(0.4, 0.1);
  EXPECT_TRUE(ref);
  engine.RunFor(0.1, 0.1);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, HandlesOfAnEarlierContextReadAsNone) {
  Ref<GameObject> stale;
  {
    // A second engine takes over as the current context while the fixture's one still exists, and
    // objects made in this block belong to it.
    Engine inner;
    stale = Ref<GameObject>(GameObject::Create("x"));
    EXPECT_TRUE(stale);
  }
  EXPECT_FALSE(stale);
  GameObject* fresh = GameObject::Create("y");
  EXPECT_TRUE(Ref<GameObject>(fresh));
  // The new object may take the place the old one had; the old handle must not come to life and
  // point at it.
  EXPECT_FALSE(stale);
}

TEST_F(CoreTest, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject* outside = GameObject::Create("outside");
  GameObject* root = GameObject::Create("root");
  GameObject* kid = GameObject::Create("kid", &root->transform());
  kid->transform().SetLocalPosition(Vector3(1, 2, 3));
  Probe& a = AddProbe(*root, "a");
  Probe& b = AddProbe(*kid, "b");
  // One reference points into the tree and one out of it, so the copy shows both treatments.
  a.other = Ref<GameObject>(kid);
  b.other = Ref<GameObject>(outside);
  GameObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  Probe* ca = copy->GetComponent<Probe>();
  ASSERT_NE(ca, nullptr);
  GameObject* copiedKid = &copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(ca->other.get(), copiedKid) << "inside the tree: the copy";
  EXPECT_EQ(copiedKid->GetComponent<Probe>()->other.get(), outside) << "outside the tree: unchanged";
  EXPECT_TRUE(copiedKid->transform().localPosition() == Vector3(1, 2, 3));
  EXPECT_EQ(ca->label, "a");
}

TEST_F(CoreTest, ComponentDestroyingItsOwnObjectInUpdate) {
  struct SelfDestroy : Component {
    // The component is destroyed inside its own Update, so nothing may touch its members after
    // this call.
    void Update() override { DestroyImmediate(&gameObject()); }
  };
  GameObject* g = GameObject::Create("g");
  g->AddComponent<SelfDestroy>();
  Ref<GameObject> ref(g);
  engine.Step(0.02);
  EXPECT_FALSE(ref);
  // Another frame shows that the engine no longer tries to update the destroyed component.
  engine.Step(0.02);
}

TEST_F(CoreTest, PhysicsStepsFollowScaledTime) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto& c = GameObject::Create("g")->AddComponent<Counter>();
  // An empty first frame gets the component's start-up out of the way before steps are counted.
  engine.Step(0.0);
  engine.RunFor(1.0, 0.02);
  // One second in steps of 0.02 s is 50; one either way allows for rounding in the accumulated
  // time.
  EXPECT_NEAR(c.steps, 50, 1);
  c.steps = 0;
  Time::SetTimeScale(0);
  engine.RunFor(1.0, 0.02);
  EXPECT_EQ(c.steps, 0);
  Time::SetTimeScale(1);
  c.steps = 0;
  engine.Step(1.0);  // a long frame: capped to a third of a second of game time
  // A third of a second holds 16.7 steps of 0.02 s, so time carried over from before can make it
  // 17 at most.
  EXPECT_LE(c.steps, 17);
}

TEST_F(CoreTest, SetParentKeepsWorldOrLocalPlacement) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetPosition(Vector3(10, 0, 0));
  p->transform().SetLocalScale(Vector3(2, 2, 2));
  GameObject* c = GameObject::Create("c");
  c->transform().SetPosition(Vector3(12, 0, 0));
  c->transform().SetParent(&p->transform(), true);
  EXPECT_TRUE(c->transform().position() == Vector3(12, 0, 0));
  // Keeping the world place gives a local x of (12 - 10) / 2 = 1, as the parent sits at 10 with
  // scale 2.
  EXPECT_TRUE(c->transform().localPosition() == Vector3(1, 0, 0));
  GameObject* d = GameObject::Create("d");
  d->transform().SetPosition(Vector3(1, 0, 0));
  d->transform().SetParent(&p->transform(), false);
  // Here the local x of 1 is kept instead, which puts the object at 10 + 2 * 1 = 12 in the world.
  EXPECT_TRUE(d->transform().position() == Vector3(12, 0, 0));
  EXPECT_EQ(p->transform().childCount(), 2);
  EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
  d->transform().SetAsFirstSibling();
  EXPECT_EQ(d->transform().GetSiblingIndex(), 0);
}

TEST_F(CoreTest, LookupsIncludeInactiveOnlyWhenAsked) {
  GameObject* root = GameObject::Create("root");
  GameObject* kid = GameObject::Create("kid", &root->transform());
  AddProbe(*kid, "k");
  kid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 0u);
  EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 1u);
  // The search upward begins with the object itself, so it returns the kid's own transform and not
  // the root's.
  EXPECT_EQ(kid->GetComponentInParent<Transform>(true), &kid->transform());
}

namespace {
// Notes which owner the engine reports while each of its hooks and its routine run, and adds a
// listener from its Update.
class Custode : public Component {
 public:
  std::vector<std::pair<std::string, ObjectId>>* visti = nullptr;
  Event<>* evento = nullptr;
  int* chiamate = nullptr;
  void Awake() override { Nota("Awake"); }
  void Start() override {
    Nota("Start");
    // The routine runs up to its first wait and resumes in the next frame, after that frame's
    // Update.
    StartCoroutine(Giro(this));
  }
  void Update() override {
    Nota("Update");
    // Update runs in several frames, and the flag keeps the two listeners from being added again.
    if (evento && !aggiunto_) {
      aggiunto_ = true;
      // Added while this component is the running owner, the listener is tied to it and is removed
      // when it is destroyed.
      evento->AddListener([this] { ++*chiamate; });
      // An explicit null owner leaves the listener in place after the component is gone, so it
      // captures the counter's pointer by value and not this.
      evento->AddListener(nullptr, [c = chiamate] { *c += 100; });
    }
  }
  void OnDestroy() override { Nota("OnDestroy"); }
  void Nota(const char* cosa) {
    if (visti) visti->push_back({cosa, RunningOwner()});
  }
  // A static function with the component as a parameter keeps the pointer in the coroutine's own
  // frame for use after the wait.
  static Routine Giro(Custode* self) {
    co_await NextFrame{};
    self->Nota("routine");
  }

 private:
  bool aggiunto_ = false;
};
}  // namespace

TEST_F(CoreTest, TheRunningOwnerIsTheComponentWhoseCodeRuns) {
  std::vector<std::pair<std::string, ObjectId>> visti;
  Event<> evento;
  int chiamate = 0;
  GameObject* g = GameObject::Create("g");
  // The pointers must be set before activation, because Awake already records into visti.
  g->SetActive(false);
  Custode& c = g->AddComponent<Custode>();
  c.visti = &visti;
  c.evento = &evento;
  c.chiamate = &chiamate;
  g->SetActive(true);
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(RunningOwner(), ObjectId{}) << "none outside the engine's calls";
  // The id is copied now, as the component no longer exists once the next step ends.
  const ObjectId id = c.id();
  Destroy(g);
  engine.Step(0.02);
  std::vector<std::string> nomi;
  for (const auto& [cosa, chi] : visti) {
    nomi.push_back(cosa);
    EXPECT_EQ(chi, id) << cosa;
  }
  // Activation gives Awake, the first frame Start and Update, the second Update and the resumed
  // routine, and the frame of the destruction one more Update before OnDestroy.
  EXPECT_EQ(nomi, (std::vector<std::string>{"Awake", "Start", "Update", "Update", "routine", "Update", "OnDestroy"}));

  // Its listener went with it; the one added with no owner stays.
  evento.Invoke();
  // The owned listener would have added 1, so exactly 100 shows that just the one without an owner
  // ran.
  EXPECT_EQ(chiamate, 100);
  EXPECT_EQ(evento.listenerCount(), 1);
}

TEST_F(CoreTest, DestroyWatchersHearOfEachTreeWhileItsComponentsLive) {
  std::vector<std::vector<std::string>> alberi;
  std::vector<std::string> etichette;
  engine.AddDestroyWatcher([&](std::span<GameObject* const> oggetti) {
    std::vector<std::string> nomi;
    for (GameObject* o : oggetti) {
      nomi.push_back(o->name);
      // Reading a label here proves that the component can still be reached when the watcher is
      // called.
      if (auto* p = o->GetComponent<Probe>()) etichette.push_back(p->label);
    }
    alberi.push_back(nomi);
  });
  GameObject* radice = GameObject::Create("radice");
  radice->AddComponent<Probe>().label = "r";
  GameObject* figlio = GameObject::Create("figlio", &radice->transform());
  figlio->AddComponent<Probe>().label = "f";
  GameObject* solo = GameObject::Create("solo");
  engine.Step(0.02);
  Destroy(radice);
  Destroy(solo);
  EXPECT_TRUE(alberi.empty()) << "nothing before the end of the frame";
  engine.Step(0.02);
  // The watcher is called once per destroyed tree, in the order of the Destroy calls, with the
  // parent ahead of its child.
  EXPECT_EQ(alberi, (std::vector<std::vector<std::string>>{{"radice", "figlio"}, {"solo"}}));
  EXPECT_EQ(etichette, (std::vector<std::string>{"r", "f"}));
}

