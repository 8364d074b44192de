/*
 * Turns authored JSON into inert GameObject trees in two passes run by one Builder. Build and
 * BuildScene parse the text, then the first pass creates objects and components top down and
 * queues a work item for each component and each set of overrides. ReadAll then runs that queue,
 * and while values are read the Builder serves as the LoadContext that resolves references, assets
 * and nested templates. The queue points into the parsed document and the repeat copies, so both
 * must outlive it. Guard wraps both passes and destroys the roots on any failure.
 */
#include "engine/scene/TemplateLoader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"
#include "engine/scene/ResourceState.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;

constexpr size_t kMaxJsonDepth = 256;   // deeper documents are refused before any walk
// The root counts as depth 0 and a child at depth 100 is still built. BuildChild fails on depth
// 101, which bounds the recursion between it and BuildPlain.
constexpr int kMaxObjectDepth = 100;    // nested children
// Inclusive upper limit for one repeat; a count of 0 is also accepted and builds nothing.
constexpr long long kMaxRepeat = 10000;

// An error that already names file and place: not wrapped again inside the same file.
class Located : public DataError {
 public:
  using DataError::DataError;
};

// Objects created while it lives are inert templates.
class TemplateBuildScope {
 public:
  // The previous flag is saved rather than assumed false, so a build that runs inside another one
  // leaves the flag true for the outer one when it ends.
  TemplateBuildScope() : engine_(Engine::Current()), was_(engine_.inTemplateBuild) { engine_.inTemplateBuild = true; }
  ~TemplateBuildScope() { engine_.inTemplateBuild = was_; }
  TemplateBuildScope(const TemplateBuildScope&) = delete;
  TemplateBuildScope& operator=(const TemplateBuildScope&) = delete;

 private:
  Engine& engine_;
  bool was_;
};

// Marks a file as being built, for the cyclic-nesting check.
class BuildingScope {
 public:
  // Works as a stack: the destructor pops the last entry, not the file by name, so these scopes
  // must end in the reverse order of their creation.
  explicit BuildingScope(const std::string& file) : st_(CurrentResourceState()) { st_.building.push_back(file); }
  ~BuildingScope() { st_.building.pop_back(); }
  BuildingScope(const BuildingScope&) = delete;
  BuildingScope& operator=(const BuildingScope&) = delete;

 private:
  ResourceState& st_;
};

std::string Join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

std::string Describe(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Long text is cut to its first 60 bytes so that an error message stays readable.
    if (s.size() > 60) s = s.substr(0, 60) + "...";
    return "text \"" + s + "\"";
  }
  return Data(&j).kindName();
}

std::string Describe(const Data& d) {
  // The check must come first, because raw() is dereferenced below and a missing entry has no
  // value behind it to describe.
  if (!d.exists()) return "nothing";
  return Describe(*static_cast<const json*>(d.raw()));
}

// Depth of nesting, without recursion.
size_t JsonDepth(const json& root) {
  // The root counts as level 1 and plain values count too: for [[1]] the outer list is 1, the
  // inner list 2 and the number 3, so the result is 3.
  size_t deepest = 0;
  std::vector<std::pair<const json*, size_t>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [j, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    // Stops at the first value past the limit. The result is then just some depth above
    // kMaxJsonDepth, not the deepest one, which is enough for the comparison in Parse.
    if (depth > kMaxJsonDepth) return depth;
    if (j->is_array() || j->is_object())
      for (const json& c : *j) stack.emplace_back(&c, depth + 1);
  }
  return deepest;
}

json Parse(const std::string& file, const std::string& text) {
  json doc;
  try {
    // The arguments after the text mean no callback, exceptions on errors, and comments in the
    // JSON skipped.
    doc = json::parse(text, nullptr, true, true);
  } catch (const json::exception& e) {
    std::string what = e.what();
    // Drops the library's own prefix, such as "[json.exception.parse_error.101] ", and keeps the
    // readable remainder. A message without that shape is kept whole.
    if (size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw DataError(file + ": invalid JSON: " + what);
  }
  // Must run before anything else touches the document, since Substitute recurses through it level
  // by level.
  if (JsonDepth(doc) > kMaxJsonDepth)
    throw DataError(file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  return doc;
}

// The index placeholder of a repeat nested `level` repeats deep in one file: {i}, {j}, {k}, ...
std::string IndexPlaceholder(int level) { return std::string("{") + static_cast<char>('i' + std::min(level, 17)) + "}"; }

// Scans left to right and copies what does not match, so other placeholders survive:
// "Cella{i}_{j}" with i = 2 and "{i}" gives "Cella2_{j}". Inserted digits go straight to the
// output and are not scanned again.
std::string ReplaceIndex(const std::string& s, int i, const std::string& placeholder = "{i}") {
  std::string out;
  const std::string idx = std::to_string(i);
  for (size_t p = 0; p < s.size();) {
    if (s.compare(p, placeholder.size(), placeholder) == 0) {
      out += idx;
      // Each placeholder is three characters long: a brace, one letter, a brace.
      p += 3;
    } else {
      out += s[p++];
    }
  }
  return out;
}

// A copy of a repeated child with its placeholder replaced by i, nested repeats included: a
// repeat inside a repeat sees the outer index as {i} and its own as {j}.
json Substitute(const json& j, int i, const std::string& placeholder) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // The whole text becomes a JSON number, not a numeric string. This lets an inner repeat take
    // its count from the outer index: with i = 2, "count": "{i}" becomes 2 and passes the
    // whole-number check in BuildRepeat.
    if (s == placeholder) return json(i);
    return json(ReplaceIndex(s, i, placeholder));
  }
  if (j.is_array()) {
    json out = json::array();
    for (const json& e : j) out.push_back(Substitute(e, i, placeholder));
    return out;
  }
  if (j.is_object()) {
    // Keys are rewritten as well as values, so override paths can carry the index. If two keys
    // become equal, as "A{i}" and "A0" do for i = 0, the later value replaces the earlier one.
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
      out[ReplaceIndex(it.key(), i, placeholder)] = Substitute(it.value(), i, placeholder);
    return out;
  }
  return j;
}

// The names an override may use without a component type. Each needs its branch in ApplyProperty;
// a name added here alone would be accepted and then do nothing.
bool IsObjectProperty(const std::string& key) {
  static const std::set<std::string> keys = {"tag", "layer", "active", "position", "rotation", "scale", "rect"};
  return keys.count(key) != 0;
}

// Builds one file and is used once: call BuildTemplateRoot or BuildSceneObjects first, then
// ReadAll. The Builder has no destructor that removes objects, so after success the roots belong
// to whoever takes them, and after a failure Cleanup has to be called.
class Builder final : public LoadContext {
 public:
  Builder(std::string file, bool scene) : file_(std::move(file)), scene_(scene) {}

  // Objects without a parent, in file order. A template ends up with exactly one; a scene may have
  // none.
  std::vector<GameObject*> roots;

  void BuildTemplateRoot(const json& doc) {
    if (!doc.is_object()) throw Located(file_ + ": expected an object at the top level, found " + Describe(doc));
    if (doc.contains("template") || doc.contains("repeat"))
      throw Located(file_ + ": the root of a template is an object, not a \"template\" or \"repeat\" child");
    // The namespace has to be known before BuildPlain, because component types are looked up while
    // objects are created.
    ReadScope(doc);
    BuildPlain(doc, nullptr, "", 0, std::filesystem::path(file_).stem().string());
  }

  void BuildSceneObjects(const json& doc, const std::string& expectedName, std::string* name) {
    if (!doc.is_object()) throw Located(file_ + ": expected a scene {\"name\": ..., \"objects\": [...]}, found " + Describe(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "name" && it.key() != "objects" && it.key() != "namespace")
        throw Located(file_ + ": unknown key \"" + it.key() + "\"");
    ReadScope(doc);
    *name = std::filesystem::path(file_).stem().string();
    if (auto it = doc.find("name"); it != doc.end()) {
      if (!it->is_string()) throw Located(file_ + ": name: expected text, found " + Describe(*it));
      *name = it->get<std::string>();
    }
    // Compares against the file's stem when "name" is absent, since that is the default set above.
    if (!expectedName.empty() && *name != expectedName)
      throw Located(file_ + ": the scene is named \"" + *name + "\", not \"" + expectedName + "\" as its file");
    auto objects = doc.find("objects");
    if (objects == doc.end()) return;
    if (!objects->is_array()) throw Located(file_ + ": objects: expected a list, found " + Describe(*objects));
    // The slot text, such as "objects[2]", gives error messages a place for an entry whose name is
    // not known yet.
    for (size_t i = 0; i < objects->size(); ++i)
      BuildChild((*objects)[i], nullptr, "", "objects[" + std::to_string(i) + "]", 0);
  }

  // Pass 2: fields and overrides, in creation order.
  void ReadAll() {
    // Runs only after every object exists. A template copy's overrides replace values that its
    // source template already had when it was copied.
    for (size_t i = 0; i < work_.size(); ++i) {
      const Work& w = work_[i];
      if (w.component) ReadFields(w);
      else ApplyOverrides(w);
    }
  }

  // Destroys the roots from last to first and skips those no longer alive. Clearing the list makes
  // a second call do nothing.
  void Cleanup() {
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if (IsAlive(*it)) DestroyImmediate(*it);
    roots.clear();
  }

  // ---- LoadContext ----

  GameObject* ResolveObject(const Data& d) override {
    if (!d.isObject() || !d.find("ref").isString())
      throw DataError("expected a reference {\"ref\": \"path\"}, found " + Describe(d));
    std::string path = d.find("ref").asString();
    GameObject* g = FindPath(path);
    if (!g) throw DataError("no object \"" + path + "\"");
    return g;
  }

  std::shared_ptr<void> ResolveAsset(const Data& d, std::type_index type, const char*) override {
    if (!d.isObject() || !d.find("asset").isString())
      throw DataError("expected an asset {\"asset\": \"path\"}, found " + Describe(d));
    // A template is requested as a GameObject asset, but it comes from the template path instead
    // of FindAsset.
    if (type == std::type_index(typeid(GameObject))) {
      GameObject* g = ResolveTemplate(d);
      // Aliasing constructor with an empty owner: the pointer refers to the template but shares no
      // ownership, so dropping it never deletes the GameObject.
      return std::shared_ptr<GameObject>(std::shared_ptr<void>(), g);
    }
    std::string error;
    std::shared_ptr<void> a = FindAsset(d.find("asset").asString(), type, &error);
    if (!a) throw DataError(error);
    return a;
  }

  GameObject* ResolveTemplate(const Data& d) override {
    if (!d.isObject() || !d.find("asset").isString())
      throw DataError("expected a template {\"asset\": \"path\"}, found " + Describe(d));
    try {
      return TemplateOrThrow(d.find("asset").asString());
    } catch (const DataError& e) {
      // Rethrown as a plain DataError even if it was Located. Handlers here let Located pass
      // untouched, so without this the message would name only the inner file and not the field
      // that asked for it.
      throw DataError(e.what());  // placed by the field that asked
    }
  }

 private:
  // One step left for the second pass. It holds raw pointers, so the JSON behind `node` must stay
  // where it is until ReadAll is done.
  struct Work {
    GameObject* object;
    Component* component;  // nullptr: `node` holds the overrides of a template copy
    const json* node;
    std::string path;
    std::string typeName;
  };

  // "namespace": "Quorvane.Vessaros.Tris" (or with "::") on the file's top level.
  void ReadScope(const json& doc) {
    auto it = doc.find("namespace");
    if (it == doc.end()) return;
    if (!it->is_string()) throw Located(file_ + ": namespace: expected text, found " + Describe(*it));
    scope_ = DottedName(it->get<std::string>());
  }

  // A component type by its authored name; nullptr when there is none. A short name that several
  // components share and the file's namespace does not choose fails, naming them.
  const TypeInfo* ComponentType(const std::string& name, const std::string& path, const std::string& context) {
    // When this finds nothing, the full list tells two cases apart. Several components sharing the
    // name stop the load here; otherwise nullptr goes back and the caller words its own error.
    const TypeInfo* t = TypeRegistry::Find(name, scope_);
    if (t) return t;
    std::vector<const TypeInfo*> all = TypeRegistry::FindAll(name);
    std::string names;
    int components = 0;
    for (const TypeInfo* c : all)
      if (c->isComponent) {
        names += (components++ ? ", " : "") + c->fullName;
      }
    if (components > 1)
      Fail(path, context + "\"" + name + "\" is more than one component type (" + names +
                     "): give the file's root a \"namespace\", or write the full name");
    return nullptr;
  }

  // Produces "file: object path: problem" and throws Located, so handlers further out do not add
  // the same place twice.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw Located(file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what);
  }

  GameObject* FindPath(const std::string& raw) const {
    if (roots.empty()) return nullptr;
    std::string path = raw;
    if (!scene_) {
      // In a template, an empty path and "/" both mean the root itself, and other paths are
      // searched below it. The root's own name is therefore not part of the path.
      if (path.empty() || path == "/") return roots.front();
      if (path[0] == '/') path.erase(0, 1);
      Transform* t = roots.front()->transform().Find(path);
      return t ? &t->gameObject() : nullptr;
    }
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    // A scene has no single root, so "/" alone names nothing there.
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* r : roots) {
      // Root names may repeat. If the rest of the path is not found under one match, the search
      // goes on to the next root of that name.
      if (r->name != head) continue;
      // A trailing slash is tolerated: "A/" gives the same object as "A".
      if (slash == std::string::npos || slash + 1 == path.size()) return r;
      if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  void BuildChild(const json& node, Transform* parent, const std::string& parentPath, const std::string& slot, int depth) {
    if (depth > kMaxObjectDepth) Fail(parentPath, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!node.is_object()) Fail(parentPath, slot + ": expected an object, found " + Describe(node));
    // Tested before "template", because a repeat may wrap either kind of child. BuildRepeat
    // removes its own key and hands each copy to BuildSingle.
    if (node.contains("repeat")) {
      BuildRepeat(node, parent, parentPath, slot, depth);
      return;
    }
    BuildSingle(node, parent, parentPath, slot, depth);
  }

  GameObject* BuildSingle(const json& node, Transform* parent, const std::string& parentPath, const std::string& slot,
                          int depth) {
    // Depth is not passed on, as a template copy cannot list children of its own in this file.
    if (node.contains("template")) return BuildInstance(node, parent, parentPath, slot);
    return BuildPlain(node, parent, parentPath, depth, "GameObject");
  }

  void BuildRepeat(const json& node, Transform* parent, const std::string& parentPath, const std::string& slot, int depth) {
    const json& rep = node["repeat"];
    std::string label = Join(parentPath, slot);
    if (!rep.is_object()) Fail(label, "repeat: expected {\"count\": N, \"step\": [dx, dy, dz], \"name\": \"...{i}\"}, found " + Describe(rep));
    for (auto it = rep.begin(); it != rep.end(); ++it)
      if (it.key() != "count" && it.key() != "step" && it.key() != "name") Fail(label, "repeat: unknown key \"" + it.key() + "\"");
    auto count = rep.find("count");
    if (count == rep.end()) Fail(label, "repeat: \"count\" is missing");
    if (!count->is_number_integer()) Fail(label, "repeat.count: expected a whole number, found " + Describe(*count));
    // A count above the limit is caught while still unsigned, because the largest 64-bit values
    // would turn negative as long long. It is replaced by 10001, which the range check refuses,
    // and the message prints the authored number.
    const bool tooMany = count->is_number_unsigned() && count->get<unsigned long long>() > static_cast<unsigned long long>(kMaxRepeat);
    const long long n = tooMany ? kMaxRepeat + 1 : count->get<long long>();
    if (n < 0 || n > kMaxRepeat)
      Fail(label, "repeat.count: " + count->dump() + " is outside 0.." + std::to_string(kMaxRepeat));
    Vector3 step;
    if (auto s = rep.find("step"); s != rep.end()) {
      try {
        FieldCodec<Vector3>::Read(step, Data(&*s), *this);
      } catch (const DataError& e) {
        Fail(label, std::string("repeat.step: ") + e.what());
      }
    }
    const json* pattern = nullptr;
    if (auto p = rep.find("name"); p != rep.end()) {
      if (!p->is_string()) Fail(label, "repeat.name: expected text, found " + Describe(*p));
      pattern = &*p;
    }
    json base = node;
    // Without this, both BuildPlain and BuildInstance would refuse the copy for an unknown
    // "repeat" key.
    base.erase("repeat");
    // Chosen before the level goes up, so the outermost repeat uses {i} and one directly inside it
    // {j}. The letter is capped at 'i' + 17, which is 'z'.
    const std::string placeholder = IndexPlaceholder(repeatLevel_);
    ++repeatLevel_;
    for (int i = 0; i < static_cast<int>(n); ++i) {
      // An inner repeat adds to this deque while `copy` is still in use, and queued work points
      // into it. A deque keeps references to its elements valid when it grows at the end; a vector
      // would not.
      copies_.push_back(Substitute(base, i, placeholder));
      json& copy = copies_.back();
      // The pattern sat inside the erased "repeat" key, so Substitute did not reach it and it is
      // filled in here. It takes the place of a "name" written on the child.
      if (pattern) copy["name"] = ReplaceIndex(pattern->get<std::string>(), i, placeholder);
      GameObject* g = BuildSingle(copy, parent, parentPath, slot, depth);
      Transform& t = g->transform();
      // The offset is added to the position the copy was built with: starting at (2, 0, 0) with
      // step (0, 1, 0), copy 2 lands at (2, 2, 0). Copy 0 does not move.
      t.SetLocalPosition(t.localPosition() + step * static_cast<float>(i));
    }
    // A throw skips this, but it also ends the use of this Builder.
    --repeatLevel_;
  }

  GameObject* BuildPlain(const json& node, Transform* parent, const std::string& parentPath, int depth,
                         const std::string& defaultName) {
    // The complete set of keys for a plain object. A misspelled key is an error instead of being
    // silently ignored.
    static const std::set<std::string> keys = {"name",  "tag",  "layer",      "active",  "position",
                                               "rotation", "scale", "rect", "components", "children"};
    std::string name = defaultName;
    if (auto it = node.find("name"); it != node.end()) {
      if (!it->is_string()) Fail(Join(parentPath, defaultName), "name: expected text, found " + Describe(*it));
      name = it->get<std::string>();
    }
    const std::string path = Join(parentPath, name);
    // "namespace" is accepted only on a template's root object. In a scene it belongs to the top
    // level, which BuildSceneObjects checks.
    const bool fileRoot = !parent && !scene_ && roots.empty();
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!keys.count(it.key()) && !(fileRoot && it.key() == "namespace")) Fail(path, "unknown key \"" + it.key() + "\"");

    // The kind of transform is decided at creation, so the presence of "rect" must be known before
    // the object exists.
    GameObject* g = node.contains("rect") ? GameObject::CreateUI(name, parent) : GameObject::Create(name, parent);
    // Recorded before any property is applied, so that a failure in the next steps still finds the
    // object in Cleanup.
    if (!parent) roots.push_back(g);
    // This list sets the order, not the file: "rect" is applied after "position", "rotation" and
    // "scale" however they were written.
    for (const char* key : {"tag", "layer", "active", "position", "rotation", "scale", "rect"})
      if (auto it = node.find(key); it != node.end()) ApplyProperty(*g, key, *it, path);

    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) Fail(path, "components: expected a list, found " + Describe(*comps));
      // Components are added before the children are built, so in the second pass an object's
      // fields are read before those of its descendants.
      for (size_t i = 0; i < comps->size(); ++i) AddComponent(*g, (*comps)[i], path, i);
    }
    if (auto kids = node.find("children"); kids != node.end()) {
      if (!kids->is_array()) Fail(path, "children: expected a list, found " + Describe(*kids));
      for (size_t i = 0; i < kids->size(); ++i)
        BuildChild((*kids)[i], &g->transform(), path, "children[" + std::to_string(i) + "]", depth + 1);
    }
    return g;
  }

  void AddComponent(GameObject& g, const json& c, const std::string& path, size_t index) {
    const std::string slot = "components[" + std::to_string(index) + "]";
    if (!c.is_object()) Fail(path, slot + ": expected an object {\"type\": ...}, found " + Describe(c));
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) Fail(path, slot + ": a component needs \"type\"");
    const std::string typeName = t->get<std::string>();
    const TypeInfo* type = ComponentType(typeName, path, "");
    if (!type) Fail(path, "unknown component type \"" + typeName + "\"");
    if (!type->isComponent) Fail(path, "\"" + typeName + "\" is not a component type");
    // Also catches types derived from Transform, such as RectTransform.
    if (type->IsA(TypeOf<Transform>()))
      Fail(path, typeName + ": every object has its transform already (author \"position\", \"rotation\", \"scale\" or \"rect\")");
    Component* comp = nullptr;
    try {
      comp = g.AddComponent(*type);
    } catch (const std::exception& e) {
      Fail(path, typeName + ": " + e.what());
    }
    if (!comp) Fail(path, typeName + ": cannot be created (abstract, or no default constructor)");
    // Set at creation and not queued; ReadFields skips this key for that reason.
    if (auto e = c.find("enabled"); e != c.end()) {
      try {
        comp->SetEnabled(Data(&*e).asBool());
      } catch (const DataError& err) {
        Fail(path, type->shortName + ".enabled: " + err.what());
      }
    }
    // Keeps the address of the authored JSON, not a copy. It lies in the document or in copies_,
    // and both last until ReadAll ends.
    work_.push_back({&g, comp, &c, path, type->shortName});
  }

  GameObject* BuildInstance(const json& node, Transform* parent, const std::string& parentPath, const std::string& slot) {
    const json& tpl = node["template"];
    std::string label = Join(parentPath, slot);
    if (!tpl.is_string()) Fail(label, "template: expected a resource path, found " + Describe(tpl));
    const std::string tplPath = tpl.get<std::string>();
    const json* name = nullptr;
    if (auto n = node.find("name"); n != node.end()) {
      if (!n->is_string()) Fail(label, "name: expected text, found " + Describe(*n));
      name = &*n;
      // Once the name is known, messages use it in place of the slot, for example "Board/Rossa"
      // instead of "Board/children[0]".
      label = Join(parentPath, n->get<std::string>());
    }
    for (auto it = node.begin(); it != node.end(); ++it)
      if (it.key() != "template" && it.key() != "name" && it.key() != "override")
        Fail(label, "unknown key \"" + it.key() + "\" (a template copy takes \"template\", \"name\" and \"override\")");
    const json* overrides = nullptr;
    if (auto o = node.find("override"); o != node.end()) {
      if (!o->is_object()) Fail(label, "override: expected an object, found " + Describe(*o));
      overrides = &*o;
    }
    GameObject* source = nullptr;
    try {
      source = TemplateOrThrow(tplPath);
    } catch (const DataError& e) {
      // Wraps even a Located error, so the message first names this file and child, then the place
      // inside the template.
      Fail(label, "template \"" + tplPath + "\": " + e.what());
    }
    // UI copies keep their anchored positions under a UI parent (the engine keeps local ones).
    std::vector<Vector2> anchored;
    // Taken from the source in the same order RestoreAnchored uses later, since entries are
    // matched by position in the list alone.
    CollectAnchored(source->transform(), &anchored);
    GameObject* g = Instantiate(*source, parent, false);
    if (!g) Fail(label, "template \"" + tplPath + "\" could not be copied");
    if (!parent) roots.push_back(g);
    CopyActiveFlags(*source, *g);
    // The new name must be in place before the work item is queued, because the path for its error
    // messages is built from it.
    if (name) g->name = name->get<std::string>();
    if (parent && dynamic_cast<RectTransform*>(parent)) {
      size_t next = 0;
      RestoreAnchored(g->transform(), anchored, &next);
    }
    // Queued, not applied at once, so that references in override values can point to objects
    // created later in the file.
    if (overrides) work_.push_back({g, nullptr, overrides, Join(parentPath, g->name), ""});
    return g;
  }

  // The engine's copy does not carry the objects' own active flags over; the copy is inert, so
  // setting them runs nothing.
  static void CopyActiveFlags(const GameObject& from, GameObject& to) {
    to.SetActive(from.activeSelf());
    const auto& a = from.transform().children();
    const auto& b = to.transform().children();
    // Walks both trees side by side, pairing children by index and stopping at the shorter list.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) CopyActiveFlags(a[i]->gameObject(), b[i]->gameObject());
  }

  // Visits a parent before its children and records only RectTransforms. For a UI root with two UI
  // children the list is root, first child, second child.
  static void CollectAnchored(const Transform& t, std::vector<Vector2>* out) {
    if (auto* r = dynamic_cast<const RectTransform*>(&t)) out->push_back(r->anchoredPosition());
    for (Transform* c : t.children()) CollectAnchored(*c, out);
  }
  static void RestoreAnchored(Transform& t, const std::vector<Vector2>& saved, size_t* next) {
    // `next` is shared by the whole walk and moves on only at a RectTransform, so the n-th one in
    // the copy receives the n-th saved position.
    if (auto* r = dynamic_cast<RectTransform*>(&t))
      if (*next < saved.size()) r->SetAnchoredPosition(saved[(*next)++]);
    for (Transform* c : t.children()) RestoreAnchored(*c, saved, next);
  }

  // Serves both passes: BuildPlain calls it for authored keys and ApplyOverrides for overrides.
  // Errors gain the object path and the key here.
  void ApplyProperty(GameObject& g, const std::string& key, const json& value, const std::string& path) {
    Data d(&value);
    try {
      if (key == "tag") {
        g.tag = d.asString();
      } else if (key == "layer") {
        if (d.isString()) {
          int layer = LayerMask::NameToLayer(d.asString());
          if (layer < 0) throw DataError("unknown layer \"" + d.asString() + "\"");
          g.layer = layer;
        } else {
          if (!d.isNumber()) throw DataError("expected a layer name or number, found " + Describe(value));
          double n = d.asNumber();
          // The range is tested first, which also rejects NaN and keeps the cast to int defined.
          // The second test rejects fractions: 5.5 casts to 5 and no longer matches.
          if (!(n >= 0 && n <= 31) || n != static_cast<double>(static_cast<int>(n)))
            throw DataError("layer " + value.dump() + " is not a number from 0 to 31");
          g.layer = static_cast<int>(n);
        }
      } else if (key == "active") {
        g.SetActive(d.asBool());
      } else if (key == "position") {
        Vector3 v;
        FieldCodec<Vector3>::Read(v, d, *this);
        g.transform().SetLocalPosition(v);
      } else if (key == "rotation") {
        Quaternion q;
        FieldCodec<Quaternion>::Read(q, d, *this);
        g.transform().SetLocalRotation(q);
      } else if (key == "scale") {
        Vector3 s(1, 1, 1);
        // A single number scales all three axes, so 2 gives (2, 2, 2). A pair leaves depth
        // unscaled, so [2, 3] gives (2, 3, 1). Other forms go to the Vector3 reader.
        if (d.isNumber()) {
          float f = static_cast<float>(d.asNumber());
          s = Vector3(f, f, f);
        } else if (d.isArray() && d.size() == 2) {
          s = Vector3(static_cast<float>(d[0].asNumber()), static_cast<float>(d[1].asNumber()), 1);
        } else {
          FieldCodec<Vector3>::Read(s, d, *this);
        }
        g.transform().SetLocalScale(s);
      } else if (key == "rect") {
        ApplyRect(g, d);
      }
    } catch (const Located&) {
      throw;
    } catch (const DataError& e) {
      Fail(path, key + ": " + e.what());
    }
  }

  void ApplyRect(GameObject& g, const Data& d) {
    auto* rt = dynamic_cast<RectTransform*>(&g.transform());
    // An override can bring "rect" to an object that was created without one, and a transform
    // cannot be exchanged at this point.
    if (!rt) throw DataError("not a UI object (author \"rect\" on the object itself)");
    if (!d.isObject()) throw DataError("expected an object {\"anchorMin\": [x, y], ...}, found " + Describe(d));
    // Both the list of allowed keys and the index into `v` and `has` below; the setter calls rely
    // on this exact order.
    static const char* const order[] = {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"};
    for (const std::string& k : d.keys())
      if (std::none_of(std::begin(order), std::end(order), [&](const char* o) { return k == o; }))
        throw DataError("unknown key \"" + k + "\"");
    // All entries are read before any is set, so a bad value leaves the RectTransform unchanged.
    // Absent entries are not set and keep what the object already has.
    Vector2 v[5];
    bool has[5] = {};
    for (int i = 0; i < 5; ++i) {
      Data item = d.find(order[i]);
      if (!item.exists()) continue;
      try {
        FieldCodec<Vector2>::Read(v[i], item, *this);
      } catch (const DataError& e) {
        throw DataError(std::string(order[i]) + ": " + e.what());
      }
      has[i] = true;
    }
    if (has[0]) rt->SetAnchorMin(v[0]);
    if (has[1]) rt->SetAnchorMax(v[1]);
    if (has[2]) rt->SetPivot(v[2]);
    if (has[3]) rt->SetSizeDelta(v[3]);
    if (has[4]) rt->SetAnchoredPosition(v[4]);
  }

  void ReadField(const FieldInfo& f, Component* c, const json& value, const std::string& path, const std::string& what) {
    try {
      // Passing this Builder lets a field that holds a reference, asset or template call back into
      // the Resolve methods above.
      f.read(c, Data(&value), *this);
    } catch (const Located&) {
      throw;
    } catch (const DataError& e) {
      // A field error gets the object path and "Type.field" here; the handler below does the same
      // for other standard exceptions, which would otherwise reach Guard with only the file name.
      Fail(path, what + ": " + e.what());
    } catch (const std::exception& e) {
      Fail(path, what + ": " + e.what());
    }
  }

  void ReadFields(const Work& w) {
    const TypeInfo* t = w.component->type();
    // The document is an ordered_json, so fields are set in the order the author wrote them.
    for (auto it = w.node->begin(); it != w.node->end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || key == "enabled") continue;
      const FieldInfo* f = t ? t->FindField(key) : nullptr;
      if (!f) Fail(w.path, w.typeName + "." + key + ": unknown field");
      ReadField(*f, w.component, it.value(), w.path, w.typeName + "." + key);
    }
  }

  void ApplyOverrides(const Work& w) {
    for (auto it = w.node->begin(); it != w.node->end(); ++it) {
      const std::string& key = it.key();
      // The last slash separates the object from the property. "A/B/SpriteRenderer.color" gives
      // the object part "A/B" and the property "SpriteRenderer.color", which the dot then splits
      // into type and field. Without a slash the copy's root is the target.
      size_t slash = key.rfind('/');
      std::string objectPart = slash == std::string::npos ? "" : key.substr(0, slash);
      std::string prop = slash == std::string::npos ? key : key.substr(slash + 1);
      GameObject* target = w.object;
      std::string targetPath = w.path;
      if (!objectPart.empty()) {
        Transform* t = w.object->transform().Find(objectPart);
        if (!t) Fail(w.path, "override \"" + key + "\": no object \"" + objectPart + "\"");
        target = &t->gameObject();
        targetPath = w.path + "/" + objectPart;
      }
      size_t dot = prop.find('.');
      // No dot means a property of the object itself, such as "A/B/active".
      if (dot == std::string::npos) {
        if (!IsObjectProperty(prop)) Fail(w.path, "override \"" + key + "\": unknown property \"" + prop + "\"");
        ApplyProperty(*target, prop, it.value(), targetPath);
        continue;
      }
      std::string typeName = prop.substr(0, dot), field = prop.substr(dot + 1);
      const TypeInfo* type = ComponentType(typeName, targetPath, "override \"" + key + "\": ");
      if (!type || !type->isComponent) Fail(targetPath, "override \"" + key + "\": unknown component type \"" + typeName + "\"");
      Component* c = target->GetComponent(*type);
      if (!c) Fail(targetPath, "override \"" + key + "\": the object has no " + typeName);
      if (field == "enabled") {
        try {
          c->SetEnabled(Data(&it.value()).asBool());
        } catch (const DataError& e) {
          Fail(targetPath, typeName + ".enabled: " + e.what());
        }
        continue;
      }
      // Looks in the type of the component that was found, not the type named in the key, so
      // fields added by a derived component can be set too.
      const FieldInfo* f = c->type() ? c->type()->FindField(field) : nullptr;
      if (!f) Fail(targetPath, typeName + "." + field + ": unknown field");
      ReadField(*f, c, it.value(), targetPath, typeName + "." + field);
    }
  }

  std::string file_;
  // Selects how FindPath reads a path and whether a plain root may carry "namespace".
  bool scene_;
  std::deque<json> copies_;  // repeated children, alive until the fields are read
  int repeatLevel_ = 0;      // repeats enclosing the child being built
  std::string scope_;        // the file's "namespace": short type names are looked up there first
  // Filled while objects are created and read once by ReadAll, in the same order.
  std::vector<Work> work_;
};

// Runs `f` and makes sure a failure leaves no roots behind and reaches the caller as a DataError.
// A DataError is rethrown as it is, since it carries its own message; others get the file name put
// in front.
template <class F>
void Guard(Builder& b, const std::string& file, F&& f) {
  try {
    f();
  } catch (const DataError&) {
    b.Cleanup();
    throw;
  } catch (const std::exception& e) {
    b.Cleanup();
    throw DataError(file + ": " + e.what());
  } catch (...) {
    b.Cleanup();
    throw DataError(file + ": unknown failure");
  }
}

}  // namespace

GameObject* TemplateLoader::Build(const std::string& file, const std::string& text) {
  TemplateBuildScope scope;
  EnsureProjectLayers();
  // Declared before the Builder so that it is destroyed after it; queued work points into this
  // document.
  json doc = Parse(file, text);
  // Entered after parsing and held through both passes, because nested templates can be requested
  // by children in the first and by fields in the second.
  BuildingScope building(file);
  Builder b(file, false);
  Guard(b, file, [&] {
    b.BuildTemplateRoot(doc);
    b.ReadAll();
  });
  // BuildTemplateRoot creates exactly one parentless object, so on success the list is not empty.
  return b.roots.front();
}

TemplateLoader::SceneObjects TemplateLoader::BuildScene(const std::string& file, const std::string& text,
                                                        const std::string& expectedName) {
  TemplateBuildScope scope;
  EnsureProjectLayers();
  json doc = Parse(file, text);
  BuildingScope building(file);
  Builder b(file, true);
  SceneObjects out;
  Guard(b, file, [&] {
    b.BuildSceneObjects(doc, expectedName, &out.name);
    b.ReadAll();
  });
  // Only pointers are copied. The Builder destroys nothing when it goes away, so the caller now
  // has the objects.
  out.roots = b.roots;
  return out;
}

}  // namespace engine
