#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {
namespace {

std::vector<SdlRenderer*>& LiveRenderers() {
  static std::vector<SdlRenderer*> live;
  return live;
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

// The world bounding box of a node's rectangle.
Rect WorldBounds(const Node& node, const Affine& world) {
  Rect r = node.rect();
  Vec2 p[4] = {world.Apply({r.x, r.y}), world.Apply({r.x, r.y + r.height}),
               world.Apply({r.x + r.width, r.y + r.height}), world.Apply({r.x + r.width, r.y})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// What SDL's software renderer can draw safely. It works out a textured triangle's texture coordinates
// in 32-bit integers, as a texel coordinate times four times the triangle's area in output pixels: past
// 2^31 they wrap and it reads far outside the texture (the 860-pixel promotion ring, turned and drawn at
// full size, crashed it). Its edge functions overflow the same way for vertices far off the output, and
// an axis-aligned scaled quad hanging off the output is first copied whole into a surface of its full
// size (gigabytes for a picture zoomed far enough).
constexpr double kMaxTexelArea = 268435456.0;  // 2^28: texel extent x doubled area in pixels, half the limit
constexpr int kMaxSplits = 16;

bool Finite(const SDL_Vertex& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
         std::isfinite(v.tex_coord.y);
}

// Twice the signed area of a triangle, in the vertices' units.
float Area2(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  return (b.position.x - a.position.x) * (c.position.y - a.position.y) -
         (b.position.y - a.position.y) * (c.position.x - a.position.x);
}

Uint8 LerpChannel(Uint8 a, Uint8 b, float t) {
  return static_cast<Uint8>(std::lround(std::clamp(a + (b - a) * t, 0.f, 255.f)));
}

// In double: the far ends of a clipped side may be further apart than a float reaches.
SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, double t) {
  auto mix = [t](float p, float q) { return static_cast<float>(p + (static_cast<double>(q) - p) * t); };
  SDL_Vertex v;
  v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
  v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
  const float f = static_cast<float>(t);
  v.color = {LerpChannel(a.color.r, b.color.r, f), LerpChannel(a.color.g, b.color.g, f),
             LerpChannel(a.color.b, b.color.b, f), LerpChannel(a.color.a, b.color.a, f)};
  return v;
}

// SDL space (y down): the rectangle [x0, x1] x [y0, y1].
struct Box {
  float x0, y0, x1, y1;
  bool Holds(const SDL_FPoint& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// Clips a convex polygon to a box, one side at a time (Sutherland-Hodgman).
void ClipPolygon(std::vector<SDL_Vertex>& poly, const Box& box, std::vector<SDL_Vertex>& scratch) {
  auto side = [&](auto inside, auto crossing) {
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const SDL_Vertex& a = poly[i];
      const SDL_Vertex& b = poly[(i + 1) % poly.size()];
      bool ina = inside(a), inb = inside(b);
      if (ina) scratch.push_back(a);
      if (ina != inb) scratch.push_back(Lerp(a, b, crossing(a, b)));
    }
    poly.swap(scratch);
  };
  side([&](const SDL_Vertex& v) { return v.position.x >= box.x0; },
       [&](const SDL_Vertex& a, const SDL_Vertex& b) {
         return (static_cast<double>(box.x0) - a.position.x) /
                (static_cast<double>(b.position.x) - a.position.x);
       });
  side([&](const SDL_Vertex& v) { return v.position.x <= box.x1; },
       [&](const SDL_Vertex& a, const SDL_Vertex& b) {
         return (static_cast<double>(box.x1) - a.position.x) /
                (static_cast<double>(b.position.x) - a.position.x);
       });
  side([&](const SDL_Vertex& v) { return v.position.y >= box.y0; },
       [&](const SDL_Vertex& a, const SDL_Vertex& b) {
         return (static_cast<double>(box.y0) - a.position.y) /
                (static_cast<double>(b.position.y) - a.position.y);
       });
  side([&](const SDL_Vertex& v) { return v.position.y <= box.y1; },
       [&](const SDL_Vertex& a, const SDL_Vertex& b) {
         return (static_cast<double>(box.y1) - a.position.y) /
                (static_cast<double>(b.position.y) - a.position.y);
       });
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles that make one axis-aligned rectangle the way Mesh::AddQuad lays it (top-left,
// bottom-left, bottom-right, top-right; triangles 0 1 2 and 2 3 0), the texture on it straight and not
// mirrored, in one colour: SDL copies such a pair as a rectangle instead of sampling two triangles (a
// mirrored or reordered one it samples as triangles). Fills the four corners' vertex numbers.
bool StraightQuad(const std::vector<SDL_Vertex>& v, const int* t, int corners[4]) {
  if (t[2] != t[3] || t[0] != t[5]) return false;
  corners[0] = t[0], corners[1] = t[1], corners[2] = t[2], corners[3] = t[4];
  const SDL_Vertex& a = v[static_cast<size_t>(corners[0])];
  const SDL_Vertex& b = v[static_cast<size_t>(corners[1])];
  const SDL_Vertex& c = v[static_cast<size_t>(corners[2])];
  const SDL_Vertex& d = v[static_cast<size_t>(corners[3])];
  return a.position.x == b.position.x && c.position.x == d.position.x && a.position.x < c.position.x &&
         a.position.y == d.position.y && b.position.y == c.position.y && a.position.y < b.position.y &&
         a.tex_coord.x == b.tex_coord.x && c.tex_coord.x == d.tex_coord.x && a.tex_coord.x < c.tex_coord.x &&
         a.tex_coord.y == d.tex_coord.y && b.tex_coord.y == c.tex_coord.y && a.tex_coord.y < b.tex_coord.y &&
         SameColor(a.color, b.color) && SameColor(a.color, c.color) && SameColor(a.color, d.color);
}

// One side of a straight quad cut back to [lo, hi]: its ends in position and texture coordinate. With a
// texture of `texels` along this side, a cut falls on a texel boundary outside [lo, hi] so that the
// texels SDL copies are the same ones (it takes whole texels), unless texels are too large to matter.
void CutSide(float& p0, float& t0, float& p1, float& t1, float lo, float hi, int texels,
             float pixelsPerUnit) {
  const float span = p1 - p0;
  const float tspan = t1 - t0;
  const bool snap = texels > 0 && tspan != 0 && std::fabs(span / (tspan * texels)) * pixelsPerUnit <= 64.f;
  auto cut = [&](float& p, float& t, float at, bool low) {
    float texel = (t0 + (at - p0) / span * tspan) * static_cast<float>(texels);
    if (snap) {
      // Outwards: towards lower positions on the low side.
      bool texelsRise = (tspan > 0) == (span > 0);
      texel = (low == texelsRise) ? std::floor(texel) : std::ceil(texel);
      texel = std::clamp(texel, 0.f, static_cast<float>(texels));
      at = p0 + (texel / static_cast<float>(texels) - t0) / tspan * span;
      t = (texel + 0.01f) / static_cast<float>(texels);  // SDL truncates: this stays on the boundary
    } else {
      t = texels > 0 ? texel / static_cast<float>(texels) : t0 + (at - p0) / span * tspan;
    }
    p = at;
  };
  float np0 = p0, nt0 = t0, np1 = p1, nt1 = t1;
  const bool firstLow = p0 < p1;
  float low = std::min(p0, p1), high = std::max(p0, p1);
  if (low < lo) {
    if (firstLow)
      cut(np0, nt0, lo, true);
    else
      cut(np1, nt1, lo, true);
  }
  if (high > hi) {
    if (firstLow)
      cut(np1, nt1, hi, false);
    else
      cut(np0, nt0, hi, false);
  }
  p0 = np0, t0 = nt0, p1 = np1, t1 = nt1;
}

}  // namespace

SdlRenderer::SdlRenderer(Vec2 canvasSize)
    : canvas_(canvasSize.x > 0 && canvasSize.y > 0 ? canvasSize : kDefaultCanvas),
      life_(std::make_shared<RendererLife>()) {
  LiveRenderers().push_back(this);
}

SdlRenderer::~SdlRenderer() {
  Detach();
  auto& live = LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SdlRenderer* SdlRenderer::Current() {
  if (Engine* e = Engine::Current())
    if (auto* r = dynamic_cast<SdlRenderer*>(e->renderer())) return r;
  auto& live = LiveRenderers();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if ((*it)->ok()) return *it;
  return nullptr;
}

void SdlRenderer::Attach(SDL_Renderer* renderer) {
  sdl_ = renderer;
  life_->renderer = renderer;
  life_->alive = renderer != nullptr;
  textures_ = std::make_unique<TextureCache>(life_);
  glyphs_ = std::make_unique<GlyphAtlas>(life_);
  if (!sdl_) return;
  SDL_RenderSetLogicalSize(sdl_, static_cast<int>(canvas_.x), static_cast<int>(canvas_.y));
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Detach() {
  // Textures first: they belong to the SDL renderer.
  if (textures_) textures_->Clear();
  if (glyphs_) glyphs_->Clear();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
  life_->alive = false;
  life_->renderer = nullptr;
}

Vec2 SdlRenderer::WindowToCanvas(Vec2 p) const {
  if (!sdl_) return p;
  float lx = 0, ly = 0;
  if (SDL_RenderGetWindow(sdl_)) {
    SDL_RenderWindowToLogical(sdl_, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                              &lx, &ly);
  } else {  // a surface: its pixels are the "window" (SDL's own mapping needs a window's DPI)
    float sx = 1, sy = 1;
    SDL_Rect vp{};
    SDL_RenderGetScale(sdl_, &sx, &sy);
    SDL_RenderGetViewport(sdl_, &vp);
    lx = p.x / sx - vp.x;
    ly = p.y / sy - vp.y;
  }
  return {lx, canvas_.y - ly};
}

Vec2 SdlRenderer::CanvasToWindow(Vec2 p) const {
  if (!sdl_) return p;
  if (SDL_RenderGetWindow(sdl_)) {
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(sdl_, p.x, canvas_.y - p.y, &wx, &wy);
    return {static_cast<float>(wx), static_cast<float>(wy)};
  }
  float sx = 1, sy = 1;
  SDL_Rect vp{};
  SDL_RenderGetScale(sdl_, &sx, &sy);
  SDL_RenderGetViewport(sdl_, &vp);
  return {(p.x + vp.x) * sx, (canvas_.y - p.y + vp.y) * sy};
}

void SdlRenderer::DrawList::Clear() {
  items.clear();
  vertices.clear();
  indices.clear();
}

void SdlRenderer::SetDamageTracking(bool on) {
  damageTracking_ = on;
  haveLastFrame_ = false;
}

void SdlRenderer::ClearCanvas(const Rect* area) {
  SetDrawColor(sdl_, clear_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_FRect canvas{0, 0, canvas_.x, canvas_.y};
  if (area) canvas = {area->x, canvas_.y - (area->y + area->height), area->width, area->height};
  SDL_RenderFillRectF(sdl_, &canvas);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::RenderFrame(const std::vector<Node*>& roots) {
  stats_ = {};
  ++frames_;
  if (!sdl_) return;
  frame_.Clear();
  pixelScale_ = {1, 1};
  SDL_RenderGetScale(sdl_, &pixelScale_.x, &pixelScale_.y);
  RenderContext ctx(*this);
  for (Node* root : roots)
    if (root) Visit(root, Affine{}, ctx);

  std::vector<Rect>& damage = damage_;
  const bool partial = damageTracking_ && haveLastFrame_ && lastClear_ == clear_ && Damage(damage);
  fullRedraw_ = !partial;
  if (!partial) {
    damage.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SetDrawColor(sdl_, letterbox_);
    SDL_RenderClear(sdl_);  // the whole output, bars included
    if (!(clear_ == letterbox_)) ClearCanvas(nullptr);
    for (const DrawItem& item : frame_.items) Draw(item, frame_, nullptr);
    stats_.damaged = 1;
  } else {
    float area = 0;
    for (const Rect& d : damage) {
      ClearCanvas(&d);
      for (const DrawItem& item : frame_.items)
        if (item.bounds.x < d.x + d.width && item.bounds.x + item.bounds.width > d.x &&
            item.bounds.y < d.y + d.height && item.bounds.y + item.bounds.height > d.y)
          Draw(item, frame_, &d);
      area += d.width * d.height;
    }
    stats_.damaged = area / (canvas_.x * canvas_.y);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  std::swap(frame_, last_);
  haveLastFrame_ = true;
  lastClear_ = clear_;
  Present();
}

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height && a.y + a.height > b.y;
}

Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool SdlRenderer::Damage(std::vector<Rect>& out) const {
  // What differs: the meshes between the common start and the common end of the two lists, less the
  // ones found unchanged on both sides (in the same order).
  const auto& was = last_.items;
  const auto& now = frame_.items;
  size_t head = 0;
  while (head < was.size() && head < now.size() && was[head].hash == now[head].hash) ++head;
  size_t tailWas = was.size(), tailNow = now.size();
  while (tailWas > head && tailNow > head && was[tailWas - 1].hash == now[tailNow - 1].hash) {
    --tailWas;
    --tailNow;
  }
  std::vector<Rect> rects;
  if (head < tailWas || head < tailNow) {
    std::unordered_multimap<uint64_t, size_t> old;
    for (size_t i = head; i < tailWas; ++i) old.emplace(was[i].hash, i);
    std::vector<bool> matched(was.size(), false);
    size_t latest = 0;
    bool anyMatch = false;
    for (size_t i = head; i < tailNow; ++i) {
      auto it = old.find(now[i].hash);
      if (it == old.end()) {
        rects.push_back(now[i].bounds);
        continue;
      }
      // Drawn before something it used to be drawn after: its area is drawn again in the new order.
      if (anyMatch && it->second < latest) rects.push_back(now[i].bounds);
      latest = std::max(latest, it->second);
      anyMatch = true;
      matched[it->second] = true;
      old.erase(it);
    }
    for (size_t i = head; i < tailWas; ++i)
      if (!matched[i]) rects.push_back(was[i].bounds);
  }
  // Whole output pixels, a little wider than the meshes (filtering reaches half a pixel out).
  const float pixel = 1.f / std::max(outputScale(), 1e-3f);
  const float margin = 2 * pixel;
  out.clear();
  for (Rect r : rects) {
    if (r.width <= 0 || r.height <= 0) continue;
    float x0 = std::floor((r.x - margin) / pixel) * pixel, y0 = std::floor((r.y - margin) / pixel) * pixel;
    float x1 = std::ceil((r.x + r.width + margin) / pixel) * pixel;
    float y1 = std::ceil((r.y + r.height + margin) / pixel) * pixel;
    x0 = std::max(x0, 0.f);
    y0 = std::max(y0, 0.f);
    x1 = std::min(x1, canvas_.x);
    y1 = std::min(y1, canvas_.y);
    if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  // Few rectangles: overlapping ones join, then the closest pairs until at most eight are left.
  constexpr size_t kMaxRects = 8;
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < out.size() && !joined; ++i)
      for (size_t j = i + 1; j < out.size() && !joined; ++j)
        if (Overlaps(out[i], out[j])) {
          out[i] = Union(out[i], out[j]);
          out.erase(out.begin() + static_cast<long>(j));
          joined = true;
        }
  }
  while (out.size() > kMaxRects) {
    size_t bi = 0, bj = 1;
    float best = 1e30f;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        Rect u = Union(out[i], out[j]);
        float grow = u.width * u.height - out[i].width * out[i].height - out[j].width * out[j].height;
        if (grow < best) best = grow, bi = i, bj = j;
      }
    out[bi] = Union(out[bi], out[bj]);
    out.erase(out.begin() + static_cast<long>(bj));
  }
  float area = 0;
  for (const Rect& r : out) area += r.width * r.height;
  // Most of the picture changed: one plain redraw is cheaper.
  return area < 0.6f * canvas_.x * canvas_.y;
}

void SdlRenderer::Draw(const DrawItem& item, const DrawList& list, const Rect* area) {
  Rect clip{0, 0, canvas_.x, canvas_.y};
  bool limited = false;
  if (item.clipped) {
    clip = item.clip;
    limited = true;
  }
  if (area) {
    float x0 = std::max(clip.x, area->x), y0 = std::max(clip.y, area->y);
    float x1 = std::min(clip.x + clip.width, area->x + area->width);
    float y1 = std::min(clip.y + clip.height, area->y + area->height);
    if (x1 <= x0 || y1 <= y0) return;
    clip = {x0, y0, x1 - x0, y1 - y0};
    limited = true;
  }
  if (limited) {
    int x0 = static_cast<int>(std::floor(clip.x + 0.5f));
    int x1 = static_cast<int>(std::floor(clip.x + clip.width + 0.5f));
    int top = static_cast<int>(std::floor(canvas_.y - (clip.y + clip.height) + 0.5f));
    int bottom = static_cast<int>(std::floor(canvas_.y - clip.y + 0.5f));
    SDL_Rect r{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
    SDL_RenderSetClipRect(sdl_, &r);
  } else {
    SDL_RenderSetClipRect(sdl_, nullptr);
  }
  if (SDL_RenderGeometry(sdl_, item.texture, list.vertices.data() + item.firstVertex,
                         static_cast<int>(item.vertexCount), list.indices.data() + item.firstIndex,
                         static_cast<int>(item.indexCount)) != 0) {
    Log::Errorf("renderer: SDL_RenderGeometry failed: {}", SDL_GetError());
    return;
  }
  ++stats_.redrawn;
}

bool SdlRenderer::MakeSafe(const std::vector<int>& indices, size_t count, int texelsWide, int texelsHigh,
                           Rect visible) {
  const bool textured = texelsWide > 0 && texelsHigh > 0;
  // In SDL's space (canvas units, y down): what can be seen, and the band around it that is left alone.
  const Box seen{visible.x, canvas_.y - (visible.y + visible.height), visible.x + visible.width,
                 canvas_.y - visible.y};
  const float band = std::max(canvas_.x, canvas_.y);
  const Box guard{seen.x0 - band, seen.y0 - band, seen.x1 + band, seen.y1 + band};
  const double pixelArea = static_cast<double>(pixelScale_.x) * pixelScale_.y;
  const double areaLimit =
      textured ? kMaxTexelArea / (std::max(texelsWide, texelsHigh) * std::max(pixelArea, 1e-6)) : 1e300;

  bool needed = false;
  for (const SDL_Vertex& v : scratch_)
    if (!guard.Holds(v.position)) {
      needed = true;
      break;
    }
  for (size_t i = 0; !needed && textured && i < count; i += 3)
    needed = std::fabs(Area2(scratch_[static_cast<size_t>(indices[i])],
                             scratch_[static_cast<size_t>(indices[i + 1])],
                             scratch_[static_cast<size_t>(indices[i + 2])])) > areaLimit;
  if (!needed) return false;

  safe_.clear();
  safeIndices_.clear();
  auto emit = [this](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    int first = static_cast<int>(safe_.size());
    safe_.push_back(a);
    safe_.push_back(b);
    safe_.push_back(c);
    safeIndices_.insert(safeIndices_.end(), {first, first + 1, first + 2});
  };
  // Halves a triangle across its longest side until SDL's arithmetic holds.
  auto split = [&](auto& self, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                   int depth) -> void {
    if (std::fabs(Area2(a, b, c)) <= areaLimit || depth >= kMaxSplits) {
      emit(a, b, c);
      return;
    }
    auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
      float dx = q.position.x - p.position.x, dy = q.position.y - p.position.y;
      return dx * dx + dy * dy;
    };
    float ab = length(a, b), bc = length(b, c), ca = length(c, a);
    if (ab >= bc && ab >= ca) {
      SDL_Vertex m = Lerp(a, b, 0.5f);
      self(self, a, m, c, depth + 1);
      self(self, m, b, c, depth + 1);
    } else if (bc >= ca) {
      SDL_Vertex m = Lerp(b, c, 0.5f);
      self(self, a, b, m, depth + 1);
      self(self, a, m, c, depth + 1);
    } else {
      SDL_Vertex m = Lerp(c, a, 0.5f);
      self(self, a, b, m, depth + 1);
      self(self, m, b, c, depth + 1);
    }
  };
  const float margin = 2.f / std::max(std::min(pixelScale_.x, pixelScale_.y), 1e-3f);
  for (size_t i = 0; i < count; i += 3) {
    const int* t = indices.data() + i;
    int corners[4];
    if (i + 6 <= count && StraightQuad(scratch_, t, corners)) {
      // Copied as a rectangle: as it is near the canvas, else cut back to what can be seen.
      const SDL_Vertex& a = scratch_[static_cast<size_t>(corners[0])];
      float xs[2] = {a.position.x, a.position.x}, us[2] = {a.tex_coord.x, a.tex_coord.x};
      float ys[2] = {a.position.y, a.position.y}, vs[2] = {a.tex_coord.y, a.tex_coord.y};
      bool inside = true;
      for (int j = 0; j < 4; ++j) {
        const SDL_Vertex& c = scratch_[static_cast<size_t>(corners[j])];
        inside = inside && guard.Holds(c.position);
        if (c.position.x != xs[0]) xs[1] = c.position.x, us[1] = c.tex_coord.x;
        if (c.position.y != ys[0]) ys[1] = c.position.y, vs[1] = c.tex_coord.y;
      }
      float cx[2] = {xs[0], xs[1]}, cu[2] = {us[0], us[1]}, cy[2] = {ys[0], ys[1]}, cv[2] = {vs[0], vs[1]};
      if (!inside) {
        CutSide(cx[0], cu[0], cx[1], cu[1], seen.x0 - margin, seen.x1 + margin, textured ? texelsWide : 0,
                pixelScale_.x);
        CutSide(cy[0], cv[0], cy[1], cv[1], seen.y0 - margin, seen.y1 + margin, textured ? texelsHigh : 0,
                pixelScale_.y);
      }
      int first = static_cast<int>(safe_.size());
      for (int j = 0; j < 4; ++j) {
        SDL_Vertex c = scratch_[static_cast<size_t>(corners[j])];
        int ix = c.position.x == xs[0] ? 0 : 1, iy = c.position.y == ys[0] ? 0 : 1;
        c.position = {cx[ix], cy[iy]};
        if (textured) c.tex_coord = {cu[ix], cv[iy]};
        safe_.push_back(c);
      }
      for (int k = 0; k < 6; ++k) {
        int j = 0;
        while (corners[j] != t[k]) ++j;
        safeIndices_.push_back(first + j);
      }
      i += 3;
      continue;
    }
    polygon_.assign({scratch_[static_cast<size_t>(t[0])], scratch_[static_cast<size_t>(t[1])],
                     scratch_[static_cast<size_t>(t[2])]});
    if (!guard.Holds(polygon_[0].position) || !guard.Holds(polygon_[1].position) ||
        !guard.Holds(polygon_[2].position)) {
      const Box near{seen.x0 - margin, seen.y0 - margin, seen.x1 + margin, seen.y1 + margin};
      ClipPolygon(polygon_, near, polygonScratch_);
      if (!std::all_of(polygon_.begin(), polygon_.end(), Finite)) polygon_.clear();
    }
    for (size_t k = 1; k + 1 < polygon_.size(); ++k)
      if (textured)
        split(split, polygon_[0], polygon_[k], polygon_[k + 1], 0);
      else
        emit(polygon_[0], polygon_[k], polygon_[k + 1]);
  }
  return true;
}

void SdlRenderer::Visit(Node* node, const Affine& parentWorld, RenderContext& ctx) {
  // Walking down from the roots, activeSelf along the way is the node's activeInHierarchy.
  if (!node->activeSelf() || node->isDestroyed()) return;
  Affine world = parentWorld * node->LocalMatrix();
  float savedAlpha = ctx.alpha_;
  if (auto* group = node->GetComponent<CanvasGroup>(); group && group->enabled())
    ctx.alpha_ = group->ignoreParentGroups() ? group->alpha() : ctx.alpha_ * group->alpha();

  auto& components = node->components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->enabled() || c->isDestroyed()) continue;
    ctx.node_ = node;
    ctx.world_ = world;
    c->Render(ctx);
  }

  bool masked = false;
  if (auto* mask = node->GetComponent<RectMask2D>(); mask && mask->enabled()) {
    ctx.PushClip(WorldBounds(*node, world));
    masked = true;
  }
  if (!ctx.clipEmpty())
    for (size_t i = 0; i < node->childCount(); ++i) Visit(node->child(i), world, ctx);
  if (masked) ctx.PopClip();
  ctx.alpha_ = savedAlpha;
}

void SdlRenderer::ApplyClip(const RenderContext& ctx) {
  if (!sdl_) return;
  if (!ctx.hasClip() || ctx.clipEmpty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);  // nothing is drawn under an empty clip anyway
    return;
  }
  Rect r = ctx.clipRect();
  int x0 = static_cast<int>(std::floor(r.x + 0.5f));
  int x1 = static_cast<int>(std::floor(r.x + r.width + 0.5f));
  int top = static_cast<int>(std::floor(canvas_.y - (r.y + r.height) + 0.5f));
  int bottom = static_cast<int>(std::floor(canvas_.y - r.y + 0.5f));
  SDL_Rect clip{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
  SDL_RenderSetClipRect(sdl_, &clip);
}

void SdlRenderer::Submit(RenderContext& ctx, const Texture* texture, const Mesh& mesh, const Affine& world) {
  if (!sdl_ || mesh.vertices.empty() || mesh.indices.size() < 3) return;
  if (ctx.alpha_ <= 0.f || ctx.clipEmpty()) return;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    if (texture->renderer() != sdl_ || !texture->sdl()) {
      if (!warnedForeignTexture_)
        Log::Warningf("renderer: the texture '{}' belongs to another renderer; it is not drawn",
                      texture->name());
      warnedForeignTexture_ = true;
      return;
    }
    sdlTexture = texture->sdl();
  }
  int count = static_cast<int>(mesh.vertices.size());
  size_t triangleIndices = mesh.indices.size() - mesh.indices.size() % 3;
  for (size_t i = 0; i < triangleIndices; ++i) {
    if (mesh.indices[i] < 0 || mesh.indices[i] >= count) {
      if (!warnedBadIndex_)
        Log::Errorf("renderer: a mesh drawn by '{}' has the index {} for {} vertices; it is not drawn",
                    ctx.node_ ? ctx.node_->Path() : std::string("?"), mesh.indices[i], count);
      warnedBadIndex_ = true;
      return;
    }
  }

  scratch_.resize(mesh.vertices.size());
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const UIVertex& v = mesh.vertices[i];
    Vec2 p = world.Apply(v.position);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
    SDL_Vertex& out = scratch_[i];
    out.position = {p.x, canvas_.y - p.y};
    out.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a * ctx.alpha_)};
    // SDL reads the texel at a coordinate without looking: keep them on the texture.
    out.tex_coord = {std::clamp(v.uv.x, 0.f, 1.f), std::clamp(1.f - v.uv.y, 0.f, 1.f)};
    if (!Finite(out)) {  // a NaN or endless angle, scale or position above: nothing sensible to draw
      if (!warnedNonFinite_)
        Log::Warningf("renderer: a mesh drawn by '{}' has a vertex at ({}, {}); it is not drawn",
                      ctx.node_ ? ctx.node_->Path() : std::string("?"), p.x, p.y);
      warnedNonFinite_ = true;
      return;
    }
  }
  Rect visible = ctx.hasClip() ? ctx.clipRect() : Rect{0, 0, canvas_.x, canvas_.y};
  if (x1 < visible.x || x0 > visible.x + visible.width || y1 < visible.y || y0 > visible.y + visible.height) {
    ++stats_.culled;
    return;
  }
  const bool rewritten = MakeSafe(mesh.indices, triangleIndices, texture ? texture->width() : 0,
                                  texture ? texture->height() : 0, visible);
  const std::vector<SDL_Vertex>& vertices = rewritten ? safe_ : scratch_;
  const int* indices = rewritten ? safeIndices_.data() : mesh.indices.data();
  const size_t indexCount = rewritten ? safeIndices_.size() : triangleIndices;
  if (indexCount == 0) {
    ++stats_.culled;
    return;
  }
  DrawItem item;
  item.texture = sdlTexture;
  item.firstVertex = frame_.vertices.size();
  item.vertexCount = vertices.size();
  item.firstIndex = frame_.indices.size();
  item.indexCount = indexCount;
  item.clipped = ctx.hasClip();
  item.clip = ctx.clipRect();
  float bx0 = std::max(x0, visible.x), by0 = std::max(y0, visible.y);
  float bx1 = std::min(x1, visible.x + visible.width), by1 = std::min(y1, visible.y + visible.height);
  item.bounds = {bx0, by0, std::max(0.f, bx1 - bx0), std::max(0.f, by1 - by0)};
  frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
  frame_.indices.insert(frame_.indices.end(), indices, indices + indexCount);
  // FNV-1a over what decides the pixels: texture, clip, vertices and indices.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&item.texture, sizeof(item.texture));
  if (item.clipped) mix(&item.clip, sizeof(item.clip));
  mix(scratch_.data(), scratch_.size() * sizeof(SDL_Vertex));
  mix(mesh.indices.data(), triangleIndices * sizeof(int));
  item.hash = h;
  frame_.items.push_back(item);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(indexCount / 3);
  stats_.vertices += count;
}

}  // namespace engine
