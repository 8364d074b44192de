// Followers and physical constraints: offsets, smoothing, locked axes, delayed paths, copies,
// orientation, speed, position and rotation limits, ropes, forces and gravity.
#include "toolkit/Comportamenti/Corda.h"
#include "toolkit/Comportamenti/Forze.h"
#include "toolkit/Comportamenti/CopiaAttributi.h"
#include "toolkit/Comportamenti/Segui.h"
#include "toolkit/Comportamenti/SeguiCatena.h"
#include "toolkit/Comportamenti/SeguiCatenaFisso.h"
#include "toolkit/Comportamenti/Vincoli.h"

#include "ComportamentiTestUtil.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace comportamentitest {
namespace {

// The member order matters: the tests unpack it as auto [t, f], target first.
struct Coppia {
  GameObject* target;
  GameObject* follower;
};
// The default positions leave the follower at (1, 2, 0) from the target, an offset with different
// x and y so that swapped axes would show.
Coppia NuovaCoppia(Vector3 posTarget = {0, 0, 0}, Vector3 posFollower = {1, 2, 0}) {
  auto* t = GameObject::Create("Target");
  t->transform().SetPosition(posTarget);
  auto* f = GameObject::Create("Follower");
  f->transform().SetPosition(posFollower);
  return {t, f};
}

// The offset is taken on the first frame, so the target may move only after that step. Here it is
// (1, 2, 0), and a target at (5, 5, 0) puts the follower at (6, 7, 0).
TEST(Segui, IncollatoConLOffsetDelPrimoFrame) {
  TestHarness h;
  auto [t, f] = NuovaCoppia();
  auto& s = f->AddComponent<Segui>();
  s.target = &t->transform();
  h.Step(1);
  t->transform().SetPosition({5, 5, 0});
  h.Step(1);
  ExpectVicino(f->transform().position(), {6, 7, 0});
}

// Smoothing covers a fraction of the remaining gap each frame, velocitaFollow x frame time = 10 /
// 60. The gap of 6 shrinks by 1, then the gap of 5 by 5/6, so the follower nears the target ever
// more slowly.
TEST(Segui, VelocitaEAsseBloccato) {
  TestHarness h;
  auto [t, f] = NuovaCoppia({0, 0, 0}, {0, 0, 0});
  auto& s = f->AddComponent<Segui>();
  s.target = &t->transform();
  s.velocitaFollow = 10;
  s.bloccaAssi.y = true;
  h.Step(1);
  t->transform().SetPosition({6, 6, 0});
  h.Step(1);
  // 10 x 1/60 of the gap on x; y stays where it was.
  ExpectVicino(f->transform().position(), {1, 0, 0}, 1e-4f);
  h.Step(1);
  ExpectVicino(f->transform().position(), {1 + 5.0f / 6, 0, 0}, 1e-4f);
}

// The rotation offset is also taken on the first frame: 10 degrees against a target at 0. When the
// target turns to 30 the follower shows 40, not 30.
TEST(Segui, CopiaRotazioneENascondeIRenderer) {
  TestHarness h;
  auto [t, f] = NuovaCoppia();
  f->transform().SetRotation(Quaternion::Euler(0, 0, 10));
  auto* sr = &f->AddComponent<SpriteRenderer>();
  auto& s = f->AddComponent<Segui>();
  s.target = &t->transform();
  s.copiaRotazione = true;
  h.Step(1);
  t->transform().SetRotation(Quaternion::Euler(0, 0, 30));
  h.Step(1);
  EXPECT_NEAR(AngoloZ(f->transform().rotation()), 40, 1e-2f);
  // Deactivating the target switches off the follower's renderer, and reactivating it switches the
  // renderer on again within one frame.
  t->SetActive(false);
  h.Step(1);
  EXPECT_FALSE(sr->enabled());
  t->SetActive(true);
  h.Step(1);
  EXPECT_TRUE(sr->enabled());
}

// Two followers share one target and differ in isShadow, so the different outcomes after Destroy
// come from that flag.
TEST(Segui, OmbraMuoreColTargetIlSeguaceNo) {
  TestHarness h;
  auto* padre = GameObject::Create("Padre");
  padre->transform().SetPosition({0, 10, 0});
  auto* t = GameObject::Create("Target", &padre->transform());
  auto* ombra = GameObject::Create("Ombra", &padre->transform());
  // The parent sits at y 10, so the shadow's world height is 9.5, the value that must survive
  // leaving the parent.
  ombra->transform().SetLocalPosition({0, -0.5f, 0});
  auto& so = ombra->AddComponent<Segui>();
  so.target = &t->transform();
  so.isShadow = true;
  auto* semplice = GameObject::Create("Semplice");
  auto& ss = semplice->AddComponent<Segui>();
  ss.target = &t->transform();
  h.Step(1);
  EXPECT_EQ(ombra->transform().parent(), nullptr);  // left its parent, same world placement
  ExpectVicino(ombra->transform().position(), {0, 9.5f, 0});
  // Taken before Destroy, because a Ref can be tested after its object is gone while the raw
  // pointers cannot.
  Ref<GameObject> refOmbra(ombra), refSemplice(semplice);
  Destroy(t);
  // Several frames, since the shadow goes only as a consequence of the target's removal.
  h.Step(3);
  EXPECT_FALSE(refOmbra);
  EXPECT_TRUE(refSemplice);
}

// The follower closes a gap of 10 and stops at the default distance of 1, so it ends at 9. Two
// seconds give the approach time to settle.
TEST(SeguiCatena, RestaADistanzaMinima) {
  TestHarness h;
  auto [t, f] = NuovaCoppia({10, 0, 0}, {0, 0, 0});
  auto& c = f->AddComponent<SeguiCatena>();
  c.target = &t->transform();
  h.RunFor(2);
  ExpectVicino(f->transform().position(), {9, 0, 0}, 1e-3f);
}

// The follower replays the target's recorded positions 30 physics steps late. The target's x
// equals the step number k, so the expected x can be read directly as k - 30.
TEST(SeguiCatenaFisso, RipercorreIlPercorsoInRitardo) {
  HarnessOptions o;
  // Keeps rendered frames and recorded positions one to one; with another frame length, the step
  // counts below would no longer match the delay.
  o.frameSeconds = 0.02;  // one physics step per frame
  TestHarness h(o);
  auto [t, f] = NuovaCoppia({0, 0, 0}, {-1, -1, 0});
  auto& c = f->AddComponent<SeguiCatenaFisso>();
  c.target = &t->transform();
  for (int k = 1; k <= 30; ++k) {
    t->transform().SetPosition({static_cast<float>(k), 0, 0});
    h.Step(1);
  }
  ExpectVicino(f->transform().position(), {-1, -1, 0});  // 30 steps recorded: not yet
  // Step 31 is the first with a position old enough: the follower leaves (-1, -1, 0) for x = 1,
  // the position recorded at step 1.
  for (int k = 31; k <= 75; ++k) {
    t->transform().SetPosition({static_cast<float>(k), 0, 0});
    h.Step(1);
    ExpectVicino(f->transform().position(), {static_cast<float>(k - 30), 0, 0});
  }
  // After 75 steps the list holds 60 entries: old positions are dropped, while the 30 needed for
  // the delay remain.
  EXPECT_EQ(c.listaPosizioniPassate.size(), 60u);
  // Emptying the list restarts the delay. The follower waits at 45, the place it reached at step
  // 75, and then jumps to 76 at step 106; positions 46 to 75 are never replayed.
  c.SvuotaLista();
  for (int k = 76; k <= 105; ++k) {
    t->transform().SetPosition({static_cast<float>(k), 0, 0});
    h.Step(1);
  }
  ExpectVicino(f->transform().position(), {45, 0, 0});  // waits another 30 steps
  t->transform().SetPosition({106, 0, 0});
  h.Step(1);
  ExpectVicino(f->transform().position(), {76, 0, 0});
}

TEST(CopiaAttributi, CopiaEsattaOLerp) {
  TestHarness h;
  auto [t, f] = NuovaCoppia({0, 0, 0}, {0, 0, 0});
  auto& c = f->AddComponent<CopiaAttributi>();
  c.target = &t->transform();
  t->transform().SetPosition({3, 4, 5});
  t->transform().SetLocalScale({2, 2, 2});
  t->transform().SetRotation(Quaternion::Euler(0, 0, 45));
  h.Step(1);
  ExpectVicino(f->transform().position(), {3, 4, 5});
  ExpectVicino(f->transform().localScale(), {2, 2, 2});
  EXPECT_NEAR(AngoloZ(f->transform().rotation()), 45, 1e-2f);

  // Switched at run time, after the exact copy has put both objects at (3, 4, 5).
  c.lerpaPosizione = true;
  c.offsetPosizione = {0, 0, 0};
  t->transform().SetPosition({15, 4, 5});
  h.Step(1);
  // The fraction is 5 / 60 of the gap of 12, so x moves by 1, from 3 to 4.
  EXPECT_NEAR(f->transform().position().x, 3 + 12 * (5.0f / 60), 1e-3f);  // about 8 percent of the gap
}

// The chosen local axis points away from what is looked at, and invertiAsse turns it towards it.
// With the camera at z -10 and the sign at the origin, away is +z.
TEST(LookAt, AsseLontanoDalTargetOVersoConInversione) {
  TestHarness h;
  auto* cam = GameObject::Create("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -10});
  auto* g = GameObject::Create("Cartello");
  auto& l = g->AddComponent<LookAt>();
  l.guardaCamera = true;
  h.Step(1);
  ExpectVicino(g->transform().forward(), {0, 0, 1}, 1e-4f);  // away from the camera
  l.invertiAsse = true;
  h.Step(1);
  ExpectVicino(g->transform().forward(), {0, 0, -1}, 1e-4f);
  l.invertiAsse = false;
  // Selects which local axis is aimed. The camera moves below the sign, so up must point to +y,
  // again away from it.
  l.asseLocalUp = Asse::Y;
  cam->transform().SetPosition({0, -5, 0});
  h.Step(1);
  ExpectVicino(g->transform().up(), {0, 1, 0}, 1e-4f);
}

// With invertiAsse the x axis points at the target. The target then moves to (0, 10, 0), and an
// orientation still at +x shows that the aim was taken once.
TEST(LookAt, SoloOnStartUnaVolta) {
  TestHarness h;
  auto* t = GameObject::Create("Target");
  t->transform().SetPosition({10, 0, 0});
  auto* g = GameObject::Create("Cartello");
  auto& l = g->AddComponent<LookAt>();
  l.target = &t->transform();
  l.soloOnStart = true;
  l.invertiAsse = true;
  l.asseLocalUp = Asse::X;
  h.Step(1);
  ExpectVicino(g->transform().right(), {1, 0, 0}, 1e-4f);
  t->transform().SetPosition({0, 10, 0});
  h.Step(2);
  ExpectVicino(g->transform().right(), {1, 0, 0}, 1e-4f);
}

// A velocity above the limit is shortened to it with its direction kept. With escludiY only x and
// z are measured and cut: (10, -20, 0) has a horizontal speed of 10, cut to 5, while -20 stays.
// (3, -40, 4) has a horizontal speed of exactly 5 and is untouched.
TEST(LimitaVelocita, TagliaLaVelocita3D) {
  struct Caso {
    bool escludiY;
    Vector3 prima, dopo;
  };
  const Caso casi[] = {
      {false, {10, 0, 0}, {5, 0, 0}},
      {false, {3, 4, 0}, {3, 4, 0}},  // exactly 5: left alone
      {true, {10, -20, 0}, {5, -20, 0}},
      {true, {3, -40, 4}, {3, -40, 4}},
  };
  for (const Caso& c : casi) {
    TestHarness h;
    auto* g = GameObject::Create("Palla");
    auto& rb = g->AddComponent<Rigidbody>();
    // Gravity would change y on its own and blur the comparison.
    rb.useGravity = false;
    auto& lv = g->AddComponent<LimitaVelocita>();
    lv.velocitaMassima = 5;
    lv.escludiY = c.escludiY;
    h.Step(1);
    rb.SetVelocity(c.prima);
    // Called by hand so that no simulation step comes between setting the velocity and reading it.
    lv.FixedUpdate();
    ExpectVicino(rb.velocity(), c.dopo, 1e-4f);
  }
}

// The same component also drives a 2D body: a speed of 8 downwards becomes 2, still downwards.
TEST(LimitaVelocita, Corpo2DENessunCorpo) {
  TestHarness h;
  auto* g = GameObject::Create("Disco");
  auto& rb = g->AddComponent<Rigidbody2D>();
  rb.gravityScale = 0;
  auto& lv = g->AddComponent<LimitaVelocita>();
  lv.velocitaMassima = 2;
  h.Step(1);
  rb.SetVelocity({0, -8});
  lv.FixedUpdate();
  EXPECT_NEAR(rb.velocity().y, -2, 1e-4f);

  // With no body of either kind the component logs a warning and the frame still completes.
  GameObject::Create("Vuoto")->AddComponent<LimitaVelocita>();
  h.Step(1);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "LIMITE VELOCITA: non trovo rigidbody!"));
}

// The maximum is applied first and the minimum second, so with crossed limits the minimum decides:
// x = 10 is cut to 2 and then raised to 3. Axes without a flag pass through, as z does at 7.
TEST(LimitaPosizione, MassimoPoiMinimo) {
  struct Caso {
    float x, attesa;
  };
  TestHarness h;
  auto* g = GameObject::Create("Pedina");
  auto& l = g->AddComponent<LimitaPosizione>();
  l.limitaMassimaX = true;
  l.limiteMassimoX = 2;
  l.limitaMinimaX = true;
  l.limiteMinimoX = 3;  // above the maximum: the minimum wins
  l.limitaMinimaY = true;
  l.limiteMinimoY = -1;
  for (const Caso& c : {Caso{-10, 3}, Caso{2.5f, 3}, Caso{10, 3}}) {
    g->transform().SetPosition({c.x, -5, 7});
    h.Step(1);
    ExpectVicino(g->transform().position(), {c.attesa, -1, 7});
  }
  // Nessuno stops the limiting done each frame, so the position stays out of range until Limita is
  // called directly; that call uses the same limits.
  l.tipoUpdate = TipoUpdate::Nessuno;
  g->transform().SetPosition({10, -5, 0});
  h.Step(1);
  ExpectVicino(g->transform().position(), {10, -5, 0});
  l.Limita();
  ExpectVicino(g->transform().position(), {3, -1, 0});
}

// The height held is the one found at the first step, 2. The later move to (4, 9, 1) keeps its x
// and z and loses only the y.
TEST(ModificaAsse, TieneLAltezza) {
  TestHarness h;
  auto* g = GameObject::Create("Pattino");
  g->transform().SetPosition({0, 2, 0});
  auto& m = g->AddComponent<ModificaAsse>();
  m.bloccaY = true;
  h.Step(1);
  g->transform().SetPosition({4, 9, 1});
  h.Step(1);
  ExpectVicino(g->transform().position(), {4, 2, 1});
}

// The label is a child, so turning the parent from 0 to 70 would carry it to 85 in the world. The
// component restores the world rotation it had at the start, 15.
TEST(BloccaRotazione, TieneLaRotazioneDelMondo) {
  TestHarness h;
  auto* padre = GameObject::Create("Padre");
  auto* g = GameObject::Create("Etichetta", &padre->transform());
  g->transform().SetRotation(Quaternion::Euler(0, 0, 15));
  g->AddComponent<BloccaRotazione>();
  h.Step(1);
  padre->transform().SetRotation(Quaternion::Euler(0, 0, 70));
  h.Step(1);
  EXPECT_NEAR(AngoloZ(g->transform().rotation()), 15, 1e-3f);
}

// Amplitude by length with estensioneMinima 1, estensioneMassima 4 and ampiezzaMassima 1.
TEST(Corda, AmpiezzaPerLunghezzaEPunti) {
  struct Caso {
    float lunghezza, ampiezza;
  };
  // Between the two lengths the amplitude falls linearly: at 2.5 it is 1 - (2.5 - 1) / (4 - 1) =
  // 0.5. Shorter ropes stay at 1 and longer ones at 0, which draws them straight.
  const Caso casi[] = {{0.5f, 1}, {1, 1}, {2.5f, 0.5f}, {4, 0}, {6, 0}};
  for (const Caso& c : casi) {
    TestHarness h;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    b->transform().SetPosition({c.lunghezza, 0, 0});
    auto* guida = GameObject::Create("Guida");
    auto* g = GameObject::Create("Corda");
    auto& lr = g->AddComponent<LineRenderer>();
    auto& corda = g->AddComponent<Corda>();
    // Four points sample the wave at 0, 0.25, 0.5 and 0.75 of a turn, where the sine is 0, 1, 0
    // and -1.
    corda.risoluzione = 4;
    // A constant curve keeps the amplitude the same along the rope, so only the length affects it.
    corda.curvaAmpiezza = Curve::Constant(0, 1, 1);
    corda.puntoIniziale = &a->transform();
    corda.puntoFinale = &b->transform();
    corda.direzioneCordaTransform = &guida->transform();
    corda.lineRenderer = &lr;
    corda.angoloRotazione = 90;  // waves along z
    h.Step(1);
    EXPECT_NEAR(corda.ampiezza(), c.ampiezza, 1e-5f) << c.lunghezza;
    ASSERT_EQ(lr.positionCount(), 4);
    // The guide is turned to look along the rope from the first point to the last, here +x.
    ExpectVicino(guida->transform().forward(), {1, 0, 0}, 1e-4f);
    for (int i = 0; i < 4; ++i) {
      // f = i / risoluzione: the last point stays one step short of the end.
      const float f = i / 4.0f;
      // For length 2.5 the second point is at x = 0.625 and z = 0.5, and the fourth at x = 1.875
      // and z = -0.5.
      ExpectVicino(lr.GetPosition(i), {c.lunghezza * f, 0, std::sin(f * 2 * Math::PI) * c.ampiezza}, 1e-4f);
    }
  }
}

// The body keeps its own gravity, so the component adds only the difference: one extra 9.81 for
// double and two for triple.
TEST(ApplicaForzaCostante, GravitaDoppia) {
  TestHarness h;
  auto* g = GameObject::Create("Masso");
  auto& rb = g->AddComponent<Rigidbody>();
  auto& f = g->AddComponent<ApplicaForzaCostante>();
  f.GravitaDoppia();
  ExpectVicino(f.forzaDaAggiungere, {0, -9.81f, 0});
  h.RunFor(1);
  // After one second at twice 9.81 the speed is about 19.62 downwards; the wide tolerance absorbs
  // the step count.
  EXPECT_NEAR(rb.velocity().y, -2 * 9.81f, 0.5f);
  // Replaces the earlier force instead of adding to it: -19.62, not -29.43.
  f.GravitaTripla();
  ExpectVicino(f.forzaDaAggiungere, {0, -19.62f, 0});
  // An unrelated sideways force, to show that GravitaNormale clears whatever was set before.
  f.SetGravita({1, 0, 0});
  f.GravitaNormale();
  ExpectVicino(f.forzaDaAggiungere, {0, 0, 0});
}

// Each setter writes to the physics world named by its dimensioni, so both can run in one scene
// without overwriting each other. The 2D one uses x and y and ignores z, here 9.
TEST(GravitySetter, DueETreDimensioni) {
  TestHarness h;
  auto& g3 = GameObject::Create("Gravita3D")->AddComponent<GravitySetter>();
  g3.vettoreGravita = {0, -3, 1};
  auto& g2 = GameObject::Create("Gravita2D")->AddComponent<GravitySetter>();
  g2.dimensioni = Dimensioni::Dimensione2D;
  g2.vettoreGravita = {2, -4, 9};
  h.Step(1);
  ExpectVicino(Physics::gravity(), {0, -3, 1});
  EXPECT_NEAR(Physics2D::gravity().x, 2, 1e-6f);
  EXPECT_NEAR(Physics2D::gravity().y, -4, 1e-6f);
}

}  // namespace
}  // namespace comportamentitest
