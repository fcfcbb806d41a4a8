/*
 * Runs the red packets: the panels, the server dialogue, the stored balance and the withdrawal
 * form. Awake binds the nodes, then one of the Init overloads picks a server address and logs in.
 * Commands leave through SendCommand; replies wait in the network manager's buffer until Update
 * takes one and Dispatch turns it into state. Handlers change that state first and then call
 * RefreshState, which derives the visible buttons from it. The flag isHaveRedCash links both
 * halves, deciding whether the game asks for a packet or offers the waiting one.
 */
#include "redpacket/red_packet_manager.hpp"

#include <charconv>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "net/device_info.hpp"
#include "net/main_thread_dispatcher.hpp"
#include "net/network_manager.hpp"
#include "util/text_format.hpp"

namespace korvex {

RedPacketManager* RedPacketManager::Instance = nullptr;

namespace {

engine::KeyValueStore& Store() {
  return engine::KeyValueStore::Default();
}

std::string Yuan(float amount) {
  return Format("{0}元", amount);
}

// Code points of a UTF-8 text.
size_t Length(std::string_view s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts once
  // at its lead byte: "元" is three bytes and adds 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string RedPacketManager::DeviceToken() {
  return Store().GetString(kDeviceTokenKey, "");
}

// The stored player id is the prefix: id 42 gives "42PlayerMoney", and before any login the key is
// plain "PlayerMoney". Storing a new id therefore switches to another balance.
std::string RedPacketManager::PlayerMoneyKey() {
  return Store().GetString(kPlayerIdKey, "") + "PlayerMoney";
}

// Negative when t lies ahead of the current time; callers that compare the result with a minimum
// wait then treat the wait as not over.
double RedPacketManager::SecondsSince(const engine::LocalDateTime& t) {
  return static_cast<double>(engine::Clock::Get().Now().Ticks() - t.Ticks()) /
         static_cast<double>(engine::LocalDateTime::kTicksPerSecond);
}

void RedPacketManager::Log(const std::string& line) const {
  if (isOpenLog) engine::Log::Info(line);
}

// Looks the button up under RedEnvelope, so that node must be set first. A button that is not
// found gets no listener and the others still work.
engine::Button* RedPacketManager::Bind(const char* path, void (RedPacketManager::*handler)()) {
  auto* button = engine::RequireChild<engine::Button>(RedEnvelope, path);
  if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
  return button;
}

void RedPacketManager::Awake() {
  // A second manager destroys its own node and returns before it binds anything, so the first one
  // keeps Instance and its panels.
  if (Instance && Instance != this) {
    node()->Destroy();
    return;
  }
  Instance = this;
  RedEnvelope = engine::RequireChild(node(), "RedEnvelope");
  if (!RedEnvelope) return;
  auto text = [this](const char* path) { return engine::RequireChild<engine::Text>(RedEnvelope, path); };
  auto find = [this](const char* path) { return engine::RequireChild(RedEnvelope, path); };

  Bind("getAD", &RedPacketManager::GetADHandler);
  Bind("getCash", &RedPacketManager::GetCashHandler);
  Bind("waitOpen/OpenButton", &RedPacketManager::WaitOpenHandler);
  Bind("waitOpen/CloseButton", &RedPacketManager::CloseRedEnvelope);
  Bind("haveOpen/CloseButton", &RedPacketManager::CloseRedEnvelope);
  Bind("haveOpen/RecordButton", &RedPacketManager::OpenCashRecord);
  Bind("fillInfo/SubmitButton", &RedPacketManager::OnSubInfoHandle);
  Bind("fillInfo/CloseButton", &RedPacketManager::CloseInfo);
  Bind("SubInfo/CloseButton", &RedPacketManager::CloseInfo);
  Bind("cashRecord/CloseButton", &RedPacketManager::CloseCashRecord);
  Bind("cashTips/Content/CloseButton", &RedPacketManager::CloseCashTips);
  Bind("haveOpen/GetCashButton", &RedPacketManager::OpenCashTips);
  DeviceInfo::Instance();

  getAD = find("getAD");
  getADIcon = find("getAD/Icon");
  getCash = find("getCash");
  cashNum = text("getCash/cashNum");
  mask = find("mask");
  waitOpen = find("waitOpen");
  waitOpenDesc = text("waitOpen/Desc");
  getRedPacketTip1 = text("waitOpen/Tip");
  haveOpen = find("haveOpen");
  currRedNum = text("haveOpen/currRedNum");
  allRedNum = text("haveOpen/allRedNum");
  getRedPacketTip2 = text("haveOpen/Tip");
  cashRecordBtn = find("haveOpen/RecordButton");
  haveOne = find("haveOne");
  cashTips = find("cashTips");
  // The tips are two nodes: cashTips is switched on and off as a whole, while only its first child
  // is scaled by the open and close animations.
  cashTipsObj = cashTips && cashTips->childCount() > 0 ? cashTips->child(0) : nullptr;
  // The order is fixed: SetMaxCashLimit writes a different sentence to index 0, 1 and 2. A missing
  // text would shift the ones after it, which is why that method insists on three entries.
  for (const char* path : {"haveOpen/LimitText", "fillInfo/LimitText", "cashTips/Content/LimitText"})
    if (auto* t = text(path)) cashMaxNumTexts.push_back(t);
  fillInfo = find("fillInfo");
  nameInput = engine::RequireChild<engine::InputField>(RedEnvelope, "fillInfo/nameInput");
  acountInput = engine::RequireChild<engine::InputField>(RedEnvelope, "fillInfo/acountInput");
  phoneInput = engine::RequireChild<engine::InputField>(RedEnvelope, "fillInfo/phoneInput");
  SubInfo = find("SubInfo");
  acountText = text("SubInfo/acountText");
  idText = text("SubInfo/idText");
  cashRecord = find("cashRecord");
  recordID = text("cashRecord/recordID");
  recordDate = text("cashRecord/recordDate");
  recordCashNum = text("cashRecord/recordCashNum");
  // What the server or the player wrote is shown as it is, never read as mark-up.
  for (engine::Text* t :
       {acountText, idText, recordID, recordDate, recordCashNum, cashNum, currRedNum, allRedNum})
    if (t) t->SetRichText(false);

  // Everything starts hidden whatever the template says; Init and RefreshState later bring on the
  // buttons that apply.
  for (engine::Node* n :
       {fillInfo, SubInfo, cashTips, haveOne, mask, waitOpen, haveOpen, getAD, getCash, cashRecord})
    if (n) n->SetActive(false);
  if (waitOpenDesc) waitOpenDesc->SetText(kNormalPacketText);
  // These steps need the nodes found above: the shake turns getADIcon and the stored balance goes
  // into cashNum. Hide comes last, so the whole interface stays off until Show is called.
  BuildShake();
  ShowStoredMoney();
  Hide();
}

void RedPacketManager::OnDestroy() {
  // The shake loops forever with auto-kill off, so it would not end by itself.
  shake_.Kill();
  // A duplicate destroyed by Awake also comes through here and must not clear the pointer to the
  // surviving manager.
  if (Instance == this) Instance = nullptr;
}

// One pass is seven turns of animTime each and a rest of 1 s. Yoyo plays every second pass
// backwards, so the rest at the end of one pass meets the rest at the start of the next and the
// icon stands still for 2 s there. The sequence is left paused, with shakePlaying_ in step.
void RedPacketManager::BuildShake() {
  if (!getADIcon) return;
  engine::Sequence s = engine::DOTween::Sequence();
  for (float angle : {-animEuler, animEuler / 2, -animEuler, animEuler / 2, -animEuler, animEuler / 2, -11.f})
    s.Append(engine::DOLocalRotateZ(getADIcon, angle, animTime));
  s.AppendInterval(1.f);
  s.SetLoops(-1, engine::LoopType::Yoyo).SetAutoKill(false).SetLink(this);
  shake_ = s;
  shake_.Pause();
  shakePlaying_ = false;
}

// RefreshState calls this on every refresh while a packet waits; the flag makes repeated calls
// harmless. Start and stop the shake only through this pair, or the flag no longer matches the
// sequence.
void RedPacketManager::PlayShake() {
  if (!shakePlaying_) shake_.Play();
  shakePlaying_ = true;
}

void RedPacketManager::PauseShake() {
  if (shakePlaying_) shake_.Pause();
  shakePlaying_ = false;
}

// The setup shared by the Init overloads. It takes effect once; false tells the caller that an
// earlier Init already won and that its own arguments were ignored.
bool RedPacketManager::InitCommon(RedPacketListener* listener, float successInterval, float failedInterval) {
  if (isInit) return false;
  successRedPacketInterval = successInterval;
  failedRedPacketInterval = failedInterval;
  // Until the login answers, queries wait the long interval, counted from now, so an offline game does
  // not ask at every other tap.
  currRedPacketInterval = failedInterval;
  LastCashADTime = engine::Clock::Get().Now();
  redPacketListener = listener;
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
  engine::Log::Info(std::string("MainThreadDispatcher: ") +
                    (dispatcher && dispatcher->node() ? dispatcher->node()->name() : std::string("none")));
  NetworkManager::Init();
  // Opens the gates in Update, SendCommand, CheckRedPacket and RefreshState. It has to be set
  // before the first login, because SendCommand refuses to send without it.
  isInit = true;
  AddListener(std::string(path::kCashTrigger),
              [this](std::string_view payload) { ReceiveSubResult(payload); });
  return true;
}

void RedPacketManager::Init(const std::vector<std::string>& redPacketUrl, RedPacketListener* listener,
                            float successInterval, float failedInterval) {
  // Tested before InitCommon so that an empty address list leaves isInit false: the manager stays
  // off and a later Init with addresses can still succeed.
  if (isInit) return;
  if (redPacketUrl.empty()) {
    engine::Log::Error("[RedPacketManager] no red-packet server address: the red packets stay off");
    Hide();
    return;
  }
  InitCommon(listener, successInterval, failedInterval);
  // One address is drawn at random and kept in url, on which SendCommand builds every request.
  url = redPacketUrl[engine::Random::Range(0, static_cast<int>(redPacketUrl.size()))];
  if (getCash) getCash->SetActive(true);
  SendLoginMsg();
}

void RedPacketManager::Init(const std::string& configUrl, RedPacketListener* listener, float successInterval,
                            float failedInterval) {
  if (!InitCommon(listener, successInterval, failedInterval)) return;
  StartCoroutine(LoadRemoteConfig(configUrl));
}

void RedPacketManager::Init(RedPacketListener* listener, bool testMode, float successInterval,
                            float failedInterval) {
  if (!InitCommon(listener, successInterval, failedInterval)) return;
  // Set before the coroutine starts, since LoadRemoteConfig builds the configuration address from
  // it.
  isTestMode = testMode;
  StartCoroutine(LoadRemoteConfig(remoteConfigUrl));
}

// Can run twice in a launch, first with the local configuration and later with the remote one.
// Each run draws an address and asks for a login; SendLoginMsg drops the second request while the
// first is still pending within its guard time. With no usable address the earlier url stays.
void RedPacketManager::UseAddresses(const std::optional<RemoteConfig>& config, const char* what) {
  Log(what + (config ? config->ToJson() : std::string("null")));
  if (!config || config->remoteUrl.empty()) {
    engine::Log::Error("[RedPacketManager] no red-packet server address in the configuration");
    return;
  }
  url = config->remoteUrl[engine::Random::Range(0, static_cast<int>(config->remoteUrl.size()))];
  // The login made with the local configuration may already have reported a packet; getAD then
  // stands in the same place and getCash must stay hidden.
  if (getCash && !isHaveRedCash) getCash->SetActive(true);
  SendLoginMsg();
}

namespace {
// Kept out of the coroutine: g++ 12 mishandles lambda captures of coroutine locals.
std::function<bool()> Finished(const std::shared_ptr<engine::HttpCall>& call) {
  // The condition holds the call weakly, so it does not keep the request alive. A call that is
  // already gone counts as finished, otherwise the wait would never end.
  return [weak = std::weak_ptr<engine::HttpCall>(call)] {
    auto c = weak.lock();
    return !c || c->done();
  };
}
}  // namespace

// Retries until a configuration has been read. The first failure falls back to the local addresses
// so that the game can log in meanwhile; a later success replaces them. The pattern is taken by
// value because the coroutine outlives the caller's string.
engine::Task RedPacketManager::LoadRemoteConfig(std::string pattern) {
  Log("开始Load远端配置");
  bool failureReported = false;
  if (!configClient_) configClient_ = std::make_unique<engine::HttpClient>();
  while (!configLoaded) {
    std::string address = pattern;
    const std::string version = isTestMode ? std::string("test/") + VERSION : std::string(VERSION);
    // Only the first placeholder is replaced, 3 being the length of "{0}". With VERSION V,
    // "a/{0}.json" becomes "a/V.json", or "a/test/V.json" in test mode; a pattern without a
    // placeholder is used unchanged.
    if (size_t at = address.find("{0}"); at != std::string::npos) address.replace(at, 3, version);
    Log("加载远端配置地址:" + address);
    engine::HttpRequest request;
    request.url = address;
    request.followRedirects = false;
    request.logFailure = false;
    request.timeoutMs = kTimeOut;
    // 1 << 20 is 1,048,576 bytes, the most that is accepted for the configuration body.
    request.maxBodyBytes = 1 << 20;
    auto call = std::make_shared<engine::HttpCall>(configClient_->Start(std::move(request)));
    co_await engine::WaitUntil(Finished(call));
    engine::HttpResponse r = call->Take();
    if (r.ok() && !r.body.empty()) {
      if (auto parsed = RemoteConfig::Parse(r.body)) {
        remoteConfig = std::move(parsed);
        configLoaded = true;
      } else {
        // An unreadable body leaves configLoaded false, so it is handled like a failed request:
        // fallback once, then another try.
        engine::Log::Warning("[RedPacketManager] the remote red-packet configuration could not be read");
      }
    }
    if (configLoaded) break;
    // The fallback runs once only; repeating it every 5 s would keep drawing new addresses and
    // asking for logins.
    if (!failureReported) {
      failureReported = true;
      UseAddresses(localConfig, "远端配置读取失败，默认本地配置");
    }
    co_await engine::WaitForSeconds(5);
    Log("继续尝试加载远端配置");
  }
  UseAddresses(remoteConfig, "远端配置读取成功");
}

void RedPacketManager::Show() {
  if (RedEnvelope) RedEnvelope->SetActive(true);
}

void RedPacketManager::Hide() {
  if (RedEnvelope) RedEnvelope->SetActive(false);
}

void RedPacketManager::SetMaxCashLimit(int num) {
  // Stored even when the texts are missing, because the limit also decides which panel
  // OpenCashTips opens, the amount a withdrawal asks for and the newcomer text.
  canGetCashLimit = num;
  if (cashMaxNumTexts.size() < 3) {
    engine::Log::Error("[RedPacketManager] the limit texts of the interface template are not bound");
    return;
  }
  cashMaxNumTexts[0]->SetText(Format("满{0}元可以提现", num));
  cashMaxNumTexts[1]->SetText(Format("提现金额：{0}元", num));
  cashMaxNumTexts[2]->SetText(Format("红包金额达到{0}.00元方可提现", num));
}

void RedPacketManager::SetGetRedPacketTips(const std::string& desc) {
  if (!getRedPacketTip1) {
    engine::Log::Error("[RedPacketManager] the hint text of the interface template is not bound");
    return;
  }
  getRedPacketTip1->SetText(desc);
  if (getRedPacketTip2) getRedPacketTip2->SetText(desc);
}

// getAD and getCash take turns in one place, RefreshState showing one or the other, so both are
// moved together.
void RedPacketManager::SetRedPos(float pos_x, float pos_y, float pos_z) {
  for (engine::Node* n : {getAD, getCash})
    if (n) n->SetWorldPosition({pos_x, pos_y, pos_z});
}

std::string RedPacketManager::GetFakerPackName() {
  // The first call fixes the name: a preset fakerPackName, else realPackName, else the platform's
  // package id. Changing realPackName afterwards does not alter it.
  if (fakerPackName.empty())
    fakerPackName = realPackName.empty() ? engine::Platform::PackageId() : realPackName;
  return fakerPackName;
}

void RedPacketManager::AddListener(const std::string& msgPath, ReplyHandler action) {
  // One handler per path: a new one replaces the old. Dispatch consults this table for
  // kCashTrigger alone, where InitCommon puts ReceiveSubResult; replacing that entry also takes
  // away the release of the withdrawal lock on a reply.
  msgHandleDic[msgPath] = std::move(action);
}

void RedPacketManager::RemoveListener(const std::string& msgPath) {
  msgHandleDic.erase(msgPath);
}

// ---- sending -------------------------------------------------------------------------------------

void RedPacketManager::SendLoginMsg() {
  // One login at a time: the next command waits for this one's answer instead of sending another.
  if (loginPending && SecondsSince(loginSentAt_) < kRequestGuardSeconds) return;
  const DeviceInfo& info = DeviceInfo::Instance();
  CGLogin login;
  login.device = info.Device;
  login.deviceidfa = info.DeviceIdfa;
  login.appversion = info.AppVersion;
  login.deviceudid = NetworkManager::GetUDID();
  login.gamePackage = GetFakerPackName();
  login.realGamePackage = realPackName.empty() ? engine::Platform::PackageId() : realPackName;
  // Marked as pending before sending, so commands issued right after find it and add no second
  // login. The start time bounds the wait: once kRequestGuardSeconds have passed, a login that got
  // no answer no longer blocks a new one.
  loginPending = true;
  loginSentAt_ = engine::Clock::Get().Now();
  SendCommand(path::kLogin, login.ToJson(), Purpose::Background, [this](const net::SendOutcome& outcome) {
    if (!outcome.ok()) loginPending = false;  // a reply clears it when it is read
  });
}

void RedPacketManager::RequestAD() {
  SendCommand(path::kLookAd, CGLookAd{}.ToJson(), Purpose::Background);
}

void RedPacketManager::SendCashRecord() {
  SendCommand(path::kCashRecord, "{}", Purpose::Background);
}

void RedPacketManager::SendCommand(std::string_view path, const std::string& json, Purpose purpose,
                                   std::function<void(const net::SendOutcome&)> settled) {
  if (!isInit) {
    engine::Log::Warningf("[RedPacketManager] {} before Init: not sent", path);
    return;
  }
  // No player id yet means no login has succeeded, so one is started first. The command itself
  // does not wait for the answer. The login path is exempt, or a login would ask for another
  // login.
  if (playerId == 0 && path != path::kLogin) SendLoginMsg();
  Log("向服务器发送" + std::string(path));
  net::SendOptions options;
  options.personalData = purpose == Purpose::Withdrawal;
  // The request can finish after this component is gone; the life token is tested before anything
  // touches this.
  options.done = [life = LifeToken(), this, purpose,
                  settled = std::move(settled)](const net::SendOutcome& o) {
    if (life.expired()) return;
    // Only a Failure outcome raises the network message, while settled hears of every outcome and
    // decides for itself.
    if (o.kind == net::SendOutcome::Kind::Failure) NetworkFailed(purpose);
    if (settled) settled(o);
  };
  // The slash is added here, so url must not end in one: "U" and "P" give "U/P".
  NetworkManager::SendMessage(url + "/" + std::string(path), std::string(path), json, kTimeOut,
                              std::move(options));
}

void RedPacketManager::NetworkFailed(Purpose purpose) {
  // Failures of background commands share one toast per kBackgroundToastSeconds; those of a user
  // action or a withdrawal are always shown. A suppressed toast does not move the time, so the
  // pause counts from the last one shown.
  if (purpose == Purpose::Background) {
    const double now = engine::Clock::Get().RealtimeSeconds();
    if (now - lastBackgroundToast_ < kBackgroundToastSeconds) return;
    lastBackgroundToast_ = now;
  }
  Toast(kNetworkFailText);
}

void RedPacketManager::Toast(const std::string& text) {
  if (toast_)
    toast_(text);
  else
    engine::Log::Warningf("[RedPacketManager] no toast for \"{}\"", text);
}

// ---- replies -------------------------------------------------------------------------------------

void RedPacketManager::Update() {
  if (!isInit) return;
  // Last resort for the withdrawal lock when neither a reply nor an outcome released it. It stands
  // before the buffer test so that it works even when no message ever arrives.
  if (isHaveSub && SecondsSince(subSentAt_) >= kRequestGuardSeconds) {
    engine::Log::Warning("[RedPacketManager] the withdrawal request was never settled: submit is open again");
    isHaveSub = false;
  }
  if (!NetworkManager::HasBufferedMessage()) return;
  // One message per update: three buffered replies take three updates, in the order the buffer
  // gives them.
  std::optional<net::Message> message = NetworkManager::GetBufferedMessage();
  if (!message) return;
  Dispatch(message->Type, std::string(message->Payload.begin(), message->Payload.end()));
}

void RedPacketManager::Dispatch(const std::string& type, const std::string& payload) {
  Log("收到服务器消息" + type);
  // The login reply carries the device token and the withdrawal reply belongs to a person: neither
  // goes to the log.
  if (type != path::kLogin && type != path::kCashTrigger) Log("收到服务器消息" + payload);
  auto unreadable = [&type] {
    engine::Log::Warningf("[RedPacketManager] a {} reply that is no JSON object was dropped", type);
  };
  if (type == path::kLogin) {
    // Cleared before parsing, so even an unreadable reply lets the next command start a new login.
    loginPending = false;
    auto reply = GCLogin::Parse(payload);
    if (!reply) return unreadable();
    OnLogin(*reply);
  } else if (type == path::kLookAd) {
    auto reply = GCLookAd::Parse(payload);
    if (!reply) return unreadable();
    // The answer also sets the pace: while a packet waits, CheckRedPacket only reminds the player;
    // without one, it asks again after the interval chosen here.
    isHaveRedCash = reply->hasRedPacket;
    if (isHaveRedCash) {
      currRedPacketInterval = successRedPacketInterval;
      ShowHaveOneAnim();
    } else {
      currRedPacketInterval = failedRedPacketInterval;
    }
  } else if (type == path::kCash) {
    auto reply = GCCash::Parse(payload);
    // Stamped before the parse check: an unreadable reply still counts as an answer, so the next
    // tap goes through the listener again instead of resending.
    lastReceiveRedTime = engine::Clock::Get().Now();
    if (!reply) return unreadable();
    isHaveRedCash = reply->hasRedPacket;
    ApplyBalance(reply->sumCash);  // the panel shows the balance with this packet in it
    ShowHaveOpen(reply->redMoney);
  } else if (type == path::kCashTrigger) {
    auto it = msgHandleDic.find(type);
    if (it != msgHandleDic.end()) it->second(payload);
  } else if (type == path::kCashRecord) {
    auto reply = GCCashRecord::Parse(payload);
    if (!reply) return unreadable();
    OnCashRecord(*reply);
  }
}

void RedPacketManager::OnLogin(const GCLogin& reply) {
  playerId = reply.id;
  isHaveRedCash = reply.hasRedPacket;
  currRedPacketInterval = failedRedPacketInterval;
  Log("用户ID:" + std::to_string(reply.id));
  // The id first: the balance is kept under the key that carries it.
  if (reply.id != 0) Store().SetString(kPlayerIdKey, std::to_string(reply.id));
  // An empty token keeps the stored one instead of erasing it.
  if (!reply.token.empty()) Store().SetString(kDeviceTokenKey, reply.token);
  ApplyBalance(reply.sumCash);
  // Skipped for id 0: SendCommand would answer a missing id with another login, and a server that
  // keeps returning 0 would cause an endless round of logins.
  if (reply.id != 0) SendCashRecord();
  RefreshState();
  // Called last, so the listener finds the id, the balance and the buttons already up to date.
  if (redPacketListener) redPacketListener->onInitSuccess(reply);
}

void RedPacketManager::OnCashRecord(const GCCashRecord& reply) {
  if (reply.uuid.empty()) return;  // no withdrawal on record
  CashRecord record;
  record.cashDate = RecordDate(reply.createTime);
  record.cashNum = reply.cashNum;
  record.cashID = OrderNumber(reply.uuid, playerId);
  // A reply with an empty uuid has returned above, so it never erases a record already held. Once
  // this is set, RefreshState shows the record button.
  lastCashRecord = std::move(record);
  RefreshState();
}

// ---- balance -------------------------------------------------------------------------------------

void RedPacketManager::ApplyBalance(const std::optional<float>& balance) {
  // The balance is optional in a reply. When it is absent the stored one is shown again, not 0.
  if (balance)
    SetPlayerMoney(*balance);
  else
    ShowStoredMoney();
}

void RedPacketManager::ShowStoredMoney() {
  playerMoney = Store().GetFloat(PlayerMoneyKey(), 0.f);
  if (cashNum) cashNum->SetText(Yuan(playerMoney));
}

void RedPacketManager::SetPlayerMoney(float num) {
  // Written as a negated comparison so that NaN is refused along with negative numbers; a test for
  // num < 0 would let NaN into the store.
  if (!(num >= 0)) {
    engine::Log::Warning("[RedPacketManager] a negative balance was ignored");
    ShowStoredMoney();
    return;
  }
  playerMoney = num;
  Store().SetFloat(PlayerMoneyKey(), num);
  if (cashNum) cashNum->SetText(Yuan(num));
}

float RedPacketManager::GetPlayerMoney() const {
  return Store().GetFloat(PlayerMoneyKey(), 0.f);
}

int64_t RedPacketManager::GetPlayerId() const {
  const std::string stored = Store().GetString(kPlayerIdKey, "");
  int64_t id = 0;
  auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), id);
  // The whole string must be a number that fits: "42" gives 42, while an empty text, "42x" or an
  // overflowing value falls back to the id held in memory.
  if (stored.empty() || ec != std::errc() || end != stored.data() + stored.size()) return playerId;
  return id;
}

void RedPacketManager::ShowMoneyTexts() {
  if (allRedNum) allRedNum->SetText("余额：" + Yuan(playerMoney));
  if (cashNum) cashNum->SetText(Yuan(playerMoney));
}

// ---- packets -------------------------------------------------------------------------------------

void RedPacketManager::CheckRedPacket() {
  if (!isInit) return;
  Log("CheckRedEnvelope");
  // A packet is already waiting, so the server is not asked; the reminder animation plays at most
  // once per waitOpenTriggerInterval.
  if (isHaveRedCash) {
    if (SecondsSince(currRedTriggerTimer) > waitOpenTriggerInterval) {
      ShowHaveOneAnim();
      currRedTriggerTimer = engine::Clock::Get().Now();
    }
    return;
  }
  if (SecondsSince(LastCashADTime) < currRedPacketInterval) return;
  // Stamped when asking, not when answered, so further calls during the round trip send nothing.
  // The reminder interval starts over as well.
  currRedTriggerTimer = LastCashADTime = engine::Clock::Get().Now();
  RequestAD();
}

// Returns false when there is no packet to show. The action is then neither kept nor run, and the
// caller has to carry on by itself. On true it runs when CloseRedEnvelope is called.
bool RedPacketManager::CheckRedPacketNew(std::function<void()> action) {
  if (!isInit) return false;
  Log("CheckRedEnvelope");
  if (!isHaveRedCash) return false;
  if (CheckRedPacketNewClose) {
    // A continuation is already waiting for these panels: keep both, in order.
    action = [first = std::move(CheckRedPacketNewClose), second = std::move(action)] {
      first();
      if (second) second();
    };
  }
  CheckRedPacketNewClose = std::move(action);
  ShowWaitOpen();
  return true;
}

void RedPacketManager::ShowWaitOpen() {
  // The newcomer text needs both conditions: a limit of 100 or more and no first-open key in the
  // store. With a limit of 99 the normal text is shown.
  const bool newcomer = canGetCashLimit >= 100 && !Store().HasKey(kFirstRedOpenKey);
  if (waitOpenDesc) waitOpenDesc->SetText(newcomer ? kNewcomerPacketText : kNormalPacketText);
  if (mask) mask->SetActive(true);
  OpenAnim(waitOpen);
  if (haveOpen) haveOpen->SetActive(false);
  PlayShake();
  RefreshState();
}

void RedPacketManager::WaitOpenHandler() {
  // A request at 10:05 with the last reply at 10:01 is still open, so the tap resends it without
  // calling onOpen a second time.
  if (lastQequestRedTime > lastReceiveRedTime) {
    OpenRedPacket();  // the earlier open is unanswered: ask again
    return;
  }
  if (redPacketListener) redPacketListener->onOpen();
}

void RedPacketManager::OpenRedPacket() {
  SendCommand(path::kCash, "{}", Purpose::UserAction);
  // Not taken back when the send fails, so the next tap on the button repeats the request
  // directly.
  lastQequestRedTime = engine::Clock::Get().Now();
}

void RedPacketManager::ShowHaveOpen(float moneyNum) {
  // Stops the shake for the packet just opened; RefreshState at the end starts it again if the
  // reply announced another one.
  PauseShake();
  if (mask) mask->SetActive(true);
  // Closed without a follow-up step, because the mask has to stay up for the panel opening next.
  if (waitOpen && waitOpen->activeSelf()) CloseAnim(waitOpen);
  OpenAnim(haveOpen);
  if (currRedNum) {
    currRedNum->SetText(Yuan(moneyNum));
    currRedNum->node()->SetActive(true);
  }
  if (allRedNum) {
    allRedNum->SetText("余额：" + Yuan(playerMoney));
    allRedNum->node()->SetAnchoredPosition({0, 280});
  }
  RefreshState();
}

void RedPacketManager::GetCashHandler() {
  if (mask) mask->SetActive(true);
  OpenAnim(haveOpen);
  // The same panel serves as a plain balance view: the amount of a single packet is hidden and the
  // balance sits at 200 instead of 280.
  if (currRedNum) currRedNum->node()->SetActive(false);
  if (allRedNum) {
    allRedNum->SetText("余额：" + Yuan(playerMoney));
    allRedNum->node()->SetAnchoredPosition({0, 200});
  }
}

void RedPacketManager::ShowHaveOneAnim() {
  // Only one flight at a time; restarting would reset the position and scale under a running
  // sequence.
  if (isHaveOneAnimHavePlay || !haveOne) return;
  isHaveOneAnimHavePlay = true;
  haveOne->SetAnchoredPosition({0, 452});
  haveOne->SetLocalScale({1, 1, 1});
  // Flies to the getAD button, or shrinks on the spot when that node is missing. The fallback
  // reads the position after the reset above.
  const engine::Vec3 target = getAD ? getAD->worldPosition() : haveOne->worldPosition();
  engine::Sequence s = engine::DOTween::Sequence();
  // Slides from 452 to 252 in 0.5 s, rests 0.5 s, then shrinks to 0.3 while moving, as Join runs
  // both together: 1.5 s in all.
  s.Append(engine::DOAnchorPosY(haveOne, 452 - 200, 0.5f));
  s.AppendInterval(0.5f);
  s.Append(engine::DOScale(haveOne, 0.3f, 0.5f));
  s.Join(engine::DOMove(haveOne, target, 0.5f));
  s.OnComplete([this] {
    // Hidden first, then the flag is released, so that the next reminder can start from a clean
    // position.
    haveOne->SetActive(false);
    HideMaskIfNoPanel();
    PlayShake();
    isHaveOneAnimHavePlay = false;
    RefreshState();
  });
  s.SetLink(this);
  haveOne->SetActive(true);
}

// ---- withdrawal ----------------------------------------------------------------------------------

void RedPacketManager::OpenCashTips() {
  // The tips promise a withdrawal once the balance reaches the limit: reaching it opens the form.
  if (playerMoney >= static_cast<float>(canGetCashLimit)) {
    OpenAnim(fillInfo);
  } else if (cashTips) {
    cashTips->SetActive(true);
    // The container is switched on first, since a child of an inactive node would not be visible.
    OpenAnim(cashTipsObj);
  }
}

void RedPacketManager::OnSubInfoHandle() {
  if (isHaveSub || !nameInput || !acountInput || !phoneInput) return;
  const std::string name = nameInput->text(), account = acountInput->text(), phone = phoneInput->text();
  // The checks stop at the first problem, so the player sees one message per tap.
  if (name.empty()) return Toast(kNoNameText);
  if (account.empty()) return Toast(kNoAccountText);
  if (phone.empty()) return Toast(kNoPhoneText);
  if (Length(phone) != 11) return Toast(kBadPhoneText);
  // The lock and its start time are set before sending, so an outcome reported during SendCommand
  // can already release the lock and Update has a time to count from.
  isHaveSub = true;
  subSentAt_ = engine::Clock::Get().Now();
  // Kept apart from the input field, whose text may change before the reply shows the account.
  submittedAccount_ = account;
  CGCashTrigger request;
  // Asks for the limit, not the whole balance: with a limit of 100 and a balance of 130 the
  // request is for 100.
  request.cashNum = static_cast<float>(canGetCashLimit);
  request.aliPayAccount = account;
  request.phoneNumber = phone;
  request.realName = name;
  // The lock is this request's: its reply (read in ReceiveSubResult), its failure or an answer without
  // a reply releases it, and nothing else does.
  SendCommand(path::kCashTrigger, request.ToJson(), Purpose::Withdrawal, [this](const net::SendOutcome& o) {
    if (!o.ok()) isHaveSub = false;
  });
}

void RedPacketManager::ReceiveSubResult(std::string_view payload) {
  // Released before parsing, so the form can be used again even after an unreadable reply.
  isHaveSub = false;
  auto reply = GCCashTrigger::Parse(payload);
  if (!reply) {
    engine::Log::Warning("[RedPacketManager] a withdrawal reply that is no JSON object was dropped");
    Toast(kNetworkFailText);
    return;
  }
  ApplyBalance(reply->surplusCash);  // the texts below show the balance after the withdrawal
  if (reply->isCash) {
    OpenAnim(SubInfo);
    if (acountText) acountText->SetText(submittedAccount_ + "（已绑定）");
    if (idText) idText->SetText(OrderNumber(reply->uuid, playerId));
  } else if (!reply->TIP.empty()) {
    Toast(reply->TIP);
  }
  RefreshState();
  // ApplyBalance refreshes only cashNum; this also brings the balance on the haveOpen panel up to
  // date.
  ShowMoneyTexts();
  // Fetches the record anew, so a withdrawal just made can appear behind the record button.
  SendCashRecord();
}

// ---- record and closing --------------------------------------------------------------------------

void RedPacketManager::OpenCashRecord() {
  if (!lastCashRecord) return;
  OpenAnim(cashRecord);
  if (recordID) recordID->SetText("订单号:" + lastCashRecord->cashID);
  if (recordDate) recordDate->SetText("日期:" + lastCashRecord->cashDate);
  if (recordCashNum) recordCashNum->SetText(Format("金额:{0}元", lastCashRecord->cashNum));
}

void RedPacketManager::CloseRedEnvelope() {
  if (CheckRedPacketNewClose) {
    // Taken out and cleared before the call: a continuation that registers a new one through
    // CheckRedPacketNew would otherwise have it wiped. It runs before the panels start to close.
    auto close = std::move(CheckRedPacketNewClose);
    CheckRedPacketNewClose = nullptr;
    close();
  }
  for (engine::Node* panel : {haveOpen, waitOpen})
    if (panel && panel->activeSelf()) CloseAnim(panel, [this] { HideMaskIfNoPanel(); });
  RefreshState();
}

void RedPacketManager::CloseInfo() {
  // One handler serves the close buttons of both the form and the result panel, and it also closes
  // the record if that is open.
  if (fillInfo && fillInfo->activeSelf()) CloseAnim(fillInfo);
  if (SubInfo && SubInfo->activeSelf()) CloseAnim(SubInfo);
  if (cashRecord && cashRecord->activeSelf()) CloseCashRecord();
}

void RedPacketManager::CloseCashTips() {
  // The container stays on until its content has shrunk; switching it off at once would cut the
  // animation short.
  CloseAnim(cashTipsObj, [this] {
    if (cashTips) cashTips->SetActive(false);
  });
}

void RedPacketManager::CloseCashRecord() {
  CloseAnim(cashRecord);
}

void RedPacketManager::RefreshState() {
  // Before Init the buttons stay hidden as Awake left them.
  if (!isInit) return;
  if (getAD) getAD->SetActive(isHaveRedCash);
  if (getCash) getCash->SetActive(!isHaveRedCash);
  // Only starts the shake; stopping it is left to ShowHaveOpen.
  if (isHaveRedCash) PlayShake();
  if (cashRecordBtn) cashRecordBtn->SetActive(lastCashRecord.has_value());
}

bool RedPacketManager::PanelOpen() const {
  // The flying haveOne hint is not counted as a panel, so it does not hold the mask.
  for (engine::Node* n : {waitOpen, haveOpen, cashTips, fillInfo, SubInfo, cashRecord})
    if (n && n->activeSelf()) return true;
  return false;
}

void RedPacketManager::HideMaskIfNoPanel() {
  if (mask && !PanelOpen()) mask->SetActive(false);
}

void RedPacketManager::OpenAnim(engine::Node* panel) {
  if (!panel) return;
  // Drops a close still running on this panel, whose completion would hide it again. The scale is
  // then set anew, because a finished close leaves it at 0.1.
  engine::DOTween::Kill(panel);
  panel->SetActive(true);
  panel->SetLocalScale({0.5f, 0.5f, 1});
  engine::DOScale(panel, 1.f, 0.5f).SetEase(engine::Ease::OutBack).SetLink(this);
}

// The panel is made inactive before the follow-up step runs, so HideMaskIfNoPanel no longer counts
// it. With a null panel the follow-up step is not run.
void RedPacketManager::CloseAnim(engine::Node* panel, std::function<void()> after) {
  if (!panel) return;
  engine::DOTween::Kill(panel);
  panel->SetLocalScale({1, 1, 1});
  engine::DOScale(panel, 0.1f, 0.2f)
      .SetEase(engine::Ease::InBack)
      .OnComplete([panel, after = std::move(after)] {
        panel->SetActive(false);
        if (after) after();
      })
      .SetLink(this);
}

}  // namespace korvex
