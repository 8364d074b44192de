/*
 * Checks translated strings, the components that show them, the Scritta text wrapper and version
 * numbers. The language comes from a settings override. StringaTradotta reads it at each lookup,
 * while Traduzione_UI takes it over during its first step and afterwards follows its own lingua
 * field. Entry 0 of a translation list is the fallback for languages without an entry, so the
 * order of the list matters.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"
#include "engine/ui/Text.h"

using engine::SystemLanguage;

namespace {

class TraduzioneTest : public PeltoBaseTest {
 protected:
  // Overriding the setting frees the tests from the language of the machine. It has to be called
  // before the lookup or step that reads the language.
  void Lingua(const char* nome) { engine::Settings::SetOverride("LUDO_LANGUAGE", nome); }
  // A new StringaTradotta already holds its English entry at index 0 and its Italian one at index
  // 1, so only the texts are filled in.
  static std::shared_ptr<StringaTradotta> Stringa(const char* en, const char* it) {
    auto s = std::make_shared<StringaTradotta>();
    s->listaTraduzioni[0].testo = en;
    s->listaTraduzioni[1].testo = it;
    return s;
  }
};

TEST_F(TraduzioneTest, LanguagesAreNumberedAsTheEngineNumbersThem) {
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Italian), 21);
  Traduzione t;
  EXPECT_EQ(t.lingua, SystemLanguage::English);
}

TEST_F(TraduzioneTest, TheSystemLanguageIsShownAndAnyOtherFallsBackToTheFirstEntry) {
  auto s = Stringa("Play", "Gioca");
  struct Case {
    const char* lingua;
    const char* atteso;
  };
  // German has no entry and gets entry 0. The text 21 is the number of Italian, so the setting
  // accepts numbers as well as names.
  for (Case c : {Case{"Italian", "Gioca"}, Case{"English", "Play"}, Case{"German", "Play"}, Case{"21", "Gioca"}}) {
    SCOPED_TRACE(c.lingua);
    Lingua(c.lingua);
    EXPECT_EQ(s->GetStringaTradotta(), c.atteso);
  }
  s->debug = true;
  s->lingua = SystemLanguage::Italian;
  // German alone would fall back to Play, so Gioca can only come from the string's own lingua
  // field.
  Lingua("German");
  EXPECT_EQ(s->GetStringaTradotta(), "Gioca") << "debug uses its own language";

  StringaTradotta vuota;
  // With no entry 0 to fall back on, the lookups must give an empty text and a resize of 0 instead
  // of indexing into the list.
  vuota.listaTraduzioni.clear();
  EXPECT_EQ(vuota.GetStringaTradotta(), "");
  EXPECT_TRUE(vuota.IsVuota());
  EXPECT_EQ(vuota.GetResize(), 0);
}

TEST_F(TraduzioneTest, TheTextComponentTranslatesAtStartAndAppliesTheSize) {
  Lingua("Italian");
  auto* g = engine::GameObject::CreateUI("Titolo");
  auto& text = g->AddComponent<engine::Text>();
  text.fontSize = 22;
  auto& t = g->AddComponent<Traduzione_UI>();
  t.assetTraduzione = Stringa("Play", "Gioca");
  t.assetTraduzione->listaTraduzioni[1].resize = 40;
  // The translation happens in this step, so the language, the asset and the resize all have to be
  // set before it.
  h.Step();
  EXPECT_EQ(t.lingua, SystemLanguage::Italian);
  EXPECT_EQ(text.text, "Gioca");
  EXPECT_EQ(text.fontSize, 40);

  t.assetTraduzione->listaTraduzioni[0].resize = 0;
  t.lingua = SystemLanguage::German;
  t.Traduci();
  EXPECT_EQ(text.text, "Play") << "first entry as fallback";
  // The 40 is left over from the Italian pass; a size of 22 here would mean the original had been
  // restored.
  EXPECT_EQ(text.fontSize, 40) << "resize 0 keeps the size";
}

TEST_F(TraduzioneTest, MissingAssetsAndEmptyListsWarnAndKeepTheText) {
  auto* g = engine::GameObject::CreateUI("Senza");
  auto& text = g->AddComponent<engine::Text>();
  text.text = "originale";
  auto& t = g->AddComponent<Traduzione_UI>();
  // Emptying the component's own list while no asset is set leaves both sources without text, so
  // both warnings are expected.
  t.listaTraduzioni.listaElementi = {};
  h.Step();
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "TRADUZIONE Senza non hai impostato l'asset di traduzione!"));
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "TRADUZIONE Senza non ha nessuna traduzione"));
  EXPECT_EQ(text.text, "originale");

  // Switches from the shared asset to the component's own list. PopolaLista must come first,
  // because the list was emptied above and has no element 0 to write to.
  t.usaStringaGlobale = false;
  t.PopolaLista();
  t.listaTraduzioni.listaElementi[0].testo = "own";
  t.Traduci();
  EXPECT_EQ(text.text, "own");
}

TEST_F(TraduzioneTest, ScrittaWritesEveryTextComponentAndReadsTheUiTextFirst) {
  auto* g = engine::GameObject::CreateUI("Doppio");
  auto& text = g->AddComponent<engine::Text>();
  auto& mesh = g->AddComponent<engine::TextMesh>();
  Scritta s(g);
  EXPECT_TRUE(s.IsInizializzata());
  s.SetText("ciao");
  EXPECT_EQ(text.text, "ciao");
  EXPECT_EQ(mesh.text, "ciao");
  // Giving the two components different texts shows which one GetText reads.
  mesh.text = "mesh";
  EXPECT_EQ(s.GetText(), "ciao");
  s.SetSize(30);
  EXPECT_EQ(text.fontSize, 30);
  EXPECT_EQ(mesh.fontSize, 30);

  Scritta nessuna(engine::GameObject::Create("Vuoto"));
  EXPECT_FALSE(nessuna.IsInizializzata());
  EXPECT_FALSE(nessuna.IsOggettoValido());
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "SCRITTA: Non trovo una scritta sull'oggetto!"));
  EXPECT_EQ(nessuna.GetText(), "");
  nessuna.SetText("x");  // nothing to write, no crash
}

TEST_F(TraduzioneTest, TheJokeTextMovesToTheNextStringEachTimeItDrops) {
  Lingua("English");
  auto* g = engine::GameObject::CreateUI("Scherzo");
  auto& text = g->AddComponent<engine::Text>();
  auto& t = g->AddComponent<Traduzione_UI>();
  t.assetTraduzione = Stringa("uno", "uno");
  auto& j = g->AddComponent<ScrittaScherzosa>();
  j.scrittaTraduzione = &t;
  j.stringhe = {Stringa("uno", "uno"), Stringa("due", "due"), Stringa("tre", "tre")};
  auto* cambio = engine::GameObject::Create("cambio");
  cambio->transform().SetPosition({0, -5, 0});
  auto* ritorno = engine::GameObject::Create("ritorno");
  ritorno->transform().SetPosition({0, 5, 0});
  // The text changes once the object is below the marker at y -5, and may change again after it
  // has been above the one at y 5. The positions -10 and 10 used in the loop lie beyond both.
  j.posizioneCambio = &cambio->transform();
  j.posizioneRitorno = &ritorno->transform();
  h.Step();
  std::vector<std::string> visti;
  for (int giro = 0; giro < 4; ++giro) {
    g->transform().SetPosition({0, -10, 0});
    // Two frames at the bottom still give a single change, since the next one has to wait for the
    // return to the top. From uno, four rounds therefore show due, tre, uno, due.
    h.Step(2);
    visti.push_back(text.text);
    g->transform().SetPosition({0, 10, 0});
    h.Step(2);
  }
  EXPECT_EQ(visti, (std::vector<std::string>{"due", "tre", "uno", "due"}));

  // With an empty list there is no next string to move to, so Cambia must warn instead of picking
  // one.
  j.stringhe.clear();
  j.scrittaCambiata = false;
  j.Cambia();
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "SCRITTA SCHERZOSA: la lista delle stringhe è vuota!"));
}

TEST_F(TraduzioneTest, AuthoredStringsLoadFromTheirFiles) {
  std::string file = engine::Files::Join(h.dataDir(), "Saluto.stringaTradotta");
  // One language is given by name and one by number, and both forms must load. The first entry
  // leaves out resize, so that field is optional.
  engine::Files::WriteAtomic(file, R"({"listaTraduzioni": [{"lingua": "English", "testo": "Hello"},
                                                           {"lingua": 21, "testo": "Ciao", "resize": 12}]})");
  std::string errore;
  auto s = StringaTradotta::CaricaFile(file, &errore);
  ASSERT_NE(s, nullptr) << errore;
  // Two entries, not more: those in the file replace the ones a new string starts with.
  ASSERT_EQ(s->listaTraduzioni.size(), 2u);
  EXPECT_EQ(s->listaTraduzioni[1].lingua, SystemLanguage::Italian);
  Lingua("Italian");
  EXPECT_EQ(s->GetStringaTradotta(), "Ciao");
  EXPECT_EQ(s->GetResize(), 12);

  // One unknown language rejects the whole file, and the error text names the offending word.
  engine::Files::WriteAtomic(file, R"({"listaTraduzioni": [{"lingua": "Klingon"}]})");
  EXPECT_EQ(StringaTradotta::CaricaFile(file, &errore), nullptr);
  EXPECT_NE(errore.find("Klingon"), std::string::npos);
}

TEST_F(TraduzioneTest, VersionsParseCompareAndHashByValue) {
  // A missing third part counts as 0, surrounding spaces are dropped, and a part that is not a
  // number becomes 0: 2.10 gives 2.10.0 and 1.x.3 gives 1.0.3.
  Versione a("2.10"), b(" 2.9.7 "), c("1.x.3");
  EXPECT_EQ(a.ToString(), "2.10.0");
  EXPECT_EQ(b.ToString(), "2.9.7");
  // Parts are compared as numbers, 10 against 9. Compared as text, 2.10 would come before 2.9.7.
  EXPECT_TRUE(a > b);
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a >= b && b <= a && a != b);
  EXPECT_EQ(c.ToString(), "1.0.3");
  // Only 1.x.3 has warned so far; the short 2.10 is accepted silently. The empty version below
  // brings the count to two.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "VERSIONE: Devi nominare la versione dello script in formato 1.0.0"), 1);
  Versione vuota("");
  EXPECT_EQ(vuota.ToString(), "0.0.0");
  EXPECT_EQ(CountLogs("VERSIONE:"), 2);
  // A fourth part is ignored.
  EXPECT_EQ(Versione("1.2.3.4"), Versione("1.2.3"));
  EXPECT_TRUE(Versione("1.2.3").Equals(Versione("1.2.3")));
  // Equals also takes values of other types and answers false for them, even when the text
  // matches.
  EXPECT_FALSE(Versione("1.2.3").Equals(std::string("1.2.3")));
  std::unordered_set<Versione> set{Versione("1.2.3")};
  EXPECT_EQ(set.count(Versione("1.2.3")), 1u) << "equal versions hash alike";
}

}  // namespace
