/*
 * Creates, activates, searches and clones the object tree, and passes destruction on to the
 * engine. A new object starts inactive, so attaching its Transform runs no hook; creation places
 * it first and then calls RefreshActive, which brings Awake, OnEnable and OnDisable down the tree.
 * A hook may destroy or toggle anything, so liveness and state are checked again after one has
 * run. Instantiate builds its copy under the engine's template flag, remaps references, places the
 * copy and activates it last.
 */
#include "engine/base/Guarded.h"
#include "engine/core/GameObject.h"

#include <exception>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/RectTransform.h"

namespace engine {

namespace {

// The nearest non-zero order wins, starting at the described type and going up its bases. Zero
// counts as unset: a type with 0 below a base with -50 gets -50.
int OrderOf(const TypeInfo* t) {
  for (t = t ? &t->Described() : nullptr; t; t = t->DescribedBase())
    if (t->executionOrder != 0) return t->executionOrder;
  return 0;
}
}  // namespace

GameObject::GameObject(std::string n, bool rectTransform) {
  name = std::move(n);
  Engine& e = Engine::Current();
  template_ = e.inTemplateBuild;
  e.Register(this);
  Transform* t = rectTransform ? new RectTransform() : new Transform();
  transform_ = t;
  Attach(t, rectTransform ? &TypeOf<RectTransform>() : &TypeOf<Transform>());
}

GameObject::~GameObject() = default;

// Returns the object still inactive; the caller must follow with RefreshActive. A child gets no
// scene of its own because scene() asks the root, and a template without a parent joins no scene.
static GameObject* CreateImpl(std::string name, Transform* parent, bool rect) {
  Engine& e = Engine::Current();
  auto* g = new GameObject(std::move(name), rect);
  if (parent) {
    g->transform().SetParent(parent, false);
  } else if (!g->isTemplate()) {
    g->SetSceneRoot(&e.activeScene());
    e.activeScene().AddRoot(g);
  }
  return g;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* g = CreateImpl(std::move(name), parent, false);
  // Comes after parenting, so hooks find the final parent. Under an inactive parent nothing runs
  // yet.
  g->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
  return g;
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  GameObject* g = CreateImpl(std::move(name), parent, true);
  g->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
  return g;
}

Scene* GameObject::scene() const {
  const Transform* r = transform_ ? transform_->root() : nullptr;
  return r ? r->gameObject().scene_ : scene_;
}

GameObject* GameObject::parentObject() const {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? &p->gameObject() : nullptr;
}

void GameObject::Attach(Component* c, const TypeInfo* type) {
  Engine& e = Engine::Current();
  c->go_ = this;
  // A type set earlier survives when the caller knows only the generic Component type; a more
  // specific argument replaces it.
  if (!c->type_ || type != &TypeOf<Component>()) c->type_ = type;
  c->executionOrder_ = OrderOf(c->type_);
  c->creationIndex_ = e.NextCreationIndex();
  e.Register(c);
  components_.push_back(c);
  // On an inactive object the hooks wait: awoken_ stays false, and RefreshActive catches up later.
  if (!activeInHierarchy_) return;
  Ref<Component> ref(c);
  // Set before the call, so that a RefreshActive started from inside Awake does not run Awake a
  // second time.
  c->awoken_ = true;
  RunningOwnerScope scope(c);
  Guarded("Awake", [&] { c->Awake(); });
  // Awake may have destroyed the component, switched the object off, or toggled it so that
  // RefreshActive already delivered OnEnable; enableReported_ covers the last case.
  if (!ref || !activeInHierarchy_ || !c->enabled_ || c->enableReported_) return;
  c->enableReported_ = true;
  Guarded("OnEnable", [&] { c->OnEnable(); });
  if (ref) e.OnComponentActivated(*c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.create) return nullptr;
  Component* c = type.create();
  if (!c) return nullptr;
  c->type_ = &type;
  Attach(c, &type);
  return c;
}

// Searches by recorded type first, then by testing the instances themselves. A recorded match late
// in the list therefore wins over an instance match near its start.
Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (Component* c : components_)
    if (c->type_ && c->type_->IsA(type)) return c;
  if (type.isInstance)
    for (Component* c : components_)
      if (type.isInstance(*c)) return c;
  return nullptr;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  GameObject* p = parentObject();
  // Under an inactive parent only the flag changes: the combined state stays false and
  // RefreshActive returns early.
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

// Applies the combined state of own flag, parent and template flag, components before children. An
// unchanged state ends the descent, so a child with its own flag off keeps its whole subtree off
// when the parent comes on.
void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive && !template_;
  if (now == activeInHierarchy_) return;
  Engine& e = Engine::Current();
  Ref<GameObject> self(this);
  // Set before the hooks run: a component added inside one is then activated by Attach itself, as
  // it is not in the copied list below.
  activeInHierarchy_ = now;
  // A copy, because hooks can add or remove components while the loop runs.
  auto comps = components_;
  for (Component* c : comps) {
    if (!self || activeInHierarchy_ != now) return;  // changed again inside a callback
    if (!IsAlive(c)) continue;
    RunningOwnerScope scope(c);
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        Guarded("Awake", [&] { c->Awake(); });
        if (!self || !activeInHierarchy_ || !IsAlive(c)) continue;
      }
      if (c->enabled_ && !c->enableReported_) {
        c->enableReported_ = true;
        Guarded("OnEnable", [&] { c->OnEnable(); });
        if (IsAlive(c)) e.OnComponentActivated(*c);
      }
    } else {
      if (c->enableReported_) {
        // OnDisable is sent only to a component that was told OnEnable, which keeps the two
        // paired.
        c->enableReported_ = false;
        Guarded("OnDisable", [&] { c->OnDisable(); });
      }
      // Stands outside the check above, so routines stop even when the component was already
      // disabled.
      if (IsAlive(c)) e.StopRoutinesOf(*c);
    }
  }
  if (!self || !transform_) return;
  // Copied for the same reason as the components; each child is checked again, since a sibling's
  // hooks may have destroyed it or changed this object.
  auto kids = transform_->children();
  for (Transform* k : kids)
    if (IsAlive(k) && self && activeInHierarchy_ == now) k->gameObject().RefreshActive(now);
}

// A false from fn ends the whole visit, not just one subtree. With A holding B and C, and B
// holding D, a false at D sets stop, the walk of B returns, and the loop over A leaves before C.
// The walk holds raw pointers, so fn must not destroy objects.
void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!fn(*this)) return;
  bool stop = false;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    for (Transform* k : g.transform_->children()) {
      if (stop) return;
      const GameObject& c = k->gameObject();
      if (!includeInactive && !c.activeInHierarchy_) continue;
      if (!fn(c)) {
        stop = true;
        return;
      }
      walk(c);
    }
  };
  walk(*this);
}

std::vector<GameObject*> AllRootObjects(bool includeDontDestroy) {
  Engine& e = Engine::Current();
  std::vector<GameObject*> out;
  for (auto& s : e.scenes()) {
    if (!includeDontDestroy && s.get() == &e.dontDestroyScene()) continue;
    for (GameObject* g : s->rootObjects()) out.push_back(g);
  }
  return out;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  if (isPath) {
    std::string_view p = nameOrPath;
    // "/A/B/C" and "A/B/C" mean the same: head is "A" and "B/C" goes to the root's Transform. "/A"
    // has no second slash and matches roots only, while plain "A" matches at any depth.
    if (!p.empty() && p[0] == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view head = p.substr(0, slash);
    for (GameObject* r : AllRootObjects()) {
      if (r->name != head || !r->activeInHierarchy()) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->transform().Find(p.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : AllRootObjects()) {
    r->VisitTree(false, [&](const GameObject& g) {
      if (g.name == nameOrPath) found = const_cast<GameObject*>(&g);
      // Returning false at the first match stops the walk, so the first active object in pre-order
      // is kept.
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : AllRootObjects())
    r->VisitTree(false, [&](const GameObject& g) {
      if (g.tag == tag) out.push_back(const_cast<GameObject*>(&g));
      return true;
    });
  return out;
}

// ---- destruction, cloning ----

void Destroy(Object* obj, float delaySeconds) {
  // Null is ignored, so the result of a handle's get() can be passed without a check.
  if (!obj) return;
  Engine::Current().ScheduleDestroy(obj, delaySeconds);
}

void DestroyImmediate(Object* obj) {
  if (!obj) return;
  Engine::Current().DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject& g) {
  Engine& e = Engine::Current();
  GameObject* root = &g.transform().root()->gameObject();
  if (root != &g) LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
  if (root->isTemplate()) return;
  // Leaves the old root list before joining the new one, so that AllRootObjects lists the root
  // once. Children need no update because scene() reads the root.
  if (root->scene()) root->scene()->RemoveRoot(root);
  root->SetSceneRoot(&e.dontDestroyScene());
  e.dontDestroyScene().AddRoot(root);
}

namespace {
class MapRemapper final : public RefRemapper {
 public:
  std::unordered_map<uint64_t, ObjectId> map;
  // Slot in the high half, serial in the low half: slot 3 with serial 7 gives 0x0000000300000007,
  // so distinct ids never share a key.
  static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.serial; }
  ObjectId Map(ObjectId original) const override {
    auto it = map.find(Key(original));
    // An id outside the copied tree comes back unchanged, so the copy still refers to the same
    // outside object.
    return it == map.end() ? original : it->second;
  }
};

// Needs inTemplateBuild set by the caller: every copy is then constructed as a template, which
// RefreshActive keeps inactive. Adds old-to-new ids to remap and lists the copies in made.
GameObject* CloneTree(const GameObject& src, Transform* parent, MapRemapper& remap, std::vector<GameObject*>& made,
                      bool asTemplate) {
  bool rect = dynamic_cast<const RectTransform*>(&src.transform()) != nullptr;
  auto* g = new GameObject(src.name, rect);
  g->tag = src.tag;
  g->layer = src.layer;
  g->SetActive(src.activeSelf());  // only the flag: the copy is inert while it is being built
  made.push_back(g);
  remap.map[MapRemapper::Key(src.id())] = g->id();
  remap.map[MapRemapper::Key(src.transform().id())] = g->transform().id();
  g->transform().CopyLocalFrom(src.transform());
  (void)asTemplate;
  for (Component* c : src.components()) {
    // The constructor already made the copy's Transform, and CopyLocalFrom filled it.
    if (c == &src.transform()) continue;
    const TypeInfo* t = c->type();
    Component* copy = (t && t->clone) ? t->clone(*c) : nullptr;
    if (!copy) {
      LogWarning("Instantiate: the component " + (t ? t->shortName : std::string("?")) + " of '" + src.name +
                 "' cannot be copied and was left out");
      continue;
    }
    remap.map[MapRemapper::Key(c->id())] = ObjectId{};  // filled after Attach
    // Attach without activation: the object is not active yet.
    g->Attach(copy, t);
    remap.map[MapRemapper::Key(c->id())] = copy->id();
  }
  if (parent) g->transform().SetParent(parent, false);
  for (Transform* k : src.transform().children()) CloneTree(k->gameObject(), &g->transform(), remap, made, asTemplate);
  return g;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  if (!IsAlive(&original)) {
    LogError("Instantiate: the object to copy is gone");
    return nullptr;
  }
  Engine& e = Engine::Current();
  MapRemapper remap;
  std::vector<GameObject*> made;
  // Build the copy inactive so that nothing runs before references are remapped.
  bool wasTemplateBuild = e.inTemplateBuild;
  e.inTemplateBuild = true;
  GameObject* root = CloneTree(original, nullptr, remap, made, wasTemplateBuild);
  e.inTemplateBuild = wasTemplateBuild;
  // A separate pass, because a field may refer to an object cloned later; only now is the map
  // complete.
  for (GameObject* g : made) {
    g->SetTemplateFlag(wasTemplateBuild);
    for (Component* c : g->components()) {
      const TypeInfo* t = c->type();
      if (!t) continue;
      t->ForEachField([&](const FieldInfo& f) {
        if (f.remap) f.remap(c, remap);
      });
    }
  }
  // UI copies keep their anchored positions under the new parent (parents first).
  std::vector<std::pair<RectTransform*, Vector2>> anchored;
  {
    // Pairs originals with copies level by level, matching children by index, which works because
    // CloneTree keeps their order. The lists grow during the loop, hence the index instead of an
    // iterator.
    std::vector<const Transform*> src{&original.transform()};
    std::vector<Transform*> dst{&root->transform()};
    for (size_t i = 0; i < src.size(); ++i) {
      if (auto* r = dynamic_cast<RectTransform*>(dst[i]))
        if (auto* o = dynamic_cast<const RectTransform*>(src[i])) anchored.emplace_back(r, o->anchoredPosition());
      for (int k = 0; k < src[i]->childCount() && k < dst[i]->childCount(); ++k) {
        src.push_back(src[i]->GetChild(k));
        dst.push_back(dst[i]->GetChild(k));
      }
    }
  }
  if (worldPositionStays && !original.isTemplate()) {
    // Without rotation or scale, an original at local (1, 0, 0) under a parent at (5, 0, 0) puts
    // the copy at (6, 0, 0); otherwise it keeps (1, 0, 0).
    root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  }
  if (parent) {
    // Both placements are read before SetParent, while the copy has no parent, and one of them is
    // written back afterwards.
    Vector3 p = root->transform().localPosition();
    Quaternion q = root->transform().localRotation();
    Vector3 worldP = root->transform().position();
    Quaternion worldQ = root->transform().rotation();
    root->transform().SetParent(parent, false);
    if (worldPositionStays) root->transform().SetPositionAndRotation(worldP, worldQ);
    else {
      root->transform().SetLocalPosition(p);
      root->transform().SetLocalRotation(q);
      for (auto& [r, a] : anchored) r->SetAnchoredPosition(a);
    }
  } else if (!wasTemplateBuild) {
    e.activeScene().AddRoot(root);
    root->SetSceneRoot(&e.activeScene());
  }
  // Comes after remapping and placement, so hooks started here see finished references. Inside a
  // template build the copy stays inert.
  if (!wasTemplateBuild) root->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
  return root;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* g = Instantiate(original, parent, false);
  // These are world values, even when a parent is given.
  if (g) g->transform().SetPositionAndRotation(position, rotation);
  return g;
}

}  // namespace engine
