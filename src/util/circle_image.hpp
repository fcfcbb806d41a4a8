#pragma once
// Draws the image beside it as a circle: each time the image's mesh is rebuilt, this replaces it with a
// disc (or part of one) of the image's width, the sprite mapped across it.
//
// Template keys: "fillPercent" (default 1: the whole disc; 0.5: the lower half, no closing triangle),
// "segements" (default 30), "IsTopRect" (a lower half disc topped by a square).
#include "engine/render/mesh.hpp"
#include "engine/resources/json_record.hpp"

namespace engine {
class Graphic;
}

class CircleImage : public engine::ComponentT<CircleImage, engine::MeshModifier> {
 public:
  float fillPercent = 1.f;
  int segements = 30;
  bool IsTopRect = false;
  static constexpr auto Properties() {
    return std::tuple{engine::Property("fillPercent", &CircleImage::fillPercent),
                      engine::Property("segements", &CircleImage::segements),
                      engine::Property("IsTopRect", &CircleImage::IsTopRect)};
  }

  // Working values of the last drawing.
  const engine::Graphic* image = nullptr;
  engine::Vec2 uvCenter, uvScale, vertexCenter;

  // Changing a setting has the image rebuild its mesh.
  void SetFillPercent(float value);
  void SetSegements(int value);
  void SetIsTopRect(bool value);

  void ModifyMesh(engine::Mesh& mesh, const engine::Graphic& graphic) override;

 protected:
  void OnLoaded(const engine::PropertyReader& in) override;

 public:
  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }

 private:
  void Refresh();
};
