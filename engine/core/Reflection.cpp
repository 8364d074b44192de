/*
 * Holds the process-wide table of types and converts authored data and Values to and from C++
 * fields. Types enter the registry through Add and are found by name or by C++ type; lookups on a
 * TypeInfo complete its description first, then climb to its bases. ReadRecord drives reading:
 * each key selects a field, whose read function calls a codec, and a DataError gathers the path on
 * its way out. Codecs throw on bad authored data in Read, while Set reports a Value of the wrong
 * kind by returning false. One mutex guards the registry tables, another serialises descriptions.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

// ---- names ----

std::string DottedName(std::string_view cpp) {
  std::string out;
  for (size_t i = 0; i < cpp.size(); ++i) {
    if (cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
      out += '.';
      // Steps over the second colon of the pair.
      ++i;
    } else if (cpp[i] != ' ') {
      // Spaces are dropped, so "A<B, C>" becomes "A<B,C>" however the compiler spaces it.
      out += cpp[i];
    }
  }
  return out;
}

std::string ShortName(std::string_view cpp) {
  // The last segment outside template arguments: "a::B<c::D>" -> "B<c::D>".
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < cpp.size(); ++i) {
    char c = cpp[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') start = i + 2;
  }
  std::string out;
  for (char c : cpp.substr(start))
    if (c != ' ') out += c;
  return out;
}

// Dots inside template arguments do not count: "a.B<c.D>" gives "a". The empty result for a plain
// name is what ends the scope loop in TypeRegistry::Find.
std::string NamespaceOf(std::string_view dotted) {
  int depth = 0;
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < dotted.size(); ++i) {
    char c = dotted[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == '.') last = i;
  }
  return last == std::string_view::npos ? std::string() : std::string(dotted.substr(0, last));
}

namespace detail {
// Walks the compiler's spelling of a value list in step with values, so the i-th item belongs to
// values[i]. For "= {(E)0, n::E::A, n::E::B}" with values 0, 1, 2 the cast is skipped and the
// result is A = 1, B = 2.
std::vector<std::pair<std::string, int>> ParseEnumValueList(const char* spelled, const int* values, size_t n) {
  std::vector<std::pair<std::string, int>> out;
  std::string_view f(spelled);
  size_t open = f.find("= {");
  // Without the list marker no names are derived, and EnumName falls back to numbers for values
  // that have no added name.
  if (open == std::string_view::npos) return out;
  f.remove_prefix(open + 3);
  size_t index = 0, start = 0;
  int depth = 0;
  for (size_t i = 0; i <= f.size() && index < n; ++i) {
    // The end of the text acts as a closing brace, so the last item is still handled when the
    // brace is absent.
    char c = i < f.size() ? f[i] : '}';
    // Commas inside parentheses or angle brackets belong to an item and must not split it.
    if (c == '(' || c == '<') ++depth;
    else if ((c == ')' || c == '>') && depth > 0) --depth;
    else if (depth == 0 && (c == ',' || c == '}')) {
      std::string_view item = f.substr(start, i - start);
      while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
      // A value without an enumerator is spelled as a cast or a number, hence the test of the
      // first character.
      if (!item.empty() && item.front() != '(' && item.front() != '-' && !(item.front() >= '0' && item.front() <= '9')) {
        size_t colon = item.rfind("::");
        std::string name(colon == std::string_view::npos ? item : item.substr(colon + 2));
        bool seen = false;
        // A value can occur twice: in an enumeration over an 8-bit unsigned type, -16 wraps to
        // 240, which the range reaches again later. The first occurrence is kept.
        for (auto& [nm, v] : out) seen = seen || v == values[index];
        if (!seen) out.emplace_back(std::move(name), values[index]);
      }
      // Advances for unnamed items too; otherwise every later name would get the wrong value.
      ++index;
      start = i + 1;
      if (c == '}') break;
    }
  }
  return out;
}

// A function-local static exists from its first call, so registrars can lock it during static
// initialisation in whatever order the files run. It is recursive because describing one type can
// call TypeOf for another on the same thread.
std::recursive_mutex& ReflectionMutex() {
  static std::recursive_mutex m;
  return m;
}

namespace {
std::string Number(double v) {
  // Whole numbers print without decimals, and the bound keeps the cast within long long. Others
  // lose their trailing zeros: 0.500000 becomes "0.5".
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}
}  // namespace

void CheckLength(size_t n, double min, double max) {
  if (static_cast<double>(n) < min || static_cast<double>(n) > max)
    throw DataError(std::to_string(n) + " elements; allowed " + Number(min) + ".." + Number(max));
}

void CheckLimit(const Value& v, double min, double max) {
  // For a text the limit applies to its length, not to any number it may spell.
  if (v.kind() == Value::Kind::String) {
    size_t n = v.asString().size();
    if (static_cast<double>(n) < min || static_cast<double>(n) > max)
      throw DataError("a text of " + std::to_string(n) + " characters; allowed " + Number(min) + ".." + Number(max));
    return;
  }
  // Values that are neither text nor number, such as vectors or None, have no limit applied.
  if (!v.isNumber()) return;
  double x = v.kind() == Value::Kind::Int ? static_cast<double>(v.asInt()) : static_cast<double>(v.asFloat());
  // Phrased as "not inside" so that NaN, which fails both comparisons, is refused as well. Both
  // ends are allowed.
  if (!(x >= min && x <= max)) throw DataError(Number(x) + " is outside " + Number(min) + ".." + Number(max));
}
}  // namespace detail

// ---- TypeInfo ----

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // Starts at the type itself, so a field redeclared in a derived type hides the base's field of
  // that name. The result points into the type's own vector, so fields must not be added while it
  // is held.
  for (const TypeInfo* t = &Described(); t; t = t->DescribedBase())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = &Described(); t; t = t->DescribedBase())
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}
const StaticInfo* TypeInfo::FindStatic(std::string_view n) const {
  for (const TypeInfo* t = &Described(); t; t = t->DescribedBase())
    for (auto& s : t->statics)
      if (s.name == n) return &s;
  return nullptr;
}
bool TypeInfo::IsA(const TypeInfo& other) const {
  // Types are compared by address, which works because TypeOf keeps one TypeInfo per type. A type
  // counts as itself. Each step describes the type first, since a record sets its base only while
  // its Reflect runs.
  for (const TypeInfo* t = this; t; t = t->Described().base)
    if (t == &other) return true;
  return false;
}
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  std::vector<const TypeInfo*> chain;
  // Collected from derived to base, then visited in reverse: for C over B over A the order is A,
  // B, C. The loop step also describes every link, including the root, so the fields read below
  // are complete.
  for (const TypeInfo* t = this; t; t = t->Described().base) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) fn(f);
}
const std::vector<std::pair<std::string, int>>& TypeInfo::EnumValues() const {
  return Described().enumValues;
}
std::optional<int> TypeInfo::EnumValue(std::string_view n) const {
  // The match is exact, including upper and lower case.
  for (auto& [name, v] : EnumValues())
    if (name == n) return v;
  return std::nullopt;
}
std::string TypeInfo::EnumName(int value) const {
  // The first match wins. Enumerators stand before added names, so an alias is shown only for a
  // value that has no enumerator.
  for (auto& [name, v] : EnumValues())
    if (v == value) return name;
  return std::to_string(value);
}

// ---- registry ----

namespace {
// The tables borrow their pointers; a TypeInfo from TypeOf lives in a function-local static. Only
// byShort holds several types under one key, because short names may be shared.
struct Registry {
  std::recursive_mutex mutex;
  std::unordered_map<std::string, std::vector<TypeInfo*>> byShort;
  std::unordered_map<std::string, TypeInfo*> byFull;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::vector<TypeInfo*> all;
};
Registry& Reg() {
  // Created on first use, since registrars in other files may call Add before this file's own
  // statics are initialised.
  static Registry r;
  return r;
}

// Of several types with one short name, components are the ones authored by it.
const TypeInfo* Unique(const std::vector<TypeInfo*>& v) {
  const TypeInfo* component = nullptr;
  int components = 0;
  for (const TypeInfo* t : v)
    if (t->isComponent) {
      component = t;
      ++components;
    }
  // One component wins over any number of records with the same short name. Two components stay
  // undecided and give nullptr, and Find then tries the name as a full one.
  if (components == 1) return component;
  if (components == 0 && !v.empty()) return v.front();  // records and enumerations: the first
  return nullptr;
}
}  // namespace

void TypeRegistry::Add(TypeInfo& info) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  auto& same = r.byShort[info.shortName];
  // Adding the same info again leaves one entry here and in the full list. In byFull a different
  // type with the same full name replaces the earlier one.
  if (std::find(same.begin(), same.end(), &info) == same.end()) same.push_back(&info);
  r.byFull[info.fullName] = &info;
  r.byType[info.cppType] = &info;
  if (std::find(r.all.begin(), r.all.end(), &info) == r.all.end()) r.all.push_back(&info);
}

// Find("Piece", "a.b") tries a.b.Piece, then a.Piece, then the short name "Piece", and last
// "Piece" as a full name. Nearer namespaces therefore win over a match elsewhere.
const TypeInfo* TypeRegistry::Find(std::string_view name, std::string_view scope) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  std::string n(name);
  // Within the scope and its enclosing namespaces first.
  for (std::string ns(scope); !ns.empty(); ns = NamespaceOf(ns))
    if (auto it = r.byFull.find(ns + "." + n); it != r.byFull.end()) return it->second;
  if (auto it = r.byShort.find(n); it != r.byShort.end())
    if (const TypeInfo* t = Unique(it->second)) return t;
  // Reached by dotted names, and by a short name shared by components, where it can still pick the
  // one that has no namespace.
  if (auto it = r.byFull.find(n); it != r.byFull.end()) return it->second;
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::FindAll(std::string_view name) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  std::string n(name);
  // Returns every type sharing the short name, in the order they were added, so a caller can list
  // the candidates when Find gives nullptr.
  if (auto it = r.byShort.find(n); it != r.byShort.end() && !it->second.empty()) return {it->second.begin(), it->second.end()};
  if (auto it = r.byFull.find(n); it != r.byFull.end()) return {it->second};
  return {};
}

const TypeInfo* TypeRegistry::Find(std::type_index t) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  // Uses find rather than the index operator, which would insert an empty entry for an unknown
  // type.
  auto it = r.byType.find(t);
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  // A copy, so the caller can walk it after the lock is released while other types are being
  // added.
  return {r.all.begin(), r.all.end()};
}

// ---- records ----

void ReadRecord(const TypeInfo& t, void* obj, const Data& d, LoadContext& ctx) {
  // An authored null leaves the object as it is, with its defaults.
  if (d.isNull()) return;
  if (!d.isObject()) throw DataError("expected an object for " + t.shortName + ", found " + d.kindName());
  // Only the keys present are applied; other fields keep their current values. If one fails, the
  // fields read before it stay changed.
  for (const std::string& key : d.keys()) {
    const FieldInfo* f = t.FindField(key);
    // Refusing unknown keys turns a misspelt field name into an error instead of a silently kept
    // default.
    if (!f) throw DataError("unknown field \"" + key + "\" of " + t.shortName);
    try {
      f->read(obj, d.find(key), ctx);
    } catch (const DataError& e) {
      // Each level puts its key in front, so a bad number inside a nested record reads like
      // "tuning: speed: ...". List codecs add the index in the same way.
      throw DataError(key + ": " + e.what());
    }
  }
}

void RemapRecord(const TypeInfo& t, void* obj, const RefRemapper& m) {
  // Covers inherited fields too. An empty remap marks a field that holds no references.
  t.ForEachField([&](const FieldInfo& f) {
    if (f.remap) f.remap(obj, m);
  });
}

// ---- primitive codecs ----

namespace {
float ReadFloat(const Data& d) {
  double v = d.asNumber();
  // Checked before narrowing, because converting a double beyond float's range is undefined. The
  // negated test also refuses NaN.
  if (!(v >= -3.4e38 && v <= 3.4e38)) throw DataError("the number " + d.dump() + " is out of range");
  return static_cast<float>(v);
}

std::vector<float> ReadFloats(const Data& d, size_t minN, size_t maxN, const char* what) {
  // The length is checked once here, so callers may index up to minN without testing and need to
  // test only the optional elements after it.
  if (!d.isArray() || d.size() < minN || d.size() > maxN)
    throw DataError(std::string("expected ") + what + ", found " + d.kindName() + (d.isArray() ? " of " + std::to_string(d.size()) : ""));
  std::vector<float> out;
  for (size_t i = 0; i < d.size(); ++i) out.push_back(ReadFloat(d[i]));
  return out;
}
}  // namespace

#define ENGINE_CODEC_NAME(T, N) \
  const char* FieldCodec<T>::Name() { return N; }

ENGINE_CODEC_NAME(bool, "bool")
void FieldCodec<bool>::Read(bool& out, const Data& d, LoadContext&) { out = d.asBool(); }
Value FieldCodec<bool>::Get(const bool& v) { return Value(v); }
bool FieldCodec<bool>::Set(bool& out, const Value& v) {
  // Other kinds, such as vectors and None, are refused and leave out unchanged.
  if (v.kind() != Value::Kind::Bool && !v.isNumber() && v.kind() != Value::Kind::String) return false;
  out = v.asBool();
  return true;
}

ENGINE_CODEC_NAME(int, "int")
void FieldCodec<int>::Read(int& out, const Data& d, LoadContext&) {
  long long v = d.asInt();
  // Compared as long long before the cast: 3000000000 is an error here, not a wrapped negative
  // int.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw DataError("the number " + d.dump() + " is out of range");
  out = static_cast<int>(v);
}
Value FieldCodec<int>::Get(const int& v) { return Value(v); }
bool FieldCodec<int>::Set(int& out, const Value& v) {
  if (!v.isNumber() && v.kind() != Value::Kind::Bool) return false;
  out = v.asInt();
  return true;
}

ENGINE_CODEC_NAME(unsigned, "unsigned int")
void FieldCodec<unsigned>::Read(unsigned& out, const Data& d, LoadContext&) {
  long long v = d.asInt();
  // A negative number is refused; cast to unsigned, -1 would become 4294967295.
  if (v < 0 || v > std::numeric_limits<unsigned>::max())
    throw DataError("expected a number from 0 to 4294967295, found " + std::to_string(v));
  out = static_cast<unsigned>(v);
}
Value FieldCodec<unsigned>::Get(const unsigned& v) { return Value(static_cast<int>(v)); }
bool FieldCodec<unsigned>::Set(unsigned& out, const Value& v) {
  if (!v.isNumber() || v.asInt() < 0) return false;
  out = static_cast<unsigned>(v.asInt());
  return true;
}

ENGINE_CODEC_NAME(long long, "long")
void FieldCodec<long long>::Read(long long& out, const Data& d, LoadContext&) { out = d.asInt(); }
Value FieldCodec<long long>::Get(const long long& v) { return Value(static_cast<float>(v)); }
bool FieldCodec<long long>::Set(long long& out, const Value& v) {
  if (!v.isNumber()) return false;
  // An Int is taken directly, so it does not pass through float and lose digits. A Float is cut
  // towards zero: 2.9 becomes 2.
  out = v.kind() == Value::Kind::Int ? v.asInt() : static_cast<long long>(v.asFloat());
  return true;
}

ENGINE_CODEC_NAME(float, "float")
void FieldCodec<float>::Read(float& out, const Data& d, LoadContext&) { out = ReadFloat(d); }
Value FieldCodec<float>::Get(const float& v) { return Value(v); }
bool FieldCodec<float>::Set(float& out, const Value& v) {
  if (!v.isNumber()) return false;
  out = v.asFloat();
  return true;
}

ENGINE_CODEC_NAME(double, "double")
void FieldCodec<double>::Read(double& out, const Data& d, LoadContext&) { out = d.asNumber(); }
Value FieldCodec<double>::Get(const double& v) { return Value(v); }
bool FieldCodec<double>::Set(double& out, const Value& v) {
  if (!v.isNumber()) return false;
  out = v.asFloat();
  return true;
}

// An authored null reads as an empty text.
ENGINE_CODEC_NAME(std::string, "string")
void FieldCodec<std::string>::Read(std::string& out, const Data& d, LoadContext&) { out = d.isNull() ? "" : d.asString(); }
Value FieldCodec<std::string>::Get(const std::string& v) { return Value(v); }
bool FieldCodec<std::string>::Set(std::string& out, const Value& v) {
  // Accepts every kind, using whatever text asString gives, so this Set never returns false.
  out = v.asString();
  return true;
}

ENGINE_CODEC_NAME(Vector2, "Vector2")
void FieldCodec<Vector2>::Read(Vector2& out, const Data& d, LoadContext&) {
  auto f = ReadFloats(d, 2, 2, "[x, y]");
  out = Vector2(f[0], f[1]);
}
Value FieldCodec<Vector2>::Get(const Vector2& v) { return Value(v); }
bool FieldCodec<Vector2>::Set(Vector2& out, const Value& v) {
  if (v.kind() != Value::Kind::Vector2 && v.kind() != Value::Kind::Vector3) return false;
  out = v.asVector2();
  return true;
}

ENGINE_CODEC_NAME(Vector3, "Vector3")
void FieldCodec<Vector3>::Read(Vector3& out, const Data& d, LoadContext&) {
  // z may be left out: [1, 2] reads as (1, 2, 0).
  auto f = ReadFloats(d, 2, 3, "[x, y, z]");
  out = Vector3(f[0], f[1], f.size() > 2 ? f[2] : 0);
}
Value FieldCodec<Vector3>::Get(const Vector3& v) { return Value(v); }
bool FieldCodec<Vector3>::Set(Vector3& out, const Value& v) {
  if (v.kind() != Value::Kind::Vector2 && v.kind() != Value::Kind::Vector3) return false;
  out = v.asVector3();
  return true;
}

ENGINE_CODEC_NAME(Vector4, "Vector4")
void FieldCodec<Vector4>::Read(Vector4& out, const Data& d, LoadContext&) {
  auto f = ReadFloats(d, 4, 4, "[x, y, z, w]");
  out = Vector4(f[0], f[1], f[2], f[3]);
}
Value FieldCodec<Vector4>::Get(const Vector4& v) { return Value(v); }
bool FieldCodec<Vector4>::Set(Vector4& out, const Value& v) {
  // Vector4 and Color are interchangeable here, as they are in the Color codec.
  if (v.kind() != Value::Kind::Vector4 && v.kind() != Value::Kind::Color) return false;
  out = v.asVector4();
  return true;
}

ENGINE_CODEC_NAME(Vector2Int, "Vector2Int")
void FieldCodec<Vector2Int>::Read(Vector2Int& out, const Data& d, LoadContext&) {
  // Elements are read as whole numbers and not through ReadFloats, since a float holds whole
  // numbers exactly only up to 16777216.
  if (!d.isArray() || d.size() != 2) throw DataError("expected [x, y] whole numbers, found " + d.kindName());
  out = Vector2Int(static_cast<int>(d[0].asInt()), static_cast<int>(d[1].asInt()));
}
Value FieldCodec<Vector2Int>::Get(const Vector2Int& v) { return Value(Vector2(static_cast<float>(v.x), static_cast<float>(v.y))); }
bool FieldCodec<Vector2Int>::Set(Vector2Int& out, const Value& v) {
  if (v.kind() != Value::Kind::Vector2) return false;
  // Get hands the value out as a float vector, so coming back needs a conversion to whole numbers.
  out = Vector2Int::RoundToInt(v.asVector2());
  return true;
}

ENGINE_CODEC_NAME(Vector3Int, "Vector3Int")
void FieldCodec<Vector3Int>::Read(Vector3Int& out, const Data& d, LoadContext&) {
  if (!d.isArray() || d.size() != 3) throw DataError("expected [x, y, z] whole numbers, found " + d.kindName());
  out = Vector3Int(static_cast<int>(d[0].asInt()), static_cast<int>(d[1].asInt()), static_cast<int>(d[2].asInt()));
}
Value FieldCodec<Vector3Int>::Get(const Vector3Int& v) {
  return Value(Vector3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)));
}
bool FieldCodec<Vector3Int>::Set(Vector3Int& out, const Value& v) {
  if (v.kind() != Value::Kind::Vector3) return false;
  out = Vector3Int::RoundToInt(v.asVector3());
  return true;
}

// Rotations are authored as Euler angles [x, y, z] in degrees (or a quaternion [x, y, z, w]).
ENGINE_CODEC_NAME(Quaternion, "rotation")
void FieldCodec<Quaternion>::Read(Quaternion& out, const Data& d, LoadContext&) {
  auto f = ReadFloats(d, 1, 4, "[x, y, z] degrees");
  // ReadFloats can only check a range of lengths, so the gap at 2 in the allowed 1, 3 and 4 is
  // closed here.
  if (f.size() == 2) throw DataError("expected [x, y, z] degrees (or [z], or a quaternion [x, y, z, w]), found a list of 2");
  // A single number is a turn about z, the usual case in 2D: [90] equals [0, 0, 90]. Four numbers
  // are normalised, so [0, 0, 0, 2] becomes the identity (0, 0, 0, 1).
  if (f.size() == 1) out = Quaternion::Euler(0, 0, f[0]);
  else if (f.size() == 4) out = Quaternion(f[0], f[1], f[2], f[3]).normalized();
  else out = Quaternion::Euler(f[0], f[1], f.size() > 2 ? f[2] : 0);
}
Value FieldCodec<Quaternion>::Get(const Quaternion& v) { return Value(Vector4(v.x, v.y, v.z, v.w)); }
bool FieldCodec<Quaternion>::Set(Quaternion& out, const Value& v) {
  // A Vector3 means Euler angles, while a Vector4 is taken as quaternion components, the form Get
  // returns, so a value that was read can be written back.
  if (v.kind() == Value::Kind::Vector3) {
    out = Quaternion::Euler(v.asVector3());
    return true;
  }
  if (v.kind() != Value::Kind::Vector4) return false;
  auto q = v.asVector4();
  out = Quaternion(q.x, q.y, q.z, q.w);
  return true;
}

// Colours: [r, g, b(, a)] in 0..1, or "#RRGGBB(AA)" or a colour name.
ENGINE_CODEC_NAME(Color, "Color")
void FieldCodec<Color>::Read(Color& out, const Data& d, LoadContext&) {
  if (d.isString()) {
    // Parsed into a local, so a text that is not a colour leaves out untouched.
    Color c;
    if (!ColorUtility::TryParseHtmlString(d.asString(), &c)) throw DataError("not a colour: \"" + d.asString() + "\"");
    out = c;
    return;
  }
  auto f = ReadFloats(d, 3, 4, "[r, g, b, a] or \"#RRGGBB\"");
  // Without a fourth number the colour is opaque.
  out = Color(f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f);
}
Value FieldCodec<Color>::Get(const Color& v) { return Value(v); }
bool FieldCodec<Color>::Set(Color& out, const Value& v) {
  if (v.kind() != Value::Kind::Color && v.kind() != Value::Kind::Vector4) return false;
  out = v.asColor();
  return true;
}

ENGINE_CODEC_NAME(Rect, "Rect")
void FieldCodec<Rect>::Read(Rect& out, const Data& d, LoadContext&) {
  auto f = ReadFloats(d, 4, 4, "[x, y, width, height]");
  out = Rect(f[0], f[1], f[2], f[3]);
}
Value FieldCodec<Rect>::Get(const Rect& v) { return Value(Vector4(v.x, v.y, v.width, v.height)); }
bool FieldCodec<Rect>::Set(Rect& out, const Value& v) {
  // A rectangle travels as a Vector4 holding x, y, width and height, in the order Get writes them.
  if (v.kind() != Value::Kind::Vector4) return false;
  auto q = v.asVector4();
  out = Rect(q.x, q.y, q.z, q.w);
  return true;
}

// Curves: {"keys": [[time, value, inTangent, outTangent(, inWeight, outWeight)], ...],
//          "pre": "Clamp", "post": "Loop"} or just the list of keys.
ENGINE_CODEC_NAME(Curve, "Curve")
void FieldCodec<Curve>::Read(Curve& out, const Data& d, LoadContext&) {
  Data keys = d.isObject() ? d.find("keys") : d;
  if (!keys.isArray()) throw DataError("expected a curve {\"keys\": [[t, v, in, out], ...]}, found " + d.kindName());
  Curve c;
  for (size_t i = 0; i < keys.size(); ++i) {
    Data k = keys[i];
    CurveKey key;
    if (k.isArray()) {
      // Allowed lengths are 2, 3, 4 and 6. Five is refused because the weights come as a pair.
      if (k.size() < 2 || k.size() == 5 || k.size() > 6)
        throw DataError("a curve key is [time, value(, inTangent, outTangent(, inWeight, outWeight))], found " +
                        std::to_string(k.size()) + " numbers");
      key.time = ReadFloat(k[0]);
      key.value = ReadFloat(k[1]);
      // Tangents left out keep the defaults of CurveKey.
      if (k.size() > 2) key.inTangent = ReadFloat(k[2]);
      if (k.size() > 3) key.outTangent = ReadFloat(k[3]);
      if (k.size() > 5) {
        key.inWeight = ReadFloat(k[4]);
        key.outWeight = ReadFloat(k[5]);
        // The list form always gives both weights, so both sides become weighted; the object form
        // below can weight one side only.
        key.weightedMode = WeightedMode::Both;
      }
    } else if (k.isObject()) {
      key.time = ReadFloat(k.find("time"));
      key.value = ReadFloat(k.find("value"));
      if (k.has("inTangent")) key.inTangent = ReadFloat(k.find("inTangent"));
      if (k.has("outTangent")) key.outTangent = ReadFloat(k.find("outTangent"));
      bool wi = k.has("inWeight"), wo = k.has("outWeight");
      if (wi) key.inWeight = ReadFloat(k.find("inWeight"));
      if (wo) key.outWeight = ReadFloat(k.find("outWeight"));
      // Only a side whose weight is authored is weighted: inWeight alone gives In, and neither
      // gives None.
      key.weightedMode = wi && wo ? WeightedMode::Both : wi ? WeightedMode::In : wo ? WeightedMode::Out : WeightedMode::None;
    } else {
      throw DataError("a curve key is [time, value, inTangent, outTangent] or an object");
    }
    c.keys.push_back(key);
  }
  // Keys may be authored in any order. The stable sort keeps two keys with equal times in authored
  // order, which matters for a jump in value at one instant.
  std::stable_sort(c.keys.begin(), c.keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  // "Once" and "Default" are other spellings of Clamp, and ClampForever remains a mode of its own.
  // An unknown name is an error and does not fall back to a default.
  auto wrap = [](const Data& w) {
    std::string s = w.asString();
    if (s == "Loop") return WrapMode::Loop;
    if (s == "PingPong") return WrapMode::PingPong;
    if (s == "ClampForever") return WrapMode::ClampForever;
    if (s == "Clamp" || s == "Once" || s == "Default") return WrapMode::Clamp;
    throw DataError("unknown wrap mode \"" + s + "\"");
  };
  if (d.isObject() && d.has("pre")) c.preWrapMode = wrap(d.find("pre"));
  if (d.isObject() && d.has("post")) c.postWrapMode = wrap(d.find("post"));
  // Assigned only after everything has been read, so an error in a key or wrap mode leaves the
  // previous curve in place.
  out = std::move(c);
}
// A curve has no Value form: Get yields None and Set refuses, so authored data through Read is the
// way in.
Value FieldCodec<Curve>::Get(const Curve&) { return {}; }
bool FieldCodec<Curve>::Set(Curve&, const Value&) { return false; }

// Layer masks: a number (bits) or a list of layer names.
ENGINE_CODEC_NAME(LayerMask, "LayerMask")
void FieldCodec<LayerMask>::Read(LayerMask& out, const Data& d, LoadContext&) {
  // A number is the mask itself, not a layer index: 5 selects layers 0 and 2.
  if (d.isNumber()) {
    out = LayerMask(static_cast<int>(d.asInt()));
    return;
  }
  if (!d.isArray()) throw DataError("expected a layer mask (a number or a list of layer names), found " + d.kindName());
  int mask = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    std::string name = d[i].asString();
    int layer = LayerMask::NameToLayer(name);
    // Must come before the shift, because shifting by a negative count is undefined.
    if (layer < 0) throw DataError("unknown layer \"" + name + "\"");
    // Names of layers 0 and 3 give 1 | 8 = 9. Repeated names change nothing, and an empty list
    // leaves the mask at 0.
    mask |= 1 << layer;
  }
  out = LayerMask(mask);
}
Value FieldCodec<LayerMask>::Get(const LayerMask& v) { return Value(v.value); }
bool FieldCodec<LayerMask>::Set(LayerMask& out, const Value& v) {
  if (!v.isNumber()) return false;
  out = LayerMask(v.asInt());
  return true;
}

// Builds a Value when no target type is known, so the shape of the data alone decides the kind.
Value ValueFromData(const Data& d, LoadContext& ctx) {
  if (d.isNull()) return {};
  if (d.isBool()) return Value(d.asBool());
  // Tested before the general number case, so 3 becomes an Int and 3.5 a Float.
  if (d.isInteger()) return Value(static_cast<int>(d.asInt()));
  if (d.isNumber()) return Value(static_cast<float>(d.asNumber()));
  if (d.isString()) return Value(d.asString());
  if (d.isArray()) {
    // The length picks Vector2, Vector3 or Vector4. Four plain numbers are thus never a colour,
    // which needs the {"color": [...]} form below.
    auto f = ReadFloats(d, 2, 4, "[x, y(, z(, w))]");
    if (f.size() == 2) return Value(Vector2(f[0], f[1]));
    if (f.size() == 3) return Value(Vector3(f[0], f[1], f[2]));
    return Value(Vector4(f[0], f[1], f[2], f[3]));
  }
  // The loader resolves the reference and throws DataError when the object is absent.
  if (d.isObject() && d.has("ref")) return Value(static_cast<Object*>(ctx.ResolveObject(d)));
  if (d.isObject() && d.has("color")) {
    auto f = ReadFloats(d.find("color"), 3, 4, "[r, g, b(, a)]");
    return Value(Color(f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f));
  }
  throw DataError("unsupported argument " + d.dump());
}

}  // namespace engine
