// Shakes: impulses that fade and add up, volumes by distance, the volume list's upkeep, the
// return to rest, and the game clock.
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Comportamenti/VolumeShaker.h"

#include "ComportamentiTestUtil.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"

namespace comportamentitest {
namespace {

// Places the object before adding the component, so the Shaker starts out on an object that
// already stands at its rest position. The default rest is away from the origin, so a shake
// centred on zero rather than on the rest position would fail the distance checks.
Shaker& NuovoShaker(Vector3 riposo = {1, 2, 3}) {
  auto* g = GameObject::Create("Shaker");
  g->transform().SetLocalPosition(riposo);
  return g->AddComponent<Shaker>();
}

// With no impulse, no constant intensity and no volumes, half a second of frames must leave both
// the position and the intensity untouched.
TEST(Shaker, SenzaSorgentiStaFermo) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  h.Step(30);
  ExpectVicino(s.transform().localPosition(), {1, 2, 3}, 1e-6f);
  EXPECT_FLOAT_EQ(s.intensita, 0);
}

// One impulse of 0.5 over 0.15 s: steps up to 0.5 from rest at first, fading along the inverse
// logarithmic curve, and nothing once its time has passed.
TEST(Shaker, ImpulsoCheSvanisce) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  h.Step(1);
  s.OneShot(0.5f, 0.15f);
  ASSERT_EQ(s.listaOneShot.size(), 1u);
  // Starts above the impulse's peak of 0.5, so the first pass of the falling check below holds.
  float precedente = 1;
  // Frames last 1/60 s, so 0.15 s is nine of them and the last pass has p = 1. At i = 3, p is 0.05
  // / 0.15 = 1/3 and the expected intensity is (1 - 1/9) * 0.5, about 0.444.
  for (int i = 1; i <= 9; ++i) {
    h.Step(1);
    const float p = std::min(1.0f, i / 60.0f / 0.15f);
    EXPECT_NEAR(s.intensita, (1 - p * p) * 0.5f, 1e-3f) << "frame " << i;
    EXPECT_LE(s.intensita, precedente);
    // The intensity bounds how far the object may stray, and the drawn targets are random, so the
    // test can check a radius around the rest position but no exact place.
    EXPECT_LE(Vector3::Distance(s.transform().localPosition(), {1, 2, 3}), 0.5f + 1e-4f);
    precedente = s.intensita;
  }
  // Two frames past the end, so rounding in the ninth frame cannot decide whether the impulse has
  // already left the list.
  h.Step(2);
  EXPECT_TRUE(s.listaOneShot.empty());
  EXPECT_FLOAT_EQ(s.intensita, 0);
  h.Step(2);  // the last target drawn at intensity 0 is the resting position
  ExpectVicino(s.transform().localPosition(), {1, 2, 3}, 1e-5f);
}

TEST(Shaker, ImpulsiSiSommanoFinoAUno) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  // A flat curve holds an impulse at full strength for its whole life, so the sums don't depend on
  // the time elapsed.
  const Curve piatta = Curve::Constant(0, 1, 1);
  s.OneShot(0.3f, 1.0f, piatta);
  s.OneShot(0.4f, 1.0f, piatta);
  h.Step(1);
  EXPECT_NEAR(s.intensita, 0.7f, 1e-5f);
  // 0.3 + 0.4 + 0.8 would be 1.5, and the total is capped at 1.
  s.OneShot(0.8f, 1.0f, piatta);
  h.Step(1);
  EXPECT_FLOAT_EQ(s.intensita, 1.0f);
}

// When one of several impulses ends the others still count in that frame, each advanced once.
TEST(Shaker, ImpulsoFinitoNonFermaGliAltri) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  const Curve piatta = Curve::Constant(0, 1, 1);
  s.OneShot(0.2f, 0.05f, piatta);
  s.OneShot(0.3f, 1.0f, piatta);
  // Five frames are about 0.083 s: past the first impulse's 0.05 s, far from the second one's 1 s.
  h.Step(5);
  ASSERT_EQ(s.listaOneShot.size(), 1u);
  EXPECT_NEAR(s.intensita, 0.3f, 1e-5f);
  // An entry skipped in the frame of the removal would show 4/60 here, and one advanced twice
  // would show 6/60.
  EXPECT_NEAR(s.listaOneShot[0].GetLifeTime(), 5.0f / 60, 1e-5f);
}

TEST(Shaker, ImpulsoIgnoratoDaInattivoERecordRiusabile) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  // While attivo is false an impulse is dropped, not kept for later: the list is still empty after
  // the call.
  s.attivo = false;
  s.OneShot(0.5f, 0.15f);
  EXPECT_TRUE(s.listaOneShot.empty());
  s.attivo = true;
  OneShotShake record(0.25f, 0.5f, nullptr);  // no curve: fades along LogaritmicaInversa
  // The list holds its own copies. Adding one record twice gives two entries, and the caller's
  // record keeps a life time of 0, so it can be used again.
  s.OneShot(record);
  s.OneShot(record);
  ASSERT_EQ(s.listaOneShot.size(), 2u);
  ASSERT_TRUE(s.listaOneShot[0].curva);
  // The inverse logarithmic curve is 1 - p * p, which gives 0.75 at the halfway point.
  EXPECT_NEAR(s.listaOneShot[0].curva->Evaluate(0.5f), 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(record.GetLifeTime(), 0);

  OneShotShake copia(s.listaOneShot[0]);  // copies the values, shares the curve, starts afresh
  h.Step(3);
  // The source must have aged first, or the check that a copy restarts from 0 would prove nothing.
  EXPECT_GT(s.listaOneShot[0].GetLifeTime(), 0);
  EXPECT_FLOAT_EQ(OneShotShake(s.listaOneShot[0]).GetLifeTime(), 0);
  EXPECT_EQ(copia.curva.get(), s.listaOneShot[0].curva.get());
}

TEST(VolumeShaker, IntensitaPerDistanza) {
  TestHarness h;
  auto& v = GameObject::Create("Volume")->AddComponent<VolumeShaker>();
  struct Caso {
    float distanza, attesa;
  };
  // The table relies on the defaults of a new volume: 0.5 at the centre, and a reach of 10, so a
  // distance of 5 reads the falloff curve at 0.5. At the edge and beyond it the result is 0.
  const Caso casi[] = {{0, 0.5f}, {5, v.curvaFalloff.Evaluate(0.5f) * 0.5f}, {10, 0}, {12, 0}};
  for (const Caso& c : casi) EXPECT_NEAR(v.IntensitaIn({c.distanza, 0, 0}), c.attesa, 1e-5f) << c.distanza;
  // The row for distance 5 takes its expected value from the volume's own curve, so a flat curve
  // would pass it too. These two checks demand a value strictly between the edge and the centre.
  EXPECT_GT(v.IntensitaIn({5, 0, 0}), 0);
  EXPECT_LT(v.IntensitaIn({5, 0, 0}), 0.5f);
}

TEST(Shaker, VolumiSommatiESaltati) {
  TestHarness h;
  Shaker& s = NuovoShaker({0, 0, 0});
  s.usaVolumi = true;
  auto& pieno = GameObject::Create("Centro")->AddComponent<VolumeShaker>();
  auto& spento = GameObject::Create("Spento")->AddComponent<VolumeShaker>();
  auto& disattivo = GameObject::Create("Disattivo")->AddComponent<VolumeShaker>();
  auto& lontano = GameObject::Create("Lontano")->AddComponent<VolumeShaker>();
  spento.SetEnabled(false);
  disattivo.attivo = false;
  lontano.transform().SetPosition({20, 0, 0});
  // Only the first entry counts. The others are a disabled component, one with attivo off, one 20
  // away and so out of reach, and a null, which the shaker must step over.
  s.listaVolumi = {&pieno, &spento, &disattivo, &lontano, nullptr};
  s.usaCostante = true;
  s.intensitaCostante = 0.1f;
  h.Step(1);
  // 0.5 from the volume around the shaker plus the constant 0.1.
  EXPECT_NEAR(s.intensita, 0.6f, 1e-5f);
  // Switching off the volume's object has the same effect as disabling the component, even though
  // it stays in the list: only the constant 0.1 remains.
  pieno.gameObject().SetActive(false);
  h.Step(1);
  EXPECT_NEAR(s.intensita, 0.1f, 1e-5f);
}

TEST(Shaker, RicercaEObserver) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  auto& a = GameObject::Create("A")->AddComponent<VolumeShaker>();
  auto& b = GameObject::Create("B")->AddComponent<VolumeShaker>();
  b.gameObject().SetActive(false);

  s.prendiAncheVolumiInattivi = true;
  s.CercaVolumi();
  EXPECT_EQ(s.listaVolumi.size(), 2u);
  s.prendiAncheVolumiInattivi = false;
  // A new search replaces the earlier result instead of adding to it, so the inactive volume found
  // before is gone.
  s.CercaVolumi();
  ASSERT_EQ(s.listaVolumi.size(), 1u);
  EXPECT_EQ(s.listaVolumi[0].get(), &a);

  s.listaVolumi.clear();
  s.metodoRicercaVolumi = Shaker::TipoRicercaVolumi::Manuale;
  a.RegistraVolume();
  EXPECT_TRUE(s.listaVolumi.empty());  // registration counts only in Observer mode
  s.metodoRicercaVolumi = Shaker::TipoRicercaVolumi::Observer;
  a.RegistraVolume();
  // Registering the same volume again must not add a second entry, which would count its intensity
  // twice.
  a.RegistraVolume();
  EXPECT_EQ(s.listaVolumi.size(), 1u);
  b.RegistraVolume();  // a shaker hears inactive volumes too
  EXPECT_EQ(s.listaVolumi.size(), 2u);
  a.UnregistraVolume();
  ASSERT_EQ(s.listaVolumi.size(), 1u);
  EXPECT_EQ(s.listaVolumi[0].get(), &b);
}

TEST(Shaker, VolumeSiAnnunciaDaSolo) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  s.metodoRicercaVolumi = Shaker::TipoRicercaVolumi::Observer;
  auto* g = GameObject::Create("Volume");
  // The object stays inactive until the notification settings are in place, so the first OnEnable
  // already sees them. No frame runs in this test: the list changes within the SetActive calls.
  g->SetActive(false);
  auto& v = g->AddComponent<VolumeShaker>();
  v.mandaEventiObserver = true;
  v.notificaRegister = VolumeShaker::TipoNotificaRegister::OnEnable;
  v.notificaUnregister = VolumeShaker::TipoNotificaUnregister::OnDisable;
  g->SetActive(true);
  EXPECT_EQ(s.listaVolumi.size(), 1u);
  g->SetActive(false);
  EXPECT_TRUE(s.listaVolumi.empty());
}

TEST(Shaker, ContinuaCercaUnaVoltaAlSecondo) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  s.usaVolumi = true;
  s.metodoRicercaVolumi = Shaker::TipoRicercaVolumi::Continua;
  // Spends the first search on a scene without volumes, so the one created next has to wait for
  // the following search.
  h.Step(1);
  GameObject::Create("Nuovo")->AddComponent<VolumeShaker>();
  h.Step(30);
  EXPECT_TRUE(s.listaVolumi.empty());
  // 30 frames are half a second, too early for another search; 70 frames are about 1.17 s, enough
  // for one.
  h.Step(40);
  EXPECT_EQ(s.listaVolumi.size(), 1u);
}

TEST(Shaker, DisattivaTornaARiposoEAttivaRiparteDaDoveE) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  s.usaCostante = true;
  s.intensitaCostante = 1;
  h.Step(10);
  EXPECT_GT(Vector3::Distance(s.transform().localPosition(), {1, 2, 3}), 0.0f);
  // Set before Disattiva so that the return takes 0.2 s, or 12 frames. The checks fall after 6
  // frames and after 14.
  s.tempoMovimento = 0.2f;
  const float lontano = Vector3::Distance(s.transform().localPosition(), {1, 2, 3});
  s.Disattiva();
  h.Step(6);  // halfway through the return
  const float meta = Vector3::Distance(s.transform().localPosition(), {1, 2, 3});
  EXPECT_GT(meta, 0.0f);
  EXPECT_LT(meta, lontano);
  h.Step(8);
  ExpectVicino(s.transform().localPosition(), {1, 2, 3}, 1e-4f);

  // Moves the object by hand: the rest position must remain {1, 2, 3} and not be taken again from
  // here when the shaker is activated.
  s.transform().SetLocalPosition({5, 5, 5});
  s.intensitaCostante = 0;
  s.Attiva();
  // Shorter than one frame of about 0.0167 s, so a movement completes within a single step. With
  // intensity 0 the target is the rest position itself.
  s.tempoMovimento = 0.01f;
  h.Step(1);  // from where it is toward a target drawn around the resting position
  h.Step(1);
  ExpectVicino(s.transform().localPosition(), {1, 2, 3}, 1e-4f);
}

TEST(Shaker, FermoConTimeScaleZero) {
  TestHarness h;
  Shaker& s = NuovoShaker();
  s.OneShot(0.5f, 0.15f);
  h.Step(2);
  const Vector3 prima = s.transform().localPosition();
  const float vita = s.listaOneShot[0].GetLifeTime();
  Time::SetTimeScale(0);
  // Half a second of frames would outlast the 0.15 s impulse if it ran on real time, and the entry
  // read below would be gone.
  h.Step(30);
  ExpectVicino(s.transform().localPosition(), prima, 1e-6f);
  EXPECT_FLOAT_EQ(s.listaOneShot[0].GetLifeTime(), vita);
}

TEST(Shaker, ElementoInterfacciaUsaLaPosizioneAncorata) {
  TestHarness h;
  auto* ui = GameObject::CreateUI("Pannello");
  auto* rt = static_cast<RectTransform*>(&ui->transform());
  rt->SetAnchoredPosition({50, 60});
  auto& s = ui->AddComponent<Shaker>();
  ExpectVicino(s.posizioneIniziale(), {50, 60, 0});
  // With intensity 1, the modifier limits the offset to 10 units on the canvas plane, the radius
  // checked below.
  s.modificatoreIntensita = {10, 10, 0};
  s.OneShot(1, 0.1f, Curve::Constant(0, 1, 1));
  h.Step(2);
  const Vector2 a = rt->anchoredPosition();
  EXPECT_LE(Vector2::Distance(a, {50, 60}), 10.0f + 1e-3f);
  s.tempoMovimento = 0.1f;
  s.Disattiva();
  // Ten frames are about 0.167 s, longer than the 0.1 s return.
  h.Step(10);
  EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 60, 1e-3f);
}

TEST(Shaker, ResetSuUnaTelecamera) {
  TestHarness h;
  auto* g = GameObject::Create("Camera");
  g->AddComponent<Camera>();
  // The camera is already on the object when Reset looks for one, and the warning is logged within
  // that call.
  g->AddComponent<Shaker>().Reset();
  EXPECT_TRUE(h.HasLog(LogType::Warning,
                       "CAMERA SHAKER: Non attaccarmi direttamente ad una telecamera! Attaccala a un parent apposito!"));
}

}  // namespace
}  // namespace comportamentitest
