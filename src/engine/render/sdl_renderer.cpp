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
  RenderContext ctx(*this);
  for (Node* root : roots)
    if (root) Visit(root, Affine{}, ctx);

  std::vector<Rect> damage;
  const bool partial = damageTracking_ && haveLastFrame_ && lastClear_ == clear_ && Damage(damage);
  if (!partial) {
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
    out.tex_coord = {v.uv.x, 1.f - v.uv.y};
  }
  Rect visible = ctx.hasClip() ? ctx.clipRect() : Rect{0, 0, canvas_.x, canvas_.y};
  if (x1 < visible.x || x0 > visible.x + visible.width || y1 < visible.y || y0 > visible.y + visible.height) {
    ++stats_.culled;
    return;
  }
  DrawItem item;
  item.texture = sdlTexture;
  item.firstVertex = frame_.vertices.size();
  item.vertexCount = scratch_.size();
  item.firstIndex = frame_.indices.size();
  item.indexCount = triangleIndices;
  item.clipped = ctx.hasClip();
  item.clip = ctx.clipRect();
  float bx0 = std::max(x0, visible.x), by0 = std::max(y0, visible.y);
  float bx1 = std::min(x1, visible.x + visible.width), by1 = std::min(y1, visible.y + visible.height);
  item.bounds = {bx0, by0, std::max(0.f, bx1 - bx0), std::max(0.f, by1 - by0)};
  frame_.vertices.insert(frame_.vertices.end(), scratch_.begin(), scratch_.end());
  frame_.indices.insert(frame_.indices.end(), mesh.indices.begin(),
                        mesh.indices.begin() + static_cast<long>(triangleIndices));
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
  stats_.triangles += static_cast<int>(triangleIndices / 3);
  stats_.vertices += count;
}

}  // namespace engine
