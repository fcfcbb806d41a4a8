// One frame of a busy screen: 500 live nodes in a tree, each with a component doing a little work in
// Update, and 200 tweens playing (moves, scales, rotations, fades, paths and looping sequences).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/dotween.hpp"

namespace {
using namespace engine;

// Sways its node a little every frame.
struct Sway : ComponentT<Sway> {
  float phase = 0;
  Color tint{1, 1, 1, 1};
  void Update() override {
    // The phase grows without bound, but the sine keeps z between -2 and 2; x and y are written
    // back as read.
    phase += Time::deltaTime();
    Vec3 e = node()->localEulerAngles();
    node()->SetLocalEulerAngles({e.x, e.y, std::sin(phase) * 2});
  }
};

// Grows depth first, at most 8 children per node on four levels (depth 0 to 3). The budget is
// shared by reference across the recursion, so the total is exact but the tree is lopsided: a full
// subtree under one depth-0 child would hold 1 + 8 + 64 + 512 = 585 nodes, so all 500 end up under
// the first child of the scene root.
void Grow(Node* parent, int depth, int& budget, std::vector<Node*>& all) {
  for (int i = 0; i < 8 && budget > 0; ++i) {
    Node* n = parent->CreateChild("n" + std::to_string(budget));
    // The remaining budget gives each node its own phase, from 50.0 for the first down to 0.1 for
    // the last, so they do not sway in step.
    n->AddComponent<Sway>()->phase = static_cast<float>(budget) * 0.1f;
    all.push_back(n);
    --budget;
    if (depth < 3) Grow(n, depth + 1, budget, all);
  }
}

void BM_StepWith500NodesAnd200Tweens(benchmark::State& state) {
  Log::SetConsoleLevel(LogType::Error);
  Engine engine;
  std::vector<Node*> nodes;
  int budget = 500;
  while (budget > 0) Grow(engine.sceneRoot(), 0, budget, nodes);

  int tweens = 0;
  for (size_t i = 0; tweens < 180; ++i) {
    // 37 shares no factor with 500, so the 180 picks are 180 different nodes spread over the tree:
    // i = 1 takes node 37, i = 14 takes 518 % 500 = 18.
    Node* n = nodes[(i * 37) % nodes.size()];
    switch (i % 6) {
      case 0:
        DOAnchorPos(n, {40, 20}, 0.7f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        break;
      case 1:
        DOScale(n, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        break;
      case 2:
        DOLocalRotate(n, {0, 0, 360}, 2.f).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear);
        break;
      case 3: {
        auto* sway = n->GetComponent<Sway>();
        // Both lambdas hold a bare pointer to the component, so its node must live as long as the
        // tween plays; no node is destroyed during the run.
        DOFade([sway] { return sway->tint; }, [sway](Color c) { sway->tint = c; }, 0.f, 0.5f, sway)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      }
      case 4:
        DOLocalPath(n, {{30, 0, 0}, {30, 30, 0}, {0, 30, 0}}, 1.5f, PathType::CatmullRom)
            .SetRelative()
            .SetLoops(-1, LoopType::Yoyo);
        break;
      case 5:
        DOMove(n, {540, 960, 0}, 1.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutElastic);
        break;
    }
    ++tweens;
  }
  // 20 looping sequences, one tween each: a press animation on a node.
  for (int i = 0; i < 20; ++i) {
    Node* n = nodes[(static_cast<size_t>(i) * 53 + 11) % nodes.size()];
    DOTween::Sequence()
        .Append(DOScaleY(n, 0.9f, 0.1f))
        .AppendInterval(0.2f)
        .AppendCallback([] {})
        .SetLoops(-1, LoopType::Restart);
    ++tweens;
  }
  // Ten untimed steps, about 0.17 s, get every tween going; the 0.1 s presses are over by then and
  // their sequences are in the 0.2 s interval.
  for (int i = 0; i < 10; ++i) engine.Step(1 / 60.f);
  auto& manager = engine.System<TweenManager>();
  // 180 single tweens and 20 sequences make 200: a sequence counts once, without the tween inside
  // it. All loop forever, so none should drop out.
  if (manager.PlayingCount() != 200) state.SkipWithError("not every tween is playing");

  for (auto _ : state) engine.Step(1 / 60.f);
  state.counters["nodes"] = static_cast<double>(nodes.size());
  state.counters["tweens"] = static_cast<double>(manager.PlayingCount());
}
BENCHMARK(BM_StepWith500NodesAnd200Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

