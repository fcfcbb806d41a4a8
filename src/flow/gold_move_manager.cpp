/*
 * Flies pooled coins from a solved idiom's cell to the level counter. GoldMoveHandler starts one
 * coroutine per idiom, which launches the coins; the path tween's completion then calls Land,
 * where counting and the level-end check happen. Flights may overlap: they share the pool and the
 * level count, but each has its own landing count to find its last coin. RestData ends them all
 * before a new level.
 */
#include "flow/gold_move_manager.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/graphic_tweens.hpp"
#include "flow/bezier_utils.hpp"
#include "flow/flow_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/puzzle_needs.hpp"

GoldMoveManager* GoldMoveManager::Instance = nullptr;

void GoldMoveManager::Awake() {
  Instance = this;
  gold = engine::RequireChild(this, "gold");
  goldNum = engine::RequireChild<engine::Text>(this, "goldNum");
  redPos = engine::RequireChild(this, "redPos");
  if (gold) gold->SetActive(false);
  // The icon's own scale, kept as the base for the pulses so that they do not build on each other.
  if (redPos) redScale_ = redPos->localScale();
}

void GoldMoveManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GoldMoveManager::RestData() {
  GameplayConstants::levelGoldNum = 0;
  if (goldNum) goldNum->SetText("");
  // Coins of a level left half-way (home pressed mid-flight) go back to the pool.
  StopAllCoroutines();
  // The coroutines are stopped before this sweep; a flight still launching could otherwise take a
  // coin afterwards and count it in the new level.
  for (engine::Node* coin : golds) {
    engine::DOTween::Kill(coin);
    coin->SetActive(false);
  }
}

void GoldMoveManager::GoldMoveHandler(Grid* cell) {
  if (!cell || !cell->node()) {
    engine::Log::Error("GoldMoveManager: a coin flight without a cell");
    return;
  }
  // The position is copied now, so the flight no longer needs the cell during its waits.
  StartCoroutine(Flight(cell->node()->worldPosition()));
}

// An inactive coin is a free one, so activating it here is what reserves it. The pool grows when
// all are in flight and does not shrink; the copies are owned by this node as children, and
// `golds` just points at them.
engine::Node* GoldMoveManager::TakeCoin() {
  for (engine::Node* coin : golds)
    if (!coin->activeSelf()) {
      coin->SetActive(true);
      return coin;
    }
  if (!gold) return nullptr;
  auto copy = gold->Instantiate();
  copy->SetName("gold_" + std::to_string(golds.size()));
  copy->SetActive(true);
  engine::Node* coin = node()->AddChild(std::move(copy));
  coin->SetLocalPosition({0, 0, 0});
  coin->SetLocalEulerAngles({0, 0, 0});
  golds.push_back(coin);
  return coin;
}

engine::Task GoldMoveManager::Flight(engine::Vec3 from) {
  // Shared with the landing callbacks, because the last coins land after this coroutine has
  // finished and its locals are gone.
  auto landed = std::make_shared<int>(0);
  for (int i = 0; i < kCoinsPerIdiom; ++i) {
    // The wait comes before the launch: with 0.1 s the coins leave at 0.1, 0.2, 0.3 and 0.4 s.
    co_await engine::WaitForSeconds{wait};
    engine::Node* coin = TakeCoin();
    if (!coin || !redPos) {
      engine::Log::Error("GoldMoveManager: no coin image or no counter to fly to");
      co_return;
    }
    engine::DOTween::Kill(coin);
    coin->SetWorldPosition(from);
    coin->SetLocalEulerAngles({0, 0, 0});
    // Four passes of 0.25 s, there and back twice: 1 s in all, ending at the starting angle.
    engine::DOLocalRotate(coin, {0, 180, 0}, kSpinDuration)
        .SetLoops(kSpinLoops, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad);
    const engine::Vec3 start = coin->worldPosition();
    // 2 * 192 = 384 canvas units each way: a start at (400, 100) gives a control point at (16,
    // 484).
    const engine::Vec3 control{start.x - 2 * kWorldUnit, start.y + 2 * kWorldUnit, start.z};
    // The points are fixed at launch, so a counter that moves later is not followed.
    auto path = BezierUtils::GetBeizerList(start, control, redPos->worldPosition(), kPathPoints);
    engine::DOPath(coin, std::move(path), GameplayConstants::TimeAwardSpecialCandiesAsync)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(this)
        .OnComplete([this, coin, landed] {
          // Passes the count before this landing, 0 for the first coin and 3 for the fourth, then
          // raises it.
          Land(coin, *landed);
          *landed += 1;
        });
  }
}

void GoldMoveManager::Land(engine::Node* coin, int landedBefore) {
  // A pulse lasts 2 * 0.025 = 0.05 s. A coin landing within one starts no second pulse but is
  // still counted.
  if (redPos && !scale.IsActive()) {
    redPos->SetLocalScale(redScale_);
    scale = engine::DOScale(redPos, redScale_ * kPulseScale, kPulseDuration)
                .SetLoops(2, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::Linear);
  }
  // Counted before CheckOver, so the level-end check sees this coin included. Three solved idioms
  // bring the count to 12.
  GameplayConstants::levelGoldNum += 1;
  if (goldNum) goldNum->SetText(std::to_string(GameplayConstants::levelGoldNum));
  if (FillManager::Instance) FillManager::Instance->CheckOver();
  // Ends a spin that outlasts the flight; going inactive then frees the coin for TakeCoin.
  engine::DOTween::Kill(coin);
  coin->SetActive(false);
  PuzzleNeeds::Get().PlaySound("ReceiveGold");
  // True for the fourth landing of this flight, whatever other flights have landed.
  if (landedBefore == kCoinsPerIdiom - 1) Explode();
}

void GoldMoveManager::Explode() {
  engine::Node* effect = FlowNeeds::Get().GetEffect(kExplodeEffect);
  if (effect) {
    // Parent first: the local position set next is measured from this node.
    effect->SetParent(node());
    effect->SetLocalPosition({0, 0, 0});
    effect->SetActive(true);
    return;
  }
  // Without the effect pool the counter carries its own burst: a ring that grows and fades.
  engine::Node* burst = node()->Find(kExplodeEffect);
  if (!burst) return;
  engine::DOTween::Kill(burst);
  burst->SetLocalPosition({0, 0, 0});
  // Scale and alpha are put back at each burst because the last one left them at 1.5 and 0. The
  // ring grows from 0.4 to 1.5 while it fades, both in 0.45 s, and is then hidden for the next
  // use.
  burst->SetLocalScale({0.4f, 0.4f, 1});
  burst->SetActive(true);
  auto* group = burst->GetComponent<engine::CanvasGroup>();
  if (group) {
    group->SetAlpha(1);
    engine::DOFade(group, 0.f, 0.45f).SetEase(engine::Ease::InQuad);
  }
  engine::DOScale(burst, 1.5f, 0.45f).SetEase(engine::Ease::OutQuad).OnComplete([burst] {
    burst->SetActive(false);
  });
}
