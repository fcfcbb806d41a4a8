#pragma once
// A small particle emitter drawn in its node's space: particles are born at the node's pivot (within
// shapeRadius), fly out at a speed in a direction within `spread` degrees of `angle`, fall with
// `gravity`, slow with `damping`, and fade through `colorOverLifetime` while their size follows
// `sizeOverLifetime`, until their lifetime is over.
//
// Emission runs for `duration` seconds from Play: `rateOverTime` particles a second continuously, plus
// the `bursts` (a count at a time). With `loop` it starts over; without, it stops emitting by itself,
// and once its last particle has died the system is stopped (isStopped()) — an effect pool waits for
// that to take the effect back. With playOnAwake it plays each time its node becomes active.
//
//   auto* sparks = node->AddComponent<engine::ParticleSystem>();
//   sparks->bursts = {{0.f, 40}};
//   sparks->Play();
//
// Template keys (all optional):
//   "duration": seconds (1)           "loop": false           "playOnAwake": true
//   "rateOverTime": per second (0)    "bursts": [{"time": 0, "count": 30}, ...]
//   "maxParticles": 300
//   "startLifetime", "startSpeed", "startSize", "startRotation": [min, max] or one number
//   "angle": degrees, 0 = right, 90 = up (90)     "spread": degrees around it (360)
//   "shapeRadius": units (0)          "gravity": [x, y] units/s² ([0, 0])     "damping": per second (0)
//   "colorOverLifetime": ["#RRGGBBAA", ...] spread evenly over the life (white to clear)
//   "sizeOverLifetime": [factor, ...] spread evenly over the life ([1])
//   "shape": "Glow" (soft dot) | "Disc" (solid dot) | "Streak" (a spark drawn along its motion)
//   "streakLength": seconds of motion a streak spans (0.05)
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

enum class ParticleShape { Glow, Disc, Streak };

struct ParticleBurst {
  float time = 0;
  int count = 0;
  bool operator==(const ParticleBurst&) const = default;
};

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 10;
  float rotation = 0;  // degrees (discs and glows are round; kept for shapes that are not)
};

// A [min, max] range drawn uniformly.
struct FloatRange {
  float min = 0, max = 0;
  float Draw() const;
  bool operator==(const FloatRange&) const = default;
};
// A template gives a range as one number or [min, max].
void ReadProperty(const PropertyReader& in, std::string_view key, FloatRange& range);

class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  static constexpr Named<ParticleShape> kShapes[] = {
      {"Glow", ParticleShape::Glow}, {"Disc", ParticleShape::Disc}, {"Streak", ParticleShape::Streak}};
  static constexpr auto Properties() {
    using P = ParticleSystem;
    return std::tuple{Property("duration", &P::duration),
                      Property("loop", &P::loop),
                      Property("playOnAwake", &P::playOnAwake),
                      Property("rateOverTime", &P::rateOverTime),
                      Property("maxParticles", &P::maxParticles),
                      Property("angle", &P::angle),
                      Property("spread", &P::spread),
                      Property("shapeRadius", &P::shapeRadius),
                      Property("gravity", &P::gravity),
                      Property("damping", &P::damping),
                      Property("streakLength", &P::streakLength),
                      Property("shape", &P::shape, kShapes),
                      Property("startLifetime", &P::startLifetime),
                      Property("startSpeed", &P::startSpeed),
                      Property("startSize", &P::startSize),
                      Property("startRotation", &P::startRotation),
                      Property("bursts", &P::bursts, ReadBursts),
                      Property("colorOverLifetime", &P::colorOverLifetime, ReadColors),
                      Property("sizeOverLifetime", &P::sizeOverLifetime, ReadSizes)};
  }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Render(RenderContext& ctx) override;

  // Starts emitting from the beginning of the duration (the particles in flight stay).
  void Play();
  // Stops emitting; the particles in flight live on unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now (whether playing or not).
  void Emit(int count);
  // Advances the system by `dt` seconds (Update does it with the frame's game time).
  void Simulate(float dt);

  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isStopped() const { return !isPlaying(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds since Play within the current pass of the duration.
  float time() const { return time_; }

  // The colour and size factor at a point of a particle's life (0..1).
  Color ColorAt(float lifeFraction) const;
  float SizeAt(float lifeFraction) const;
  // The mesh the last Render drew (tests).
  const Mesh& mesh() const { return mesh_; }

  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float rateOverTime = 0;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 300;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{100, 100};
  FloatRange startSize{20, 20};
  FloatRange startRotation{0, 0};
  float angle = 90;
  float spread = 360;
  float shapeRadius = 0;
  Vec2 gravity{0, 0};
  float damping = 0;
  std::vector<Color> colorOverLifetime{Color::White(), Color{1, 1, 1, 0}};
  std::vector<float> sizeOverLifetime{1};
  ParticleShape shape = ParticleShape::Glow;
  float streakLength = 0.05f;

 protected:
  void OnLoaded(const PropertyReader& in) override;

 private:
  static void ReadBursts(ParticleSystem& self, const PropertyReader& in, std::string_view key);
  static void ReadColors(ParticleSystem& self, const PropertyReader& in, std::string_view key);
  static void ReadSizes(ParticleSystem& self, const PropertyReader& in, std::string_view key);
  void EmitOne();
  void BuildMesh();

  std::vector<Particle> particles_;
  std::vector<bool> burstDone_;
  bool emitting_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  Mesh mesh_;
};

}  // namespace engine
