/*
 * Tests four independent helpers: the seeded random generator, the log, the component registry and
 * hex colour parsing. The first three keep process-wide state, so the random test seeds the
 * generator before drawing, and the log test removes its listener and restores the console level
 * at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

using namespace engine;

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 4));
  Random::InitState(42);
  std::vector<int> b;
  for (int i = 0; i < 100; ++i) b.push_back(Random::Range(0, 4));
  EXPECT_EQ(a, b);
  // These bounds hold for this seed: a hundred draws from four values meet both ends.
  EXPECT_EQ(*std::min_element(a.begin(), a.end()), 0);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 3);  // the maximum is exclusive
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
}

TEST(LogTest, ListenersGetMainThreadMessagesAtOnceAndOthersNextFrame) {
  Engine engine;
  Log::SetConsoleLevel(LogType::Error);
  std::vector<LogMessage> got;
  int id = Log::AddListener([&](const LogMessage& m) { got.push_back(m); });
  Log::Warning("on main");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, LogType::Warning);
  // The join makes sure the message is queued before Step hands it to the listener.
  std::thread([] { Log::Error("from worker"); }).join();
  EXPECT_EQ(got.size(), 1u);
  engine.Step(0.016f);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].text, "from worker");
  EXPECT_EQ(got[1].type, LogType::Error);
  EXPECT_FALSE(got[1].stackTrace.empty());  // errors carry where they came from
  EXPECT_TRUE(got[0].stackTrace.empty());
  // The listener refers to the local got, so it must go before the test returns.
  Log::RemoveListener(id);
  Log::Info("unheard");
  EXPECT_EQ(got.size(), 2u);
  Log::SetConsoleLevel(LogType::Information);
}

namespace {
struct Widget : ComponentT<Widget> {};
}  // namespace

TEST(ClassRegistryTest, CreatesComponentsByFullOrSimpleName) {
  auto& reg = ClassRegistry::Get();
  reg.Register<Widget>("tests", "Tests.Ui.Widget");
  EXPECT_NE(reg.CreateComponent("Tests.Ui.Widget"), nullptr);
  EXPECT_NE(reg.CreateComponent("Widget"), nullptr);
  EXPECT_EQ(reg.CreateComponent("Gadget"), nullptr);
  Widget w;
  EXPECT_EQ(reg.NameOf(w), "Tests.Ui.Widget");
}

TEST(ColorTest, Hex) {
  Color c;
  EXPECT_TRUE(Color::FromHex("#B22222", c));
  EXPECT_NEAR(c.r, 178 / 255.f, 1e-6);
  EXPECT_FLOAT_EQ(c.a, 1.f);
  EXPECT_TRUE(Color::FromHex("#00000080", c));
  // Hex 80 is 128, so alpha is 128 / 255; with six digits alpha is 1.
  EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
  for (const char* bad : {"B22222", "#B2222", "#GG0000", ""}) EXPECT_FALSE(Color::FromHex(bad, c)) << bad;
}
