/*
 * Builds framework components from a JSON template and checks that the authored values reach live
 * objects and take effect once frames run. The template is built, instantiated, and then inspected
 * through the singletons and the children of the copy. A second test finds types by name in the
 * registry and exercises the event and attribute classes directly.
 */
#include <gtest/gtest.h>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/AttributiInspector.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Base/MusicManager.h"
#include "PeltoFramework/Base/OpzioniManager.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/store/Settings.h"
#include "engine/ui/Text.h"

namespace {

using AuthoredTest = PeltoBaseTest;

// The framework's components as a scene author writes them.
const char* kTemplate = R"({
  "name": "Managers",
  "components": [
    {"type": "AudioManager", "numeroCanali": 4, "maxSuoniContemporanei": 2},
    {"type": "OpzioniManager", "impostazioniRenderPipeline": {"renderScale": 0.5, "msaaSampleCount": 8}},
    {"type": "FpsCounter", "mostraFPS": false, "sogliaTimer": 0.1,
     "eventoAggiornaScritta": [{"target": {"ref": "Titolo"}, "method": "Traduzione_UI.Traduci"}]}
  ],
  "children": [
    {"name": "Palla", "tag": "Untagged", "components": [
      {"type": "SuonoCollisione", "usaTag": true, "tagConsentite": {"tag": ["Muro"]}, "layerConsentiti": 8,
       "volumeMinimoImpatto": 0.2, "suoni": [{"asset": "Suoni/Tap"}, {"asset": "Suoni/Hit"}]},
      {"type": "TagRosso"}
    ]},
    {"name": "Titolo", "rect": {}, "components": [
      {"type": "Text", "text": "?"},
      {"type": "Traduzione_UI", "usaStringaGlobale": false,
       "listaTraduzioni": {"listaElementi": [{"lingua": "English", "testo": "Hi"},
                                             {"lingua": "Italian", "testo": "Ciao", "resize": 30}]}}
    ]}
  ]
})";

TEST_F(AuthoredTest, AuthoredTemplatesCreateAndConfigureTheComponents) {
  // The language is fixed before anything is instantiated, so the translation chooses the Italian
  // entry whatever the machine's own language is.
  engine::Settings::SetOverride("LUDO_LANGUAGE", "Italian");
  engine::GameObject* t = engine::TemplateLoader::Build("Managers.json", kTemplate);
  ASSERT_NE(t, nullptr);
  // Build returns a template; the checks below look at the copy made from it.
  engine::GameObject* g = engine::Instantiate(*t);
  ASSERT_NE(g, nullptr);

  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  // Four channels instead of the default show that the authored numeroCanali was in place before
  // the pool was built.
  EXPECT_EQ(audio->canali.size(), 4u);
  EXPECT_EQ(audio->maxSuoniContemporanei, 2);

  auto* palla = g->transform().Find("Palla");
  ASSERT_NE(palla, nullptr);
  auto* s = palla->gameObject().GetComponent<SuonoCollisione>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->tagConsentite.tag, std::vector<std::string>{"Muro"});
  // The mask is stored as authored: 8 is 1 << 3, so it selects layer 3 alone.
  EXPECT_EQ(s->layerConsentiti.value, 8);
  ASSERT_EQ(s->suoni.size(), 2u);
  EXPECT_NE(s->suoni[0], nullptr);
  EXPECT_NE(palla->gameObject().GetComponent<TagRosso>(), nullptr);

  auto* opzioni = OpzioniManager::Instance();
  ASSERT_NE(opzioni, nullptr);
  EXPECT_EQ(opzioni->impostazioniRenderPipeline.msaaSampleCount, 8);

  // The translated text is checked after one frame. The size of 30 comes from the resize value of
  // the Italian entry, so both fields of that entry were applied.
  h.Step();
  auto* titolo = g->transform().Find("Titolo");
  auto* text = titolo->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(text->text, "Ciao");
  EXPECT_EQ(text->fontSize, 30);

  // An authored listener makes the frame-rate text even while it is not drawn.
  auto* fps = g->GetComponent<FpsCounter>();
  // The text is put back to a placeholder so that a second "Ciao" can only come from the listener
  // calling Traduci again.
  text->text = "?";
  // 0.2 seconds is longer than the authored sogliaTimer of 0.1, so the counter has time to refresh
  // its text and raise its event.
  h.RunFor(0.2);
  EXPECT_FALSE(fps->stringaFps.empty());
  EXPECT_EQ(text->text, "Ciao") << "the authored call reached the translation";
  h.RunFor(0.3);
  // The authored sample count of 8 must also show up in the graphics options, not only in the
  // pipeline settings checked above.
  EXPECT_EQ(opzioni->opzioniGrafiche->antialias, 8);
}

TEST_F(AuthoredTest, MarkersEventsAndRecordsAreRegistered) {
  // None of these names occurs in the template above, so that test would not notice if one of them
  // were unregistered.
  for (const char* name : {"EventoAnimazione", "ListaTODO", "CostruttoreMenu", "ValoreDifficolta", "StringaTradotta",
                           "Versione", "OpzioniAudio", "OpzioniGrafiche", "MusicManager", "SuonoOnCollision",
                           "SuonoInBaseAVelocita", "SuonoVariaConVelocita", "SimulaLinguaggio", "ScrittaScherzosa",
                           "SbloccaFPS", "CoroutineQueueComponent"}) {
    EXPECT_NE(engine::TypeRegistry::Find(name), nullptr) << name;
  }
  EventoAnimazione e;
  int fired = 0;
  // EventoAnimazione holds its event in a field, while EventoFloat is itself the event and passes
  // a value.
  e.evento.AddListener([&] { ++fired; });
  e.evento.Invoke();
  EXPECT_EQ(fired, 1);
  EventoFloat f;
  float got = 0;
  f.AddListener([&](float v) { got = v; });
  f.Invoke(0.5f);
  // Exact comparison is fine here because 0.5 has an exact binary form and is passed through
  // unchanged.
  EXPECT_EQ(got, 0.5f);
  // The lower limit is given as a field name and the upper one as a number.
  PeltoAttributi::RangeStackable r("minimo", 3.0f);
  EXPECT_EQ(r.nomeCampoMinimo, "minimo");
  EXPECT_EQ(r.valoreMassimo, 3.0f);
  PeltoAttributi::LineHorizontal l(2);
  EXPECT_EQ(l.livelloIndentazione, 2);
}

}  // namespace
