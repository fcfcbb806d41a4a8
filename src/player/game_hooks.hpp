#pragma once
// The calls the player state makes into parts of the game that plug in from elsewhere: analytics, the
// game server, the window manager, the toast, the platform's rating prompt and the start-up of the other
// managers. Each is a replaceable function; the part that serves it assigns its own at start-up:
//
//   GameHooks::showTips = [](const std::string& text) { BubbleManager::Instance()->ShowTips(text); };
//
// Until then (and after Reset) each one logs one line saying what would have happened, so nothing is
// lost silently; the rating prompt already goes to the platform plug-in (GamePlugin). Assigning an empty
// function is the same as the default. Main thread only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct GameHooks {
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  // DataTrackingManager.trackEvent(name, parameters): one analytics event.
  static std::function<void(const std::string& name, const Parameters& parameters)> trackEvent;
  // The game server's level-pass message (CGData_Rank_Game_Pass) for a level number (1-based).
  static std::function<void(int reallevelId)> sendLevelPass;
  // UIManager.ShowWindow(type) with no data; the type is the WindowType value's name ("UpgradeWindow").
  static std::function<void(const std::string& windowType)> showWindow;
  // BubbleManager.ShowTips(text): the toast.
  static std::function<void(const std::string& text)> showTips;
  // The store-rating prompt of the platform; by default GamePlugin::showCommentPrompt().
  static std::function<void()> showCommentPrompt;
  // Main's scene start: initialise, in order, the ad manager's pre-processing, the remote-configuration
  // manager, the window manager, the template tables, the official-rank manager and the ad-bubble manager.
  static std::function<void()> startManagers;

  // The calls as the player state makes them (the default when a hook is empty).
  static void TrackEvent(const std::string& name, const Parameters& parameters);
  static void SendLevelPass(int reallevelId);
  static void ShowWindow(const std::string& windowType);
  static void ShowTips(const std::string& text);
  static void ShowCommentPrompt();
  static void StartManagers();

  // Every hook back to its logging default.
  static void Reset();
};
