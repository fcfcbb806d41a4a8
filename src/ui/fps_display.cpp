/*
 * Averages the frame rate over short spans: Update counts its own calls and, once more than
 * updateInterval seconds have passed, writes the rate to the Text on the same node. Start opens
 * the first span, and each report opens the next.
 */
#include "ui/fps_display.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"

void FpsDisplay::Load(const nlohmann::json& properties) {
  engine::PropertyReader reader(properties, engine::PropertyReader::Where(*this));
  reader.Read("updateInterval", updateInterval);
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
    // Divides by the time that really passed, not by updateInterval: 31 frames in 0.52 s give
    // 59.6, shown as 59.
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
    if (text) text->SetText("FPS：" + std::to_string(static_cast<int>(std::floor(fps))));
  }
}
