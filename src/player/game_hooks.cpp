/*
 * Routes game events, windows, toasts and manager start-up through replaceable static callbacks,
 * so the callers need not know who handles them. Each callback starts out as a default, and most
 * defaults only log what was not done. The wrapper methods are the way to call them, because they
 * also cope with a callback that has been emptied.
 */
#include "player/game_hooks.hpp"

#include "engine/core/log.hpp"
#include "util/game_plugin.hpp"

namespace {

// One parameter a=1 gives "{a=1}", and no parameters give "{}".
std::string Describe(const GameHooks::Parameters& parameters) {
  std::string out = "{";
  for (const auto& [key, value] : parameters) {
    // The text is longer than the opening brace only after the first pair, so no comma precedes
    // that one.
    if (out.size() > 1) out += ", ";
    out += key + "=" + value;
  }
  return out + "}";
}

void DefaultTrackEvent(const std::string& name, const GameHooks::Parameters& parameters) {
  engine::Log::Infof("[GameHooks] analytics not connected: event '{}' {} not sent", name,
                     Describe(parameters));
}
void DefaultSendLevelPass(int reallevelId) {
  engine::Log::Infof("[GameHooks] game server not connected: level pass of level {} not sent", reallevelId);
}
void DefaultShowWindow(const std::string& windowType) {
  engine::Log::Infof("[GameHooks] window manager not connected: window {} not shown", windowType);
}
void DefaultShowTips(const std::string& text) {
  engine::Log::Infof("[GameHooks] toast not connected: \"{}\" not shown", text);
}
// Unlike the other defaults, this one acts: it passes the request on to GamePlugin.
void DefaultShowCommentPrompt() {
  KorvexGames::Utils::GamePlugin::showCommentPrompt();
}
void DefaultStartManagers() {
  engine::Log::Info(
      "[GameHooks] managers not connected: ad pre-processing, configuration, window manager, template "
      "tables, "
      "official ranks and ad bubble not started");
}

}  // namespace

// These are shared by the whole process, so a replacement stays in force until it is assigned
// again or Reset runs.
std::function<void(const std::string&, const GameHooks::Parameters&)> GameHooks::trackEvent =
    DefaultTrackEvent;
std::function<void(int)> GameHooks::sendLevelPass = DefaultSendLevelPass;
std::function<void(const std::string&)> GameHooks::showWindow = DefaultShowWindow;
std::function<void(const std::string&)> GameHooks::showTips = DefaultShowTips;
std::function<void()> GameHooks::showCommentPrompt = DefaultShowCommentPrompt;
std::function<void()> GameHooks::startManagers = DefaultStartManagers;

void GameHooks::TrackEvent(const std::string& name, const Parameters& parameters) {
  // Calling an empty std::function throws, so a hook set to nullptr falls back to its default
  // here; the wrappers below do the same.
  if (trackEvent)
    trackEvent(name, parameters);
  else
    DefaultTrackEvent(name, parameters);
}

void GameHooks::SendLevelPass(int reallevelId) {
  if (sendLevelPass)
    sendLevelPass(reallevelId);
  else
    DefaultSendLevelPass(reallevelId);
}

void GameHooks::ShowWindow(const std::string& windowType) {
  if (showWindow)
    showWindow(windowType);
  else
    DefaultShowWindow(windowType);
}

void GameHooks::ShowTips(const std::string& text) {
  if (showTips)
    showTips(text);
  else
    DefaultShowTips(text);
}

void GameHooks::ShowCommentPrompt() {
  if (showCommentPrompt)
    showCommentPrompt();
  else
    DefaultShowCommentPrompt();
}

void GameHooks::StartManagers() {
  if (startManagers)
    startManagers();
  else
    DefaultStartManagers();
}

// Also releases whatever the replaced callbacks had captured. An object whose pointer is captured
// in a hook must have that hook replaced before it is destroyed. A newly added hook needs a line
// here too, or its replacement would survive the reset.
void GameHooks::Reset() {
  trackEvent = DefaultTrackEvent;
  sendLevelPass = DefaultSendLevelPass;
  showWindow = DefaultShowWindow;
  showTips = DefaultShowTips;
  showCommentPrompt = DefaultShowCommentPrompt;
  startManagers = DefaultStartManagers;
}
