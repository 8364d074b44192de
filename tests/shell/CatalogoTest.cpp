// The game catalogue: the authored entries and the errors of a file that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestHarness.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Livello/ControllerLivello.h"

using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Gioco;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty text, not an exception, so a missing file later
// shows up as a failed search with its own message.
std::string Leggi(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream testo;
  testo << in.rdbuf();
  return testo.str();
}

// Returns the first text in the given language, or an empty string when there is none, which the
// callers test as a missing name.
std::string Nome(const Gioco& g, engine::SystemLanguage lingua) {
  for (const auto& t : g.nome.listaTraduzioni)
    if (t.lingua == lingua) return t.testo;
  return {};
}

TEST(Catalogo, TheAuthoredEntriesIncludeTicTacToeInTheRelease) {
  engine::TestHarness h(engine::HarnessOptions{.echoLog = false});
  std::vector<Gioco> giochi;
  std::string errore;
  ASSERT_TRUE(Catalogo::Carica(giochi, errore)) << errore;
  std::optional<Gioco> tris = Catalogo::Trova("04_TRIS");
  ASSERT_TRUE(tris.has_value());
  EXPECT_TRUE(tris->includeInRelease);
  EXPECT_FALSE(tris->isSingle);
  // An assertion, because the next line indexes the list.
  ASSERT_GE(tris->nome.listaTraduzioni.size(), 2u);
  EXPECT_EQ(tris->nome.listaTraduzioni[0].testo, "Tic-tac-toe");
  EXPECT_FALSE(Catalogo::Trova("00_NESSUNO").has_value());
}

// Every released entry agrees with its game: one template named by its id among the games'
// resources, a controller on the template's root, the game's own header picture
// "<Name>/Intestazione" beside it (used by no other entry), a command-line test that names the
// same id and English name, and a game test that opens it by that id.
TEST(Catalogo, EveryReleasedEntryHasItsTemplateItsOwnPictureItsCommandLineTestAndItsNames) {
  engine::TestHarness h(engine::HarnessOptions{.echoLog = false});
  std::vector<Gioco> giochi;
  std::string errore;
  ASSERT_TRUE(Catalogo::Carica(giochi, errore)) << errore;
  // The path is fixed when the test is built, and the checks below read the source tree itself as
  // well as the engine's resources.
  const fs::path radice = LUDO_SOURCE_DIR;
  std::map<std::string, fs::path> modelli;  // id -> the template's file
  // Takes .json files that lie directly in a Resources folder and uses the name without its
  // extension as the id: 04_TRIS.json becomes "04_TRIS".
  for (const auto& e : fs::recursive_directory_iterator(radice / "Games"))
    if (e.is_regular_file() && e.path().extension() == ".json" && e.path().parent_path().filename() == "Resources")
      modelli.emplace(e.path().stem().string(), e.path());
  // Group 2 is the id and group 3 the English name: from ludo_game_cli_test(x 04_TRIS
  // "Tic-tac-toe" come 04_TRIS and Tic-tac-toe. \s also matches line breaks, so a call spread over
  // several lines is found.
  const std::regex chiamata(R"re(ludo_game_cli_test\(\s*(\S+)\s+(\S+)\s+"([^"]*)")re");
  std::map<std::string, std::string> immagini;  // picture -> id
  int rilasciati = 0;
  for (const Gioco& g : giochi) {
    if (!g.includeInRelease) continue;
    ++rilasciati;
    SCOPED_TRACE(g.id);
    const std::string inglese = Nome(g, engine::SystemLanguage::English);
    EXPECT_FALSE(inglese.empty()) << "an English name";
    EXPECT_FALSE(Nome(g, engine::SystemLanguage::Italian).empty()) << "an Italian name";
    // The template.
    const auto m = modelli.find(g.id);
    // An assertion, since m is dereferenced next; it ends the whole test, so the entries after
    // this one are not checked.
    ASSERT_NE(m, modelli.end()) << "no Games/<Name>/Resources/" << g.id << ".json";
    // Two steps up from the file: first past its Resources folder, then to the game's own folder,
    // whose name is also the prefix of the picture.
    const fs::path cartella = m->second.parent_path().parent_path();  // Games/<Name>
    const std::string nome = cartella.filename().string();
    engine::GameObject* modello = engine::Resources::LoadTemplate(g.id);
    ASSERT_NE(modello, nullptr);
    EXPECT_EQ(modello->name, g.id);
    EXPECT_NE(modello->GetComponent<Quorvane::Vessaros::ControllerLivello>(), nullptr) << "a minigame controller on its root";
    // Its own header picture.
    EXPECT_EQ(g.immagineHeader, nome + "/Intestazione");
    EXPECT_TRUE(fs::exists(cartella / "Resources" / (g.immagineHeader + ".svg"))) << g.immagineHeader;
    // The same picture is looked up twice: above as an .svg file in the game's folder, here by the
    // engine, which takes the name without the extension.
    EXPECT_TRUE(engine::Resources::Exists(g.immagineHeader)) << g.immagineHeader;
    // When the picture is already taken, emplace changes nothing: nuova is false and gia points to
    // the entry that has it, whose id goes into the message.
    const auto [gia, nuova] = immagini.emplace(g.immagineHeader, g.id);
    EXPECT_TRUE(nuova) << g.immagineHeader << " is " << gia->second << "'s picture too";
    // Its command-line test and its game test, in the tests folder that mirrors the game's.
    const fs::path prove = radice / "tests" / fs::relative(cartella, radice);
    // Kept in a named variable because the regex matches point into this text and must not outlive
    // it.
    const std::string cmake = Leggi(prove / "CMakeLists.txt");
    bool registrato = false;
    // A default-built iterator, fine, marks the end of the matches.
    for (std::sregex_iterator i(cmake.begin(), cmake.end(), chiamata), fine; i != fine; ++i)
      if ((*i)[2] == g.id) {
        registrato = true;
        EXPECT_EQ((*i)[3].str(), inglese) << "the command-line test's English name";
      }
    EXPECT_TRUE(registrato) << "no ludo_game_cli_test(... " << g.id << " ...) in " << prove / "CMakeLists.txt";
    // The id is searched for with its quotes, so a longer id that contains it does not count. The
    // folder is checked first because the directory iterator throws when it does not exist.
    bool aperto = false;
    if (fs::is_directory(prove))
      for (const auto& e : fs::recursive_directory_iterator(prove))
        if (e.path().extension() == ".cpp" || e.path().extension() == ".h")
          aperto = aperto || Leggi(e.path()).find("\"" + g.id + "\"") != std::string::npos;
    EXPECT_TRUE(aperto) << "no game test opens \"" << g.id << "\"";
  }
  // Without a lower bound, a catalogue with no released entries would pass, as the loop would
  // check nothing.
  EXPECT_GE(rilasciati, 19);
}

TEST(Catalogo, AFileThatCannotBeUsedNamesTheEntryAndTheField) {
  engine::TestHarness h(engine::HarnessOptions{.echoLog = false});
  struct Caso {
    const char* testo;
    const char* errore;
  };
  // The expected texts are fragments. For a value of the wrong type just the entry's position is
  // required, which leaves the rest of the message open.
  const std::vector<Caso> casi = {
      {"{\"giochi\": [{\"id\": \"A\"}, {\"id\": \"A\"}]}", "giochi[1]: id \"A\" is given twice"},
      {"{\"giochi\": [{\"isSingle\": true}]}", "giochi[0]: id is missing"},
      {"{\"giochi\": [{\"id\": \"A\", \"isSingle\": \"yes\"}]}", "giochi[0]: "},
      {"{\"giochi\": [{\"id\": \"A\", \"nome\": 3}]}", "giochi[0]: "},
      {"{\"lista\": []}", "expected {\"giochi\": [...]}"},
      {"{\"giochi\": [", "not JSON"},
  };
  for (const Caso& k : casi) {
    std::vector<Gioco> giochi;
    std::string errore;
    // This is the catalogue's own parser, which takes the text directly; the Leggi at the top of
    // the file reads a file from disk.
    EXPECT_FALSE(Catalogo::Leggi("Prova.json", k.testo, giochi, errore)) << k.testo;
    EXPECT_NE(errore.find(k.errore), std::string::npos) << errore;
    // rfind with position 0 can match at the very start alone, so this checks that the message
    // begins with the file's name.
    EXPECT_EQ(errore.rfind("Prova.json", 0), 0u) << errore;
    // Nothing is handed over from a bad file, not even its good entries: in the first case the
    // first "A" is valid, yet the list stays empty.
    EXPECT_TRUE(giochi.empty());
  }
  std::vector<Gioco> giochi;
  std::string errore;
  // A comment line before the JSON is accepted, and an id is enough for an entry. A flag left out
  // is false, so a new entry stays out of the release until it says otherwise.
  ASSERT_TRUE(Catalogo::Leggi("Prova.json", "// a comment\n{\"giochi\": [{\"id\": \"B\", \"skipDifficulty\": true}]}",
                              giochi, errore))
      << errore;
  ASSERT_EQ(giochi.size(), 1u);
  EXPECT_TRUE(giochi[0].skipDifficulty);
  EXPECT_FALSE(giochi[0].includeInRelease);
}

}  // namespace
