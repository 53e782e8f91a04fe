/*
 * Turns sprite names into cached textures. A picture goes from Request through Hand to a worker's
 * Make, then by way of _finished, Collect and _uploads to UploadSlices, which puts it in
 * _textures. Its key stays in _pending from the request until it is uploaded or has failed, which
 * keeps it from being made twice. The cache and the renderer belong to the calling thread and take
 * no lock; _mutex covers what the workers share. EndFrame must run once a frame, since it advances
 * _frame, the clock for texture age, settling and scene changes.
 */
#include "platform/sdl/sdl_art.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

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
  // The bound includes name.size() so that a trailing slash leaves one more, empty part to reject:
  // "enemy/" comes back with start 6 and fails.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// Adds the time until it goes out of scope to a millisecond total.
class BusyClock {
 public:
  explicit BusyClock(double& total) : _total(total), _start(std::chrono::steady_clock::now()) {}
  ~BusyClock() {
    _total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start)
                  .count();
  }

 private:
  double& _total;
  std::chrono::steady_clock::time_point _start;
};

// The whole pages of `surface`'s pixels from `*givenBack` bytes to the end of row `rows` go back
// to the system: those rows have gone up and are not read again (their memory reads as zeros).
void GiveBackRows(const SDL_Surface* surface, int rows, size_t* givenBack) {
#if defined(__linux__)
  static const uintptr_t kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  auto base = reinterpret_cast<uintptr_t>(surface->pixels);
  // The start rounds up and the end down, so a page shared with other heap data or with unsent
  // rows is left alone. With 4096-byte pages, a base of 8208 and 10000 bytes sent, 12288 to 16384
  // goes back and *givenBack becomes 8176, so the next call starts at exactly 16384.
  uintptr_t from = (base + *givenBack + kPage - 1) / kPage * kPage;
  uintptr_t to = (base + static_cast<uintptr_t>(rows) * surface->pitch) / kPage * kPage;
  if (to <= from) return;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) *givenBack = to - base;
#else
  (void)surface, (void)rows, (void)givenBack;
#endif
}

}  // namespace

SdlArt::SdlArt(SDL_Renderer* renderer, std::string artDir)
    : _renderer(renderer), _artDir(std::move(artDir)) {
  for (int i = 0; i < kWorkers; ++i) _workers.emplace_back([this] { WorkerLoop(); });
}

// Queued jobs are dropped, but one being made is finished first. Only after the joins can
// _finished be read without the lock. SDL frees a renderer's textures along with it, so this has
// to run before the renderer is destroyed.
SdlArt::~SdlArt() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _jobs.clear();
  }
  _wake.notify_all();
  for (std::thread& worker : _workers) worker.join();
  for (Job& job : _finished) SDL_FreeSurface(job.surface);
  for (Upload& upload : _uploads) {
    SDL_FreeSurface(upload.surface);
    if (upload.texture) SDL_DestroyTexture(upload.texture);
  }
  for (auto& [key, entry] : _textures) SDL_DestroyTexture(entry.texture);
}

// 300 lies in the octave from 256, whose step is 32, so it becomes 320; 100 becomes 104. Below 16
// the step is 1. The negated test sends NaN to 1, and the limit is applied before the cast so that
// a huge value cannot overflow int.
int SdlArt::RasterSide(float pixels) {
  if (!(pixels >= 1)) return 1;
  int n = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
  int octave = 1;
  while (octave * 2 <= n) octave *= 2;
  int step = std::max(1, octave / 8);
  return std::min(kMaxSide, (n + step - 1) / step * step);
}

// The '@' ends the name, so AnySize and Settled can find every size of a picture by prefix without
// matching a longer name.
std::string SdlArt::Key(const std::string& name, int width, int height) {
  return name + '@' + std::to_string(width) + 'x' + std::to_string(height);
}

SDL_Texture* SdlArt::Get(const std::string& spriteName, float width, float height, bool* pending) {
  if (pending) *pending = false;
  if (_runtime) {
    // Captured sprites are cached under the bare name, whatever size is asked for, and the lookup
    // runs again only after the texture has been let go.
    if (auto it = _textures.find(spriteName); it != _textures.end()) {
      it->second.lastUsed = _frame;
      return it->second.texture;
    }
    if (Texture2DPtr pixels = _runtime(spriteName)) {
      SDL_Texture* texture = UploadPixels(*pixels);
      if (texture)
        Remember(spriteName, texture, static_cast<int64_t>(pixels->width) * pixels->height);
      return texture;
    }
  }
  int w = RasterSide(std::fabs(width)), h = RasterSide(std::fabs(height));
  std::string key = Key(spriteName, w, h);
  if (auto it = _textures.find(key); it != _textures.end()) {
    it->second.lastUsed = _frame;
    return it->second.texture;
  }
  // Failure is recorded by name and so covers all sizes; sizes already cached were returned above.
  if (_missing.count(spriteName)) return nullptr;
  if (!_pending.count(key)) {
    if (!Settled(key, spriteName)) return AnySize(spriteName);
    Request(key, spriteName, w, h);
  }
  if (!_pending.count(key)) return nullptr;  // not a name of a picture
  if (_waits) {
    BusyClock clock(_busyMs);
    // A picture already in _uploads has left _finished, so Collect would wait for it forever.
    bool made = std::any_of(_uploads.begin(), _uploads.end(),
                            [&key](const Upload& up) { return up.key == key; });
    if (!made) {
      // This key's own job may be among those held back for room, and no worker would make it
      // until it is handed over.
      HandWaiting();
      Collect(&key);
    }
    // The byte count is ignored when a key is given: the whole picture goes up now.
    UploadSlices(0, &key);
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.texture;
  }
  SDL_Texture* other = AnySize(spriteName);
  if (pending) *pending = !other;
  return other;
}

void SdlArt::Prefetch(const std::string& spriteName, float width, float height) {
  int w = RasterSide(std::fabs(width)), h = RasterSide(std::fabs(height));
  std::string key = Key(spriteName, w, h);
  if (_textures.count(key) || _pending.count(key) || _missing.count(spriteName)) return;
  if (Settled(key, spriteName)) Request(key, spriteName, w, h);
}

void SdlArt::Request(const std::string& key, const std::string& name, int width, int height) {
  if (!IsArtName(name)) {
    Log::Error("Art: sprite name '" + name + "' is not a path inside the art folder; drawing a " +
               "placeholder.");
    _missing.insert(name);
    return;
  }
  _pending.insert(key);
  // Arrived must later subtract this same product, so the requested size travels with the job and
  // then in Upload::asked, apart from the surface's real size.
  _incoming += static_cast<int64_t>(width) * height;
  Job job;
  job.key = key;
  job.name = name;
  job.width = width;
  job.height = height;
  // Over budget, its raster waits for the end of the frame, when what it replaces has gone.
  if (!_waits && _pixels + _incoming > _budget &&
      std::any_of(_textures.begin(), _textures.end(),
                  [this](const auto& entry) { return Expendable(entry.second); })) {
    // The key is already in _pending, so further calls to Get do not request it again while it is
    // held here.
    _waitingForRoom.push_back(std::move(job));
    return;
  }
  Hand(std::move(job));
}

void SdlArt::Hand(Job job) {
  if (_workers.empty()) {
    // No workers (a browser page): made here, and collected as a worker's would be.
    Make(job);
    std::lock_guard lock(_mutex);
    _finished.push_back(std::move(job));
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

void SdlArt::HandWaiting() {
  for (Job& job : _waitingForRoom) Hand(std::move(job));
  _waitingForRoom.clear();
}

void SdlArt::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty() || _returnMemory; });
      if (_stopping) return;
      if (_jobs.empty()) {
        // Pictures come first; the heap's free pages go back once none is waiting.
        _returnMemory = false;
        // Trimming can take a while, so it runs without the lock; the loop then checks its
        // conditions afresh, as they may have changed meanwhile.
        lock.unlock();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        lock.lock();
        ++_memoryReturns;
        continue;
      }
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    Make(job);
    {
      std::lock_guard lock(_mutex);
      _finished.push_back(std::move(job));
    }
    _done.notify_all();
  }
}

// Touches nothing but the job and _artDir, which stays unchanged, so it needs no lock.
void SdlArt::Make(Job& job) const {
  std::filesystem::path file = std::filesystem::path(_artDir) / (job.name + ".svg");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    job.missing = true;
    job.error = file.string() + " is missing";
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  // SDL reads straight from this memory without copying, so source must live until the stream is
  // closed.
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  job.surface = rw ? IMG_LoadSizedSVG_RW(rw, job.width, job.height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!job.surface) job.error = IMG_GetError();  // SDL's error text is per thread
}

// Without waitFor it takes what is there and returns at once. The list is swapped out under the
// lock and handled outside it, so workers are not held up by logging.
void SdlArt::Collect(const std::string* waitFor) {
  std::vector<Job> done;
  {
    std::unique_lock lock(_mutex);
    auto finished = [&] {
      if (!waitFor) return true;
      for (const Job& job : _finished)
        if (job.key == *waitFor) return true;
      return false;
    };
    _done.wait(lock, finished);
    done.swap(_finished);
  }
  for (Job& job : done) Finish(job);
}

void SdlArt::Finish(Job& job) {
  if (job.surface) {
    Upload& up = _uploads.emplace_back();
    up.key = job.key;
    up.name = job.name;
    up.surface = job.surface;
    up.asked = static_cast<int64_t>(job.width) * job.height;
    return;
  }
  // Comes before the early return, because each failed size was counted separately even though the
  // name is logged once.
  Arrived(job.key, static_cast<int64_t>(job.width) * job.height);
  if (_missing.count(job.name)) return;
  _missing.insert(job.name);
  if (job.missing) {
    Log::Error("Art: no picture for sprite '" + job.name + "' (" + job.error +
               "); drawing a placeholder.");
  } else {
    Log::Error("Art: " + job.name + ".svg cannot be read as SVG (" + job.error +
               "); drawing a placeholder.");
  }
}

void SdlArt::UploadSlices(int64_t bytes, const std::string* only) {
  for (auto it = _uploads.begin(); it != _uploads.end();) {
    if (only && it->key != *only) {
      ++it;
      continue;
    }
    Upload& up = *it;
    SDL_Surface* surface = up.surface;
    if (!up.texture) {
      up.texture = SDL_CreateTexture(_renderer, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                     surface->w, surface->h);
      if (up.texture) SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
    }
    int rows = surface->h - up.rowsDone;
    if (!only) {
      // Whole rows only. At four bytes a pixel, a 1280 x 720 picture has rows of 5120 bytes, so a
      // 2 MiB share sends 409 rows in one frame and the other 311 in the next, with the remainder
      // going to the picture behind it.
      int64_t fit = bytes / std::max(1, surface->pitch);
      if (fit < 1) return;  // this frame's share is used up
      rows = static_cast<int>(std::min<int64_t>(rows, fit));
      bytes -= static_cast<int64_t>(rows) * surface->pitch;
    }
    if (up.texture) {
      SDL_Rect slice{0, up.rowsDone, surface->w, rows};
      SDL_UpdateTexture(up.texture, &slice,
                        static_cast<const uint8_t*>(surface->pixels) +
                            static_cast<ptrdiff_t>(up.rowsDone) * surface->pitch,
                        surface->pitch);
    }
    up.rowsDone += rows;
    if (up.rowsDone < surface->h) {
      // The frame's share ended inside this picture.
      GiveBackRows(surface, up.rowsDone, &up.bytesGivenBack);
      // Stays on the same picture; what is left of the share is less than a row, so the next pass
      // returns.
      continue;
    }
    Arrived(up.key, up.asked);
    if (up.texture) {
      Remember(up.key, up.texture, static_cast<int64_t>(surface->w) * surface->h);
    } else {
      Log::Error("Art: no texture for " + up.name + " (" + SDL_GetError() +
                 "); drawing a placeholder.");
      _missing.insert(up.name);
    }
    SDL_FreeSurface(surface);
    it = _uploads.erase(it);
    if (only) return;
  }
}

SDL_Texture* SdlArt::AnySize(const std::string& name) {
  std::string prefix = name + '@';
  for (auto& [key, entry] : _textures) {
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    entry.lastUsed = _frame;
    return entry.texture;
  }
  return nullptr;
}

bool SdlArt::Settled(const std::string& key, const std::string& name) {
  std::string prefix = name + '@';
  bool another = std::any_of(_textures.begin(), _textures.end(), [&prefix](const auto& entry) {
    return entry.first.compare(0, prefix.size(), prefix) == 0;
  });
  if (!another) return true;
  auto [it, fresh] = _settling.try_emplace(key, Settling{_frame, _frame});
  if (!fresh && it->second.last + 1 < _frame) it->second.first = _frame;  // the row broke
  it->second.last = _frame;
  // A size first asked for in frame 100 and in each frame after it passes in frame 114. Counting
  // frame numbers rather than calls means that several sprites asking in one frame count once.
  if (_frame - it->second.first + 1 < kSettleFrames) return false;
  _settling.erase(it);
  return true;
}

SDL_Texture* SdlArt::UploadPixels(const Texture2D& pixels) {
  if (pixels.width < 1 || pixels.height < 1) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  if (!texture) return nullptr;
  // Rows must be tightly packed, four bytes a pixel in R, G, B, A byte order.
  SDL_UpdateTexture(texture, nullptr, pixels.pixels.data(), pixels.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// The key must not be cached yet: overwriting an entry would lose its texture and count its pixels
// twice.
void SdlArt::Remember(const std::string& key, SDL_Texture* texture, int64_t pixels) {
  _textures[key] = {texture, pixels, _frame};
  _pixels += pixels;
}

void SdlArt::Arrived(const std::string& key, int64_t pixels) {
  if (_pending.erase(key)) _incoming -= pixels;
}

bool SdlArt::Expendable(const Entry& entry) const {
  // Last drawn in frame 100, a texture becomes expendable in frame 341. The sum is used because
  // _frame - kKeepFrames would wrap around during the first 240 frames.
  return entry.lastUsed + kKeepFrames < _frame || entry.lastUsed < _sceneFrame;
}

void SdlArt::MakeRoom() {
  if (_pixels + _incoming <= _budget) return;
  size_t before = _textures.size();
  // Keys are copied out so that entries can be erased while walking the list. Sorting puts the
  // oldest first, and the loop stops as soon as the total fits; if too few are expendable, the
  // cache stays over budget.
  std::vector<std::pair<uint64_t, std::string>> byAge;
  for (auto& [key, entry] : _textures)
    if (Expendable(entry)) byAge.emplace_back(entry.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (auto& [used, key] : byAge) {
    if (_pixels + _incoming <= _budget) break;
    auto it = _textures.find(key);
    _pixels -= it->second.pixels;
    SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
  }
  if (_textures.size() == before || _workers.empty()) return;
  {
    std::lock_guard lock(_mutex);
    // Set under the lock so that a worker about to sleep cannot miss it.
    _returnMemory = true;
  }
  _wake.notify_one();
}

double SdlArt::TakeBusyMs() {
  double ms = _busyMs;
  _busyMs = 0;
  return ms;
}

// Does not wait for rasters still being made, and starts the held-back jobs without making room
// for them.
void SdlArt::UploadFinished() {
  HandWaiting();
  Collect(nullptr);
  UploadSlices(INT64_MAX, nullptr);
}

void SdlArt::EndFrame() {
  // Room is made first, so that a picture coming in never stands beside what it replaces.
  MakeRoom();
  // Held-back jobs start even if MakeRoom could not free enough, so none is held longer than this
  // frame.
  HandWaiting();
  {
    BusyClock clock(_busyMs);
    Collect(nullptr);
    UploadSlices(kUploadBytesPerFrame, nullptr);
  }
  // A size not asked for in this frame has broken its row.
  std::erase_if(_settling, [this](const auto& entry) { return entry.second.last < _frame; });
  // Advanced last, so that textures stored during this call carry the number of the frame just
  // drawn.
  ++_frame;
}

}  // namespace ak
