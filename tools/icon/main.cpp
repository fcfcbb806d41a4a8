// idiom-ladder-icon: draws the desktop icon from the game's own art - a board tile with the character
// 成 in vermilion, through the game's software renderer - and writes it as a PNG.
//
//   idiom-ladder-icon --resources build/resources --size 256 --out idiom-ladder.png
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"

int main(int argc, char** argv) {
  CLI::App cli{"Draws the game's desktop icon."};
  std::string resources, out;
  int size = 256;
  cli.add_option("--resources", resources, "The shipped resources folder")->required();
  cli.add_option("--out", out, "The PNG to write")->required();
  cli.add_option("--size", size, "Width and height in pixels (default 256)")->check(CLI::Range(16, 1024));
  CLI11_PARSE(cli, argc, argv);

  engine::Resources::SetRoot(resources);
  engine::Engine engine;
  const float side = static_cast<float>(size);
  auto root = std::make_unique<engine::Node>("Icon");
  root->SetAnchors({0, 0}, {0, 0});
  root->SetPivot({0, 0});
  root->SetSizeDelta({side, side});
  engine::Node* tile = root->CreateChild("Tile");
  tile->SetAnchors({0, 0}, {1, 1});
  tile->SetSizeDelta({0, 0});
  tile->AddComponent<engine::Image>()->SetSprite("Sprites/ui/tile", {side, side});
  engine::Node* glyph = tile->CreateChild("Char");
  glyph->SetAnchors({0, 0}, {1, 1});
  glyph->SetSizeDelta({0, 0});
  auto* text = glyph->AddComponent<engine::Text>();
  text->SetFont("serif");
  text->SetFontSize(static_cast<int>(side * 0.62f));
  text->SetColor(engine::Color::Hex("#B22222"));
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetText("成");
  engine.SetScene(std::move(root), "Icon");

  engine::OffscreenRenderer renderer({side, side});
  if (!renderer.ok()) {
    std::cerr << "idiom-ladder-icon: the software renderer could not start\n";
    return 1;
  }
  renderer.SetClearColor(engine::Color::Clear());  // the corners outside the tile stay transparent
  renderer.SetLetterboxColor(engine::Color::Clear());
  renderer.RenderFrame(engine.roots());
  renderer.RenderFrame(engine.roots());  // the first frame may still be resolving the sprite
  if (!renderer.SavePNG(out)) return 1;
  return 0;
}
