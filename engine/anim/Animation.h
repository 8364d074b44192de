#pragma once
// The clip player: plays named clips on its object, one at a time or cross-faded.
//
//   anim.Play("Apri");                 // from the start, stopping the others
//   anim.CrossFade("Chiudi", 0.3f);    // fades the others out over 0.3 s
//   anim["Apri"]->speed = 0;           // states are per clip
// `clip` is the default clip, played at start with playAutomatically. Evaluated from
// Phase::Animation on game time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };

class AnimationState {
 public:
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  float time = 0;      // seconds since the start (wrapped when the clip loops)
  float weight = 0;
  bool enabled = false;
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own
  int layer = 0;

  float length() const { return clip ? clip->length() : 0.0f; }
  float normalizedTime() const;
  void SetNormalizedTime(float t);
  WrapMode effectiveWrapMode() const;

 private:
  friend class Animation;
  float fadeTarget_ = 1;
  float fadeSpeed_ = 0;    // weight per second; 0: no fade
  bool stopAtZero_ = false;  // fading out: stop once the weight reaches 0
  bool justStarted_ = false;
};

class Animation : public Component {
 public:
  Animation();
  Animation(const Animation& o);
  ~Animation() override;

  std::shared_ptr<AnimationClip> clip;
  std::vector<std::shared_ptr<AnimationClip>> clips;  // authored; each becomes a state by name
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;
  bool animatePhysics = false;

  // Plays the default clip / the named state from its start; false when there is none.
  bool Play(PlayMode mode = PlayMode::StopSameLayer);
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  void Rewind(std::string_view name);
  void Sample();

  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  AnimationState* operator[](std::string_view name);
  AnimationState* GetState(std::string_view name) { return (*this)[name]; }
  int GetClipCount() const;
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  void AddClip(std::shared_ptr<AnimationClip> c, std::string newName);
  void RemoveClip(std::string_view name);

  // Advances by `deltaTime` seconds and applies the pose.
  void Update(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(Reflector<Animation>& r);

  void EngineTick();

 private:
  void PlayByName(std::string name) { Play(std::string_view(name)); }
  struct Runtime;
  void EnsureStates();
  void Apply();
  void FireEvents(AnimationState& s, float from, float to, bool includeStart);
  const std::vector<int>& BindingsOf(const AnimationClip& c);
  AnimationState* Find(std::string_view name) const;
  std::vector<std::unique_ptr<AnimationState>> states_;
  std::unique_ptr<Runtime> rt_;
  bool statesBuilt_ = false;
};

}  // namespace engine
