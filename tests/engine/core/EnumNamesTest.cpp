// The names of a registered enumeration: its enumerators, derived from the compiler's spelling on
// the first lookup, and the names its registration adds beside them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace enum_names_test {
enum class Seme : int { Cuori = 0, Quadri = 1, Fiori = 2, Picche = 3 };
}  // namespace enum_names_test

// "Rossi" names a value that already has an enumerator, "Jolly" one outside the enumerators, and
// "Cuori" repeats an enumerator's own name.
ENGINE_REGISTER_ENUM(enum_names_test::Seme, {{"Rossi", 0}, {"Jolly", 300}, {"Cuori", 7}})

namespace {
using enum_names_test::Seme;

TEST(EnumNamesTest, EnumeratorsComeFirstInDeclarationOrderThenTheAddedNames) {
  const engine::TypeInfo& t = engine::TypeOf<Seme>();
  const std::vector<std::pair<std::string, int>> expected = {
      {"Cuori", 0}, {"Quadri", 1}, {"Fiori", 2}, {"Picche", 3}, {"Rossi", 0}, {"Jolly", 300}};
  EXPECT_EQ(t.EnumValues(), expected);
}

TEST(EnumNamesTest, LookupsSeeBothTheEnumeratorsAndTheAddedNames) {
  const engine::TypeInfo& t = engine::TypeOf<Seme>();
  struct Case { const char* name; std::optional<int> value; };
  for (const Case& c : {Case{"Picche", 3}, Case{"Rossi", 0}, Case{"Jolly", 300}, Case{"Cuori", 0}, Case{"Spade", {}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.EnumValue(c.name), c.value);
  }
  // A value named twice is named by its enumerator; an unnamed one by its number.
  EXPECT_EQ(engine::EnumName(Seme::Cuori), "Cuori");
  EXPECT_EQ(t.EnumName(300), "Jolly");
  EXPECT_EQ(t.EnumName(42), "42");
}
}  // namespace
