/*
 * Drives the game's Android calls through the bridge with C++ objects playing the Java side:
 * classes are found by name, methods take lists of AndroidValue, and a proxy receives callbacks.
 * The bridge is one shared object, and the tests replace a class, set a listener and set an
 * activity on it, so the fixture resets it before and after each test. Failed calls come back
 * empty or false and leave a message, which is why many checks read the log history as well as the
 * return value.
 */
#include "util/android_bridge.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "util/game_plugin.hpp"
#include "util/my_application.hpp"
#include "util/web_view_plugin.hpp"

using engine::LogType;
using KorvexGames::Utils::GamePlugin;

namespace {

class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AndroidBridge::Get().Reset();
    engine::Log::SetConsoleLevel(LogType::Error);
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    AndroidBridge::Get().Reset();
    engine::Log::SetConsoleLevel(LogType::Information);
  }
};

TEST_F(AndroidBridgeTest, CommentPromptReachesTheRatingListeners) {
  auto plugin = WebViewPlugin::Current();
  ASSERT_TRUE(plugin);
  int shown = 0;
  int id = plugin->AddRatingPromptListener([&] { ++shown; });
  GamePlugin::showCommentPrompt();
  EXPECT_EQ(shown, 1);
  // Requests are counted by the plug-in itself, not by its listeners: after the removal below, the
  // second prompt raises this to 2 while shown stays at 1.
  EXPECT_EQ(plugin->ratingPromptsRequested(), 1);
  EXPECT_TRUE(engine::Log::HistoryContains("WebViewPlugin.ShowComment: rating prompt requested"));
  plugin->RemoveRatingPromptListener(id);
  GamePlugin::showCommentPrompt();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(plugin->ratingPromptsRequested(), 2);
}

TEST_F(AndroidBridgeTest, MissingClassesAndMethodsAreLoggedNotFatal) {
  EXPECT_FALSE(AndroidBridge::Get().FindClass("cn.korvex.game.android.Nothing"));
  EXPECT_TRUE(engine::Log::HistoryContains("no class cn.korvex.game.android.Nothing"));
  auto plugin = AndroidBridge::Get().FindClass(WebViewPlugin::kJavaName);
  // The lookup goes by name and number of arguments together, and a mismatch gives an empty result
  // instead of an exception.
  EXPECT_FALSE(plugin->CallStatic("getInstance", {std::string("extra")}));
  EXPECT_TRUE(engine::Log::HistoryContains("has no static method getInstance taking 1 argument(s)"));
  EXPECT_FALSE(plugin->Call("Rate"));
  // A platform without the plug-in: the prompt simply does not come.
  AndroidBridge::Get().RegisterClass(std::make_shared<AndroidJavaClass>(WebViewPlugin::kJavaName));
  // The bare class registered under the same Java name has replaced the real one, so Current() is
  // null and this call has to cope without an instance.
  GamePlugin::showCommentPrompt();
  EXPECT_FALSE(WebViewPlugin::Current());
}

struct ForegroundListener : ApplicationStateListener {
  // Atomic because the platform thread raises the count while the test reads it from its own
  // thread.
  std::atomic<int> calls{0};
  std::atomic<int> handledOnMain{0};
  void onForeground() override {
    // This runs on whichever thread called NotifyForeground, so the work is queued. The task holds
    // a plain this pointer: the listener must still be alive when Step runs it.
    ++calls;
    // Only hand the work to the main thread.
    if (auto* world = engine::Engine::Current()) world->Post([this] { ++handledOnMain; });
  }
};

TEST_F(AndroidBridgeTest, ForegroundReachesTheRegisteredListenerFromAnyThread) {
  engine::Engine world;
  EXPECT_FALSE(AndroidBridge::Get().NotifyForeground());  // nobody listens yet
  auto listener = std::make_shared<ForegroundListener>();
  auto app = AndroidBridge::Get().FindClass(MyApplication::kJavaName);
  // The listener is passed as a pointer to its base class AndroidJavaProxy, the form in which
  // setStateListener receives it.
  ASSERT_TRUE(app->CallStatic("setStateListener", {std::shared_ptr<AndroidJavaProxy>(listener)}));
  std::thread platform([] {
    AndroidBridge::Get().NotifyForeground();
    AndroidBridge::Get().NotifyForeground();
  });
  // Joining first makes sure both notifications have finished. Their two tasks are still waiting,
  // so handledOnMain stays 0 until Step runs them on this thread.
  platform.join();
  EXPECT_EQ(listener->calls, 2);
  EXPECT_EQ(listener->handledOnMain, 0);
  world.Step(0.016f);
  EXPECT_EQ(listener->handledOnMain, 2);

  // Something that is no state listener is refused and the registered one stays.
  struct Other : AndroidJavaProxy {
    Other() : AndroidJavaProxy("cn.korvex.game.android.Other") {}
  };
  app->CallStatic("setStateListener", {std::shared_ptr<AndroidJavaProxy>(std::make_shared<Other>())});
  EXPECT_TRUE(engine::Log::HistoryContains(
      "setStateListener needs an cn.korvex.game.android.ApplicationStateListener"));
  // True means a listener was told; the same call returned false at the start, before one was set.
  EXPECT_TRUE(AndroidBridge::Get().NotifyForeground());
  EXPECT_EQ(listener->calls, 3);
}

// The standard Android objects on the way to the telephony id, for a platform that has them.
struct Telephony : AndroidJavaObject {
  // Empty stands for a device that refuses to give its id.
  std::optional<std::string> id;
  explicit Telephony(std::optional<std::string> deviceId)
      : AndroidJavaObject("android.telephony.TelephonyManager"), id(std::move(deviceId)) {}
  // An empty result means the call failed, whether the method is unknown or the id is withheld.
  std::optional<AndroidValue> Invoke(std::string_view method, const std::vector<AndroidValue>&) override {
    if (method != "getDeviceId" || !id) return std::nullopt;
    return AndroidValue{*id};
  }
};
struct Context : AndroidJavaObject {
  std::shared_ptr<AndroidJavaObject> telephony;
  explicit Context(std::shared_ptr<AndroidJavaObject> t)
      : AndroidJavaObject("android.content.Context"), telephony(t) {}
  std::optional<AndroidValue> Invoke(std::string_view method,
                                     const std::vector<AndroidValue>& args) override {
    // The context is its own application context, so one object serves for both. shared_from_this
    // needs it to be owned by a shared_ptr, hence the make_shared in the test.
    if (method == "getApplicationContext") return AndroidValue{shared_from_this()};
    // The size is checked before args[0] is touched, and std::get would throw if that argument
    // were not a string.
    if (method == "getSystemService" && args.size() == 1 && std::get<std::string>(args[0]) == "phone")
      return AndroidValue{telephony};
    return std::nullopt;
  }
};

TEST_F(AndroidBridgeTest, ImeiIsEmptyOnTheDesktopAndReadThroughTheContextElsewhere) {
  EXPECT_EQ(GamePlugin::GetIMEI(), "");
  EXPECT_TRUE(engine::Log::HistoryContains("GetIMEI failed: no Android activity on this platform"));

  AndroidBridge::Get().SetCurrentActivity(
      std::make_shared<Context>(std::make_shared<Telephony>("865432011112222")));
  EXPECT_EQ(GamePlugin::GetIMEI(), "865432011112222");
  EXPECT_FALSE(engine::Log::HistoryContains("865432011112222")) << "a device identifier is never logged";

  // A device that refuses the id.
  engine::Log::ClearHistory();
  AndroidBridge::Get().SetCurrentActivity(
      std::make_shared<Context>(std::make_shared<Telephony>(std::nullopt)));
  // The activity is present this time, so the failure comes from the last step of the chain and
  // has a message of its own.
  EXPECT_EQ(GamePlugin::GetIMEI(), "");
  EXPECT_TRUE(engine::Log::HistoryContains("GetIMEI failed: the device id could not be read"));
}

}  // namespace
