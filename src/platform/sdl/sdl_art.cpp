#include "platform/sdl/sdl_art.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/system/log.h"

namespace ak {
namespace {

constexpr int kMaxSide = 4096;

// Art names are relative paths inside the art folder; anything that could leave it is content
// gone wrong.
bool IsArtName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace

SdlArt::SdlArt(SDL_Renderer* renderer, std::string artDir)
    : _renderer(renderer), _artDir(std::move(artDir)) {}

SdlArt::~SdlArt() {
  for (auto& [key, entry] : _textures) SDL_DestroyTexture(entry.texture);
}

int SdlArt::RasterSide(float pixels) {
  if (!(pixels >= 1)) return 1;
  int n = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
  int octave = 1;
  while (octave * 2 <= n) octave *= 2;
  int step = std::max(1, octave / 8);
  return std::min(kMaxSide, (n + step - 1) / step * step);
}

SDL_Texture* SdlArt::Get(const std::string& spriteName, float width, float height) {
  if (_runtime) {
    if (auto it = _textures.find(spriteName); it != _textures.end()) {
      it->second.lastUsed = _frame;
      return it->second.texture;
    }
    if (Texture2DPtr pixels = _runtime(spriteName)) {
      SDL_Texture* texture = Upload(*pixels);
      if (texture)
        Remember(spriteName, texture, static_cast<int64_t>(pixels->width) * pixels->height);
      return texture;
    }
  }
  int w = RasterSide(std::fabs(width)), h = RasterSide(std::fabs(height));
  std::string key = spriteName + '@' + std::to_string(w) + 'x' + std::to_string(h);
  if (auto it = _textures.find(key); it != _textures.end()) {
    it->second.lastUsed = _frame;
    return it->second.texture;
  }
  if (_missing.count(spriteName)) return nullptr;
  SDL_Texture* texture = Rasterise(spriteName, w, h);
  if (!texture) return nullptr;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  Remember(key, texture, static_cast<int64_t>(tw) * th);
  return texture;
}

const std::string* SdlArt::Source(const std::string& name) {
  if (auto it = _sources.find(name); it != _sources.end()) return &it->second;
  if (!IsArtName(name)) {
    Log::Error("Art: sprite name '" + name + "' is not a path inside the art folder; drawing a " +
               "placeholder.");
    _missing.insert(name);
    return nullptr;
  }
  std::filesystem::path file = std::filesystem::path(_artDir) / (name + ".svg");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Art: no picture for sprite '" + name + "' (" + file.string() +
               " is missing); drawing a placeholder.");
    _missing.insert(name);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return &_sources.emplace(name, text.str()).first->second;
}

SDL_Texture* SdlArt::Rasterise(const std::string& name, int width, int height) {
  const std::string* source = Source(name);
  if (!source) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    Log::Error("Art: " + name + ".svg cannot be read as SVG (" + IMG_GetError() +
               "); drawing a placeholder.");
    _missing.insert(name);
    _sources.erase(name);
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Texture* SdlArt::Upload(const Texture2D& pixels) {
  if (pixels.width < 1 || pixels.height < 1) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.pixels.data(), pixels.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void SdlArt::Remember(const std::string& key, SDL_Texture* texture, int64_t pixels) {
  _textures[key] = {texture, pixels, _frame};
  _pixels += pixels;
}

void SdlArt::EndFrame() {
  if (_pixels > _budget) {
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [key, entry] : _textures)
      if (entry.lastUsed < _frame) byAge.emplace_back(entry.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [used, key] : byAge) {
      if (_pixels <= _budget) break;
      auto it = _textures.find(key);
      _pixels -= it->second.pixels;
      SDL_DestroyTexture(it->second.texture);
      _textures.erase(it);
    }
  }
  ++_frame;
}

}  // namespace ak
