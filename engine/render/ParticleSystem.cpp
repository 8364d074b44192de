#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
const Vector3 kGravity(0.0f, -9.81f, 0.0f);

// A soft round dot: white, alpha falling smoothly from the centre to the rim.
const std::shared_ptr<Texture2D>& SoftDot() {
  static const std::shared_ptr<Texture2D> tex = [] {
    const int n = 64;
    std::vector<Color32> px(static_cast<size_t>(n * n));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = r >= 1 ? 0.0f : (1 - r * r) * (1 - r * r);
        a = std::min(1.0f, a * 1.35f);
        px[static_cast<size_t>(y * n + x)] = Color32(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255)));
      }
    auto t = std::make_shared<Texture2D>(n, n, std::move(px));
    t->name = "Particle";
    return t;
  }();
  return tex;
}
}  // namespace

ParticleSystem::ParticleSystem() = default;

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const { return DefaultMaterials::Particle(); }

float ParticleSystem::Random01() {
  // xorshift32: each system has its own deterministic sequence.
  uint32_t x = rng_ ? rng_ : 0x6D2B79F5u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng_ = x;
  return static_cast<float>(x >> 8) / 16777216.0f;
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren) return;
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (ps != this) fn(*ps);
}

void ParticleSystem::Awake() {
  rng_ = randomSeed ? randomSeed : 0x9E3779B9u ^ (serial() * 2654435761u);
  if (rng_ == 0) rng_ = 1;
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
      return;
    }
    if (ps.state_ == State::Playing) return;
    ps.state_ = State::Playing;
    ps.time_ = 0;
    ps.delayLeft_ = std::max(0.0f, ps.main.startDelay);
    ps.emitCarry_ = 0;
    ps.burstCycles_.assign(ps.emission.bursts.size(), 0);
    ps.emittingDone_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    ps.time_ = 0;
    ps.emittingDone_ = true;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForTree(withChildren, [seconds, restart](ParticleSystem& ps) {
    if (restart) {
      ps.particles_.clear();
      ps.state_ = State::Stopped;
      ps.Play(false);
    }
    float left = std::max(0.0f, seconds);
    while (left > 1e-6f) {
      float dt = std::min(left, 0.02f);
      ps.Step(dt);
      left -= dt;
    }
  });
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && !emittingDone_; }

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Vector3 pos, dir(0, 0, 1);
  if (shape.enabled) {
    float r = std::max(0.0f, shape.radius);
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        Vector3 d;
        do {
          d = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        } while (d.sqrMagnitude() > 1 || d.sqrMagnitude() < 1e-6f);
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere && d.z < 0) d.z = -d.z;
        pos = d * r;
        dir = d.normalized();
        break;
      }
      case ParticleSystemShapeType::Cone: {
        float phi = Random01() * 2 * Math::PI;
        float rho = std::sqrt(Random01());
        float a = Math::Clamp(shape.angle, 0.0f, 90.0f) * Math::Deg2Rad;
        pos = Vector3(std::cos(phi) * rho * r, std::sin(phi) * rho * r, 0);
        dir = Vector3(std::cos(phi) * rho * std::sin(a), std::sin(phi) * rho * std::sin(a), std::cos(a)).normalized();
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = Vector3((Random01() - 0.5f) * shape.scale.x, (Random01() - 0.5f) * shape.scale.y, (Random01() - 0.5f) * shape.scale.z);
        dir = Vector3(0, 0, 1);
        break;
      case ParticleSystemShapeType::Circle: {
        float phi = Random01() * Math::Clamp(shape.arc, 0.0f, 360.0f) * Math::Deg2Rad;
        float rho = std::sqrt(Random01());
        dir = Vector3(std::cos(phi), std::sin(phi), 0);
        pos = dir * (rho * r);
        break;
      }
      case ParticleSystemShapeType::Edge:
        pos = Vector3((Random01() * 2 - 1) * r, 0, 0);
        dir = Vector3(0, 1, 0);
        break;
    }
    if (shape.randomDirectionAmount > 0) {
      Vector3 rnd(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
      dir = Vector3::Lerp(dir, rnd.normalized(), Math::Clamp01(shape.randomDirectionAmount)).normalized();
    }
  }
  Particle p;
  p.velocity = dir * main.startSpeed.Evaluate(Random01());
  p.position = pos;
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.rotation() * p.velocity;
  }
  p.startSize = main.startSize.Evaluate(Random01());
  p.rotation = main.startRotation.Evaluate(Random01());
  p.startColor = main.startColor.Evaluate(Random01());
  p.lifetime = std::max(1e-4f, main.startLifetime.Evaluate(Random01()));
  p.age = 0;
  particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  // Existing particles age and move.
  Vector3 g = kGravity * main.gravityModifier;
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local && main.gravityModifier != 0)
    g = transform().InverseTransformDirection(g);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (state_ != State::Playing || emittingDone_) {
    if (state_ == State::Playing && emittingDone_ && particles_.empty()) {
      state_ = State::Stopped;
      if (main.stopAction == ParticleSystemStopAction::Disable) gameObject().SetActive(false);
      else if (main.stopAction == ParticleSystemStopAction::Destroy) Destroy(&gameObject());
    }
    return;
  }
  float edt = dt;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    edt = -delayLeft_;
    delayLeft_ = 0;
  }
  const float duration = std::max(1e-3f, main.duration);
  float remaining = edt;
  while (remaining > 0 && !emittingDone_) {
    float step = std::min(remaining, duration - time_);
    time_ += step;
    remaining -= step;
    if (emission.enabled) {
      emitCarry_ += std::max(0.0f, emission.rateOverTime.Evaluate(Random01())) * step;
      int n = static_cast<int>(std::floor(emitCarry_));
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      burstCycles_.resize(emission.bursts.size(), 0);
      for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& b = emission.bursts[i];
        int& done = burstCycles_[i];
        while ((b.cycleCount <= 0 || done < b.cycleCount) &&
               b.time + static_cast<float>(done) * std::max(1e-3f, b.repeatInterval) <= time_ + 1e-6f) {
          if (b.probability >= 1 || Random01() < b.probability) Emit(b.count);
          ++done;
        }
      }
    }
    if (time_ >= duration - 1e-6f) {
      if (main.loop) {
        time_ = 0;
        burstCycles_.assign(emission.bursts.size(), 0);
      } else {
        time_ = duration;
        emittingDone_ = true;
      }
    }
  }
}

void ParticleSystem::Update() {
  if (state_ == State::Paused) return;
  if (state_ == State::Stopped && particles_.empty()) return;
  float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Step(dt * std::max(0.0f, main.simulationSpeed));
}

Bounds ParticleSystem::bounds() const {
  const Transform& t = transform();
  if (particles_.empty()) return Bounds(t.position(), Vector3::zero());
  bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  Matrix4x4 m = t.localToWorldMatrix();
  Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  float maxSize = 0;
  for (auto& p : particles_) {
    Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
    maxSize = std::max(maxSize, p.startSize);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  b.Expand(maxSize * 1.5f);
  return b;
}

void ParticleSystem::Draw(DrawContext& ctx) {
  const Camera* cam = ctx.camera();
  if (!cam || particles_.empty()) return;
  auto mat = sharedMaterial();
  std::shared_ptr<Texture> mt = mat ? mat->mainTexture() : nullptr;
  const Texture* tex = mt ? mt.get() : SoftDot().get();
  Color tint = materialTint();
  bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  Matrix4x4 m = transform().localToWorldMatrix();
  Vector3 right = cam->transform().right(), up = cam->transform().up();
  for (const auto& p : particles_) {
    float life = Math::Clamp01(p.age / p.lifetime);
    float size = p.startSize * (sizeOverLifetime.enabled ? std::max(0.0f, sizeOverLifetime.size.Evaluate(life)) : 1.0f);
    Color c = p.startColor * tint;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(life);
    if (size <= 0 || c.a <= 0) continue;
    Vector3 center = local ? m.MultiplyPoint3x4(p.position) : p.position;
    float h = size * 0.5f;
    float a = -p.rotation * Math::Deg2Rad;
    Vector3 r = (right * std::cos(a) + up * std::sin(a)) * h;
    Vector3 u = (up * std::cos(a) - right * std::sin(a)) * h;
    const Vector3 q[4] = {center - r - u, center - r + u, center + r + u, center + r - u};
    ctx.DrawQuadWorld(q, tex, Rect(0, 0, 1, 1), c);
  }
}

void ParticleSystem::DrawFlat(DrawContext& ctx, float alpha) const {
  if (particles_.empty()) return;
  auto mat = sharedMaterial();
  std::shared_ptr<Texture> mt = mat ? mat->mainTexture() : nullptr;
  const Texture* tex = mt ? mt.get() : SoftDot().get();
  Color tint = materialTint();
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4 m = transform().localToWorldMatrix();
  const float scala = m.MultiplyVector(Vector3(1, 0, 0)).magnitude();  // the canvas's scale
  for (const auto& p : particles_) {
    const float life = Math::Clamp01(p.age / p.lifetime);
    const float size = scala * p.startSize * (sizeOverLifetime.enabled ? std::max(0.0f, sizeOverLifetime.size.Evaluate(life)) : 1.0f);
    Color c = p.startColor * tint;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(life);
    c.a *= alpha;
    if (size <= 0 || c.a <= 0) continue;
    const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
    const float h = size * 0.5f, a = -p.rotation * Math::Deg2Rad;
    const Vector2 r{std::cos(a) * h, std::sin(a) * h}, u{-std::sin(a) * h, std::cos(a) * h};
    const Vector2 o{w.x, w.y};
    const Vector2 q[4] = {o - r - u, o - r + u, o + r + u, o + r - u};
    ctx.DrawQuad(q, tex, Rect(0, 0, 1, 1), c);
  }
}

// ---- reflection ----

void ParticleSystem::MainModule::Reflect(Reflector<MainModule>& r) {
  ENGINE_FIELDS(r, duration, loop, startDelay, startLifetime, startSpeed, startSize, startRotation,
                startColor, gravityModifier, simulationSpace, simulationSpeed, useUnscaledTime, maxParticles,
                playOnAwake, stopAction);
  r.Limit(&MainModule::maxParticles, 0, 100000);
}
void ParticleSystem::Burst::Reflect(Reflector<Burst>& r) {
  ENGINE_FIELDS(r, time, count, cycleCount, repeatInterval, probability);
  r.Limit(&Burst::count, 0, 100000).Limit(&Burst::cycleCount, 0, 100000);
}
void ParticleSystem::EmissionModule::Reflect(Reflector<EmissionModule>& r) {
  ENGINE_FIELDS(r, enabled, rateOverTime, bursts);
}
void ParticleSystem::ShapeModule::Reflect(Reflector<ShapeModule>& r) {
  ENGINE_FIELDS(r, enabled, shapeType, radius, angle, arc, scale, randomDirectionAmount);
}
void ParticleSystem::ColorOverLifetimeModule::Reflect(Reflector<ColorOverLifetimeModule>& r) {
  ENGINE_FIELDS(r, enabled, color);
}
void ParticleSystem::SizeOverLifetimeModule::Reflect(Reflector<SizeOverLifetimeModule>& r) {
  ENGINE_FIELDS(r, enabled, size);
}
void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
  ENGINE_FIELDS(r, main, emission, shape, colorOverLifetime, sizeOverLifetime, randomSeed);
  r.Method("Play", &ParticleSystem::PlayAll)
      .Method("Stop", &ParticleSystem::StopAll)
      .Method("Pause", &ParticleSystem::PauseAll)
      .Method("Clear", &ParticleSystem::ClearAll)
      .Method("Emit", &ParticleSystem::Emit);
}

void FieldCodec<MinMaxCurve>::Read(MinMaxCurve& out, const Data& d, LoadContext&) {
  if (d.isNumber()) {
    out = MinMaxCurve(static_cast<float>(d.asNumber()));
    return;
  }
  if (d.isArray() && d.size() == 2 && d[0].isNumber() && d[1].isNumber()) {
    out = MinMaxCurve(static_cast<float>(d[0].asNumber()), static_cast<float>(d[1].asNumber()));
    return;
  }
  if (d.isObject() && d.find("min").isNumber() && d.find("max").isNumber()) {
    out = MinMaxCurve(static_cast<float>(d.find("min").asNumber()), static_cast<float>(d.find("max").asNumber()));
    return;
  }
  throw DataError(std::string("expected a number or [min, max], found ") + d.kindName());
}

void FieldCodec<MinMaxGradient>::Read(MinMaxGradient& out, const Data& d, LoadContext& ctx) {
  if (d.isArray() && d.size() == 2 && (d[0].isArray() || d[0].isString())) {
    Color a, b;
    FieldCodec<Color>::Read(a, d[0], ctx);
    FieldCodec<Color>::Read(b, d[1], ctx);
    out = MinMaxGradient(a, b);
    return;
  }
  Color c;
  FieldCodec<Color>::Read(c, d, ctx);
  out = MinMaxGradient(c);
}

ENGINE_REGISTER_TYPE(engine::ParticleSystem::MainModule)
ENGINE_REGISTER_TYPE(engine::ParticleSystem::Burst)
ENGINE_REGISTER_TYPE(engine::ParticleSystem::EmissionModule)
ENGINE_REGISTER_TYPE(engine::ParticleSystem::ShapeModule)
ENGINE_REGISTER_TYPE(engine::ParticleSystem::ColorOverLifetimeModule)
ENGINE_REGISTER_TYPE(engine::ParticleSystem::SizeOverLifetimeModule)
ENGINE_REGISTER_ENUM(engine::ParticleSystemSimulationSpace)
ENGINE_REGISTER_ENUM(engine::ParticleSystemShapeType)
ENGINE_REGISTER_ENUM(engine::ParticleSystemStopBehavior)
ENGINE_REGISTER_ENUM(engine::ParticleSystemStopAction)
ENGINE_REGISTER_COMPONENT(engine::ParticleSystem, engine::Renderer)

}  // namespace engine
