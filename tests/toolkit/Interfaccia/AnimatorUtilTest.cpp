// Animator utilities: playing by layer and state name, the reports of missing ones, and the
// routines that wait for a state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestHarness.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "toolkit/Interfaccia/AnimatorUtil.h"

using namespace engine;
using Quorvane::Shared::Utils::AnimatorUtil;

namespace {

// Runs a routine to its end and notes the frame it ended in.
class Attesa : public Component {
 public:
  bool finito = false;
  uint64_t frameFine = 0;
  std::function<float()> sonda;  // read when the routine ends
  // Stays at -1 until the probe has run, a value that normalized time doesn't take here.
  float valoreFine = -1;
  // The coroutine belongs to this component, so it goes on running when the animator's own object
  // is destroyed.
  void Esegui(Routine r) { StartCoroutine(Segui(std::move(r), this)); }

 private:
  // Takes the routine by value, so it lives in the coroutine's frame for as long as the wait
  // lasts.
  static Routine Segui(Routine r, Attesa* self) {
    // What follows runs only once the inner routine has ended, so the frame number and the probe's
    // value belong to that moment and not to when the test looks.
    co_await std::move(r);
    self->finito = true;
    self->frameFine = Time::frameCount();
    if (self->sonda) self->valoreFine = self->sonda();
  }
};

class AnimatorUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    go = GameObject::Create("Popup");
    // The animator sits on a child, which gives the reports a path of two parts, Popup/Animato,
    // and lets a test destroy it without destroying the waiting component on the parent.
    GameObject::Create("Animato", &go->transform());
    animatore = &go->transform().GetChild(0)->gameObject().AddComponent<Animator>();
    // "Apri" lasts one second and plays once; "Fermo" is the default state.
    animatore->runtimeAnimatorController = AnimatorController::FromJson(R"({
      "layers": [{"name": "Base Layer", "defaultState": "Fermo",
                  "states": [{"name": "Fermo", "loop": true}, {"name": "Apri", "length": 1, "loop": false},
                             {"name": "Breve", "length": 0.1666, "loop": false}]}]})",
                                                                         "Popup");
    attesa = &go->AddComponent<Attesa>();
    h.Step();
  }
  // Progress of the first layer's current state as a fraction of its length: 0.5 is halfway
  // through.
  float Tempo() const { return animatore->GetCurrentAnimatorStateInfo(0).normalizedTime; }

  TestHarness h;
  GameObject* go = nullptr;
  Animator* animatore = nullptr;
  Attesa* attesa = nullptr;
};

TEST_F(AnimatorUtilTest, PlaysTheNamedStateOfTheNamedLayer) {
  // Disabled first, so the test can see that Play switches the animator on.
  animatore->SetEnabled(false);
  AnimatorUtil::Play(animatore, AnimatorUtil::BASE_LAYER, "Apri", 0.5f);
  EXPECT_TRUE(animatore->enabled());
  EXPECT_TRUE(animatore->GetCurrentAnimatorStateInfo(0).IsName("Apri"));
  EXPECT_NEAR(Tempo(), 0.5f, 0.02f);
}

TEST_F(AnimatorUtilTest, MissingStateIsReportedAndNothingPlays) {
  // Also disabled first: it must still be off at the end, since a state that doesn't exist has to
  // be noticed before Play enables anything.
  animatore->SetEnabled(false);
  AnimatorUtil::Play(animatore, AnimatorUtil::BASE_LAYER, "Chiudi");
  h.Step();
  EXPECT_TRUE(h.HasLog(LogType::Error, "No state Chiudi in Base Layer at Popup/Animato"));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "Animato has no state Chiudi"));
  EXPECT_FALSE(animatore->enabled());
}

TEST_F(AnimatorUtilTest, MissingLayerIsReportedAndNothingPlays) {
  EXPECT_EQ(AnimatorUtil::GetLayerIndex(animatore, "Sopra"), -1);
  // The state "Apri" does exist in the base layer. An unknown layer must not fall back to it, so
  // "Fermo" stays current.
  AnimatorUtil::Play(animatore, "Sopra", "Apri");
  h.Step();
  EXPECT_TRUE(h.HasLog(LogType::Error, "Cannot find layer Sopra at Popup/Animato"));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "Animato has no layer Sopra"));
  EXPECT_TRUE(animatore->GetCurrentAnimatorStateInfo(0).IsName("Fermo"));
}

TEST_F(AnimatorUtilTest, WaitUntilFinishedOnAStateThatIsNotCurrentEndsAfterOneFrame) {
  const uint64_t inizio = Time::frameCount();
  // "Fermo" is current, so there is nothing to wait for. The routine still gives up one frame
  // instead of ending inside StartCoroutine, which is why the expected frame is the next one.
  attesa->Esegui(AnimatorUtil::WaitUntilFinishedCo(animatore, AnimatorUtil::BASE_LAYER, "Apri"));
  h.Step(3);
  ASSERT_TRUE(attesa->finito);
  EXPECT_EQ(attesa->frameFine, inizio + 1);
}

TEST_F(AnimatorUtilTest, PlayUntilFinishedEndsAfterTheStatesLength) {
  const double inizio = Time::time();
  attesa->Esegui(AnimatorUtil::PlayUntilFinishedCo(animatore, AnimatorUtil::BASE_LAYER, "Apri"));
  // The limit of 3 s only stops a wait that never ends. The tolerance of 0.05 s below allows three
  // frames around the state's length of 1 s.
  EXPECT_TRUE(h.RunUntil([&] { return attesa->finito; }, 3));
  EXPECT_NEAR(Time::time() - inizio, 1.0, 0.05);
}

TEST_F(AnimatorUtilTest, WaitUntilStartedEndsOnceTheStatePlays) {
  attesa->Esegui(AnimatorUtil::WaitUntilStartedCo(animatore, AnimatorUtil::BASE_LAYER, "Apri"));
  // Five frames without an end show that the routine really waits, and doesn't give up because
  // another state is playing.
  h.Step(5);
  EXPECT_FALSE(attesa->finito);
  AnimatorUtil::Play(animatore, AnimatorUtil::BASE_LAYER, "Apri");
  h.Step(2);
  EXPECT_TRUE(attesa->finito);
}

TEST_F(AnimatorUtilTest, WaitUntilStartedOnAMissingLayerEndsInsteadOfWaitingForever) {
  // No state can ever start in a layer that doesn't exist, so without this exit the caller would
  // hang.
  attesa->Esegui(AnimatorUtil::WaitUntilStartedCo(animatore, "Sopra", "Apri"));
  h.Step(2);
  EXPECT_TRUE(attesa->finito);
  EXPECT_TRUE(h.HasLog(LogType::Error, "Cannot find layer Sopra"));
}

TEST_F(AnimatorUtilTest, WaitsEndOnceTheStateMachineIsDestroyed) {
  AnimatorUtil::Play(animatore, AnimatorUtil::BASE_LAYER, "Apri");
  attesa->Esegui(AnimatorUtil::WaitUntilFinishedCo(animatore, AnimatorUtil::BASE_LAYER, "Apri"));
  // "Apri" lasts a second, so two frames leave the wait open, and the end seen below can only come
  // from the destruction.
  h.Step(2);
  EXPECT_FALSE(attesa->finito);
  Destroy(&animatore->gameObject());
  h.Step(2);
  EXPECT_TRUE(attesa->finito);
}

TEST_F(AnimatorUtilTest, PreLastFrameEndsOneFrameBeforeTheEnd) {
  // "Breve" advances 0.1 of its length per frame: the wait ends where t reaches 0.9.
  attesa->sonda = [this] { return Tempo(); };
  // The probe reads the time as the routine ends, because the animator may have moved on by the
  // time RunUntil returns. Nine frames are 0.15 s, and 0.15 / 0.1666 is about 0.9.
  attesa->Esegui(AnimatorUtil::PlayPreLastFrameCo(animatore, AnimatorUtil::BASE_LAYER, "Breve"));
  ASSERT_TRUE(h.RunUntil([&] { return attesa->finito; }, 2));
  EXPECT_NEAR(attesa->valoreFine, 0.9f, 0.01f);
}

}  // namespace
