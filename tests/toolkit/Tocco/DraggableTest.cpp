// Physics drag: fingers pull and throw 2D and 3D bodies.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "ToccoTestUtil.h"
#include "toolkit/Tocco/DragRigidbody.h"
#include "toolkit/Tocco/Draggable.h"

using namespace engine;
using toccotest::ToccoTest;

namespace {

// Binds a touchable's press, keep and release to a draggable's handlers, as a scene does.
void Collega(Touchable& t, Draggable& d) {
  // The pairs hold pointers to the events, so push_back extends the touchable's own lists. The
  // target is the game object, and the part of the method string before the dot picks the
  // component on it. With dynamic set, the handler receives the touch record that the event
  // carries.
  for (auto [evento, metodo] : {std::pair{&t.eventiTocco.onPress, "Draggable.OnPress"},
                                std::pair{&t.eventiTocco.onKeep, "Draggable.OnKeep"},
                                std::pair{&t.eventiTocco.onRelease, "Draggable.OnRelease"}}) {
    PersistentCall c;
    c.target = Ref<Object>(&d.gameObject());
    c.method = metodo;
    c.dynamic = true;
    evento->persistentCalls.push_back(c);
  }
}

// Fixture for discs that move only by being pulled or thrown. 2D and 3D physics have separate
// gravity settings, so the tests with 3D bodies switch theirs off themselves.
class DraggableTest : public ToccoTest {
 protected:
  void SetUp() override {
    ToccoTest::SetUp();
    Physics2D::SetGravity({0, 0});
  }
  // A free 2D disc with a touchable and a draggable bound to it.
  Draggable& Disco(Vector3 dove) {
    Touchable& t = Pezzo("Disco", dove, {1, 1});
    Rigidbody2D& rb = t.gameObject().AddComponent<Rigidbody2D>();
    // Both values differ from the damping a held body gets (5 and 10), which lets the tests tell
    // which set is in force.
    rb.drag = 0.5f;
    rb.angularDrag = 0.2f;
    Draggable& d = t.gameObject().AddComponent<Draggable>();
    Collega(t, d);
    return d;
  }
};

}  // namespace

// Follows one whole drag: grab, pull, release and free flight, with the damping swapped at the
// grab and put back at the release.
TEST_F(DraggableTest, AFlickThrowsABox2DBody) {
  Draggable& d = Disco({0, -4, 0});
  auto* rb = d.gameObject().GetComponent<Rigidbody2D>();
  int inizio = 0, fine = 0;
  d.eventoOnBeginDrag.AddListener([&](Tocco*) { ++inizio; });
  d.eventoOnEndDrag.AddListener([&](Tocco*) { ++fine; });
  h.Step();
  // No test sets dimensione, yet it reads 2D here and 3D for the cube, so it is taken from the
  // kind of rigid body found on the object.
  EXPECT_EQ(d.dimensione, Dimensioni::Dimensione2D);

  h.FingerDown(0, Px({0, -4, 0}));
  h.Step();
  EXPECT_EQ(d.numeroVincoli(), 1);
  EXPECT_EQ(inizio, 1);
  EXPECT_FLOAT_EQ(rb->drag, 5.0f) << "held damping";
  EXPECT_FLOAT_EQ(rb->angularDrag, 10.0f);
  // Flick upward: 4 world units in a quarter of a second.
  for (int i = 1; i <= 15; ++i) {
    // The finger climbs from y = -4 to 0 in 15 frames, 4 / 15 of a unit per frame.
    h.FingerMove(0, Px({0, -4.0f + 4.0f * i / 15, 0}));
    h.Step();
  }
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(d.numeroVincoli(), 0);
  EXPECT_EQ(fine, 1);
  EXPECT_FLOAT_EQ(rb->drag, 0.5f) << "its own damping comes back";
  EXPECT_FLOAT_EQ(rb->angularDrag, 0.2f);
  const Vector2 v = rb->velocity();
  // The body is drawn along by a force and lags behind the finger, so the test asks for a clear
  // upward speed and not for the finger's own.
  EXPECT_GT(v.y, 2.0f) << "thrown upward";
  EXPECT_LT(std::abs(v.x), 0.5f);
  const float y = rb->position().y;
  h.RunFor(0.5);
  // Even at the minimum speed of 2, a drag of 0.5 leaves about 0.88 units of travel in half a
  // second, well over the 0.5 asked for.
  EXPECT_GT(rb->position().y, y + 0.5f) << "and it flies on after the release";
}

TEST_F(DraggableTest, ThrowFactorScalesTheVelocityAtTheLastRelease) {
  Draggable& d = Disco({0, 0, 0});
  d.modificatorePotenzaThrow = 1.5f;
  auto* rb = d.gameObject().GetComponent<Rigidbody2D>();
  auto& t = *d.gameObject().GetComponent<Touchable>();
  h.Step();
  h.FingerDown(0, Px({0, 0, 0}));
  h.Step();
  for (int i = 1; i <= 10; ++i) {
    h.FingerMove(0, Px({0.3f * i, 0, 0}));
    h.Step();
  }
  // Speed is read just before the release, as the base that the throw factor multiplies.
  const Vector2 prima = rb->velocity();
  ASSERT_GT(prima.x, 0.5f);
  // Calling the handler directly leaves no physics step between the two readings, so the ratio is
  // exactly 1.5. It has to come before the finger lifts, while the touch record is still in
  // listaTocchi.
  d.OnRelease(t.listaTocchi.at(0));  // the release, as the touchable's onRelease calls it
  EXPECT_NEAR(rb->velocity().x, prima.x * 1.5f, 1e-4);
  EXPECT_NEAR(rb->velocity().y, prima.y * 1.5f, 1e-4);
  h.FingerUp(0);
  h.Step();  // the finger's own release finds no constraint left and changes nothing more
  EXPECT_EQ(d.numeroVincoli(), 0);
}

TEST_F(DraggableTest, ForceIsCappedPerFinger) {
  Draggable& d = Disco({0, 0, 0});
  // With no damping while held, a constant force makes the speed grow in a straight line, which
  // the check below relies on.
  d.opzioniRigidbodyPreso = Draggable::OpzioniRigidbody(0, 0);
  auto* rb = d.gameObject().GetComponent<Rigidbody2D>();
  h.Step();
  h.FingerDown(0, Px({0, 0, 0}));
  h.Step();
  // The target 5 units from the grab point: 250 uncapped, 100 with the cap, on 1 kg.
  h.FingerMove(0, Px({5, 0, 0}));
  h.Step();
  // The first step after the move lets the constraint take up the far target; measuring begins
  // once the pull is running.
  const double t0 = Time::fixedTime();
  const float v0 = rb->velocity().x;
  h.Step(6);
  // Elapsed physics time is used instead of six frame lengths, because fixed steps need not line
  // up with frames.
  const double trascorso = Time::fixedTime() - t0;
  ASSERT_GT(trascorso, 0.05);
  // A force of 100 on 1 kg adds 100 units per second each second, so 0.1 s gives about 10. The
  // disc covers less than a unit meanwhile, so the target stays more than four units off and the
  // cap keeps acting. The tolerance is 5 percent.
  EXPECT_NEAR(rb->velocity().x - v0, 100.0 * trascorso, 0.05 * 100.0 * trascorso);
  h.FingerUp(0);
  h.Step();
}

TEST_F(DraggableTest, LimitsOfFingersKinematicBodiesAndInertObjects) {
  Draggable& d = Disco({0, 0, 0});
  d.vincoliMassimiSuOggetto = 2;
  auto& t = *d.gameObject().GetComponent<Touchable>();
  // The touchable's own limits are raised to 5, so the refusal of the third finger comes from the
  // draggable's limit of 2.
  t.tocchiMassimiConsentiti = 5;
  t.tocchiMassimiConsentitiSuQuestoTouchable = 5;
  int inizio = 0;
  d.eventoOnBeginDrag.AddListener([&](Tocco*) { ++inizio; });
  h.Step();
  h.FingerDown(1, Px({0, 0, 0}));
  h.FingerDown(2, Px({0.1f, 0, 0}));
  h.FingerDown(3, Px({-0.1f, 0, 0}));
  h.Step();
  EXPECT_EQ(d.numeroVincoli(), 2) << "a third hold is refused";
  // The begin event belongs to the first hold on the object; the second finger joins without
  // raising it again.
  EXPECT_EQ(inizio, 1);
  h.FingerUp(1);
  h.Step();
  // Finger 3 is still down but does not move into the freed place. A refused finger gets no second
  // chance; only a new press grabs.
  EXPECT_EQ(d.numeroVincoli(), 1);
  h.FingerDown(4, Px({0, 0.1f, 0}));
  h.Step();
  EXPECT_EQ(d.numeroVincoli(), 2) << "a release lets a new press grab again";
  // Dropping the constraints directly skips the release path, which is where the body's own
  // damping is restored, so the held value of 5 remains.
  d.DistruggiTuttiVincoli();
  EXPECT_EQ(d.numeroVincoli(), 0);
  EXPECT_FLOAT_EQ(d.gameObject().GetComponent<Rigidbody2D>()->drag, 5.0f) << "no restore without a release";
  h.FingerUp(2);
  h.FingerUp(3);
  h.FingerUp(4);
  h.Step();

  // A kinematic body with ignoraKinematic is never grabbed.
  Draggable& k = Disco({3, 3, 0});
  k.ignoraKinematic = true;
  k.gameObject().GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  int inizioK = 0;
  k.eventoOnBeginDrag.AddListener([&](Tocco*) { ++inizioK; });
  h.Step();
  h.Tap(5, Px({3, 3, 0}));
  // A tap presses and releases, so the number of constraints would be 0 either way; the begin
  // counter is what shows that no grab took place.
  EXPECT_EQ(inizioK, 0);

  // No rigid body: an error once, and presses do nothing.
  Touchable& senza = Pezzo("Senza", {-3, 3, 0}, {1, 1});
  Draggable& inerte = senza.gameObject().AddComponent<Draggable>();
  Collega(senza, inerte);
  // The missing body is noticed when the component starts up in this step, before any finger
  // touches it.
  h.Step();
  EXPECT_TRUE(h.HasLog(LogType::Error, "DRAGGABLE: il gameobject non ha Rigidbody!"));
  h.Tap(6, Px({-3, 3, 0}));
  EXPECT_EQ(inerte.numeroVincoli(), 0);
}

TEST_F(DraggableTest, ACancelledFingerKeepsPullingTowardItsLastTarget) {
  Draggable& d = Disco({0, 0, 0});
  auto& t = *d.gameObject().GetComponent<Touchable>();
  auto* rb = d.gameObject().GetComponent<Rigidbody2D>();
  h.Step();
  h.FingerDown(0, Px({0, 0, 0}));
  h.Step();
  // This is the last target the constraint receives, 0.4 to the right of the grab.
  h.FingerMove(0, Px({0.4f, 0, 0}));
  h.Step();
  t.CancellaTuttiTocchi();
  EXPECT_EQ(d.numeroVincoli(), 1) << "a cancel raises no release";
  // No finger feeds the constraint any more, yet it still pulls toward x = 0.4, so the disc passes
  // 0.2.
  h.RunFor(0.5);
  EXPECT_GT(rb->position().x, 0.2f);
  // The cancel left the constraint in place, so it is removed by hand.
  d.DistruggiTuttiVincoli();
  h.FingerUp(0);
  h.Step();
}

// One row of the limit table: target is asked for, and atteso is where the constraint must end up,
// at most the default distance of 10 from anchor. With suPiano the distance is measured with one
// axis left out.
struct CasoLimite {
  bool suPiano;
  Draggable::Modalita modalita;
  Vector3 anchor, target, atteso;
};

// In the last row the target is about 25 units from the anchor, but with y left out only z = 15
// counts and is cut to 10. TriggerCollider then puts y = 20 back, so the result may lie farther
// than 10 in space. CameraPlane leaves y at the anchor's level instead.
TEST_F(DraggableTest, DistanceLimitTable) {
  const CasoLimite casi[] = {
      {false, Draggable::Modalita::CameraPlane, {0, 0, 0}, {15, 0, 0}, {10, 0, 0}},
      {false, Draggable::Modalita::CameraPlane, {1, 1, 0}, {4, 5, 0}, {4, 5, 0}},  // 5 away: inside
      {true, Draggable::Modalita::CameraPlane, {0, 0, 0}, {0, 20, 15}, {0, 0, 10}},  // y left out, then limited
      {true, Draggable::Modalita::TriggerCollider, {0, 0, 0}, {0, 20, 15}, {0, 20, 10}},  // y kept from the target
  };
  Draggable& d = Disco({0, 0, 0});
  h.Step();
  d.limitaDistanzaMassimaVincolo = true;
  for (const CasoLimite& c : casi) {
    d.opzioniDistanzaMassima.distanzaMassimaCalcolataSuUnPiano = c.suPiano;
    d.modalita = c.modalita;
    // A real press creates the constraint, so SetPosizione runs on an object wired as in play; its
    // anchor is then overwritten with the row's.
    h.FingerDown(0, Px({0, 0, 0}));
    h.Step();
    ASSERT_EQ(d.numeroVincoli(), 1);
    Draggable::Vincolo& v = *d.listaVincoli[0];
    v.anchor = c.anchor;
    v.SetPosizione(c.target);
    EXPECT_NEAR(v.posizione.x, c.atteso.x, 1e-4);
    EXPECT_NEAR(v.posizione.y, c.atteso.y, 1e-4);
    EXPECT_NEAR(v.posizione.z, c.atteso.z, 1e-4);
    // Emptying the list before the finger lifts makes the next row start with no constraint, so
    // index 0 is the new one.
    d.DistruggiTuttiVincoli();
    h.FingerUp(0);
    h.Step();
  }
}

TEST_F(DraggableTest, ThreeDimensionalBodyFollowsTheFingerInTheCameraPlane) {
  Physics::SetGravity({0, 0, 0});
  GameObject* g = GameObject::Create("Cubo");
  g->AddComponent<BoxCollider>();
  Rigidbody& rb = g->AddComponent<Rigidbody>();
  Touchable& t = g->AddComponent<Touchable>();
  // A mask of -1 has every bit set, so the cube is touchable on whatever layer it sits.
  t.layerMask = LayerMask(-1);
  Draggable& d = g->AddComponent<Draggable>();
  Collega(t, d);
  h.Step();
  EXPECT_EQ(d.dimensione, Dimensioni::Dimensione3D);
  // The cube's side is 1, so z = -0.5 is the face toward the camera, where the finger's ray meets
  // it.
  h.FingerDown(0, Px({0, 0, -0.5f}));
  h.Step();
  ASSERT_EQ(d.numeroVincoli(), 1);
  for (int i = 1; i <= 30; ++i) {
    h.FingerMove(0, Px({2.0f * i / 30, 0, -0.5f}));
    h.Step();
  }
  // The body trails the finger, so it gets time to settle. The finger stays down because a release
  // would remove the constraint whose anchor is read next.
  h.RunFor(1.5);
  // The grab point (the front face's centre, which may have turned) comes under the finger, in
  // the grab plane facing the camera.
  const Vector3 presa = d.listaVincoli.at(0)->anchor;
  EXPECT_NEAR(presa.x, 2.0f, 0.2f);
  EXPECT_NEAR(presa.y, 0.0f, 0.2f);
  EXPECT_NEAR(presa.z, -0.5f, 0.2f);
  // Pulled by a point on its face, the cube can turn, so its centre is held to a looser bound than
  // the grab point.
  EXPECT_GT(rb.position().x, 1.0f) << "the body came along";
  h.FingerUp(0);
  h.Step();
}

// Without the plane the target lies on the finger's ray at a fixed length, so a sideways drag
// moves it along a curve around the camera.
TEST_F(DraggableTest, PerspectiveDragWithoutTheOrthographicPlaneKeepsTheGrabDistance) {
  Physics::SetGravity({0, 0, 0});
  camera->orthographic = false;
  camera->fieldOfView = 60;
  GameObject* g = GameObject::Create("Cubo");
  g->AddComponent<BoxCollider>();
  Rigidbody& rb = g->AddComponent<Rigidbody>();
  Touchable& t = g->AddComponent<Touchable>();
  t.layerMask = LayerMask(-1);
  Draggable& d = g->AddComponent<Draggable>();
  d.usaPianoOrthographic = false;
  Collega(t, d);
  h.Step();
  h.FingerDown(0, Px({0, 0, -0.5f}));
  h.Step();
  ASSERT_EQ(d.numeroVincoli(), 1);
  // Gives the start of the ray through the screen point where a world position appears. Depth is
  // set to 0 because just the place on the screen should matter.
  auto origine = [&](Vector3 world) {
    Vector3 vp = camera->WorldToViewportPoint(world);
    vp.z = 0;
    return camera->ViewportPointToRay(vp).origin;
  };
  const Vector3 occhio = origine({0, 0, -0.5f});
  // The length to be kept, measured from the start of the ray to the point of the cube that was
  // touched.
  const float presa = Vector3::Distance(occhio, {0, 0, -0.5f});
  for (int i = 1; i <= 30; ++i) {
    h.FingerMove(0, Px({1.5f * i / 30, 0, -0.5f}));
    h.Step();
  }
  h.RunFor(1.5);
  // The grab point comes to the finger's ray at the distance it was grabbed at.
  const Vector3 a = d.listaVincoli.at(0)->anchor;
  const Vector3 dito = origine({1.5f, 0, -0.5f});
  EXPECT_NEAR(Vector3::Distance(a, dito), presa, 0.2f);
  EXPECT_NEAR(a.y, 0.0f, 0.2f);
  // At a constant distance the point need not end exactly at x = 1.5, so a lower bound is enough.
  EXPECT_GT(a.x, 1.0f);
  EXPECT_GT(rb.position().x, 0.8f) << "the body came along";
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(d.numeroVincoli(), 0);
}

TEST_F(DraggableTest, DragRigidbodyAllowsAtMostItsLimitAndCountsOnlyRealGrabs) {
  Physics::SetGravity({0, 0, 0});
  // A full-screen 2D area whose touchable feeds the 3D grab recorder.
  Touchable& area = Pezzo("Area", {0, 0, 5}, {20, 30});
  // Ten touches are allowed, more than the four fingers used, so that tocchiMassimi alone limits
  // the grabs.
  area.tocchiMassimiConsentiti = 10;
  area.tocchiMassimiConsentitiSuQuestoTouchable = 10;
  DragRigidbody& dr = area.gameObject().AddComponent<DragRigidbody>();
  dr.tocchiMassimi = 2;
  dr.layerMask = LayerMask(-1);
  // Press and release are the two events wired here; the grab count depends on nothing else.
  for (auto [evento, metodo] : {std::pair{&area.eventiTocco.onPress, "DragRigidbody.OnPress"},
                                std::pair{&area.eventiTocco.onRelease, "DragRigidbody.OnRelease"}}) {
    PersistentCall c;
    c.target = Ref<Object>(&dr.gameObject());
    c.method = metodo;
    c.dynamic = true;
    evento->persistentCalls.push_back(c);
  }
  // One body under each of the first three fingers, so a missing third grab is due to the limit
  // and not to a miss.
  for (float x : {-3.0f, 0.0f, 3.0f}) {
    GameObject* b = GameObject::Create("Corpo");
    b->transform().SetPosition({x, 0, 0});
    b->AddComponent<SphereCollider>();
    b->AddComponent<Rigidbody>().useGravity = false;
  }
  h.Step();
  h.FingerDown(1, Px({-3, 0, 0}));
  h.FingerDown(2, Px({0, 0, 0}));
  h.FingerDown(3, Px({3, 0, 0}));
  h.Step();
  EXPECT_EQ(dr.numeroOggettiPresi, 2) << "no more grabs than tocchiMassimi";
  // A finger that grabbed nothing lifts: the count stays.
  h.FingerDown(4, Px({0, 8, 0}));
  h.Step();
  h.FingerUp(4);
  h.Step();
  // The release is matched to the finger that lifts. Counting down on every release would give 1
  // here.
  EXPECT_EQ(dr.numeroOggettiPresi, 2);
  EXPECT_EQ(dr.listaOggettiPresi.size(), 2u);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(dr.numeroOggettiPresi, 1);
  // Of these two fingers one holds a body and the other was refused, so the count drops from 1 to
  // 0 and not to -1.
  h.FingerUp(2);
  h.FingerUp(3);
  h.Step();
  EXPECT_EQ(dr.numeroOggettiPresi, 0);
}
