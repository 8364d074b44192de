// Screen layout: anchoring to the view's edges, backdrop and camera fitting at several screen
// shapes, scaling by height, and the platform switches (the desktop build answers Android).
#include "toolkit/Comportamenti/LayoutSchermo.h"

#include "ComportamentiTestUtil.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace comportamentitest {
namespace {

// Builds the camera at x and y 0, so with orthographicSize 5 the view's top and bottom edges lie
// at y 5 and -5. AncoraAiBordi is given no camera in these tests, so the tagged object has to
// exist before the anchored one is activated. Passing false gives a perspective camera, for which
// fieldOfView counts instead.
Camera& NuovaCamera(bool ortografica = true) {
  auto* g = GameObject::Create("Main Camera");
  g->tag = "MainCamera";
  g->transform().SetPosition({0, 0, -10});
  auto& c = g->AddComponent<Camera>();
  c.orthographic = ortografica;
  c.orthographicSize = 5;
  return c;
}

// Changes the screen size only; the other harness options keep their defaults, frame length
// included.
HarnessOptions Schermo(int w, int h) {
  HarnessOptions o;
  o.screenWidth = w;
  o.screenHeight = h;
  return o;
}

// Anchoring on an orthographic camera of size 5 at two screen shapes: the half width is
// 5 x aspect; the depth stays, the offset is added.
TEST(AncoraAiBordi, FormuleADueSchermi) {
  struct Caso {
    int w, h;
    bool up, down, right, left;
    // On an axis with no flag set, this is the starting coordinate, 1.
    Vector3 atteso;  // before the offset
  };
  // The two half widths come to 2.8125 in portrait and about 8.889 in landscape, while the half
  // height is 5 in both.
  const float mezzaLarghezzaPortrait = 5 * 720.0f / 1280.0f, mezzaLarghezzaLandscape = 5 * 1280.0f / 720.0f;
  const Caso casi[] = {
      {720, 1280, true, false, false, true, {-mezzaLarghezzaPortrait, 5, 0}},
      {1280, 720, true, false, false, true, {-mezzaLarghezzaLandscape, 5, 0}},
      {720, 1280, false, true, true, false, {mezzaLarghezzaPortrait, -5, 0}},
      {1280, 720, false, true, true, false, {mezzaLarghezzaLandscape, -5, 0}},
      {720, 1280, true, true, true, true, {-mezzaLarghezzaPortrait, -5, 0}},  // left and down win
      {1280, 720, false, false, true, false, {mezzaLarghezzaLandscape, 1, 0}},  // y stays
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " up " << c.up << " down " << c.down << " right "
                                    << c.right << " left " << c.left);
    TestHarness h(Schermo(c.w, c.h));
    NuovaCamera();
    auto* g = GameObject::Create("Pulsante");
    // Kept inactive while the flags and offset are filled in, because placement happens on
    // activation and would otherwise read the defaults.
    g->SetActive(false);
    g->transform().SetPosition({1, 1, 0});
    auto& a = g->AddComponent<AncoraAiBordi>();
    a.up = c.up;
    a.down = c.down;
    a.right = c.right;
    a.left = c.left;
    a.offset = {0.5f, -0.5f, 0};
    g->SetActive(true);  // placed at creation
    // No frame is stepped before this check. For the first row the result is (-2.8125 + 0.5, 5 -
    // 0.5, 0) = (-2.3125, 4.5, 0). In the last row y has no anchor but still takes the offset, so
    // it goes from 1 to 0.5.
    ExpectVicino(g->transform().position(), c.atteso + a.offset, 1e-3f);
  }
}

// Tells listeners bound through LegaAutore apart from those added with AddListener: the callback
// is raised only if at least one of the first kind exists, and then it reaches both kinds.
TEST(AncoraAiBordi, OffsetSeguitoOgniFrameECallbackSoloSeAutoriale) {
  TestHarness h;
  NuovaCamera();
  RegistroComportamenti* r = NuovoRegistro();
  int codice = 0;
  auto* g = GameObject::Create("Pulsante");
  g->SetActive(false);
  auto& a = g->AddComponent<AncoraAiBordi>();
  a.up = true;
  a.onUpdate = true;
  // This bound listener is what lets the lambda on the next line run as well.
  LegaAutore(a.callbackPosizionato, r, "NotaOggetto", true);
  a.callbackPosizionato.AddListener([&](Transform*) { ++codice; });
  g->SetActive(true);
  EXPECT_EQ(r->chiamate, 1);
  ASSERT_EQ(r->oggetti.size(), 1u);
  EXPECT_EQ(r->oggetti[0], g->transform().id());
  EXPECT_EQ(codice, 1);

  // With onUpdate set, the next frame anchors again with the new offset: the top edge at 5, minus
  // 1, gives 4.
  a.offset = {0, -1, 0};
  h.Step(1);
  EXPECT_NEAR(g->transform().position().y, 4, 1e-3f);

  auto* senza = GameObject::Create("SenzaAscoltatori");
  // Same setup without a bound listener. The final count of 1 also shows that the re-anchoring
  // during the step above did not raise the first object's callback again.
  senza->SetActive(false);
  auto& b = senza->AddComponent<AncoraAiBordi>();
  b.callbackPosizionato.AddListener([&](Transform*) { ++codice; });
  senza->SetActive(true);
  EXPECT_EQ(codice, 1);  // only code listened: not raised
}

// The backdrop is a child of a perspective camera, so its expected position and scale are local to
// the camera.
TEST(AspectRatioScala, RiempieLaVistaEAggiornaSoloAlCambio) {
  struct Caso {
    int w, h;
    bool quadrato;
  };
  const Caso casi[] = {{720, 1280, false}, {1280, 720, false}, {720, 1280, true}, {1280, 720, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " quadrato " << c.quadrato);
    TestHarness h(Schermo(c.w, c.h));
    Camera& cam = NuovaCamera(false);
    cam.fieldOfView = 60;
    cam.nearClipPlane = 0.3f;
    auto* g = GameObject::Create("Sfondo", &cam.transform());
    auto& s = g->AddComponent<AspectRatioScala>();
    s.telecamera = &cam;
    s.rapportoQuadrato = c.quadrato;
    h.Step(1);
    const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
    // Half the view's height at the backdrop's distance, which is the near plane 0.3 plus 0.001 so
    // that it is not clipped. With a 60 degree field of view this is 0.301 x tan(30), about 0.174.
    const float meta = 0.301f * std::tan(30 * Math::Deg2Rad);
    ExpectVicino(g->transform().localPosition(), {0, 0, 0.301f}, 1e-5f);
    if (c.quadrato) {
      // A square backdrop has to cover the longer side. At 1280x720 the aspect is 1.778, so all
      // axes take about 0.309; in portrait the height is the longer side and 0.174 is enough.
      const float u = aspect >= 1 ? meta * aspect : meta;
      ExpectVicino(g->transform().localScale(), {u, u, u}, 1e-5f);
    } else {
      ExpectVicino(g->transform().localScale(), {meta * aspect, meta, meta}, 1e-5f);
    }
    // A marker scale that no computation here would produce: if it survives two frames, the
    // component did not write the scale again.
    g->transform().SetLocalScale({9, 9, 9});
    h.Step(2);
    ExpectVicino(g->transform().localScale(), {9, 9, 9});  // nothing changed: no recomputation
    // A change in the field of view alone must trigger a new computation, which overwrites the
    // marker.
    cam.fieldOfView = 90;
    h.Step(1);
    const float h45 = 0.301f;  // tan(45) = 1
    // The y scale follows the height, except for a square in landscape, where the width sets every
    // axis.
    EXPECT_NEAR(g->transform().localScale().y, c.quadrato && aspect >= 1 ? h45 * aspect : h45, 1e-5f);
  }
}

// A 2 x 1 sprite: the height rule when the screen is at least as wide as the sprite, else the
// width rule.
TEST(AspectRatioFitter3D, DimensioneOrtograficaPerForma) {
  struct Caso {
    int w, h;
    float attesa;
  };
  // The orthographic size is half the view's height. The width rule divides the sprite's width by
  // the aspect and halves it: 2 / 1.7778 x 0.5 = 0.5625, and 2 / 0.5625 x 0.5 = 1.7778 in
  // portrait. The height rule is half the sprite's height, 0.5. At exactly 2:1 both rules give
  // 0.5, so the boundary has no jump.
  const Caso casi[] = {
      {1920, 1080, (2.0f / 1.0f) / (1920.0f / 1080.0f) * 0.5f},  // 16:9 landscape: about 0.5625
      {1080, 1920, (2.0f / 1.0f) / (1080.0f / 1920.0f) * 0.5f},  // 9:16 portrait: width rule too
      {2520, 1080, 0.5f},                                        // 21:9: height rule
      {2000, 1000, 0.5f},                                        // exactly 2:1
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    TestHarness h(Schermo(c.w, c.h));
    Camera& cam = NuovaCamera();
    auto* g = GameObject::Create("Tavolo");
    auto& sr = g->AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(Texture2D::whiteTexture(), Rect(0, 0, 200, 100));
    auto& f = g->AddComponent<AspectRatioFitter3D>();
    f.quadratoDaTenereNellaVista = &sr;
    f.telecamera = &cam;
    h.Step(1);
    EXPECT_NEAR(cam.orthographicSize, c.attesa, 1e-4f);
    // Ties the formula in the 1920 row to a literal value; the other rows have no separate
    // literal.
    EXPECT_NEAR(c.attesa, c.w == 1920 ? 0.5625f : c.attesa, 1e-4f);
  }
}

TEST(ScalaInBaseAdAltezza, IntervalloPredefinito) {
  TestHarness h;
  RegistroComportamenti* r = NuovoRegistro();
  auto* g = GameObject::Create("Nuvola");
  auto& s = g->AddComponent<ScalaInBaseAdAltezza>();
  // The added element carries usable defaults: heights 0 to 10 map linearly to scales 1 to 2, so
  // height 5 gives 1.5.
  s.AggiungiElemento();
  LegaAutore(s.intervalli[0].eventoOnUpdate, r, "NotaFloat", true);
  struct Caso {
    float y, scala;
  };
  // The order matters. Height 11 comes after 10 and -3 after 11, and both keep the scale of 2 left
  // by the last height inside the interval, so -3 does not fall back to 1.
  for (const Caso& c : {Caso{0, 1}, Caso{5, 1.5f}, Caso{10, 2}, Caso{11, 2}, Caso{-3, 2}}) {
    g->transform().SetPosition({0, c.y, 0});
    h.Step(1);
    ExpectVicino(g->transform().localScale(), {c.scala, c.scala, c.scala}, 1e-5f);
  }
  ASSERT_EQ(r->valori.size(), 3u);  // outside every interval nothing is raised
  // The event carries the fraction of the interval covered, not the scale: height 5 sends 0.5
  // while the scale is 1.5.
  EXPECT_NEAR(r->valori[0], 0, 1e-6f);
  EXPECT_NEAR(r->valori[1], 0.5f, 1e-6f);
  EXPECT_NEAR(r->valori[2], 1, 1e-6f);
}

// Position x = 2 lies in both intervals. In the first it is halfway between 0 and 4, giving 1.5;
// in the second it is at coordinataA, giving scalaA, which is 7.
TEST(ScalaInBaseAdAltezza, IntervalliRovesciatiESovrapposti) {
  TestHarness h;
  auto* g = GameObject::Create("Nuvola");
  g->transform().SetPosition({2, 0, 0});
  auto& s = g->AddComponent<ScalaInBaseAdAltezza>();
  s.asse = Asse::X;
  s.AggiungiElemento();
  s.intervalli[0].coordinataA = 4;  // bounds in either order
  s.intervalli[0].coordinataB = 0;
  s.AggiungiElemento();
  s.intervalli[1].coordinataA = 2;
  s.intervalli[1].coordinataB = 3;
  s.intervalli[1].scalaA = 7;
  h.Step(1);
  ExpectVicino(g->transform().localScale(), {7, 7, 7}, 1e-5f);  // the last interval sets it
  // With the second interval gone, the reversed one alone decides the scale.
  s.intervalli.pop_back();
  h.Step(1);
  ExpectVicino(g->transform().localScale(), {1.5f, 1.5f, 1.5f}, 1e-5f);
}

// The desktop build answers as the Android build would, so the switches show what a phone shows.
TEST(Piattaforma, InterruttoriComeSuAndroid) {
  // Rows with predefinito set leave the component's own platform in place; there piattaforma
  // repeats that default and serves only the failure message.
  struct Caso {
    bool attiva;  // AttivaSePlatform, else DisattivaSePlatform
    bool predefinito;
    RuntimePlatform piattaforma;
    bool restaAttivo;
  };
  const Caso casi[] = {
      {true, false, RuntimePlatform::Android, true},
      {true, true, RuntimePlatform::OSXEditor, false},  // default: the desktop editor
      {true, false, RuntimePlatform::IPhonePlayer, false},
      {false, false, RuntimePlatform::Android, false},
      {false, true, RuntimePlatform::IPhonePlayer, true},  // default: the iPhone
      {false, false, RuntimePlatform::LinuxPlayer, true},
  };
  // The expectations rest on this answer: AttivaSePlatform keeps its object active only when set
  // to Android, and DisattivaSePlatform turns its object off only when set to Android.
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  for (const Caso& c : casi) {
    TestHarness h;
    auto* g = GameObject::Create("Oggetto");
    if (c.attiva) {
      auto& a = g->AddComponent<AttivaSePlatform>();
      EXPECT_EQ(a.attivaSe, RuntimePlatform::OSXEditor);
      // Set after AddComponent on an active object yet still honoured, because the switch acts
      // during the first frame and not when the component is added.
      if (!c.predefinito) a.attivaSe = c.piattaforma;
    } else {
      auto& d = g->AddComponent<DisattivaSePlatform>();
      EXPECT_EQ(d.disattivaSe, RuntimePlatform::IPhonePlayer);
      if (!c.predefinito) d.disattivaSe = c.piattaforma;
    }
    h.Step(1);
    EXPECT_EQ(g->activeSelf(), c.restaAttivo) << (c.attiva ? "Attiva" : "Disattiva") << " " << static_cast<int>(c.piattaforma);
  }
}

}  // namespace
}  // namespace comportamentitest
