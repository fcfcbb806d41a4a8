#pragma once
// The composition root: the one place that assembles the game of a run. It owns the engine and the
// run's services, and answers every part's needs (GameNeeds, PuzzleNeeds, FlowNeeds, ShopNeeds,
// RankNeeds, ExamNeeds, ConfigNeeds) for as long as it lives:
//
//   app::GameRoot root;                 // the engine, the scenes, sound, music and the effect pool
//   root.engine().LoadScene("Home");
//
// Who serves what:
//   player progress      Main (the main scene's)            windows, toast  UIManager, BubbleManager
//   sound, music         SoundManager, BackgroundMusic      effects         EffectManager
//   ads                  AdManager, PuzzleADManager, BetweenLevelAd, ADBubbleManager
//   configuration        GameConfigManager                  ranks           UpgradeManager, MainScene
//   exam                 ExamScene, ScenesManager           level flow      HitManager, GoldMoveManager
//   red packets, game server, tracking: the RunParts given (NullRedPackets, NullGameServer, NullTracker)
//
// Start-up (Main's Start) runs the managers of the run once: the ad manager's pre-processing, the
// configuration (which initialises the ads once its first record arrives) and the template tables.
// The managers of each new main scene run every time it is built: the window manager, the rank ladder
// and the ad bubble.
#include <memory>

#include "app/run_services.hpp"
#include "config/config_needs.hpp"
#include "exam/exam_needs.hpp"
#include "flow/flow_needs.hpp"
#include "player/game_needs.hpp"
#include "puzzle/puzzle_needs.hpp"
#include "util/service.hpp"
#include "windows/rank_needs.hpp"
#include "windows/shop_needs.hpp"

namespace engine {
class Engine;
}

namespace app {

// The parts of a run that may be absent; null members take the null services.
struct RunParts {
  std::unique_ptr<RedPackets> redPackets;
  std::unique_ptr<GameServer> gameServer;
  std::unique_ptr<Tracker> tracker;
};

class GameRoot final : public GameNeeds,
                       public PuzzleNeeds,
                       public FlowNeeds,
                       public ShopNeeds,
                       public RankNeeds,
                       public ExamNeeds,
                       public ConfigNeeds {
 public:
  // Registers every class and scene, and starts the services of the whole run on the persistent root.
  explicit GameRoot(RunParts parts = {});
  ~GameRoot() override;
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  engine::Engine& engine() { return *engine_; }
  RedPackets& redPackets() { return *parts_.redPackets; }
  GameServer& gameServer() { return *parts_.gameServer; }
  Tracker& tracker() { return *parts_.tracker; }
  // How often the managers of the run and of a main scene have started.
  int runStartUps() const { return runStartUps_; }
  int sceneStartUps() const { return sceneStartUps_; }

  // GameNeeds
  void TrackEvent(const std::string& name, const GameNeeds::Parameters& parameters) override;
  void SendLevelPass(int reallevelId) override;
  void ShowWindow(const std::string& windowType) override;
  void ShowTips(const std::string& text) override;
  void ShowCommentPrompt() override;
  engine::Node* PlaceEffect(const std::string& name, engine::Node* parent) override;
  void StartManagers() override;
  // PuzzleNeeds
  void ShowHit() override;
  void GoldMoveHandler(Grid* cell) override;
  void GoldRestData() override;
  void CheckRedPacket() override;
  void CheckRedPacketNew(std::function<void()> continuation) override;
  void PlaySound(const std::string& name) override;
  void ShowGameEndWindow(const GameEndWindowData& data) override;
  // FlowNeeds
  void ShowBubble() override;
  void ShowNative(engine::Node* area, const std::string& placement) override;
  void HideNative() override;
  void CPADCount() override;
  void SetRedPos(engine::Node* anchor) override;
  void StartMarquee() override;
  void StopMarquee() override;
  void ExamInit(engine::Node* panel) override;
  void ExamShow(engine::Node* panel) override;
  int GetDiffer(int level) override;
  engine::Node* GetEffect(const std::string& name) override;
  // ShopNeeds and ExamNeeds
  void ShowRewardVideo(const std::string& key, std::function<void()> callback) override;
  void UpdateBoosterAmount(int amount) override;
  // RankNeeds
  void OpenUpgrade() override;
  void CloseFillGameScene() override;
  // ExamNeeds
  void OpenExamGameScene() override;
  void CloseExamGameScene() override;
  // ConfigNeeds
  void InitAd(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) override;
  void InitRedPacket(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) override;
  void InitDataTracking(const KorvexGames::BuildTools::Config::AppConfig& app) override;
  float RedPacketBalance() override;

 private:
  void StartRunManagers();
  void StartSceneManagers();

  RunParts parts_;
  Service<GameNeeds>::Provision game_{*this};
  Service<PuzzleNeeds>::Provision puzzle_{*this};
  Service<FlowNeeds>::Provision flow_{*this};
  Service<ShopNeeds>::Provision shop_{*this};
  Service<RankNeeds>::Provision ranks_{*this};
  Service<ExamNeeds>::Provision exam_{*this};
  Service<ConfigNeeds>::Provision config_{*this};
  // Last, so that the scenes go (and their components' OnDestroy still reach the services) first.
  std::unique_ptr<engine::Engine> engine_;
  int runStartUps_ = 0;
  int sceneStartUps_ = 0;
};

}  // namespace app
