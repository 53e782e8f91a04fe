// The game in a window: the SDL backend on a fresh engine, the synthesised sounds registered,
// the energy-saving setting applied, and the game's start-up.
#pragma once

#include <string>
#include <vector>

namespace ak {

struct WindowAppOptions {
  std::string assetsDir;  // empty: the build's assets folder
  std::string window = "1280x720";
  bool fullscreen = false;
  std::string font;                // empty: DejaVu Sans through fontconfig
  std::string screenshot;          // saved from the last frame; then the game quits
  int frames = 0;                  // 0: until the player quits (60 when a screenshot is asked for)
  int stage = 0;                   // >0: straight into that stage's battle after start-up
  std::vector<std::string> press;  // labels to tap in turn once start-up has settled
};

// Parses "WIDTHxHEIGHT" (each 1..16384); false for anything else.
bool ParseWindowSize(const std::string& text, int* width, int* height);

// Runs the window until the player quits; returns the process exit code (2: no font).
int RunWindowApp(const WindowAppOptions& options);

}  // namespace ak
