// The yardstick of the window benchmarks: a bare SDL program that opens a window like the game's,
// presents one cleared frame and then stays for `hold_ms`, so that its start-up and its memory
// can stand beside the game's. It links SDL alone. With `picture`, the frame also shows one small
// blended picture: what the GL driver costs any program that draws a picture (with a software
// driver, the shader compiler's pages and memory), measured apart from the game's own.
//
// Usage: ak_bare_sdl_window START_NS RESULT_FILE [HOLD_MS] [picture]
//   START_NS: the parent's steady-clock reading (ns) just before it started this program.
//   Writes "<ns from START_NS to the first present> <peak resident set, KiB>" to RESULT_FILE.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// VmHWM of /proc/self/status, in KiB; -1 where there is none.
long PeakRssKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  int64_t started = std::strtoll(argv[1], nullptr, 10);
  int holdMs = argc > 3 ? std::atoi(argv[3]) : 0;
  bool picture = argc > 4 && std::strcmp(argv[4], "picture") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 3;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
    return 3;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 3;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 3;
  SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
  SDL_RenderClear(renderer);
  if (picture) {
    static Uint32 pixels[64 * 64];
    for (Uint32& pixel : pixels) pixel = 0x80ffc040;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    if (!texture) return 3;
    SDL_UpdateTexture(texture, nullptr, pixels, 64 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_Rect where{100, 100, 256, 256};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
  }
  SDL_RenderPresent(renderer);
  int64_t presented = MonotonicNs();
  // Frames go on while it holds, as a window that stays open does.
  for (int64_t end = presented + int64_t{holdMs} * 1000000; MonotonicNs() < end;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  std::ofstream(argv[2]) << (presented - started) << " " << PeakRssKib() << "\n";
  return 0;  // teardown is left to the process's end, as the game's figure leaves it
}
