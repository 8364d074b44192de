// Registered types are described on their first lookup, not when they register: a component's
// fields, methods, base and execution order; an enumeration's enumerators, derived from the
// compiler's spelling, beside the names its registration adds.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace late_description_test {
std::atomic<int> reflections{0};

struct Lento : engine::Component {
  float velocita = 1;
  int Conta() { return 3; }
  static void Reflect(engine::Reflector<Lento>& r) {
    ++reflections;
    r.Field("velocita", &Lento::velocita).Method("Conta", &Lento::Conta).ExecutionOrder(-50);
  }
};
struct PiuLento : Lento {
  std::string nome;
  static void Reflect(engine::Reflector<PiuLento>& r) { r.Field("nome", &PiuLento::nome); }
};
}  // namespace late_description_test

ENGINE_REGISTER_COMPONENT(late_description_test::Lento, engine::Component)
ENGINE_REGISTER_COMPONENT(late_description_test::PiuLento, late_description_test::Lento)

namespace enum_names_test {
enum class Seme : int { Cuori = 0, Quadri = 1, Fiori = 2, Picche = 3 };
}  // namespace enum_names_test

// "Rossi" names a value that already has an enumerator, "Jolly" one outside the enumerators, and
// "Cuori" repeats an enumerator's own name.
ENGINE_REGISTER_ENUM(enum_names_test::Seme, {{"Rossi", 0}, {"Jolly", 300}, {"Cuori", 7}})

namespace {
using enum_names_test::Seme;
using late_description_test::Lento;
using late_description_test::PiuLento;

TEST(LateDescriptionTest, AComponentIsFoundByNameAtOnceAndDescribedOnceOnItsFirstLookup) {
  // Found by name from start-up, its Reflect not yet run (nothing in this program looked it up).
  const engine::TypeInfo* derived = engine::TypeRegistry::Find("PiuLento");
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(late_description_test::reflections.load(), 0);
  // A field of the base, found through the derived type, from several threads at once.
  std::vector<std::thread> threads;
  std::atomic<int> found{0};
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] { found += derived->FindField("velocita") != nullptr; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(found.load(), 4);
  EXPECT_EQ(late_description_test::reflections.load(), 1);
  EXPECT_NE(derived->FindField("nome"), nullptr);
  EXPECT_NE(derived->FindMethod("Conta"), nullptr);
  EXPECT_TRUE(derived->IsA(engine::TypeOf<Lento>()));
  EXPECT_EQ(engine::TypeOf<Lento>().Described().executionOrder, -50);
  std::vector<std::string> fields;
  derived->ForEachField([&](const engine::FieldInfo& f) { fields.push_back(f.name); });
  EXPECT_EQ(fields, (std::vector<std::string>{"velocita", "nome"}));
  EXPECT_EQ(late_description_test::reflections.load(), 1);
}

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
