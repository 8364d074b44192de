#pragma once
// The released entries of the authored catalogue, read straight from the source file so that a
// table of test cases can be made of them before any engine exists (one test case per game).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

struct GiocoRilasciato {
  std::string id;
  bool single = false;
};
inline void PrintTo(const GiocoRilasciato& g, std::ostream* os) { *os << g.id; }

inline std::vector<GiocoRilasciato> GiochiRilasciati() {
  std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/assets/Resources/Catalogo/Giochi.json");
  std::stringstream testo;
  testo << in.rdbuf();
  std::vector<GiocoRilasciato> out;
  const nlohmann::json doc = nlohmann::json::parse(testo.str(), nullptr, false, true);
  if (!doc.is_object() || !doc.contains("giochi")) return out;
  for (const auto& g : doc["giochi"])
    if (g.value("includeInRelease", false)) out.push_back({g.value("id", ""), g.value("isSingle", false)});
  return out;
}

// The test case's name of an entry (a catalogue id is already a plain identifier).
inline std::string NomeCaso(const ::testing::TestParamInfo<GiocoRilasciato>& info) { return "Id" + info.param.id; }

}  // namespace shelltest
