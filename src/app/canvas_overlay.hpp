#pragma once
// A full-canvas layer above every scene, on the persistent root: the desktop dialogs and the frame-rate
// label live there, so they survive scene changes and are drawn over everything.
namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace app {
engine::Node* CanvasOverlay(engine::Engine& engine);
}
