// SdlText: text runs through SDL2_ttf. Glyphs are rendered white (the draw command's colour
// tints them) at whole pixel sizes, one font object per size, and kept as textures keyed by
// string, size, wrap width and alignment; a text not drawn for a while is let go, so a counter
// that changes every frame does not pile up textures.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace ak {

struct TextImage {
  SDL_Texture* texture = nullptr;  // null: nothing to draw
  int width = 0;
  int height = 0;
};

class SdlText {
 public:
  enum class Align { Left, Center, Right };

  // Null, with `*why` set, when SDL_ttf cannot start or the font cannot be opened.
  static std::unique_ptr<SdlText> Open(SDL_Renderer* renderer, const std::string& fontPath,
                                       std::string* why);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line breaks); smaller when
  // a single word is wider than `wrapWidth`, so that no word is broken, and when the wrapped
  // lines stand taller than `fitHeight` pixels (0: any height), so that they fit.
  TextImage Get(const std::string& text, int pixelSize, int wrapWidth, Align align,
                int fitHeight = 0);
  // Called once per presented frame.
  void EndFrame();
  size_t cachedCount() const { return _cache.size(); }

 private:
  struct Entry {
    TextImage image;
    uint64_t lastUsed = 0;
  };
  SdlText(SDL_Renderer* renderer, std::string fontPath)
      : _renderer(renderer), _fontPath(std::move(fontPath)) {}
  TTF_Font* Font(int pixelSize);
  // The largest size up to `pixelSize` at which the widest word fits `wrapWidth`.
  int FittingSize(const std::string& text, int pixelSize, int wrapWidth);
  // The text's lines, white, at `pixelSize` wrapped at `wrapWidth`; null when nothing shows.
  SDL_Surface* Render(const std::string& text, int pixelSize, int wrapWidth, Align align);

  SDL_Renderer* _renderer;
  std::string _fontPath;
  std::map<int, TTF_Font*> _fonts;
  std::unordered_map<std::string, Entry> _cache;
  std::string _key;   // reused to build cache keys without allocating
  std::string _word;  // reused to measure words
  uint64_t _frame = 0;
};

}  // namespace ak
