// Underwater played through its real template on the 720 x 1280 screen (64 pixels a world unit,
// the view's middle at the camera holder). Each player steers a fish with the on-screen stick of
// their own half (sterzotest: red's finger id 0, blue's id 1). The course scrolls to the right;
// blocks of the course are 6 units long.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Sottacqua/ControllerSottacqua.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::Sottacqua;
using engine::Vector2;
using engine::Vector3;

namespace {

// Runs the real game scene in the shell's harness and checks it by reading and setting the
// controller's and the fish's own fields. A test starts a round with Avvia and waits with
// AttendiVia where play must have begun. It often empties the water with SvuotaPercorso, so that
// no obstacle disturbs what it measures. After that it places fish and objects by hand, steps the
// harness and compares. Everything goes through k, which belongs to the round started last.
class SottacquaTest : public ShellTest {
 protected:
  // Returns null when the game does not open, so the caller can stop with the log before touching
  // k. A second call in the same test puts k on the new scene; fish references and pointers taken
  // from the earlier round must be fetched again.
  ControllerSottacqua* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("54_SOTTACQUA", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerSottacqua>();
    return k;
  }
  // Gives the countdown at most 10 seconds to set canTap. It reads k, so Avvia must have succeeded
  // first.
  bool AttendiVia() { return h.RunUntil([&] { return k->canTap; }, 10); }
  PesceSottacqua& Rosso() const { return *k->pesceRosso; }
  PesceSottacqua& Blu() const { return *k->pesceBlu; }
  float Bordo() const { return k->posizioneBordoSinistro->position().x; }
  float Camera() const { return k->containerCamera->position().x; }
  // No more blocks are built and those built are gone (their templates stay): the water is empty.
  void SvuotaPercorso() {
    // The next free slot goes a million units away before anything is destroyed. The controller
    // builds when the camera comes within two block lengths of that slot, so with the old slot the
    // step below could fill the water again.
    k->spawnerBlocchi = Vector3(1e6f, 0, 0);
    for (auto* b : engine::FindObjectsOfType<BloccoOstacoliSottacqua>()) engine::Destroy(&b->gameObject());
    h.Step();
  }
  // A loose object tagged `tag` at `dove`, as an obstacle, a bubble or a gap.
  engine::GameObject& Oggetto(const char* tag, Vector2 dove) {
    // The object hangs under the scene, so it belongs to the round. No collider is added here,
    // which is why a test reports the contact itself through Tocca.
    engine::GameObject* g = engine::GameObject::Create(tag, &c->scenaAttiva->transform());
    g->tag = tag;
    g->transform().SetPosition({dove.x, dove.y, 0});
    return *g;
  }
  // What touching `altro` hands the fish on a physics step, with one contact point between them.
  static void Tocca(PesceSottacqua& p, engine::GameObject& altro) {
    // Calls the fish's handler directly, so a hit lands at an exact moment without waiting for
    // physics. The contact point is halfway between the two centres: a fish at (0, -4) and an
    // obstacle at (0, -6) touch at (0, -5), which lies straight below the fish.
    engine::Collision2D urto;
    urto.gameObject = &altro;
    urto.transform = &altro.transform();
    const Vector3 a = p.transform().position(), b = altro.transform().position();
    urto.contactCount = 1;
    urto.contacts.push_back({});
    urto.contacts[0].point = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    p.OnCollisionStay2D(urto);
  }
  static engine::Color Colore(const PesceSottacqua& p) { return p.spriteCorpo->color; }

  // Null until Avvia has found the controller; the fish and camera helpers above dereference it
  // unchecked.
  ControllerSottacqua* k = nullptr;
};

TEST_F(SottacquaTest, TwoSticksHeldAtOnceEachSteerOnlyTheirOwnFish) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  SvuotaPercorso();
  // The starts are kept because the checks below are on the distance swum, not on absolute places.
  const Vector2 rosso0 = Pos(Rosso()), blu0 = Pos(Blu());
  // Both fingers go down in the same frame: red pushes up, blue to the screen's right.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  // The fingers move only after a step has seen them go down at the stick's centre, so the offset
  // from there is what gives the direction: straight up for red, straight right for blue.
  h.FingerMove(0, kCentroRosso + Vector2(0, kDeflessionePiena));
  h.FingerMove(1, kCentroBlu + Vector2(kDeflessionePiena, 0));
  h.RunFor(0.6);
  EXPECT_NEAR(static_cast<Vector3>(Rosso().direzioneAttuale).x, 0, 0.05f);
  EXPECT_NEAR(static_cast<Vector3>(Rosso().direzioneAttuale).y, 1, 0.05f);
  EXPECT_NEAR(static_cast<Vector3>(Blu().direzioneAttuale).x, 1, 0.05f);
  EXPECT_NEAR(static_cast<Vector3>(Blu().direzioneAttuale).y, 0, 0.05f);
  EXPECT_GT(Pos(Rosso()).y - rosso0.y, 0.8f) << "red swims the way it points, up";
  // Sideways drift must stay small: blue's finger pushes right at the same time, and red would
  // move in x if the two sticks were mixed up.
  EXPECT_NEAR(Pos(Rosso()).x, rosso0.x, 0.15f);
  // Blue started pointing down: it turns toward the right and swims on along its heading.
  EXPECT_GT(Blu().pesce->up().x, 0.9f);
  EXPECT_GT(Pos(Blu()).x - blu0.x, 0.5f);
  // Capped at each physics step, before that step's push.
  EXPECT_LE(Corpo(Blu()).velocity().magnitude(), Blu().velocitaMassima + Blu().velocitaAccelerazione * engine::Time::fixedDeltaTime());
  // Tail and body swing faster at speed.
  EXPECT_GT(Rosso().pendoloCoda->velocita, Rosso().intervalloVelocitaPendolo.x);
  // Both fingers are lifted before the wait, because a held stick would keep pushing and the drag
  // could not be seen.
  Lascia(h, 0);
  Lascia(h, 1);
  h.RunFor(2);
  EXPECT_LT(Corpo(Rosso()).velocity().magnitude(), 0.2f) << "the water's drag stops a fish left alone";
  // With the fish nearly still, the tail's swing falls back to the low end of its interval.
  EXPECT_NEAR(Rosso().pendoloCoda->velocita, Rosso().intervalloVelocitaPendolo.x, 0.1f);
}

TEST_F(SottacquaTest, AFishPressedAgainstTheLeftEdgeIsCarriedAlongInsideTheView) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  SvuotaPercorso();
  // The fish starts 3 units outside the edge, so the rule has to move it 5 units to bring it 2
  // units inside.
  Metti(Rosso(), {Bordo() - 3, -4});
  h.Step(2);
  EXPECT_NEAR(Pos(Rosso()).x - Bordo(), 2, 0.1f);
  // Red pushes into the edge while the camera runs on: it stays 2 units inside.
  Premi(h, 0, kCentroRosso, {-1, 0});
  const float camera0 = Camera();
  h.RunFor(2);
  // Proves that the view really ran on by more than 2.5 units. With a camera at rest, the distance
  // checks below would hold without the fish being carried.
  EXPECT_GT(Camera() - camera0, 2.5f);
  EXPECT_LT(Rosso().pesce->up().x, -0.9f) << "it points into the edge";
  // Put back at each physics step, before the step's own push and the camera's move.
  EXPECT_GT(Pos(Rosso()).x - Bordo(), 1.6f);
  // The upper bound is tight because the fish pushes outward and so should not get further in than
  // the 2 units it is put back to; the 0.01 only absorbs rounding.
  EXPECT_LT(Pos(Rosso()).x - Bordo(), 2.01f);
  Lascia(h, 0);
}

TEST_F(SottacquaTest, HitTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  SvuotaPercorso();
  PesceSottacqua& p = Rosso();
  // The two damages differ so that each row shows which field was used: 9 lives less 1 is 8, then
  // less 2 is 6. If both were 1, a mix-up would go unseen.
  p.dannoPirana = 1;
  p.dannoCorallo = 2;
  // Score and lives are set to the same number because each row expects them to be equal after the
  // touch.
  k->punteggioRosso = 9;
  p.vita = 9;
  engine::GameObject& pirana = Oggetto("Proiettile", {0, -6});
  engine::GameObject& corallo = Oggetto("TestaSerpente", {0, -6});
  engine::GameObject& bolla = Oggetto("Palla", {0, -6});
  struct Caso {
    const char* nome;
    engine::GameObject* cosa;
    bool inLampo;  // a hit's flash still runs
    int vitaDopo;
  };
  // The order of the rows matters. Each goes on from the lives the row before left, and the two
  // flash rows need the protection that the first row's hit has just started.
  const Caso casi[] = {
      {"a piranha costs dannoPirana", &pirana, false, 8},
      {"a coral in the flash costs nothing", &corallo, true, 8},
      {"a piranha in the flash costs nothing", &pirana, true, 8},
      {"a coral costs dannoCorallo", &corallo, false, 6},
      {"a bubble only sounds", &bolla, false, 6},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // A row outside the flash first waits for the last protection to end, or its hit would cost
    // nothing. The flash rows skip the wait on purpose.
    if (!caso.inLampo) ASSERT_TRUE(h.RunUntil([&] { return !p.isPrendendoDanno; }, 3));
    // The fish goes back to 2 units above the obstacles before each touch, since the knock of an
    // earlier hit has moved it. The push must then be purely vertical.
    Metti(p, {0, -4});
    h.Step();
    Tocca(p, *caso.cosa);
    EXPECT_EQ(p.vita, caso.vitaDopo);
    EXPECT_EQ(k->punteggioRosso, caso.vitaDopo);
    if (caso.cosa == &bolla) {
      EXPECT_FALSE(p.isPrendendoDanno);
      EXPECT_LT(Corpo(p).velocity().magnitude(), 0.1f) << "a bubble does not push";
    } else if (!caso.inLampo) {
      // Knocked straight away from the obstacle (it lies below) at potenzaSbalzo.
      EXPECT_TRUE(p.isPrendendoDanno);
      EXPECT_NEAR(Corpo(p).velocity().y, p.potenzaSbalzo, 1e-3f);
      EXPECT_NEAR(Corpo(p).velocity().x, 0, 1e-3f);
    }
  }
  // The flash: to coloreLampeggia in velocitaLampeggia s, back over the rest of the protection.
  ASSERT_TRUE(h.RunUntil([&] { return !p.isPrendendoDanno; }, 3));
  const engine::Color originale = Colore(p);
  // The clock is read before the touch, so the time measured below covers the whole protection:
  // the flash to the peak colour and the way back.
  const double via = engine::Time::time();
  Tocca(p, pirana);
  h.RunFor(p.velocitaLampeggia);
  EXPECT_NEAR(Colore(p).g, p.coloreLampeggia.g, 0.05f);
  ASSERT_TRUE(h.RunUntil([&] { return !p.isPrendendoDanno; }, 3));
  EXPECT_NEAR(engine::Time::time() - via, p.durataInvicibilitaDanno, 0.05);
  EXPECT_NEAR(Colore(p).g, originale.g, 0.02f);
  // The hits on red went through a handler that both fish share as a type, so this makes sure that
  // lives are kept per fish.
  EXPECT_EQ(Blu().vita, k->vitaMassima) << "blue's fish is untouched";
}

TEST_F(SottacquaTest, APiranhaOfTheCourseBitesThroughThePhysics) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  // Both values are needed to hold the camera still. The controller works the speed out again from
  // the interval and the play time, so a zero in velocitaMovimentoCamera alone would be
  // overwritten; with the interval at (0, 0) the result stays 0.
  k->velocitaMovimentoCamera = 0;
  k->intervalloVelocitaCamera = {0, 0};
  engine::GameObject* pirana = nullptr;
  for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Proiettile"))
    if (g->activeInHierarchy() && (!pirana || g->transform().position().x < pirana->transform().position().x)) pirana = g;
  if (!pirana) {  // the first blocks had none: build one that has
    k->difficoltaPercorso = 0.9f;
    SvuotaPercorso();
    // SvuotaPercorso has just sent the free slot far away, so it is brought back near the start
    // before building. Each CreaBlocco then moves it on by one block length, which keeps the new
    // blocks apart.
    k->spawnerBlocchi = Vector3(3, 0, 0);
    while (!pirana) {
      k->CreaBlocco();
      for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Proiettile"))
        if (g->activeInHierarchy()) pirana = g;
    }
  }
  // The piranha's own movers are stopped so that it is still where the fish is aimed when the two
  // meet.
  for (auto* m : pirana->GetComponents<::Muovi>()) m->isPlaying = false;
  // The view moves so that the piranha lies just right of its middle, clear of the walls.
  k->containerCamera->SetPosition({pirana->transform().position().x - 1, 0, 0});
  h.Step();
  const int vita = Rosso().vita;
  // The fish starts 1.4 units to the left at 5 units a second. Even the centres would meet after
  // about 0.28 seconds without drag, well inside the 1 second allowed.
  Metti(Rosso(), Pos(pirana->transform()) + Vector2(-1.4f, 0));
  Corpo(Rosso()).SetVelocity({5, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Rosso().vita < vita; }, 1)) << "the fish swims into the piranha";
  EXPECT_EQ(Rosso().vita, vita - Rosso().dannoPirana);
  // The fish came in with a velocity of +5 in x, so a negative x can only come from the knock.
  EXPECT_LT(Corpo(Rosso()).velocity().x, 0) << "knocked back the way it came";
}

TEST_F(SottacquaTest, BetweenTwoPeopleTheFishThatRunsOutOfLivesLoses) {
  // Both rounds run in one test so that the win counters add up across them: one win for each side
  // at the end.
  for (Giocatore chi : {Giocatore::BLU, Giocatore::ROSSO}) {
    const bool rosso = chi == Giocatore::ROSSO;
    SCOPED_TRACE(rosso ? "red runs out" : "blue runs out");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    SvuotaPercorso();
    PesceSottacqua& p = rosso ? Rosso() : Blu();
    EXPECT_EQ(p.vita, k->vitaMassima);
    EXPECT_EQ(k->GetPunteggioGiocatore(chi), k->vitaMassima) << "the scores show the lives";
    engine::GameObject& corallo = Oggetto("TestaSerpente", Pos(p) + Vector2(1, 0));
    // Takes one touch per life, each after the last protection has ended, because a touch during
    // it is free. This relies on the template's dannoCorallo being 1; a larger value would end the
    // game early and trip the vinto check in the loop.
    for (int i = 0; i < k->vitaMassima; ++i) {
      ASSERT_TRUE(h.RunUntil([&] { return !p.isPrendendoDanno; }, 3));
      ASSERT_FALSE(k->vinto);
      Tocca(p, corallo);
    }
    EXPECT_EQ(p.vita, 0);
    // Read right after the last touch. The end must be announced about 1 second later, not at
    // once.
    const double fine = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return c->vinto && c->animatingGameFinished; }, 3));
    EXPECT_NEAR(engine::Time::time() - fine, 1.0, 0.1);
    EXPECT_FALSE(k->canTap);
    const float camera = Camera();
    h.RunFor(0.5);
    // Exact equality is meant here: a camera that has stopped must not move even by a rounding
    // step.
    EXPECT_EQ(Camera(), camera) << "the course stops";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // The state names the winner, so it is the opposite of the fish that ran out.
    EXPECT_EQ(c->ultimoFinePartita, rosso ? Models::GameFinishedState::BLUE_WIN : Models::GameFinishedState::RED_WIN);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(SottacquaTest, TheCourseIsBuiltAheadFromTheSetOfItsProgress) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  const float d = k->distanzaBlocchi;
  h.Step();
  // From the first frame: three blocks, all from the easy set, one block length apart.
  EXPECT_EQ(k->blocchiCreati, 3);
  // Each block built moves the free slot on by d. Three blocks at d, 2d and 3d leave it at 4d;
  // with d = 6 that is 6, 12 and 18, and 24 for the next.
  EXPECT_FLOAT_EQ(static_cast<Vector3>(k->spawnerBlocchi).x, 4 * d);
  // rfind with position 0 can match only at the start, so this is a prefix test. It relies on
  // blocks keeping the name of their set at the front.
  auto facile = [&](const engine::GameObject& g) { return g.name.rfind("Facile", 0) == 0; };
  for (auto* b : engine::FindObjectsOfType<BloccoOstacoliSottacqua>()) EXPECT_TRUE(facile(b->gameObject())) << b->gameObject().name;
  EXPECT_FALSE(k->inizializzato);
  EXPECT_EQ(Camera(), 0) << "the camera waits for the countdown";
  ASSERT_TRUE(AttendiVia());
  // The next three come when the camera is within two block lengths of the next free slot.
  k->containerCamera->SetPosition({2 * d - 0.01f, 0, 0});
  k->velocitaMovimentoCamera = 0;
  k->intervalloVelocitaCamera = {0, 0};
  h.Step();
  // The free slot is at 4d and the reach is 2d, so building starts once the camera passes 2d. At
  // 0.01 short of it the count must stay at 3, and 0.01 beyond it must rise by a whole group to 6.
  EXPECT_EQ(k->blocchiCreati, 3);
  k->containerCamera->SetPosition({2 * d + 0.01f, 0, 0});
  h.Step();
  EXPECT_EQ(k->blocchiCreati, 6);
  // Which set a block comes from, by the progress.
  struct Caso {
    float progresso;
    const char* set;
  };
  // The values sit on both sides of the two limits: 0.32 is still easy and 0.33 already medium,
  // 0.65 still medium and 0.66 already hard. A limit therefore belongs to the harder set.
  for (const Caso& caso : {Caso{0.32f, "Facile"}, Caso{0.33f, "Medio"}, Caso{0.65f, "Medio"}, Caso{0.66f, "Difficile"}, Caso{1.0f, "Difficile"}}) {
    SCOPED_TRACE(caso.progresso);
    k->difficoltaPercorso = caso.progresso;
    // The slot is read before building, because CreaBlocco moves it on. The new block is then
    // recognised by standing at this x, as the call's result is not used.
    const float x = static_cast<Vector3>(k->spawnerBlocchi).x;
    k->CreaBlocco();
    BloccoOstacoliSottacqua* nuovo = nullptr;
    for (auto* b : engine::FindObjectsOfType<BloccoOstacoliSottacqua>())
      if (std::fabs(b->transform().position().x - x) < 1e-3f) nuovo = b;
    ASSERT_NE(nuovo, nullptr);
    EXPECT_EQ(nuovo->gameObject().name.rfind(caso.set, 0), 0u) << nuovo->gameObject().name;
    EXPECT_TRUE(nuovo->inizializzato);
    EXPECT_FLOAT_EQ(static_cast<Vector3>(k->spawnerBlocchi).x, x + d);
  }
}

TEST_F(SottacquaTest, ProgressAndCameraSpeedFollowThePlayTime) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  // The two ends of the camera's speed. The speed expected below starts at x and goes toward y by
  // the share the curve gives for the progress.
  const Vector2 v = k->intervalloVelocitaCamera;
  struct Caso {
    float tempo, progresso;
  };
  // Start, half way, exactly full and three times the full time. The last case shows that the
  // progress stops at 1 instead of growing to 3.
  for (const Caso& caso : {Caso{0, 0}, Caso{0.5f * k->secondiPerDifficoltaMassima, 0.5f},
                           Caso{k->secondiPerDifficoltaMassima, 1}, Caso{3 * k->secondiPerDifficoltaMassima, 1}}) {
    SCOPED_TRACE(caso.tempo);
    k->timerGioco = caso.tempo;
    h.Step();
    EXPECT_NEAR(k->difficoltaPercorso, caso.progresso, 1e-3f);
    EXPECT_NEAR(k->velocitaMovimentoCamera, v.x + (v.y - v.x) * k->curvaVelocitaCamera.Evaluate(caso.progresso), 1e-3f);
    const float x = Camera();
    // A second step is needed: the first one updates the speed, and this one measures how far the
    // camera goes with it in a single frame.
    h.Step();
    EXPECT_NEAR(Camera() - x, k->velocitaMovimentoCamera * engine::Time::deltaTime(), 1e-3f);
  }
}

TEST_F(SottacquaTest, BubblesPopAtTheEdgeAndBlocksLeftBehindAreGone) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  BloccoOstacoliSottacqua* primo = nullptr;
  for (auto* b : engine::FindObjectsOfType<BloccoOstacoliSottacqua>())
    if (!primo || b->transform().position().x < primo->transform().position().x) primo = b;
  ASSERT_NE(primo, nullptr);
  ASSERT_FALSE(primo->bolle.empty());
  // The camera jumps so that the block's first bubble lies just past the edge + 4, then just inside.
  engine::GameObject& bolla = *primo->bolle[0];
  k->velocitaMovimentoCamera = 0;
  k->intervalloVelocitaCamera = {0, 0};
  // The distance from the camera holder to the left edge, which moves along with it. To put the
  // edge at some x, the camera goes to x + offset. For the bubble, 0.01 less leaves it 4.01 units
  // from the edge and still there; 0.01 more makes that 3.99 and it pops.
  const float offset = k->containerCamera->position().x - Bordo();
  k->containerCamera->SetPosition({bolla.transform().position().x - 4 + offset - 0.01f, 0, 0});
  h.Step();
  EXPECT_TRUE(bolla.activeSelf());
  k->containerCamera->SetPosition({bolla.transform().position().x - 4 + offset + 0.01f, 0, 0});
  h.Step();
  EXPECT_FALSE(bolla.activeSelf()) << "popped at the edge";
  // A block 40 units behind the edge is destroyed, not just hidden.
  const engine::Ref<BloccoOstacoliSottacqua> blocco(primo);
  // The block is watched through the Ref from here on, since a plain pointer could not tell that
  // it had been destroyed. Its position is still read through primo, but only before the step that
  // removes it.
  k->containerCamera->SetPosition({primo->transform().position().x + 40 + offset - 0.01f, 0, 0});
  h.Step();
  EXPECT_TRUE(blocco.get());
  k->containerCamera->SetPosition({primo->transform().position().x + 40 + offset + 0.01f, 0, 0});
  h.Step(2);
  EXPECT_FALSE(blocco.get());
  // However far the course runs, only the blocks around the view are kept.
  for (int i = 0; i < 30; ++i) {
    // Thirty jumps of 5 units make 150, or 25 blocks of 6 units. The jumps are shorter than a
    // block, so the building ahead can keep up.
    k->containerCamera->SetPosition({Camera() + 5, 0, 0});
    h.Step();
  }
  // The bound comes to 16. The run above passes 25 block lengths, so a course that kept its old
  // blocks would go over it.
  EXPECT_LE(engine::FindObjectsOfType<BloccoOstacoliSottacqua>(true).size(), 6u + 3u + 1u + 6u);
}

TEST_F(SottacquaTest, ComputerTargetTable) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  SvuotaPercorso();
  PesceSottacqua& cpu = Blu();
  ASSERT_TRUE(cpu.IsCPU());
  EXPECT_FALSE(Rosso().IsCPU());
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  k->velocitaMovimentoCamera = 0;
  k->intervalloVelocitaCamera = {0, 0};
  // The gaps are placed relative to this x, which holds for all rows only because the camera was
  // stopped just above.
  const float x0 = Camera();
  const float r = cpu.distanzaMassimaCheckpoint;
  struct Caso {
    const char* nome;
    std::vector<Vector2> porte;  // relative to the camera's x
    int meta;                    // the index of the one it heads for, -1 for checkpointSenzaMeta
  };
  // The expected index shows the rule: a gap counts when it lies more than 0 and less than r ahead
  // in x, and the nearest of those wins. In the second row the gaps are 6, 2 and 4 ahead, so index
  // 1 is chosen although it is not the first in the list.
  const Caso casi[] = {
      {"no gap: the fallback target", {}, -1},
      {"the nearest gap ahead", {{6, 2}, {2, -3}, {4, 5}}, 1},
      {"gaps behind the middle or at it do not count", {{-1, 0}, {0, 3}, {3, -1}}, 2},
      {"nor gaps as far as the look-ahead or beyond", {{r, 0}, {r + 2, 1}}, -1},
      {"just inside the look-ahead", {{r - 0.01f, 4}}, 0},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    std::vector<engine::GameObject*> porte;
    for (Vector2 p : caso.porte) porte.push_back(&Oggetto("Porta", {x0 + p.x, p.y}));
    const engine::Transform* attesa = caso.meta < 0 ? cpu.checkpointSenzaMeta.get() : &porte[static_cast<size_t>(caso.meta)]->transform();
    EXPECT_EQ(cpu.PrendiCheckPoint(r), attesa);
    // Its next re-aim points at it.
    cpu.timerControlloCPU = cpu.frequenzaControlloCPU + 1;
    // The timer was set past its period, so this one call re-aims at once instead of after the
    // usual wait.
    cpu.PassoCPU(0.02f);
    // The heading is compared with the whole vector to the target, not with one of length 1. No
    // harness step runs between the call and this line, so the fish is still where it aimed from.
    const Vector3 verso = attesa->position() - cpu.transform().position();
    EXPECT_NEAR(static_cast<Vector3>(cpu.direzioneAttuale).x, verso.x, 1e-3f);
    EXPECT_NEAR(static_cast<Vector3>(cpu.direzioneAttuale).y, verso.y, 1e-3f);
    // The gaps of this row are removed and a step is run before the next row, which would
    // otherwise find them too.
    for (engine::GameObject* g : porte) engine::Destroy(g);
    h.Step();
  }
}

TEST_F(SottacquaTest, TheComputersReAimFollowsItsDifficulty) {
  // Larger than any real wait, so the first difficulty passes the comparison and each later one is
  // held against the one before.
  float precedente = 1e9f;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    SvuotaPercorso();
    k->velocitaMovimentoCamera = 0;
    k->intervalloVelocitaCamera = {0, 0};
    PesceSottacqua& cpu = Blu();
    const float attesa = d == Difficolta::Easy ? k->frequenzaControlloCPUEasy
                         : d == Difficolta::Medium ? k->frequenzaControlloCPUMedium
                                                   : k->frequenzaControlloCPUHard;
    EXPECT_EQ(cpu.frequenzaControlloCPU, attesa);
    // A gap appears below it while it swims up: how long until it turns for it?
    Metti(cpu, {Camera(), 3});
    // The gap is 1 unit ahead and 9 below the fish. Its direction is about (1, -9), so the first
    // negative y marks the moment of the re-aim.
    Oggetto("Porta", {Camera() + 1, -6});
    cpu.direzioneAttuale = Vector3(0, 1, 0);
    // Starting from zero makes the wait a full period; a timer already part of the way would make
    // it shorter.
    cpu.timerControlloCPU = 0;
    const double via = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<Vector3>(cpu.direzioneAttuale).y < 0; }, 3));
    const float tempo = static_cast<float>(engine::Time::time() - via);
    EXPECT_NEAR(tempo, attesa, 0.04f);
    EXPECT_LT(tempo, precedente) << "a harder computer re-aims sooner";
    precedente = tempo;
    // And it gets there.
    EXPECT_TRUE(h.RunUntil([&] { return Pos(cpu).y < -4; }, 4));
    // Nobody has won this round, so the scene is closed by hand and the next difficulty starts
    // from the menu again.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(SottacquaTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  // Counted before the first round, so that VerificaNienteRimasto can tell tweens left over by the
  // rounds from those that were already there.
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    // Ends as soon as the controller reports a win, with 300 seconds as the limit. The message
    // below then shows how many lives each side still had.
    const bool finito = RossoACasoFinche(h, 7 + static_cast<unsigned>(d), [&] { return k->vinto; }, 300);
    ASSERT_TRUE(finito) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<PesceSottacqua>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<BloccoOstacoliSottacqua>(true).empty());
  }
  // Either side may win a round, so only the sum is fixed. It also means that none of the three
  // rounds may end without a winner.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerSottacqua>;

// Adds a parameter to the fixture: the name of the case, a function that breaks one thing in the
// template, and the message expected for it.
class SottacquaTemplateGuasto : public SottacquaTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(SottacquaTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerSottacqua>("54_SOTTACQUA", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerSottacqua: ") + caso.messaggio, *g);
  // The refusal must come before the course is begun, so not even one block may exist, active or
  // not.
  EXPECT_TRUE(engine::FindObjectsOfType<BloccoOstacoliSottacqua>(true).empty());
}

// Each case spoils one field, and its message must give the field, the rule and the value found.
// The case with prefabBlocchiMedi[1] puts in the fish's object: it exists but has no block
// component, which differs from an empty slot. The names become part of the test names, so they
// may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casi, SottacquaTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoBlockLength", [](auto& g) { g.distanzaBlocchi = 0; }, "distanzaBlocchi must be above 0, found 0.000000"},
        CasoGuasto{"NoProgressTime", [](auto& g) { g.secondiPerDifficoltaMassima = 0; },
                   "secondiPerDifficoltaMassima must be above 0, found 0.000000"},
        CasoGuasto{"NoSpeedCap", [](auto& g) { g.pesceBlu->velocitaMassima = 0; }, "pesceBlu.velocitaMassima must be above 0, found 0.000000"},
        CasoGuasto{"NoEasyBlocks", [](auto& g) { g.prefabBlocchiFacili.clear(); }, "prefabBlocchiFacili is empty"},
        CasoGuasto{"NoHardBlocks", [](auto& g) { g.prefabBlocchiDifficili.clear(); }, "prefabBlocchiDifficili is empty"},
        CasoGuasto{"ABlockThatIsNotOne", [](auto& g) { g.prefabBlocchiMedi[1] = engine::Ref<engine::GameObject>(&g.pesceRosso->gameObject()); },
                   "prefabBlocchiMedi[1] needs a BloccoOstacoliSottacqua"},
        CasoGuasto{"NoLives", [](auto& g) { g.vitaMassima = 0; }, "vitaMassima must be at least 1, found 0"},
        CasoGuasto{"NoBlocksAtATime", [](auto& g) { g.numeroBlocchiConsecutiviDaCreare = 0; },
                   "numeroBlocchiConsecutiviDaCreare must be at least 1, found 0"},
        CasoGuasto{"NoBlueFish", [](auto& g) { g.pesceBlu = {}; }, "pesceBlu is missing"},
        CasoGuasto{"NoLeftEdge", [](auto& g) { g.posizioneBordoSinistro = {}; }, "posizioneBordoSinistro is missing"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SottacquaTest, MidGamePicture) {
  // The size matches the screen that the positions are meant for. Rendering is set up before the
  // scene starts, and shut down again at the end of the test.
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  // The course stands still: red swims right toward the first coral, blue waits up high.
  h.RunFor(1.0);
  k->velocitaMovimentoCamera = 0;
  k->intervalloVelocitaCamera = {0, 0};
  Metti(Rosso(), {Camera() - 2.5f, -3.0f});
  Metti(Blu(), {Camera() - 1.0f, 5.0f});
  // A block with corals right ahead, alone in the water.
  SvuotaPercorso();
  k->difficoltaPercorso = 0;
  k->spawnerBlocchi = Vector3(Camera() + 2.5f, 0, 0);
  const engine::GameObject* corallo = nullptr;
  // Blocks are drawn until one has a coral at the wanted x, at most 50 times. After a miss the
  // water is emptied and the slot set back, so the picture never shows leftovers of rejected
  // blocks.
  for (int i = 0; i < 50 && !corallo; ++i) {
    k->CreaBlocco();
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("TestaSerpente"))
      if (g->activeInHierarchy() && std::fabs(g->transform().position().x - Camera() - 2.5f) < 0.1f) corallo = g;
    if (!corallo) {
      SvuotaPercorso();
      k->spawnerBlocchi = Vector3(Camera() + 2.5f, 0, 0);
    }
  }
  ASSERT_NE(corallo, nullptr);
  Premi(h, 0, kCentroRosso, {1, 0.2f});
  h.RunFor(0.5);
  // The environment variable can name another file for the picture; without it the picture goes
  // into the harness's data folder.
  const char* dove = std::getenv("SOTTACQUA_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/sottacqua.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  const engine::Camera* cam = k->shakerCamera->GetComponent<engine::Camera>();
  // Each fish shows its player's colour, a coral its pink, the water its blue, the seabed its sand.
  EXPECT_GT(QuotaIntorno(px, Rosso().spriteCorpo->transform().position(), 0.2f, shelltest::Rosso, cam), 0.6f);
  // At least 60 percent of the pixels near the body's middle must have the player's colour. The
  // radius of 0.2 units is about 13 pixels at 64 pixels a unit.
  EXPECT_GT(QuotaIntorno(px, Blu().spriteCorpo->transform().position(), 0.2f, shelltest::Blu, cam), 0.6f);
  // The point lies 1.5 units along the coral's own up direction, so it falls on the coral even
  // when it is turned.
  const engine::Color32 rosa = ColoreA(px, corallo->transform().position() + corallo->transform().up() * 1.5f, cam);
  EXPECT_GT(rosa.r, 220);
  EXPECT_GT(rosa.r, rosa.b + 60);
  const engine::Color32 acqua = ColoreA(px, {Camera() + 2.5f, -1.5f, 0}, cam);
  EXPECT_GT(acqua.b, acqua.r + 100);
  // The view reaches 10 units below its middle (1280 / 64 / 2), so -9.5 is half a unit above the
  // bottom of the screen.
  const engine::Color32 sabbia = ColoreA(px, {Camera(), -9.5f, 0}, cam);
  EXPECT_GT(sabbia.r, 200);
  EXPECT_GT(sabbia.r, sabbia.b + 60);
  engine::RenderSystem::Shutdown();
  Lascia(h, 0);
}

}  // namespace
