// The behaviours as scenes author them: every field, enumeration and event read from JSON, and
// the listeners written in the file are the ones that switch the authored-only features on.
#include "ComportamentiTestUtil.h"
#include "engine/scene/TemplateLoader.h"
#include "toolkit/Comportamenti/ComponentiSprite.h"
#include "toolkit/Comportamenti/Feedback.h"
#include "toolkit/Comportamenti/LayoutSchermo.h"
#include "toolkit/Comportamenti/Movimenti.h"
#include "toolkit/Comportamenti/Segui.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Comportamenti/VolumeShaker.h"
#include "toolkit/Comportamenti/Vincoli.h"

namespace comportamentitest {
namespace {

// Builds one template from JSON, instantiates it and checks on the copy that plain fields,
// enumerations, curves, references and listeners arrived as written. The root carries the
// recorder, and the listeners in the text reach it through the reference "/", so calls from
// different behaviours land in one shared object. The values are read before any frame runs; then
// the harness steps, so that the authored events fire by themselves. A name looked up by the test
// must match a child name in this text.
const char* kTemplate = R"({
  "name": "Radice",
  "components": [{"type": "RegistroComportamenti"}],
  "children": [
    {"name": "Mobile", "components": [{"type": "Muovi", "velocita": 1, "tipoMovimento": "Vettore",
        "vettoreMovimento": [0, 1, 0], "timeIndipendent": false,
        "eventiAnimazione": [{"percentualeProgresso": 0.5,
                              "evento": [{"target": {"ref": "/"}, "method": "RegistroComportamenti.Nota"}]}]}]},
    {"name": "Scosse", "components": [{"type": "Shaker", "metodoRicercaVolumi": "Observer", "usaVolumi": true,
        "oneShotTest": {"intensita": 0.3, "tempo": 0.2, "curva": {"keys": [[0, 1], [1, 0]]}}}]},
    {"name": "Zona", "components": [{"type": "VolumeShaker", "notificaRegister": "Awake", "mandaEventiObserver": true,
        "disegnaGizmo": "Sempre", "raggio": 4}]},
    {"name": "Ruota", "components": [{"type": "Rotazione", "tipoRotazione": "Curva", "coordinateLocali": 0,
        "asseRotazione": "Y"}]},
    {"name": "Polso", "components": [{"type": "Scala", "tipoScala": "Relativa", "scalaFinale": [2, 2, 2]},
                                     {"type": "Punch", "onEnable": true, "scalaDaRaggiungere": 1.5}]},
    {"name": "Limite", "components": [{"type": "LimitaPosizione", "tipoUpdate": "FixedUpdate",
        "limitaMassimaX": true, "limiteMassimoX": 2}]},
    {"name": "Ombra", "components": [{"type": "OmbraLineRenderer", "modalita": "Override",
        "overrideZ": {"attivo": true, "valore": 1}}]},
    {"name": "Ombretta", "components": [{"type": "Segui", "target": {"ref": "Mobile"}, "bloccaAssi": {"y": true}}]},
    {"name": "Angolo", "components": [{"type": "AncoraAiBordi", "onStart": false,
        "callbackPosizionato": [{"target": {"ref": "/"}, "method": "RegistroComportamenti.NotaOggetto", "dynamic": true}]}]},
    {"name": "Nuvola", "components": [{"type": "ScalaInBaseAdAltezza", "asse": "Y",
        "intervalli": [{"coordinataB": 4, "scalaB": 3,
                        "eventoOnUpdate": [{"target": {"ref": "/"}, "method": "RegistroComportamenti.NotaFloat", "dynamic": true}]}]}]},
    {"name": "Telefono", "components": [{"type": "AttivaSePlatform", "attivaSe": "Android"}]},
    {"name": "Squash", "components": [{"type": "SquashStretch", "asse": "X", "modificatore": 2, "isPlaying": false}]}
  ]
})";

TEST(Autoriale, CampiEnumerazioniEdEventiDaJson) {
  TestHarness h;
  // Build gives the model and Instantiate a copy of it. The checks below read the copy, so they
  // cover the cloning of fields and references as well as the parsing.
  GameObject* modello = TemplateLoader::Build("Comportamenti/Prova", kTemplate);
  ASSERT_NE(modello, nullptr);
  GameObject* g = Instantiate(*modello);
  ASSERT_NE(g, nullptr);
  auto* registro = g->GetComponent<RegistroComportamenti>();
  // The result of Find is dereferenced at once, so nome has to be a direct child listed in the
  // template.
  auto figlio = [&](const char* nome) { return &g->transform().Find(nome)->gameObject(); };

  auto* muovi = figlio("Mobile")->GetComponent<Muovi>();
  EXPECT_FALSE(muovi->timeIndipendent);
  ASSERT_EQ(muovi->eventiAnimazione.size(), 1u);
  // Counts the listeners that came from the JSON; the test itself adds none from code.
  EXPECT_EQ(muovi->eventiAnimazione[0].evento.GetPersistentEventCount(), 1);

  auto* shaker = figlio("Scosse")->GetComponent<Shaker>();
  EXPECT_EQ(shaker->metodoRicercaVolumi, Shaker::TipoRicercaVolumi::Observer);
  EXPECT_FLOAT_EQ(shaker->oneShotTest.intensita, 0.3f);
  ASSERT_TRUE(shaker->oneShotTest.curva);
  // The curve falls from 1 at time 0 to 0 at time 1, so its middle is 0.5. This shows that both
  // keys were read, not just the first.
  EXPECT_NEAR(shaker->oneShotTest.curva->Evaluate(0.5f), 0.5f, 1e-5f);
  ASSERT_EQ(shaker->listaVolumi.size(), 1u);  // the volume registered itself at creation
  EXPECT_EQ(figlio("Zona")->GetComponent<VolumeShaker>()->disegnaGizmo, VolumeShaker::TipoGizmos::Sempre);

  auto* rotazione = figlio("Ruota")->GetComponent<Rotazione>();
  // The JSON gives this enumeration as the number 0, while the others in the template are given by
  // name; both forms have to be accepted.
  EXPECT_EQ(rotazione->coordinateLocali, Space::World);
  EXPECT_EQ(rotazione->asseRotazione, Asse::Y);
  EXPECT_EQ(figlio("Polso")->GetComponent<Scala>()->tipoScala, Scala::TipoScala::Relativa);
  EXPECT_TRUE(figlio("Polso")->GetComponent<Punch>()->onEnable);
  EXPECT_EQ(figlio("Limite")->GetComponent<LimitaPosizione>()->tipoUpdate, TipoUpdate::FixedUpdate);
  auto* ombra = figlio("Ombra")->GetComponent<OmbraLineRenderer>();
  EXPECT_EQ(ombra->modalita, OmbraLineRenderer::ModalitaOmbra::Override);
  EXPECT_TRUE(ombra->overrideZ.attivo);
  auto* segui = figlio("Ombretta")->GetComponent<Segui>();
  EXPECT_EQ(segui->target.get(), &figlio("Mobile")->transform());  // remapped to the copy
  EXPECT_TRUE(segui->bloccaAssi.y);
  EXPECT_EQ(figlio("Telefono")->GetComponent<AttivaSePlatform>()->attivaSe, RuntimePlatform::Android);
  EXPECT_EQ(figlio("Squash")->GetComponent<SquashStretch>()->asse, Asse::X);

  // 40 frames at 60 per second are about 0.67 s, enough for the movement to pass half of its
  // progress.
  h.Step(40);  // the authored progress event at 0.5
  EXPECT_GE(registro->chiamate, 1);
  // Every recorder method raises chiamate, whichever behaviour calls it, so the count so far is
  // kept as the baseline for the height event below.
  const int dopoCiclo = registro->chiamate;
  EXPECT_TRUE(figlio("Telefono")->activeSelf());

  // Height 2 is halfway to coordinataB = 4. The expected scale 2 is halfway between 1 and scalaB =
  // 3, with the lower ends 0 and 1 left out of the JSON.
  figlio("Nuvola")->transform().SetPosition({0, 2, 0});
  h.Step(1);
  EXPECT_NEAR(figlio("Nuvola")->transform().localScale().x, 2, 1e-5f);
  ASSERT_FALSE(registro->valori.empty());
  // The listener is dynamic, so the recorder gets the event's own argument, here the fraction 2 /
  // 4 = 0.5. The last value is read because earlier frames may have recorded others.
  EXPECT_NEAR(registro->valori.back(), 0.5f, 1e-5f);
  EXPECT_GT(registro->chiamate, dopoCiclo);
}

}  // namespace
}  // namespace comportamentitest
