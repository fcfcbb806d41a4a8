#pragma once
// A fresh game for each test, from the shared test world: the shipped screens and art with the fixture
// dictionary and levels, the clock fixed, the game assembled as the program does. Nothing is drawn
// unless a test asks.
#include "app/scenes.hpp"
#include "support/game_world.hpp"

namespace flow_test {

namespace fs = std::filesystem;
using test_support::kFrame;

class GameFixture : public test_support::GameWorld {
 protected:
  fs::path MakeResources() override { return ShippedScreensWithFixtureLevels(); }

  // Opens the main scene directly (as the start screen's load does when it activates) and runs a frame.
  void OpenMainScene() {
    ASSERT_TRUE(world->LoadScene("MainScene"));
    Frames(1);
  }
  // The sounds played and the analytics events sent, in order.
  std::vector<std::string> Sounds() const { return Calls("sound "); }
  std::vector<std::string> Events() const { return Calls("track "); }
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : recorder.calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
    return out;
  }

  static constexpr const char* kMain = "Canvas/Panels/MainPanel/";
  static constexpr const char* kGame = "Canvas/Panels/GamePanel/";
  static constexpr const char* kEndWindow = "Canvas/Windows/GameEndWindow/";
};

}  // namespace flow_test
