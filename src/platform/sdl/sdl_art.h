// SdlArt: the pictures behind sprites. Art is SVG under `<assets>/art/<sprite name>.svg`,
// rasterised by SDL2_image at the pixel size it is drawn at and cached by (name, size); sizes are
// rounded up to eight steps per octave, so a sprite tweened through its scale is rasterised a
// handful of times, not once per frame. Captured sprites (screen_capture.h) come from their pixels
// instead. Textures not drawn lately are let go once the cache passes its pixel budget. A name
// with no file logs one line and draws as the placeholder.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/screen_capture.h"

namespace ak {

class SdlArt {
 public:
  using RuntimeLookup = std::function<Texture2DPtr(std::string_view spriteName)>;

  SdlArt(SDL_Renderer* renderer, std::string artDir);
  ~SdlArt();
  SdlArt(const SdlArt&) = delete;
  SdlArt& operator=(const SdlArt&) = delete;

  // A texture for `spriteName` drawn at about `width` x `height` pixels, or null when the sprite
  // has no picture (the caller draws the placeholder).
  SDL_Texture* Get(const std::string& spriteName, float width, float height);
  void SetRuntimeLookup(RuntimeLookup lookup) { _runtime = std::move(lookup); }
  // Called once per presented frame.
  void EndFrame();

  // The raster side for a drawn side of `pixels`: at least 1, at most 4096, rounded up to an
  // eighth of its octave.
  static int RasterSide(float pixels);
  size_t cachedCount() const { return _textures.size(); }
  int64_t cachedPixels() const { return _pixels; }
  // Pixel budget of the cache; textures drawn in the current frame are never let go.
  void SetBudget(int64_t pixels) { _budget = pixels; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int64_t pixels = 0;
    uint64_t lastUsed = 0;
  };
  const std::string* Source(const std::string& name);
  SDL_Texture* Rasterise(const std::string& name, int width, int height);
  SDL_Texture* Upload(const Texture2D& pixels);
  void Remember(const std::string& key, SDL_Texture* texture, int64_t pixels);

  SDL_Renderer* _renderer;
  std::string _artDir;
  RuntimeLookup _runtime;
  std::unordered_map<std::string, Entry> _textures;          // "name@WxH"; captured ones by name
  std::map<std::string, std::string, std::less<>> _sources;  // SVG text by sprite name
  std::set<std::string, std::less<>> _missing;               // logged once, never retried
  int64_t _pixels = 0;
  int64_t _budget = 48ll * 1024 * 1024;
  uint64_t _frame = 0;
};

}  // namespace ak
