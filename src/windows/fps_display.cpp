/*
 * Builds a label that measures the frame rate against real time. Create adds the Text before the
 * FpsDisplay, so that Awake can find it on the same node. Start opens the first counting span, and
 * Update closes one span and opens the next.
 */
#include "windows/fps_display.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"

FpsDisplay* FpsDisplay::Create(engine::Node* parent) {
  if (!parent) return nullptr;
  engine::Node* node = parent->CreateChild("FpsDisplay");
  node->SetAnchors({0, 1}, {0, 1});
  node->SetPivot({0, 1});
  node->SetAnchoredPosition({24, -24});
  node->SetSizeDelta({360, 64});
  auto* label = node->AddComponent<engine::Text>();
  label->SetFont("sans-bold");
  label->SetFontSize(40);
  label->SetColor(engine::Color::Hex("#2E8B57"));
  label->SetText("FPS：");
  return node->AddComponent<FpsDisplay>();
}

void FpsDisplay::Awake() {
  text = GetComponent<engine::Text>();
  if (!text) engine::ReportMissingReference(node(), ".", "engine.Text");
}

void FpsDisplay::Start() {
  lastInterval = engine::Time::realtimeSinceStartup();
  frames = 0;
}

void FpsDisplay::Update() {
  ++frames;
  const double now = engine::Time::realtimeSinceStartup();
  if (now > lastInterval + updateInterval) {
    // Divides by the time really elapsed, not by updateInterval: 31 frames in 0.52 s give 59.6,
    // shown as 59.
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
    if (text) text->SetText("FPS：" + std::to_string(static_cast<int>(std::floor(fps))));
  }
}
