#pragma once
// A sprite (or, without one, a solid rectangle of its colour: panels, overlays) drawn over the node's
// rectangle, tinted by its colour.
//
//   auto* img = node->AddComponent<engine::Image>();
//   img->SetSprite("Sprites/board/cell");   // resource path; loaded by the renderer on first draw
//   img->SetType(engine::ImageType::Sliced);
//
// Types: Simple (stretched, or fitted with preserveAspect), Sliced (9-slice: the border keeps its size,
// the middle stretches), Filled (a part of the image: Horizontal from the left/right, Vertical from the
// bottom/top, Radial360 sweeping around the centre from fillOrigin, clockwise or not, fillAmount 0..1).
//
// Template keys (besides Graphic's "color" and "raycastTarget"):
//   "sprite":         resource path ("Sprites/test/seal")
//   "spriteSize":     [w, h]  rasterise an SVG at this size (default: the size it declares)
//   "spriteBorder":   [left, bottom, right, top]  9-slice border in sprite units
//   "imageType":      "Simple" | "Sliced" | "Filled" (in a template "type" is the component's class)
//   "fillCenter":     true/false (Sliced: draw the middle; default true)
//   "fillMethod":     "Horizontal" | "Vertical" | "Radial360"
//   "fillOrigin":     Horizontal "Left"|"Right", Vertical "Bottom"|"Top",
//                     Radial360 "Bottom"|"Right"|"Top"|"Left" (or the number 0..3)
//   "fillClockwise":  true/false (default true)
//   "fillAmount":     0..1 (default 1)
//   "preserveAspect": true/false (Simple, Filled: fit the sprite inside the rectangle)
#include <memory>
#include <optional>
#include <string>

#include "engine/render/graphic.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class TextureCache;
struct RendererLife;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins by method (the numbers the "fillOrigin" key takes).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public ComponentT<Image, Graphic> {
 public:
  Image() = default;

  static constexpr Named<ImageType> kTypes[] = {
      {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
  static constexpr Named<FillMethod> kFillMethods[] = {{"Horizontal", FillMethod::Horizontal},
                                                       {"Vertical", FillMethod::Vertical},
                                                       {"Radial360", FillMethod::Radial360}};
  static constexpr auto Properties() {
    return std::tuple_cat(
        Graphic::Properties(),
        std::tuple{Property("sprite", &Image::spritePath_, ReadSprite),
                   Property("spriteSize", &Image::rasterSize_, ReadSprite),
                   Property("spriteBorder", &Image::border_, ReadBorder),
                   // In a template "type" names the component's class, so the image's own is "imageType";
                   // "type" still works when the properties are loaded from code.
                   Property("type", &Image::type_, kTypes), Property("imageType", &Image::type_, kTypes),
                   Property("fillMethod", &Image::fillMethod_, kFillMethods),
                   Property("fillOrigin", &Image::fillOrigin_, ReadFillOrigin),
                   Property("fillClockwise", &Image::fillClockwise_),
                   Property("fillAmount", &Image::fillAmount_), Property("fillCenter", &Image::fillCenter_),
                   Property("preserveAspect", &Image::preserveAspect_)});
  }

  // By resource path; empty for none. The sprite is loaded from the renderer's cache when first needed.
  void SetSprite(const std::string& resourcePath, Vec2 rasterSize = {});
  // A sprite made in code (its path, if any, is kept for copies).
  void SetSprite(std::shared_ptr<Sprite> sprite);
  const std::string& spritePath() const { return spritePath_; }
  // The sprite, loading it through the current renderer if needed; null for none or a missing one.
  const Sprite* sprite() const;
  bool hasSprite() const { return !spritePath_.empty() || sprite_; }

  ImageType type() const { return type_; }
  void SetType(ImageType t) { Set(type_, t); }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { Set(fillMethod_, m); }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { Set(fillOrigin_, o); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool c) { Set(fillClockwise_, c); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float a);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool c) { Set(fillCenter_, c); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool p) { Set(preserveAspect_, p); }
  // Overrides the sprite's own 9-slice border (sprite units).
  void SetBorder(SpriteBorder b) {
    border_ = b;
    SetVerticesDirty();
  }
  SpriteBorder border() const;

  // The sprite's rectangle in its texture (left, bottom, right, top in 0..1); the whole 0..1 square
  // without a sprite.
  UVRect GetOuterUV() const;
  // Sizes the node to the sprite's size.
  void SetNativeSize();

 protected:
  void OnPopulateMesh(Mesh& mesh) override;
  const Texture* mainTexture() const override;
  bool PrepareRender(RenderContext& ctx) override;
  void OnLoaded(const PropertyReader& in) override;
  // A sprite made in code goes to the copy as it is.
  void OnCloned(const Component& source) override;

 private:
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
  }
  static void ReadSprite(Image& self, const PropertyReader& in, std::string_view key);
  static void ReadBorder(Image& self, const PropertyReader& in, std::string_view key);
  static void ReadFillOrigin(Image& self, const PropertyReader& in, std::string_view key);
  void Resolve(TextureCache& cache) const;
  Rect DrawingRect() const;
  void AddSimple(Mesh& mesh, Rect r, UVRect uv) const;
  void AddSliced(Mesh& mesh, Rect r) const;
  void AddFilled(Mesh& mesh, Rect r, UVRect uv) const;

  std::string spritePath_;
  Vec2 rasterSize_{};
  mutable std::shared_ptr<Sprite> sprite_;
  mutable std::weak_ptr<RendererLife> resolvedFor_;  // the renderer whose cache the sprite came from
  bool codeSprite_ = false;                          // set from code: never looked up again by path
  std::optional<SpriteBorder> border_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
