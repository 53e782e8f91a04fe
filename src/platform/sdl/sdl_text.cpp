/*
 * Turns strings into cached white textures, shrinking the font where a word or the whole block
 * would not fit. Get looks up the request first; on a miss it picks a size, renders, uploads the
 * surface and stores the result. EndFrame advances the frame counter that dates each entry and
 * drops the stale ones. The cache owns the textures, so callers must not destroy them or hold them
 * across frames.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>

#include "platform/system/log.h"

namespace ak {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
// Frames a text may go undrawn before its texture is let go.
constexpr uint64_t kKeepFrames = 120;

}  // namespace

std::unique_ptr<SdlText> SdlText::Open(SDL_Renderer* renderer, const std::string& fontPath,
                                       std::string* why) {
  if (TTF_Init() != 0) {
    if (why) *why = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlText> text(new SdlText(renderer, fontPath));
  // Opening one size up front proves that the font file is usable. On failure the message is built
  // before `text` is destroyed, whose destructor also balances TTF_Init.
  if (!text->Font(16)) {
    if (why) *why = "cannot open the font " + fontPath + ": " + TTF_GetError();
    return nullptr;
  }
  return text;
}

// Fonts must be closed before TTF_Quit, and the renderer must still exist when the textures go.
SdlText::~SdlText() {
  for (auto& [key, entry] : _cache)
    if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
  for (auto& [size, font] : _fonts) TTF_CloseFont(font);
  TTF_Quit();
}

// A size that fails to open is not remembered, so the next request tries it again.
TTF_Font* SdlText::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  if (auto it = _fonts.find(pixelSize); it != _fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
  if (font) _fonts.emplace(pixelSize, font);
  return font;
}

int SdlText::FittingSize(const std::string& text, int pixelSize, int wrapWidth) {
  // Wrapping breaks lines between words only when every word fits the width; a longer word
  // would be cut between its letters, so the size comes down until the widest word fits.
  for (int tries = 0; tries < 8 && pixelSize > kMinSize; ++tries) {
    TTF_Font* font = Font(pixelSize);
    if (!font) break;
    int widest = 0;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find_first_of(" \n", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) {
        _word.assign(text, start, end - start);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, _word.c_str(), &w, &h) == 0) widest = std::max(widest, w);
      }
      // Steps over the separator; a run of spaces gives empty words, which are not measured.
      start = end + 1;
    }
    if (widest <= wrapWidth) break;
    // At size 40 with a 250 pixel word and a 200 pixel width, the next try is 40 * 200 / 250 = 32.
    // Widths do not scale exactly with size, hence the repeated measuring.
    pixelSize = std::max(kMinSize, std::min(pixelSize - 1, pixelSize * wrapWidth / widest));
  }
  return pixelSize;
}

SDL_Surface* SdlText::Render(const std::string& text, int pixelSize, int wrapWidth, Align align) {
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  int wrapped = align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                         : TTF_WRAPPED_ALIGN_RIGHT;
  // Alignment is a setting of the font object, which texts of the same size share, so it is set
  // before each render.
  TTF_SetFontWrappedAlign(font, wrapped);
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                        static_cast<Uint32>(wrapWidth));
}

TextImage SdlText::Get(const std::string& text, int pixelSize, int wrapWidth, Align align,
                       int fitHeight) {
  if (text.empty()) return {};
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  wrapWidth = std::max(0, wrapWidth);
  fitHeight = std::max(0, fitHeight);
  _key.assign(text);
  // Without a separator, "Score 1" at size 24 and "Score " at size 124 would build the same key.
  _key += '\x1f';
  _key += std::to_string(pixelSize);
  _key += ',';
  _key += std::to_string(wrapWidth);
  _key += ',';
  _key += std::to_string(fitHeight);
  _key += ',';
  _key += static_cast<char>('0' + static_cast<int>(align));
  if (auto it = _cache.find(_key); it != _cache.end()) {
    it->second.lastUsed = _frame;
    return it->second.image;
  }
  Entry entry;
  entry.lastUsed = _frame;
  // The key already holds the requested size, not the reduced one, so a later hit skips the
  // fitting as well.
  if (wrapWidth > 0) pixelSize = FittingSize(text, pixelSize, wrapWidth);
  SDL_Surface* surface = Render(text, pixelSize, wrapWidth, align);
  // Lines standing taller than the rect come down in size, in proportion, until they fit; a
  // smaller size may also wrap them into fewer lines.
  for (int tries = 0;
       surface && fitHeight > 0 && surface->h > fitHeight && pixelSize > kMinSize && tries < 8;
       ++tries) {
    // A block 90 pixels tall at size 30 in a 60 pixel rect goes to 30 * 60 / 90 = 20. The height
    // is read before the surface is freed.
    pixelSize = std::max(kMinSize, std::min(pixelSize - 1, pixelSize * fitHeight / surface->h));
    SDL_FreeSurface(surface);
    surface = Render(text, pixelSize, wrapWidth, align);
  }
  // A run of spaces renders as nothing; remembering that saves asking again every frame.
  if (surface) {
    entry.image.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    entry.image.width = surface->w;
    entry.image.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.image.texture) SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
  }
  _cache.emplace(_key, entry);
  return entry.image;
}

// The sweep runs every 30th frame, so an unused text goes 121 to 150 frames after its last use.
// One last used at frame 0 survives the sweep at 120 and goes at 150.
void SdlText::EndFrame() {
  ++_frame;
  if (_frame % 30 != 0) return;
  for (auto it = _cache.begin(); it != _cache.end();) {
    if (_frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
      it = _cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ak
