/*
 * Draws a draw list into an off-screen texture of the requested size and copies the result into
 * the caller's pixel buffer. Textures are made on first use, kept per size and destroyed with the
 * backend, so the renderer has to outlive it.
 */
#include "platform/sdl/sdl_capture_backend.h"

#include <string>

#include "platform/system/log.h"

namespace ak {

SdlCaptureBackend::~SdlCaptureBackend() {
  for (auto& [size, texture] : _targets) SDL_DestroyTexture(texture);
}

bool SdlCaptureBackend::Render(const DrawList& list, Texture2D& out) {
  if (out.width < 1 || out.height < 1) return false;
  // Indexing inserts a null slot for a new size, and the reference lets the created texture land
  // straight in the map.
  SDL_Texture*& target = _targets[{out.width, out.height}];
  if (!target) {
    target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               out.width, out.height);
    if (!target) {
      // Takes the empty slot out again, so the map holds real textures only; `target` dangles from
      // here on.
      _targets.erase({out.width, out.height});
      Log::Error("Screen capture: cannot make a " + std::to_string(out.width) + " x " +
                 std::to_string(out.height) + " render target: " + SDL_GetError());
      return false;
    }
  }
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  if (SDL_SetRenderTarget(_renderer, target) != 0) {
    Log::Error(std::string("Screen capture: cannot draw into the render target: ") +
               SDL_GetError());
    return false;
  }
  _drawer.Draw(list, out.height);
  // Reads from the bound target, so it must come before the old one is restored. Rows are packed
  // at 4 bytes a pixel.
  bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                                   out.width * 4) == 0;
  if (!read)
    Log::Error(std::string("Screen capture: reading the pixels failed: ") + SDL_GetError());
  SDL_SetRenderTarget(_renderer, previous);
  return read;
}

}  // namespace ak
