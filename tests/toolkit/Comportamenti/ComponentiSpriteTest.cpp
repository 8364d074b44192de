// Sprite stretching, sprite groups, random and cycling sprites, line shadows and breakable objects.
#include "toolkit/Comportamenti/ComponentiSprite.h"

#include "ComportamentiTestUtil.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace comportamentitest {
namespace {

// Tests the sprite, line and breakable-object behaviours by building small scenes in code,
// stepping a headless harness and reading the components back. Each test creates its TestHarness
// before its objects, and the helpers rely on that order. Settings are written before the step or
// activation that should read them, which is why some objects are built inactive. Expected sizes,
// positions and velocities are worked out from the few numbers set in the test.
std::shared_ptr<Sprite> NuovoSprite(const char* nome) {
  auto s = Sprite::Create(Texture2D::whiteTexture(), Rect(0, 0, 100, 40));
  s->name = nome;
  return s;
}

TEST(SpriteStretcher, LarghezzaTraIVincoli) {
  TestHarness h;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  b->transform().SetPosition({3, 0, 0});
  auto* g = GameObject::Create("Ponte");
  auto& sr = g->AddComponent<SpriteRenderer>();
  sr.sprite = NuovoSprite("Asse");
  sr.drawMode = SpriteDrawMode::Sliced;
  auto& s = g->AddComponent<SpriteStretcher>();
  s.spriteRenderer = &sr;
  s.vincoloA = &a->transform();
  s.vincoloB = &b->transform();
  s.offset = 0.5f;
  h.Step(1);
  // The anchors are 3 apart and the offset takes 0.5 away, leaving 2.5. The height stays that of
  // the sprite: 40 pixels at 100 per unit are 0.4.
  EXPECT_NEAR(sr.size().x, 2.5f, 1e-5f);
  EXPECT_NEAR(sr.size().y, 0.4f, 1e-5f);
  b->transform().SetPosition({5, 0, 0});
  h.Step(1);
  EXPECT_NEAR(sr.size().x, 2.5f, 1e-5f);  // only at the first frame unless onUpdate
  s.onUpdate = true;
  s.modificatoreScala = 2;
  h.Step(1);
  // The modifier scales the distance before the offset is subtracted: 5 x 2 - 0.5 = 9.5.
  // Subtracting first would give 9.
  EXPECT_NEAR(sr.size().x, 9.5f, 1e-5f);
  s.vincoloB = nullptr;
  s.Allunga();
  EXPECT_NEAR(sr.size().x, 9.5f, 1e-5f);  // an anchor missing: nothing changes
}

TEST(SpriteStretcher, ResetSenzaSpriteRenderer) {
  TestHarness h;
  // The object has no SpriteRenderer to find, so Reset only warns, with the object's name in the
  // message.
  GameObject::Create("Vuoto")->AddComponent<SpriteStretcher>().Reset();
  EXPECT_TRUE(h.HasLog(LogType::Warning, "SPRITE STRETCHER: Assegna uno sprite renderer all'oggetto Vuoto"));
}

TEST(SpriteGroup, AlfaColoreERipristino) {
  TestHarness h;
  auto* g = GameObject::Create("Gruppo");
  auto& a = g->AddComponent<SpriteRenderer>();
  // The two renderers start with different colours and alphas, so that the restore at the end
  // can't pass by giving both the same value.
  a.color = Color(1, 0, 0, 0.3f);
  auto* c1 = GameObject::Create("Figlio", &g->transform());
  auto& b = c1->AddComponent<SpriteRenderer>();
  b.color = Color(0, 1, 0, 0.9f);
  auto* spento = GameObject::Create("Spento", &g->transform());
  spento->AddComponent<SpriteRenderer>();
  spento->SetActive(false);
  auto& grp = g->AddComponent<SpriteGroup>();
  grp.Reset();
  ASSERT_EQ(grp.listaSpriteRenderer.size(), 2u);  // active children only

  // Only the alpha of each renderer changes, not its other channels, and the group's own colore
  // follows.
  grp.SetAlfa(0.5f);
  EXPECT_FLOAT_EQ(a.color.a, 0.5f);
  EXPECT_FLOAT_EQ(b.color.a, 0.5f);
  EXPECT_FLOAT_EQ(a.color.r, 1);
  EXPECT_FLOAT_EQ(b.color.g, 1);
  EXPECT_FLOAT_EQ(grp.colore.a, 0.5f);

  // Here the whole colour is replaced, alpha included, and the group's alfa takes over the new
  // 0.25.
  grp.SetColore(Color(0, 0, 1, 0.25f));
  EXPECT_FLOAT_EQ(a.color.b, 1);
  EXPECT_FLOAT_EQ(b.color.a, 0.25f);
  EXPECT_FLOAT_EQ(grp.alfa, 0.25f);

  // Each renderer gets back its own colour from before SetAlfa, not the state between the two
  // calls.
  grp.ReimpostaValoriIniziali();
  EXPECT_EQ(a.color, Color(1, 0, 0, 0.3f));
  EXPECT_EQ(b.color, Color(0, 1, 0, 0.9f));
}

// Returns the component on an object that is still inactive, so that the caller can set the flags
// before activation reads them; the caller must then activate g. Each sprite is named after its
// index, which lets a test read the order from the names.
RandomSpriteCasuale& NuovoCasuale(GameObject*& g, int quanti = 4) {
  g = GameObject::Create("Carta");
  g->SetActive(false);
  g->AddComponent<SpriteRenderer>();
  auto& r = g->AddComponent<RandomSpriteCasuale>();
  for (int i = 0; i < quanti; ++i) r.listaSprite.push_back(NuovoSprite(std::to_string(i).c_str()));
  return r;
}

TEST(RandomSpriteCasuale, InizioSpecificatoECiclo) {
  TestHarness h;
  GameObject* g;
  auto& r = NuovoCasuale(g);
  r.specificaInizio = true;
  r.indiceIniziale = 2;
  r.ciclo = true;
  r.onStart = true;
  g->SetActive(true);
  h.Step(1);
  auto* sr = g->GetComponent<SpriteRenderer>();
  // The first entry is the sprite chosen at start; the four changes then go 3, 0, 1, 2, wrapping
  // after the last of the four sprites.
  std::vector<std::string> visti{sr->sprite->name};
  for (int i = 0; i < 4; ++i) {
    r.CambiaSprite();
    visti.push_back(sr->sprite->name);
  }
  EXPECT_EQ(visti, (std::vector<std::string>{"2", "3", "0", "1", "2"}));
}

TEST(RandomSpriteCasuale, QuandoCambiaDaSolo) {
  struct Caso {
    bool onStart, onEnable;
    int cambiDopoDueAttivazioni;
  };
  // Start runs once however often the object is activated, hence 1; enabling counts at both
  // activations, hence 2. With both flags set neither changes the sprite, the same result as with
  // none.
  for (const Caso& c : {Caso{true, false, 1}, Caso{false, true, 2}, Caso{true, true, 0}, Caso{false, false, 0}}) {
    TestHarness h;
    GameObject* g;
    auto& r = NuovoCasuale(g);
    r.onStart = c.onStart;
    r.onEnable = c.onEnable;
    g->SetActive(true);
    h.Step(1);
    g->SetActive(false);
    g->SetActive(true);
    h.Step(1);
    EXPECT_EQ(r.numeroCambi(), c.cambiDopoDueAttivazioni) << c.onStart << " " << c.onEnable;
  }
}

TEST(RandomSpriteCasuale, CasualeNellIntervallo) {
  TestHarness h;
  GameObject* g;
  auto& r = NuovoCasuale(g, 3);
  g->SetActive(true);
  std::vector<int> conteggi(3, 0);
  for (int i = 0; i < 300; ++i) {
    r.CambiaSprite();
    ASSERT_GE(r.indiceCorrente(), 0);
    ASSERT_LT(r.indiceCorrente(), 3);
    ++conteggi[static_cast<size_t>(r.indiceCorrente())];
  }
  // 300 draws over 3 sprites average 100 each. The limit of 50 leaves wide room for chance but
  // still catches an index that is rarely or never drawn.
  for (int n : conteggi) EXPECT_GT(n, 50);
}

TEST(RandomSpriteCasuale, IndiceInizialeFuoriListaEUnErroreDiDati) {
  TestHarness h;
  GameObject* g;
  auto& r = NuovoCasuale(g, 2);
  r.specificaInizio = true;
  r.indiceIniziale = 5;
  r.onStart = true;
  g->SetActive(true);
  h.Step(1);
  // Index 5 in a list of 2 is neither clamped nor wrapped: it is logged as an exception and the
  // renderer keeps no sprite.
  EXPECT_TRUE(h.HasLog(LogType::Exception, "RandomSpriteCasuale: indiceIniziale 5 is outside listaSprite"));
  EXPECT_EQ(g->GetComponent<SpriteRenderer>()->sprite, nullptr);
}

TEST(OmbraLineRenderer, OffsetEOverride) {
  TestHarness h;
  auto& linea = GameObject::Create("Linea")->AddComponent<LineRenderer>();
  linea.SetPositions({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}});
  auto* g = GameObject::Create("Ombra");
  auto& mia = g->AddComponent<LineRenderer>();
  auto& o = g->AddComponent<OmbraLineRenderer>();
  o.target = &linea;
  o.offset = {0.1f, -0.1f, 0};
  h.Step(1);
  ASSERT_EQ(mia.positionCount(), 3);
  // The offset is added to each point: (1, 2, 3) + (0.1, -0.1, 0).
  ExpectVicino(mia.GetPosition(1), {1.1f, 1.9f, 3});

  o.modalita = OmbraLineRenderer::ModalitaOmbra::Override;
  o.overrideZ = {true, 1};
  o.usaBordo = true;
  o.spessoreBordo = 1.5f;
  // The line grows from 3 to 4 points, so the shadow has to follow the count as well as the
  // positions.
  linea.SetPositions({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  h.Step(1);
  ASSERT_EQ(mia.positionCount(), 4);
  // In Override mode z is replaced by 1 while x and y come straight from the target; the offset
  // still set above is no longer added.
  ExpectVicino(mia.GetPosition(3), {7, 8, 1});
  ExpectVicino(mia.GetPosition(1), {1, 2, 1});
  EXPECT_FLOAT_EQ(mia.widthMultiplier, 1.5f);
}

// Plain pointers to objects of the current scene; it owns none of them.
struct Vaso {
  GameObject* radice;
  GameObject* integro;
  GameObject* rotto;
  RompiMesh* rompi;
};
// Builds an intact body and three pieces under one root, without gravity, so that only the
// velocities a test sets move them. With tuttiIRigidbody false the middle piece gets no Rigidbody.
Vaso NuovoVaso(bool tuttiIRigidbody = true) {
  auto* radice = GameObject::Create("Vaso");
  auto* integro = GameObject::Create("Integro", &radice->transform());
  auto& rbIntegro = integro->AddComponent<Rigidbody>();
  rbIntegro.useGravity = false;
  auto* rotto = GameObject::Create("Rotto", &radice->transform());
  for (int i = 0; i < 3; ++i) {
    auto* coccio = GameObject::Create("Coccio" + std::to_string(i), &rotto->transform());
    coccio->transform().SetLocalPosition({0, 1.5f * static_cast<float>(i), 0});
    if (tuttiIRigidbody || i != 1) coccio->AddComponent<Rigidbody>().useGravity = false;
    coccio->AddComponent<BoxCollider>();
  }
  rotto->SetActive(false);
  auto& r = radice->AddComponent<RompiMesh>();
  // The test assigns no reference by hand: these two calls fill in the intact object and the lists
  // of pieces from the hierarchy, which must therefore be complete by now.
  r.Reset();
  r.PrendiReferences();
  return {radice, integro, rotto, &r};
}

TEST(RompiMesh, CocciAllaPosaEConLaVelocita) {
  TestHarness h;
  Vaso v = NuovoVaso();
  ASSERT_EQ(v.rompi->oggettoIntegro.get(), v.integro);
  ASSERT_EQ(v.rompi->listaRigidbody.size(), 3u);
  auto* rb = v.integro->GetComponent<Rigidbody>();
  h.Step(1);
  // The intact object is moved, turned and scaled away from the inactive pieces, so that a
  // matching pose afterwards can only have been copied by Rompi.
  v.integro->transform().SetPosition({5, 1, 0});
  v.integro->transform().SetRotation(Quaternion::Euler(0, 0, 30));
  v.integro->transform().SetLocalScale({2, 2, 2});
  rb->SetVelocity({3, 0, 0});
  rb->SetAngularVelocity({0, 0, 1});
  v.rompi->Rompi();
  EXPECT_FALSE(v.integro->activeSelf());
  EXPECT_TRUE(v.rotto->activeSelf());
  ExpectVicino(v.rotto->transform().position(), {5, 1, 0}, 1e-4f);
  ExpectVicino(v.rotto->transform().localScale(), {2, 2, 2});
  for (auto& ref : v.rompi->listaRigidbody) {
    // Every piece gets the same linear velocity, whatever its distance from the centre; the spin
    // adds nothing to it.
    ExpectVicino(ref->velocity(), {3, 0, 0}, 1e-3f);
    ExpectVicino(ref->angularVelocity(), {0, 0, 1}, 1e-3f);
  }
  std::vector<float> prima;
  for (auto& ref : v.rompi->listaPezzi) prima.push_back(ref->position().x);
  h.RunFor(0.5);
  // 3 units per second for 0.5 s is 1.5 along x, with 0.1 allowed for the simulation.
  for (size_t i = 0; i < prima.size(); ++i) EXPECT_NEAR(v.rompi->listaPezzi[i]->position().x - prima[i], 1.5f, 0.1f);
}

TEST(RompiMesh, CoccioSenzaRigidbodyNessunMovimento) {
  TestHarness h;
  Vaso v = NuovoVaso(false);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "ROMPI MESH: Hai dimenticato di mettere i rigidbody ai cocci!"));
  // One piece without a body is enough to leave the whole list empty, not just to drop that piece.
  EXPECT_TRUE(v.rompi->listaPezzi.empty());
  h.Step(1);
  v.integro->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  v.rompi->Rompi(true);
  EXPECT_TRUE(v.rotto->activeSelf());
  // The swap to the broken object still happens, but the two pieces that do have a body stay at
  // rest instead of taking over the velocity 3.
  for (Transform* c : v.rotto->transform().children())
    if (auto* rb = c->gameObject().GetComponent<Rigidbody>()) ExpectVicino(rb->velocity(), {0, 0, 0}, 1e-6f);
}

TEST(RompiMesh, RiferimentiMancantiEPulizia) {
  TestHarness h;
  auto& r = GameObject::Create("Solo")->AddComponent<RompiMesh>();
  r.PrendiReferences();
  EXPECT_TRUE(h.HasLog(LogType::Warning, "DISTRUGGI MESH: non hai messo l'oggetto rotto"));
  r.Rompi();  // nothing to break

  Vaso v = NuovoVaso();
  v.rompi->PulisciPezzi();
  // Checked with no step in between: bodies and colliders must be gone as soon as PulisciPezzi
  // returns.
  for (Transform* c : v.rotto->transform().children()) {
    EXPECT_EQ(c->gameObject().GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(c->gameObject().GetComponent<Collider>(), nullptr);
  }
}

}  // namespace
}  // namespace comportamentitest
