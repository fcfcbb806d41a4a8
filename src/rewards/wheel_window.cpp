/*
 * Runs a draw as a chain of callbacks: OnTurnWheelHandle starts the video, its callback makes
 * requestId and calls Send, the server's message reaches StartWheel through the handler Client
 * registers, and Settled hears how the request ended. StartWheel fixes lastResult and finalAngle,
 * Update eases the wheel towards that angle, and FinishSpin stops it and pays through GetReward
 * and GrantSlot. Hiding, closing and a new draw also end a running spin through FinishSpin.
 * isStart, granted_ and the stored kPendingKey must change together, since they keep a draw from
 * being paid twice or forgotten.
 */
#include "rewards/wheel_window.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "gameserver/game_net_work_manager.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "rewards/reward_needs.hpp"
#include "rewards/wheel_data.hpp"
#include "util/text_format.hpp"
#include "windows/ui_manager.hpp"

namespace {

// Also the modulus of the angle arithmetic, so rotateEulers must have as many entries.
constexpr int kSlots = 8;

// Without a Main the count is 0, and a press then only shows the no-spins toast.
int WheelCount() {
  return Main::instance ? Main::instance->wheelCount : 0;
}

}  // namespace

void WheelWindow::Awake() {
  WindowBase::Awake();
  Wheel = engine::RequireChild(this, "WindowContent/Wheel");
  SpinButton = engine::RequireChild<engine::Button>(this, "WindowContent/SpinButton");
  CloseButton = engine::RequireChild<engine::Button>(this, "WindowContent/CloseButton");
  countText = engine::RequireChild<engine::Text>(this, "WindowContent/countText");
}

void WheelWindow::OnInit() {
  Client();
  // Child order is slot order: faces, rotateEulers and GrantSlot share the same index. Clearing
  // first keeps a repeated call from doubling the list.
  slots.clear();
  if (Wheel)
    for (const auto& child : Wheel->children())
      if (auto* slot = child->GetComponent<WheelData>()) slots.push_back(slot);
  if (slots.size() != kSlots)
    engine::Log::Errorf("[WheelWindow] the wheel has {} slots, not {}", slots.size(), kSlots);
  struct Face {
    std::string label;
    const std::string* sprite;
  };
  // From slot 3 on, these labels must agree with what GrantSlot pays: slot 5 shows 30 and grants
  // 30.
  const Face faces[kSlots] = {
      {Format("{0}元", 5), &redEnvolpeSprite},
      {Format("{0}元", 0.5), &redEnvolpeSprite},
      {Format("{0}元", 20), &redEnvolpeSprite},
      {"10", &goldSprite},
      {"15", &moneySprite},
      {"30", &moneysSprite},
      {"<size=40>提示x1</size>", &bombSprite},
      {"<size=40>提示x2</size>", &bombSprite},
  };
  // Both bounds are needed, as the wheel may hold fewer or more slots than there are faces.
  for (size_t i = 0; i < slots.size() && i < kSlots; ++i) {
    if (slots[i]->rewardDesc) slots[i]->rewardDesc->SetText(faces[i].label);
    if (slots[i]->rewardIcon && !faces[i].sprite->empty()) slots[i]->rewardIcon->SetSprite(*faces[i].sprite);
  }
  if (SpinButton) SpinButton->onClick.AddListener([this] { OnTurnWheelHandle(); });
  if (CloseButton) CloseButton->onClick.AddListener([this] { OnClose(); });
  RefreshWheelCount();
}

// Returns the client, or null, and registers StartWheel once per client: registeredWith_ expires
// with the client's life token, so a new client gets its own handler while repeated calls do not
// add a second one, which would start each draw twice.
GameNet::GameNetWorkManager* WheelWindow::Client() {
  GameNet::GameNetWorkManager* client = GameNet::GameNetWorkManager::Instance();
  if (!client) return nullptr;
  if (registeredWith_.expired()) {
    registeredWith_ = client->LifeToken();
    std::weak_ptr<void> life = LifeToken();
    client->handler().AddHandler(std::string(GameNet::GCData_Turntable_Trigger_v2::kName),
                                 [this, life](const GameNet::GCData& data) {
                                   if (!life.expired()) StartWheel(data);
                                 });
  }
  return client;
}

void WheelWindow::RefreshWheelCount() {
  if (countText) countText->SetText(Format("剩余次数:{0}/5", WheelCount()));
}

float WheelWindow::WheelAngle() const {
  return Wheel ? Wheel->localEulerAngles().z : 0.f;
}

void WheelWindow::SetAngle(float angle) {
  if (Wheel) Wheel->SetLocalEulerAngles({0, 0, angle});
}

void WheelWindow::OnShow() {
  visible_ = true;
  RefreshWheelCount();
  // The wheel rests where its last spin stopped, the slot won under the pointer.
  if (lastResult >= 0) SetAngle(startAngle);
  // With no result set, GetReward pays nothing until StartWheel names a slot.
  lastResult = -1;
  isStart = false;
}

void WheelWindow::OnHide() {
  visible_ = false;
  // However the window is hidden, a spin running is granted now: a hidden wheel does not turn on.
  if (isStart) FinishSpin();
}

// waitingReply_ has no time limit and is cleared in Settled; the lockedUntil_ part lapses by
// itself, which frees the button when no video was ready and the callback never runs.
bool WheelWindow::Locked() const {
  return isStart || waitingReply_ || engine::Time::time() < lockedUntil_;
}

void WheelWindow::OnTurnWheelHandle() {
  if (Locked()) return;
  if (WheelCount() <= 0) {
    RewardNeeds::Get().ShowTips(kNoSpinsTips);
    return;
  }
  // A video already watched for a draw that never came: ask again, no new video.
  if (!requestId.empty()) {
    Send();
    return;
  }
  lockedUntil_ = engine::Time::time() + kWaitSeconds;
  // The video can close after the window is destroyed; the weak token is tested before the
  // callback touches any member.
  std::weak_ptr<void> life = LifeToken();
  RewardNeeds::Get().ShowRewardVideo(kVideoKey, [this, life] {
    if (life.expired()) return;
    if (!requestId.empty()) return;  // a draw is already paid for and asked
    requestId = NewRequestId();
    Send();
  });
}

// Builds 32 lower-case hex digits, one random pick each.
std::string WheelWindow::NewRequestId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[engine::Random::Range(0, 16)];
  return id;
}

void WheelWindow::Send() {
  GameNet::GameNetWorkManager* client = Client();
  if (!client) {
    engine::Log::Warning("[WheelWindow] no game server client for the draw");
    RewardNeeds::Get().ShowTips(kNetworkTips);
    // The lock is lifted but requestId stays set, so the next press retries the same draw.
    lockedUntil_ = -1;
    return;
  }
  GameNet::CGData_Turntable_Trigger_v2 request;
  request.requestId = requestId;
  // Set before SendMessage, so that a Settled call arriving during the send would not be
  // overwritten.
  waitingReply_ = true;
  lockedUntil_ = engine::Time::time() + kWaitSeconds;
  std::weak_ptr<void> life = LifeToken();
  client->SendMessage(request, [this, life](GameNet::RequestEnd end) {
    if (!life.expired()) Settled(end);
  });
}

void WheelWindow::Settled(GameNet::RequestEnd end) {
  const bool wasWaiting = waitingReply_;
  waitingReply_ = false;
  lockedUntil_ = -1;
  switch (end) {
    case GameNet::RequestEnd::Handled:
      break;
    case GameNet::RequestEnd::Notice:
      // The server said why there is no draw (the toast showed it): the video bought nothing to retry.
      requestId.clear();
      break;
    case GameNet::RequestEnd::Unreadable:
    case GameNet::RequestEnd::NoReply:
    case GameNet::RequestEnd::Failed:
      // The watched video stays paid for: the next press asks again under the same id.
      if (wasWaiting) RewardNeeds::Get().ShowTips(kNetworkTips);
      break;
  }
}

// Areas count from 1 and slots from 0: area 2 gives slot 1, and areas above 8 are held at slot 7.
int WheelWindow::SlotOfArea(int areaID) {
  if (areaID < 1) return -1;
  int slot = std::min(areaID - 1, kSlots - 1);
  // The 5元 and 20元 slots are never a stop: the wheel gives two hint props there.
  if (slot == 0 || slot == 2) slot = 7;
  return slot;
}

int WheelWindow::SlotUnderPointer(float angle) {
  // Slot i sits at -45 i degrees on the wheel; turned by `angle` it is at the top when angle + (-45 i)
  // is a whole number of turns.
  const long turns = std::lround(angle / 45.0);
  return static_cast<int>(((turns % kSlots) + kSlots) % kSlots);
}

void WheelWindow::StartWheel(const GameNet::GCData& data) {
  const auto* reply = dynamic_cast<const GameNet::GCData_Turntable_Trigger_v2*>(&data);
  if (!reply) return;
  const int slot = SlotOfArea(reply->areaID);
  // Refused before any state changes, so requestId is kept and the next press asks again under it.
  if (slot < 0) {
    engine::Log::Warningf("[WheelWindow] the server's draw has no slot (areaID {}): refused", reply->areaID);
    RewardNeeds::Get().ShowTips(kBadDrawTips);
    return;
  }
  gcTurnTable = *reply;
  requestId.clear();
  // A spin still running is granted before the new one replaces it.
  if (isStart) FinishSpin();
  if (Main::instance) Main::instance->wheelCount = reply->surplusTurntableNum;
  RewardNeeds::Get().SetPlayerMoney(reply->sumCash);
  lastResult = slot;
  granted_ = false;
  // Must come after the earlier spin's FinishSpin, which deletes this same key, and before the
  // turn, so that an interrupted spin can still be paid.
  engine::KeyValueStore::Default().SetInt(kPendingKey, slot);
  // Slot 3 gives -1080 + 135 = -945. Final angles lie between -1080 and -765 while startAngle
  // stays above -360, so the wheel turns the same way on each spin.
  finalAngle = -1080.f - rotateEulers[static_cast<size_t>(slot)];
  engine::Log::Info(Format("finalAngle:{0}", finalAngle));
  RefreshWheelCount();
  if (!visible_ || !node()->activeInHierarchy()) {
    // Nobody watches the wheel: the draw is granted now, and the wheel rests on it.
    isStart = true;
    FinishSpin();
    return;
  }
  isStart = true;
  rotateTimer = 0;
  // Already above interval, so the first Update moves the wheel without waiting.
  intervalTimer = 0.2f;
}

// Time adds up on every frame, but the wheel moves only once more than interval has passed: at 60
// frames a second that is every second frame. The position comes from rotateTimer, so skipped
// frames do not slow the spin.
void WheelWindow::Update() {
  if (!isStart) return;
  const float dt = engine::Time::deltaTime();
  rotateTimer += dt;
  intervalTimer += dt;
  if (intervalTimer <= interval) return;
  intervalTimer = 0;
  if (rotateTimer <= maxLerpRoateTime) {
    const float a = rotateTimer / maxLerpRoateTime;
    // Equals 6a^5 - 15a^4 + 10a^3, which starts and ends with zero speed; halfway, a = 0.5 gives
    // 0.125 * 4 = 0.5.
    const float e = a * a * a * (10 + a * (6 * a - 15));
    SetAngle(startAngle + (finalAngle - startAngle) * e);
    return;
  }
  FinishSpin();
}

// Ends a spin at any moment by jumping to its final angle and paying. isStart is cleared first, so
// a later OnHide or OnClose does not finish it again.
void WheelWindow::FinishSpin() {
  isStart = false;
  rotateTimer = maxLerpRoateTime;
  // Drops the whole turns but keeps the resting place: -945 becomes -225, from which the next spin
  // starts.
  startAngle = std::fmod(finalAngle, 360.f);
  SetAngle(finalAngle);
  GetReward();
}

void WheelWindow::GetReward() {
  RefreshWheelCount();
  // Makes repeated calls harmless: a result is paid only while granted_ is false and a slot is
  // set.
  if (granted_ || lastResult < 0) return;
  granted_ = true;
  // The key goes before the grant, so GrantStoredResult does not find a result that is being paid
  // here.
  engine::KeyValueStore::Default().DeleteKey(kPendingKey);
  GrantSlot(lastResult);
}

void WheelWindow::OnClose() {
  // Pays before the window is hidden; OnHide then finds no spin running.
  if (isStart) FinishSpin();
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::WheelWindow);
}

// Static and free of window state, because GrantStoredResult pays without a wheel on screen.
void WheelWindow::GrantSlot(int slot) {
  auto& store = engine::KeyValueStore::Default();
  auto coins = [](int n) {
    if (Main::instance && Main::instance->coinsSystem)
      Main::instance->coinsSystem->BuyCoins(n);
    else
      engine::Log::Error("[WheelWindow] no coin balance to add the wheel's ingots to");
    RewardNeeds::Get().ShowTips("恭喜你获得 元宝x" + std::to_string(n));
  };
  // Hint props live as a plain count in the store, so the grant reads it and writes back the sum.
  auto hints = [&store](int n) {
    store.SetInt(GameplayConstants::TipsKey, store.GetInt(GameplayConstants::TipsKey) + n);
    RewardNeeds::Get().ShowTips("恭喜你获得 提示道具x" + std::to_string(n));
  };
  switch (slot) {
    case 0:
    case 1:
    case 2:
      // The cash itself is credited by the server.
      RewardNeeds::Get().ShowTips("恭喜你获得 0.5元现金红包");
      break;
    case 3:
      coins(10);
      break;
    case 4:
      coins(15);
      break;
    case 5:
      coins(30);
      break;
    case 6:
      hints(1);
      break;
    case 7:
      hints(2);
      break;
    default:
      engine::Log::Warningf("[WheelWindow] no reward for slot {}", slot);
  }
}

void WheelWindow::GrantStoredResult() {
  auto& store = engine::KeyValueStore::Default();
  if (!store.HasKey(kPendingKey)) return;
  const int slot = store.GetInt(kPendingKey, -1);
  // Removed before the range check, so a bad value is reported once and not again at the next
  // start.
  store.DeleteKey(kPendingKey);
  if (slot < 0 || slot >= kSlots) {
    engine::Log::Warningf("[WheelWindow] a stored wheel result {} names no slot: dropped", slot);
    return;
  }
  engine::Log::Info(Format("[WheelWindow] granting the wheel's result {0} of the last run", slot));
  GrantSlot(slot);
}
