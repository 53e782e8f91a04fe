// Support for the SDL backend's tests: SDL's offscreen and dummy drivers for the whole program, a
// backend on a fresh engine in a small window (the test skips when no display can be made), art
// files written on the spot, and draw lists rendered straight into pixels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/screen_capture.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/sdl_art.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_capture_backend.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "support/temp_dir.h"

namespace ak::test {

// An engine with the SDL backend in a 320 x 180 offscreen window, art from `artDir()`.
class SdlWorld {
 public:
  explicit SdlWorld(bool audio = false) {
    std::filesystem::create_directories(artDir());
    SdlOptions options;
    options.width = 320;
    options.height = 180;
    options.fixedStep = true;
    options.audio = audio;
    options.artDir = artDir().string();
    std::string why;
    int code = 0;
    backend = SdlBackend::Create(engine, options, &why, &code);
    if (!backend) skipReason = why;
  }
  ~SdlWorld() { backend.reset(); }

  std::filesystem::path artDir() const { return dir.path() / "art"; }
  void WriteArt(const std::string& name, const std::string& svg) const {
    std::filesystem::path file = artDir() / (name + ".svg");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << svg;
  }

  TempDir dir;
  Engine engine;
  std::unique_ptr<SdlBackend> backend;
  std::string skipReason;
};

#define AK_REQUIRE_DISPLAY(world)                                               \
  do {                                                                          \
    if (!(world).backend) GTEST_SKIP() << "no display: " << (world).skipReason; \
  } while (0)

// Renders draw lists into pixels on the world's renderer, with caches of its own.
class ListRenderer {
 public:
  explicit ListRenderer(SdlWorld& world) {
    std::string why;
    auto font = FontLocator::Find("", &why);
    text = SdlText::Open(world.backend->renderer(), font.value_or(""), &why);
    art = std::make_unique<SdlArt>(world.backend->renderer(), world.artDir().string());
    if (text) {
      drawer = std::make_unique<SdlRenderer>(world.backend->renderer(), *art, *text);
      capture = std::make_unique<SdlCaptureBackend>(world.backend->renderer(), *drawer);
    }
  }
  bool ready() const { return capture != nullptr; }
  Texture2D Render(const DrawList& list, int width, int height) {
    Texture2D out(width, height);
    EXPECT_TRUE(capture->Render(list, out));
    art->EndFrame();
    text->EndFrame();
    return out;
  }

  std::unique_ptr<SdlText> text;
  std::unique_ptr<SdlArt> art;
  std::unique_ptr<SdlRenderer> drawer;
  std::unique_ptr<SdlCaptureBackend> capture;
};

// A 0..255 view of a pixel, for readable expectations.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline Rgb RgbAt(const Texture2D& t, int x, int y) {
  Color c = t.PixelAt(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace ak::test
