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
// An answer that cannot be used (an error status, a redirect, which is never followed, an empty body,
// a body that is not a configuration, such as a Wi-Fi login page) counts as a failed request: the
// shipped copy serves on the first pass and the server is asked again on the schedule above. A failure
// is logged the first time its reason comes up, not on every attempt; bodies are logged as a short
// excerpt only.
//
// The HTTP request and the reading of its body run on a worker thread; the loading task polls the
// request's handle on the main thread. The handle belongs to the task, so resetting the manager or
// destroying the engine cancels the request and drops its reply. Everything else is main-thread work
// inside the task.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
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
  // A request that hangs (a server that accepts and never answers) counts as a failed attempt.
  static constexpr long kRequestTimeoutMs = 30000;
  static constexpr size_t kExcerptBytes = 200;
  static constexpr size_t kMaxLoggedReasons = 16;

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

  // The outcome of reading a configuration text: a group with records, or what was wrong with it.
  struct ReadResult {
    std::optional<GameConfigGroup<T>> group;
    std::string problem;  // a few stable words: "not valid JSON", ...
    std::string detail;   // the parser's own message, when there is one

    std::string Describe(const char* source) const {
      return std::string(source) + ": " + problem + (detail.empty() ? "" : " (" + detail + ")");
    }
  };
  // One request to the server. The worker thread reads the body into a group before the call counts
  // as done, so a large file never stalls a frame; the handle lives in the loading task, and when the
  // task goes (the manager is reset, the host or the whole engine is destroyed) the handle cancels the
  // transfer and nothing is ever handed to a main-thread object that is gone.
  struct Attempt {
    engine::HttpCall call;
    std::shared_ptr<ReadResult> read = std::make_shared<ReadResult>();
  };

  // (Kept out of the coroutine: g++ 12 mishandles lambda captures of coroutine locals.)
  std::shared_ptr<Attempt> SendRequest(const std::string& url) {
    auto attempt = std::make_shared<Attempt>();
    if (!http_) http_ = std::make_unique<engine::HttpClient>();
    ++requests_;
    engine::HttpRequest request;
    request.url = url;
    request.followRedirects = false;  // a 3xx counts as a failed attempt, never as six requests
    request.logFailure = false;       // reported here, once per reason
    request.timeoutMs = kRequestTimeoutMs;
    attempt->call = http_->Start(std::move(request), [read = attempt->read](engine::HttpResponse& r) {
      if (r.error.empty() && r.status >= 200 && r.status <= 299 && !r.body.empty())
        *read = ReadGroup(r.body, "GameConfig");
    });
    return attempt;
  }
  // Weak: the wait may be kept after the task's frame is gone, and the frame alone owns the attempt, so
  // that its end cancels the request.
  static std::function<bool()> Arrived(const std::shared_ptr<Attempt>& attempt) {
    return [weak = std::weak_ptr<Attempt>(attempt)] {
      auto a = weak.lock();
      return a && a->call.done();
    };
  }

  // Why a reply cannot be used, in words that stay the same from one attempt to the next (the key of
  // the failure log), and in full.
  struct Failure {
    std::string reason;
    std::string detail;
  };
  static Failure Judge(const engine::HttpResponse& r, const ReadResult& read) {
    if (!r.error.empty()) return {r.errorKind.empty() ? r.error : r.errorKind, r.error};
    if (r.status < 200 || r.status > 299) {
      std::string reason = "HTTP " + std::to_string(r.status);
      if (r.status >= 300 && r.status <= 399) reason += " (a redirect, not followed)";
      return {reason, reason};
    }
    if (r.body.empty()) return {"empty reply (HTTP 200)", "empty reply (HTTP 200)"};
    if (!read.group) {
      std::string reason = "unusable reply: " + read.problem;
      return {reason, read.detail.empty() ? reason : reason + " (" + read.detail + ")"};
    }
    return {};
  }

  // A failure is logged the first time its reason comes up; the same reason again is only counted.
  void ReportFailure(const Failure& failure, const std::string& body, bool readLocal) {
    ++failures_;
    if (failure.reason.empty() || loggedReasons_.count(failure.reason)) return;
    if (loggedReasons_.size() >= kMaxLoggedReasons) {
      if (!tooManyReasonsLogged_) {
        tooManyReasonsLogged_ = true;
        engine::Log::Warning(
            "Config: the configuration server keeps failing in new ways; not logged further");
      }
      return;
    }
    loggedReasons_.insert(failure.reason);
    engine::Log::Info("error:" + failure.detail);
    engine::Log::Info("text:" + Excerpt(body));
    engine::Log::Error(failure.detail + ", readLocal:" + Bool(readLocal) +
                       " (later attempts failing the same way are not logged)");
  }

  engine::Task loadConfig(bool readLocal) {
    engine::Log::Info(std::string("Load Config. ReadLocal=") + Bool(readLocal));
    std::string text;
    std::optional<GameConfigGroup<T>> group;
    Failure failure;
    if (remoteURL.empty()) {
      failure = {"no configuration address", "no configuration address"};
      if (!noAddressLogged_) {
        noAddressLogged_ = true;
        engine::Log::Info("No remote configuration address: the shipped game configuration is used");
      }
    } else {
      std::string url = FormatURL();
      engine::Log::Info("config url:" + url);
      std::shared_ptr<Attempt> attempt = SendRequest(url);
      co_await engine::WaitUntil(Arrived(attempt));
      engine::HttpResponse r = attempt->call.Take();
      failure = Judge(r, *attempt->read);
      if (failure.reason.empty()) {
        group = std::move(attempt->read->group);
        text = std::move(r.body);
      } else {
        ReportFailure(failure, r.body, readLocal);
      }
    }
    if (group) {
      configLoaded = true;
      remoteLoaded = true;
      if (failures_ > 0)
        engine::Log::Info("The configuration server answered after " + std::to_string(failures_) +
                          " failed attempts");
      failures_ = 0;
    } else if (readLocal) {
      // An answer that cannot be used is the same as no answer: the shipped copy serves.
      auto local = engine::Resources::LoadText(kLocalConfigPath);
      if (local && !local->empty()) {
        text = std::move(*local);
        configLoaded = true;
        engine::Log::Info("use local gameconfig!");
      } else {
        engine::Log::Error("load config fail!" + failure.detail);
        configLoaded = false;
        onConfigFailedEvent.Invoke();
        co_await engine::NextFrame{};
      }
    } else {
      co_await engine::NextFrame{};
    }
    if (!text.empty()) engine::Log::Info(Excerpt(text));
    if (group)
      co_await UseGroup(std::move(*group), std::move(text));
    else
      co_await ParseConfig(std::move(text));
  }

  // Safe on any thread: it only logs (queued from a worker) and touches its own data.
  static ReadResult ReadGroup(const std::string& text, const char* source) {
    ReadResult result;
    std::string error;
    auto json = engine::ParseJson(text, source, error);
    if (!json) {
      result.problem = error.find(": not read: ") != std::string::npos ? "not readable" : "not valid JSON";
      result.detail = Excerpt(error);  // the parser quotes the token it stopped at, which can be huge
      return result;
    }
    if (!json->is_object()) {
      result.problem = "not a JSON object";
      return result;
    }
    GameConfigGroup<T> group;
    engine::FromJson(*json, group, source);
    if (group.configs.empty()) {
      result.problem = "no record in \"configs\"";
      return result;
    }
    result.group = std::move(group);
    return result;
  }

  // At most kExcerptBytes of a text for the log, cut on a character boundary, control characters shown
  // as spaces, with the full size when it was cut.
  static std::string Excerpt(const std::string& text) {
    size_t n = std::min(text.size(), kExcerptBytes);
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::string out = text.substr(0, n);
    for (char& c : out)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (n < text.size()) out += "… (" + std::to_string(text.size()) + " bytes)";
    return out;
  }

  engine::Task ParseConfig(std::string text) {
    if (text.empty()) co_return;
    ReadResult read = ReadGroup(text, "GameConfig");
    if (!read.group) {
      engine::Log::Error(read.Describe("GameConfig"));
      engine::Log::Error("The game configuration could not be read; the loading stops");
      onConfigFailedEvent.Invoke();
      stopped_ = true;
      co_return;
    }
    co_await UseGroup(std::move(*read.group), std::move(text));
  }

  engine::Task UseGroup(GameConfigGroup<T> group, std::string text) {
    configGroup = std::move(group);
    if (configLoader && configGroup->enableConfigLoader) {
      engine::Log::Info("Start load config from thirdparty config loader!");
      co_await configLoader->loadConfig(text, configGroup->configLoaderTimeout);
      std::string replacement = configLoader->getConfig();
      engine::Log::Info("Config load from thirdparty config loader:" + Excerpt(replacement));
      if (auto other = ReadGroup(replacement, "thirdparty config"); other.group) {
        configGroup = std::move(other.group);
      } else {
        engine::Log::Error(other.Describe("thirdparty config"));
        engine::Log::Error("The thirdparty configuration could not be read; the first one stays");
      }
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
  int failures_ = 0;  // failed attempts since the last answer
  std::set<std::string> loggedReasons_;
  bool tooManyReasonsLogged_ = false;
};

template <class T>
std::shared_ptr<T> GameConfigHelper::GetConfig() {
  return ConfigManager<T>::Instance().GetConfig();
}

}  // namespace KorvexGames::Config
