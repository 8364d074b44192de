/*
 * Keeps one state per named clip and, on each update, turns the enabled states into property
 * values on the game object. Play, CrossFade and Blend only change a state's settings; Update then
 * advances time and fades, sends the events that were passed, has Apply mix the states by weight,
 * and last stops the states that ended. Apply finds its targets through BindingsOf, which resolves
 * a clip's curves once and keeps the result in the Runtime. States are built on demand by
 * EnsureStates. While enabled, the component is listed with the animation system.
 */
#include "engine/anim/Animation.h"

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

// ---- AnimationState ----

WrapMode AnimationState::effectiveWrapMode() const {
  // The state's own mode wins over the clip's. The result can still be Default when the clip says
  // so; SampleTime and Update then treat it like Once.
  if (wrapMode != WrapMode::Default) return wrapMode;
  return clip ? clip->wrapMode : WrapMode::Once;
}

float AnimationState::normalizedTime() const {
  float len = length();
  // Neither clamped nor wrapped: 3 s into a 2 s clip gives 1.5. A clip without length gives 0
  // instead of a division by zero.
  return len > 0 ? time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { time = t * length(); }

// ---- Animation ----

struct Animation::Runtime {
  // One animated property, shared by every clip that drives it, with the running totals of the
  // current Apply.
  struct Binding {
    AnimatedProperty prop;
    float defaultValue = 0;
    // A bestW of -1 means that no state has touched the property in this pass. Weights that count
    // are above 0, so the first one beats it.
    float sumV = 0, sumW = 0, bestW = -1;
    float discrete = 0;
    std::shared_ptr<Sprite> sprite;
  };
  std::vector<Binding> bindings;
  std::unordered_map<std::string, int> byKey;
  // Holds, for the curves of a clip in their order, the index into bindings, or -1 where the
  // property was not found.
  std::unordered_map<const AnimationClip*, std::vector<int>> byClip;
  EulerCache euler;
};

Animation::Animation() = default;
// rt_ stays empty in the copy, because its bindings refer to the source object's components; the
// copy resolves its own on first use.
Animation::Animation(const Animation& o)
    : Component(o),
      clip(o.clip),
      clips(o.clips),
      playAutomatically(o.playAutomatically),
      wrapMode(o.wrapMode),
      animatePhysics(o.animatePhysics) {
  // Clips added at run time travel with the copy; play state does not.
  for (const auto& s : o.states_) {
    auto c = std::make_unique<AnimationState>();
    c->name = s->name;
    c->clip = s->clip;
    c->speed = s->speed;
    c->wrapMode = s->wrapMode;
    c->layer = s->layer;
    states_.push_back(std::move(c));
  }
  statesBuilt_ = o.statesBuilt_;
}
Animation::~Animation() {
  if (auto* s = anim_detail::FindSystem()) RemoveOne(s->animations, this);
}

void Animation::EnsureStates() {
  // Authored clips (and a default clip set later by code) each have a state of their name.
  auto add = [&](const std::shared_ptr<AnimationClip>& c) {
    if (!c) return;
    // Matching by clip or by name lets this run before every lookup without adding a second state
    // or disturbing one that plays.
    for (auto& s : states_)
      if (s->clip == c || s->name == c->name) return;
    auto s = std::make_unique<AnimationState>();
    s->name = c->name;
    s->clip = c;
    s->wrapMode = wrapMode;
    states_.push_back(std::move(s));
  };
  add(clip);
  for (auto& c : clips) add(c);
  statesBuilt_ = true;
}

AnimationState* Animation::Find(std::string_view name) const {
  // States are built lazily even from const lookups, hence the cast. They are held by pointer, so
  // a returned state survives growth of states_, but not RemoveClip on its name.
  const_cast<Animation*>(this)->EnsureStates();
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }

int Animation::GetClipCount() const {
  const_cast<Animation*>(this)->EnsureStates();
  return static_cast<int>(states_.size());
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
  AnimationState* s = Find(name);
  return s ? s->clip : nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string newName) {
  if (!c) {
    LogWarning("Animation.AddClip on '" + gameObject().name + "': no clip");
    return;
  }
  EnsureStates();
  // A known name only swaps the clip. Speed, time, weight and fade carry on, so a playing state
  // continues in the new clip at the same time.
  if (AnimationState* s = Find(newName)) {
    s->clip = std::move(c);
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name = std::move(newName);
  s->clip = std::move(c);
  s->wrapMode = wrapMode;
  states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
  EnsureStates();
  std::erase_if(states_, [name](const std::unique_ptr<AnimationState>& s) { return s->name == name; });
}

namespace {
void StopState(AnimationState& s) {
  // The fade fields are left as they are, since Play, CrossFade and Blend each set them anew.
  s.enabled = false;
  s.weight = 0;
  s.time = 0;
}
}  // namespace

bool Animation::Play(PlayMode mode) {
  EnsureStates();
  if (clip) return Play(clip->name, mode);
  if (!states_.empty()) return Play(states_.front()->name, mode);
  return false;
}

bool Animation::Play(std::string_view name, PlayMode mode) {
  AnimationState* s = Find(name);
  if (!s) {
    LogWarning("Animation.Play on '" + gameObject().name + "': no clip named " + std::string(name));
    return false;
  }
  for (auto& o : states_)
    if (o.get() != s && (mode == PlayMode::StopAll || o->layer == s->layer)) StopState(*o);
  // A state that already plays keeps its time, so calling Play every frame does not restart it.
  // justStarted_ lets an event lying exactly on the start time fire.
  if (!s->enabled) {
    s->time = 0;
    s->justStarted_ = true;
  }
  s->enabled = true;
  // Full weight with no fade also cancels a fade-out that an earlier CrossFade began on this
  // state.
  s->weight = 1;
  s->fadeTarget_ = 1;
  s->fadeSpeed_ = 0;
  s->stopAtZero_ = false;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
  AnimationState* s = Find(name);
  if (!s) {
    LogWarning("Animation.CrossFade on '" + gameObject().name + "': no clip named " + std::string(name));
    return;
  }
  if (fadeLength <= 0) {
    Play(name, mode);
    return;
  }
  for (auto& o : states_) {
    if (o.get() == s || !(mode == PlayMode::StopAll || o->layer == s->layer) || !o->enabled) continue;
    o->fadeTarget_ = 0;
    // The speed is meant for a full change from 0 to 1: with fadeLength 0.5 it is 2 per second, so
    // a state now at weight 0.5 is gone after 0.25 s.
    o->fadeSpeed_ = 1.0f / fadeLength;
    o->stopAtZero_ = true;
  }
  // A state still fading out keeps its time and weight and climbs back from there without a jump.
  if (!s->enabled) {
    s->time = 0;
    s->weight = 0;
    s->justStarted_ = true;
  }
  s->enabled = true;
  s->fadeTarget_ = 1;
  s->fadeSpeed_ = 1.0f / fadeLength;
  s->stopAtZero_ = false;
}

// Unlike CrossFade this leaves the other states alone. A target of 0 keeps the state enabled,
// because stopAtZero_ is cleared.
void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
  AnimationState* s = Find(name);
  if (!s) return;
  if (!s->enabled) {
    s->time = 0;
    s->weight = 0;
    s->justStarted_ = true;
  }
  s->enabled = true;
  s->fadeTarget_ = Math::Clamp01(targetWeight);
  s->fadeSpeed_ = fadeLength > 0 ? 1.0f / fadeLength : 0.0f;
  if (fadeLength <= 0) s->weight = s->fadeTarget_;
  s->stopAtZero_ = false;
}

void Animation::Stop() {
  EnsureStates();
  for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Find(name)) StopState(*s);
}

void Animation::Rewind() {
  EnsureStates();
  for (auto& s : states_) s->time = 0;
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = Find(name)) s->time = 0;
}

bool Animation::isPlaying() const {
  const_cast<Animation*>(this)->EnsureStates();
  for (auto& s : states_)
    if (s->enabled) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* s = Find(name);
  return s && s->enabled;
}

const std::vector<int>& Animation::BindingsOf(const AnimationClip& c) {
  if (!rt_) rt_ = std::make_unique<Runtime>();
  auto it = rt_->byClip.find(&c);
  if (it != rt_->byClip.end()) return it->second;
  std::vector<int> idx;
  for (const auto& cb : c.curves) {
    // The separator keeps the three parts apart, so "a" + "bc" and "ab" + "c" give different keys.
    // Clips that drive the same property get the same binding, which is what lets Apply mix them.
    std::string key = cb.path + '\x1f' + cb.type + '\x1f' + cb.property;
    auto k = rt_->byKey.find(key);
    if (k != rt_->byKey.end()) {
      idx.push_back(k->second);
      continue;
    }
    AnimatedProperty p = ResolveAnimatedProperty(gameObject(), cb, &rt_->euler);
    // A property that cannot be resolved is remembered as -1, so the search is not repeated on
    // each update and the indices still line up with the clip's curves.
    int n = -1;
    if (p.valid()) {
      Runtime::Binding b;
      b.prop = std::move(p);
      if (b.prop.kind != AnimatedProperty::Kind::Sprite && b.prop.get) b.defaultValue = b.prop.get();
      n = static_cast<int>(rt_->bindings.size());
      rt_->bindings.push_back(std::move(b));
    }
    rt_->byKey[key] = n;
    idx.push_back(n);
  }
  return rt_->byClip.emplace(&c, std::move(idx)).first->second;
}

namespace {
// Where in the clip a play time samples, by wrap mode.
float SampleTime(const AnimationState& s) {
  float len = s.length();
  if (len <= 0) return 0;
  switch (s.effectiveWrapMode()) {
    case WrapMode::Loop: {
      // The state's time itself is not wrapped. With a length of 2, a time of 5 samples at 1, and
      // -0.5 samples at 1.5.
      float t = std::fmod(s.time, len);
      return t < 0 ? t + len : t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(s.time, 2 * len);
      if (t < 0) t += 2 * len;
      return t <= len ? t : 2 * len - t;
    }
    default:
      return std::clamp(s.time, 0.0f, len);
  }
}
}  // namespace

void Animation::FireEvents(AnimationState& s, float from, float to, bool includeStart) {
  if (!s.clip || s.clip->events.empty()) return;
  float len = s.length();
  if (len <= 0) return;
  Ref<Animation> self(this);
  bool loops = s.effectiveWrapMode() == WrapMode::Loop || s.effectiveWrapMode() == WrapMode::PingPong;
  std::vector<AnimationEvent> events = s.clip->events;  // a handler may change the clip
  for (const AnimationEvent& e : events) {
    if (!self) return;
    float et = std::clamp(e.time, 0.0f, len);
    bool hit;
    if (loops) {
      // Counts how often each end of the step has passed the event. With length 2, an event at 0.5
      // and a step from 2.4 to 2.6, the floors are 0 and 1, so it fires. Several laps in one step
      // still fire it once.
      hit = std::floor((to - et) / len) > std::floor((from - et) / len) || (includeStart && from == et);
    } else {
      float a = std::min(from, len), b = std::min(to, len);
      // The start of the step is excluded and its end included, so an event on the border of two
      // steps fires once.
      hit = (et > a && et <= b) || (includeStart && et == a);
    }
    if (hit) SendAnimationEvent(gameObject(), e);
  }
}

void Animation::Update(float deltaTime) {
  EnsureStates();
  Ref<Animation> self(this);
  bool any = false;
  // Handlers may add or remove clips or destroy this component, so the loop goes by index, reads
  // the size again and checks self each time.
  for (size_t i = 0; i < states_.size() && self; ++i) {
    AnimationState& s = *states_[i];
    if (!s.enabled) continue;
    any = true;
    float from = s.time;
    bool start = s.justStarted_;
    s.justStarted_ = false;
    s.time += deltaTime * s.speed;
    if (s.fadeSpeed_ > 0) {
      float step = s.fadeSpeed_ * deltaTime;
      // The min and max stop the weight exactly on the target, which makes the equality test below
      // reliable.
      if (s.weight < s.fadeTarget_) s.weight = std::min(s.fadeTarget_, s.weight + step);
      else s.weight = std::max(s.fadeTarget_, s.weight - step);
      if (s.weight == s.fadeTarget_) s.fadeSpeed_ = 0;
    }
    FireEvents(s, from, s.time, start);
  }
  if (!self || !any) return;
  // This has to come before the stops: StopState clears time and weight, and Apply skips states
  // without weight, so the end pose would not be written.
  Apply();
  // Clips that play once stop at their end (their last pose stays); faded-out states stop.
  for (auto& p : states_) {
    AnimationState& s = *p;
    if (!s.enabled) continue;
    WrapMode m = s.effectiveWrapMode();
    bool once = m == WrapMode::Once || m == WrapMode::Clamp || m == WrapMode::Default;
    // ClampForever is not among these modes and holds its end. A negative speed is exempt, so a
    // state can play backwards from its end.
    if (once && s.time >= s.length() && s.speed >= 0) StopState(s);
    else if (s.stopAtZero_ && s.weight <= 0) StopState(s);
  }
}

// Writes the pose for the current times and weights without advancing them or sending events.
void Animation::Sample() { Apply(); }

void Animation::Apply() {
  if (!rt_) rt_ = std::make_unique<Runtime>();
  for (auto& b : rt_->bindings) {
    b.sumV = b.sumW = 0;
    b.bestW = -1;
  }
  for (auto& p : states_) {
    AnimationState& s = *p;
    if (!s.enabled || !s.clip || s.weight <= 0) continue;
    const std::vector<int>& idx = BindingsOf(*s.clip);
    float t = SampleTime(s);
    const auto& curves = s.clip->curves;
    for (size_t i = 0; i < curves.size() && i < idx.size(); ++i) {
      if (idx[i] < 0) continue;
      Runtime::Binding& b = rt_->bindings[static_cast<size_t>(idx[i])];
      if (b.prop.kind == AnimatedProperty::Kind::Sprite) {
        // Sprites cannot be averaged, so the heaviest state decides; on equal weights the earlier
        // state wins.
        if (s.weight > b.bestW) {
          b.bestW = s.weight;
          const auto& keys = curves[i].spriteKeys;
          b.sprite = keys.empty() ? nullptr : keys.front().sprite;
          for (const auto& k : keys)
            if (k.time <= t + 1e-6f) b.sprite = k.sprite;
        }
        continue;
      }
      float v = curves[i].curve.Evaluate(t);
      if (b.prop.kind == AnimatedProperty::Kind::Discrete) {
        if (s.weight > b.bestW) {
          b.bestW = s.weight;
          b.discrete = v;
        }
        continue;
      }
      b.sumV += v * s.weight;
      b.sumW += s.weight;
      b.bestW = std::max(b.bestW, s.weight);
    }
  }
  for (auto& b : rt_->bindings) {
    // A property that no active state drives is left alone, so it keeps the value written last.
    if (b.bestW < 0) continue;
    switch (b.prop.kind) {
      case AnimatedProperty::Kind::Sprite:
        if (b.prop.setSprite) b.prop.setSprite(b.sprite);
        break;
      case AnimatedProperty::Kind::Discrete:
        if (b.prop.set) b.prop.set(b.discrete);
        break;
      case AnimatedProperty::Kind::Float:
        // A weighted mean: 10 at weight 0.25 and 20 at 0.75 give 17.5. A state alone on a property
        // gives its full value at whatever weight.
        if (b.prop.set && b.sumW > 0) b.prop.set(b.sumV / b.sumW);
        break;
      default:
        break;
    }
  }
}

void Animation::EngineTick() {
  if (!isActiveAndEnabled()) return;
  Update(Time::deltaTime());
}

void Animation::Awake() { EnsureStates(); }

void Animation::OnEnable() {
  AddUnique(anim_detail::System().animations, this);
  // Without a default clip nothing starts here, although Play() itself would fall back to the
  // first state.
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
  if (auto* s = anim_detail::FindSystem()) RemoveOne(s->animations, this);
  // Clears time and weight too, so playback does not resume in the middle when the component is
  // enabled again.
  Stop();
}

void Animation::OnDestroy() {
  if (auto* s = anim_detail::FindSystem()) RemoveOne(s->animations, this);
}

void Animation::Reflect(Reflector<Animation>& r) {
  ENGINE_FIELDS(r, clip, clips, playAutomatically, wrapMode, animatePhysics);
  r.Method("Play", &Animation::PlayByName)
      .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::PlayMode)
ENGINE_REGISTER_COMPONENT(engine::Animation, engine::Component)
