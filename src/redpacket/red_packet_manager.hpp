#pragma once
// The cash red packet: logs the player in at the red-packet server, asks from time to time whether a
// packet waits, shows the floating entry and the panels, opens packets, keeps the cash balance and
// sends withdrawal requests. The server decides whether a packet exists and what it holds; the client
// asks, shows and stores. All amounts are yuan.
//
// A component on the root of the template UI/RedPacketManager; everything it shows hangs under the
// root's child "RedEnvelope" (hidden until Show):
//   getAD (Button) with "Icon"  the entry while a packet waits; the icon shakes
//   getCash (Button) / cashNum  the entry while none waits, with the balance
//   mask                        the dimming layer behind any open panel
//   waitOpen, haveOpen, cashTips, fillInfo, SubInfo, cashRecord  the panels (UI/RedPacket/*)
//   haveOne                     the packet that flies to the entry when one is found
//
// Replies come one per frame from the red-packet copy of the messaging library. The balance a reply
// carries is the balance (0 included); only a reply without one keeps the stored value. Each request
// settles its own state: the withdrawal lock is released by the withdrawal's own reply, failure or
// time-out, and no other; one login is in flight at most. A failed user action (open, withdraw) always
// shows the network toast; failed background queries show it at most once per 10 s.
//
// Persisted: "PlayerId" (decimal), the balance under PlayerMoneyKey() = stored "PlayerId" + "PlayerMoney",
// the server's device token under kDeviceTokenKey; "First_Red_Open" is read.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/task.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/local_date_time.hpp"
#include "engine/tween/tween_handle.hpp"
#include "net/messenger.hpp"
#include "redpacket/red_packet_listener.hpp"
#include "redpacket/red_packet_messages.hpp"

namespace engine {
class Button;
class InputField;
class Node;
class Text;
}  // namespace engine

namespace korvex {

class RedPacketManager : public engine::ComponentT<RedPacketManager> {
 public:
  static constexpr const char* VERSION = "1.1.0";
  static constexpr float animEuler = 30;
  static constexpr float animTime = 0.05f;
  static constexpr int kTimeOut = 5000;
  // How long a withdrawal or a login may stay unanswered before it counts as failed, in case the
  // transport never settles it (no messaging service, a run torn down).
  static constexpr double kRequestGuardSeconds = 15;
  // Least time between two network toasts for requests the player did not make.
  static constexpr double kBackgroundToastSeconds = 10;

  static constexpr const char* kPlayerIdKey = "PlayerId";
  static constexpr const char* kFirstRedOpenKey = "First_Red_Open";
  static constexpr const char* kDeviceTokenKey = "RedPacketDeviceToken";

  static constexpr const char* kNetworkFailText = "网络连接失败!";
  static constexpr const char* kNormalPacketText =
      "<size=100>恭喜!</size>\n\n<size=50><color=#FBB554>您获得了一个现金红包</color></size>";
  static constexpr const char* kNewcomerPacketText =
      "<size=100>恭喜!</size>\n\n<size=50>您获得<size=60><color=#E6FF17>新手专属礼包!</color></size>"
      "点击立即领取</size>";
  static constexpr const char* kNoNameText = "请输入姓名";
  static constexpr const char* kNoAccountText = "请输入支付宝账号";
  static constexpr const char* kNoPhoneText = "请输入手机号";
  static constexpr const char* kBadPhoneText = "请输入正确的手机号";

  static RedPacketManager* Instance;

  RedPacketManager() = default;

  // The token our server issued at login ("" before), for the messaging settings' devicetoken header.
  static std::string DeviceToken();
  // The key the balance is stored under: the stored player id (or nothing) + "PlayerMoney".
  static std::string PlayerMoneyKey();

  // The toast (set by whoever assembles the game; without one a refusal is only logged).
  void SetToast(std::function<void(const std::string&)> toast) { toast_ = std::move(toast); }

  // The test forms: the server addresses come from the remote configuration file at `configUrl` (its
  // "{0}" becomes VERSION, or "test/" + VERSION in test mode), loaded again every 5 s until it reads; until
  // then, or when the first load fails, the local configuration's addresses are used.
  void Init(const std::string& configUrl, RedPacketListener* listener, float successRedPacketInterval,
            float failedRedPacketInterval);
  void Init(RedPacketListener* listener, bool testMode, float successRedPacketInterval,
            float failedRedPacketInterval);
  // The game's form: the address list of the red-packet server (one is drawn), the listener and the
  // query intervals in seconds. Only the first call does anything. Name the vector when passing a braced
  // list: Init({url}, ...) picks the configuration-address form above.
  void Init(const std::vector<std::string>& redPacketUrl, RedPacketListener* listener,
            float successRedPacketInterval, float failedRedPacketInterval);
  bool isInitialized() const { return isInit; }

  void Show();
  void Hide();
  void SetMaxCashLimit(int num);
  void SetGetRedPacketTips(const std::string& desc);
  void SetRedPos(float pos_x, float pos_y, float pos_z);

  // During play: asks the server for a packet, subject to the intervals; replays the reminder while one
  // waits.
  void CheckRedPacket();
  // At the end of a level: shows the waiting packet (true; `action` runs once when its panels close)
  // or returns false at once.
  bool CheckRedPacketNew(std::function<void()> action);
  void OpenRedPacket();

  float GetPlayerMoney() const;
  // A balance from the server: shown, kept and stored (0 included; a negative one is refused).
  void SetPlayerMoney(float num);
  int64_t GetPlayerId() const;
  std::string GetFakerPackName();
  bool isConnectServer() const { return playerId != 0; }

  using ReplyHandler = std::function<void(std::string_view payload)>;
  void AddListener(const std::string& msgPath, ReplyHandler action);
  void RemoveListener(const std::string& msgPath);

  void SetFakerPackName(std::string name) { fakerPackName = std::move(name); }
  // The app's own package id (the login's realGamePackage, and the reported one when none is set).
  void SetRealPackName(std::string name) { realPackName = std::move(name); }
  void IsOpenLog(bool open) { isOpenLog = open; }
  void SetWaitOpenTriggerInterval(float seconds) { waitOpenTriggerInterval = seconds; }
  void SetLocalRedPacketConfig(RemoteConfig config) { localConfig = std::move(config); }
  void SetRemoteDefaultUrl(std::string pattern) { remoteConfigUrl = std::move(pattern); }

  // The buttons' handlers.
  void GetADHandler() { ShowWaitOpen(); }
  void GetCashHandler();
  void WaitOpenHandler();
  void CloseRedEnvelope();
  void OpenCashRecord();
  void OnSubInfoHandle();
  void CloseInfo();
  void CloseCashRecord();
  void CloseCashTips();
  void OpenCashTips();
  void ShowWaitOpen();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // State, by the names the feature is described with.
  bool isInit = false;
  std::string url;
  int playerId = 0;
  float playerMoney = 0;
  bool isHaveRedCash = false;
  int canGetCashLimit = 30;
  float successRedPacketInterval = 0;
  float failedRedPacketInterval = 0;
  float currRedPacketInterval = 0;
  float waitOpenTriggerInterval = 30;
  engine::LocalDateTime LastCashADTime;
  engine::LocalDateTime currRedTriggerTimer;
  engine::LocalDateTime lastQequestRedTime;
  engine::LocalDateTime lastReceiveRedTime;
  std::optional<CashRecord> lastCashRecord;
  bool isHaveSub = false;
  bool isHaveOneAnimHavePlay = false;
  RedPacketListener* redPacketListener = nullptr;
  std::function<void()> CheckRedPacketNewClose;
  std::string fakerPackName;
  std::string realPackName;
  bool isOpenLog = false;
  bool loginPending = false;
  bool isTestMode = false;
  std::optional<RemoteConfig> localConfig, remoteConfig;
  bool configLoaded = false;
  std::string remoteConfigUrl = "http://127.0.0.1:8400/korvex/redpacket/{0}.json";

  // The interface, found in Awake.
  engine::Node* RedEnvelope = nullptr;
  engine::Node* getAD = nullptr;
  engine::Node* getADIcon = nullptr;
  engine::Node* getCash = nullptr;
  engine::Text* cashNum = nullptr;
  engine::Node* mask = nullptr;
  engine::Node* waitOpen = nullptr;
  engine::Text* waitOpenDesc = nullptr;
  engine::Node* haveOpen = nullptr;
  engine::Text* currRedNum = nullptr;
  engine::Text* allRedNum = nullptr;
  engine::Node* cashRecordBtn = nullptr;
  engine::Node* haveOne = nullptr;
  engine::Node* cashTips = nullptr;
  engine::Node* cashTipsObj = nullptr;
  std::vector<engine::Text*> cashMaxNumTexts;
  engine::Text* getRedPacketTip1 = nullptr;
  engine::Text* getRedPacketTip2 = nullptr;
  engine::Node* fillInfo = nullptr;
  engine::InputField* nameInput = nullptr;
  engine::InputField* acountInput = nullptr;
  engine::InputField* phoneInput = nullptr;
  engine::Node* SubInfo = nullptr;
  engine::Text* acountText = nullptr;
  engine::Text* idText = nullptr;
  engine::Node* cashRecord = nullptr;
  engine::Text* recordID = nullptr;
  engine::Text* recordDate = nullptr;
  engine::Text* recordCashNum = nullptr;

 private:
  enum class Purpose { Background, UserAction, Withdrawal };

  // The part every form shares; false when Init already ran.
  bool InitCommon(RedPacketListener* listener, float successInterval, float failedInterval);
  engine::Task LoadRemoteConfig(std::string pattern);
  void UseAddresses(const std::optional<RemoteConfig>& config, const char* what);

  void SendLoginMsg();
  void RequestAD();
  void SendCashRecord();
  void SendCommand(std::string_view path, const std::string& json, Purpose purpose,
                   std::function<void(const net::SendOutcome&)> settled = {});
  void NetworkFailed(Purpose purpose);
  void Toast(const std::string& text);
  void Dispatch(const std::string& type, const std::string& payload);
  void OnLogin(const GCLogin& reply);
  void OnCashRecord(const GCCashRecord& reply);
  void ReceiveSubResult(std::string_view payload);
  // The balance part of a reply: a present balance is applied, a missing one leaves the stored one shown.
  void ApplyBalance(const std::optional<float>& balance);
  void ShowStoredMoney();
  void ShowMoneyTexts();
  void ShowHaveOpen(float moneyNum);
  void ShowHaveOneAnim();
  void RefreshState();
  void OpenAnim(engine::Node* panel);
  void CloseAnim(engine::Node* panel, std::function<void()> after = {});
  void HideMaskIfNoPanel();
  void PlayShake();
  void PauseShake();
  void BuildShake();
  engine::Button* Bind(const char* path, void (RedPacketManager::*handler)());
  bool PanelOpen() const;
  void Log(const std::string& line) const;
  static double SecondsSince(const engine::LocalDateTime& t);

  std::function<void(const std::string&)> toast_;
  std::map<std::string, ReplyHandler> msgHandleDic;
  engine::TweenHandle shake_;
  bool shakePlaying_ = false;
  double lastBackgroundToast_ = -1e18;
  engine::LocalDateTime subSentAt_;
  engine::LocalDateTime loginSentAt_;
  std::string submittedAccount_;
  std::unique_ptr<engine::HttpClient> configClient_;
};

}  // namespace korvex
