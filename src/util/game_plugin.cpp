/*
 * Makes two requests of the Android side through AndroidBridge. Each is a chain in which a call
 * needs the object the one before it returned, so it stops at the first link that gives nothing.
 */
#include "util/game_plugin.hpp"

#include "engine/core/log.hpp"
#include "util/android_bridge.hpp"
#include "util/web_view_plugin.hpp"

namespace KorvexGames::Utils {
namespace {
// Context.TELEPHONY_SERVICE.
constexpr const char* kTelephonyService = "phone";
}  // namespace

void GamePlugin::showCommentPrompt() {
  auto plugin = AndroidBridge::Get().FindClass(WebViewPlugin::kJavaName);
  if (!plugin) return;
  // ShowComment's result is dropped, since Call itself logs a failure.
  if (auto instance = plugin->CallStaticObject("getInstance")) instance->Call("ShowComment");
}

std::string GamePlugin::GetIMEI() {
  // Adds a warning that names the failed step to whatever the bridge calls logged, and supplies
  // the empty string to return.
  auto fail = [](const std::string& why) {
    engine::Log::Warning("GetIMEI failed: " + why);
    return std::string();
  };
  auto activity = AndroidBridge::Get().CurrentActivity();
  if (!activity) return fail("no Android activity on this platform");
  auto context = activity->CallObject("getApplicationContext");
  if (!context) return fail("no application context");
  auto telephony = context->CallObject("getSystemService", {std::string(kTelephonyService)});
  if (!telephony) return fail("no telephony service");
  auto id = telephony->CallString("getDeviceId");
  if (!id) return fail("the device id could not be read");
  return *id;
}

}  // namespace KorvexGames::Utils
