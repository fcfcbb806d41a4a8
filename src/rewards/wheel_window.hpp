#pragma once
// The lucky wheel: eight slots on a wheel that turns under a fixed pointer at the top. A press watches a
// rewarded video, then asks the game server for the draw; the reply turns the wheel three full turns and
// more in 3 s (a quintic ease) onto the slot won, and the reward is granted when it stops.
//
// Every draw the server answers is granted exactly once: closing mid-spin grants at once, a reply that
// arrives while the window is hidden is granted at once, a reply during a spin first grants the spin
// running, and the slot won is stored ("Wheel_pending_result") until it is granted, so a game ended
// mid-spin grants it at the next start (GrantStoredResult). The spin button is locked from the press until
// the reply (or kWaitSeconds). When the request fails the player is told ("网络连接失败!") and the next
// press asks again without a new video, under the same request id. A reply without a slot (areaID below 1)
// is refused: no spin, a toast.
//
// Nodes, found in Awake below the window's root:
//   "WindowContent/Wheel"         the wheel's image; its eight children are the slots (WheelData)
//   "WindowContent/SpinButton"    Button: OnTurnWheelHandle
//   "WindowContent/CloseButton"   Button: OnClose
//   "WindowContent/countText"     Text: "剩余次数:N/5"
// Template keys: goldSprite, redEnvolpeSprite, bombSprite, moneySprite, moneysSprite (picture paths).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gameserver/gc_data.hpp"
#include "windows/window_base.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace GameNet {
class GameNetWorkManager;
enum class RequestEnd;
}  // namespace GameNet
class WheelData;

class WheelWindow : public engine::ComponentT<WheelWindow, WindowBase> {
 public:
  static constexpr float maxLerpRoateTime = 3.0f;
  static constexpr float kWaitSeconds = 6.0f;
  static constexpr const char* kVideoKey = "Wheel";
  static constexpr const char* kPendingKey = "Wheel_pending_result";
  static constexpr const char* kNoSpinsTips = "今日转盘次数已用尽";
  static constexpr const char* kNetworkTips = "网络连接失败!";
  static constexpr const char* kBadDrawTips = "转盘结果有误，请稍后再试";
  static constexpr std::array<float, 8> rotateEulers = {0, -45, -90, -135, -180, -225, -270, -315};

  WheelWindow() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("goldSprite", &WheelWindow::goldSprite),
                      engine::Property("redEnvolpeSprite", &WheelWindow::redEnvolpeSprite),
                      engine::Property("bombSprite", &WheelWindow::bombSprite),
                      engine::Property("moneySprite", &WheelWindow::moneySprite),
                      engine::Property("moneysSprite", &WheelWindow::moneysSprite)};
  }
  void Awake() override;
  void OnInit() override;
  using WindowBase::OnShow;
  void OnShow() override;
  void OnHide() override;
  void Update() override;

  void RefreshWheelCount();
  void OnTurnWheelHandle();
  void OnClose();
  void StartWheel(const GameNet::GCData& reply);
  void GetReward();

  // Grants a slot's reward (ingots, hint props or the cash toast) with its toast.
  static void GrantSlot(int slot);
  // Grants the slot stored under kPendingKey, if any, and forgets it (at the game's start).
  static void GrantStoredResult();
  // The slot the wheel stops on for a server area (1..8; 1 and 3 become slot 7); -1 for an area below 1.
  static int SlotOfArea(int areaID);
  // The slot under the pointer at a wheel angle (degrees).
  static int SlotUnderPointer(float angle);

  // Whether a press would be ignored now (spinning, or waiting for the video or the server).
  bool Locked() const;
  float WheelAngle() const;

  engine::Node* Wheel = nullptr;
  std::vector<WheelData*> slots;
  engine::Button* SpinButton = nullptr;
  engine::Button* CloseButton = nullptr;
  engine::Text* countText = nullptr;
  std::string goldSprite, redEnvolpeSprite, bombSprite, moneySprite, moneysSprite;

  bool isStart = false;
  float rotateTimer = 0;
  float startAngle = 0;
  float finalAngle = 0;
  int lastResult = 0;
  float interval = 0.02f;
  float intervalTimer = 0.2f;
  std::optional<GameNet::GCData_Turntable_Trigger_v2> gcTurnTable;
  // The id of the paid press not yet answered: set when its video closes, cleared by its reply.
  std::string requestId;

 private:
  GameNet::GameNetWorkManager* Client();
  void Send();
  void Settled(GameNet::RequestEnd end);
  void SetAngle(float angle);
  void FinishSpin();
  static std::string NewRequestId();

  bool visible_ = false;
  bool granted_ = true;        // the result in lastResult has been granted
  double lockedUntil_ = -1;    // game time until which a press is ignored while waiting
  bool waitingReply_ = false;  // a request is out
  std::weak_ptr<void> registeredWith_;
};
