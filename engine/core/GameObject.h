#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a Transform and components.
// Objects are owned by the engine context; game code keeps Ref<T> for anything that may be
// destroyed while it waits, and raw pointers only within one call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // A new active object at the root of the active scene (or under `parent`, local placement zero).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a RectTransform (UI objects).
  static GameObject* CreateUI(std::string name = "GameObject", Transform* parent = nullptr);

  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() const { return *transform_; }
  void SetActive(bool on);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  Scene* scene() const;  // the scene its root belongs to; nullptr for templates
  bool isTemplate() const { return template_; }  // an authored template in memory: never runs

  // Components, in the order they were added (the Transform first).
  const std::vector<Component*>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // Depth-first, pre-order, self first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& g) {
      if (!found) found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& g) {
      for (Component* c : g.components_)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
      return true;
    });
    return out;
  }
  // Self first, then each parent.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (includeInactive || g->activeInHierarchy_)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->parentObject())
      if (includeInactive || g->activeInHierarchy_)
        for (Component* c : g->components_)
          if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  Component* GetComponent(const TypeInfo& type) const;

  // Adds a component; when the object is active its Awake (and OnEnable) run inside the call.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    T* c = new T(std::forward<A>(args)...);
    Attach(c, &TypeOf<T>());
    return *c;
  }
  Component* AddComponent(const TypeInfo& type);  // nullptr when the type cannot be created

  GameObject* parentObject() const;
  // Calls fn for this object and every descendant (pre-order) while fn returns true; inactive
  // subtrees are skipped unless includeInactive.
  void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

  // Lookups over the loaded scenes (active objects only, as the original engine).
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Internal: the engine builds objects through these.
  GameObject(std::string name, bool rectTransform);
  ~GameObject() override;
  void Attach(Component* c, const TypeInfo* type);

  // Internal state for the engine's object functions (Instantiate, scenes, the loader).
  void RefreshActive(bool parentActive);
  void SetTemplateFlag(bool t) { template_ = t; }
  void SetSceneRoot(Scene* s) { scene_ = s; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;

  Transform* transform_ = nullptr;
  std::vector<Component*> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  Scene* scene_ = nullptr;  // roots only; children take their root's
};

// ---- object functions ----

// Destroys at the end of the frame (or after `delaySeconds` of game time). Destroying a
// GameObject destroys its children and components; destroying a Transform is refused.
void Destroy(Object* obj, float delaySeconds = 0);
void DestroyImmediate(Object* obj);
// Copies a live object tree (or a template) with every component, remapping references inside the
// copied tree to the copies. The copy keeps the original's local placement under `parent`
// (worldPositionStays = false) or its world placement (true).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
  GameObject* g = Instantiate(originalComponent.gameObject(), parent);
  return g ? g->template GetComponent<T>() : nullptr;
}
// Keeps a root object (and its tree) across scene changes.
void DontDestroyOnLoad(GameObject& root);

// Every live component of type T in loaded scenes; inactive ones too when asked.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// ---- inline definitions that need GameObject ----

template <class T>
T* Component::GetComponent() const { return go_->GetComponent<T>(); }

std::vector<GameObject*> AllRootObjects(bool includeDontDestroy = true);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : AllRootObjects())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive))
      if (includeInactive || t->isActiveAndEnabled() || !std::is_base_of_v<Component, T>) out.push_back(t);
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (GameObject* root : AllRootObjects()) {
    for (T* t : root->GetComponentsInChildren<T>(includeInactive))
      if (includeInactive || t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

// Ref codecs need GameObject.
template <class T>
void FieldCodec<Ref<T>>::Read(Ref<T>& out, const Data& d, LoadContext& ctx) {
  if (d.isNull()) { out.reset(); return; }
  GameObject* g = nullptr;
  if (d.isObject() && d.has("asset")) g = ctx.ResolveTemplate(d);
  else g = ctx.ResolveObject(d);
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    out = Ref<T>(g);
  } else {
    T* c = g ? g->GetComponent<T>() : nullptr;
    if (!c) throw DataError("the referenced object has no " + TypeOf<T>().shortName);
    out = Ref<T>(c);
  }
}
template <class T>
bool FieldCodec<Ref<T>>::Set(Ref<T>& out, const Value& v) {
  if (v.isNone()) { out.reset(); return true; }
  Object* o = v.asObject();
  if (!o) return false;
  if (auto* t = dynamic_cast<T*>(o)) { out = Ref<T>(t); return true; }
  if constexpr (!std::is_same_v<T, GameObject>) {
    if (auto* g = dynamic_cast<GameObject*>(o))
      if (T* c = g->GetComponent<T>()) { out = Ref<T>(c); return true; }
  }
  return false;
}

}  // namespace engine

#include "engine/core/Event.h"

namespace engine {

// Authored argument of an event call or a member path: number, text, bool, [x, y(, z(, w))],
// {"ref": path} or {"color": [r, g, b, a]}.
Value ValueFromData(const Data& d, LoadContext& ctx);

// Authored listeners: [{"target": {"ref": "A/B"}, "method": "Type.Method", "arg": 3}, ...];
// "dynamic": true passes the event's own argument instead. Short form of one call, as a text:
// "A/B:Type.Method(3)" (target path, then the method; the argument is JSON: 3, "text", true;
// "(*)" passes the event's own argument; no parentheses: no argument; no "path:": no target).
// A single call may stand without the list around it.
namespace detail {
// Fills `call` from a short-form text; throws DataError.
void ReadShortCall(const std::string& text, PersistentCall& call, LoadContext& ctx);
}  // namespace detail

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static const char* Name() { return "event"; }
  static void Read(Event<Args...>& out, const Data& d, LoadContext& ctx) {
    out.persistentCalls.clear();
    if (d.isNull()) return;
    if (d.isString() || d.isObject()) {
      out.persistentCalls.push_back(ReadCall(d, ctx, ""));
      return;
    }
    if (!d.isArray()) throw DataError(std::string("expected a list of calls, found ") + d.kindName());
    for (size_t i = 0; i < d.size(); ++i) out.persistentCalls.push_back(ReadCall(d[i], ctx, "[" + std::to_string(i) + "]: "));
  }
  static PersistentCall ReadCall(const Data& c, LoadContext& ctx, const std::string& where) {
    PersistentCall call;
    if (c.isString()) {
      try {
        detail::ReadShortCall(c.asString(), call, ctx);
      } catch (const DataError& e) {
        throw DataError(where + e.what());
      }
      return call;
    }
    if (!c.isObject() || !c.find("method").isString()) throw DataError(where + "a call needs \"method\"");
    call.method = c.find("method").asString();
    if (c.has("target") && !c.find("target").isNull()) call.target = Ref<Object>(ctx.ResolveObject(c.find("target")));
    if (c.has("arg")) call.argument = ValueFromData(c.find("arg"), ctx);
    if (c.find("dynamic").exists()) call.dynamic = c.find("dynamic").asBool();
    return call;
  }
  static Value Get(const Event<Args...>&) { return {}; }
  static bool Set(Event<Args...>&, const Value&) { return false; }
  static void Remap(Event<Args...>& e, const RefRemapper& m) {
    for (auto& c : e.persistentCalls)
      if (c.target.assigned()) c.target = Ref<Object>(ResolveObject(m.Map(c.target.id())));
  }
  static constexpr bool kHasRefs = true;
};

}  // namespace engine
