/*
 * Plays an animator controller on a game object: it advances states, raises their events, follows
 * transitions and writes the blended pose into the object's tree. The working state sits in a
 * Runtime that EnsureRuntime builds on first use and rebuilds when another controller is assigned.
 * Parameter setters, Play and the cross-fade calls only edit that Runtime; Update reads it later.
 * Update handles time, events and transitions for the layers first and writes properties at the
 * end, so the pose reflects states chosen in the same call. While enabled, the animator is listed
 * in the animation system, and EngineTick picks the delta time.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimSystem.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

using anim_detail::AddUnique;
using anim_detail::RemoveOne;

// Accepts either the short name or the full path, since both hashes are kept.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = AnimatorStringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}
bool AnimatorStateInfo::IsTag(std::string_view tag) const { return AnimatorStringToHash(tag) == tagHash; }

namespace {
constexpr float kNoTime = -std::numeric_limits<float>::infinity();
}

// Everything that belongs to one binding of a controller to this object. layers runs parallel to
// the controller's layers, and the scratch vectors run parallel to bindings, so the same index is
// valid in each pair.
struct Animator::Runtime {
  struct Param {
    AnimatorControllerParameterType type;
    int hash;
    std::string name;
    float f = 0;
    int i = 0;
    // Holds Bool values and also the set state of a Trigger, which stays true until a transition
    // consumes it or it is reset.
    bool b = false;
  };
  struct Layer {
    int current = -1;
    // Not wrapped for looping states: 2.25 means a quarter through the third pass. Event and exit
    // time tests depend on the whole part.
    float time = 0;         // normalised time of the current state
    // State being faded to, or -1 when no fade is running.
    int next = -1;
    float nextTime = 0;
    float fadeDuration = 0;  // seconds
    // Grows by the absolute scaled delta time, so a fade also finishes when playback runs
    // backwards.
    float fadeElapsed = 0;
    bool anyState = false;
    // Ignored by the pose for layer 0, which counts as 1.
    float weight = 1;
    bool enteredCurrent = true;  // events at the state's very start still fire
    bool enteredNext = true;
  };
  // One target property, shared by the curves of all clips that name the same path, type and
  // property. Sharing is what lets two clips blend on it.
  struct Binding {
    AnimatedProperty prop;
    // Value read from the target when the binding was resolved. It fills in for a state without
    // this curve and is written back by OnDisable unless state is kept.
    float defaultValue = 0;
    std::shared_ptr<Sprite> defaultSprite;
    // Running blend of the layers, restarted from the default at each pose.
    float accum = 0;
    std::shared_ptr<Sprite> accumSprite;
    // Set when a contributing layer has a value for this property. Untouched properties are not
    // written, which leaves them free for other code to change.
    bool touched = false;
  };
  // Compared with the assigned controller to detect a swap. Holding it here also keeps its states,
  // and so the clips whose addresses key clipBindings, in existence.
  std::shared_ptr<AnimatorController> controller;
  std::vector<Param> params;
  std::vector<Layer> layers;
  std::vector<Binding> bindings;
  // Per clip: the binding index of each of its curves (-1 when the curve found no target).
  std::unordered_map<const AnimationClip*, std::vector<int>> clipBindings;
  // Scratch for one layer's pose.
  std::vector<float> valA, valB;
  std::vector<std::shared_ptr<Sprite>> sprA, sprB;
  // Mark which slots the latest sample filled. The value and sprite vectors are not cleared, so a
  // slot marked 0 may hold a leftover from an earlier state or layer.
  std::vector<char> hasA, hasB;

  // Returns the first parameter with the hash, or null. The pointer is good only until the runtime
  // is rebuilt.
  Param* FindParam(int hash) {
    for (auto& p : params)
      if (p.hash == hash) return &p;
    return nullptr;
  }
};

Animator::Animator() = default;
Animator::Animator(const Animator&) = default;
// The system's list holds plain pointers, so this one must be gone before the object is. The
// system itself may already be gone at shutdown, hence the null test.
Animator::~Animator() {
  if (auto* s = anim_detail::FindSystem()) RemoveOne(s->animators, this);
}

// Returns whether a runtime exists for the assigned controller, building one if needed. Without a
// controller the old runtime is dropped. Callers must run this before touching rt_.
bool Animator::EnsureRuntime() {
  if (!runtimeAnimatorController) {
    rt_.reset();
    initialized_ = false;
    return false;
  }
  // Identity is compared, not content: editing the same controller in place does not rebuild
  // anything until Rebind is called.
  if (rt_ && rt_->controller == runtimeAnimatorController) return true;
  rt_ = std::make_unique<Runtime>();
  Runtime& r = *rt_;
  r.controller = runtimeAnimatorController;
  const AnimatorController& c = *r.controller;
  for (const auto& p : c.parameters) {
    Runtime::Param q{p.type, p.nameHash, p.name};
    q.f = p.defaultFloat;
    q.i = p.defaultInt;
    q.b = p.defaultBool;
    r.params.push_back(q);
  }
  for (size_t i = 0; i < c.layers.size(); ++i) {
    Runtime::Layer l;
    l.current = c.layers[i].defaultState;
    l.weight = i == 0 ? 1.0f : c.layers[i].defaultWeight;
    r.layers.push_back(l);
  }
  // One binding per distinct (path, type, property) over every clip of the controller.
  std::unordered_map<std::string, int> byKey;
  // One cache spans the whole build, so angle curves of one transform share their angles even when
  // they come from different clips.
  EulerCache euler;
  for (const auto& layer : c.layers)
    for (const auto& st : layer.states) {
      const AnimationClip* clip = st.motion.get();
      // A clip used by several states is bound once; a state without a clip needs no bindings.
      if (!clip || r.clipBindings.count(clip)) continue;
      std::vector<int>& idx = r.clipBindings[clip];
      for (const auto& cb : clip->curves) {
        // The separator character keeps the parts apart, so that path "A" with type "BC" does not
        // give the same key as path "AB" with type "C".
        std::string key = cb.path + '\x1f' + cb.type + '\x1f' + cb.property;
        auto it = byKey.find(key);
        if (it != byKey.end()) {
          idx.push_back(it->second);
          continue;
        }
        AnimatedProperty p = ResolveAnimatedProperty(gameObject(), cb, &euler);
        if (!p.valid()) {
          // A failed lookup is remembered too, so other clips naming the same missing target skip
          // the search.
          byKey[key] = -1;
          // The -1 keeps the index list in step with the clip's curves, which sample relies on.
          idx.push_back(-1);
          continue;
        }
        Runtime::Binding b;
        b.prop = std::move(p);
        // The default is whatever the object shows at this moment, which after a Rebind during
        // play can be an animated value.
        if (b.prop.kind == AnimatedProperty::Kind::Sprite) b.defaultSprite = b.prop.getSprite ? b.prop.getSprite() : nullptr;
        else b.defaultValue = b.prop.get ? b.prop.get() : 0.0f;
        int n = static_cast<int>(r.bindings.size());
        r.bindings.push_back(std::move(b));
        byKey[key] = n;
        idx.push_back(n);
      }
    }
  // Sized once here, so that sampling needs no resizing per frame.
  size_t n = r.bindings.size();
  r.valA.assign(n, 0);
  r.valB.assign(n, 0);
  r.sprA.assign(n, nullptr);
  r.sprB.assign(n, nullptr);
  r.hasA.assign(n, 0);
  r.hasB.assign(n, 0);
  initialized_ = true;
  return true;
}

// Starts afresh: parameters return to their defaults, layers to their default states, and targets
// are looked up again, which picks up children added since the last build.
void Animator::Rebind() {
  rt_.reset();
  EnsureRuntime();
}

// ---- parameters ----

namespace {
const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    case AnimatorControllerParameterType::Trigger: return "Trigger";
  }
  return "?";
}
}  // namespace

// Shared head of the setters. It declares p in the setter's own scope and returns after a warning
// if the parameter is missing or of another type, so the assignment that follows runs with a valid
// p. The label expression is used only for the warning.
#define ANIMATOR_PARAM(id, wanted, label)                                                          \
  if (!EnsureRuntime()) return;                                                                    \
  Runtime::Param* p = rt_->FindParam(id);                                                          \
  if (!p) {                                                                                        \
    LogWarning(std::string("Animator on '") + gameObject().name + "': parameter " + label + " does not exist"); \
    return;                                                                                        \
  }                                                                                                \
  if (p->type != wanted) {                                                                         \
    LogWarning(std::string("Animator on '") + gameObject().name + "': parameter " + p->name + " is a " + TypeName(p->type)); \
    return;                                                                                        \
  }

void Animator::SetBool(int id, bool value) {
  ANIMATOR_PARAM(id, AnimatorControllerParameterType::Bool, std::to_string(id))
  p->b = value;
}
// Repeats the checks instead of forwarding to the hash overload, so that the warning can show the
// name rather than a number.
void Animator::SetBool(std::string_view name, bool value) {
  ANIMATOR_PARAM(AnimatorStringToHash(name), AnimatorControllerParameterType::Bool, std::string(name))
  p->b = value;
}
void Animator::SetInteger(int id, int value) {
  ANIMATOR_PARAM(id, AnimatorControllerParameterType::Int, std::to_string(id))
  p->i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  ANIMATOR_PARAM(AnimatorStringToHash(name), AnimatorControllerParameterType::Int, std::string(name))
  p->i = value;
}
void Animator::SetFloat(int id, float value) {
  ANIMATOR_PARAM(id, AnimatorControllerParameterType::Float, std::to_string(id))
  p->f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  ANIMATOR_PARAM(AnimatorStringToHash(name), AnimatorControllerParameterType::Float, std::string(name))
  p->f = value;
}
// The trigger stays set across updates until a transition that tests it fires.
void Animator::SetTrigger(int id) {
  ANIMATOR_PARAM(id, AnimatorControllerParameterType::Trigger, std::to_string(id))
  p->b = true;
}
void Animator::SetTrigger(std::string_view name) {
  ANIMATOR_PARAM(AnimatorStringToHash(name), AnimatorControllerParameterType::Trigger, std::string(name))
  p->b = true;
}
void Animator::ResetTrigger(int id) {
  ANIMATOR_PARAM(id, AnimatorControllerParameterType::Trigger, std::to_string(id))
  p->b = false;
}
void Animator::ResetTrigger(std::string_view name) {
  ANIMATOR_PARAM(AnimatorStringToHash(name), AnimatorControllerParameterType::Trigger, std::string(name))
  p->b = false;
}
#undef ANIMATOR_PARAM

// Shared body of the getters. The cast is needed because a getter may be the first use and then
// has to build the runtime. A Bool request also accepts a Trigger, since both live in b. On
// failure the result is false or zero.
#define ANIMATOR_GET(id, wanted, field)                                                  \
  if (!const_cast<Animator*>(this)->EnsureRuntime()) return {};                          \
  Runtime::Param* p = rt_->FindParam(id);                                                \
  bool ok_ = p && (p->type == wanted || (wanted == AnimatorControllerParameterType::Bool &&  \
                                         p->type == AnimatorControllerParameterType::Trigger)); \
  if (!ok_) {                                                                             \
    LogWarning(std::string("Animator on '") + gameObject().name + "': no such parameter"); \
    return {};                                                                            \
  }                                                                                       \
  return p->field;

bool Animator::GetBool(int id) const { ANIMATOR_GET(id, AnimatorControllerParameterType::Bool, b) }
bool Animator::GetBool(std::string_view name) const { return GetBool(AnimatorStringToHash(name)); }
int Animator::GetInteger(int id) const { ANIMATOR_GET(id, AnimatorControllerParameterType::Int, i) }
int Animator::GetInteger(std::string_view name) const { return GetInteger(AnimatorStringToHash(name)); }
float Animator::GetFloat(int id) const { ANIMATOR_GET(id, AnimatorControllerParameterType::Float, f) }
float Animator::GetFloat(std::string_view name) const { return GetFloat(AnimatorStringToHash(name)); }
#undef ANIMATOR_GET

// Read from the controller itself, so the count is available before any runtime is built.
int Animator::parameterCount() const { return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->parameters.size()) : 0; }

// ---- layers and states ----

int Animator::layerCount() const { return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->layers.size()) : 0; }

// The first layer with the name wins; -1 means no controller or no such layer.
int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!runtimeAnimatorController) return -1;
  const auto& ls = runtimeAnimatorController->layers;
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i].name == layerName) return static_cast<int>(i);
  return -1;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return runtimeAnimatorController->layers[static_cast<size_t>(layer)].name;
}

// Before the runtime exists the answer comes from the controller's authored weights. Layer 0
// reports 1 even with no controller, and other invalid layers report 0.
float Animator::GetLayerWeight(int layer) const {
  if (!rt_ || layer < 0 || layer >= static_cast<int>(rt_->layers.size())) {
    if (layer == 0) return 1;
    if (layer > 0 && layer < layerCount()) return runtimeAnimatorController->layers[static_cast<size_t>(layer)].defaultWeight;
    return 0;
  }
  return rt_->layers[static_cast<size_t>(layer)].weight;
}

// The runtime is built first, because a later build would overwrite the weight with the authored
// default.
void Animator::SetLayerWeight(int layer, float weight) {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(rt_->layers.size())) return;
  if (layer == 0) return;  // the first layer always counts fully
  // Kept within 0 to 1: a weight of 1.5 is stored as 1, which stops the layer blend from
  // overshooting.
  rt_->layers[static_cast<size_t>(layer)].weight = Math::Clamp01(weight);
}

bool Animator::HasState(int layer, int stateId) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return runtimeAnimatorController->layers[static_cast<size_t>(layer)].FindState(stateId) >= 0;
}

namespace {
// Copies the time unwrapped, so callers can count loops from its whole part. The length is
// reported in seconds without the speed applied.
AnimatorStateInfo InfoOf(const AnimatorState& s, float time, float speedMul) {
  AnimatorStateInfo i;
  i.shortNameHash = s.nameHash;
  i.fullPathHash = s.fullPathHash;
  i.tagHash = s.tagHash;
  i.normalizedTime = time;
  i.length = s.length();
  i.speed = s.speed;
  i.speedMultiplier = speedMul;
  i.loop = s.loop();
  return i;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!const_cast<Animator*>(this)->EnsureRuntime() || layer < 0 || layer >= static_cast<int>(rt_->layers.size())) return {};
  const Runtime::Layer& l = rt_->layers[static_cast<size_t>(layer)];
  const auto& st = rt_->controller->layers[static_cast<size_t>(layer)].states;
  // The index may be out of range, for instance in a layer with no default state, and then an
  // empty info is returned.
  if (l.current < 0 || l.current >= static_cast<int>(st.size())) return {};
  const AnimatorState& s = st[static_cast<size_t>(l.current)];
  float mul = 1;
  if (!s.speedParameter.empty())
    if (auto* p = rt_->FindParam(AnimatorStringToHash(s.speedParameter))) mul = p->f;
  return InfoOf(s, l.time, mul);
}

// Does not build a runtime, since a freshly built one could have no fade to report.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!rt_ || layer < 0 || layer >= static_cast<int>(rt_->layers.size())) return {};
  const Runtime::Layer& l = rt_->layers[static_cast<size_t>(layer)];
  if (l.next < 0) return {};
  const AnimatorState& s = rt_->controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.next)];
  return InfoOf(s, l.nextTime, 1);
}

bool Animator::IsInTransition(int layer) const {
  return rt_ && layer >= 0 && layer < static_cast<int>(rt_->layers.size()) && rt_->layers[static_cast<size_t>(layer)].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo t;
  if (!IsInTransition(layer)) return t;
  const Runtime::Layer& l = rt_->layers[static_cast<size_t>(layer)];
  t.duration = l.fadeDuration;
  // Fraction of the fade done: 0.1 of 0.4 seconds gives 0.25. A fade without duration counts as
  // complete.
  t.normalizedTime = l.fadeDuration > 0 ? Math::Clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f;
  t.anyState = l.anyState;
  return t;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(AnimatorStringToHash(stateName), layer, normalizedTime);
}

// Switches a layer to a state at once, cancelling any fade on it. The pose and the events at the
// start time follow in the next update. A negative layer means the first layer that has the state.
void Animator::Play(int hash, int layer, float normalizedTime) {
  if (!EnsureRuntime()) {
    LogWarning("Animator on '" + gameObject().name + "' has no controller");
    return;
  }
  const auto& ls = rt_->controller->layers;
  int li = layer;
  int si = -1;
  if (li < 0) {
    for (size_t i = 0; i < ls.size() && si < 0; ++i) {
      si = ls[i].FindState(hash);
      if (si >= 0) li = static_cast<int>(i);
    }
  } else if (li < static_cast<int>(ls.size())) {
    si = ls[static_cast<size_t>(li)].FindState(hash);
  }
  // Covers an unknown state as well as a layer index beyond the last one, since neither sets si.
  if (si < 0 || li < 0) {
    LogWarning("Animator.Play on '" + gameObject().name + "': state could not be found");
    return;
  }
  Runtime::Layer& l = rt_->layers[static_cast<size_t>(li)];
  float t = normalizedTime;
  // A time that is not finite means "not given": the same state carries on from where it is,
  // another state starts at 0.
  if (!std::isfinite(t)) t = l.current == si ? l.time : 0.0f;
  l.current = si;
  l.time = t;
  l.next = -1;
  l.fadeElapsed = 0;
  l.fadeDuration = 0;
  // Lets the next update include events lying exactly on the start time, which the half-open
  // interval test would skip.
  l.enteredCurrent = true;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
  CrossFade(AnimatorStringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
}

// Starts a fade whose duration is a fraction of the current state's length: 0.25 of a 2 second
// state fades for 0.5 seconds. A negative layer is searched as in Play.
void Animator::CrossFade(int hash, float normalizedDuration, int layer, float offset) {
  if (!EnsureRuntime()) return;
  const auto& ls = rt_->controller->layers;
  int li = layer, si = -1;
  if (li < 0) {
    for (size_t i = 0; i < ls.size() && si < 0; ++i) {
      si = ls[i].FindState(hash);
      if (si >= 0) li = static_cast<int>(i);
    }
  } else if (li < static_cast<int>(ls.size())) {
    si = ls[static_cast<size_t>(li)].FindState(hash);
  }
  if (si < 0 || li < 0) {
    LogWarning("Animator.CrossFade on '" + gameObject().name + "': state could not be found");
    return;
  }
  Runtime::Layer& l = rt_->layers[static_cast<size_t>(li)];
  float len = l.current >= 0 ? ls[static_cast<size_t>(li)].states[static_cast<size_t>(l.current)].length() : 0.0f;
  float seconds = std::max(0.0f, normalizedDuration) * len;
  // With nothing to fade from, or no time to fade in, this becomes a plain Play. The offset is
  // made finite first, because Play would read another value as "keep the current time".
  if (l.current < 0 || seconds <= 0) {
    Play(hash, li, std::isfinite(offset) ? offset : 0.0f);
    return;
  }
  // A fade already running on the layer is replaced: its target is dropped and the current state
  // stays the source.
  l.next = si;
  l.nextTime = std::isfinite(offset) ? offset : 0.0f;
  l.fadeDuration = seconds;
  l.fadeElapsed = 0;
  l.anyState = false;
  l.enteredNext = true;
}

// Like CrossFade, but both the duration and the offset are in seconds, so the current state's
// length plays no part.
void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float fixedTimeOffset) {
  if (!EnsureRuntime()) return;
  const auto& ls = rt_->controller->layers;
  int hash = AnimatorStringToHash(stateName);
  int li = layer, si = -1;
  if (li < 0) {
    for (size_t i = 0; i < ls.size() && si < 0; ++i) {
      si = ls[i].FindState(hash);
      if (si >= 0) li = static_cast<int>(i);
    }
  } else if (li < static_cast<int>(ls.size())) {
    si = ls[static_cast<size_t>(li)].FindState(hash);
  }
  if (si < 0 || li < 0) {
    LogWarning("Animator.CrossFadeInFixedTime on '" + gameObject().name + "': state could not be found");
    return;
  }
  const AnimatorState& dest = ls[static_cast<size_t>(li)].states[static_cast<size_t>(si)];
  // Layer times are normalised, so 0.5 seconds into a 2 second state becomes 0.25. A state without
  // length starts at 0 to avoid dividing by zero.
  float offset = dest.length() > 0 ? fixedTimeOffset / dest.length() : 0.0f;
  Runtime::Layer& l = rt_->layers[static_cast<size_t>(li)];
  if (l.current < 0 || seconds <= 0) {
    Play(hash, li, offset);
    return;
  }
  l.next = si;
  l.nextTime = offset;
  l.fadeDuration = seconds;
  l.fadeElapsed = 0;
  l.anyState = false;
  l.enteredNext = true;
}

// ---- update ----

void Animator::Update(float deltaTime) {
  if (!EnsureRuntime()) return;
  // Event handlers run in the middle of this method and may destroy the animator, so self is
  // tested after events before members are used again.
  Ref<Animator> self(this);
  Runtime& r = *rt_;
  std::shared_ptr<AnimatorController> keep = r.controller;  // events may replace the controller
  const AnimatorController& c = *keep;
  // Negative when speed is negative, which runs the states backwards.
  const float dt = deltaTime * speed;

  auto paramHolds = [&](const AnimatorCondition& cond) {
    Runtime::Param* p = r.FindParam(AnimatorStringToHash(cond.parameter));
    // A condition on an unknown parameter does not hold, so its transition cannot fire.
    if (!p) return false;
    switch (cond.mode) {
      case AnimatorConditionMode::If: return p->b;
      case AnimatorConditionMode::IfNot: return !p->b;
      case AnimatorConditionMode::Greater:
        return p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) > cond.threshold : p->f > cond.threshold;
      case AnimatorConditionMode::Less:
        return p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) < cond.threshold : p->f < cond.threshold;
      // The threshold is stored as a float and rounded before the comparison: 2.6 matches the
      // integer 3.
      case AnimatorConditionMode::Equals: return p->i == static_cast<int>(std::lround(cond.threshold));
      case AnimatorConditionMode::NotEqual: return p->i != static_cast<int>(std::lround(cond.threshold));
    }
    return false;
  };
  auto stateSpeed = [&](const AnimatorState& s) {
    float mul = 1;
    if (!s.speedParameter.empty())
      if (auto* p = r.FindParam(AnimatorStringToHash(s.speedParameter))) mul = p->f;
    return s.speed * mul;
  };
  // Turns seconds into normalised time. With dt 0.1, speed 2 and length 0.5 the time grows by 0.4.
  // A state of zero length stands still.
  auto advance = [&](const AnimatorState& s, float t) {
    float len = s.length();
    return len > 0 ? t + dt * stateSpeed(s) / len : t;
  };
  // Events of one state between two normalised times.
  auto fireEventsOf = [&](const AnimatorState& s, float from, float to, bool includeStart) {
    // Events fire only while time moves forward. The exception is a standing time with
    // includeStart, used to raise the events at the exact point of entry.
    if (!fireEvents || to <= from) {
      if (!(fireEvents && includeStart && to == from)) return;
    }
    float len = s.length();
    if (len <= 0) return;
    auto fire = [&](const std::vector<AnimationEvent>& evs) {
      for (const AnimationEvent& e : evs) {
        if (!self) return;
        // An event placed after the state's end is moved to the end instead of being lost.
        float et = Math::Clamp01(e.time / len);
        bool hit = false;
        if (s.loop()) {
          // Every pass of the event's time in (from, to], counting loops.
          float k0 = std::floor(from - et), k1 = std::floor(to - et);
          // The whole part of time minus event time rises when the event is passed. For an event
          // at 0.25, going from 0.9 to 1.3 gives 0 and then 1, a hit. The second test catches an
          // entry exactly on the event.
          hit = k1 > k0 || (includeStart && from - et == std::floor(from - et));
        } else {
          // Capping at 1 stops repeats: once a state that plays once has ended, a and b are both
          // 1, and an event at 1 no longer lies after a.
          float a = std::min(from, 1.0f), b = std::min(to, 1.0f);
          hit = (et > a && et <= b) || (includeStart && et == a);
        }
        if (hit) SendAnimationEvent(gameObject(), e);
      }
    };
    // The clip's own events come before those added on the state.
    if (s.motion) fire(s.motion->events);
    fire(s.events);
  };

  for (size_t li = 0; li < r.layers.size() && self; ++li) {
    Runtime::Layer& l = r.layers[li];
    const AnimatorControllerLayer& cl = c.layers[li];
    // A missing or stale index falls back to the layer's default state.
    if (l.current < 0 || l.current >= static_cast<int>(cl.states.size())) l.current = cl.defaultState;
    const AnimatorState& cur = cl.states[static_cast<size_t>(l.current)];
    float prev = l.time;
    l.time = advance(cur, l.time);
    bool enteredCur = l.enteredCurrent;
    // Cleared before the events are raised, so that a handler calling Play can set it again and
    // have the new state's start events fire.
    l.enteredCurrent = false;
    fireEventsOf(cur, prev, l.time, enteredCur);
    if (!self) return;
    // Tested after the current state's events, so a fade started by one of those handlers already
    // advances in this update.
    if (l.next >= 0) {
      const AnimatorState& nx = cl.states[static_cast<size_t>(l.next)];
      float prevNext = l.nextTime;
      l.nextTime = advance(nx, l.nextTime);
      bool enteredNext = l.enteredNext;
      l.enteredNext = false;
      fireEventsOf(nx, prevNext, l.nextTime, enteredNext);
      if (!self) return;
      // The fade runs on scaled time, so a speed of 0 freezes it along with the states.
      l.fadeElapsed += std::fabs(dt);
      if (l.fadeElapsed >= l.fadeDuration) {
        // The target takes over with the time it gained during the fade, so its motion continues
        // without a jump.
        l.current = l.next;
        l.time = l.nextTime;
        l.next = -1;
        l.fadeElapsed = 0;
        l.fadeDuration = 0;
      }
      continue;  // no transition interrupts a running one
    }
    // Transitions: Any State first, then the current state's, in authored order.
    auto tryStart = [&](const AnimatorStateTransition& t, bool any, const AnimatorState& from, float prevT, float nowT) {
      // Without this test an Any State transition whose condition stays true would restart its own
      // destination again and again.
      if (any && t.destinationIndex == l.current && !t.canTransitionToSelf) return false;
      if (t.hasExitTime) {
        bool passed;
        // A looping state gets one chance per pass. With exit time 0.75, moving from 1.7 to 1.8
        // takes the floor from 0 to 1 and passes; from 1.8 to 1.9 it stays 1 and does not. An exit
        // time of 1 or more is instead compared with the total time played.
        if (from.loop() && t.exitTime < 1) passed = std::floor(nowT - t.exitTime) > std::floor(prevT - t.exitTime) || nowT - t.exitTime == std::floor(nowT - t.exitTime);
        else passed = nowT >= t.exitTime;
        if (!passed) return false;
      }
      if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
      // All conditions must hold before any trigger is cleared, so a transition that fails leaves
      // its triggers set for others.
      for (const auto& cond : t.conditions)
        if (!paramHolds(cond)) return false;
      // Triggers are consumed by the transition they fire.
      for (const auto& cond : t.conditions)
        if (auto* p = r.FindParam(AnimatorStringToHash(cond.parameter)); p && p->type == AnimatorControllerParameterType::Trigger)
          p->b = false;
      const AnimatorState& dest = cl.states[static_cast<size_t>(t.destinationIndex)];
      // A duration that is not fixed is a fraction of the source state's length: 0.25 of 2 seconds
      // is 0.5 seconds.
      float seconds = t.hasFixedDuration ? t.duration : t.duration * from.length();
      if (seconds <= 0) {
        l.current = t.destinationIndex;
        l.time = t.offset;
        l.enteredCurrent = true;
      } else {
        l.next = t.destinationIndex;
        l.nextTime = t.offset;
        l.fadeDuration = seconds;
        l.fadeElapsed = 0;
        l.anyState = any;
        l.enteredNext = true;
      }
      (void)dest;
      return true;
    };
    bool started = false;
    for (const auto& t : cl.anyStateTransitions)
      if (tryStart(t, true, cur, prev, l.time)) {
        started = true;
        break;
      }
    // At most one transition starts per layer and update, and Any State has priority over the
    // state's own list.
    if (!started)
      for (const auto& t : cur.transitions)
        if (tryStart(t, false, cur, prev, l.time)) break;
    // A transition with no fade lands at once: its state's start events fire now.
    if (l.enteredCurrent) {
      const AnimatorState& now = cl.states[static_cast<size_t>(l.current)];
      l.enteredCurrent = false;
      // Equal times with the start included raise just the events at the entry offset. The flag is
      // already cleared, so the next update does not raise them again.
      fireEventsOf(now, l.time, l.time, true);
      if (!self) return;
    }
  }
  if (!self || !rt_) return;

  // ---- pose ----
  for (auto& b : r.bindings) {
    // Each pose is rebuilt from the defaults instead of from the last result, so partly weighted
    // layers do not build up from frame to frame.
    b.accum = b.defaultValue;
    b.accumSprite = b.defaultSprite;
    b.touched = false;
  }
  auto clipTime = [](const AnimatorState& s, float normalized) {
    float len = s.length();
    if (!s.motion || len <= 0) return 0.0f;
    if (s.loop()) {
      // The unwrapped time is passed on, because folding back and forth depends on which pass is
      // playing.
      if (s.motion->wrapMode == WrapMode::PingPong) return s.motion->WrapTime(normalized * len);
      // Subtracting the floor also wraps backward playback: -0.25 becomes 0.75.
      float f = normalized - std::floor(normalized);
      return f * len;
    }
    // A state that plays once holds its last pose after the end and its first pose before the
    // start.
    return Math::Clamp01(normalized) * len;
  };
  auto sample = [&](const AnimatorState& s, float normalized, std::vector<float>& val, std::vector<std::shared_ptr<Sprite>>& spr,
                    std::vector<char>& has) {
    std::fill(has.begin(), has.end(), 0);
    if (!s.motion) return;
    auto it = r.clipBindings.find(s.motion.get());
    if (it == r.clipBindings.end()) return;
    float t = clipTime(s, normalized);
    const auto& curves = s.motion->curves;
    // The second bound covers curves added to the clip after binding, which have no index yet.
    for (size_t i = 0; i < curves.size() && i < it->second.size(); ++i) {
      int bi = it->second[i];
      if (bi < 0) continue;
      const Runtime::Binding& b = r.bindings[static_cast<size_t>(bi)];
      if (b.prop.kind == AnimatedProperty::Kind::Sprite) {
        std::shared_ptr<Sprite> chosen;
        const auto& keys = curves[i].spriteKeys;
        if (!keys.empty()) {
          // The first sprite also applies before its key's time. After that the last key at or
          // before t wins, which relies on the keys being in time order; the small margin absorbs
          // rounding in t.
          chosen = keys.front().sprite;
          for (const auto& k : keys)
            if (k.time <= t + 1e-6f) chosen = k.sprite;
        }
        spr[static_cast<size_t>(bi)] = chosen;
      } else {
        val[static_cast<size_t>(bi)] = curves[i].curve.Evaluate(t);
      }
      has[static_cast<size_t>(bi)] = 1;
    }
  };
  for (size_t li = 0; li < r.layers.size(); ++li) {
    Runtime::Layer& l = r.layers[li];
    const AnimatorControllerLayer& cl = c.layers[li];
    float w = li == 0 ? 1.0f : l.weight;
    // A layer without weight is skipped before sampling, yet its states and events have already
    // advanced above.
    if (w <= 0 || l.current < 0) continue;
    sample(cl.states[static_cast<size_t>(l.current)], l.time, r.valA, r.sprA, r.hasA);
    float f = 0;
    if (l.next >= 0) {
      sample(cl.states[static_cast<size_t>(l.next)], l.nextTime, r.valB, r.sprB, r.hasB);
      f = l.fadeDuration > 0 ? Math::Clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f;
    } else {
      // Needed because the vector is shared between layers and may still hold marks from a fade on
      // an earlier one.
      std::fill(r.hasB.begin(), r.hasB.end(), 0);
    }
    for (size_t bi = 0; bi < r.bindings.size(); ++bi) {
      if (!r.hasA[bi] && !r.hasB[bi]) continue;
      Runtime::Binding& b = r.bindings[bi];
      b.touched = true;
      if (b.prop.kind == AnimatedProperty::Kind::Sprite) {
        // A state without this curve stands for the default, so fading into it leads the property
        // back to where it was before the animator played.
        std::shared_ptr<Sprite> a = r.hasA[bi] ? r.sprA[bi] : b.defaultSprite;
        std::shared_ptr<Sprite> bb = r.hasB[bi] ? r.sprB[bi] : b.defaultSprite;
        // Sprites and discrete values cannot be mixed, so they switch to the target halfway
        // through the fade.
        std::shared_ptr<Sprite> v = (l.next >= 0 && f >= 0.5f) ? bb : a;
        // For the same reason a layer replaces the sprite from the layers below only at half
        // weight or more.
        if (w >= 0.5f) b.accumSprite = v;
        continue;
      }
      float a = r.hasA[bi] ? r.valA[bi] : b.defaultValue;
      float bb = r.hasB[bi] ? r.valB[bi] : b.defaultValue;
      if (b.prop.kind == AnimatedProperty::Kind::Discrete) {
        float v = (l.next >= 0 && f >= 0.5f) ? bb : a;
        if (w >= 0.5f) b.accum = v;
      } else {
        float v = l.next >= 0 ? a + (bb - a) * f : a;
        // Layers blend in order over the result so far. Fading from 2 to 6 at 0.25 gives 3; at
        // weight 0.5 over an accumulated 1 the result is 2.
        b.accum = b.accum + (v - b.accum) * w;
      }
    }
  }
  // Targets are written once, after the layers are combined, so their setters do not see
  // intermediate values.
  for (auto& b : r.bindings) {
    if (!b.touched) continue;
    if (b.prop.kind == AnimatedProperty::Kind::Sprite) {
      if (b.prop.setSprite) b.prop.setSprite(b.accumSprite);
    } else if (b.prop.set) {
      b.prop.set(b.accum);
    }
  }
}

// Entry point for the regular tick. Update itself does not check whether the animator is enabled,
// so a direct call works on a disabled one.
void Animator::EngineTick() {
  if (!isActiveAndEnabled()) return;
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Update(dt);
}

// Bindings are resolved on first use (the first update or call), once the object's children exist.
void Animator::Awake() {}

void Animator::OnEnable() {
  AddUnique(anim_detail::System().animators, this);
  // Without a runtime there is nothing to reset, since the first use starts from the defaults
  // anyway.
  if (!keepAnimatorStateOnDisable && rt_) {
    // Start over from the default states (the parameters keep their values).
    const AnimatorController& c = *rt_->controller;
    for (size_t i = 0; i < rt_->layers.size(); ++i) {
      Runtime::Layer& l = rt_->layers[i];
      l.current = c.layers[i].defaultState;
      l.time = 0;
      l.next = -1;
      l.fadeElapsed = l.fadeDuration = 0;
      // The default state counts as newly entered, so its start events fire again after each such
      // enabling.
      l.enteredCurrent = true;
    }
  }
}

// Leaves the system's list first, then undoes the animation unless the state is to be kept. The
// runtime survives either way, so enabling again does not resolve the targets anew.
void Animator::OnDisable() {
  if (auto* s = anim_detail::FindSystem()) RemoveOne(s->animators, this);
  if (!keepAnimatorStateOnDisable && rt_) {
    // The animated values go back to what they were before the animator played.
    for (auto& b : rt_->bindings) {
      if (b.prop.kind == AnimatedProperty::Kind::Sprite) {
        if (b.prop.setSprite) b.prop.setSprite(b.defaultSprite);
      } else if (b.prop.set) {
        b.prop.set(b.defaultValue);
      }
    }
    // A trigger left over from before the disabling would otherwise start a transition as soon as
    // the animator runs again. Other parameters keep their values.
    for (auto& p : rt_->params)
      if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
  }
}

void Animator::OnDestroy() {
  if (auto* s = anim_detail::FindSystem()) RemoveOne(s->animators, this);
}

void Animator::Reflect(Reflector<Animator>& r) {
  ENGINE_FIELDS(r, runtimeAnimatorController);
  // A second name for the same field, so data may use either one.
  r.Field("controller", &Animator::runtimeAnimatorController);
  ENGINE_FIELDS(r, speed, updateMode, cullingMode, applyRootMotion, keepAnimatorStateOnDisable, fireEvents);
  // SetTrigger, ResetTrigger and Play are overloaded, so their plain member addresses would be
  // ambiguous here; the ByName members are registered under those public names instead.
  r.Method("SetTrigger", &Animator::SetTriggerByName)
      .Method("ResetTrigger", &Animator::ResetTriggerByName)
      .Method("Play", &Animator::PlayByName)
      .Method("Rebind", &Animator::Rebind);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::AnimatorUpdateMode)
ENGINE_REGISTER_ENUM(engine::AnimatorCullingMode)
ENGINE_REGISTER_COMPONENT(engine::Animator, engine::Component)
