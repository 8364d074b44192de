/*
 * Reads authored JSON through an untyped node pointer, which keeps the JSON types out of the
 * header. Lookups that miss return an empty view, so a caller can chain them and test once at the
 * end, while the converters throw DataError on a value of the wrong kind. ReadShortCall builds on
 * these views to turn a one-line text form into a PersistentCall.
 */
#include "engine/core/Data.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
using json = nlohmann::ordered_json;
// The cast is unchecked: the pointer must come from a live ordered_json node, and one to a plain
// nlohmann::json would be misread.
const json& J(const void* p) { return *static_cast<const json*>(p); }
}  // namespace

// A missing node counts as null too; exists() tells the two apart.
bool Data::isNull() const { return !node_ || J(node_).is_null(); }
bool Data::isBool() const { return node_ && J(node_).is_boolean(); }
bool Data::isNumber() const { return node_ && J(node_).is_number(); }
bool Data::isInteger() const { return node_ && J(node_).is_number_integer(); }
bool Data::isString() const { return node_ && J(node_).is_string(); }
bool Data::isArray() const { return node_ && J(node_).is_array(); }
bool Data::isObject() const { return node_ && J(node_).is_object(); }

std::string Data::kindName() const {
  if (!node_) return "nothing";
  switch (J(node_).type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true/false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "text";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

bool Data::asBool() const {
  if (isBool()) return J(node_).get<bool>();
  // Whole numbers are accepted as flags: 0 is false and 2 is true, but 1.0 is stored as a float
  // and throws.
  if (isInteger()) return J(node_).get<long long>() != 0;
  throw DataError("expected true/false, found " + kindName());
}
long long Data::asInt() const {
  // Tested before isInteger, which is also true for unsigned values: one above 9223372036854775807
  // would otherwise turn negative instead of being refused.
  if (J(node_).is_number_unsigned()) {
    auto u = J(node_).get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      throw DataError("the number " + dump() + " is too large");
    return static_cast<long long>(u);
  }
  if (isInteger()) return J(node_).get<long long>();
  if (isNumber()) {
    double d = J(node_).get<double>();
    // The bounds lie just inside the range of long long, so the casts below are defined. The
    // negated form also refuses NaN, for which both comparisons are false.
    if (!(d >= -9.2e18 && d <= 9.2e18)) throw DataError("the number " + dump() + " is out of range");
    // A float with no fraction passes: 1e3 gives 1000, while 2.5 truncates to 2, differs and
    // throws.
    if (d == static_cast<double>(static_cast<long long>(d))) return static_cast<long long>(d);
    throw DataError("expected a whole number, found " + dump());
  }
  throw DataError("expected a whole number, found " + kindName());
}
double Data::asNumber() const {
  if (isNumber()) return J(node_).get<double>();
  throw DataError("expected a number, found " + kindName());
}
std::string Data::asString() const {
  if (isString()) return J(node_).get<std::string>();
  throw DataError("expected text, found " + kindName());
}

size_t Data::size() const {
  if (!node_) return 0;
  const json& j = J(node_);
  return (j.is_array() || j.is_object()) ? j.size() : 0;
}

Data Data::operator[](size_t i) const {
  if (!isArray() || i >= J(node_).size()) return Data();
  return Data(&J(node_)[i]);
}

Data Data::find(const std::string& key) const {
  if (!isObject()) return Data();
  auto it = J(node_).find(key);
  return it == J(node_).end() ? Data() : Data(&*it);
}

std::vector<std::string> Data::keys() const {
  std::vector<std::string> out;
  if (!isObject()) return out;
  for (auto it = J(node_).begin(); it != J(node_).end(); ++it) out.push_back(it.key());
  return out;
}

std::string Data::dump() const {
  if (!node_) return "";
  // Invalid UTF-8 is replaced instead of throwing, so building an error message from bad text does
  // not raise a second error.
  return J(node_).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine

// ---- short form of an authored call -------------------------------------------------------

namespace engine::detail {

void ReadShortCall(const std::string& text, PersistentCall& call, LoadContext& ctx) {
  std::string s = text;
  std::string argText;
  bool hasArg = false;
  // The argument is cut off before the colon is looked for, so a colon inside it is not taken for
  // the path separator. "Menu:SetLevel(3)" gives argument "3", then path "Menu" and method
  // "SetLevel".
  if (size_t open = s.find('('); open != std::string::npos) {
    if (s.back() != ')') throw DataError("a call \"" + text + "\" opens \"(\" without closing it at the end");
    argText = s.substr(open + 1, s.size() - open - 2);
    s = s.substr(0, open);
    hasArg = true;
  }
  std::string path;
  if (size_t colon = s.find(':'); colon != std::string::npos) {
    path = s.substr(0, colon);
    s = s.substr(colon + 1);
  }
  if (s.empty()) throw DataError("a call \"" + text + "\" names no method");
  call.method = s;
  if (!path.empty()) {
    // The nested braces build an object with one member, {"ref": path}, not a list.
    json ref = {{"ref", path}};
    call.target = Ref<Object>(ctx.ResolveObject(Data(&ref)));
  }
  // "Method" and "Method()" are treated alike: the call's argument stays as it was.
  if (!hasArg || argText.empty()) return;
  // Must come before parsing, since a bare asterisk is not valid JSON.
  if (argText == "*") {
    call.dynamic = true;
    return;
  }
  json arg;
  try {
    // Text arguments need their own quotes, as in Show("hi"); Show(hi) fails to parse and is
    // reported.
    arg = json::parse(argText);
  } catch (const json::exception&) {
    throw DataError("the argument of \"" + text + "\" is not a number, true/false or a \"text\"");
  }
  call.argument = ValueFromData(Data(&arg), ctx);
}

}  // namespace engine::detail
