#pragma once
// A read-only view of one node of authored data (an nlohmann::ordered_json node), so that components and field codecs can
// read authored values without including the JSON library. The view does not own the document.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Data {
 public:
  Data() = default;
  explicit Data(const void* node) : node_(node) {}

  bool exists() const { return node_ != nullptr; }
  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  bool isInteger() const;
  bool isString() const;
  bool isArray() const;
  bool isObject() const;

  bool asBool() const;          // the calls below throw DataError on a wrong kind
  long long asInt() const;
  double asNumber() const;
  std::string asString() const;

  size_t size() const;                     // array or object size; 0 otherwise
  Data operator[](size_t i) const;         // array element
  Data find(const std::string& key) const; // object member or a non-existing view
  bool has(const std::string& key) const { return find(key).exists(); }
  std::vector<std::string> keys() const;   // object keys in document order
  std::string dump() const;                // compact JSON text
  std::string kindName() const;            // "number", "string", ... for messages

  const void* raw() const { return node_; }

 private:
  const void* node_ = nullptr;
};

}  // namespace engine
