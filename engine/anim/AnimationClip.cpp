/*
 * Stores a clip's curves, sprite keys and events, writes them to an object, and loads clips from
 * JSON. ResolveAnimatedProperty is the centre: it turns a curve's path, type and property name
 * into get and set functions, trying the transform, sprites and reflected fields in turn.
 * SampleAnimation resolves and sets every curve for one moment, while SendAnimationEvent calls a
 * named method on the target's components. FromJson builds a clip with the same SetSpriteCurve and
 * AddEvent that code can use, so keys and events end up in time order. Sprite resolvers sit in a
 * process-wide registry behind a mutex.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/core/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// ---- the clip ----

float AnimationClip::length() const {
  // A length of 0 or more that was set explicitly wins, even over later keys. Otherwise the end is
  // worked out on each call: a last key at 1.0 and an event at 1.5 give 1.5.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const auto& c : curves) {
    // Only the last key is read, which relies on the curve's keys being in time order. Sprite keys
    // are all checked.
    if (!c.curve.keys.empty()) end = std::max(end, c.curve.keys.back().time);
    for (const auto& k : c.spriteKeys) end = std::max(end, k.time);
  }
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string property, Curve curve) {
  for (auto& c : curves)
    if (c.path == path && c.type == type && c.property == property) {
      // Replacing in place keeps the curve's position in the list, and Animation matches its
      // bindings to curves by that position.
      c.curve = std::move(curve);
      return;
    }
  AnimationCurveBinding b;
  b.path = std::move(path);
  b.type = std::move(type);
  b.property = std::move(property);
  b.curve = std::move(curve);
  curves.push_back(std::move(b));
}

void AnimationClip::SetSpriteCurve(std::string path, std::string type, std::vector<SpriteKey> keys) {
  // The sort is stable, so of two keys with the same time the one given later stays later and is
  // the one shown.
  std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  for (auto& c : curves)
    if (c.path == path && c.type == type && c.property == "sprite") {
      c.spriteKeys = std::move(keys);
      return;
    }
  AnimationCurveBinding b;
  b.path = std::move(path);
  b.type = std::move(type);
  b.property = "sprite";
  b.spriteKeys = std::move(keys);
  curves.push_back(std::move(b));
}

void AnimationClip::AddEvent(AnimationEvent e) {
  // Events must already be in time order for this search. A new event goes after those of equal
  // time, so they fire in the order they were added.
  auto at = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
}

// Goes by the clip's own wrapMode, not by that of an AnimationState, and gives 0 for a clip
// without length.
float AnimationClip::WrapTime(float time) const {
  float len = length();
  if (len <= 0) return 0;
  switch (wrapMode) {
    case WrapMode::Loop: {
      // At exactly the length a loop is back at 0, while the clamping modes stay on the last
      // moment.
      float t = std::fmod(time, len);
      return t < 0 ? t + len : t;
    }
    case WrapMode::PingPong: {
      float period = 2 * len;
      // The period covers the way there and back. With length 2, a time of -0.5 becomes 3.5 and
      // then 4 - 3.5 = 0.5.
      float t = std::fmod(time, period);
      if (t < 0) t += period;
      return t <= len ? t : period - t;
    }
    default:
      return std::clamp(time, 0.0f, len);
  }
}

namespace {
std::shared_ptr<Sprite> SpriteAt(const std::vector<SpriteKey>& keys, float t) {
  if (keys.empty()) return nullptr;
  // Before the first key the first sprite is shown. After that the last key reached counts: keys
  // at 0, 0.5 and 1 give the second one at 0.7. The small margin absorbs rounding in the time.
  const SpriteKey* k = &keys.front();
  for (const auto& key : keys)
    if (key.time <= t + 1e-6f) k = &key;
  return k->sprite;
}
}  // namespace

// Resolves every curve again on each call and keeps nothing afterwards. It writes plain values
// with no weights and sends no events; curves whose target is not found are skipped.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  float t = WrapTime(time);
  // Shared by all curves of this call, so that the x, y and z angles of one transform are combined
  // instead of overwriting each other.
  EulerCache cache;
  for (const auto& c : curves) {
    AnimatedProperty p = ResolveAnimatedProperty(root, c, &cache);
    if (!p.valid()) continue;
    if (p.kind == AnimatedProperty::Kind::Sprite) p.setSprite(SpriteAt(c.spriteKeys, t));
    else p.set(c.curve.Evaluate(t));
  }
}

// ---- binding resolution ----

namespace {
std::mutex& SpriteRegistryMutex() {
  static std::mutex m;
  return m;
}
// As a local static the map is built on first use, so registration from another file's static
// initialiser works whatever the order. Hold SpriteRegistryMutex while using it.
std::map<std::string, SpritePropertyResolver>& SpriteRegistry() {
  static std::map<std::string, SpritePropertyResolver> r;
  return r;
}

// Colour letters share the indices of the vector axes, so "r" and "x" are both 0. Other text gives
// -1, which callers read as no axis.
int AxisIndex(const std::string& s) {
  if (s == "x" || s == "r") return 0;
  if (s == "y" || s == "g") return 1;
  if (s == "z" || s == "b") return 2;
  if (s == "w" || s == "a") return 3;
  return -1;
}

// "m_LocalPosition" -> "localPosition".
std::string Unprefixed(const std::string& name) {
  // The size check leaves a bare "m_" alone and makes sure there is a letter to lower. The cast to
  // unsigned char is needed because tolower is undefined for negative values.
  if (name.size() > 2 && name[0] == 'm' && name[1] == '_') {
    std::string s = name.substr(2);
    s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
  }
  return name;
}

std::vector<Component*> ComponentsOfType(GameObject& go, const std::string& type) {
  std::vector<Component*> out;
  if (type == "Behaviour" || type == "MonoBehaviour") {
    // Any behaviour: the object's first component that is not its transform.
    for (Component* c : go.components())
      if (c != &go.transform()) out.push_back(c);
    return out;
  }
  // With a registered type, derived components match too. For an unregistered name only an exact
  // short or full name does.
  const TypeInfo* wanted = TypeRegistry::Find(type);
  for (Component* c : go.components()) {
    if (wanted) {
      if (c->type() && c->type()->IsA(*wanted)) out.push_back(c);
    } else if (c->type() && (c->type()->shortName == type || c->type()->fullName == type)) {
      out.push_back(c);
    }
  }
  return out;
}

// The axis must be 0 or more here; the resolver refuses vector and colour curves without one.
// Plain numbers ignore it.
float ComponentOf(const Value& v, int axis) {
  switch (v.kind()) {
    case Value::Kind::Vector2: { Vector2 q = v.asVector2(); return axis == 0 ? q.x : q.y; }
    case Value::Kind::Vector3: { Vector3 q = v.asVector3(); return axis == 0 ? q.x : axis == 1 ? q.y : q.z; }
    case Value::Kind::Vector4: { Vector4 q = v.asVector4(); return axis == 0 ? q.x : axis == 1 ? q.y : axis == 2 ? q.z : q.w; }
    case Value::Kind::Color: { Color q = v.asColor(); return q[axis]; }
    default: return v.asFloat();
  }
}

// Changes one component of a copy and returns the whole value, so separate curves for "r" and "a"
// of one colour do not disturb each other.
Value WithComponent(const Value& v, int axis, float x) {
  switch (v.kind()) {
    case Value::Kind::Vector2: { Vector2 q = v.asVector2(); (axis == 0 ? q.x : q.y) = x; return Value(q); }
    case Value::Kind::Vector3: {
      Vector3 q = v.asVector3();
      (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = x;
      return Value(q);
    }
    case Value::Kind::Vector4: {
      Vector4 q = v.asVector4();
      (axis == 0 ? q.x : axis == 1 ? q.y : axis == 2 ? q.z : q.w) = x;
      return Value(q);
    }
    case Value::Kind::Color: { Color q = v.asColor(); q[axis] = x; return Value(q); }
    default: return Value(x);
  }
}

// Gives a property that is not valid for an unknown field or an axis other than x, y or z. The
// functions hold a Ref and look it up on each call, since Animation keeps them across updates and
// the transform may be gone by then.
AnimatedProperty TransformProperty(Transform& t, const std::string& field, int axis, EulerCache* cache) {
  AnimatedProperty p;
  if (axis < 0 || axis > 2) return p;
  Ref<Transform> ref(&t);
  p.kind = AnimatedProperty::Kind::Float;
  auto comp = [axis](const Vector3& v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  auto with = [axis](Vector3 v, float x) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
    return v;
  };
  // "position" drives the local position as well, just as "scale" and "eulerAngles" below mean the
  // local values.
  if (field == "localPosition" || field == "position") {
    p.get = [ref, comp] { Transform* x = ref.get(); return x ? comp(x->localPosition()) : 0.0f; };
    p.set = [ref, with](float v) { if (Transform* x = ref.get()) x->SetLocalPosition(with(x->localPosition(), v)); };
    return p;
  }
  if (field == "localScale" || field == "scale") {
    p.get = [ref, comp] { Transform* x = ref.get(); return x ? comp(x->localScale()) : 1.0f; };
    p.set = [ref, with](float v) { if (Transform* x = ref.get()) x->SetLocalScale(with(x->localScale(), v)); };
    return p;
  }
  if (field == "localEulerAngles" || field == "localEulerAnglesRaw" || field == "eulerAngles" || field == "localEulerAnglesBaked") {
    // The three axis properties write into one shared triple, because one rotation has many Euler
    // triples and reading it back could return another one. From (0, 0, 0), an x curve writing 30
    // sets (30, 0, 0), then a y curve writing 90 sets (30, 90, 0).
    std::shared_ptr<std::array<float, 3>> angles;
    if (cache)
      for (auto& [serial, a] : cache->entries)
        if (serial == t.serial()) angles = a;
    if (!angles) {
      // The angles are read only here. Later each write sends the whole triple, so an axis without
      // a curve keeps its value from this moment, even if other code has turned the transform
      // since.
      Vector3 e = t.localEulerAngles();
      angles = std::make_shared<std::array<float, 3>>(std::array<float, 3>{e.x, e.y, e.z});
      if (cache) cache->entries.emplace_back(t.serial(), angles);
    }
    p.get = [angles, axis] { return (*angles)[static_cast<size_t>(axis)]; };
    p.set = [ref, angles, axis](float v) {
      (*angles)[static_cast<size_t>(axis)] = v;
      if (Transform* x = ref.get()) x->SetLocalEulerAngles(Vector3((*angles)[0], (*angles)[1], (*angles)[2]));
    };
    return p;
  }
  // These fields are two-dimensional, so a z axis falls through to the invalid result.
  if (auto* rt = dynamic_cast<RectTransform*>(&t); rt && axis < 2) {
    Ref<RectTransform> rr(rt);
    if (field == "anchoredPosition") {
      p.get = [rr, axis] { RectTransform* x = rr.get(); return x ? (axis == 0 ? x->anchoredPosition().x : x->anchoredPosition().y) : 0.0f; };
      p.set = [rr, axis](float v) {
        if (RectTransform* x = rr.get()) {
          Vector2 a = x->anchoredPosition();
          (axis == 0 ? a.x : a.y) = v;
          x->SetAnchoredPosition(a);
        }
      };
      return p;
    }
    if (field == "sizeDelta") {
      p.get = [rr, axis] { RectTransform* x = rr.get(); return x ? (axis == 0 ? x->sizeDelta().x : x->sizeDelta().y) : 0.0f; };
      p.set = [rr, axis](float v) {
        if (RectTransform* x = rr.get()) {
          Vector2 a = x->sizeDelta();
          (axis == 0 ? a.x : a.y) = v;
          x->SetSizeDelta(a);
        }
      };
      return p;
    }
  }
  return AnimatedProperty();
}
}  // namespace

void RegisterSpriteProperty(std::string typeName, SpritePropertyResolver resolver) {
  // A second registration under the same type name replaces the first.
  std::lock_guard lock(SpriteRegistryMutex());
  SpriteRegistry()[std::move(typeName)] = std::move(resolver);
}

// Returns a property that is not valid when the path, component or field is not found or the
// field's kind does not fit, and logs nothing; callers test valid(). An empty path means the root
// itself.
AnimatedProperty ResolveAnimatedProperty(GameObject& root, const AnimationCurveBinding& b, EulerCache* cache) {
  GameObject* target = &root;
  if (!b.path.empty()) {
    Transform* t = root.transform().Find(b.path);
    if (!t) return {};
    target = &t->gameObject();
  }
  std::string property = b.property, field = b.property;
  int axis = -1;
  // The last part is cut off only when it names an axis. "m_Color.a" becomes field "color" with
  // axis 3, while a dotted name with another ending stays whole.
  if (size_t dot = property.rfind('.'); dot != std::string::npos) {
    axis = AxisIndex(property.substr(dot + 1));
    if (axis >= 0) field = property.substr(0, dot);
  }
  field = Unprefixed(field);

  AnimatedProperty p;
  Ref<GameObject> go(target);
  if (b.type == "GameObject") {
    if (field == "active" || field == "isActive") {
      p.kind = AnimatedProperty::Kind::Discrete;
      p.get = [go] { GameObject* g = go.get(); return g && g->activeSelf() ? 1.0f : 0.0f; };
      p.set = [go](float v) {
        if (GameObject* g = go.get()) {
          // A curve gives numbers, so above 0.5 counts as on. SetActive is called only on a
          // change, not on every sample.
          bool on = v > 0.5f;
          if (g->activeSelf() != on) g->SetActive(on);
        }
      };
    }
    return p;
  }
  if (b.type.empty() || b.type == "Transform" || b.type == "RectTransform") {
    // For a RectTransform, fields that are not handled here go on to the reflected fields below;
    // for a plain Transform the search ends.
    if (AnimatedProperty t = TransformProperty(target->transform(), field, axis, cache); t.valid()) return t;
    if (b.type.empty() || b.type == "Transform") return {};
  }
  std::vector<Component*> comps = ComponentsOfType(*target, b.type);
  if (comps.empty()) return {};
  // Only the first matching component is animated, even if the object has several.
  Component* c = comps.front();
  Ref<Component> cref(c);

  if (b.isSprite() && field == "sprite") {
    if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
      Ref<SpriteRenderer> sref(sr);
      p.kind = AnimatedProperty::Kind::Sprite;
      p.setSprite = [sref](const std::shared_ptr<Sprite>& s) { if (SpriteRenderer* x = sref.get()) x->sprite = s; };
      p.getSprite = [sref]() -> std::shared_ptr<Sprite> { SpriteRenderer* x = sref.get(); return x ? x->sprite : nullptr; };
      return p;
    }
    // The resolver runs with the lock held, so it must not call RegisterSpriteProperty: std::mutex
    // is not recursive. If several registered types fit, the first in name order is used.
    std::lock_guard lock(SpriteRegistryMutex());
    for (auto& [name, resolver] : SpriteRegistry()) {
      const TypeInfo* ti = TypeRegistry::Find(name);
      if (ti && c->type() && c->type()->IsA(*ti)) return resolver(*c);
    }
    return {};
  }
  // Goes through SetEnabled, and only on a change. An axis suffix rules this case out.
  if (field == "enabled" && axis < 0) {
    p.kind = AnimatedProperty::Kind::Discrete;
    p.get = [cref] { Component* x = cref.get(); return x && x->enabled() ? 1.0f : 0.0f; };
    p.set = [cref](float v) {
      if (Component* x = cref.get()) {
        bool on = v > 0.5f;
        if (x->enabled() != on) x->SetEnabled(on);
      }
    };
    return p;
  }
  const TypeInfo* ti = c->type();
  const FieldInfo* f = ti ? ti->FindField(field) : nullptr;
  // A field has to be both readable and writable to be animated.
  if (!f || !f->get || !f->set) return {};
  Value current = f->get(c);
  // The functions below keep this pointer, so the type's field table must outlive them.
  const FieldInfo* fp = f;
  // The value held now decides the kind: Discrete properties take the heaviest state's value in
  // Animation::Apply, Float ones are averaged by weight.
  switch (current.kind()) {
    case Value::Kind::Bool:
      if (axis >= 0) return {};
      p.kind = AnimatedProperty::Kind::Discrete;
      p.get = [cref, fp] { Component* x = cref.get(); return x && fp->get(x).asBool() ? 1.0f : 0.0f; };
      p.set = [cref, fp](float v) { if (Component* x = cref.get()) fp->set(x, Value(v > 0.5f)); };
      return p;
    case Value::Kind::Int:
    case Value::Kind::Float:
      if (axis >= 0) return {};
      p.kind = AnimatedProperty::Kind::Float;
      p.get = [cref, fp] { Component* x = cref.get(); return x ? fp->get(x).asFloat() : 0.0f; };
      // Integers are mixed as floats and rounded only on writing, halves away from zero: 2 and 5
      // at equal weight give 3.5 and store 4.
      p.set = [cref, fp, isInt = current.kind() == Value::Kind::Int](float v) {
        if (Component* x = cref.get()) fp->set(x, isInt ? Value(static_cast<int>(std::lround(v))) : Value(v));
      };
      return p;
    case Value::Kind::Vector2:
    case Value::Kind::Vector3:
    case Value::Kind::Vector4:
    case Value::Kind::Color:
      // A curve yields a single number, so a vector or colour needs an axis to say where it goes.
      if (axis < 0) return {};
      p.kind = AnimatedProperty::Kind::Float;
      p.get = [cref, fp, axis] { Component* x = cref.get(); return x ? ComponentOf(fp->get(x), axis) : 0.0f; };
      p.set = [cref, fp, axis](float v) { if (Component* x = cref.get()) fp->set(x, WithComponent(fp->get(x), axis, v)); };
      return p;
    default:
      return {};
  }
}

// ---- events ----

bool SendAnimationEvent(GameObject& target, const AnimationEvent& e) {
  bool received = false;
  // The list is copied as Refs because a handler may add, remove or destroy components while the
  // loop runs.
  std::vector<Ref<Component>> comps(target.components().begin(), target.components().end());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !c->type()) continue;
    const MethodInfo* m = c->type()->FindMethod(e.functionName);
    if (!m) continue;
    Value arg;
    // The declared parameter type picks which event field is passed; other types get the float.
    // With any other arity the argument stays an empty Value.
    if (m->arity == 1) {
      const std::string& t = m->argTypeName;
      if (t == "int" || t == "long" || t == "unsigned int") arg = Value(e.intParameter);
      else if (t == "float" || t == "double") arg = Value(e.floatParameter);
      else if (t == "string") arg = Value(e.stringParameter);
      else if (t == "bool") arg = Value(e.intParameter != 0);
      else arg = Value(e.floatParameter);
    }
    try {
      m->invoke(c, arg);
      received = true;
    } catch (const DataError& err) {
      // A call that throws DataError is logged and does not count as received, and the next
      // component still gets its turn. Other exceptions pass through to the caller.
      LogWarning("AnimationEvent '" + e.functionName + "' on '" + target.name + "': " + err.what());
    }
    // A handler may have destroyed the target, so no further component is called.
    if (!IsAlive(&target)) break;
  }
  if (!received) LogWarning("AnimationEvent '" + e.functionName + "' on '" + target.name + "' has no receiver");
  return received;
}

// ---- the file form ----

namespace {
// The curve codec needs a LoadContext, but a clip stands apart from any scene. Each kind of
// reference therefore fails with an error; sprites come in through the spriteLoader of FromJson
// instead.
class NoRefs final : public LoadContext {
 public:
  GameObject* ResolveObject(const Data&) override { throw DataError("a clip cannot refer to objects"); }
  std::shared_ptr<void> ResolveAsset(const Data&, std::type_index, const char*) override {
    throw DataError("a clip curve cannot refer to assets");
  }
  GameObject* ResolveTemplate(const Data&) override { throw DataError("a clip cannot refer to templates"); }
};

WrapMode ParseWrap(const nlohmann::ordered_json& v) {
  if (v.is_number_integer()) {
    int i = v.get<int>();
    if (i < 0 || i > 5) throw DataError("unknown wrapMode " + std::to_string(i));
    // The number is cast straight to the enum, so renumbering WrapMode would change the meaning of
    // files that use numbers.
    return static_cast<WrapMode>(i);
  }
  if (!v.is_string()) throw DataError("wrapMode must be a name");
  std::string s = v.get<std::string>();
  if (s == "Once") return WrapMode::Once;
  if (s == "Loop") return WrapMode::Loop;
  if (s == "PingPong") return WrapMode::PingPong;
  if (s == "ClampForever") return WrapMode::ClampForever;
  if (s == "Clamp") return WrapMode::Clamp;
  if (s == "Default") return WrapMode::Default;
  throw DataError("unknown wrapMode \"" + s + "\"");
}

// A missing key and an explicit null both give the default; a value of another type is an error,
// not a default.
float Number(const nlohmann::ordered_json& o, const char* key, float def) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return def;
  if (!it->is_number()) throw DataError(std::string(key) + " must be a number");
  return it->get<float>();
}

std::string Text(const nlohmann::ordered_json& o, const char* key, const std::string& def = "") {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return def;
  if (!it->is_string()) throw DataError(std::string(key) + " must be text");
  return it->get<std::string>();
}
}  // namespace

std::vector<AnimationEvent> ParseAnimationEvents(const nlohmann::ordered_json& list, const std::string& where) {
  std::vector<AnimationEvent> out;
  if (list.is_null()) return out;
  if (!list.is_array()) throw DataError(where + " must be a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string at = where + "[" + std::to_string(i) + "]";
    if (!e.is_object()) throw DataError(at + " must be an object");
    AnimationEvent ev;
    try {
      ev.time = Number(e, "time", 0);
      // "function" is preferred and "functionName" is the fallback. An empty "function" does not
      // fall back and is refused below.
      ev.functionName = Text(e, "function", Text(e, "functionName"));
      // Read as a number and cut towards zero, so 2.9 becomes 2.
      ev.intParameter = static_cast<int>(Number(e, "intParameter", 0));
      ev.floatParameter = Number(e, "floatParameter", 0);
      ev.stringParameter = Text(e, "stringParameter");
    } catch (const DataError& err) {
      // Adds the position to the message, giving for example "events[2]: time must be a number".
      throw DataError(at + ": " + err.what());
    }
    if (ev.functionName.empty()) throw DataError(at + ": an event needs \"function\"");
    out.push_back(std::move(ev));
  }
  return out;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(
    std::string_view jsonText, std::string name,
    const std::function<std::shared_ptr<Sprite>(const std::string&)>& spriteLoader) {
  nlohmann::ordered_json doc;
  try {
    // The last two arguments make bad input throw and allow comments in the text.
    doc = nlohmann::ordered_json::parse(jsonText, nullptr, true, true);
  } catch (const std::exception& e) {
    throw DataError("clip " + name + ": not JSON (" + e.what() + ")");
  }
  if (!doc.is_object()) throw DataError("clip " + name + ": expected an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  try {
    if (doc.contains("length")) {
      float len = Number(doc, "length", 0);
      // Written as a negated comparison so that NaN is refused as well; the frame rate test below
      // does the same.
      if (!(len >= 0)) throw DataError("length must not be negative");
      clip->SetLength(len);
    }
    clip->frameRate = Number(doc, "frameRate", 60);
    if (!(clip->frameRate > 0)) throw DataError("frameRate must be above 0");
    if (doc.contains("wrapMode")) clip->wrapMode = ParseWrap(doc["wrapMode"]);
    // Comes after wrapMode and so overrides it. Only true has an effect; false leaves the mode as
    // it is.
    if (doc.contains("loop") && doc["loop"].is_boolean() && doc["loop"].get<bool>()) clip->wrapMode = WrapMode::Loop;
    // A value that is not a boolean makes the JSON library throw, which the second catch at the
    // end turns into a DataError.
    if (doc.contains("legacy")) clip->legacy = doc["legacy"].get<bool>();
    NoRefs ctx;
    if (doc.contains("curves")) {
      const auto& list = doc["curves"];
      if (!list.is_array()) throw DataError("curves must be a list");
      for (size_t i = 0; i < list.size(); ++i) {
        const auto& c = list[i];
        std::string at = "curves[" + std::to_string(i) + "]";
        if (!c.is_object()) throw DataError(at + " must be an object");
        AnimationCurveBinding b;
        try {
          b.path = Text(c, "path");
          b.type = Text(c, "type", "Transform");
          b.property = Text(c, "property");
          if (b.property.empty()) throw DataError("a curve needs \"property\"");
          // The keys may sit in a nested "curve" or directly in the entry. In the second case the
          // whole entry goes to the codec.
          const auto* keys = c.contains("curve") ? &c["curve"] : c.contains("keys") ? &c : nullptr;
          if (!keys) throw DataError("a curve needs \"keys\"");
          FieldCodec<Curve>::Read(b.curve, Data(keys), ctx);
        } catch (const DataError& err) {
          throw DataError(at + ": " + err.what());
        }
        clip->curves.push_back(std::move(b));
      }
    }
    if (doc.contains("spriteCurves")) {
      const auto& list = doc["spriteCurves"];
      if (!list.is_array()) throw DataError("spriteCurves must be a list");
      for (size_t i = 0; i < list.size(); ++i) {
        const auto& c = list[i];
        std::string at = "spriteCurves[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("keys") || !c["keys"].is_array())
          throw DataError(at + " needs \"keys\": [{\"time\": t, \"sprite\": path}]");
        std::vector<SpriteKey> keys;
        for (size_t k = 0; k < c["keys"].size(); ++k) {
          const auto& key = c["keys"][k];
          std::string kat = at + ".keys[" + std::to_string(k) + "]";
          if (!key.is_object()) throw DataError(kat + " must be an object");
          SpriteKey sk;
          sk.time = Number(key, "time", 0);
          std::string path = Text(key, "sprite");
          // A key without a sprite path is kept with a null sprite, which clears the picture from
          // that time on. It needs no loader.
          if (!path.empty()) {
            if (!spriteLoader) throw DataError(kat + ": sprites cannot be loaded here");
            sk.sprite = spriteLoader(path);
            if (!sk.sprite) throw DataError(kat + ": no sprite \"" + path + "\"");
          }
          keys.push_back(std::move(sk));
        }
        // Sorts the keys, so the file may list them in any order. A later entry with the same path
        // and type replaces the earlier one.
        clip->SetSpriteCurve(Text(c, "path"), Text(c, "type", "SpriteRenderer"), std::move(keys));
      }
    }
    if (doc.contains("events"))
      for (auto& e : ParseAnimationEvents(doc["events"], "events")) clip->AddEvent(std::move(e));
  } catch (const DataError& e) {
    // Each level adds its own prefix, so the text reads like "clip Door: curves[2]: a curve needs
    // "property"".
    throw DataError("clip " + name + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw DataError("clip " + name + ": " + e.what());
  }
  return clip;
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::WrapMode)
