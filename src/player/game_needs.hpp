#pragma once
// What the player state (and the parts above it that toast or open windows) needs from the rest of the
// game: analytics, the game server, the window manager, the toast, the platform's rating prompt, the
// effect pool and the start-up of the other managers. The composition root (src/app) provides it for the
// run; GameNeeds::Get() reaches it. Outside an assembled game Get() answers with a provider that logs
// each call as an error and does nothing. Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

class GameNeeds {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~GameNeeds() = default;

  // One analytics event.
  virtual void TrackEvent(const std::string& name, const Parameters& parameters) = 0;
  // The game server's level-pass message for a level number (1-based).
  virtual void SendLevelPass(int reallevelId) = 0;
  // UIManager.ShowWindow(type) with no data; the type is the WindowType value's name ("UpgradeWindow").
  virtual void ShowWindow(const std::string& windowType) = 0;
  // The toast.
  virtual void ShowTips(const std::string& text) = 0;
  // The store-rating prompt of the platform.
  virtual void ShowCommentPrompt() = 0;
  // A pooled effect by name, placed under `parent`; null when there is none.
  virtual engine::Node* PlaceEffect(const std::string& name, engine::Node* parent) = 0;
  // Main's scene start: the managers of the run (once per run) and of the scene.
  virtual void StartManagers() = 0;

  static GameNeeds& Get();
};
