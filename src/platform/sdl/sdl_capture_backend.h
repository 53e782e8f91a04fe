// SdlCaptureBackend: renders a draw list into an SDL render-target texture of the capture's size
// and reads its pixels back (SDL_RenderReadPixels), for ScreenCapture. The window's own target is
// put back afterwards. One target texture per size is kept for the next capture of that size.
#pragma once

#include <SDL.h>

#include <map>
#include <utility>

#include "platform/render/screen_capture.h"
#include "platform/sdl/sdl_renderer.h"

namespace ak {

class SdlCaptureBackend final : public ICaptureBackend {
 public:
  SdlCaptureBackend(SDL_Renderer* renderer, SdlRenderer& drawer)
      : _renderer(renderer), _drawer(drawer) {}
  ~SdlCaptureBackend() override;

  bool Render(const DrawList& list, Texture2D& out) override;

 private:
  SDL_Renderer* _renderer;
  SdlRenderer& _drawer;
  std::map<std::pair<int, int>, SDL_Texture*> _targets;
};

}  // namespace ak
