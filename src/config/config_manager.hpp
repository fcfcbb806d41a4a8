#pragma once
// Loads the game configuration: the remote file first, the shipped copy "Configs/GameConfig/GameConfig"
// as the fallback, then keeps asking the server until its copy arrives. Picks this player's record by
// the stored user label (key "userLabel") or a weighted draw, stores the label, and tells its listeners:
// the loaded listeners once the first record is chosen, the remote listeners once the server's copy is
// in place (when it then also fills GameConfigHelper).
//
//   ConfigManager<IdiomConfig>::Instance().Init(host, url, onLoaded, onFailed, nullptr, onRemoteLoaded);
//   auto config = ConfigManager<IdiomConfig>::Instance().GetConfig();
//
// Schedules: while nothing usable was read, a new attempt every 5 s; then, until the server answers, one
// request about every second (1 s plus a frame). The address template takes {0} the app version and {1}
// the Unix time in milliseconds. With no address the shipped copy is used, no request is ever made
// (logged once) and the remote listeners are not called.
//
// The HTTP request runs on a worker thread; its result is handed to the main thread (Engine::Post) and
// awaited by the loading task there. Everything else is main-thread work inside the task.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/game_config_group.hpp"
#include "config/game_config_helper.hpp"
#include "config/third_party_config_loader.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/resources/resources.hpp"
#include "engine/store/kv_store.hpp"
#include "util/delegate_list.hpp"
#include "util/text_format.hpp"

namespace KorvexGames::Config {

template <class T>
class ConfigManager {
 public:
  static constexpr const char* kLocalConfigPath = "Configs/GameConfig/GameConfig";
  static constexpr const char* kUserLabelKey = "userLabel";
  static constexpr float kRetryLocalSeconds = 5.f;
  static constexpr float kRetryRemoteSeconds = 1.f;

  using Record = std::shared_ptr<T>;
  using LoadedListener = std::function<void(Record)>;
  using FailedListener = std::function<void()>;

  static ConfigManager& Instance() {
    if (!instance_) instance_.reset(new ConfigManager());
    return *instance_;
  }
  // Stops the loading and forgets the manager (tests; a new game). The HTTP client goes with it, so no
  // reply arrives afterwards.
  static void ResetInstance() {
    if (instance_) instance_->task_.Stop();
    instance_.reset();
  }

  void Init(engine::Component* taskHost, std::string remoteURL, LoadedListener onConfigLoaded,
            FailedListener onConfigFailed, ThirdPartyConfigLoader* thirdPartyConfigLoader,
            LoadedListener onRemoteConfigLoaded) {
    this->remoteURL = std::move(remoteURL);
    configLoader = thirdPartyConfigLoader;
    this->taskHost = taskHost;
    AddConfigLoadedListener(std::move(onConfigLoaded));
    if (onConfigFailed) AddConfigFailedListener(std::move(onConfigFailed));
    if (onRemoteConfigLoaded) AddRemoteConfigLoadedListener(std::move(onRemoteConfigLoaded));
    if (!taskHost) {
      engine::Log::Error("ConfigManager.Init: no component to run the loading on");
      return;
    }
    task_ = taskHost->StartCoroutine(StartLoad());
  }
  void Init(engine::Component* taskHost, std::string remoteURL, LoadedListener onConfigLoaded,
            FailedListener onConfigFailed, ThirdPartyConfigLoader* thirdPartyConfigLoader) {
    Init(taskHost, std::move(remoteURL), std::move(onConfigLoaded), std::move(onConfigFailed),
         thirdPartyConfigLoader, nullptr);
  }

  // The chosen record; before the first parse a fresh record with every default (not kept).
  Record GetConfig() const { return config ? config : std::make_shared<T>(); }

  int AddConfigLoadedListener(LoadedListener l) {
    return OnConfigLoadedEvent.Add(Guard(std::move(l), "loaded"));
  }
  bool RemoveConfigLoadedListener(int id) { return OnConfigLoadedEvent.Remove(id); }
  int AddConfigFailedListener(FailedListener l) {
    if (!l) return 0;
    return onConfigFailedEvent.Add([l = std::move(l)] {
      try {
        l();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("config failed listener: ") + e.what());
      }
    });
  }
  bool RemoveConfigFailedListener(int id) { return onConfigFailedEvent.Remove(id); }
  int AddRemoteConfigLoadedListener(LoadedListener l) {
    return onRemoteConfigLoadedEvent.Add(Guard(std::move(l), "remote"));
  }
  bool RemoveRemoteConfigLoadedListener(int id) { return onRemoteConfigLoadedEvent.Remove(id); }

  // The address of one request: the template with the app version and the time in milliseconds.
  std::string FormatURL() const {
    return Format(remoteURL, engine::Platform::AppVersion(), engine::Clock::Get().UtcMillis());
  }
  // Requests made so far (tests, diagnostics).
  int requestCount() const { return requests_; }
  bool running() const { return task_.IsRunning(); }

  Record config;
  std::optional<GameConfigGroup<T>> configGroup;
  std::string remoteURL;
  DelegateList<Record> OnConfigLoadedEvent;
  DelegateList<> onConfigFailedEvent;
  DelegateList<Record> onRemoteConfigLoadedEvent;
  bool configLoaded = false;
  bool remoteLoaded = false;
  ThirdPartyConfigLoader* configLoader = nullptr;
  engine::Component* taskHost = nullptr;

 private:
  ConfigManager() = default;

  static LoadedListener Guard(LoadedListener l, const char* which) {
    if (!l) return {};
    return [l = std::move(l), which](Record r) {
      try {
        l(std::move(r));
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("config ") + which + " listener: " + e.what());
      }
    };
  }

  static const char* Bool(bool b) { return b ? "True" : "False"; }

  engine::Task StartLoad() {
    engine::Log::Info("Start Load Config!");
    while (!configLoaded) {
      co_await loadConfig(true);
      if (stopped_) co_return;
      if (!configLoaded) co_await engine::WaitForSeconds(kRetryLocalSeconds);
    }
    engine::Log::Info("Config Loaded!");
    if (config && !OnConfigLoadedEvent.empty()) OnConfigLoadedEvent.Invoke(config);
    if (!onRemoteConfigLoadedEvent.empty()) {
      if (remoteLoaded) {
        onRemoteConfigLoadedEvent.Invoke(config);
        GameConfigHelper::SetRemoteConfig(config);
        co_return;
      }
      engine::Log::Info("Start Load Remote Config!");
      if (remoteURL.empty()) co_return;  // nowhere to ask: the shipped copy stays (logged by the attempt)
      while (!remoteLoaded) {
        co_await loadConfig(false);
        if (stopped_) co_return;
        if (!remoteLoaded) co_await engine::WaitForSeconds(kRetryRemoteSeconds);
      }
      engine::Log::Info("Remote Config Loaded!");
      GameConfigHelper::SetRemoteConfig(config);
      onRemoteConfigLoadedEvent.Invoke(config);
      co_return;
    }
    if (remoteLoaded) {
      GameConfigHelper::SetRemoteConfig(config);
      co_return;
    }
    GameConfigHelper::SetRemoteConfig(config);
  }

  struct Pending {
    bool done = false;
    engine::HttpResponse response;
  };

  // The GET on a worker thread; its reply lands in the returned record on the main thread. (Kept out
  // of the coroutine: g++ 12 mishandles lambda captures of coroutine locals.)
  std::shared_ptr<Pending> SendRequest(const std::string& url) {
    auto pending = std::make_shared<Pending>();
    engine::Engine* world = engine::Engine::Current();
    if (!http_) http_ = std::make_unique<engine::HttpClient>();
    ++requests_;
    http_->Get(url, [pending, world](engine::HttpResponse response) {
      auto shared = std::make_shared<engine::HttpResponse>(std::move(response));
      world->Post([pending, shared] {
        pending->response = std::move(*shared);
        pending->done = true;
      });
    });
    return pending;
  }
  static std::function<bool()> Arrived(std::shared_ptr<Pending> pending) {
    return [pending = std::move(pending)] { return pending->done; };
  }

  engine::Task loadConfig(bool readLocal) {
    engine::Log::Info(std::string("Load Config. ReadLocal=") + Bool(readLocal));
    std::string text;
    std::string error;
    std::string body;
    if (remoteURL.empty()) {
      error = "no configuration address";
      if (!noAddressLogged_) {
        noAddressLogged_ = true;
        engine::Log::Info("No remote configuration address: the shipped game configuration is used");
      }
    } else {
      std::string url = FormatURL();
      engine::Log::Info("config url:" + url);
      std::shared_ptr<Pending> pending = SendRequest(url);
      co_await engine::WaitUntil(Arrived(pending));
      const engine::HttpResponse& r = pending->response;
      error = r.error;
      if (error.empty() && (r.status < 200 || r.status > 299)) error = "HTTP " + std::to_string(r.status);
      body = r.body;
    }
    if (error.empty() && !body.empty()) {
      configLoaded = true;
      remoteLoaded = true;
      text = body;
    } else {
      if (!remoteURL.empty()) {
        engine::Log::Info("error:" + error);
        engine::Log::Info("text:" + body);
        engine::Log::Error(error + ", readLocal:" + Bool(readLocal));
      }
      if (readLocal) {
        auto local = engine::Resources::LoadText(kLocalConfigPath);
        if (local && !local->empty()) {
          text = *local;
          configLoaded = true;
          engine::Log::Info("use local gameconfig!");
        } else {
          engine::Log::Error("load config fail!" + error);
          configLoaded = false;
          onConfigFailedEvent.Invoke();
          co_await engine::NextFrame{};
        }
      } else {
        co_await engine::NextFrame{};
      }
    }
    engine::Log::Info(text);
    co_await ParseConfig(text);
  }

  // A group that reads and holds records; nothing (logged) otherwise.
  static std::optional<GameConfigGroup<T>> ReadGroup(const std::string& text, const char* source) {
    auto json = engine::ParseJson(text, source);
    if (!json || !json->is_object()) return std::nullopt;
    GameConfigGroup<T> group;
    engine::FromJson(*json, group, source);
    if (group.configs.empty()) {
      engine::Log::Error(std::string(source) + ": the configuration holds no record in \"configs\"");
      return std::nullopt;
    }
    return group;
  }

  engine::Task ParseConfig(std::string text) {
    if (text.empty()) co_return;
    auto group = ReadGroup(text, "GameConfig");
    if (!group) {
      engine::Log::Error("The game configuration could not be read; the loading stops");
      onConfigFailedEvent.Invoke();
      stopped_ = true;
      co_return;
    }
    configGroup = std::move(group);
    if (configLoader && configGroup->enableConfigLoader) {
      engine::Log::Info("Start load config from thirdparty config loader!");
      co_await configLoader->loadConfig(text, configGroup->configLoaderTimeout);
      std::string replacement = configLoader->getConfig();
      engine::Log::Info("Config load from thirdparty config loader:" + replacement);
      if (auto other = ReadGroup(replacement, "thirdparty config"))
        configGroup = std::move(other);
      else
        engine::Log::Error("The thirdparty configuration could not be read; the first one stays");
    }
    auto& store = engine::KeyValueStore::Default();
    std::string label = store.GetString(kUserLabelKey, "");
    engine::Log::Info("UserLabel:" + label);
    const T* chosen = configGroup->GetConfigByLabel(label);
    config = std::make_shared<T>(*chosen);
    store.SetString(kUserLabelKey, config->getUserLabel());
    engine::Log::Info("UserLabel:" + config->getUserLabel());
    co_await engine::NextFrame{};
  }

  static inline std::unique_ptr<ConfigManager> instance_;
  std::unique_ptr<engine::HttpClient> http_;
  engine::TaskHandle task_;
  bool stopped_ = false;
  bool noAddressLogged_ = false;
  int requests_ = 0;
};

template <class T>
std::shared_ptr<T> GameConfigHelper::GetConfig() {
  return ConfigManager<T>::Instance().GetConfig();
}

}  // namespace KorvexGames::Config
