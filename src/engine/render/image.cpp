/*
 * Turns an image's settings and its node's rectangle into mesh triangles, and finds the sprite
 * they sample. A sprite named by path is looked up in the texture cache on demand, and again once
 * the renderer owning the cache changes; one supplied from code bypasses the cache. PrepareRender
 * refreshes the sprite before drawing and marks the mesh dirty if it changed, so OnPopulateMesh
 * can read sprite_ directly, fit the rectangle and pick the builder for the image type.
 */
#include "engine/render/image.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre of the unit square at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
  float r = degrees * kPi / 180.f;
  float c = std::cos(r), s = std::sin(r);
  // Dividing by the larger component stretches the direction until it meets a side of the square:
  // 0 degrees gives (1, 0.5) and 45 degrees gives the corner (1, 1). That component is at least
  // about 0.707, so it cannot be zero.
  float m = std::max(std::fabs(c), std::fabs(s));
  return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}

}  // namespace

void Image::SetSprite(const std::string& resourcePath, Vec2 rasterSize) {
  // Naming the current path and size again keeps the loaded sprite. A sprite set from code is
  // replaced even when its path is the same.
  if (resourcePath == spritePath_ && rasterSize == rasterSize_ && !codeSprite_) return;
  spritePath_ = resourcePath;
  rasterSize_ = rasterSize;
  sprite_.reset();
  resolvedFor_.reset();
  codeSprite_ = false;
  SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  spritePath_ = sprite_ ? sprite_->path() : std::string();
  // A null sprite also clears the path and leaves this false, so the image becomes a plain
  // coloured rectangle.
  codeSprite_ = sprite_ != nullptr;
  resolvedFor_.reset();
  SetVerticesDirty();
}

void Image::Resolve(TextureCache& cache) const {
  if (codeSprite_ || spritePath_.empty()) return;
  // A matching owner means the lookup was already made, even if it found nothing, so a missing
  // sprite is not requested on each frame. Once that renderer is gone lock() yields null, and the
  // next cache is asked.
  if (resolvedFor_.lock() == cache.owner()) return;
  sprite_ = cache.GetSprite(spritePath_, rasterSize_);
  resolvedFor_ = cache.owner();
}

const Sprite* Image::sprite() const {
  // With no working renderer the lookup is skipped and whatever sprite is held so far, possibly
  // null, is returned.
  if (!codeSprite_ && !spritePath_.empty())
    if (SdlRenderer* r = SdlRenderer::Current(); r && r->ok()) Resolve(r->textures());
  return sprite_.get();
}

SpriteBorder Image::border() const {
  if (border_) return *border_;
  return sprite_ ? sprite_->border() : SpriteBorder{0, 0, 0, 0};
}

void Image::SetFillAmount(float a) {
  // NaN is tested first because std::clamp would hand it back unchanged; it counts as an empty
  // fill.
  a = std::isnan(a) ? 0.f : std::clamp(a, 0.f, 1.f);
  Set(fillAmount_, a);
}

UVRect Image::GetOuterUV() const {
  const Sprite* s = sprite();
  return s ? s->GetOuterUV() : UVRect{};
}

void Image::SetNativeSize() {
  const Sprite* s = sprite();
  if (!s || !node()) return;
  node()->SetSize(s->size());
  SetVerticesDirty();
}

bool Image::PrepareRender(RenderContext& ctx) {
  if (!spritePath_.empty() && !codeSprite_) {
    const Sprite* before = sprite_.get();
    Resolve(ctx.textures());
    // Another sprite brings other texture coordinates and proportions, so the mesh built from the
    // previous one is stale.
    if (sprite_.get() != before) SetVerticesDirty();
    if (!sprite_) return false;  // missing: logged once by the cache, nothing drawn
  }
  return true;
}

const Texture* Image::mainTexture() const {
  return sprite_ ? sprite_->texture() : nullptr;
}

Rect Image::DrawingRect() const {
  Rect r = node() ? node()->rect() : Rect{};
  if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return r;
  Vec2 s = sprite_->size();
  // Either ratio below would be meaningless or divide by zero with an empty side.
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = s.x / s.y, rectRatio = r.width / r.height;
  Vec2 pivot = node()->pivot();
  // The side that limits the sprite is kept whole and the spare space is split by the pivot, which
  // therefore stays in place. A 200x100 sprite in a 100x100 rectangle gets h = 50, and with
  // pivot.y at 0.5 its bottom moves up by 25.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::OnPopulateMesh(Mesh& mesh) {
  Rect r = DrawingRect();
  UVRect uv = sprite_ ? sprite_->GetOuterUV() : UVRect{};
  switch (type_) {
    case ImageType::Simple:
      AddSimple(mesh, r, uv);
      break;
    case ImageType::Sliced:
      AddSliced(mesh, r);
      break;
    case ImageType::Filled:
      AddFilled(mesh, r, uv);
      break;
  }
}

void Image::AddSimple(Mesh& mesh, Rect r, UVRect uv) const {
  mesh.AddQuad(r.min(), r.max(), {uv.left, uv.bottom}, {uv.right, uv.top}, color());
}

void Image::AddSliced(Mesh& mesh, Rect r) const {
  SpriteBorder b = border();
  if (!sprite_ || (b.left <= 0 && b.right <= 0 && b.bottom <= 0 && b.top <= 0)) {
    AddSimple(mesh, r, sprite_ ? sprite_->GetOuterUV() : UVRect{});
    return;
  }
  // A rectangle smaller than the borders squeezes them in proportion.
  float sx = b.left + b.right > r.width && b.left + b.right > 0 ? r.width / (b.left + b.right) : 1.f;
  // Each axis has its own factor. Bottom and top borders of 30 in a rectangle 40 high give 40/60,
  // so each shrinks to 20 and no middle row remains.
  float sy = b.bottom + b.top > r.height && b.bottom + b.top > 0 ? r.height / (b.bottom + b.top) : 1.f;
  UVRect outer = sprite_->GetOuterUV();
  // The border override goes on a copy, because sprite_ may be shared with other images.
  Sprite withBorder = *sprite_;
  withBorder.SetBorder(b);
  UVRect inner = withBorder.GetInnerUV();
  // Four cut lines per axis bound the nine cells. Positions use the squeezed borders but texture
  // coordinates the full ones, so a squeezed corner still shows its whole picture.
  float xs[4] = {r.x, r.x + b.left * sx, r.x + r.width - b.right * sx, r.x + r.width};
  float ys[4] = {r.y, r.y + b.bottom * sy, r.y + r.height - b.top * sy, r.y + r.height};
  float us[4] = {outer.left, inner.left, inner.right, outer.right};
  float vs[4] = {outer.bottom, inner.bottom, inner.top, outer.top};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      AddSimple(mesh, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                {us[i], vs[j], us[i + 1], vs[j + 1]});
    }
}

void Image::AddFilled(Mesh& mesh, Rect r, UVRect uv) const {
  float a = std::clamp(fillAmount_, 0.f, 1.f);
  if (a <= 0) return;
  Color c = color();
  auto vertex = [&](Vec2 n) {
    mesh.AddVertex({r.x + n.x * r.width, r.y + n.y * r.height},
                   {uv.left + n.x * (uv.right - uv.left), uv.bottom + n.y * (uv.top - uv.bottom)}, c);
    return static_cast<int>(mesh.vertices.size() - 1);
  };
  // Cuts the rectangle and the texture by the same fractions, so a partial fill uncovers the
  // picture instead of squashing it: part(0, 0, 0.25, 1) is the left quarter of both.
  auto part = [&](float x0, float y0, float x1, float y1) {
    AddSimple(mesh, {r.x + x0 * r.width, r.y + y0 * r.height, (x1 - x0) * r.width, (y1 - y0) * r.height},
              {uv.left + x0 * (uv.right - uv.left), uv.bottom + y0 * (uv.top - uv.bottom),
               uv.left + x1 * (uv.right - uv.left), uv.bottom + y1 * (uv.top - uv.bottom)});
  };
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // Any origin other than Right fills from the left, including a number kept from another fill
      // method.
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
        part(1 - a, 0, 1, 1);
      } else {
        part(0, 0, a, 1);
      }
      return;
    case FillMethod::Vertical:
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
        part(0, 1 - a, 1, 1);
      } else {
        part(0, 0, 1, a);
      }
      return;
    case FillMethod::Radial360:
      break;
  }
  if (a >= 1) {
    AddSimple(mesh, r, uv);
    return;
  }
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
  // SetFillOrigin accepts any number, so the clamp keeps the index inside the table.
  float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  float dir = fillClockwise_ ? -1.f : 1.f;  // y is up: clockwise turns towards smaller angles
  float sweep = a * 360.f;
  std::vector<std::pair<float, Vec2>> rim;  // distance along the sweep, point
  rim.push_back({0.f, SquareEdge(start)});
  for (float corner : {45.f, 135.f, 225.f, 315.f}) {
    // Converts a corner's angle to its distance along the sweep; adding 720 keeps the fmod
    // argument positive. Clockwise from Bottom, the corner at 225 gives -315 + 720 = 405, hence
    // 45. With a = 0.25 the sweep is 90, so only that corner joins the rim, between the bottom and
    // left midpoints.
    float d = std::fmod(dir * (corner - start) + 720.f, 360.f);
    if (d > 0 && d < sweep) rim.push_back({d, SquareEdge(corner)});
  }
  rim.push_back({sweep, SquareEdge(start + dir * sweep)});
  // The corners were collected by angle, not in the order the sweep meets them, and the fan needs
  // neighbouring rim points in sequence.
  std::sort(rim.begin(), rim.end(), [](auto& p, auto& q) { return p.first < q.first; });
  int centre = vertex({0.5f, 0.5f});
  int previous = vertex(rim[0].second);
  for (size_t i = 1; i < rim.size(); ++i) {
    int next = vertex(rim[i].second);
    mesh.AddTriangle(centre, previous, next);
    previous = next;
  }
}

// Serves both sprite keys, so whichever is read second finds nothing left to change. The
// comparison also keeps a code-made sprite in place when the path and size match.
void Image::ReadSprite(Image& self, const PropertyReader& in, std::string_view) {
  std::string path = self.spritePath_;
  Vec2 size = self.rasterSize_;
  in.Read("sprite", path);
  in.Read("spriteSize", size);
  if (path != self.spritePath_ || !(size == self.rasterSize_)) self.SetSprite(path, size);
}

void Image::ReadBorder(Image& self, const PropertyReader& in, std::string_view key) {
  SpriteBorder now = self.border();
  float b[4] = {now.left, now.bottom, now.right, now.top};
  in.Read(key, b);
  // The override is created only when a number differs, so reading back the sprite's own border
  // leaves the image following its sprite.
  if (b[0] != now.left || b[1] != now.bottom || b[2] != now.right || b[3] != now.top)
    self.SetBorder({b[0], b[1], b[2], b[3]});
}

// Origins are named per fill method (read after it), or given by number.
void Image::ReadFillOrigin(Image& self, const PropertyReader& in, std::string_view key) {
  // The same number means another side under another method: 1 is Right for Horizontal but Top for
  // Vertical.
  static constexpr Named<int> kHorizontal[] = {{"Left", 0}, {"Right", 1}};
  static constexpr Named<int> kVertical[] = {{"Bottom", 0}, {"Top", 1}};
  static constexpr Named<int> kRadial[] = {{"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3}};
  switch (self.fillMethod_) {
    case FillMethod::Horizontal:
      in.ReadNamed<int>(key, self.fillOrigin_, kHorizontal);
      break;
    case FillMethod::Vertical:
      in.ReadNamed<int>(key, self.fillOrigin_, kVertical);
      break;
    case FillMethod::Radial360:
      in.ReadNamed<int>(key, self.fillOrigin_, kRadial);
      break;
  }
}

void Image::OnLoaded(const PropertyReader& in) {
  Graphic::OnLoaded(in);
  // Loading writes the field directly and bypasses SetFillAmount, so the range is enforced here.
  in.Clamp("fillAmount", fillAmount_, 0, 1);
}

void Image::OnCloned(const Component& source) {
  const auto& image = static_cast<const Image&>(source);
  // A path can be looked up again by the copy, but a code-made sprite has to be handed over; both
  // images then share one Sprite object.
  if (image.codeSprite_) SetSprite(image.sprite_);
}

}  // namespace engine
