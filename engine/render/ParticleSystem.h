#pragma once
// Particle systems: emitted, simulated on game time in the component's Update and drawn as soft
// round sprites (or the material's _MainTex) facing the camera.
//
// Authored as {"type": "ParticleSystem", "main": {...}, "emission": {...}, "shape": {...}}.
// A MinMaxCurve is a number or [min, max] (random between them per particle); a MinMaxGradient
// is a colour or [colourA, colourB].
#include <cstdint>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

struct MinMaxCurve {
  float min = 0.0f, max = 0.0f;
  MinMaxCurve() = default;
  MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: implicit by design
  MinMaxCurve(float a, float b) : min(a), max(b) {}
  float constant() const { return max; }
  float Evaluate(float random01) const { return min + (max - min) * random01; }
};

struct MinMaxGradient {
  Color min = Color::white(), max = Color::white();
  MinMaxGradient() = default;
  MinMaxGradient(const Color& c) : min(c), max(c) {}  // NOLINT: implicit by design
  MinMaxGradient(const Color& a, const Color& b) : min(a), max(b) {}
  Color color() const { return max; }
  Color Evaluate(float random01) const { return Color::Lerp(min, max, random01); }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle, Edge };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction { None, Disable, Destroy };

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startRotation = 0.0f;  // degrees
    MinMaxGradient startColor;
    float gravityModifier = 0.0f;      // times the world gravity (0, -9.81, 0)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    static void Reflect(Reflector<MainModule>& r);
  };
  struct Burst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;          // 0 = repeat for ever
    float repeatInterval = 0.01f;
    float probability = 1.0f;
    static void Reflect(Reflector<Burst>& r);
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    static void Reflect(Reflector<EmissionModule>& r);
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;          // cone half-angle, degrees
    float arc = 360.0f;           // circle arc, degrees
    Vector3 scale{1, 1, 1};       // box size
    float randomDirectionAmount = 0.0f;
    static void Reflect(Reflector<ShapeModule>& r);
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;  // multiplies the start colour from birth to death
    static void Reflect(Reflector<ColorOverLifetimeModule>& r);
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    Curve size;  // multiplies the start size over the normalised age
    static void Reflect(Reflector<SizeOverLifetimeModule>& r);
  };

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float startSize = 1, rotation = 0;
    Color startColor = Color::white();
    float age = 0, lifetime = 1;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  ParticleSystem();

  // Starts (or resumes) emission; with children, every ParticleSystem below the object too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once (whether playing or not).
  void Emit(int count);
  // Advances the simulation by `seconds` (as the per-frame update does).
  void Simulate(float seconds, bool withChildren = true, bool restart = false);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Stopped and no particle left.
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const;
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // playback time within the current cycle
  const std::vector<Particle>& particles() const { return particles_; }
  uint32_t randomSeed = 0;  // 0: chosen per system

  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;
  // Draws the particles in the plane of the target itself (an effect inside a screen canvas,
  // whose units are the target's pixels), their colours times `alpha`.
  void DrawFlat(DrawContext& ctx, float alpha) const;
  void Awake() override;
  void Update() override;
  static void Reflect(Reflector<ParticleSystem>& r);

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  enum class State { Stopped, Playing, Paused };
  // Parameterless forms for authored calls.
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  void PauseAll() { Pause(true); }
  void ClearAll() { Clear(true); }
  void Step(float dt);
  void EmitOne();
  float Random01();
  template <class Fn>
  void ForTree(bool withChildren, Fn fn);

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  float time_ = 0;          // within the cycle
  float delayLeft_ = 0;
  float emitCarry_ = 0;     // fractional particles owed by the rate
  std::vector<int> burstCycles_;  // cycles done per burst in this loop
  bool emittingDone_ = false;
  uint32_t rng_ = 0;
};

// MinMaxCurve and MinMaxGradient as authored values: a number/colour or a [min, max] pair.
template <>
struct FieldCodec<MinMaxCurve> {
  static const char* Name() { return "MinMaxCurve"; }
  static void Read(MinMaxCurve& out, const Data& d, LoadContext& ctx);
  static Value Get(const MinMaxCurve& v) { return Value(v.constant()); }
  static bool Set(MinMaxCurve& out, const Value& v) {
    if (!v.isNumber()) return false;
    out = MinMaxCurve(v.asFloat());
    return true;
  }
  static constexpr bool kHasRefs = false;
};
template <>
struct FieldCodec<MinMaxGradient> {
  static const char* Name() { return "MinMaxGradient"; }
  static void Read(MinMaxGradient& out, const Data& d, LoadContext& ctx);
  static Value Get(const MinMaxGradient& v) { return Value(v.color()); }
  static bool Set(MinMaxGradient& out, const Value& v) {
    if (v.kind() != Value::Kind::Color && v.kind() != Value::Kind::Vector4) return false;
    out = MinMaxGradient(v.asColor());
    return true;
  }
  static constexpr bool kHasRefs = false;
};

}  // namespace engine
