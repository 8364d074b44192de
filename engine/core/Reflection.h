#pragma once
// The type registry: every component and authored record type registers its fields and methods
// by name. The loader (authored JSON), Instantiate (reference remapping), authored event
// bindings, member paths and condition strings all use this one registry.
//
//   class Mover : public engine::Component {
//    public:
//     float speed = 1;
//     engine::Ref<engine::GameObject> target;
//     void Go();
//     static void Reflect(engine::Reflector<Mover>& r) {
//       r.Field("speed", &Mover::speed).Field("target", &Mover::target).Method("Go", &Mover::Go);
//     }
//   };
//   ENGINE_REGISTER_COMPONENT(Mover, engine::Component)   // once, in the .cpp
//
// Type names in authored files are the short class name; the full dotted name
// ("Quorvane.Vessaros.Tris.ControllerTris") is kept too. Two types with one short name are refused.
#include <functional>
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
  int executionOrder = 0;          // lower runs first; ties by creation order
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<StaticInfo> statics;
  std::vector<std::pair<std::string, int>> enumValues;  // name -> value, in declaration order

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
};

class TypeRegistry {
 public:
  // By short name or full dotted name; nullptr when unknown.
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index t);
  static std::vector<const TypeInfo*> All();
  // Called by the registration macros. Throws on a second component with the same short name.
  static void Add(TypeInfo& info);
};

template <class T>
TypeInfo& TypeOf();

std::string DottedName(std::string_view cppName);  // "a::b::C" -> "a.b.C"
std::string ShortName(std::string_view cppName);   // "a::b::C" -> "C"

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
  explicit Reflector(TypeInfo& info) : info_(info) {}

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

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = [] {
    TypeInfo t;
    t.cppType = typeid(T);
    t.shortName = typeid(T).name();
    t.fullName = t.shortName;
    if constexpr (std::is_base_of_v<Component, T>) {
      t.isComponent = true;
      t.create = &detail::CreateComponent<T>;
      t.clone = &detail::CloneComponent<T>;
      t.isInstance = &detail::IsInstance<T>;
    }
    t.isEnum = std::is_enum_v<T>;
    return t;
  }();
  return info;
}

namespace detail {
template <class T, class Base>
struct Registrar {
  Registrar(const char* cppName) {
    TypeInfo& t = TypeOf<T>();
    t.shortName = ShortName(cppName);
    t.fullName = DottedName(cppName);
    if constexpr (!std::is_void_v<Base>) t.base = &TypeOf<Base>();
    if constexpr (Reflectable<T>) {
      Reflector<T> r(t);
      T::Reflect(r);
    }
    t.registered = true;
    TypeRegistry::Add(t);
  }
};
template <class E>
struct EnumRegistrar {
  EnumRegistrar(const char* cppName, std::vector<std::pair<std::string, int>> values) {
    TypeInfo& t = TypeOf<E>();
    t.shortName = ShortName(cppName);
    t.fullName = DottedName(cppName);
    t.enumValues = std::move(values);
    t.registered = true;
    TypeRegistry::Add(t);
  }
};
}  // namespace detail

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component (or record) type and its base (void for a record without base).
#define ENGINE_REGISTER_COMPONENT(Type, Base) \
  static ::engine::detail::Registrar<Type, Base> ENGINE_CONCAT(engine_registrar_, __LINE__)(#Type);
#define ENGINE_REGISTER_TYPE(Type) \
  static ::engine::detail::Registrar<Type, void> ENGINE_CONCAT(engine_registrar_, __LINE__)(#Type);
// ENGINE_REGISTER_ENUM(Giocatore, {{"ROSSO", 0}, {"BLU", 1}})
#define ENGINE_REGISTER_ENUM(Type, ...) \
  static ::engine::detail::EnumRegistrar<Type> ENGINE_CONCAT(engine_enum_registrar_, __LINE__)(#Type, __VA_ARGS__);

}  // namespace engine
