// The game catalogue: the authored entries and the errors of a file that cannot be used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestHarness.h"
#include "shell/Catalogo/Gioco.h"

using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Gioco;

namespace {

TEST(Catalogo, TheAuthoredEntriesIncludeTicTacToeInTheRelease) {
  engine::TestHarness h(engine::HarnessOptions{.echoLog = false});
  std::vector<Gioco> giochi;
  std::string errore;
  ASSERT_TRUE(Catalogo::Carica(giochi, errore)) << errore;
  std::optional<Gioco> tris = Catalogo::Trova("04_TRIS");
  ASSERT_TRUE(tris.has_value());
  EXPECT_TRUE(tris->includeInRelease);
  EXPECT_FALSE(tris->isSingle);
  ASSERT_GE(tris->nome.listaTraduzioni.size(), 2u);
  EXPECT_EQ(tris->nome.listaTraduzioni[0].testo, "Tic-tac-toe");
  EXPECT_FALSE(Catalogo::Trova("00_NESSUNO").has_value());
}

TEST(Catalogo, AFileThatCannotBeUsedNamesTheEntryAndTheField) {
  engine::TestHarness h(engine::HarnessOptions{.echoLog = false});
  struct Caso {
    const char* testo;
    const char* errore;
  };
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
    EXPECT_FALSE(Catalogo::Leggi("Prova.json", k.testo, giochi, errore)) << k.testo;
    EXPECT_NE(errore.find(k.errore), std::string::npos) << errore;
    EXPECT_EQ(errore.rfind("Prova.json", 0), 0u) << errore;
    EXPECT_TRUE(giochi.empty());
  }
  std::vector<Gioco> giochi;
  std::string errore;
  ASSERT_TRUE(Catalogo::Leggi("Prova.json", "// a comment\n{\"giochi\": [{\"id\": \"B\", \"skipDifficulty\": true}]}",
                              giochi, errore))
      << errore;
  ASSERT_EQ(giochi.size(), 1u);
  EXPECT_TRUE(giochi[0].skipDifficulty);
  EXPECT_FALSE(giochi[0].includeInRelease);
}

}  // namespace
