// Colours and materials, the graphic element over each kind of graphic, and colour and opacity
// tweens on them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "PeltoFramework/Tween/ElementoGrafico.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "PeltoFramework/Tween/PeltoTween.h"

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Material;

namespace {

// Every test gets its own fixture object, so each starts with a fresh engine and no objects left
// from another test. Tests keep references to components that live in that engine, so none of them
// may be used after h is gone.
class GraficaTest : public ::testing::Test {
 protected:
  GraficaTest() {
    engine::HarnessOptions o;
    // A quarter of a second is exact in binary, so progress fractions carry no rounding of their
    // own. A 0.5 s tween is at 0.25 / 0.5 = 0.5 after one frame and at 1 after two; a third frame
    // is needed for it to complete and leave the engine.
    o.frameSeconds = 0.25;
    o.echoLog = false;
    h = std::make_unique<engine::TestHarness>(o);
  }
  void Frame(int n = 1) { h->Step(n); }
  static GameObject* Oggetto(const char* nome = "oggetto") { return GameObject::Create(nome); }

  static std::shared_ptr<Material> Materiale(const char* shader, Color c) {
    auto m = std::make_shared<Material>(shader);
    // Only "_Color" is set, so the shader passed in must have a property of that name for the
    // tests that read it back.
    m->SetColor("_Color", c);
    return m;
  }
  // A mesh renderer with one shared material per colour.
  static engine::MeshRenderer& Mesh(GameObject* go, std::vector<Color> colori) {
    auto& r = go->AddComponent<engine::MeshRenderer>();
    std::vector<std::shared_ptr<Material>> m;
    // Materials are pushed in the order of the colours, so index i in the renderer's material list
    // corresponds to colori[i]. The tests on several materials rely on this.
    for (const Color& c : colori) m.push_back(Materiale("Unlit", c));
    r.SetSharedMaterials(m);
    return r;
  }

  // Oggetto, Materiale and Mesh do not go through this pointer, yet the objects they make need a
  // running engine. Building it in the constructor puts it in place before a test body runs.
  std::unique_ptr<engine::TestHarness> h;
};

// Compares channel by channel with EXPECT_NEAR, which does not stop the test, so one failure
// reports all the channels that differ.
void ExpectColor(const Color& a, const Color& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace

// ---- colours and materials ----

TEST_F(GraficaTest, MaterialColourReadsTheFirstListedPropertyAndWritesEveryOne) {
  Material m("Particles");  // _TintColor and _Color
  // The two properties get different colours so that the read below shows which one was chosen.
  // With equal colours the order of the property list could change unnoticed.
  m.SetColor("_TintColor", Color(0, 0, 1, 1));
  m.SetColor("_Color", Color(0, 1, 0, 1));
  ExpectColor(PeltoFramework::GetColore(&m), Color(0, 1, 0, 1));  // "_Color" is listed before "_TintColor"
  ExpectColor(PeltoFramework::GetColore(&m, "_TintColor"), Color(0, 0, 1, 1));
  PeltoFramework::SetColore(&m, Color(1, 0, 0, 1));
  ExpectColor(m.GetColor("_Color"), Color(1, 0, 0, 1));
  ExpectColor(m.GetColor("_TintColor"), Color(1, 0, 0, 1));
  EXPECT_FALSE(m.HasColor("_BaseColor"));  // only the properties it has

  // Without a name the opacity goes to both properties and leaves red, green and blue alone.
  // Naming "_Color" afterwards changes that one to 0.5, which is why the unnamed read gives 0.5
  // while "_TintColor" still has 0.25.
  PeltoFramework::SetAlpha(&m, 0.25f);
  ExpectColor(m.GetColor("_TintColor"), Color(1, 0, 0, 0.25f));
  PeltoFramework::SetAlpha(&m, 0.5f, "_Color");
  EXPECT_FLOAT_EQ(PeltoFramework::GetAlpha(&m), 0.5f);
  EXPECT_FLOAT_EQ(PeltoFramework::GetAlpha(&m, "_TintColor"), 0.25f);
}

TEST_F(GraficaTest, AMissingNamedPropertyChangesNothingAndReadsWhite) {
  Material m("Unlit");
  // 0.2 in every channel is far from white and from opacity 1, so the values read below can come
  // only from the fallback and not from the real "_Color".
  m.SetColor("_Color", Color(0.2f, 0.2f, 0.2f, 0.2f));
  PeltoFramework::SetColore(&m, Color(1, 0, 0, 1), "_Colore");
  PeltoFramework::SetAlpha(&m, 0.9f, "_Colore");
  // Writing to an unknown name must not add the property to the material.
  EXPECT_FALSE(m.HasColor("_Colore"));
  ExpectColor(PeltoFramework::GetColore(&m, "_Colore"), Color::white());
  EXPECT_FLOAT_EQ(PeltoFramework::GetAlpha(&m, "_Colore"), 1.0f);
  EXPECT_TRUE(h->HasLog(engine::LogType::Warning, "GetAlpha: Non trovo proprietà sul material: _Colore"));
  // The cast selects the Material overload: GetAlpha also takes a Renderer pointer, and a bare
  // nullptr would not say which is meant. A null material reads as fully opaque, like a missing
  // property.
  EXPECT_FLOAT_EQ(PeltoFramework::GetAlpha(static_cast<Material*>(nullptr)), 1.0f);
  EXPECT_TRUE(h->HasLog(engine::LogType::Warning, "GetAlpha: Non trovo proprietà sul material"));
}

TEST_F(GraficaTest, RendererColourUsesOwnCopiesOrTheSharedMaterials) {
  // One material in two renderers is what separates the two modes: a write to an own copy leaves
  // the other renderer white, while a write to the shared material is visible through condiviso
  // itself.
  auto condiviso = Materiale("Unlit", Color(1, 1, 1, 1));
  auto& a = Oggetto()->AddComponent<engine::MeshRenderer>();
  auto& b = Oggetto()->AddComponent<engine::MeshRenderer>();
  a.SetSharedMaterial(condiviso);
  b.SetSharedMaterial(condiviso);
  PeltoFramework::SetColore(&a, Color(1, 0, 0, 1));  // own copy
  ExpectColor(a.material()->GetColor("_Color"), Color(1, 0, 0, 1));
  ExpectColor(condiviso->GetColor("_Color"), Color(1, 1, 1, 1));
  ExpectColor(b.sharedMaterial()->GetColor("_Color"), Color(1, 1, 1, 1));
  // The false argument asks for the shared material; the call on a above left it out and got an
  // own copy.
  PeltoFramework::SetAlpha(&b, 0.5f, false);  // the shared one: every renderer that uses it
  EXPECT_FLOAT_EQ(condiviso->GetColor("_Color").a, 0.5f);

  auto& tre = Mesh(Oggetto(), {Color(1, 0, 0, 0.1f), Color(0, 1, 0, 0.2f), Color(0, 0, 1, 0.3f)});
  auto colori = PeltoFramework::GetColori(&tre);
  ASSERT_EQ(colori.size(), 3u);
  ExpectColor(colori[1], Color(0, 1, 0, 0.2f));
  // For a renderer the result is a list with one opacity per material, in material order. Exact
  // comparison is fine because the values are stored and read back without arithmetic. The cast
  // picks the Renderer overload.
  EXPECT_EQ(PeltoFramework::GetAlpha(static_cast<engine::Renderer*>(&tre)), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST_F(GraficaTest, AlphaOfSpritesGraphicsTextsAndGroups) {
  auto& s = Oggetto()->AddComponent<engine::SpriteRenderer>();
  s.color = Color(1, 0, 0, 1);
  // SetAlpha replaces the opacity and keeps the red; SetColore further down replaces all four
  // channels, which brings the opacity back from 0.5 to 1.
  PeltoFramework::SetAlpha(&s, 0.5f);
  ExpectColor(s.color, Color(1, 0, 0, 0.5f));
  PeltoFramework::SetColore(&s, Color(0, 1, 0, 1));
  ExpectColor(s.color, Color(0, 1, 0, 1));
  auto& img = GameObject::CreateUI("img")->AddComponent<engine::Image>();
  img.color = Color(0, 0, 1, 1);
  PeltoFramework::SetAlpha(static_cast<engine::Graphic*>(&img), 0.25f);
  ExpectColor(img.color, Color(0, 0, 1, 0.25f));
  auto& t = Oggetto()->AddComponent<engine::TextMesh>();
  PeltoFramework::SetAlpha(&t, 0.75f);
  EXPECT_FLOAT_EQ(t.color.a, 0.75f);
  auto& g = Oggetto()->AddComponent<engine::CanvasGroup>();
  PeltoFramework::SetAlpha(&g, 0.1f);
  EXPECT_FLOAT_EQ(g.alpha, 0.1f);
  // This overload works on a colour value and hands back the changed colour, so the caller must
  // use the result.
  ExpectColor(PeltoFramework::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.4f), Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(ColoriAritmetica, CompareBrightenAndConvert) {
  // One comparison per row: two colours, the allowed difference per channel, whether opacity
  // counts, and the expected answer. The first two rows differ only in ancheAlfa and so show that
  // opacity is ignored unless asked for.
  struct Caso {
    Color a, b;
    float tolleranza;
    bool ancheAlfa, atteso;
  };
  const Caso casi[] = {
      {{1, 0, 0, 1}, {1, 0, 0, 0}, 0, false, true},
      {{1, 0, 0, 1}, {1, 0, 0, 0}, 0, true, false},
      {{0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.4f, 0.5f, 1}, 0.1f, true, true},  // the bound is included
      {{0.5f, 0.5f, 0.5f, 1}, {0.62f, 0.5f, 0.5f, 1}, 0.1f, false, false},
      {{0, 0, 0, 0.5f}, {0, 0, 0, 0.7f}, 0.1f, true, false},
  };
  // In float, 0.6 - 0.5 is not exactly 0.1, so the small slack keeps rounding from deciding the
  // row that sits on the bound. The row with a difference of 0.12 stays well outside it.
  for (const Caso& c : casi)
    EXPECT_EQ(PeltoFramework::IsUguale(c.a, c.b, c.tolleranza + 1e-6f, c.ancheAlfa), c.atteso)
        << c.a.r << "," << c.b.r << " tol " << c.tolleranza;

  // The factor multiplies red, green and blue, 0.5 * 2 = 1, and leaves the opacity at 0.5.
  ExpectColor(PeltoFramework::CambiaLuminosita(Color(0.5f, 0.5f, 0.5f, 0.5f), 2), Color(1, 1, 1, 0.5f));
  // Conversion rounds to the nearest byte and limits to 0..255: 0.5 * 255 = 127.5 becomes 128, and
  // an opacity of 2 becomes 255. The next line covers the other end, where -1 and NaN both become
  // 0.
  EXPECT_EQ(PeltoFramework::ToColor32(Color(1, 0.5f, 0, 2)), Color32(255, 128, 0, 255));
  EXPECT_EQ(PeltoFramework::ToColor32(Color(-1, 0, 1, std::nanf(""))), Color32(0, 0, 255, 0));
  // Bytes must survive the trip to float and back. Red and green run through all 256 values in
  // opposite directions, so a conversion that truncated instead of rounding would show up as an
  // error of one at some v.
  for (int v = 0; v < 256; ++v) {
    const Color32 c(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), 7);
    EXPECT_EQ(PeltoFramework::ToColor32(PeltoFramework::ToColor(c)), c) << v;
  }
}

// ---- ElementoGrafico ----

TEST_F(GraficaTest, ElementHoldsOneGraphicByPriority) {
  // The flags say which components the object receives, and atteso names the one field of the
  // element that must be set afterwards.
  struct Caso {
    const char* nome;
    bool gruppo, immagine, sprite, testo, mesh;
    const char* atteso;
  };
  // The first two rows carry two components each and so fix the priority: a group wins over an
  // image, and an image wins over a sprite. The others check that each remaining kind is found
  // when it is alone.
  const Caso casi[] = {
      {"gruppo e immagine", true, true, false, false, false, "canvasGroup"},
      {"immagine e sprite", false, true, true, false, false, "graphic"},
      {"sprite", false, false, true, false, false, "spriteRenderer"},
      {"testo 3D", false, false, false, true, false, "textMesh"},
      {"mesh", false, false, false, false, true, "renderer"},
  };
  for (const Caso& c : casi) {
    GameObject* go = GameObject::CreateUI(c.nome);
    if (c.gruppo) go->AddComponent<engine::CanvasGroup>();
    if (c.immagine) go->AddComponent<engine::Image>();
    if (c.sprite) go->AddComponent<engine::SpriteRenderer>();
    if (c.testo) go->AddComponent<engine::TextMesh>();
    if (c.mesh) Mesh(go, {Color::white()});
    ElementoGrafico e(go);
    const auto& k = e.componenti;
    // The chain stops at the first field that is set, so by itself it would hide a second one. The
    // count below closes that gap: each !! gives 0 or 1, and the sum must be exactly 1.
    const std::string tenuto = k.canvasGroup ? "canvasGroup"
                               : k.graphic ? "graphic"
                               : k.spriteRenderer ? "spriteRenderer"
                               : k.textMesh ? "textMesh"
                               : k.renderer ? "renderer"
                                            : "none";
    EXPECT_EQ(tenuto, c.atteso) << c.nome;
    const int presenti = !!k.canvasGroup + !!k.graphic + !!k.spriteRenderer + !!k.textMesh + !!k.renderer;
    EXPECT_EQ(presenti, 1) << c.nome;
    EXPECT_TRUE(e.IsInizializzata());
    EXPECT_TRUE(e.HasGameObject());
    // The sprite row matters here as well: a sprite renderer is held in its own field and must not
    // be reported as a plain renderer.
    EXPECT_EQ(e.IsRenderer(), std::string(c.atteso) == "renderer") << c.nome;
  }
}

TEST_F(GraficaTest, CanvasGroupElementDrivesOnlyTheGroupOpacity) {
  GameObject* go = GameObject::CreateUI("pannello");
  auto& gruppo = go->AddComponent<engine::CanvasGroup>();
  auto& img = go->AddComponent<engine::Image>();
  gruppo.alpha = 0.8f;
  ElementoGrafico e(go);
  // A group has no colour of its own, so the element reads white with the group's opacity, 0.8
  // here.
  ExpectColor(e.GetColore(), Color(1, 1, 1, 0.8f));
  // Only the 0.5 of this colour has somewhere to go. The image on the same object must stay white,
  // since the element holds the group and not the image.
  e.SetColore(Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(gruppo.alpha, 0.5f);
  ExpectColor(img.color, Color::white());  // nothing turns red
  e.alfa(0.25f);
  EXPECT_FLOAT_EQ(e.alfa(), 0.25f);
  EXPECT_EQ(e.numeroMaterialiApplicati(), 1);
}

TEST_F(GraficaTest, ElementOverEachGraphicKindReadsAndWritesColourAndOpacity) {
  GameObject* ui = GameObject::CreateUI("testo");
  auto& testo = ui->AddComponent<engine::Text>();
  auto& sprite = Oggetto()->AddComponent<engine::SpriteRenderer>();
  auto& mesh3d = Oggetto()->AddComponent<engine::TextMesh>();
  auto& mesh = Mesh(Oggetto(), {Color(1, 1, 1, 1), Color(0, 0, 0, 1), Color(1, 0, 0, 1)});
  std::vector<ElementoGrafico> elementi{ElementoGrafico(static_cast<engine::Graphic*>(&testo)), ElementoGrafico(&sprite),
                                        ElementoGrafico(&mesh3d), ElementoGrafico(static_cast<engine::Renderer*>(&mesh))};
  // The same calls must behave alike on all four kinds. Opacity is written after the colour, so
  // the checks after the loop also prove that SetAlpha kept 0.2, 0.4, 0.6 while changing 0.8 to
  // 0.3.
  for (ElementoGrafico& e : elementi) {
    e.SetColore(Color(0.2f, 0.4f, 0.6f, 0.8f));
    ExpectColor(e.GetColore(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    e.SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(e.GetAlpha(), 0.3f);
  }
  ExpectColor(testo.color, Color(0.2f, 0.4f, 0.6f, 0.3f));
  ExpectColor(sprite.color, Color(0.2f, 0.4f, 0.6f, 0.3f));
  ExpectColor(mesh3d.color, Color(0.2f, 0.4f, 0.6f, 0.3f));
  // The renderer element writes its own material copies; GetColori reads the shared ones.
  EXPECT_EQ(elementi[3].numeroMaterialiApplicati(), 3);
  EXPECT_EQ(elementi[3].GetColori().size(), 3u);
  // materials() gives the renderer's own copies, the ones the element wrote. All three must be at
  // 0.3, not just the first.
  for (const auto& m : mesh.materials()) EXPECT_FLOAT_EQ(m->GetColor("_Color").a, 0.3f);
}

TEST_F(GraficaTest, ElementBuiltOnOneComponentIgnoresTheOthers) {
  GameObject* go = GameObject::CreateUI("misto");
  auto& gruppo = go->AddComponent<engine::CanvasGroup>();
  auto& sprite = go->AddComponent<engine::SpriteRenderer>();
  // Built from the object, the element would take the group, which has priority. Built from the
  // sprite it must write there and leave the group at 1.
  ElementoGrafico e(&sprite);
  e.SetAlpha(0.2f);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.2f);
  EXPECT_FLOAT_EQ(gruppo.alpha, 1.0f);
}

TEST_F(GraficaTest, ObjectWithoutGraphicsWarnsAndFallsBack) {
  GameObject* go = Oggetto();
  go->name = "vuoto";
  ElementoGrafico e(go);
  EXPECT_TRUE(h->HasLog(engine::LogType::Warning, "ELEMENTO GRAFICO: Non trovo un elemento grafico sull'oggetto! vuoto"));
  EXPECT_FALSE(e.IsInizializzata());
  // The element does not keep the object it was given when nothing on it can be coloured, so
  // callers cannot use HasGameObject to learn what was passed in.
  EXPECT_FALSE(e.HasGameObject());
  ExpectColor(e.GetColore(), Color::white());
  EXPECT_FLOAT_EQ(e.GetAlpha(), 1.0f);
  e.SetColore(Color(1, 0, 0, 0));  // nothing to write
  // The warning from the first element is still in the log and would satisfy the search below, so
  // it has to be cleared before the silent form is tried.
  h->ClearLogs();
  ElementoGrafico muto(go, true);
  EXPECT_FALSE(h->HasLog("ELEMENTO GRAFICO"));
}

// ---- colour and opacity tweens on graphics ----

TEST_F(GraficaTest, ColourAndOpacityTweensOverEachGraphicKind) {
  auto& sprite = Oggetto()->AddComponent<engine::SpriteRenderer>();
  auto& img = GameObject::CreateUI("img")->AddComponent<engine::Image>();
  auto& testo = Oggetto()->AddComponent<engine::TextMesh>();
  auto& gruppo = GameObject::CreateUI("gruppo")->AddComponent<engine::CanvasGroup>();
  sprite.color = Color(0, 0, 0, 1);
  // The sprite starts black; the others start from their defaults, white or opacity 1. Halfway
  // gives 0.5 grey, (1, 0.5, 0.5) on the way to red, 0.5 on the way to 0, and 1 - 0.5 * 0.5 = 0.75
  // for the group.
  PeltoTween::Colore(&sprite, Color(1, 1, 1, 1), 0.5f);
  PeltoTween::Colore(static_cast<engine::Graphic*>(&img), Color(1, 0, 0, 1), 0.5f);
  PeltoTween::Alpha(&testo, 0.0f, 0.5f);
  PeltoTween::Alpha(&gruppo, 0.5f, 0.5f);
  Frame();
  ExpectColor(sprite.color, Color(0.5f, 0.5f, 0.5f, 1));
  ExpectColor(img.color, Color(1, 0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(testo.color.a, 0.5f);
  EXPECT_FLOAT_EQ(gruppo.alpha, 0.75f);
  // The first of these frames writes the final values and the second completes the four tweens,
  // which brings the active count to 0.
  Frame(2);
  ExpectColor(sprite.color, Color(1, 1, 1, 1));
  ExpectColor(img.color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(testo.color.a, 0.0f);
  EXPECT_FLOAT_EQ(gruppo.alpha, 0.5f);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, 0);
}

TEST_F(GraficaTest, ObjectFormsPickTheFirstGraphicOfTheObject) {
  GameObject* go = GameObject::CreateUI("bottone");
  go->AddComponent<engine::CanvasGroup>();  // Alpha on an object does not look for groups
  auto& img = go->AddComponent<engine::Image>();
  auto t = PeltoTween::Alpha(go, 0.0f, 0.25f);
  // The element is already there when the factory returns, before any frame. The assertion stops
  // the test here if it is missing, because the next line dereferences it.
  ASSERT_TRUE(t->elementoGrafico);
  EXPECT_TRUE(t->elementoGrafico->componenti.graphic);
  Frame();
  EXPECT_FLOAT_EQ(img.color.a, 0.0f);
  // The fade has written its 0 but is still registered and completes during the next frame. It
  // writes nothing more then, so the opacity of 1 from this colour stands.
  auto c = PeltoTween::Colore(go, Color(0, 1, 0, 1), 0.25f);
  Frame();
  ExpectColor(img.color, Color(0, 1, 0, 1));
}

TEST_F(GraficaTest, RendererMaterialsEachTweenFromTheirOwnStart) {
  GameObject* go = Oggetto();
  auto& mesh = Mesh(go, {Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f)});
  auto& altro = Oggetto()->AddComponent<engine::MeshRenderer>();
  // A second renderer on the same shared materials shows whether the tween on the first one leaks
  // into them.
  altro.SetSharedMaterials(mesh.sharedMaterials());
  PeltoTween::Alpha(static_cast<engine::Renderer*>(&mesh), 0.0f, 0.5f);
  Frame();
  auto propri = mesh.materials();
  // Each material fades from its own start: 1 to 0 and 0.5 to 0 are at 0.5 and 0.25 halfway. A
  // single start for the whole renderer would give equal values.
  EXPECT_FLOAT_EQ(propri[0]->GetColor("_Color").a, 0.5f);
  EXPECT_FLOAT_EQ(propri[1]->GetColor("_Color").a, 0.25f);
  EXPECT_FLOAT_EQ(altro.sharedMaterials()[0]->GetColor("_Color").a, 1.0f);  // own copies only
  Frame(2);
  EXPECT_FLOAT_EQ(propri[1]->GetColor("_Color").a, 0.0f);

  // With the shared materials every renderer that uses them changes.
  PeltoTween::Colore(static_cast<engine::Renderer*>(&altro), Color(0, 1, 0, 1), 0.25f)->SetSharedMaterial();
  // One frame covers the whole 0.25 s, and the second shared material is checked so that a write
  // to the first alone would not pass.
  Frame();
  ExpectColor(altro.sharedMaterials()[1]->GetColor("_Color"), Color(0, 1, 0, 1));
}

TEST_F(GraficaTest, MaterialTweensDriveTheMaterialItself) {
  auto m = Materiale("Unlit", Color(0, 0, 0, 1));
  GameObject* go = Oggetto();
  // The object has no renderer, so the colour can only reach the material directly. The object is
  // what the tween is registered on.
  PeltoTween::Colore(go, m, Color(1, 1, 1, 1), 0.5f);
  Frame();
  ExpectColor(m->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
  // The second frame reaches white and the third completes the tween, so the fade below starts
  // with nothing else writing to the material.
  Frame(2);
  PeltoTween::Alpha(go, m, 0.0f, 0.25f);
  Frame();
  EXPECT_FLOAT_EQ(m->GetColor("_Color").a, 0.0f);
}

TEST_F(GraficaTest, ObjectWithoutGraphicsFadesEveryGraphicBelowIt) {
  GameObject* radice = Oggetto("radice");
  auto& sprite = GameObject::Create("sprite", &radice->transform())->AddComponent<engine::SpriteRenderer>();
  GameObject* spento = GameObject::CreateUI("spento", &radice->transform());
  auto& img = spento->AddComponent<engine::Image>();
  // A start other than 1 shows that each element below the root keeps its own: 0.5 must be at 0.25
  // halfway, while the sprite is at 0.5.
  img.color.a = 0.5f;
  spento->SetActive(false);  // inactive ones count too
  // This one sits two levels down and under an inactive parent, so the search has to go through
  // the whole tree and not just the direct children.
  GameObject* profondo = GameObject::Create("profondo", &spento->transform());
  auto& mesh = Mesh(profondo, {Color(1, 1, 1, 1), Color(1, 1, 1, 0.5f)});
  auto& gruppo = GameObject::CreateUI("gruppo", &radice->transform())->AddComponent<engine::CanvasGroup>();
  auto t = PeltoTween::Alpha(radice, 0.0f, 0.5f);
  EXPECT_TRUE(t->agisceSuiChildren);
  Frame();
  // Sprites are not taken twice (as a sprite and as a renderer): four elements.
  EXPECT_EQ(t->listaElementiGraficiChildren.size(), 4u);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
  EXPECT_FLOAT_EQ(img.color.a, 0.25f);
  EXPECT_FLOAT_EQ(gruppo.alpha, 0.5f);
  auto propri = mesh.materials();
  EXPECT_FLOAT_EQ(propri[0]->GetColor("_Color").a, 0.5f);
  EXPECT_FLOAT_EQ(propri[1]->GetColor("_Color").a, 0.25f);
  // A sprite fades through its own colour. Its shared material must stay at 1, otherwise it would
  // have been handled as a renderer too and faded twice.
  EXPECT_FLOAT_EQ(sprite.sharedMaterial()->GetColor("_Color").a, 1.0f);
  Frame(2);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
  EXPECT_FLOAT_EQ(img.color.a, 0.0f);
  EXPECT_FLOAT_EQ(propri[1]->GetColor("_Color").a, 0.0f);

  // An explicit start sets every element at once.
  PeltoTween::Colore(radice, Color(0, 0, 1, 1), 0.5f)->SetFrom(Color(1, 0, 0, 1));
  Frame();
  // The previous fade left everything transparent, yet both start at opaque red because of
  // SetFrom. Halfway to blue is (0.5, 0, 0.5) with opacity 1.
  ExpectColor(sprite.color, Color(0.5f, 0, 0.5f, 1));
  ExpectColor(img.color, Color(0.5f, 0, 0.5f, 1));
}
