/*
 * Reads the current render target into a surface, writes such a surface out as a PNG and picks an
 * unused file name for it. The surface passes from Read to SavePng, which frees it, so a caller
 * must not touch it afterwards. No state is kept between the calls.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <SDL_image.h>

#include <ctime>
#include <filesystem>

#include "platform/system/log.h"

namespace ak {

SDL_Surface* SdlScreenshot::Read(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1) {
    Log::Error(std::string("Screenshot: the window has no size to read: ") + SDL_GetError());
    return nullptr;
  }
  // SDL_RenderReadPixels reads the bound target, so when a texture is bound its size replaces the
  // window's.
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("Screenshot: no memory for the picture: ") + SDL_GetError());
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                           surface->pitch) != 0) {
    Log::Error(std::string("Screenshot: reading the pixels failed: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // A window has no use for alpha; a picture of it should not come out see-through.
  auto* bytes = static_cast<Uint8*>(surface->pixels);
  // RGBA32 puts alpha in the fourth byte of a pixel on either byte order. Rows are stepped by
  // pitch, which may exceed w * 4.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bytes[y * surface->pitch + x * 4 + 3] = 255;
  return surface;
}

bool SdlScreenshot::SavePng(SDL_Surface* surface, const std::string& path, std::string* why) {
  if (!surface) {
    if (why) *why = "nothing was read from the screen";
    return false;
  }
  // The error code overload does not throw; a folder that could not be made shows up as a failed
  // open below.
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // The file is closed here, not inside SDL_image: a full disk often shows only when the last
  // buffered bytes go out at the close.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  // The 0 tells SDL_image to leave the file open for the close that follows.
  bool saved = file && IMG_SavePNG_RW(surface, file, 0) == 0;
  if (file && SDL_RWclose(file) != 0) saved = false;
  if (!saved && why) *why = std::string("cannot write ") + path + ": " + SDL_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

std::string SdlScreenshot::NextPath(const std::string& dataDir,
                                    std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path dir = std::filesystem::path(dataDir) / "screenshots";
  std::string base = std::string("archer-keep-") + stamp;
  std::filesystem::path file = dir / (base + ".png");
  std::error_code ec;
  // The count starts at 2, so the first clash gives "-2". If the existence check itself fails it
  // returns false, which ends the loop with the current name.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = dir / (base + "-" + std::to_string(n) + ".png");
  return file.string();
}

}  // namespace ak
