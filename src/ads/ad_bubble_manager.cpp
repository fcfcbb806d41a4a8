/*
 * Counts calls to ShowBubble until the configured interval is reached, then places the bubble at a
 * random marker and lets Update move it every frame. The startMove flag ties the steps together:
 * while it is set no further calls are counted, and HideBubble clears it along with the counter.
 * Init must have set the box and a direction before the drift begins, since Awake reads the
 * markers but leaves the box alone.
 */
#include "ads/ad_bubble_manager.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/ad_bubble.hpp"
#include "config/config_manager.hpp"
#include "config/idiom_config.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/json_source.hpp"

ADBubbleManager* ADBubbleManager::Instance = nullptr;

void ADBubbleManager::ReadMarkers(ADBubbleManager& self, const engine::PropertyReader& in,
                                  std::string_view key) {
  std::vector<std::string> paths;
  if (engine::FromJson(*in.Find(key), paths, in.where()) && paths.size() == 4)
    std::copy(paths.begin(), paths.end(), self.possPaths.begin());
  else
    engine::Log::Warning(in.where() + ": ADBubbleManager 'poss' needs four marker paths");
}

void ADBubbleManager::Awake() {
  Instance = this;
  ReadMarkers();
  engine::Node* bubble = node()->Find(adBubblePath);
  adBubble = bubble ? bubble->GetComponent<ADBubble>() : nullptr;
  if (!adBubble)
    engine::Log::Error("load error: ADBubbleManager at '" + node()->Path() + "' has no bubble '" +
                       adBubblePath + "'");
  else
    adBubble->node()->SetActive(false);
}

void ADBubbleManager::ReadMarkers() {
  for (size_t i = 0; i < 4; ++i) {
    engine::Node* marker = node()->Find(possPaths[i]);
    if (!marker) {
      engine::Log::Error("load error: ADBubbleManager at '" + node()->Path() + "' has no marker '" +
                         possPaths[i] + "'");
      // A missing marker keeps its previous position, zero at first, and the others are still
      // read.
      continue;
    }
    poss[i] = marker->localPosition();
  }
}

void ADBubbleManager::OnDestroy() {
  // A newer manager may have taken over the pointer, so only the current one clears it.
  if (Instance == this) Instance = nullptr;
}

void ADBubbleManager::Init() {
  // Start-up runs while the play screen is still hidden, before this component has awoken: the box
  // comes from the markers themselves.
  ReadMarkers();
  // Each marker gives just one edge: x from the left and right ones, y from the bottom and top
  // ones.
  xmin = poss[0].x;
  xmax = poss[2].x;
  ymin = poss[1].y;
  ymax = poss[3].y;
  ChooseDirection();
}

// Both parts have a size of at least one before their signs are flipped at random, so the
// direction is never zero and never runs exactly along an axis.
void ADBubbleManager::ChooseDirection() {
  float a = static_cast<float>(engine::Random::Range(1, 10));
  float b = static_cast<float>(engine::Random::Range(-10, -1));
  if (!(engine::Random::value() > 0.5f)) a = -a;
  if (!(engine::Random::value() > 0.5f)) b = -b;
  dir = {a, b, 0};
}

void ADBubbleManager::ShowBubble() {
  if (startMove || !adBubble) return;
  times += 1;
  const int interval = KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>::Instance()
                           .GetConfig()
                           ->cpLevelInterval;
  // With an interval of 3, two calls return here and the third shows the bubble.
  if (times < interval) return;
  adBubble->node()->SetActive(true);
  adBubble->node()->SetLocalPosition(poss[static_cast<size_t>(engine::Random::Range(0, 4))]);
  adBubble->Init(engine::Random::value() > 0.5f ? AdBubbleType::gold : AdBubbleType::lives);
  startMove = true;
}

void ADBubbleManager::HideBubble() {
  startMove = false;
  times = 0;
  if (adBubble) adBubble->node()->SetActive(false);
}

void ADBubbleManager::Update() {
  if (!startMove || !adBubble) return;
  const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (length <= 0) {
    ChooseDirection();
    return;
  }
  // Dividing by the length makes the speed independent of the direction. With dir (3, 4, 0), speed
  // 100 and a frame of 0.02 s, k is 100 * 0.02 * 10 / 5 = 4, a step of (12, 16), which is 20 units
  // long.
  const float k = speed * engine::Time::deltaTime() * 10.f / length;
  const engine::Vec3 here = adBubble->node()->localPosition();
  const engine::Vec3 next{here.x + dir.x * k, here.y + dir.y * k, here.z + dir.z * k};
  // A step that would leave the box is dropped and only the direction changes, so the bubble rests
  // for that frame and stays inside. The strict comparisons allow positions on an edge, where the
  // markers themselves lie.
  if (next.x < xmin || next.x > xmax || next.y < ymin || next.y > ymax) {
    ChooseDirection();
    return;
  }
  adBubble->node()->SetLocalPosition(next);
}
