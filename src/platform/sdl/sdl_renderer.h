// SdlRenderer: executes the engine's draw list on an SDL_Renderer. Every command becomes
// triangles through SDL_RenderGeometry from its exact corners (pivot, rotation, scale and mirror
// included): sprites and solid quads as two triangles, horizontal fills as a cut quad, radial
// fills as a fan from the centre, text as a textured quad placed by its alignment. The engine's
// y axis points up; SDL's points down, so y is flipped against the target's height here.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_art.h"
#include "platform/sdl/sdl_text.h"

namespace ak {

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, SdlArt& art, SdlText& text)
      : _renderer(renderer), _art(art), _text(text) {}

  // Clears the current render target to the list's clear colour and draws the list on it.
  // `targetHeight` is the target's height in pixels.
  void Draw(const DrawList& list, int targetHeight);

  // Sprites the last Draw left out because their picture was still being made.
  int lastWaiting() const { return _waiting; }
  // Asks the art for the pictures of the list's sprites at the sizes Draw would ask for them, so
  // that a later Draw of the same commands finds them made.
  void Prepare(const DrawList& list);
  // Clears the target and draws an invisible picture, so that the renderer has built what its
  // first textured draw needs (a software renderer compiles its shaders then).
  void Prime();

  // The placeholder colour of a sprite with no picture.
  static constexpr SDL_Color kPlaceholder{255, 0, 255, 255};

 private:
  void DrawQuad(const DrawCommand& c);
  void DrawFilled(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  // The texture of a command's sprite into `*texture` (null: solid), with `*color` turned to the
  // placeholder's when the sprite has no picture; false when its picture is still being made and
  // the command draws nothing this frame.
  bool TextureFor(const DrawCommand& c, SDL_Color* color, SDL_Texture** texture);
  // Appends a vertex at a screen point (engine coordinates) with texture coordinates.
  void Vertex(Vec2 p, float u, float v, SDL_Color color);
  void Flush(SDL_Texture* texture);

  SDL_Renderer* _renderer;
  SdlArt& _art;
  SdlText& _text;
  float _height = 0;
  int _waiting = 0;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
};

}  // namespace ak
