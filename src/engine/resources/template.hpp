#pragma once
// Templates: JSON layouts under resources/UI/ that build node trees (screens, windows, pooled cells).
// A template is one node object; every key is optional:
//
//   {
//     "name": "StartButton",            // default: the template's file name for the root, "Node" below
//     "active": true,
//     "anchor": [0.5, 0],               // both anchors at once; or "anchorMin" / "anchorMax"
//     "pivot": [0.5, 0.5],
//     "pos": [0, 220],                  // anchored position: the pivot's offset from the anchors
//     "size": [420, 140],               // the size (with stretched anchors: the growth over the parent's)
//     "scale": [1, 1],                  // or one number, or [x, y, z]
//     "rotation": 0,                    // degrees, turning in the plane
//     "components": [
//       {"type": "Image", "sprite": "Sprites/ui/button_red", "color": "#FFFFFF"},
//       {"type": "Button", "enabled": true}
//     ],
//     "children": [ {...}, {...} ]      // in drawing order
//   }
//
// "stretch": true fills the parent (anchors 0,0 - 1,1, no offsets); "stretch": [left, bottom, right,
// top] fills it with those margins. A component's "type" is a class name in the class registry; its
// other keys (all but "enabled") go to the component's Load before the tree joins the world, so Awake
// sees them. "template": "UI/Cell" makes the node an instance of another template: the keys given beside
// it override that template's root, and the components and children listed here come after its own.
// Keys starting with "_" are comments; other unknown keys are warned about (a typo must not pass
// silently), and so is a component key that its class does not declare as a property. JSON comments (// and
// /* */) are allowed too.
//
// A malformed template, an unknown component type or a template that includes itself is a load-time
// error naming the resource path and the node path; Instantiate then returns null and the game goes on.
// Parsed templates are cached, so a pooled cell instantiated a hundred times is read once.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"

namespace engine {

class TemplateLoader {
 public:
  // A new detached tree built from the template at a resource path ("UI/MainScene"); null on error (the
  // error is logged, and given in *error when asked for).
  static std::unique_ptr<Node> Instantiate(std::string_view path, std::string* error = nullptr);
  // Reads and checks a template (and the ones it includes) into the cache without building anything.
  static bool Preload(std::string_view path, std::string* error = nullptr);
  // Forgets every parsed template (after the resource files changed).
  static void ClearCache();
  // How many template files have been parsed so far.
  static size_t ParseCount();
};

}  // namespace engine
