/*
 * Chooses a text by language and writes it to the text components of an object. The lists come
 * from a component's own fields or from a JSON asset loaded by extension; in both cases the first
 * entry is the fallback when no entry matches the language. Traduzione_UI translates on Start,
 * going through a Scritta that hides whether the object carries a Text or a TextMesh.
 * ScrittaScherzosa swaps the asset of such a label and calls Traduci again as its object moves
 * past two heights. Versione, independent of the rest, parses and orders three-part version
 * numbers.
 */
#include "PeltoFramework/Base/Traduzione.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"

// ---- Traduzione, StringaTradotta ----

void Traduzione::Reflect(engine::Reflector<Traduzione>& r) {
  ENGINE_FIELDS(r, lingua, testo, resize);
}

// Points into listaTraduzioni, so the result is valid only until that list changes; null only when
// it is empty.
const Traduzione* StringaTradotta::Trova() const {
  if (listaTraduzioni.empty()) return nullptr;
  const engine::SystemLanguage cercata = debug ? lingua : engine::Application::systemLanguage();
  for (const Traduzione& t : listaTraduzioni)
    if (t.lingua == cercata) return &t;
  // With English and Italian listed and a French system, this yields the English entry.
  return &listaTraduzioni.front();
}

std::string StringaTradotta::GetStringaTradotta() const {
  const Traduzione* t = Trova();
  return t ? t->testo : std::string();
}

int StringaTradotta::GetResize() const {
  const Traduzione* t = Trova();
  return t ? t->resize : 0;
}

void StringaTradotta::Reflect(engine::Reflector<StringaTradotta>& r) {
  ENGINE_FIELDS(r, debug, lingua, listaTraduzioni);
}

namespace {

// Translations hold no references: a context that refuses them.
class ContestoSenzaRiferimenti final : public engine::LoadContext {
 public:
  // Throwing ends the load of a file that holds a reference, so no record with an unresolved one
  // is handed out.
  engine::GameObject* ResolveObject(const engine::Data&) override {
    throw engine::DataError("a translation cannot reference scene objects");
  }
  std::shared_ptr<void> ResolveAsset(const engine::Data&, std::type_index, const char*) override {
    throw engine::DataError("a translation cannot reference assets");
  }
  engine::GameObject* ResolveTemplate(const engine::Data&) override {
    throw engine::DataError("a translation cannot reference templates");
  }
};

}  // namespace

// Failure gives null, with the reason in `error` when the caller passed one; a half-filled record
// is dropped along with `out`.
std::shared_ptr<StringaTradotta> StringaTradotta::CaricaFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto doc = nlohmann::ordered_json::parse(ss.str());
    auto out = std::make_shared<StringaTradotta>();
    ContestoSenzaRiferimenti ctx;
    // Data is given the address of `doc`, which therefore has to outlive this call.
    engine::ReadRecord(engine::TypeOf<StringaTradotta>(), out.get(), engine::Data(&doc), ctx);
    return out;
  } catch (const std::exception& e) {
    if (error) *error = file + ": " + e.what();
    return nullptr;
  }
}

namespace {
// Runs during static initialization, so the extension is known before assets are requested.
const bool g_loader =
    (engine::Resources::RegisterLoader<StringaTradotta>({".stringaTradotta"}, &StringaTradotta::CaricaFile), true);
}  // namespace

// ---- Scritta ----

bool Scritta::Componenti::AlmenoUnComponenteOttenuto() const {
  return static_cast<bool>(text) || static_cast<bool>(textMesh);
}

Scritta::Scritta(engine::GameObject* o) : oggetto(o) { AggiornaComponenti(); }
// Built from a component, only that one is bound: a TextMesh on the same object is left alone
// until AggiornaComponenti looks both up.
Scritta::Scritta(engine::Text* t) : oggetto(t ? &t->gameObject() : nullptr) { componenti.text = t; }
Scritta::Scritta(engine::TextMesh* m) : oggetto(m ? &m->gameObject() : nullptr) { componenti.textMesh = m; }

void Scritta::AggiornaComponenti() {
  engine::GameObject* g = oggetto.get();
  if (!g) {
    componenti = {};
    return;
  }
  componenti.text = g->GetComponent<engine::Text>();
  componenti.textMesh = g->GetComponent<engine::TextMesh>();
  if (!componenti.AlmenoUnComponenteOttenuto()) {
    // Dropping the object makes IsOggettoValido report false for an object without any text
    // component.
    oggetto.reset();
    engine::LogWarning("SCRITTA: Non trovo una scritta sull'oggetto!");
  }
}

bool Scritta::IsOggettoValido() const { return static_cast<bool>(oggetto); }

std::string Scritta::GetText() const {
  // The Text wins when both are present, while SetText and SetSize write to both.
  if (auto* t = componenti.text.get()) return t->text;
  if (auto* m = componenti.textMesh.get()) return m->text;
  return {};
}

void Scritta::SetText(const std::string& testo) {
  if (auto* t = componenti.text.get()) t->text = testo;
  if (auto* m = componenti.textMesh.get()) m->text = testo;
}

void Scritta::SetSize(int fontSize) {
  if (auto* t = componenti.text.get()) t->fontSize = fontSize;
  if (auto* m = componenti.textMesh.get()) m->fontSize = fontSize;
}

// ---- Traduzione_UI ----

void Traduzione_UI::ListaTraduzioni::Reflect(engine::Reflector<ListaTraduzioni>& r) {
  ENGINE_FIELDS(r, listaElementi);
}

void Traduzione_UI::Traduci() {
  // Looked up anew on each call, so text components added or replaced since the last translation
  // are found.
  scritta = Scritta(&gameObject());
  if (usaStringaGlobale) {
    if (assetTraduzione) {
      // Overwrites the component's own list with a copy of the asset's. Only the list is taken:
      // the asset's `debug` and `lingua` play no part, the component's `lingua` decides. Without
      // an asset the own list is used after the warning.
      listaTraduzioni.listaElementi = assetTraduzione->listaTraduzioni;
    } else {
      engine::LogWarning("TRADUZIONE " + gameObject().name + " non hai impostato l'asset di traduzione!");
    }
  }
  const auto& lista = listaTraduzioni.listaElementi;
  if (lista.empty()) {
    engine::LogWarning("TRADUZIONE " + gameObject().name + " non ha nessuna traduzione: il testo resta com'è");
    return;
  }
  const Traduzione* scelta = &lista.front();
  // The first match wins, so a second entry for the same language is never shown.
  for (const Traduzione& t : lista)
    if (t.lingua == lingua) {
      scelta = &t;
      break;
    }
  scritta.SetText(scelta->testo);
  // A resize of 0 keeps the current font size, including one set by an earlier translation: after
  // 40, an entry with 0 stays at 40.
  if (scelta->resize != 0) scritta.SetSize(scelta->resize);
}

void Traduzione_UI::PopolaLista() {
  // Entries already present are kept. In a fresh list English comes first and so becomes the
  // fallback.
  if (!listaTraduzioni.listaElementi.empty()) return;
  listaTraduzioni.listaElementi = {Traduzione(engine::SystemLanguage::English),
                                   Traduzione(engine::SystemLanguage::Italian)};
}

void Traduzione_UI::CambiaValoreDebug() {
  // Changes the language only; the visible text follows at the next Traduci.
  lingua = debug ? engine::SystemLanguage::English : engine::Application::systemLanguage();
}

void Traduzione_UI::Start() {
  // Must precede Traduci, which reads `lingua`. With debug on, the stored language is kept for
  // testing.
  if (!debug) lingua = engine::Application::systemLanguage();
  Traduci();
}

void Traduzione_UI::Reflect(engine::Reflector<Traduzione_UI>& r) {
  ENGINE_FIELDS(r, debug, lingua, usaStringaGlobale, assetTraduzione, listaTraduzioni);
  r.Method("Traduci", &Traduzione_UI::Traduci);
}

// ---- ScrittaScherzosa ----

void ScrittaScherzosa::Cambia() {
  if (stringhe.empty()) {
    engine::LogWarning("SCRITTA SCHERZOSA: la lista delle stringhe è vuota!");
    // Set even though nothing changed, otherwise Update would repeat the warning every frame while
    // the object is below the mark.
    scrittaCambiata = true;
    return;
  }
  // Advances before use and wraps: with three strings 0, 1, 2 is followed by 0. A stored index
  // beyond the end also restarts at 0.
  indice = indice + 1 >= static_cast<int>(stringhe.size()) ? 0 : indice + 1;
  if (Traduzione_UI* t = scrittaTraduzione.get()) {
    // Takes effect only on a label with usaStringaGlobale on; otherwise Traduci shows the label's
    // own list again.
    t->assetTraduzione = stringhe[static_cast<size_t>(indice)];
    t->Traduci();
  }
  scrittaCambiata = true;
}

void ScrittaScherzosa::Update() {
  const float y = transform().position().y;
  // Two marks keep one passage from triggering repeatedly: with marks at 0 and 10, dropping below
  // 0 changes the text once, and only rising above 10 arms it again. The return mark must not lie
  // below the change mark, or the text would change every frame between them. Without a return
  // mark Update never re-arms it.
  if (auto* c = posizioneCambio.get(); c && y < c->position().y && !scrittaCambiata) Cambia();
  if (auto* r = posizioneRitorno.get(); r && y > r->position().y && scrittaCambiata) scrittaCambiata = false;
}

void ScrittaScherzosa::Reflect(engine::Reflector<ScrittaScherzosa>& r) {
  ENGINE_FIELDS(r, scrittaTraduzione, stringhe, posizioneCambio, posizioneRitorno, indice);
  r.Method("Cambia", &ScrittaScherzosa::Cambia);
}

// ---- SimulaLinguaggio ----

void SimulaLinguaggio::Reflect(engine::Reflector<SimulaLinguaggio>& r) { ENGINE_FIELDS(r, lingua); }

// ---- Versione ----

Versione::Versione(const std::string& versione) {
  std::string s = versione;
  const char* spazi = " \t\r\n";
  // For blank text the search gives npos and everything is erased; below, npos + 1 wraps to 0,
  // which is harmless on the empty string.
  s.erase(0, s.find_first_not_of(spazi));
  s.erase(s.find_last_not_of(spazi) + 1);
  std::vector<std::string> parti;
  size_t start = 0;
  // Yields at least one part, and empty ones are kept: "1..2" splits into "1", "" and "2".
  for (;;) {
    size_t dot = s.find('.', start);
    parti.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  int* numeri[3] = {&majorVersion, &minorVersion, &hotfixVersion};
  // Parts past the third are ignored; missing ones leave their member at its initial value.
  for (size_t i = 0; i < parti.size() && i < 3; ++i) {
    const std::string& p = parti[i];
    int v = 0;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    // The whole part must be a number that fits an int. "3b" stops at the b, so it warns and
    // counts as 0, as do an empty part and an overflowing one.
    if (p.empty() || ec != std::errc() || end != p.data() + p.size()) {
      engine::LogWarning("VERSIONE: Devi nominare la versione dello script in formato 1.0.0");
      v = 0;
    }
    *numeri[i] = v;
  }
  // Rebuilt from the parsed numbers, so the text always agrees with them: "1.x.04" is stored as
  // "1.0.4".
  stringaVersione = std::to_string(majorVersion) + "." + std::to_string(minorVersion) + "." + std::to_string(hotfixVersion);
}

void Versione::Stampa() const { engine::LogPlain(stringaVersione); }

// Compares as numbers from the most significant part down, so 1.9.5 comes before 1.10.0, which a
// text comparison would reverse.
bool Versione::operator<(const Versione& o) const {
  if (majorVersion != o.majorVersion) return majorVersion < o.majorVersion;
  if (minorVersion != o.minorVersion) return minorVersion < o.minorVersion;
  return hotfixVersion < o.hotfixVersion;
}

void Versione::Reflect(engine::Reflector<Versione>& r) {
  ENGINE_FIELDS(r, stringaVersione, majorVersion, minorVersion, hotfixVersion);
}

ENGINE_REGISTER_TYPE(Traduzione)
ENGINE_REGISTER_TYPE(StringaTradotta)
ENGINE_REGISTER_TYPE(Traduzione_UI::ListaTraduzioni)
ENGINE_REGISTER_TYPE(Versione)
ENGINE_REGISTER_COMPONENT(Traduzione_UI, engine::Component)
ENGINE_REGISTER_COMPONENT(ScrittaScherzosa, engine::Component)
ENGINE_REGISTER_COMPONENT(SimulaLinguaggio, engine::Component)
