// The particle emitter: bursts and continuous emission, motion under speed, gravity and damping, colour
// and size over the life, stopping by itself, looping, the cap, template keys, and drawing.
#include "engine/particles/particle_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"

namespace {

using engine::ParticleSystem;

// Gives each test a fresh world with a 1080 x 1920 canvas node and a way to add emitters and let
// time pass. The world owns the scene tree; canvas and the pointers from Add only borrow from it,
// so they are valid as long as their nodes stay in the scene.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    // The tests search the history for warnings, so it needs room for them.
    engine::Log::SetHistoryLimit(500);
    engine::Log::ClearHistory();
    // A fixed seed gives the same random sequence in every run.
    engine::Random::InitState(7);
    auto root = std::make_unique<engine::Node>("Canvas");
    root->SetPivot({0, 0});
    root->SetSizeDelta({1080, 1920});
    canvas = root.get();
    world.SetScene(std::move(root));
  }
  // Builds an emitter node at a canvas position and returns its component. The properties are
  // loaded before the node joins the scene, because the system starts playing when its node
  // becomes active and would otherwise begin with the defaults.
  ParticleSystem* Add(const nlohmann::json& properties, engine::Vec2 at = {540, 960}) {
    auto node = std::make_unique<engine::Node>("Emitter");
    node->SetAnchors({0, 0}, {0, 0});
    node->SetAnchoredPosition(at);
    auto* ps = node->AddComponent<ParticleSystem>();
    ps->Load(properties);
    canvas->AddChild(std::move(node));
    return ps;
  }
  // Splits the time into frames and shortens the last one to fit: 0.04 s at 1/60 gives two full
  // steps and one of about 0.0067 s. The 1e-6 limit drops the crumbs that float subtraction
  // leaves, so they do not cause an extra step.
  void Run(float seconds, float frame = 1.f / 60.f) {
    for (; seconds > 1e-6f; seconds -= frame) world.Step(std::min(frame, seconds));
  }

  engine::Engine world;
  engine::Node* canvas = nullptr;
};

TEST_F(Particles, ABurstLivesItsLifetimeAndTheSystemStopsByItself) {
  ParticleSystem* ps = Add({{"duration", 0.2},
                            {"bursts", {{{"time", 0}, {"count", 25}}, {{"time", 0.1}, {"count", 5}}}},
                            {"startLifetime", 0.5}});
  EXPECT_TRUE(ps->isEmitting()) << "plays when its node becomes active";
  Run(1.f / 60.f);
  EXPECT_EQ(ps->particleCount(), 25u);
  // About 0.117 s have passed, so the burst at 0.1 has fired too: 25 + 5 = 30.
  Run(0.1f);
  EXPECT_EQ(ps->particleCount(), 30u);
  // Brings the time to about 0.267 s, past the duration of 0.2 but within the 0.5 s life of both
  // bursts.
  Run(0.15f);
  EXPECT_FALSE(ps->isEmitting()) << "the duration is over";
  EXPECT_TRUE(ps->isPlaying()) << "its particles still fly";
  // At about 0.567 s the first burst has outlived its 0.5 s, while the second, born around 0.1,
  // lasts until about 0.6.
  Run(0.3f);
  EXPECT_LT(ps->particleCount(), 30u);
  Run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isStopped());
  Run(1.f);
  EXPECT_EQ(ps->particleCount(), 0u) << "no second pass without loop";
}

TEST_F(Particles, AContinuousRateEmitsItsCountOverTheDurationAndLoopsWhenAsked) {
  ParticleSystem* once = Add({{"duration", 1}, {"rateOverTime", 30}, {"startLifetime", 5}});
  ParticleSystem* looping =
      Add({{"duration", 1}, {"rateOverTime", 30}, {"startLifetime", 5}, {"loop", true}});
  // Two seconds are shorter than the lifetime of 5, so no particle dies and the count equals the
  // number emitted: 30 x 1 s for one pass, 30 x 2 s when looping.
  Run(2.f);
  EXPECT_NEAR(static_cast<double>(once->particleCount()), 30, 1);
  EXPECT_NEAR(static_cast<double>(looping->particleCount()), 60, 1);
  EXPECT_TRUE(looping->isEmitting());
  looping->Stop();
  // Had emission gone on, another 15 particles would have appeared in this half second.
  Run(0.5f);
  EXPECT_NEAR(static_cast<double>(looping->particleCount()), 60, 1) << "stopping lets them live on";
  // With true the particles go as well. The oldest are only about 2.5 s into their 5 s, so the
  // system could not be stopped yet if they were left to live out.
  looping->Stop(true);
  EXPECT_TRUE(looping->isStopped());
}

// Compares the stepped motion with the exact formulas after one second. Angle 0 points along +x
// and 90 along +y; a spread of 0 removes the random part of the direction.
TEST_F(Particles, ParticlesFlyWithSpeedGravityAndDamping) {
  ParticleSystem* ps = Add({{"bursts", {{{"time", 0}, {"count", 1}}}},
                            {"angle", 0},
                            {"spread", 0},
                            {"startSpeed", 100},
                            {"gravity", {0, -100}},
                            {"startLifetime", 3}});
  ParticleSystem* damped = Add({{"bursts", {{{"time", 0}, {"count", 1}}}},
                                {"angle", 90},
                                {"spread", 0},
                                {"startSpeed", 100},
                                {"damping", 1},
                                {"startLifetime", 3}});
  // A step of zero length fires the burst at time 0 without moving anything.
  world.Step(0);  // born at the emitter
  ASSERT_EQ(ps->particleCount(), 1u);
  // Positions are relative to the emitter: 0 here, although the node stands at x 540.
  EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 0);
  // Small steps keep the integration error within the tolerances. A simple Euler sum is off by
  // about 100 x frame / 2 after 1 s: 0.83 at 1/60 s, but 0.05 at 1 ms.
  Run(1.f, 0.001f);
  const engine::Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 100, 0.5);
  // Half of g t squared: -100 x 1 / 2 = -50.
  EXPECT_NEAR(p.position.y, -50, 0.5);
  EXPECT_NEAR(p.velocity.y, -100, 0.5);
  // v' = -v: after 1 s the speed is 100/e and the way travelled 100 (1 - 1/e).
  EXPECT_NEAR(damped->particles()[0].velocity.y, 100 / M_E, 0.2);
  // That is about 63.2 units travelled, with a speed of about 36.8 left.
  EXPECT_NEAR(damped->particles()[0].position.y, 100 * (1 - 1 / M_E), 0.3);
}

// Keys are spread evenly over the life from 0 to 1, so three colours sit at 0, 0.5 and 1. Values
// between keys are blended linearly, and times outside the range take the nearest end key.
TEST_F(Particles, ColourAndSizeFollowTheirKeysOverTheLife) {
  ParticleSystem* ps =
      Add({{"colorOverLifetime", {"#FF0000FF", "#00FF00FF", "#0000FF00"}}, {"sizeOverLifetime", {1, 3}}});
  EXPECT_EQ(ps->ColorAt(0), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(ps->ColorAt(0.5f), (engine::Color{0, 1, 0, 1}));
  // Halfway between opaque green and transparent blue, so the alpha is halved as well.
  EXPECT_EQ(ps->ColorAt(0.75f), (engine::Color{0, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(ps->ColorAt(2.f), (engine::Color{0, 0, 1, 0}));
  // A quarter of the way from 1 to 3: 1 + 2 x 0.25 = 1.5.
  EXPECT_FLOAT_EQ(ps->SizeAt(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(ps->SizeAt(-1.f), 1.f);
}

// Mixes good keys with values of the wrong type, an unknown key and a negative duration. One bad
// value must not stop the others from loading: the burst and the cap still take effect.
TEST_F(Particles, TheCapHoldsAndBadTemplateValuesKeepTheirDefaults) {
  ParticleSystem* ps = Add({{"bursts", {{{"time", 0}, {"count", 500}}}},
                            {"maxParticles", 40},
                            {"startSpeed", "fast"},
                            {"colorOverLifetime", {"gold"}},
                            {"bursts2", 1},
                            {"sizeOverLifetime", "big"},
                            {"duration", -1}});
  Run(1.f / 60.f);
  EXPECT_EQ(ps->particleCount(), 40u);
  // These are the defaults that the rejected values left in place: speed 100, two colour keys and
  // one size key.
  EXPECT_EQ(ps->startSpeed.min, 100.f);
  EXPECT_EQ(ps->colorOverLifetime.size(), 2u);
  EXPECT_EQ(ps->sizeOverLifetime.size(), 1u);
  EXPECT_GT(ps->duration, 0.f);
  EXPECT_TRUE(engine::Log::HistoryContains("\"startSpeed\" wants a number or [min, max]"));
  EXPECT_TRUE(engine::Log::HistoryContains("\"colorOverLifetime\" wants"));
  EXPECT_TRUE(engine::Log::HistoryContains("\"sizeOverLifetime\" wants"));
  // Deactivating clears them; activating again plays from the start.
  ps->node()->SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  ps->node()->SetActive(true);
  // The burst at time 0 fires again and is cut to the cap again.
  Run(1.f / 60.f);
  EXPECT_EQ(ps->particleCount(), 40u);
}

// Renders three kinds of particle offscreen and reads single canvas points back. Nothing depends
// on random numbers: the still particles have speed 0 and the streak has no spread.
TEST_F(Particles, DrawsItsParticlesWhereTheyAreInTheirColours) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Vec2{1080, 1920}, 0.5f);
  // The world takes ownership of the renderer below; this pointer remains for reading the picture.
  engine::OffscreenRenderer* screen = renderer.get();
  ASSERT_TRUE(screen->ok());
  world.SetRenderer(std::move(renderer));
  // A black backdrop over the whole canvas, added before the emitters so that they draw on top.
  // The checks for near-black points rely on it.
  engine::Node* night = canvas->CreateChild("Night");
  night->SetAnchors({0, 0}, {1, 1});
  night->SetSizeDelta({0, 0});
  night->AddComponent<engine::Image>()->SetColor(engine::Color::Black());
  // A gold disc burst standing still at (300, 500); soft glows at (800, 1400); streaks moving right.
  Add({{"bursts", {{{"time", 0}, {"count", 1}}}},
       {"startSpeed", 0},
       {"startSize", 120},
       {"shape", "Disc"},
       {"startLifetime", 5},
       {"colorOverLifetime", {"#F2C14EFF"}}},
      {300, 500});
  Add({{"bursts", {{{"time", 0}, {"count", 1}}}},
       {"startSpeed", 0},
       {"startSize", 160},
       {"shape", "Glow"},
       {"startLifetime", 5},
       {"colorOverLifetime", {"#FFFFFFFF"}}},
      {800, 1400});
  ParticleSystem* streak = Add({{"bursts", {{{"time", 0}, {"count", 1}}}},
                                {"angle", 0},
                                {"spread", 0},
                                {"startSpeed", 2000},
                                {"startSize", 40},
                                {"shape", "Streak"},
                                {"streakLength", 0.1},
                                {"startLifetime", 5},
                                {"colorOverLifetime", {"#B22222FF"}}},
                               {200, 1000});
  // One step both emits and moves: the streak covers 2000 x 0.05 = 100 units while the other two
  // stay put.
  world.Step(0.05f);
  ASSERT_EQ(streak->particleCount(), 1u);
  const engine::Color gold = screen->ReadCanvas({300, 500});
  // A tolerance of 0.03 is about 8 of the 255 colour levels.
  EXPECT_NEAR(gold.r, 0xF2 / 255.f, 0.03);
  EXPECT_NEAR(gold.g, 0xC1 / 255.f, 0.03);
  EXPECT_NEAR(gold.b, 0x4E / 255.f, 0.03);
  // Size 120 is the diameter, so the rim lies 60 from the centre and this point 15 beyond it.
  EXPECT_LT(screen->ReadCanvas({300 + 75, 500}).r, 0.05f) << "nothing beyond the disc's rim";
  const float glowCentre = screen->ReadCanvas({800, 1400}).g,
              glowEdge = screen->ReadCanvas({800 + 60, 1400}).g;
  EXPECT_GT(glowCentre, 0.9f);
  EXPECT_GT(glowEdge, 0.05f);
  // The edge sample lies 60 from the centre of a glow with radius 80, so it is dimmed but not yet
  // dark.
  EXPECT_LT(glowEdge, glowCentre * 0.5f) << "a glow fades towards its rim";
  // The streak has flown 100 units and spans 100 units along its motion: from x 250 to 350.
  const float x = 200 + streak->particles()[0].position.x;
  // With x at 300 this is the middle of the streak. The next point, at 260, is still inside its
  // tail.
  EXPECT_GT(screen->ReadCanvas({x, 1000}).r, 0.5f);
  EXPECT_GT(screen->ReadCanvas({x - 40, 1000}).r, 0.2f);
  EXPECT_LT(screen->ReadCanvas({x, 1000 + 30}).r, 0.05f) << "thin across its motion";
}

}  // namespace
