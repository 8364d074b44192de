// Materials: properties and the own-copy rule of renderers.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

// Checks how materials hold named colours and floats, how they load from JSON, and how renderers
// share or copy them. A renderer hands out the material it was given through sharedMaterial(), and
// swaps in a private copy when material() or materials() is first called. Most checks therefore
// compare pointers to tell sharing from copying, and the order of calls matters: asking for
// material() changes what sharedMaterial() returns from then on.
TEST(Materials, PropertiesByName) {
  Material m("Lit");
  EXPECT_TRUE(m.HasProperty("_BaseColor"));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_TintColor"));
  m.SetColor("_TintColor", Color(1, 0, 0, 1));
  EXPECT_TRUE(m.HasColor("_TintColor"));
  EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
  m.SetFloat("_Velocita", 2.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Velocita"), 2.5f);
  EXPECT_FALSE(m.HasColor("_Velocita"));
  // Without a name, SetColor writes the colour that color() reads back; tint() still answers white
  // after it.
  m.SetColor(Color(0, 1, 0, 1));
  EXPECT_EQ(m.color(), Color(0, 1, 0, 1));
  // The tint is the first present of _BaseColor, _Color, _TintColor, _Colore.
  EXPECT_EQ(m.tint(), Color::white());
  // A copy takes the values but gets an id of its own, and later writes to it stay out of the
  // source, which keeps 2.5.
  Material copy(m);
  EXPECT_NE(copy.materialId(), m.materialId());
  EXPECT_EQ(copy.GetFloat("_Velocita"), 2.5f);
  copy.SetFloat("_Velocita", 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Velocita"), 2.5f);
}

TEST(Materials, FromJsonReadsColoursAndRefusesBadOnes) {
  std::string err;
  // One colour is given as hex text and one as three numbers; neither states an alpha, and both
  // must come out with alpha 1.
  auto m = Material::FromJson(R"({"shader": "Unlit", "colors": {"_Color": "#FF0000", "_Colore": [0, 0, 1]}, "floats": {"_X": 3}})",
                              "Rosso", &err);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->name, "Rosso");
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(m->GetColor("_Colore"), Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_X"), 3);
  EXPECT_FALSE(Material::FromJson(R"({"colors": {"_Color": "not a colour"}})", "x", &err));
  // The message has to name the property at fault, so that a bad entry can be found in its file.
  EXPECT_NE(err.find("_Color"), std::string::npos);
  EXPECT_FALSE(Material::FromJson("[1, 2", "x", &err));
}

TEST(Materials, RendererMakesItsOwnCopyOnFirstAccess) {
  Engine engine;
  auto shared = std::make_shared<Material>("Lit");
  auto* a = CreatePrimitive(PrimitiveType::Cube, "A");
  auto* b = CreatePrimitive(PrimitiveType::Cube, "B");
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);
  // Through the shared material both change.
  ra->sharedMaterial()->SetColor("_Color", Color(1, 0, 0, 1));
  EXPECT_EQ(rb->sharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
  // Through material() only the one renderer does.
  auto own = ra->material();
  EXPECT_NE(own.get(), shared.get());
  EXPECT_TRUE(ra->HasOwnMaterial());
  EXPECT_FALSE(rb->HasOwnMaterial());
  EXPECT_EQ(ra->sharedMaterial().get(), own.get());
  EXPECT_EQ(ra->material().get(), own.get());  // made once
  own->SetColor("_Color", Color(0, 1, 0, 1));
  EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(rb->sharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
  // Giving the renderer a shared material again: the next material() copies that one.
  ra->SetSharedMaterial(shared);
  EXPECT_FALSE(ra->HasOwnMaterial());
  // The old copy is still held by own, so its address cannot be reused and differing pointers do
  // prove a new copy. This call also gives ra a private material again, which is the one the
  // instance below starts from.
  EXPECT_NE(ra->material().get(), own.get());
  // A copy of the object shares the original's material until it asks for its own.
  GameObject* c = Instantiate(*a);
  auto* rc = c->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->sharedMaterial().get(), ra->sharedMaterial().get());
  EXPECT_FALSE(rc->HasOwnMaterial());
  // Asking c for its material splits it from ra, whose own copy stays where it was.
  EXPECT_NE(rc->material().get(), ra->sharedMaterial().get());
}

TEST(Materials, EverySlotGetsItsCopy) {
  Engine engine;
  auto* g = CreatePrimitive(PrimitiveType::Sphere);
  auto* r = g->GetComponent<MeshRenderer>();
  auto m1 = std::make_shared<Material>("Lit"), m2 = std::make_shared<Material>("Unlit"), m3 = std::make_shared<Material>();
  r->SetSharedMaterials({m1, m2, m3});
  EXPECT_EQ(r->materialCount(), 3);
  auto own = r->materials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_NE(own[0].get(), m1.get());
  EXPECT_NE(own[2].get(), m3.get());
  EXPECT_EQ(own[1]->shader(), "Unlit");
  // A second call returns the copies already made, and sharedMaterials() now lists them in place
  // of m1, m2 and m3.
  EXPECT_EQ(r->materials()[1].get(), own[1].get());
  EXPECT_EQ(r->sharedMaterials()[1].get(), own[1].get());
}

TEST(Materials, RenderersStartWithTheirKindsDefault) {
  Engine engine;
  auto* g = GameObject::Create("S");
  auto& s = g->AddComponent<SpriteRenderer>();
  auto& l = GameObject::Create("L")->AddComponent<LineRenderer>();
  // The same pointer, not just equal values: new renderers of a kind share one default object.
  EXPECT_EQ(s.sharedMaterial().get(), DefaultMaterials::Sprite().get());
  EXPECT_EQ(l.sharedMaterial().get(), DefaultMaterials::Line().get());
  EXPECT_EQ(s.materialCount(), 1);
}

}  // namespace
