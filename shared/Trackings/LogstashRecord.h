#pragma once
// One metrics record: fields in insertion order, each a text, a 32-bit integer, a 32-bit float or
// null, written as one compact JSON object in that order. Floats are written in their shortest
// round-trip form with at least one decimal digit (3 is written 3.0).
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quorvane::Shared::Trackings {

class LogstashRecord {
 public:
  using Value = std::variant<std::monostate, std::string, int, float>;

  void Add(std::string name, Value value) { fields_.emplace_back(std::move(name), std::move(value)); }
  void Add(std::string name, const char* text) { fields_.emplace_back(std::move(name), Value(std::string(text))); }
  void AddNull(std::string name) { fields_.emplace_back(std::move(name), Value(std::monostate{})); }

  const std::vector<std::pair<std::string, Value>>& fields() const { return fields_; }
  size_t size() const { return fields_.size(); }

  std::string ToJson() const;
  // The JSON text of one float as ToJson writes it (a non-finite float is null).
  static std::string FormatFloat(float value);
  static void AppendJsonString(std::string& out, const std::string& text);

 private:
  std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace Quorvane::Shared::Trackings
