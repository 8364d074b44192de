// The tween engine stepped frame by frame on the engine's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/components/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHarness.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/PeltoTween.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using TT = Tween::TipoTween;

namespace {

// Steps a private engine by hand, so a tween's state can be checked after an exact number of
// frames. SetUp starts with 0.25 s frames; a test that needs another length calls Avvia again
// before it creates objects, because the restart throws the old engine away.
class TweenTest : public ::testing::Test {
 protected:
  // A fresh engine stepped in frames of `frame` seconds.
  void Avvia(double frame) {
    // The old engine has to be gone before the new one is built. Assigning straight over h would
    // construct the second harness while the first was still alive and tear the first one down
    // afterwards.
    h.reset();
    engine::HarnessOptions o;
    o.frameSeconds = frame;
    o.echoLog = false;
    h = std::make_unique<engine::TestHarness>(o);
  }
  void SetUp() override { Avvia(0.25); }
  void TearDown() override { h.reset(); }

  void Frame(int n = 1) { h->Step(n); }
  GameObject* Oggetto(const char* nome = "oggetto") { return GameObject::Create(nome); }
  static PeltoTween& Motore() { return *PeltoTween::Instance(); }

  std::unique_ptr<engine::TestHarness> h;
};

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// ---- engine and registration ----

TEST_F(TweenTest, FirstFactoryCallMakesTheEngineOnItsOwnObject) {
  // Creating the harness or a game object is not enough to make the tween engine; the Scala call
  // below is what does it.
  EXPECT_FALSE(PeltoTween::IsCreato());
  GameObject* go = Oggetto();
  PeltoTween::Scala(go, 2.0f, 1.0f);
  ASSERT_TRUE(PeltoTween::IsCreato());
  EXPECT_EQ(Motore().gameObject().name, "PeltoTween");
  EXPECT_EQ(PeltoTween::Instance(), &Motore());
  // Its object is not part of the game's scene.
  EXPECT_EQ(Motore().gameObject().scene(), &h->engine().dontDestroyScene());
}

TEST_F(TweenTest, IdsCountRegistrationsAndActiveCountFollowsTheList) {
  GameObject* go = Oggetto();
  auto a = PeltoTween::Scala(go, 2.0f, 0.25f);
  auto b = PeltoTween::DelayedCall(go, [] {}, 5.0f);
  auto c = PeltoTween::Muovi(go, Vector3(1, 0, 0), 0.25f);
  // Ids start at 0 and follow the number of registrations, which tweenGenerati holds. Cancelling
  // or completing lowers tweenAttivi only.
  EXPECT_EQ(a->id, 0);
  EXPECT_EQ(b->id, 1);
  EXPECT_EQ(c->id, 2);
  EXPECT_EQ(Motore().tweenGenerati, 3);
  EXPECT_EQ(Motore().tweenAttivi, 3);
  PeltoTween::Cancella(b);
  EXPECT_EQ(Motore().tweenAttivi, 2);
  // The first frame writes the end values of a and c, and the second completes and removes them.
  Frame(2);  // a and c complete
  EXPECT_EQ(Motore().tweenAttivi, 0);
  EXPECT_EQ(Motore().tweenGenerati, 3);
  // The list is empty again at this point, yet the id goes on at 3: ids are not reused.
  EXPECT_EQ(PeltoTween::DelayedCall(go, [] {}, 1)->id, 3);
  EXPECT_EQ(Motore().listaTween().size(), 1u);
}

// ---- timing ----

TEST_F(TweenTest, DelayIsCountedStepByStepAndTheActionComesAtTheNextStep) {
  Avvia(0.016);
  int chiamate = 0;
  auto t = PeltoTween::DelayedCall(Oggetto(), [&] { ++chiamate; }, 0.1f);
  EXPECT_FLOAT_EQ(t->GetPercentualeProgresso(), 1.0f);  // a timer reads 1 from creation
  // Six frames give 0.096 s, still short of 0.1; the seventh passes it with 0.112. That step only
  // closes the delay, and the action runs at the eighth.
  Frame(7);  // 0.016 ... 0.112 counted
  EXPECT_EQ(chiamate, 0);
  EXPECT_NEAR(t->delayTrascorso, 0.112f, 1e-5);
  Frame();
  EXPECT_EQ(chiamate, 1);
  EXPECT_FALSE(PeltoTween::IsTweening(t));
  // More frames must not run the action again, since the timer left the list when it fired.
  Frame(5);
  EXPECT_EQ(chiamate, 1);
}

TEST_F(TweenTest, DelayedCallWithoutDelayFiresAtItsFirstStep) {
  int chiamate = 0;
  PeltoTween::DelayedCall(Oggetto(), [&] { ++chiamate; }, 0);
  // Even with no delay the action does not run inside the factory call, so the caller still has
  // time to chain settings.
  EXPECT_EQ(chiamate, 0);
  Frame();
  EXPECT_EQ(chiamate, 1);
}

TEST_F(TweenTest, FinalValueIsWrittenOneStepBeforeCompletion) {
  GameObject* go = Oggetto();
  int avvii = 0, aggiornamenti = 0, fine = 0;
  auto t = PeltoTween::Muovi(go, Vector3(4, 0, 0), 1.0f)
               ->SetOnStart([&] { ++avvii; })
               ->SetOnUpdate([&] { ++aggiornamenti; })
               ->SetOnComplete([&] { ++fine; });
  // One second in frames of 0.25 s moves x by 1 per frame, and the final 4 is written by the
  // fourth.
  const float attese[] = {1, 2, 3, 4};
  for (float x : attese) {
    Frame();
    EXPECT_FLOAT_EQ(go->transform().position().x, x);
  }
  // This is the state between the last write and the completion: marked completato and no longer
  // playing, but still registered, with the completion callback still to come at the next step.
  EXPECT_TRUE(t->completato);
  EXPECT_FALSE(t->isPlaying());
  EXPECT_EQ(fine, 0);
  EXPECT_TRUE(PeltoTween::IsTweening(t));
  Frame();
  EXPECT_EQ(fine, 1);
  EXPECT_EQ(avvii, 1);
  // The completing step makes no update call, so there are four updates for four written values
  // although five frames ran.
  EXPECT_EQ(aggiornamenti, 4);
  EXPECT_FALSE(PeltoTween::IsTweening(t));
  EXPECT_FALSE(PeltoTween::IsTweening(go));
}

TEST_F(TweenTest, APausedFinishedTweenCompletesOnlyOnceResumed) {
  GameObject* go = Oggetto();
  int fine = 0;
  auto t = PeltoTween::Scala(go, 3.0f, 0.25f)->SetOnComplete([&] { ++fine; });
  Frame();
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 3.0f);
  // The final value is already written, but the completing step is still due. The pause must hold
  // that step back for all four frames.
  PeltoTween::Pausa(t);
  Frame(4);
  EXPECT_EQ(fine, 0);
  PeltoTween::Riprendi(t);
  Frame();
  EXPECT_EQ(fine, 1);
}

TEST_F(TweenTest, PausedFromTheStartNeitherInitialisesNorCountsItsDelay) {
  GameObject* go = Oggetto();
  // Both settings are chained after the factory call and still count, because the tween does
  // nothing before its first step.
  auto t = PeltoTween::MuoviX(go, 2.0f, 0.25f)->SetDelay(0.25f)->SetIniziaInPausa();
  go->transform().SetPosition({1, 5, 0});
  Frame(3);
  EXPECT_FALSE(t->inizializzato);
  EXPECT_FLOAT_EQ(t->delayTrascorso, 0.0f);
  t->PlayTween();
  go->transform().SetPosition({1, 7, 0});  // read at the first unpaused step
  Frame();                                 // initialises and counts the delay
  Frame();                                 // progress 1
  // x has reached its target of 2 and y is 7, the value at the first unpaused step. Had the start
  // been read at creation or while paused, y would be 0 or 5.
  ExpectVec(go->transform().position(), {2, 7, 0});
}

TEST_F(TweenTest, BackOutOvershootsAPositionButNeverAColour) {
  Avvia(0.05);
  GameObject* go = Oggetto();
  std::vector<engine::Color> colori;
  PeltoTween::Muovi(go, Vector3(1, 0, 0), 1.0f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  // The object has no graphic, so this colour tween with explicit ends is observed through its
  // callback. Curve and duration match the move above, which means a difference in overshoot comes
  // from the kind of value.
  PeltoTween::Colore(go, engine::Color(0, 0, 0, 0), engine::Color(1, 1, 1, 1), 1.0f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut)
      ->SetOnUpdate([&](engine::Color c) { colori.push_back(c); });
  float massimo = 0;
  // 30 frames of 0.05 s make 1.5 s, enough for the 1 s tweens to finish, so the last colour
  // collected is the final one.
  for (int i = 0; i < 30; ++i) {
    Frame();
    massimo = std::max(massimo, go->transform().position().x);
  }
  EXPECT_GT(massimo, 1.19f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);
  ASSERT_FALSE(colori.empty());
  // The curve goes past 1 for the position, but a colour's progress is kept inside 0..1, so no
  // channel leaves that range.
  for (const engine::Color& c : colori) {
    EXPECT_LE(c.r, 1.0f);
    EXPECT_GE(c.r, 0.0f);
  }
  EXPECT_FLOAT_EQ(colori.back().a, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensButNotUnscaledOnes) {
  engine::Time::SetTimeScale(0);
  GameObject* fermo = Oggetto("fermo");
  GameObject* vivo = Oggetto("vivo");
  int timerScalato = 0, timerReale = 0;
  auto scalato = PeltoTween::Scala(fermo, 2.0f, 1.0f);
  PeltoTween::Scala(vivo, 2.0f, 1.0f)->SetIgnoreTimeScale();
  PeltoTween::DelayedCall(fermo, [&] { ++timerScalato; }, 0.5f);
  PeltoTween::DelayedCall(vivo, [&] { ++timerReale; }, 0.5f)->SetIgnoreTimeScale();
  // Eight frames are 2 s of real time and no game time: the unscaled scale tween and timer finish,
  // the others have not moved.
  Frame(8);
  EXPECT_FLOAT_EQ(fermo->transform().localScale().x, 1.0f);
  EXPECT_TRUE(PeltoTween::IsTweening(scalato));
  EXPECT_FLOAT_EQ(vivo->transform().localScale().x, 2.0f);
  EXPECT_EQ(timerScalato, 0);
  EXPECT_EQ(timerReale, 1);
  engine::Time::SetTimeScale(1);
  // With time running again the held tween and timer carry on and finish, which shows they were
  // held and not dropped.
  Frame(8);
  EXPECT_FLOAT_EQ(fermo->transform().localScale().x, 2.0f);
  EXPECT_EQ(timerScalato, 1);
}

// A duration of 0 completes with its final value even when no time passes (it used to divide
// 0 by 0 and write NaN for ever).
TEST_F(TweenTest, ZeroDurationCompletesEvenAtTimeScaleZero) {
  engine::Time::SetTimeScale(0);
  GameObject* go = Oggetto();
  std::vector<float> valori;
  int fine = 0;
  auto v = PeltoTween::Valore(go, 0.0f, 5.0f, 0.0f)->SetOnUpdate([&](float x) { valori.push_back(x); })->SetOnComplete([&] {
    ++fine;
  });
  auto s = PeltoTween::Scala(go, 3.0f, 0.0f);
  // Progress goes straight to 1 in the first step without dividing by the duration, so the value 5
  // is written once although the time step is 0.
  Frame();
  ASSERT_EQ(valori.size(), 1u);
  EXPECT_FLOAT_EQ(valori[0], 5.0f);
  EXPECT_FLOAT_EQ(v->GetPercentualeProgresso(), 1.0f);
  EXPECT_FLOAT_EQ(go->transform().localScale().y, 3.0f);
  // Completion also needs a step but no elapsed time, so it happens here while the time scale is
  // still 0.
  Frame();
  EXPECT_EQ(fine, 1);
  EXPECT_FALSE(PeltoTween::IsTweening(s));
  EXPECT_FALSE(std::isnan(go->transform().localScale().x));
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceByTheFixedStep) {
  Avvia(0.04);  // two physics steps of 0.02 s a frame
  GameObject* go = Oggetto();
  PeltoTween::Muovi(go, Vector3(10, 0, 0), 0.2f)->SetRunOnFixedUpdate();
  // Each physics step is 0.02 / 0.2 = 0.1 of the way, and two of them in a frame bring x to 2.
  // Four more frames make the ten steps that reach 10.
  Frame();
  EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-4);
  Frame(4);
  EXPECT_NEAR(go->transform().position().x, 10.0f, 1e-4);

  // Half speed: one physics step a frame, and each still moves by the fixed step.
  GameObject* lento = Oggetto("lento");
  engine::Time::SetTimeScale(0.5f);
  PeltoTween::Muovi(lento, Vector3(10, 0, 0), 0.2f)->SetRunOnFixedUpdate()->SetIgnoreTimeScale();
  // At half speed 0.04 s of real time gives 0.02 s of game time, a single physics step, so x is 1.
  // SetIgnoreTimeScale does not turn that step into a full frame.
  Frame();
  EXPECT_NEAR(lento->transform().position().x, 1.0f, 1e-4);

  // No physics step at all at time scale 0, whatever the frames do.
  engine::Time::SetTimeScale(0);
  Frame(5);
  EXPECT_NEAR(lento->transform().position().x, 1.0f, 1e-4);
}

TEST_F(TweenTest, PhysicsStepDelayAddsTheStoredFrameTimeOncePerStep) {
  Avvia(0.04);
  GameObject* go = Oggetto();
  PeltoTween::Crea();
  PeltoTween::Instance();
  // The delay below is counted with the stored frame time, so the engine has to run one frame
  // first for that time to be 0.04.
  Frame();  // the engine stores a frame time of 0.04
  PeltoTween::Muovi(go, Vector3(10, 0, 0), 0.2f)->SetRunOnFixedUpdate()->SetDelay(0.07f);
  // The delay takes 0.04 per physics step, not 0.02, so the two steps of this frame are enough to
  // pass 0.07. With 0.02 it would need four steps, and the next frame could not show any movement.
  Frame();  // 0.04, then 0.08: the delay is counted
  EXPECT_FLOAT_EQ(go->transform().position().x, 0.0f);
  Frame();  // two progressing steps of 0.02 / 0.2
  EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-4);
}

// ---- initial values and kinds ----

TEST_F(TweenTest, InitialValueIsReadAtTheFirstStepEvenBehindADelay) {
  GameObject* go = Oggetto();
  // Order of registration matters here: tweens are stepped in that order, so the second one reads
  // the x that this one has just written.
  PeltoTween::MuoviX(go, 4.0f, 1.0f);
  PeltoTween::MuoviX(go, 8.0f, 1.0f)->SetDelay(1.0f);
  Frame();  // the first writes x = 1, then the second reads x = 1 as its start
  EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);
  Frame(3);  // the first ends at 4; the second counted its delay
  EXPECT_FLOAT_EQ(go->transform().position().x, 4.0f);
  Frame();  // the second begins from where the object was at its first step
  // The start was stored as 1 during the delay, so the first quarter gives 1 + 7 * 0.25 = 2.75. A
  // start read after the delay would be 4 and give 5.
  EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f + 7.0f * 0.25f);
}

TEST_F(TweenTest, SingleAxisMovesKeepTheOtherCoordinates) {
  GameObject* go = Oggetto();
  go->transform().SetPosition({1, 2, 3});
  // SetFrom replaces the current y of 2 with 0, so halfway is 3; reading the object would have
  // given 4. x and z must stay at 1 and 3.
  PeltoTween::MuoviY(go, 6.0f, 0.5f)->SetFrom(0.0f);
  Frame();
  ExpectVec(go->transform().position(), {1, 3, 3});
  Frame();
  ExpectVec(go->transform().position(), {1, 6, 3});
  PeltoTween::MuoviZ(go, -1.0f, 0.25f)->SetLocalCoordinate();
  Frame();
  ExpectVec(go->transform().localPosition(), {1, 6, -1});
}

TEST_F(TweenTest, AdditiveTargetsAreRelativeToTheStart) {
  GameObject* go = Oggetto();
  go->transform().SetPosition({1, 1, 0});
  go->transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
  PeltoTween::Muovi(go, Vector3(2, 0, 0), 0.25f)->SetAdditivo();
  PeltoTween::Ruota(go, Vector3(0, 0, 45), 0.25f)->SetAdditivo();
  // The targets are added to the start: x goes to 1 + 2 = 3 and the angle to 30 + 45 = 75 degrees.
  // The second frame lets both tweens complete.
  Frame(2);
  ExpectVec(go->transform().position(), {3, 1, 0});
  EXPECT_NEAR(go->transform().localEulerAngles().z, 75.0f, 1e-3);
}

TEST_F(TweenTest, RotationsEulerAreLocalAndQuaternionsWorld) {
  GameObject* genitore = Oggetto("genitore");
  // The turned parent makes local and world angles differ by 90 degrees; without it both readings
  // would agree and the test would show nothing.
  genitore->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  GameObject* figlio = GameObject::Create("figlio", &genitore->transform());
  PeltoTween::RuotaZ(figlio, 45.0f, 0.5f);
  Frame();
  EXPECT_NEAR(figlio->transform().localEulerAngles().z, 22.5f, 1e-3);
  Frame();
  EXPECT_NEAR(figlio->transform().localEulerAngles().z, 45.0f, 1e-3);
  Frame();
  PeltoTween::Ruota(figlio, Quaternion::Euler(0, 0, 10), 0.25f);
  Frame();
  EXPECT_NEAR(figlio->transform().eulerAngles().z, 10.0f, 1e-3);
  // World 10 under a parent at 90 is 10 - 90 = -80 in local terms, which reads as 280.
  EXPECT_NEAR(figlio->transform().localEulerAngles().z, 280.0f, 1e-3);
}

TEST_F(TweenTest, ScalaXTakesTheOtherAxesWhenItIsCalled) {
  GameObject* go = Oggetto();
  go->transform().SetLocalScale({1, 2, 3});
  PeltoTween::ScalaX(go, 5.0f, 0.25f);
  // Changing the scale after the call shows when the other axes were taken: y and z return to 2
  // and 3, the values at the call, and not 8 and 9.
  go->transform().SetLocalScale({7, 8, 9});
  Frame();
  ExpectVec(go->transform().localScale(), {5, 2, 3});
  PeltoTween::Scala(go, 1.0f, 2.0f, 3.0f, 0.25f);
  Frame();
  ExpectVec(go->transform().localScale(), {1, 2, 3});
}

TEST_F(TweenTest, PunchPulsesOutAndBackAndASecondPunchReplacesTheFirst) {
  Avvia(0.05);
  GameObject* go = Oggetto();
  auto primo = PeltoTween::Punch(go);
  Frame(3);  // half of 0.3 s
  EXPECT_NEAR(go->transform().localScale().x, 1.2f, 1e-3);
  // RunUntil gives up after 1 s, so a punch that failed to end would fail the assertion instead of
  // hanging the test.
  ASSERT_TRUE(h->RunUntil([&] { return !PeltoTween::IsTweening(primo); }, 1.0));
  ExpectVec(go->transform().localScale(), {1, 1, 1});

  auto a = PeltoTween::Punch(go);
  // One frame leaves the first punch in the middle of its pulse, so the second one finds a tween
  // to replace.
  Frame();
  auto b = PeltoTween::Punch(go);
  Frame();
  EXPECT_FALSE(PeltoTween::IsTweening(a));
  EXPECT_TRUE(PeltoTween::IsTweening(b));
}

TEST_F(TweenTest, VectorPunchIsRelativeToTheScaleAtItsFirstStep) {
  Avvia(0.05);
  GameObject* go = Oggetto();
  go->transform().SetLocalScale({2, 2, 2});
  PeltoTween::Punch(go, Vector3(1.2f, 1.2f, 1.2f));
  Frame(3);
  // The vector is a factor on the current scale: 2 * 1.2 = 2.4 at the peak. Taken as an absolute
  // scale it would shrink the object to 1.2.
  EXPECT_NEAR(go->transform().localScale().x, 2.4f, 2e-3);
  h->RunFor(0.5);
  ExpectVec(go->transform().localScale(), {2, 2, 2});
}

TEST_F(TweenTest, JumpGoesOutByTheOffsetAndBack) {
  Avvia(0.05);
  GameObject* go = Oggetto();
  // A home away from the origin shows that the jump is relative: y peaks at the offset of 2 after
  // half of the 0.3 s, and the object comes back to x = 1.
  go->transform().SetPosition({1, 0, 0});
  PeltoTween::Salta(go, Vector3(0, 2, 0));
  Frame(3);
  EXPECT_NEAR(go->transform().position().y, 2.0f, 1e-3);
  h->RunFor(0.5);
  ExpectVec(go->transform().position(), {1, 0, 0});
}

TEST_F(TweenTest, ValueTweensHandTheirValuesToTheCallbacks) {
  GameObject* go = Oggetto();
  std::vector<float> f;
  std::vector<Vector2> v2;
  std::vector<Vector3> v3;
  std::vector<engine::Color> c;
  PeltoTween::Valore(go, 1.0f, 3.0f, 0.5f)->SetOnUpdate([&](float x) { f.push_back(x); });
  PeltoTween::Valore(go, Vector2(0, 0), Vector2(2, 4), 0.5f)->SetOnUpdate([&](Vector2 x) { v2.push_back(x); });
  PeltoTween::Valore(go, Vector3(0, 0, 0), Vector3(2, 4, 6), 0.5f)->SetOnUpdate([&](Vector3 x) { v3.push_back(x); });
  PeltoTween::Colore(go, engine::Color(0, 0, 0, 0), engine::Color(1, 0.5f, 0, 1), 0.5f)->SetOnUpdate([&](engine::Color x) {
    c.push_back(x);
  });
  // The first two frames deliver the halfway and the final value, and the third completes the
  // tweens without a callback, so each list holds exactly two entries.
  Frame(3);
  // The sizes are asserted, not just expected, because the following lines index into the lists.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_FLOAT_EQ(f[0], 2.0f);
  EXPECT_FLOAT_EQ(f[1], 3.0f);
  ASSERT_EQ(v2.size(), 2u);
  EXPECT_FLOAT_EQ(v2[0].y, 2.0f);
  ASSERT_EQ(v3.size(), 2u);
  EXPECT_FLOAT_EQ(v3[1].z, 6.0f);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_FLOAT_EQ(c[0].g, 0.25f);
  EXPECT_FLOAT_EQ(c[1].a, 1.0f);
}

TEST_F(TweenTest, BezierMoveFollowsObjectsThatMove) {
  GameObject* go = Oggetto();
  GameObject* p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = Oggetto("punto");
    // Four evenly spaced points in a line make the curve move evenly, so at t = 0.5 the object is
    // at x = 1.5.
    p[i]->transform().SetPosition({static_cast<float>(i), 0, 0});
  }
  auto curva = std::make_shared<CurvaBezier>(&p[0]->transform(), &p[1]->transform(), &p[2]->transform(),
                                             &p[3]->transform());
  PeltoTween::Muovi(go, curva, 1.0f);
  Frame(2);
  ExpectVec(go->transform().position(), {1.5f, 0, 0});
  // The curve holds transforms, so moving an end object halfway through must bend the rest of the
  // path; at t = 1 the position is that of the last point.
  p[3]->transform().SetPosition({3, 4, 0});
  Frame(2);
  ExpectVec(go->transform().position(), {3, 4, 0});

  // A curve of points: the caller's changes show at the next step.
  auto punti = std::make_shared<CurvaBezier>(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 0));
  PeltoTween::Muovi(go, punti, 0.5f);
  Frame();
  // The first half is already done with the old points. At t = 1 only puntoFinale counts, so
  // reaching y = 2 proves that the edit was seen.
  punti->puntoFinale = {2, 2, 0};
  punti->manigliaFinale = {2, 2, 0};
  Frame();
  ExpectVec(go->transform().position(), {2, 2, 0});
}

TEST_F(TweenTest, ABezierCurveGivenByReferenceIsFollowedAsItIsEdited) {
  GameObject* go = Oggetto();
  // Straight from (0,0,0) to (4,0,0), evenly: at t = 0.5 the point is (2,0,0).
  CurvaBezier curva(Vector3(0, 0, 0), Vector3(4.0f / 3, 0, 0), Vector3(8.0f / 3, 0, 0), Vector3(4, 0, 0));
  // This overload takes the caller's own curve by reference, without a shared pointer, so the
  // edits below reach the running tween directly.
  PeltoTween::Muovi(go, curva, 1.0f);
  Frame(2);
  ExpectVec(go->transform().position(), {2, 0, 0});
  // Lift the whole far half: the next step already uses the new points.
  curva.manigliaFinale = {8.0f / 3, 4, 0};
  curva.puntoFinale = {4, 4, 0};
  Frame();
  // t = 0.75: 3(0.25)(0.75)^2 * 4 + (0.75)^3 * 4
  const float y = 3 * 0.25f * 0.5625f * 4 + 0.421875f * 4;
  // Both terms are 1.6875, so y is 3.375. x is still 3 because the edit left the x coordinates
  // alone.
  ExpectVec(go->transform().position(), {3, y, 0});
  Frame(2);
  ExpectVec(go->transform().position(), {4, 4, 0});

  // A curve that goes away while it is followed leaves the tween on the points it last saw.
  GameObject* altro = Oggetto("altro");
  // Held by a unique_ptr so that the test can end the curve's life in the middle of the move.
  auto breve = std::make_unique<CurvaBezier>(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 0));
  PeltoTween::Muovi(altro, *breve, 1.0f);
  Frame();
  breve->puntoFinale = {2, 2, 0};
  breve->manigliaFinale = {2, 2, 0};
  Frame();  // seen here
  // Half the move is still to run when the curve goes. The step before this line is needed,
  // because it is where the tween takes in the lifted points it must finish on.
  breve.reset();
  Frame(3);
  ExpectVec(altro->transform().position(), {2, 2, 0});
}

TEST_F(TweenTest, ShakeVibratesAroundHomeAndComesBack) {
  Avvia(0.01);
  // The vibrations use random values; a fixed seed makes the run repeatable, so the lower bound on
  // the largest distance does not depend on luck.
  engine::Random::InitState(7);
  GameObject* go = Oggetto();
  PeltoTween::Shake(go);
  EXPECT_EQ(PeltoTween::TweenSuGameObject(go).size(), 11u);  // the way back and ten vibrations
  float massimo = 0;
  double t = 0;
  float distanzaA055 = -1;
  // The limit of 2 s ends the loop even if a tween never left the engine; the check on t then
  // fails.
  while (PeltoTween::IsTweening(go) && t < 2) {
    Frame();
    t += 0.01;
    const float d = go->transform().localPosition().magnitude();
    massimo = std::max(massimo, d);
    // Takes the sample at 0.54 s, in the gap between the end of the last vibration and the start
    // of the way back, where the object should already be home.
    if (std::fabs(t - 0.54) < 0.005) distanzaA055 = d;
  }
  EXPECT_GT(massimo, 0.05f);
  EXPECT_LE(massimo, 0.5f + 1e-4f);
  EXPECT_NEAR(distanzaA055, 0.0f, 1e-4);  // the last vibration is home by 0.5 s
  // The way back ends at 0.6 s, and its completing step adds a little more, so the loop stops
  // slightly later. The tolerance covers that and the sum of the steps.
  EXPECT_NEAR(t, 0.62, 0.025);            // the way back runs from 0.55 s to 0.6 s
  ExpectVec(go->transform().localPosition(), {0, 0, 0}, 1e-5f);
}

TEST_F(TweenTest, ShakeReplacesTheObjectsMovesAndHonoursTheAxisWeights) {
  Avvia(0.01);
  GameObject* go = Oggetto();
  int annullati = 0;
  // A long move on the same object shows what the shake does to moves already there: it takes this
  // one out of the engine without running its cancel callback.
  auto muovi = PeltoTween::Muovi(go, Vector3(9, 9, 9), 5.0f)->SetOnCancel([&] { ++annullati; });
  PeltoTween::Shake(go, 4, 0.05f, 1.0f, nullptr, Vector3(1, 1, 0), Vector3(1, 0, 0));
  EXPECT_FALSE(PeltoTween::IsTweening(muovi));
  EXPECT_EQ(annullati, 0);  // removed, not cancelled
  h->RunFor(0.5);
  // The object ends at the home given to the call, (1, 1, 0), although it was at the origin when
  // the shake began.
  ExpectVec(go->transform().localPosition(), {1, 1, 0}, 1e-5f);
  // Three shakes in a row must not add up. With the weights (1, 0, 0) only x may vibrate, so y and
  // z are checked to stay at home in every frame.
  for (int i = 0; i < 3; ++i) PeltoTween::Shake(go, 4, 0.05f, 1.0f, nullptr, Vector3(1, 1, 0), Vector3(1, 0, 0));
  for (int i = 0; i < 20; ++i) {
    Frame();
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().z, 0.0f);
  }
}

TEST_F(TweenTest, CameraKickWithoutACameraWarns) {
  // Called without a camera it looks for one itself; finding none, it logs a warning and goes no
  // further.
  PeltoTween::CameraHitPOV();
  EXPECT_TRUE(h->HasLog(engine::LogType::Warning, "CAMERA SHAKE: Non trovo telecamere!"));
}

TEST_F(TweenTest, CameraKickWidensTheFieldOfViewAndComesBack) {
  Avvia(0.02);
  GameObject* go = Oggetto("camera");
  auto& camera = go->AddComponent<engine::Camera>();
  camera.fieldOfView = 60;
  PeltoTween::CameraHitPOV(&camera);
  float massimo = 0;
  for (int i = 0; i < 30; ++i) {
    Frame();
    massimo = std::max(massimo, camera.fieldOfView);
  }
  // The field widens by up to 5 degrees from 60. The lower bound is 64 because the peak may fall
  // between two frames of 0.02 s.
  EXPECT_GT(massimo, 64.0f);
  EXPECT_LE(massimo, 65.0f + 1e-3f);
  EXPECT_NEAR(camera.fieldOfView, 60.0f, 1e-3);
  EXPECT_FALSE(PeltoTween::IsTweening(go));
}

TEST_F(TweenTest, IgnoraSeIsTweeningDropsTheNewTweenSilently) {
  GameObject* go = Oggetto();
  int richiami = 0;
  auto primo = PeltoTween::Scala(go, 2.0f, 1.0f);
  // The conflict is looked for at the tween's first step, not in the factory, since the setting is
  // chained afterwards. The tween is then dropped with neither its start nor its cancel callback.
  auto secondo = PeltoTween::Scala(go, 5.0f, 1.0f)
                     ->SetIgnoraSeIsTweening(TT::Scala)
                     ->SetOnCancel([&] { ++richiami; })
                     ->SetOnStart([&] { ++richiami; });
  auto terzo = PeltoTween::Muovi(go, Vector3(1, 0, 0), 0.25f)->SetIgnoraSeIsTweening(TT::Ruota);
  Frame();
  EXPECT_FALSE(PeltoTween::IsTweening(secondo));
  EXPECT_EQ(richiami, 0);
  // 1.25 is a quarter of the first tween's way to 2; a step of the second one towards 5 would have
  // given more.
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);  // no Ruota tween: goes on
  EXPECT_TRUE(PeltoTween::IsTweening(primo));
  // A non-cancellable tween ignores its own cancel and goes on.
  auto ostinato = PeltoTween::Scala(go, 5.0f, 0.25f)->SetIgnoraSeIsTweening(TT::Scala)->SetNonCancellabile();
  Frame();
  EXPECT_TRUE(PeltoTween::IsTweening(ostinato));
}

// ---- frame pass ----

TEST_F(TweenTest, TweensEndingInTheSameFrameAllGetTheirStep) {
  GameObject* a = Oggetto("a");
  GameObject* b = Oggetto("b");
  int fine = 0;
  PeltoTween::Scala(a, 2.0f, 0.25f)->SetOnComplete([&] { ++fine; });
  PeltoTween::Scala(b, 2.0f, 0.25f)->SetOnComplete([&] { ++fine; });
  // This tween sits right behind two that leave the list in the same pass. A removal that shifted
  // the list under the walk would skip it and leave x at 2.
  auto c = PeltoTween::MuoviX(b, 4.0f, 0.5f);
  Frame(2);  // the first two complete and leave the list in the second frame
  EXPECT_EQ(fine, 2);
  EXPECT_FLOAT_EQ(b->transform().position().x, 4.0f);  // c still got that step
  EXPECT_TRUE(PeltoTween::IsTweening(c));
}

TEST_F(TweenTest, ATweenMadeDuringThePassIsSteppedInThatPass) {
  GameObject* go = Oggetto();
  std::vector<std::string> ordine;
  // The new timer is appended behind "secondo" and the walk goes on to the current end of the
  // list, so it fires last but still within this single frame.
  PeltoTween::DelayedCall(go, [&] {
    ordine.push_back("primo");
    PeltoTween::DelayedCall(go, [&] { ordine.push_back("nuovo"); }, 0);
  }, 0);
  PeltoTween::DelayedCall(go, [&] { ordine.push_back("secondo"); }, 0);
  Frame();
  EXPECT_EQ(ordine, (std::vector<std::string>{"primo", "secondo", "nuovo"}));
}

TEST_F(TweenTest, ATweenRemovedBeforeItsTurnIsNotStepped) {
  GameObject* go = Oggetto();
  int passi = 0;
  // Declared ahead of both tweens because the first callback captures it by reference; it is
  // filled only when the second tween is made, which is before any step.
  Tween::Ptr vittima;
  // This tween was registered first, so it is stepped first and removes the other one before that
  // one's first turn.
  PeltoTween::Valore(go, 0.0f, 1.0f, 1.0f)->SetOnUpdate([&] { PeltoTween::Cancella(vittima); });
  vittima = PeltoTween::Valore(go, 0.0f, 1.0f, 1.0f)->SetOnUpdate([&] { ++passi; });
  Frame(3);
  EXPECT_EQ(passi, 0);
  EXPECT_FALSE(PeltoTween::IsTweening(vittima));
}

// ---- destroyed objects ----

// The cancel callback fires once and the tween leaves the engine, also when it is marked
// non-cancellable (it used to stay registered for ever with a dead target).
TEST_F(TweenTest, DestroyedObjectCancelsItsTweensWithTheirCallbackAndRemovesThem) {
  GameObject* go = Oggetto();
  int annullati = 0, completati = 0;
  auto normale = PeltoTween::Muovi(go, Vector3(1, 0, 0), 1.0f)->SetOnCancel([&] { ++annullati; })->SetOnComplete([&] {
    ++completati;
  });
  auto ostinato = PeltoTween::DelayedCall(go, [&] { ++completati; }, 0.5f)->SetNonCancellabile()->SetOnCancel([&] {
    ++annullati;
  });
  // Destroy takes effect at the end of the frame, so no cancel callback has run yet at the next
  // line.
  engine::Destroy(go);
  EXPECT_EQ(annullati, 0);
  Frame();  // the object goes at the end of this frame, and its tweens with it
  EXPECT_EQ(annullati, 2);
  EXPECT_FALSE(PeltoTween::IsTweening(normale));
  EXPECT_FALSE(PeltoTween::IsTweening(ostinato));
  EXPECT_EQ(Motore().tweenAttivi, 0);
  // Another second passes, longer than the timer's 0.5 s and the rest of the move, so a tween that
  // had stayed registered would complete or cancel again here.
  Frame(4);
  EXPECT_EQ(annullati, 2);
  EXPECT_EQ(completati, 0);
  // CancellaTutti has nothing left to skip.
  PeltoTween::CancellaTutti();
  EXPECT_EQ(annullati, 2);
}

namespace {
// Animates its own object from its own code, with callbacks that capture `this`, as games do.
class Bersaglio : public engine::Component {
 public:
  // Read through `this` in the cancel callback, so it comes back as set only if the component is
  // still alive at that moment.
  int valore = 7;
  // Belongs to the test and has to outlive the component, because the callback writes to it during
  // the destruction.
  std::vector<int>* letti = nullptr;
  void Start() override {
    PeltoTween::Muovi(&gameObject(), Vector3(1, 0, 0), 1.0f)->SetOnCancel([this] { letti->push_back(valore); });
  }
};

// Stores callbacks on another object from its Start, from a routine and as a run-time listener.
class Registra : public engine::Component {
 public:
  GameObject* bersaglio = nullptr;
  engine::Event<>* evento = nullptr;
  int* chiamate = nullptr;
  void Start() override {
    PeltoTween::DelayedCall(bersaglio, [this] { ++*chiamate; }, 0.5f);
    PeltoTween::Valore(bersaglio, 0.0f, 1.0f, 1.0f)->SetOnUpdate([this](float) { ++*chiamate; });
    evento->AddListener([this] { ++*chiamate; });
    StartCoroutine(Dopo(this));
  }
  static engine::Routine Dopo(Registra* self) {
    // After this wait the routine is resumed outside Start, so the tween made below checks that
    // callbacks are bound to the component on that path too.
    co_await engine::NextFrame{};
    // The completion callback captures this copy and nothing of the component. It could run
    // without harm after the component is gone, yet it must be dropped as well, which the count of
    // 0 in the test shows.
    int* conto = self->chiamate;
    PeltoTween::DelayedCall(self->bersaglio, [self] { ++*self->chiamate; }, 0.5f)->SetOnComplete([conto] { ++*conto; });
  }
};
}  // namespace

TEST_F(TweenTest, ACancelCallbackReadsTheComponentsOfItsDestroyedTargetWhileTheyLive) {
  std::vector<int> letti;
  GameObject* radice = Oggetto("radice");
  GameObject* figlio = GameObject::Create("figlio", &radice->transform());
  for (GameObject* g : {radice, figlio}) g->AddComponent<Bersaglio>().letti = &letti;
  // Different values tell the two components apart, so the expected {7, 8} proves that each
  // callback read its own.
  figlio->GetComponent<Bersaglio>()->valore = 8;
  Frame();  // Start makes the tweens
  ASSERT_EQ(Motore().tweenAttivi, 2);
  engine::Destroy(radice);
  Frame();
  EXPECT_EQ(letti, (std::vector<int>{7, 8})) << "once each, at the destruction, from live components";
  EXPECT_EQ(Motore().tweenAttivi, 0);
  Frame(3);
  EXPECT_EQ(letti.size(), 2u);
}

TEST_F(TweenTest, CallbacksStoredByAComponentAreDroppedOnceItIsGone) {
  GameObject* bersaglio = Oggetto("bersaglio");
  engine::Event<> evento;
  int chiamate = 0;
  GameObject* autore = Oggetto("autore");
  Registra& r = autore->AddComponent<Registra>();
  r.bersaglio = bersaglio;
  r.evento = &evento;
  r.chiamate = &chiamate;
  // The first frame runs Start, which makes two tweens; the second resumes the routine, which adds
  // the third.
  Frame(2);  // Start, then the routine's tween
  ASSERT_EQ(Motore().tweenAttivi, 3);
  // The value tween has already been calling its update callback, so the count is cleared to
  // measure only what happens after the destruction.
  chiamate = 0;
  // Only the author goes. The target of the tweens lives on, so they are not cancelled; what
  // disappears is the callbacks and the listener.
  engine::DestroyImmediate(autore);
  evento.Invoke();
  Frame(8);
  EXPECT_EQ(chiamate, 0);
  EXPECT_EQ(evento.listenerCount(), 0);
  EXPECT_EQ(Motore().tweenAttivi, 0) << "the tweens themselves still run their course";

  // The same from outside any component: nothing binds them.
  PeltoTween::DelayedCall(bersaglio, [&] { ++chiamate; }, 0.25f);
  evento.AddListener([&] { ++chiamate; });
  evento.Invoke();
  // The listener has already counted once. The first frame counts the 0.25 s delay and the second
  // runs the action, which makes 2.
  Frame(2);
  EXPECT_EQ(chiamate, 2);
}

TEST_F(TweenTest, AnExplicitOwnerOverridesTheRegisteringComponent) {
  GameObject* bersaglio = Oggetto("bersaglio");
  GameObject* vivo = Oggetto("vivo");
  int chiamate = 0;
  {
    GameObject* autore = Oggetto("autore");
    engine::Component& c = autore->AddComponent<Bersaglio>();
    autore->SetActive(false);  // no Start: it makes no tween of its own
    // Registrations made inside this scope are bound to c unless SetOwner says otherwise. The
    // block ends the scope before the frames are stepped.
    engine::RunningOwnerScope scope(&c);  // as inside c's own code
    PeltoTween::DelayedCall(bersaglio, [&] { ++chiamate; }, 0.25f)->SetOwner(vivo);
    PeltoTween::DelayedCall(bersaglio, [&] { ++chiamate; }, 0.25f)->SetOwner(nullptr);
    // The 100 makes a leak easy to tell: the two calls with their own SetOwner add 2, and this
    // one, still bound to the destroyed component, must add nothing.
    PeltoTween::DelayedCall(bersaglio, [&] { chiamate += 100; }, 0.25f);
    engine::DestroyImmediate(autore);
  }
  Frame(3);
  EXPECT_EQ(chiamate, 2);
}

TEST_F(TweenTest, CallbacksBoundToAnOwnerAreDroppedOnceItIsGone) {
  GameObject* go = Oggetto();
  GameObject* proprietario = Oggetto("proprietario");
  int chiamate = 0;
  PeltoTween::DelayedCall(go, [&] { ++chiamate; }, 0.25f)->SetOwner(proprietario);
  // SetOwner comes before SetOnUpdate here and after the action in the line above, so the order of
  // the two does not matter for the binding.
  auto lungo = PeltoTween::Valore(go, 0.0f, 1.0f, 1.0f)->SetOwner(proprietario)->SetOnUpdate([&](float) { ++chiamate; });
  engine::DestroyImmediate(proprietario);
  Frame(6);
  EXPECT_EQ(chiamate, 0);
  EXPECT_FALSE(PeltoTween::IsTweening(lungo));  // the tween itself still runs its course
}

// ---- cancel ----

TEST_F(TweenTest, CancelByObjectDropsAPendingTimerWithoutCallbacks) {
  GameObject* go = Oggetto();
  int azione = 0, annullato = 0;
  auto timer = PeltoTween::DelayedCall(go, [&] { ++azione; }, 0.5f)->SetOnCancel([&] { ++annullato; });
  auto ostinato = PeltoTween::Scala(go, 2.0f, 1.0f)->SetNonCancellabile()->SetOnCancel([&] { ++annullato; });
  // Cancelling by object is a plain removal: it skips the cancel callbacks and does not respect
  // SetNonCancellabile. Cancelling a single tween, tested next, does both.
  PeltoTween::Cancella(go);
  EXPECT_FALSE(PeltoTween::IsTweening(timer));
  EXPECT_FALSE(PeltoTween::IsTweening(ostinato));  // removal takes non-cancellable tweens too
  Frame(4);
  EXPECT_EQ(azione, 0);
  EXPECT_EQ(annullato, 0);
  // The cast picks the overload for objects, since Cancella also accepts a tween pointer.
  PeltoTween::Cancella(static_cast<GameObject*>(nullptr));  // ignored
}

TEST_F(TweenTest, OwnCancelFiresTheCallbackAndSparesNonCancellableTweens) {
  GameObject* go = Oggetto();
  int annullati = 0;
  auto timer = PeltoTween::DelayedCall(go, [] {}, 0.5f)->SetOnCancel([&] { ++annullati; });
  auto ostinato = PeltoTween::DelayedCall(go, [] {}, 0.5f)->SetNonCancellabile()->SetOnCancel([&] { ++annullati; });
  PeltoTween::Cancella(timer);
  EXPECT_EQ(annullati, 1);
  EXPECT_FALSE(PeltoTween::IsTweening(timer));
  PeltoTween::Cancella(ostinato);
  // A non-cancellable tween withstands both its own cancel and CancellaTutti, so the count stays
  // at 1.
  PeltoTween::CancellaTutti();
  EXPECT_EQ(annullati, 1);
  EXPECT_TRUE(PeltoTween::IsTweening(ostinato));
  // The timer is already out of the engine, so a further cancel has no effect on the count.
  timer->Cancella(false);
  PeltoTween::Cancella(Tween::Ptr());  // ignored
  EXPECT_EQ(annullati, 1);
}

// A tween that already completed and left the engine has nothing left to cancel: no second,
// contradictory callback.
TEST_F(TweenTest, CancellingACompletedTweenDoesNothing) {
  GameObject* go = Oggetto();
  int completati = 0, annullati = 0;
  auto t = PeltoTween::Scala(go, 2.0f, 0.25f)->SetOnComplete([&] { ++completati; })->SetOnCancel([&] { ++annullati; });
  Frame(2);
  ASSERT_EQ(completati, 1);
  // Both ways of cancelling, through the engine and on the tween itself, must find nothing to do
  // once it has completed.
  PeltoTween::Cancella(t);
  t->Cancella();
  EXPECT_EQ(annullati, 0);
}

TEST_F(TweenTest, CancelByKindTouchesOnlyThatKind) {
  GameObject* go = Oggetto();
  GameObject* altro = Oggetto("altro");
  int annullati = 0;
  auto scala = PeltoTween::Scala(go, 2.0f, 1.0f);
  auto m1 = PeltoTween::Muovi(go, Vector3(1, 0, 0), 1.0f)->SetOnCancel([&] { ++annullati; });
  auto m2 = PeltoTween::Muovi(go, Vector3(2, 0, 0), 1.0f)->SetNonCancellabile();
  auto m3 = PeltoTween::Muovi(altro, Vector3(2, 0, 0), 1.0f);
  PeltoTween::Cancella(go, TT::Muovi);
  EXPECT_TRUE(PeltoTween::IsTweening(scala));
  EXPECT_FALSE(PeltoTween::IsTweening(m1));
  // Removal by object and kind takes this one although it is non-cancellable, as removal by object
  // does. The same kind on the other object is left alone.
  EXPECT_FALSE(PeltoTween::IsTweening(m2));
  EXPECT_TRUE(PeltoTween::IsTweening(m3));
  EXPECT_EQ(annullati, 0);

  auto s2 = PeltoTween::Scala(go, 3.0f, 1.0f);
  auto s3 = PeltoTween::Scala(go, 4.0f, 1.0f);
  // Keeps s2 and removes the other scale tweens of the object, whether registered before it or
  // after it.
  PeltoTween::CancellaTranne(go, s2.get(), TT::Scala);
  EXPECT_FALSE(PeltoTween::IsTweening(scala));
  EXPECT_TRUE(PeltoTween::IsTweening(s2));
  EXPECT_FALSE(PeltoTween::IsTweening(s3));
  EXPECT_TRUE(PeltoTween::IsTweening(go, TT::Scala));
  // The last argument is left out of the search, so with s2 as the sole scale tween the answer is
  // false.
  EXPECT_FALSE(PeltoTween::IsTweening(go, TT::Scala, s2.get()));

  // Own cancel of a kind on every object.
  auto m4 = PeltoTween::Muovi(go, Vector3(1, 0, 0), 1.0f)->SetOnCancel([&] { ++annullati; });
  auto m5 = PeltoTween::Muovi(altro, Vector3(1, 0, 0), 1.0f)->SetNonCancellabile();
  // This form goes through each tween's own cancel: m4's callback runs and the non-cancellable m5
  // stays, unlike in the removal above.
  PeltoTween::CancellaTutti(TT::Muovi);
  EXPECT_EQ(annullati, 1);
  EXPECT_FALSE(PeltoTween::IsTweening(m3));
  EXPECT_FALSE(PeltoTween::IsTweening(m4));
  EXPECT_TRUE(PeltoTween::IsTweening(m5));
  EXPECT_TRUE(PeltoTween::IsTweening(s2));
}

TEST_F(TweenTest, CancellaTuttiGoesLastFirstAndVisitsEachTweenOnce) {
  GameObject* go = Oggetto();
  std::vector<int> ordine;
  std::vector<Tween::Ptr> t;
  for (int i = 0; i < 6; ++i) t.push_back(PeltoTween::DelayedCall(go, [] {}, 1.0f));
  // The index is captured by value; by reference every callback would refer to the loop variable
  // after its end.
  for (int i = 0; i < 6; ++i) t[i]->SetOnCancel([&ordine, i] { ordine.push_back(i); });
  // The last one's callback cancels three others before the walk reaches them.
  t[5]->SetOnCancel([&] {
    ordine.push_back(5);
    PeltoTween::Cancella(t[1]);
    PeltoTween::Cancella(t[3]);
    t[2]->Cancella(false);
  });
  PeltoTween::CancellaTutti();
  // The walk starts at 5, whose callback cancels 1 and 3 on the spot. Tween 2 is missing because
  // Cancella(false) skips its callback. The walk then goes on with 4, passes over the ones already
  // gone and ends at 0.
  EXPECT_EQ(ordine, (std::vector<int>{5, 1, 3, 4, 0}));
  EXPECT_EQ(Motore().tweenAttivi, 0);
}

TEST_F(TweenTest, CompletedTweensCanBeKeptAndRemovedLater) {
  GameObject* go = Oggetto();
  int fine = 0;
  auto t = PeltoTween::Scala(go, 2.0f, 0.25f)->SetNonEliminareOnComplete()->SetOnComplete([&] { ++fine; });
  // The tween stays in the list after completing, so the extra frames check that it does not
  // complete a second time.
  Frame(4);
  EXPECT_EQ(fine, 1);
  EXPECT_TRUE(t->prontoPerEssereEliminato);
  EXPECT_TRUE(PeltoTween::IsTweening(go));
  EXPECT_TRUE(PeltoTween::IsTweening(t));
  PeltoTween::CancellaTweenCompletati();
  EXPECT_FALSE(PeltoTween::IsTweening(go));
}

TEST_F(TweenTest, PauseByObjectTakesTheTweensRegisteredAtTheCall) {
  GameObject* go = Oggetto();
  auto prima = PeltoTween::MuoviX(go, 4.0f, 1.0f);
  // The pause acts on the tweens present now and leaves no mark on the object, so the scale tween
  // made next runs normally.
  PeltoTween::Pausa(go);
  auto dopo = PeltoTween::ScalaY(go, 3.0f, 0.25f);
  Frame(2);
  EXPECT_FLOAT_EQ(go->transform().position().x, 0.0f);
  EXPECT_FLOAT_EQ(go->transform().localScale().y, 3.0f);
  auto lista = PeltoTween::TweenSuGameObject(go);
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0], prima);
  PeltoTween::Riprendi(go);
  Frame();
  // One frame after resuming gives x = 1, the first quarter of the way: the time spent paused was
  // not counted.
  EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);
  EXPECT_TRUE(prima->isPlaying());
}

TEST_F(TweenTest, AudioTweensFadeTheSourceVolume) {
  GameObject* go = Oggetto("musica");
  auto& sorgente = go->AddComponent<engine::AudioSource>();
  sorgente.SetVolume(0.8f);
  auto t = PeltoTween::Audio(&sorgente, 0.0f, 1.0f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn);
  EXPECT_EQ(t->tipoTween, TT::Audio);
  EXPECT_EQ(t->gameObject.get(), go);
  Frame();  // BackIn dips below 0 here: the factor is kept inside 0..1
  // With a negative factor the fade from 0.8 to 0 would go above 0.8. Kept at 0, it leaves the
  // volume where it started.
  EXPECT_FLOAT_EQ(sorgente.volume(), 0.8f);
  Frame(3);
  EXPECT_FLOAT_EQ(sorgente.volume(), 0.0f);
  // Game time: held at a time scale of 0, unless told to ignore it.
  engine::Time::SetTimeScale(0);
  PeltoTween::Audio(&sorgente, 1.0f, 0.5f);
  Frame(2);
  EXPECT_FLOAT_EQ(sorgente.volume(), 0.0f);
  // The held fade is still registered on the object, so it is removed before the unscaled one
  // starts on the same volume.
  PeltoTween::Cancella(go);
  PeltoTween::Audio(&sorgente, 1.0f, 0.5f)->SetIgnoreTimeScale();
  Frame(2);
  EXPECT_FLOAT_EQ(sorgente.volume(), 1.0f);
}

namespace {
// Reads its object's position in its own Update, after the tween pass of the same frame.
class Lettore : public engine::Component {
 public:
  std::vector<float> letti;
  // Records the position as an ordinary component sees it, which reveals whether the tween pass
  // came earlier or later in the frame.
  void Update() override { letti.push_back(transform().position().x); }
};
}  // namespace

TEST_F(TweenTest, TheFramePassRunsBeforeOrdinaryComponents) {
  EXPECT_EQ(engine::TypeOf<PeltoTween>().Described().executionOrder, -900);
  GameObject* go = Oggetto();
  auto& lettore = go->AddComponent<Lettore>();
  PeltoTween::MuoviX(go, 4.0f, 1.0f);
  Frame(2);
  // The reader sees 1 in the very first frame. If the tweens ran after it, the list would be one
  // frame behind, {0, 1}.
  EXPECT_EQ(lettore.letti, (std::vector<float>{1.0f, 2.0f}));
}
