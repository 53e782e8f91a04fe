// Screenshots: the pixels of the current render target as a surface, and PNG files of them.
// Reading happens on the main thread, before the frame is presented; writing the file may happen
// anywhere, so a player's F12 never stalls a frame on the disk.
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

namespace ak {

class SdlScreenshot {
 public:
  // The current target's pixels as a new RGBA surface (the caller frees it), or null with an
  // error line.
  static SDL_Surface* Read(SDL_Renderer* renderer);
  // Writes `surface` as a PNG at `path`, creating its folder; false with `*why` set on failure.
  // Frees the surface either way.
  static bool SavePng(SDL_Surface* surface, const std::string& path, std::string* why);
  // "<dataDir>/screenshots/archer-keep-YYYYMMDD-HHMMSS.png", with "-2", "-3", … when taken.
  static std::string NextPath(const std::string& dataDir,
                              std::chrono::system_clock::time_point when);
};

}  // namespace ak
