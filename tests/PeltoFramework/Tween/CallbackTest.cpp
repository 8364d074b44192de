// Contact and visibility callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestHarness.h"
#include "PeltoFramework/Tween/TriggerCollisionCallback.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Counts the authored calls it receives.
class ContaChiamate : public engine::Component {
 public:
  int chiamate = 0;
  void Conta() { ++chiamate; }
  // Registers the method under the bare name "Conta"; the authored calls in the tests address it
  // with the class name in front, as "ContaChiamate.Conta", so renaming either part means changing
  // those strings too.
  static void Reflect(engine::Reflector<ContaChiamate>& r) { r.Method("Conta", &ContaChiamate::Conta); }
};
ENGINE_REGISTER_COMPONENT(ContaChiamate, engine::Component)

class CallbackTest : public ::testing::Test {
 protected:
  // The harness is built before any object, because the objects created next are the ones it later
  // steps. The other object carries both a 2D and a 3D box collider, so the same object can play
  // the other side of every kind of contact.
  CallbackTest() {
    engine::HarnessOptions o;
    o.echoLog = false;
    h = std::make_unique<engine::TestHarness>(o);
    cb = &GameObject::Create("sensore")->AddComponent<TriggerCollisionCallback>();
    altro = GameObject::Create("altro");
    altro->tag = "Palla";
    c2 = &altro->AddComponent<engine::BoxCollider2D>();
    c3 = &altro->AddComponent<engine::BoxCollider>();
  }

  // Puts the whole relative velocity on one axis, so for a non-negative argument its length is
  // exactly velocita and can be compared directly with an impact threshold.
  engine::Collision2D Urto2D(float velocita) {
    engine::Collision2D c;
    c.collider = c2;
    c.gameObject = altro;
    c.relativeVelocity = Vector2(0, velocita);
    return c;
  }
  engine::Collision Urto3D(float velocita) {
    engine::Collision c;
    c.collider = c3;
    c.gameObject = altro;
    c.relativeVelocity = Vector3(0, 0, velocita);
    return c;
  }

  // Raises each of the twelve contacts once; returns how many events came out.
  std::vector<int> TuttiIContatti(float velocita = 1) {
    // Slots 0-2 are the 3D triggers, 3-5 the 3D collisions, 6-8 the 2D triggers and 9-11 the 2D
    // collisions, each group in the order enter, stay, exit. The expected vectors in the tests
    // depend on this layout.
    std::vector<int> n(12, 0);
    auto& t3 = cb->eventiTrigger3D;
    auto& c3e = cb->eventiCollisione3D;
    auto& t2 = cb->eventiTrigger2D;
    auto& c2e = cb->eventiCollisione2D;
    // The listeners added below hold a reference to the local n, which ends with this call. Tests
    // call this helper more than once on the same component, so the earlier listeners must go
    // before any contact is raised again.
    for (auto* e : {&t3.eventoTriggerEnter, &t3.eventoTriggerStay, &t3.eventoTriggerExit}) e->RemoveAllListeners();
    for (auto* e : {&c3e.eventoCollisionEnter, &c3e.eventoCollisionStay, &c3e.eventoCollisionExit}) e->RemoveAllListeners();
    for (auto* e : {&t2.eventoTriggerEnter2D, &t2.eventoTriggerStay2D, &t2.eventoTriggerExit2D}) e->RemoveAllListeners();
    for (auto* e : {&c2e.eventoCollisionEnter2D, &c2e.eventoCollisionStay2D, &c2e.eventoCollisionExit2D}) e->RemoveAllListeners();
    t3.eventoTriggerEnter.AddListener([&n](engine::Collider*) { ++n[0]; });
    t3.eventoTriggerStay.AddListener([&n](engine::Collider*) { ++n[1]; });
    t3.eventoTriggerExit.AddListener([&n](engine::Collider*) { ++n[2]; });
    c3e.eventoCollisionEnter.AddListener([&n](const engine::Collision&) { ++n[3]; });
    c3e.eventoCollisionStay.AddListener([&n](const engine::Collision&) { ++n[4]; });
    c3e.eventoCollisionExit.AddListener([&n](const engine::Collision&) { ++n[5]; });
    t2.eventoTriggerEnter2D.AddListener([&n](engine::Collider2D*) { ++n[6]; });
    t2.eventoTriggerStay2D.AddListener([&n](engine::Collider2D*) { ++n[7]; });
    t2.eventoTriggerExit2D.AddListener([&n](engine::Collider2D*) { ++n[8]; });
    c2e.eventoCollisionEnter2D.AddListener([&n](const engine::Collision2D&) { ++n[9]; });
    c2e.eventoCollisionStay2D.AddListener([&n](const engine::Collision2D&) { ++n[10]; });
    c2e.eventoCollisionExit2D.AddListener([&n](const engine::Collision2D&) { ++n[11]; });
    auto u3 = Urto3D(velocita);
    auto u2 = Urto2D(velocita);
    // The handlers are called directly, without a physics step, so the counts depend only on the
    // settings of the component cb points to at that moment.
    cb->OnTriggerEnter(*c3);
    cb->OnTriggerStay(*c3);
    cb->OnTriggerExit(*c3);
    cb->OnCollisionEnter(u3);
    cb->OnCollisionStay(u3);
    cb->OnCollisionExit(u3);
    cb->OnTriggerEnter2D(*c2);
    cb->OnTriggerStay2D(*c2);
    cb->OnTriggerExit2D(*c2);
    cb->OnCollisionEnter2D(u2);
    cb->OnCollisionStay2D(u2);
    cb->OnCollisionExit2D(u2);
    return n;
  }

  // Only the harness is owned here. The raw pointers refer to objects and components made through
  // the engine, and a test may point cb at another component to make the helper act on that one.
  std::unique_ptr<engine::TestHarness> h;
  TriggerCollisionCallback* cb = nullptr;
  GameObject* altro = nullptr;
  engine::BoxCollider2D* c2 = nullptr;
  engine::BoxCollider* c3 = nullptr;
};

}  // namespace

// The component is left at its 3D default, yet the six 2D events fire as well: dimensione does not
// filter contacts. With debugLog untouched, the callback's log line is absent too.
TEST_F(CallbackTest, EachContactRaisesItsOwnEventWhateverTheShownDimension) {
  ASSERT_EQ(cb->dimensione, TriggerCollisionCallback::Dimensioni::TreDimensioni3D);
  EXPECT_EQ(TuttiIContatti(), std::vector<int>(12, 1));
  EXPECT_FALSE(h->HasLog(engine::LogType::Plain, "TRIGGER COLLISION CALLBACK"));
}

TEST_F(CallbackTest, DebugLinesNameTheContactAndTwoDCollisionsShareTheThreeDLines) {
  cb->debugLog = true;
  TuttiIContatti();
  // The enter line of a collision is counted twice, once from the 3D contact and once from the 2D
  // one, since both write the same text. The 2D trigger has its own text and so is counted once.
  int collisionEnter = 0, trigger2D = 0;
  for (const auto& m : h->logs()) {
    if (m.type != engine::LogType::Plain) continue;
    if (m.message == "TRIGGER COLLISION CALLBACK: OnCollisionEnter") ++collisionEnter;
    if (m.message == "TRIGGER COLLISION CALLBACK: OnTriggerEnter2D") ++trigger2D;
  }
  EXPECT_EQ(collisionEnter, 2);
  EXPECT_EQ(trigger2D, 1);
}

TEST_F(CallbackTest, TagFilterPassesOnlyListedTags) {
  cb->usaTag = true;
  EXPECT_EQ(TuttiIContatti(), std::vector<int>(12, 0));  // an empty list lets nothing through
  // The other object's tag is the second entry, so a match is not limited to the first one.
  // AggiungiTag then grows the list from two entries to three, and the added entry does not stop
  // "Palla" from passing.
  cb->compareTag.listaTag = {"Muro", "Palla"};
  cb->compareTag.AggiungiTag();
  EXPECT_EQ(cb->compareTag.listaTag.size(), 3u);
  EXPECT_EQ(TuttiIContatti(), std::vector<int>(12, 1));
  // Differs from the listed "Palla" only in the case of its first letter, which is enough to block
  // all twelve contacts.
  altro->tag = "palla";  // exact strings
  EXPECT_EQ(TuttiIContatti(), std::vector<int>(12, 0));
}

TEST_F(CallbackTest, ImpactThresholdFiltersCollisionsButNotTriggers) {
  cb->usaSogliaImpatto = true;
  cb->sogliaImpatto = 2;
  // A speed of 1.9 is below the threshold of 2, so slots 3-5 and 9-11 stay at zero. Trigger
  // handlers receive just a collider, with no velocity to compare, and their six slots still count
  // one each.
  const std::vector<int> lento = TuttiIContatti(1.9f);
  EXPECT_EQ(lento, (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
  // From here the helper works on a second component, whose threshold settings have to be made
  // again. The speed 2.0 is exactly representable and lies on one axis, so the comparison really
  // tests equality.
  cb = &GameObject::Create("sensore2")->AddComponent<TriggerCollisionCallback>();
  cb->usaSogliaImpatto = true;
  cb->sogliaImpatto = 2;
  EXPECT_EQ(TuttiIContatti(2.0f), std::vector<int>(12, 1));  // equal to the threshold passes
}

TEST_F(CallbackTest, AuthoredListenersReceiveTheOtherCollider) {
  auto& conta = GameObject::Create("bersaglio")->AddComponent<ContaChiamate>();
  engine::PersistentCall call;
  // An authored call is data: a target object plus a method name found through reflection. It sits
  // beside the listener added in code, and a single raise must run both, the first with no
  // argument and the second with the collider.
  call.target = engine::Ref<engine::Object>(&conta);
  call.method = "ContaChiamate.Conta";
  cb->eventiTrigger2D.eventoTriggerEnter2D.persistentCalls.push_back(call);
  engine::Collider2D* ricevuto = nullptr;
  cb->eventiTrigger2D.eventoTriggerEnter2D.AddListener([&](engine::Collider2D* c) { ricevuto = c; });
  cb->OnTriggerEnter2D(*c2);
  EXPECT_EQ(conta.chiamate, 1);
  EXPECT_EQ(ricevuto, c2);
}

TEST_F(CallbackTest, RealTwoDTriggerRaisesEnter) {
  GameObject* zona = GameObject::Create("zona");
  auto& trigger = zona->AddComponent<engine::BoxCollider2D>();
  trigger.isTrigger = true;
  auto& sensore = zona->AddComponent<TriggerCollisionCallback>();
  int entrate = 0;
  sensore.eventiTrigger2D.eventoTriggerEnter2D.AddListener([&](engine::Collider2D*) { ++entrate; });
  GameObject* palla = GameObject::Create("palla");
  // The ball starts three units above the zone's default position and has to reach it through
  // simulation alone. Nothing calls the handler by hand here, so this covers the route from the
  // physics engine to the event.
  palla->transform().SetPosition({0, 3, 0});
  palla->AddComponent<engine::Rigidbody2D>();
  palla->AddComponent<engine::CircleCollider2D>();
  EXPECT_TRUE(h->RunUntil([&] { return entrate > 0; }, 3.0));
  // The run ends once the count is above zero, so exactly one means the contact was not reported
  // twice by then.
  EXPECT_EQ(entrate, 1);
}

TEST_F(CallbackTest, EditorResetShowsTwoDForTwoDObjects) {
  cb->Reset();
  EXPECT_EQ(cb->dimensione, TriggerCollisionCallback::Dimensioni::TreDimensioni3D);
  // This object has both a 2D and a 3D collider, and the 2D one decides. The sensor reset above
  // has neither and stays at 3D.
  auto& due = altro->AddComponent<TriggerCollisionCallback>();
  due.Reset();
  EXPECT_EQ(due.dimensione, TriggerCollisionCallback::Dimensioni::Bidimensionale2D);
}

TEST_F(CallbackTest, VisibilityEventsNeedAnAuthoredListener) {
  GameObject* go = GameObject::Create("vista");
  auto& v = go->AddComponent<VisibileCallback>();
  int runtime = 0;
  v.eventoOnVisible.AddListener([&] { ++runtime; });
  v.OnBecameVisible();
  EXPECT_EQ(runtime, 0);  // listeners added by code alone do not switch it on

  auto& conta = GameObject::Create("bersaglio")->AddComponent<ContaChiamate>();
  engine::PersistentCall call;
  call.target = engine::Ref<engine::Object>(&conta);
  call.method = "ContaChiamate.Conta";
  // Both events call the same counter, so it reads 1 after becoming visible and 2 after becoming
  // invisible.
  v.eventoOnVisible.persistentCalls.push_back(call);
  v.eventoOnInvisible.persistentCalls.push_back(call);

  // A real sprite in front of a camera becomes visible, then invisible once moved away.
  auto& camera = GameObject::Create("camera")->AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  auto& sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite.sprite = engine::Resources::Load<engine::Sprite>("Comuni/Cerchio");
  // Stops the test if the sprite is not loaded, since the visibility checks below would then fail
  // for an unrelated reason.
  ASSERT_TRUE(sprite.sprite);
  h->Step(2);
  EXPECT_EQ(conta.chiamate, 1);
  // With an authored call present, the listener added in code runs too. The count is 1 and not 2
  // because the direct call made earlier, before any authored call existed, was ignored.
  EXPECT_EQ(runtime, 1);
  go->transform().SetPosition({500, 0, 0});
  h->Step(2);
  EXPECT_EQ(conta.chiamate, 2);
}

TEST_F(CallbackTest, PlaceholdersDoNothing) {
  auto& d = GameObject::Create("d")->AddComponent<DebugCallback>();
  // There is no result to compare: the call only has to return, and the next component only has to
  // be creatable.
  d.ZZZ_DebugTest("x");
  GameObject::Create("b")->AddComponent<BuildCallback>();
  EXPECT_EQ(PeltoImporter::cartellaScripts, "Scripts");
  EXPECT_EQ(PeltoImporter::cartellaSprite, "Sprite");
}
