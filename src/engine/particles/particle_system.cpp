/*
 * Simulates and draws a particle emitter configured from JSON. Play starts a cycle, and Update
 * feeds the frame time to Simulate, which moves and retires the live particles before bursts and
 * the steady rate add new ones through Emit. Render turns the live particles into one mesh, with
 * colour and size looked up by the share of life used. Play must run before Simulate can emit,
 * because it sets up the record of which bursts have fired.
 */
#include "engine/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/render_context.hpp"

namespace engine {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;
constexpr int kRoundSegments = 12;

// Treats the keys as evenly spaced over 0 to 1 and blends the two neighbours. With three keys and
// t = 0.75, x is 1.5, so keys 1 and 2 are mixed half and half.
template <class T>
T Sample(const std::vector<T>& keys, float t, T fallback) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys.front();
  const float x = std::clamp(t, 0.f, 1.f) * static_cast<float>(keys.size() - 1);
  // At t = 1 the index would be the last key, with no neighbour after it; the limit picks the last
  // pair and f becomes 1.
  const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  const float f = x - static_cast<float>(i);
  if constexpr (std::is_same_v<T, Color>)
    return Color::Lerp(keys[i], keys[i + 1], f);
  else
    return keys[i] + (keys[i + 1] - keys[i]) * f;
}

}  // namespace

float FloatRange::Draw() const {
  return max > min ? Random::Range(min, max) : min;
}

// A single number sets both ends, and a reversed pair such as [5, 2] becomes 2 to 5. A missing key
// or a wrong value leaves out as it was.
void ReadProperty(const PropertyReader& in, std::string_view key, FloatRange& out) {
  const nlohmann::json* it = in.Find(key);
  if (!it) return;
  if (it->is_number()) {
    out.min = out.max = it->get<float>();
  } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    out.min = (*it)[0].get<float>();
    out.max = (*it)[1].get<float>();
    if (out.max < out.min) std::swap(out.min, out.max);
  } else {
    Log::Error(in.where() + ": \"" + std::string(key) + "\" wants a number or [min, max], got " + it->dump());
  }
}

// The key must be present. Entries go into a separate list that replaces bursts only if all are
// valid, so one bad entry keeps the old list whole.
void ParticleSystem::ReadBursts(ParticleSystem& self, const PropertyReader& in, std::string_view key) {
  const nlohmann::json* it = in.Find(key);
  std::vector<ParticleBurst> read;
  bool ok = it->is_array();
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const auto& b = (*it)[i];
    // A missing count yields a null value, which fails the integer test like any wrong type.
    ok = b.is_object() && b.value("count", nlohmann::json()).is_number_integer();
    if (ok) read.push_back({b.value("time", 0.f), b["count"].get<int>()});
  }
  if (ok)
    self.bursts = std::move(read);
  else
    Log::Error(in.where() + ": \"bursts\" wants [{\"time\": s, \"count\": n}, ...], got " + it->dump());
}

void ParticleSystem::ReadColors(ParticleSystem& self, const PropertyReader& in, std::string_view key) {
  const nlohmann::json* it = in.Find(key);
  std::vector<Color> read;
  // An empty list is refused, so the previous colours stay.
  bool ok = it->is_array() && !it->empty();
  for (size_t i = 0; ok && i < it->size(); ++i) {
    Color c;
    ok = (*it)[i].is_string() && Color::FromHex((*it)[i].get<std::string>().c_str(), c);
    // Also pushes a colour that failed to parse, which does no harm because the list is then
    // discarded.
    read.push_back(c);
  }
  if (ok)
    self.colorOverLifetime = std::move(read);
  else
    Log::Error(in.where() + ": \"colorOverLifetime\" wants a list of \"#RRGGBB[AA]\", got " + it->dump());
}

void ParticleSystem::ReadSizes(ParticleSystem& self, const PropertyReader& in, std::string_view key) {
  const nlohmann::json* it = in.Find(key);
  std::vector<float> read;
  bool ok = it->is_array() && !it->empty();
  for (size_t i = 0; ok && i < it->size(); ++i) {
    ok = (*it)[i].is_number();
    if (ok) read.push_back((*it)[i].get<float>());
  }
  if (ok)
    self.sizeOverLifetime = std::move(read);
  else
    Log::Error(in.where() + ": \"sizeOverLifetime\" wants a list of numbers, got " + it->dump());
}

void ParticleSystem::OnLoaded(const PropertyReader& in) {
  // Simulate takes the time modulo duration when looping, and a zero there would give NaN.
  if (duration <= 0) {
    Log::Warning(in.where() + ": duration " + std::to_string(duration) + " taken as 0.01");
    duration = 0.01f;
  }
  maxParticles = std::max(maxParticles, 0);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Clears the live particles as well, so none are left hanging when the component is enabled
  // again.
  Stop(true);
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

// Restarts the cycle from time 0 but leaves particles in flight alone.
void ParticleSystem::Play() {
  emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  // Simulate uses the same index for bursts and burstDone_, so a change in the number of bursts
  // needs another Play.
  burstDone_.assign(bursts.size(), false);
}

// Without clear, the live particles fly on until their lifetime ends.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap new particles are skipped, not queued for later.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  // spread is the full width of the cone: angle 90 with spread 30 gives directions from 75 to 105
  // degrees.
  const float direction = (angle + Random::Range(-0.5f, 0.5f) * spread) * kDegrees;
  const float speed = startSpeed.Draw();
  p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
  if (shapeRadius > 0) {
    const float a = Random::Range(0.f, 360.f) * kDegrees;
    // The square root spreads the points evenly over the disc's area; a plain random radius would
    // crowd the centre. A draw of 0.25 lands at half the radius.
    const float r = shapeRadius * std::sqrt(Random::value());
    p.position = {std::cos(a) * r, std::sin(a) * r};
  }
  // The floor keeps the division by lifetime in BuildMesh away from zero.
  p.lifetime = std::max(startLifetime.Draw(), 1e-3f);
  p.size = startSize.Draw();
  p.rotation = startRotation.Draw();
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // The particles in flight move first; the ones born in this step start at the emitter.
  const float drag = std::max(0.f, 1.f - damping * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated before position, so gravity acts within the same step. With damping 2
    // and dt 0.1 the factor is 0.8; its floor of 0 lets a long step stop a particle but not
    // reverse it.
    p.velocity = (p.velocity + gravity * dt) * drag;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  const float before = time_;
  time_ += dt;
  for (size_t i = 0; i < bursts.size(); ++i)
    if (!burstDone_[i] && bursts[i].time <= time_) {
      burstDone_[i] = true;
      Emit(bursts[i].count);
    }
  // Only the part of the step inside duration emits: with duration 1, going from 0.9 to 1.2 counts
  // as 0.1.
  const float active = std::min(time_, duration) - std::min(before, duration);
  emitCarry_ += rateOverTime * active;
  // The fraction carries over so low rates still emit. At 10 per second and steps of 0.016, each
  // step adds 0.16, and the seventh reaches 1.12: one is born and 0.12 stays.
  const int born = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(born);
  Emit(born);
  if (time_ >= duration) {
    if (loop) {
      // Keeps the overshoot instead of restarting at 0, so loops do not drift: 1.2 with duration 1
      // continues at 0.2.
      time_ = std::fmod(time_, duration);
      burstDone_.assign(bursts.size(), false);
    } else {
      emitting_ = false;
    }
  }
}

Color ParticleSystem::ColorAt(float lifeFraction) const {
  return Sample(colorOverLifetime, lifeFraction, Color::White());
}

float ParticleSystem::SizeAt(float lifeFraction) const {
  return Sample(sizeOverLifetime, lifeFraction, 1.f);
}

void ParticleSystem::BuildMesh() {
  mesh_.Clear();
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const Color c = ColorAt(t);
    if (c.a <= 0.002f) continue;
    const float half = 0.5f * p.size * SizeAt(t);
    if (half <= 0) continue;
    // A disc is one solid colour; other shapes fade to a transparent rim.
    const Color rim = shape == ParticleShape::Disc ? c : Color{c.r, c.g, c.b, 0};
    // Taken before the vertex is added, so it is that vertex's own index; the triangles below fan
    // out from it.
    const int centre = static_cast<int>(mesh_.vertices.size());
    mesh_.AddVertex(p.position, {0.5f, 0.5f}, c);
    if (shape == ParticleShape::Streak) {
      // A thin diamond along the motion, bright in the middle and fading to its tips.
      const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
      // A particle almost at rest has no usable direction, so it points along the y axis and the
      // division by speed is avoided.
      const Vec2 along = speed > 1e-3f ? p.velocity * (1.f / speed) : Vec2{0, 1};
      const Vec2 across{-along.y, along.x};
      // This is half the streak: speed 200 and streakLength 0.1 reach 10 to each side, but never
      // less than half.
      const float length = std::max(half, 0.5f * speed * streakLength);
      const Vec2 points[4] = {p.position + along * length, p.position + across * (half * 0.5f),
                              p.position - along * length, p.position - across * (half * 0.5f)};
      for (const Vec2& q : points) mesh_.AddVertex(q, {0.5f, 0.5f}, rim);
      // The modulo joins the last outer point back to the first, closing the outline.
      for (int i = 0; i < 4; ++i) mesh_.AddTriangle(centre, centre + 1 + i, centre + 1 + (i + 1) % 4);
      continue;
    }
    for (int i = 0; i < kRoundSegments; ++i) {
      const float a = static_cast<float>(i) * 2.f * std::numbers::pi_v<float> / kRoundSegments;
      mesh_.AddVertex(p.position + Vec2{std::cos(a) * half, std::sin(a) * half}, {0.5f, 0.5f}, rim);
    }
    for (int i = 0; i < kRoundSegments; ++i)
      mesh_.AddTriangle(centre, centre + 1 + i, centre + 1 + (i + 1) % kRoundSegments);
  }
}

void ParticleSystem::Render(RenderContext& ctx) {
  BuildMesh();
  if (!mesh_.indices.empty()) ctx.DrawMesh(nullptr, mesh_);
}

}  // namespace engine
