#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ak {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// A flip mirrors about the pivot (as a negative scale does), so it is folded into the scale.
DrawCommand Mirrored(const DrawCommand& c) {
  DrawCommand m = c;
  if (c.flipX) m.scale.x = -m.scale.x;
  if (c.flipY) m.scale.y = -m.scale.y;
  return m;
}

// A point of the quad at (u, v) in 0..1, v up: the quad is a parallelogram, so this is exact.
struct QuadFrame {
  Vec2 origin, right, up;
  explicit QuadFrame(const std::array<Vec2, 4>& k)
      : origin(k[0]), right(k[1] - k[0]), up(k[3] - k[0]) {}
  Vec2 At(float u, float v) const { return origin + right * u + up * v; }
};

// Where the boundary of the unit square centred at (0.5, 0.5) is met by a ray at `angle`.
Vec2 SquareEdge(float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * t, 0.5f + dy * t};
}

// The size a command's picture is made at, at rest: a scale below 1 is an animation on its way in
// or out and draws the rest-size picture smaller; one above it is drawn from a larger raster,
// kept sharp.
Vec2 RestSize(const DrawCommand& c) {
  auto rest = [](float size, float scale) {
    return std::fabs(size) * std::max(1.0f, std::fabs(scale));
  };
  return {rest(c.size.x, c.scale.x), rest(c.size.y, c.scale.y)};
}

}  // namespace

void SdlRenderer::Prepare(const DrawList& list) {
  for (const DrawCommand& c : list.commands()) {
    if (c.kind == DrawKind::Text || !c.sprite) continue;
    Vec2 rest = RestSize(c);
    _art.Prefetch(c.sprite->name, rest.x, rest.y);
  }
}

void SdlRenderer::Prime() {
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  _height = 1;  // triangles over the corner pixel: one that is off the target may be culled
  SDL_Color clear{255, 255, 255, 0};
  auto draw = [&](SDL_Texture* texture) {
    Vertex({0, 0}, 0, 0, clear);
    Vertex({1, 0}, 1, 0, clear);
    Vertex({1, 1}, 1, 1, clear);
    _indices = {0, 1, 2};
    Flush(texture);
  };
  draw(nullptr);  // solid quads
  // The pixel formats pictures (ABGR) and text (ARGB) are made in, blended as they are drawn.
  for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!texture) continue;
    const Uint32 pixel = 0xffffffff;
    SDL_UpdateTexture(texture, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    draw(texture);
    SDL_DestroyTexture(texture);
  }
}

void SdlRenderer::Draw(const DrawList& list, int targetHeight) {
  _height = static_cast<float>(targetHeight);
  _waiting = 0;
  SDL_Color clear = ToSdl(list.clearColor);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(_renderer);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  for (const DrawCommand& c : list.commands()) {
    switch (c.kind) {
      case DrawKind::Quad:
        DrawQuad(c);
        break;
      case DrawKind::FilledQuad:
        DrawFilled(c);
        break;
      case DrawKind::Text:
        DrawText(c);
        break;
    }
  }
}

bool SdlRenderer::TextureFor(const DrawCommand& c, SDL_Color* color, SDL_Texture** texture) {
  *texture = nullptr;
  if (!c.sprite) return true;
  bool pending = false;
  Vec2 rest = RestSize(c);
  *texture = _art.Get(c.sprite->name, rest.x, rest.y, &pending);
  if (pending) {
    ++_waiting;
    return false;
  }
  if (!*texture) *color = {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color->a};
  return true;
}

void SdlRenderer::Vertex(Vec2 p, float u, float v, SDL_Color color) {
  SDL_Vertex vertex;
  vertex.position = {p.x, _height - p.y};
  vertex.color = color;
  // Textures store their rows top-down, so the quad's bottom edge samples the last row.
  vertex.tex_coord = {u, 1.0f - v};
  _vertices.push_back(vertex);
}

void SdlRenderer::Flush(SDL_Texture* texture) {
  if (!_indices.empty())
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
  _vertices.clear();
  _indices.clear();
}

void SdlRenderer::DrawQuad(const DrawCommand& command) {
  DrawCommand c = Mirrored(command);
  SDL_Color color = ToSdl(c.color);
  SDL_Texture* texture = nullptr;
  if (!TextureFor(c, &color, &texture)) return;
  auto k = c.Corners();
  Vertex(k[0], 0, 0, color);
  Vertex(k[1], 1, 0, color);
  Vertex(k[2], 1, 1, color);
  Vertex(k[3], 0, 1, color);
  _indices = {0, 1, 2, 0, 2, 3};
  Flush(texture);
}

void SdlRenderer::DrawFilled(const DrawCommand& command) {
  DrawCommand c = Mirrored(command);
  float amount = Clamp01(c.fillAmount);
  if (amount <= 0) return;
  SDL_Color color = ToSdl(c.color);
  SDL_Texture* texture = nullptr;
  if (!TextureFor(c, &color, &texture)) return;
  QuadFrame frame(c.Corners());
  auto add = [&](Vec2 uv) { Vertex(frame.At(uv.x, uv.y), uv.x, uv.y, color); };

  if (c.fillMethod == FillMethod::Horizontal) {
    bool fromRight = c.fillOrigin == FillOrigin::Right;
    float u0 = fromRight ? 1 - amount : 0, u1 = fromRight ? 1 : amount;
    add({u0, 0});
    add({u1, 0});
    add({u1, 1});
    add({u0, 1});
    _indices = {0, 1, 2, 0, 2, 3};
    Flush(texture);
    return;
  }

  // Radial: a fan from the centre sweeping `amount` of a turn from the middle of the origin edge.
  float start = c.fillOrigin == FillOrigin::Bottom  ? -kPi / 2
                : c.fillOrigin == FillOrigin::Right ? 0
                : c.fillOrigin == FillOrigin::Top   ? kPi / 2
                                                    : kPi;
  float sweep = 2 * kPi * amount * (c.fillClockwise ? -1.0f : 1.0f);
  add({0.5f, 0.5f});
  add(SquareEdge(start));
  // Every corner the sweep passes must be a vertex, so each triangle stays on one edge.
  std::array<float, 4> corners{kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4};
  std::vector<float> stops;
  for (float corner : corners) {
    for (float turn = -2 * kPi; turn <= 2 * kPi; turn += 2 * kPi) {
      float a = corner + turn;
      float along = (a - start) / sweep;
      if (along > 0 && along < 1) stops.push_back(along);
    }
  }
  std::sort(stops.begin(), stops.end());
  for (float along : stops) add(SquareEdge(start + sweep * along));
  add(SquareEdge(start + sweep));
  for (int i = 1; i + 1 < static_cast<int>(_vertices.size()); ++i) {
    _indices.push_back(0);
    _indices.push_back(i);
    _indices.push_back(i + 1);
  }
  Flush(texture);
}

void SdlRenderer::DrawText(const DrawCommand& c) {
  if (c.text.empty()) return;
  TextAlignment a = c.alignment;
  int column = static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(a) / 3;     // 0 upper, 1 middle, 2 lower
  auto align = column == 0   ? SdlText::Align::Left
               : column == 1 ? SdlText::Align::Center
                             : SdlText::Align::Right;
  // Wrapped text keeps to its rect, in width and in height.
  int wrap = c.wrap ? std::max(1, static_cast<int>(std::lround(c.size.x))) : 0;
  int fit = c.wrap ? static_cast<int>(std::lround(c.size.y)) : 0;
  TextImage image = _text.Get(c.text, static_cast<int>(std::lround(c.fontSize)), wrap, align, fit);
  if (!image.texture) return;
  // The block's lower-left corner in the command's rect (pixels from the rect's lower-left).
  float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  float x = column == 0 ? 0 : column == 1 ? (c.size.x - w) / 2 : c.size.x - w;
  float y = row == 0 ? c.size.y - h : row == 1 ? (c.size.y - h) / 2 : 0;
  // The rect's frame through the command's pivot, rotation and scale; it holds for a rect of
  // no size as well.
  float radians = c.rotation * kPi / 180;
  Vec2 ax = Vec2{std::cos(radians), std::sin(radians)} * c.scale.x;
  Vec2 ay = Vec2{-std::sin(radians), std::cos(radians)} * c.scale.y;
  Vec2 pivot{c.pivot.x * c.size.x, c.pivot.y * c.size.y};
  auto at = [&](float lx, float ly) {
    return c.position + ax * (lx - pivot.x) + ay * (ly - pivot.y);
  };
  SDL_Color color = ToSdl(c.color);
  Vertex(at(x, y), 0, 0, color);
  Vertex(at(x + w, y), 1, 0, color);
  Vertex(at(x + w, y + h), 1, 1, color);
  Vertex(at(x, y + h), 0, 1, color);
  _indices = {0, 1, 2, 0, 2, 3};
  Flush(image.texture);
}

}  // namespace ak
