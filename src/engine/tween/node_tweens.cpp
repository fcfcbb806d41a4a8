/*
 * Builds the tweens behind the DO shortcuts, for a node's position, scale, size and rotation and
 * for colours and floats reached through callbacks. Node shortcuts hand a getter and setter to
 * OnNode, or waypoints to Path, and the node itself becomes the tween's target. DOColor, DOFade
 * and DOFloat use Generic, where the caller picks the target. All of these helpers end in Start,
 * which registers the tween with the current manager or returns an empty handle when there is
 * none.
 */
#include "engine/tween/node_tweens.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/path_tween.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {
namespace {

TweenHandle Start(std::shared_ptr<Tween> tween, TweenTarget target) {
  TweenManager* manager = TweenManager::Current();
  // Without a manager the tween is simply released, together with the callbacks it holds.
  if (!manager) return {};
  tween->SetTarget(std::move(target));
  manager->Add(tween);
  return TweenHandle(std::move(tween));
}

// T is named by the caller, while G and S are deduced from the lambdas. These take a Node*, and
// binding the node here turns them into the getter and setter that a ValueTween works with, so a
// shortcut only has to say which property it reads and writes.
template <class T, class G, class S>
TweenHandle OnNode(const char* what, Node* node, G getter, S setter, T end, float duration) {
  // Only the null pointer is caught here. The empty handle lets a chain such as
  // .SetEase(...).SetDelay(...) go on without effect, and the warning names the shortcut that was
  // called.
  if (!node) {
    Log::Warning(fmt::format("{}: no node to tween", what));
    return {};
  }
  // Both lambdas hold the bare node pointer, which does not keep the node alive. Passing the node
  // to Start as the target is what ties the tween to it, so a new helper that captures a node must
  // do the same.
  auto tween = std::make_shared<ValueTween<T>>([node, getter] { return getter(node); },
                                               [node, setter](T v) { setter(node, v); }, end, duration);
  return Start(std::move(tween), node);
}

TweenHandle Path(const char* what, Node* node, std::vector<Vec3> waypoints, float duration, PathType type,
                 bool world) {
  if (!node) {
    Log::Warning(fmt::format("{}: no node to tween", what));
    return {};
  }
  PathTween::Getter get;
  PathTween::Setter set;
  // The getter and setter must use the same space, and the waypoints are read in that space too:
  // world positions for DOPath, positions relative to the parent for DOLocalPath.
  if (world) {
    get = [node] { return node->worldPosition(); };
    set = [node](Vec3 p) { node->SetWorldPosition(p); };
  } else {
    get = [node] { return node->localPosition(); };
    set = [node](Vec3 p) { node->SetLocalPosition(p); };
  }
  return Start(
      std::make_shared<PathTween>(std::move(get), std::move(set), std::move(waypoints), type, duration),
      node);
}

template <class T>
TweenHandle Generic(const char* what, std::function<T()> getter, std::function<void(T)> setter, T end,
                    float duration, TweenTarget target) {
  // Checked before the moves below, which hand the callbacks over to the tween.
  if (!getter || !setter) {
    Log::Warning(fmt::format("{}: needs a getter and a setter", what));
    return {};
  }
  return Start(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration),
               std::move(target));
}
}  // namespace

TweenHandle DOAnchorPos(Node* node, Vec2 end, float duration) {
  return OnNode<Vec2>(
      "DOAnchorPos", node, [](Node* n) { return n->anchoredPosition(); },
      [](Node* n, Vec2 v) { n->SetAnchoredPosition(v); }, end, duration);
}

TweenHandle DOAnchorPosX(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOAnchorPosX", node, [](Node* n) { return n->anchoredPosition().x; },
      [](Node* n, float x) {
        // y is read again at every write, not remembered from the start, so an X and a Y tween can
        // run on one node together. If the Y tween has just set 35, writing x = 50 gives {50, 35}.
        // The other single-axis shortcuts rely on the same rule.
        n->SetAnchoredPosition({x, n->anchoredPosition().y});
      },
      end, duration);
}

TweenHandle DOAnchorPosY(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOAnchorPosY", node, [](Node* n) { return n->anchoredPosition().y; },
      [](Node* n, float y) {
        n->SetAnchoredPosition({n->anchoredPosition().x, y});
      },
      end, duration);
}

TweenHandle DOLocalMove(Node* node, Vec3 end, float duration) {
  return OnNode<Vec3>(
      "DOLocalMove", node, [](Node* n) { return n->localPosition(); },
      [](Node* n, Vec3 v) { n->SetLocalPosition(v); }, end, duration);
}

TweenHandle DOLocalMoveX(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOLocalMoveX", node, [](Node* n) { return n->localPosition().x; },
      [](Node* n, float x) {
        // The whole position is fetched at each step because the setter takes all three
        // components; y and z go back as they are now.
        Vec3 p = n->localPosition();
        n->SetLocalPosition({x, p.y, p.z});
      },
      end, duration);
}

TweenHandle DOLocalMoveY(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOLocalMoveY", node, [](Node* n) { return n->localPosition().y; },
      [](Node* n, float y) {
        Vec3 p = n->localPosition();
        n->SetLocalPosition({p.x, y, p.z});
      },
      end, duration);
}

TweenHandle DOMove(Node* node, Vec3 end, float duration) {
  return OnNode<Vec3>(
      "DOMove", node, [](Node* n) { return n->worldPosition(); },
      [](Node* n, Vec3 v) { n->SetWorldPosition(v); }, end, duration);
}

TweenHandle DOMoveX(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOMoveX", node, [](Node* n) { return n->worldPosition().x; },
      [](Node* n, float x) {
        // Read and written in world space. Taking y and z from localPosition here would make the
        // node jump whenever its parent is not at the origin.
        Vec3 p = n->worldPosition();
        n->SetWorldPosition({x, p.y, p.z});
      },
      end, duration);
}

TweenHandle DOMoveY(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOMoveY", node, [](Node* n) { return n->worldPosition().y; },
      [](Node* n, float y) {
        Vec3 p = n->worldPosition();
        n->SetWorldPosition({p.x, y, p.z});
      },
      end, duration);
}

TweenHandle DOScale(Node* node, Vec3 end, float duration) {
  return OnNode<Vec3>(
      "DOScale", node, [](Node* n) { return n->localScale(); }, [](Node* n, Vec3 v) { n->SetLocalScale(v); },
      end, duration);
}

TweenHandle DOScale(Node* node, float end, float duration) {
  // All three axes get the same end, so a scale of {1, 2, 1} tweened to 3 finishes at {3, 3, 3}.
  // The null check is left to the Vec3 overload.
  return DOScale(node, Vec3{end, end, end}, duration);
}

TweenHandle DOScaleX(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOScaleX", node, [](Node* n) { return n->localScale().x; },
      [](Node* n, float x) {
        Vec3 s = n->localScale();
        n->SetLocalScale({x, s.y, s.z});
      },
      end, duration);
}

TweenHandle DOScaleY(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOScaleY", node, [](Node* n) { return n->localScale().y; },
      [](Node* n, float y) {
        // x and z are kept from the current scale, so this can run beside DOScaleX but competes
        // with DOScale, which writes all three axes.
        Vec3 s = n->localScale();
        n->SetLocalScale({s.x, y, s.z});
      },
      end, duration);
}

TweenHandle DOSizeDelta(Node* node, Vec2 end, float duration) {
  return OnNode<Vec2>(
      "DOSizeDelta", node, [](Node* n) { return n->sizeDelta(); },
      [](Node* n, Vec2 v) { n->SetSizeDelta(v); }, end, duration);
}

// The angles travel as a plain Vec3, like a position, and nothing here looks for the shorter way
// round: from 350 to 10 the end passed on is 10, not 370. A caller who wants the short turn has to
// choose the end to suit.
TweenHandle DOLocalRotate(Node* node, Vec3 end, float duration) {
  return OnNode<Vec3>(
      "DOLocalRotate", node, [](Node* n) { return n->localEulerAngles(); },
      [](Node* n, Vec3 v) { n->SetLocalEulerAngles(v); }, end, duration);
}

TweenHandle DOLocalRotateZ(Node* node, float end, float duration) {
  return OnNode<float>(
      "DOLocalRotateZ", node, [](Node* n) { return n->localEulerAngles().z; },
      [](Node* n, float z) {
        // x and y are taken from the node's current angles at every step, so only z is driven.
        Vec3 e = n->localEulerAngles();
        n->SetLocalEulerAngles({e.x, e.y, z});
      },
      end, duration);
}

TweenHandle DOPath(Node* node, std::vector<Vec3> waypoints, float duration, PathType type) {
  return Path("DOPath", node, std::move(waypoints), duration, type, true);
}

TweenHandle DOLocalPath(Node* node, std::vector<Vec3> waypoints, float duration, PathType type) {
  return Path("DOLocalPath", node, std::move(waypoints), duration, type, false);
}

TweenHandle DOColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration, TweenTarget target) {
  return Generic<Color>("DOColor", std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float end,
                   float duration, TweenTarget target) {
  // This check cannot be left to Generic: the lambdas built below are never empty themselves, so
  // its test would pass even when the callbacks inside them are missing.
  if (!getter || !setter) {
    Log::Warning("DOFade: needs a getter and a setter");
    return {};
  }
  // The getter is copied, not moved, because the setter lambda needs it as well.
  std::function<float()> getAlpha = [getter] { return getter().a; };
  std::function<void(float)> setAlpha = [getter, setter](float a) {
    // Fetching the colour at each write keeps changes made to it meanwhile: with {0.2, 0.4, 0.6,
    // 1} current, an alpha of 0.5 writes {0.2, 0.4, 0.6, 0.5}. A DOColor on the same colour still
    // competes, as it writes alpha too.
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return Generic<float>("DOFade", std::move(getAlpha), std::move(setAlpha), end, duration, std::move(target));
}

// Does the same as the float overload of DOTween::To, apart from the name in the warning.
TweenHandle DOFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, TweenTarget target) {
  return Generic<float>("DOFloat", std::move(getter), std::move(setter), end, duration, std::move(target));
}

}  // namespace engine
