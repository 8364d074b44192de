#pragma once
// The type registry: every component and authored record type registers its fields and methods
// by name. The loader (authored JSON), Instantiate (reference remapping), authored event
// bindings, member paths and condition strings all use this one registry.
//
// Writing a component: authored fields are public members with defaults, listed once in
// ENGINE_FIELDS; run-time state lives in one private struct wrapped in ResetOnCopy, so the
// compiler's copy constructor is the right one (Instantiate and pools copy every authored field,
// the copy starts with fresh run-time state). No hand-written copy constructor.
//
//   class Mover : public engine::Component {
//    public:
//     float speed = 1;                        // metres per second
//     engine::Ref<engine::GameObject> target;
//     Tuning tuning;                          // a record: a struct with its own Reflect
//     void Go();
//     static void Reflect(engine::Reflector<Mover>& r) {
//       ENGINE_FIELDS(r, speed, target, tuning);
//       r.Limit(&Mover::speed, 0, 100).Method("Go", &Mover::Go);
//     }
//    private:
//     struct Run { float travelled = 0; int routine = 0; };
//     engine::ResetOnCopy<Run> run_;
//   };
//   ENGINE_REGISTER_COMPONENT(Mover, engine::Component)   // once, in the .cpp
//
// - A field whose authored name differs from the member stays a .Field("name", &T::member) line.
// - Records (plain structs with a static Reflect) and enumerations need no registration line: they
//   are described on first use, under their own C++ name (messages say "Tuning", never a mangled
//   name). A record that extends another says so in its Reflect with r.Base<Other>().
// - Enumeration value names come from the enumerators themselves (values -16..255; scoped
//   enumerations). ENGINE_REGISTER_ENUM(E) makes one findable by name; ENGINE_REGISTER_ENUM(E,
//   {{"Alias", 3}}) adds names beside the derived ones.
// - The registered base must be a base of the type (checked at compile time).
// - Limit(&T::field, min, max) bounds a number (or the length of a list or text): authored data
//   outside it is refused at load with the usual error naming the field.
//
// Type names in authored files are the short class name; the full dotted name
// ("Quorvane.Vessaros.Tris.ControllerTris") is kept too. Components of different namespaces may
// share one short name: a template whose root says "namespace": "Quorvane.Vessaros.Tris" finds
// "Pezzo" as Quorvane.Vessaros.Tris.Pezzo first, then in each enclosing namespace
// (Quorvane.Vessaros.Pezzo, Quorvane.Pezzo), and only then as the one component of that short
// name anywhere. A short name two components share, with no namespace to choose, is refused with
// an error naming both; the full dotted name always works.
#include <atomic>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "engine/core/Data.h"
#include "engine/core/Layers.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
class TypeInfo;
class LoadContext;

// A configuration error in authored data. The loader adds file, object path and field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Maps references inside a copied tree to the copies (Instantiate).
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  virtual ObjectId Map(ObjectId original) const = 0;  // unchanged when outside the copied tree
};

// Element access of a list field (a std::vector), through the field's address.
struct ListInfo {
  std::type_index elementType = typeid(void);
  const char* (*elementTypeName)() = nullptr;             // for messages
  const TypeInfo* record = nullptr;                       // the elements' record type, if records
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*element)(void* list, size_t i) = nullptr;       // nullptr for a list of bools
  Value (*get)(const void* list, size_t i) = nullptr;     // None when not a scalar
};

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages
  std::type_index cppType = typeid(void);
  std::function<void(void* obj, const Data& d, LoadContext& ctx)> read;
  std::function<void(void* obj, const RefRemapper& r)> remap;  // empty: holds no references
  std::function<Value(const void* obj)> get;                   // None when not a scalar
  std::function<bool(void* obj, const Value& v)> set;          // false when not settable
  const TypeInfo* record = nullptr;                            // nested record type, if any
  const ListInfo* list = nullptr;                              // list fields: their elements
  std::function<void*(void* obj)> address;                     // the field's address
  std::optional<std::pair<double, double>> limit;              // allowed range (Reflector::Limit)
  std::string memberKey;                                       // identifies the member (Limit)
};

struct MethodInfo {
  std::string name;
  int arity = 0;             // 0 or 1
  bool returnsValue = false;
  std::string argTypeName;   // for messages
  std::function<Value(void* obj, const Value& arg)> invoke;
};

struct StaticInfo {
  std::string name;
  std::function<Value()> get;
  std::function<bool(const Value&)> set;
};

class TypeInfo {
 public:
  std::string shortName;
  std::string fullName;            // dotted
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  bool isComponent = false;
  bool isEnum = false;
  bool registered = false;
  bool describing = false;         // its Reflect is running (first use)
  int executionOrder = 0;          // lower runs first; ties by creation order
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<StaticInfo> statics;
  // name -> value: the enumerators in declaration order, then the added names. The enumerators'
  // names are derived on the first lookup (EnumValue, EnumName, EnumValues), not at registration:
  // deriving them parses a long compiler spelling, and start-up registers every enumeration.
  std::vector<std::pair<std::string, int>> enumValues;
  // Completes the description, once: a registered component's fields, methods, statics, base and
  // execution order (its Reflect), an enumeration's enumerators. Registration only names a type;
  // describing every component and enumeration at start-up would cost the start most of its time.
  // Every lookup below calls it; code reading the members above directly calls Described() first.
  void (*describeLater)() = nullptr;

  Component* (*create)() = nullptr;                  // components only
  Component* (*clone)(const Component&) = nullptr;   // components only
  bool (*isInstance)(const Component&) = nullptr;    // components only

  // Lookups walk the base chain.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const StaticInfo* FindStatic(std::string_view name) const;
  bool IsA(const TypeInfo& other) const;
  // Every field of this type and its bases, bases first.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  std::optional<int> EnumValue(std::string_view name) const;
  std::string EnumName(int value) const;  // the number as text when unnamed
  // Every name of an enumeration and its value (enumValues, complete).
  const std::vector<std::pair<std::string, int>>& EnumValues() const;
  // This type with its description complete (see describeLater).
  const TypeInfo& Described() const {
    if (describeLater) describeLater();
    return *this;
  }
  // The base of a described type, described too; null at the root. A walk up the base chain:
  //   for (const TypeInfo* t = &type.Described(); t; t = t->DescribedBase())
  const TypeInfo* DescribedBase() const { return base ? &base->Described() : nullptr; }
};

class TypeRegistry {
 public:
  // By full dotted name, or by short name: first within `scope` (a dotted namespace) and each of
  // its enclosing namespaces, then the one type of that short name. nullptr when unknown or when
  // the short name is shared and the scope does not choose (FindAll names the candidates).
  static const TypeInfo* Find(std::string_view name, std::string_view scope = {});
  static const TypeInfo* Find(std::type_index t);
  // Every registered type with this short name (or the one with this full name).
  static std::vector<const TypeInfo*> FindAll(std::string_view name);
  static std::vector<const TypeInfo*> All();
  // Called by the registration macros and on a type's first use.
  static void Add(TypeInfo& info);
};

// The namespace part of a dotted name: "a.b.C" -> "a.b"; "" for a name without namespace.
std::string NamespaceOf(std::string_view dottedName);

template <class T>
TypeInfo& TypeOf();

std::string DottedName(std::string_view cppName);  // "a::b::C" -> "a.b.C"
std::string ShortName(std::string_view cppName);   // "a::b::C" -> "C", "a::B<c::D>" -> "B<c::D>"

namespace detail {
// The C++ name of T as the compiler spells it ("Quorvane::Vessaros::Tris::Pezzo"), at compile time.
template <class T>
constexpr std::string_view RawTypeName() {
  std::string_view f = __PRETTY_FUNCTION__;
  size_t at = f.find("T = ");
  if (at == std::string_view::npos) return {};
  f.remove_prefix(at + 4);
  int depth = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '<' || c == '(' || c == '[') ++depth;
    else if ((c == '>' || c == ')') && depth > 0) --depth;
    else if ((c == ';' || c == ']') && depth == 0) return f.substr(0, i);
    else if (c == ']') --depth;
  }
  return f;
}

// Enumerator names, derived from the compiler's spelling of the template arguments of one
// instantiation that holds every value of the range.
template <auto... V>
const char* EnumValueList() {
  return __PRETTY_FUNCTION__;
}
constexpr int kEnumMin = -16;
constexpr int kEnumMax = 255;
// The named values of a spelled list; values[i] is the value of the i-th element.
std::vector<std::pair<std::string, int>> ParseEnumValueList(const char* spelled, const int* values, size_t n);

template <class E, int... I>
std::vector<std::pair<std::string, int>> DerivedEnumValues(std::integer_sequence<int, I...>) {
  // Only enumerations with a fixed underlying type may hold every value of the range.
  if constexpr (!std::is_convertible_v<E, int>) {
    static constexpr int values[] = {static_cast<int>(static_cast<E>(I + kEnumMin))...};
    return ParseEnumValueList(EnumValueList<static_cast<E>(I + kEnumMin)...>(), values, sizeof...(I));
  } else {
    return {};
  }
}
template <class E>
std::vector<std::pair<std::string, int>> DerivedEnumValues() {
  return DerivedEnumValues<E>(std::make_integer_sequence<int, kEnumMax - kEnumMin + 1>{});
}
}  // namespace detail

// ---- Field codecs -------------------------------------------------------------------------
// FieldCodec<T> knows how to read a T from authored data, remap references inside it, and convert
// it to and from Value. Specialised below for the engine's value types; records (types with a
// static Reflect) and enumerations (registered with ENGINE_REGISTER_ENUM) are handled generically.

template <class T, class = void>
struct FieldCodec;

template <class T>
class Reflector;  // no codec: registering such a field fails to compile

template <class T>
concept Reflectable = requires(Reflector<T>& r) { T::Reflect(r); };

// Primitive codecs (defined in Reflection.cpp).
#define ENGINE_DECLARE_CODEC(T)                                  \
  template <>                                                    \
  struct FieldCodec<T> {                                         \
    static const char* Name();                                   \
    static void Read(T& out, const Data& d, LoadContext& ctx);   \
    static Value Get(const T& v);                                \
    static bool Set(T& out, const Value& v);                     \
    static constexpr bool kHasRefs = false;                      \
  };
ENGINE_DECLARE_CODEC(bool)
ENGINE_DECLARE_CODEC(int)
ENGINE_DECLARE_CODEC(unsigned)
ENGINE_DECLARE_CODEC(long long)
ENGINE_DECLARE_CODEC(float)
ENGINE_DECLARE_CODEC(double)
ENGINE_DECLARE_CODEC(std::string)
ENGINE_DECLARE_CODEC(Vector2)
ENGINE_DECLARE_CODEC(Vector3)
ENGINE_DECLARE_CODEC(Vector4)
ENGINE_DECLARE_CODEC(Vector2Int)
ENGINE_DECLARE_CODEC(Vector3Int)
ENGINE_DECLARE_CODEC(Quaternion)
ENGINE_DECLARE_CODEC(Color)
ENGINE_DECLARE_CODEC(Rect)
ENGINE_DECLARE_CODEC(Curve)
ENGINE_DECLARE_CODEC(LayerMask)
#undef ENGINE_DECLARE_CODEC

// Loader services the codecs call (implemented by the loader).
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // {"ref": "A/B"}: an object of the file being loaded; throws DataError when absent.
  virtual GameObject* ResolveObject(const Data& d) = 0;
  // {"asset": "X/Y"}: a resource of the given type; throws DataError when absent.
  virtual std::shared_ptr<void> ResolveAsset(const Data& d, std::type_index type, const char* typeName) = 0;
  // An authored template (object tree) as an asset: {"asset": "X/Y"}.
  virtual GameObject* ResolveTemplate(const Data& d) = 0;
};

// Enumerations: by name or by number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return TypeOf<E>().shortName.c_str(); }
  static void Read(E& out, const Data& d, LoadContext&) {
    if (d.isInteger()) { out = static_cast<E>(d.asInt()); return; }
    if (d.isString()) {
      auto v = TypeOf<E>().EnumValue(d.asString());
      if (!v) throw DataError("unknown value \"" + d.asString() + "\" of " + TypeOf<E>().shortName);
      out = static_cast<E>(*v);
      return;
    }
    throw DataError(std::string("expected a name or number of ") + TypeOf<E>().shortName + ", found " + d.kindName());
  }
  static Value Get(const E& v) { return Value(static_cast<int>(v)); }
  static bool Set(E& out, const Value& v) {
    if (v.kind() == Value::Kind::String) {
      auto e = TypeOf<E>().EnumValue(v.asString());
      if (!e) return false;
      out = static_cast<E>(*e);
      return true;
    }
    if (!v.isNumber()) return false;
    out = static_cast<E>(v.asInt());
    return true;
  }
  static constexpr bool kHasRefs = false;
};

// Weak handles to objects and components: {"ref": "path"} (or null).
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Name() { return "reference"; }
  static void Read(Ref<T>& out, const Data& d, LoadContext& ctx);
  static Value Get(const Ref<T>& v) { return Value(static_cast<Object*>(v.get())); }
  static bool Set(Ref<T>& out, const Value& v);
  static void Remap(Ref<T>& r, const RefRemapper& m) {
    if (r.assigned()) r = Ref<T>(static_cast<T*>(ResolveObject(m.Map(r.id()))));
  }
  static constexpr bool kHasRefs = true;
};

// Assets: {"asset": "X/Y"} (or null).
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static const char* Name() { return "asset"; }
  static void Read(std::shared_ptr<T>& out, const Data& d, LoadContext& ctx) {
    if (d.isNull()) { out.reset(); return; }
    out = std::static_pointer_cast<T>(ctx.ResolveAsset(d, typeid(T), typeid(T).name()));
  }
  static Value Get(const std::shared_ptr<T>&) { return {}; }
  static bool Set(std::shared_ptr<T>&, const Value&) { return false; }
  static constexpr bool kHasRefs = false;
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* Name() { return "list"; }
  static void Read(std::vector<T>& out, const Data& d, LoadContext& ctx) {
    if (d.isNull()) { out.clear(); return; }
    if (!d.isArray()) throw DataError(std::string("expected a list, found ") + d.kindName());
    std::vector<T> tmp(d.size());
    for (size_t i = 0; i < d.size(); ++i) {
      try {
        if constexpr (std::is_same_v<T, bool>) {  // vector<bool> hands out proxies, not bool&
          bool b = false;
          FieldCodec<bool>::Read(b, d[i], ctx);
          tmp[i] = b;
        } else {
          FieldCodec<T>::Read(tmp[i], d[i], ctx);
        }
      } catch (const DataError& e) {
        throw DataError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    out = std::move(tmp);
  }
  static Value Get(const std::vector<T>&) { return {}; }
  static bool Set(std::vector<T>&, const Value&) { return false; }
  static void Remap(std::vector<T>& v, const RefRemapper& m) {
    if constexpr (FieldCodec<T>::kHasRefs) for (auto& e : v) FieldCodec<T>::Remap(e, m);
  }
  static constexpr bool kHasRefs = FieldCodec<T>::kHasRefs;
};

// Records: plain structs with a static Reflect, authored as JSON objects.
void ReadRecord(const TypeInfo& t, void* obj, const Data& d, LoadContext& ctx);
void RemapRecord(const TypeInfo& t, void* obj, const RefRemapper& m);

template <class T>
struct FieldCodec<T, std::enable_if_t<Reflectable<T> && !std::is_base_of_v<Object, T>>> {
  static const char* Name() { return TypeOf<T>().shortName.c_str(); }
  static void Read(T& out, const Data& d, LoadContext& ctx) { ReadRecord(TypeOf<T>(), &out, d, ctx); }
  static Value Get(const T&) { return {}; }
  static bool Set(T&, const Value&) { return false; }
  static void Remap(T& v, const RefRemapper& m) { RemapRecord(TypeOf<T>(), &v, m); }
  static constexpr bool kHasRefs = true;  // conservatively walk the record
};

namespace detail {
// Throw DataError when a read value (a number, or a text's length) or a list's length is outside [min, max].
void CheckLimit(const Value& v, double min, double max);
void CheckLength(size_t n, double min, double max);

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

template <class E>
const ListInfo& ListInfoOf() {
  static const ListInfo info = [] {
    using L = std::vector<E>;
    ListInfo l;
    l.elementType = typeid(E);
    l.elementTypeName = [] { return FieldCodec<E>::Name(); };
    if constexpr (Reflectable<E> && !std::is_base_of_v<Object, E>) l.record = &TypeOf<E>();
    l.size = [](const void* v) { return static_cast<const L*>(v)->size(); };
    l.resize = [](void* v, size_t n) { static_cast<L*>(v)->resize(n); };
    if constexpr (!std::is_same_v<E, bool>)
      l.element = [](void* v, size_t i) -> void* { return &(*static_cast<L*>(v))[i]; };
    l.get = [](const void* v, size_t i) { return FieldCodec<E>::Get((*static_cast<const L*>(v))[i]); };
    return l;
  }();
  return info;
}
}  // namespace detail

// ---- Reflector: the registration builder --------------------------------------------------

template <class T>
class Reflector {
 public:
  using Type = T;
  explicit Reflector(TypeInfo& info) : info_(info) {}

  // A record that extends another record: its fields are authored beside the base's.
  template <class B>
  Reflector& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>(): B is not a base of this type");
    info_.base = &TypeOf<B>();
    return *this;
  }

  // Authored values of the field outside [min, max] are refused at load (for a list or a text:
  // its length). The field must be registered already.
  template <class F>
  Reflector& Limit(F T::*member, double min, double max) {
    std::string key = MemberKey(member);
    for (FieldInfo& f : info_.fields)
      if (f.memberKey == key) {
        f.limit = std::make_pair(min, max);
        f.read = [inner = std::move(f.read), get = f.get, list = f.list, address = f.address, min, max](
                     void* o, const Data& d, LoadContext& ctx) {
          inner(o, d, ctx);
          if (list) detail::CheckLength(list->size(address(o)), min, max);
          else detail::CheckLimit(get(o), min, max);
        };
        return *this;
      }
    throw std::logic_error(info_.shortName + ": Limit() of a member that is not a registered field");
  }

  template <class F>
  Reflector& Field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<F>::Name();
    f.cppType = typeid(F);
    f.read = [member](void* o, const Data& d, LoadContext& ctx) { FieldCodec<F>::Read(static_cast<T*>(o)->*member, d, ctx); };
    if constexpr (FieldCodec<F>::kHasRefs)
      f.remap = [member](void* o, const RefRemapper& m) { FieldCodec<F>::Remap(static_cast<T*>(o)->*member, m); };
    f.get = [member](const void* o) { return FieldCodec<F>::Get(static_cast<const T*>(o)->*member); };
    f.set = [member](void* o, const Value& v) { return FieldCodec<F>::Set(static_cast<T*>(o)->*member, v); };
    if constexpr (Reflectable<F> && !std::is_base_of_v<Object, F>) f.record = &TypeOf<F>();
    if constexpr (detail::IsList<F>::value) f.list = &detail::ListInfoOf<typename F::value_type>();
    f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    f.memberKey = MemberKey(member);
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through accessors (e.g. a property with side effects).
  template <class F>
  Reflector& Property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<std::decay_t<F>>::Name();
    using D = std::decay_t<F>;
    f.cppType = typeid(D);
    f.read = [getter, setter](void* o, const Data& d, LoadContext& ctx) {
      D tmp = (static_cast<T*>(o)->*getter)();
      FieldCodec<D>::Read(tmp, d, ctx);
      (static_cast<T*>(o)->*setter)(tmp);
    };
    f.get = [getter](const void* o) { return FieldCodec<D>::Get((static_cast<const T*>(o)->*getter)()); };
    f.set = [getter, setter](void* o, const Value& v) {
      D tmp = (static_cast<T*>(o)->*getter)();
      if (!FieldCodec<D>::Set(tmp, v)) return false;
      (static_cast<T*>(o)->*setter)(tmp);
      return true;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R>
  Reflector& Method(std::string name, R (T::*fn)()) { return AddMethod0(std::move(name), fn); }
  template <class R>
  Reflector& Method(std::string name, R (T::*fn)() const) { return AddMethod0(std::move(name), fn); }
  template <class R, class A>
  Reflector& Method(std::string name, R (T::*fn)(A)) { return AddMethod1<R, A>(std::move(name), fn); }
  template <class R, class A>
  Reflector& Method(std::string name, R (T::*fn)(A) const) { return AddMethod1<R, A>(std::move(name), fn); }

  template <class F>
  Reflector& Static(std::string name, F* var) {
    StaticInfo s;
    s.name = std::move(name);
    s.get = [var] { return FieldCodec<F>::Get(*var); };
    s.set = [var](const Value& v) { return FieldCodec<F>::Set(*var, v); };
    info_.statics.push_back(std::move(s));
    return *this;
  }
  template <class R>
  Reflector& StaticFn(std::string name, R (*fn)()) {
    StaticInfo s;
    s.name = std::move(name);
    s.get = [fn] { return FieldCodec<std::decay_t<R>>::Get(fn()); };
    s.set = [](const Value&) { return false; };
    info_.statics.push_back(std::move(s));
    return *this;
  }

  Reflector& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

 private:
  template <class M>
  static std::string MemberKey(M member) {
    return std::string(reinterpret_cast<const char*>(&member), sizeof member);
  }
  template <class Fn>
  Reflector& AddMethod0(std::string name, Fn fn) {
    using R = decltype((std::declval<T*>()->*fn)());
    MethodInfo m;
    m.name = std::move(name);
    m.arity = 0;
    m.returnsValue = !std::is_void_v<R>;
    m.invoke = [fn](void* o, const Value&) -> Value {
      if constexpr (std::is_void_v<R>) {
        (static_cast<T*>(o)->*fn)();
        return {};
      } else {
        return FieldCodec<std::decay_t<R>>::Get((static_cast<T*>(o)->*fn)());
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class R, class A, class Fn>
  Reflector& AddMethod1(std::string name, Fn fn) {
    using D = std::decay_t<A>;
    MethodInfo m;
    m.name = std::move(name);
    m.arity = 1;
    m.returnsValue = !std::is_void_v<R>;
    m.argTypeName = FieldCodec<D>::Name();
    m.invoke = [fn](void* o, const Value& arg) -> Value {
      D a{};
      if (!arg.isNone() && !FieldCodec<D>::Set(a, arg))
        throw DataError(std::string("argument is not a ") + FieldCodec<D>::Name());
      if constexpr (std::is_void_v<R>) {
        (static_cast<T*>(o)->*fn)(a);
        return {};
      } else {
        return FieldCodec<std::decay_t<R>>::Get((static_cast<T*>(o)->*fn)(a));
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  TypeInfo& info_;
};

// ---- TypeOf and registration ----------------------------------------------------------------

namespace detail {
template <class T>
Component* CreateComponent() {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) return new T();
  else return nullptr;
}
template <class T>
Component* CloneComponent(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) return new T(static_cast<const T&>(c));
  else return nullptr;
}
template <class T>
bool IsInstance(const Component& c) {
  if constexpr (std::is_same_v<T, Component>) return true;
  else return dynamic_cast<const T*>(&c) != nullptr;
}
}  // namespace detail

namespace detail {
template <class T>
constexpr bool kIsRecord = Reflectable<T> && !std::is_base_of_v<Object, T>;

// Serialises first-use descriptions (records, enumerations) with registrations.
std::recursive_mutex& ReflectionMutex();

// Puts the derived enumerators of E before the names added so far (an added name that is also an
// enumerator's is kept once), the first time it is called.
template <class E>
void DeriveEnumValuesOnce() {
  static std::atomic<bool> done{false};
  if (done.load(std::memory_order_acquire)) return;
  std::lock_guard lock(ReflectionMutex());
  if (done.load(std::memory_order_relaxed)) return;
  TypeInfo& t = TypeOf<E>();
  std::vector<std::pair<std::string, int>> all = DerivedEnumValues<E>();
  for (auto& v : t.enumValues) {
    bool named = false;
    for (auto& d : all) named = named || d.first == v.first;
    if (!named) all.push_back(std::move(v));
  }
  t.enumValues = std::move(all);
  done.store(true, std::memory_order_release);
}

template <class T>
void DescribeOnFirstUse(TypeInfo& t) {
  static std::atomic<bool> done{false};
  if (done.load(std::memory_order_acquire)) return;
  std::lock_guard lock(ReflectionMutex());
  if (done.load(std::memory_order_relaxed) || t.describing) return;  // described, or being described (a record that holds itself)
  t.describing = true;
  if constexpr (std::is_enum_v<T>) {
    t.describeLater = &DeriveEnumValuesOnce<T>;
  } else {
    Reflector<T> r(t);
    T::Reflect(r);
  }
  t.describing = false;
  t.registered = true;
  TypeRegistry::Add(t);
  done.store(true, std::memory_order_release);
}
}  // namespace detail

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = [] {
    TypeInfo t;
    t.cppType = typeid(T);
    constexpr std::string_view raw = detail::RawTypeName<T>();
    t.shortName = raw.empty() ? std::string(typeid(T).name()) : ShortName(raw);
    t.fullName = raw.empty() ? t.shortName : DottedName(raw);
    if constexpr (std::is_base_of_v<Component, T>) {
      t.isComponent = true;
      t.create = &detail::CreateComponent<T>;
      t.clone = &detail::CloneComponent<T>;
      t.isInstance = &detail::IsInstance<T>;
    }
    t.isEnum = std::is_enum_v<T>;
    return t;
  }();
  if constexpr (detail::kIsRecord<T> || std::is_enum_v<T>) detail::DescribeOnFirstUse<T>(info);
  return info;
}

// The name of an enumeration value (its enumerator, or an added name); the number as text when unnamed.
template <class E>
  requires std::is_enum_v<E>
std::string EnumName(E value) {
  return TypeOf<E>().EnumName(static_cast<int>(value));
}

namespace detail {
// Runs the Reflect of a registered type, the first time it is called.
template <class T>
void ReflectOnce() {
  static std::atomic<bool> done{false};
  if (done.load(std::memory_order_acquire)) return;
  std::lock_guard lock(ReflectionMutex());
  TypeInfo& t = TypeOf<T>();
  if (done.load(std::memory_order_relaxed) || t.describing) return;  // described, or being described
  t.describing = true;
  Reflector<T> r(t);
  T::Reflect(r);
  t.describing = false;
  done.store(true, std::memory_order_release);
}

template <class T, class Base>
struct Registrar {
  static_assert(std::is_void_v<Base> || (std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>),
                "ENGINE_REGISTER_COMPONENT(Type, Base): Base is not a base class of Type");
  Registrar() {
    std::lock_guard lock(ReflectionMutex());
    TypeInfo& t = TypeOf<T>();
    if constexpr (kIsRecord<T>) {
      // Described on first use (just now, by TypeOf); a record registered with its base keeps it.
      if constexpr (!std::is_void_v<Base>) t.base = &TypeOf<Base>();
      return;
    } else {
      if (t.registered) return;
      if constexpr (!std::is_void_v<Base>) t.base = &TypeOf<Base>();
      if constexpr (Reflectable<T>) t.describeLater = &ReflectOnce<T>;
      t.registered = true;
      TypeRegistry::Add(t);
    }
  }
};
template <class E>
struct EnumRegistrar {
  // Names beside the derived ones (aliases, or values outside the derived range).
  explicit EnumRegistrar(std::vector<std::pair<std::string, int>> extra = {}) {
    std::lock_guard lock(ReflectionMutex());
    TypeInfo& t = TypeOf<E>();
    for (auto& v : extra) {
      bool named = false;  // among the names so far (the enumerators are derived on first lookup)
      for (auto& n : t.enumValues) named = named || n.first == v.first;
      if (!named) t.enumValues.push_back(std::move(v));
    }
  }
};
}  // namespace detail

// ---- field lists ----------------------------------------------------------------------------
// ENGINE_FIELDS(r, speed, target, tuning): each member registered under its own name.
#define ENGINE_PARENS ()
#define ENGINE_EXPAND(...) ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(__VA_ARGS__))))
#define ENGINE_EXPAND4(...) ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(__VA_ARGS__))))
#define ENGINE_EXPAND3(...) ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(__VA_ARGS__))))
#define ENGINE_EXPAND2(...) ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(__VA_ARGS__))))
#define ENGINE_EXPAND1(...) __VA_ARGS__
#define ENGINE_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_EXPAND(ENGINE_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_FOR_EACH_STEP(macro, a1, ...) macro(a1) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_PARENS(macro, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_STEP
#define ENGINE_FIELD_OF(member) .Field(#member, &EngineReflected_::member)
#define ENGINE_FIELDS(r, ...)                                                                \
  do {                                                                                      \
    using EngineReflected_ = typename std::remove_reference_t<decltype(r)>::Type;            \
    (r) ENGINE_FOR_EACH(ENGINE_FIELD_OF, __VA_ARGS__);                                     \
  } while (0)

// ---- run-time state -------------------------------------------------------------------------
// A member that a copy does not take: the copy starts as a newly constructed component's member
// does. Wrap the component's run-time state (best: one struct whose members carry their own
// defaults, or single members) so the default copy constructor copies exactly the authored fields.
//   struct Run { int depth = -1; Ref<Tocco> held; };
//   engine::ResetOnCopy<Run> run_;          // a copy gets Run{}: depth -1, nothing held
//   engine::ResetOnCopy<bool> visible_ = true;  // a copy gets true, the initial value
template <class T, bool = std::is_class_v<T>>
class ResetOnCopy : public T {
 public:
  ResetOnCopy() = default;
  ResetOnCopy(const ResetOnCopy&) : T() {}
  // Assignment is plain assignment (components are never assigned; members are, to each other).
  ResetOnCopy& operator=(const ResetOnCopy& o) {
    static_cast<T&>(*this) = static_cast<const T&>(o);
    return *this;
  }
  template <class U>
    requires std::is_assignable_v<T&, U&&> && (!std::is_same_v<std::remove_cvref_t<U>, ResetOnCopy>)
  ResetOnCopy& operator=(U&& v) {
    static_cast<T&>(*this) = std::forward<U>(v);
    return *this;
  }
};
template <class T>
class ResetOnCopy<T, false> {
 public:
  ResetOnCopy() = default;
  ResetOnCopy(const T& v) : value_(v), initial_(v) {}
  ResetOnCopy(const ResetOnCopy& o) : value_(o.initial_), initial_(o.initial_) {}
  ResetOnCopy& operator=(const ResetOnCopy& o) {
    value_ = o.value_;
    return *this;
  }
  ResetOnCopy& operator=(const T& v) {
    value_ = v;
    return *this;
  }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  T operator->() const requires std::is_pointer_v<T> { return value_; }
  template <class U>
  ResetOnCopy& operator+=(const U& u) { value_ += u; return *this; }
  template <class U>
  ResetOnCopy& operator-=(const U& u) { value_ -= u; return *this; }
  ResetOnCopy& operator++() { ++value_; return *this; }
  T operator++(int) { return value_++; }
  ResetOnCopy& operator--() { --value_; return *this; }
  T operator--(int) { return value_--; }

 private:
  T value_{};
  T initial_{};
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component type and its base (checked to be a base at compile time).
#define ENGINE_REGISTER_COMPONENT(Type, Base) \
  static ::engine::detail::Registrar<Type, Base> ENGINE_CONCAT(engine_registrar_, __LINE__);
// Records need no registration to be authored (they are described on first use); this makes one
// findable by name (TypeRegistry::Find) from start-up.
#define ENGINE_REGISTER_TYPE(Type) \
  static ::engine::detail::Registrar<Type, void> ENGINE_CONCAT(engine_registrar_, __LINE__);
// ENGINE_REGISTER_ENUM(Giocatore): findable by name before its first use; value names derived.
// ENGINE_REGISTER_ENUM(Lingua, {{"Alias", 3}}): names added beside the derived ones.
#define ENGINE_REGISTER_ENUM(Type, ...) \
  static ::engine::detail::EnumRegistrar<Type> ENGINE_CONCAT(engine_enum_registrar_, __LINE__){__VA_ARGS__};

}  // namespace engine
