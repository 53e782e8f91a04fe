// SdlArt: the pictures behind sprites. Art is SVG under `<assets>/art/<sprite name>.svg`,
// rasterised by SDL2_image at the size it is drawn at rest and cached by (name, size); sizes are
// rounded up to eight steps per octave. An animation that shrinks or grows a sprite scales that
// texture rather than asking for a new one, so a popup's scale-in costs one raster, not one per
// step: a size under rest draws the rest-size texture, and a new size of a picture already cached
// is made only once it has been drawn at in `kSettleFrames` frames in a row (until then the
// texture at hand is drawn scaled), so a scale that overshoots its rest, or pulses, makes none of
// the sizes it passes through. Rasterising runs on the art's own worker threads: a picture asked
// for ahead (`Prefetch`) or at its first draw is read and rasterised there and uploaded on the
// main thread in slices of at most `kUploadBytesPerFrame` a frame; the raster's pages of the rows
// gone up go back to the system slice by slice, so a large picture is not held twice while it goes
// up. With `SetWaits(false)` (a player's window) no frame waits for it: until it is in, the sprite
// draws its picture at another size when one is cached, else nothing. Waiting (screenshots, tests)
// draws a picture in the frame it is first asked for. Captured sprites (screen_capture.h) come from
// their pixels instead. The cache keeps within its pixel budget, `kDefaultBudget`, counting the
// pictures still being made: before one is made, the textures drawn longest ago make room for it
// (asked for over budget, its raster starts at the end of the frame, once they have gone), except
// those drawn in the last `kKeepFrames` frames, so the budget is passed only by what has been on
// screen lately. Once a new scene has been drawn (`SceneChanged`), art last drawn before it
// makes room at once: its scene is gone. Textures let go of leave holes in the allocator's heap
// (the small ones live there, and so do the scene objects freed with them); after a frame that let
// go of any, a worker hands the heap's free pages back to the system (`memoryReturns`). A name with
// no file logs one line and draws as the placeholder.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/render/screen_capture.h"

namespace ak {

class SdlArt {
 public:
  using RuntimeLookup = std::function<Texture2DPtr(std::string_view spriteName)>;

  // 3 Mi pixels (12 MiB): a screen's backdrop and its pieces, and the next screen's or the
  // battle's.
  static constexpr int64_t kDefaultBudget = 3ll * 1024 * 1024;
  // Frames a texture stays after it was last drawn, whatever the budget, so that pictures taking
  // turns on screen are not made again and again: 4 s at 60 frames a second, longer than the
  // longest clip's cycle (a giant's strike, 1.5 s) after a freeze (2 s). A window larger than
  // 1280 x 720 needs more than the budget for a battle; a scene that has gone makes room at once.
  static constexpr uint64_t kKeepFrames = 240;
  // Frames in a row a new size of a picture already cached is drawn at before it is made: longer
  // than an overshooting scale-in stays on one raster size, short enough that a window's new
  // size sharpens a moment after it has changed.
  static constexpr uint64_t kSettleFrames = 15;
  // Threads that rasterise: a screen's backdrop and its pieces are made side by side.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr int kWorkers = 0;  // a browser page has no threads: made as they are asked for
#else
  static constexpr int kWorkers = 2;
#endif
  // What one frame uploads of rasterised pictures; a full-window backdrop takes two frames.
  static constexpr int64_t kUploadBytesPerFrame = 2ll * 1024 * 1024;

  SdlArt(SDL_Renderer* renderer, std::string artDir);
  ~SdlArt();
  SdlArt(const SdlArt&) = delete;
  SdlArt& operator=(const SdlArt&) = delete;

  // A texture for `spriteName` drawn at rest at about `width` x `height` pixels, or null: with
  // `*pending` set, its picture is still being made (draw nothing); without, the sprite has no
  // picture (the caller draws the placeholder).
  SDL_Texture* Get(const std::string& spriteName, float width, float height,
                   bool* pending = nullptr);
  // The renderer textures are made for; Get and EndFrame need one, Prefetch does not.
  void SetRenderer(SDL_Renderer* renderer) {
    _renderer = renderer;
  }
  // Starts making the picture for a later Get of the same name and size.
  void Prefetch(const std::string& spriteName, float width, float height);
  void SetRuntimeLookup(RuntimeLookup lookup) {
    _runtime = std::move(lookup);
  }
  // Whether a picture not made yet is waited for (true, the default) or drawn once it is in.
  void SetWaits(bool waits) {
    _waits = waits;
  }
  // Called once per presented frame: lets go of what the budget has no room for, then uploads
  // the next slice of finished pictures.
  void EndFrame();
  // Called before the first frame of a newly loaded scene is drawn: from the end of that frame,
  // what was last drawn before it is no longer kept for `kKeepFrames`.
  void SceneChanged() {
    _sceneFrame = _frame;
  }
  // Uploads every picture finished so far, whole: for start-up, before the first frame.
  void UploadFinished();

  // The raster side for a drawn side of `pixels`: at least 1, at most 4096, rounded up to an
  // eighth of its octave.
  static int RasterSide(float pixels);
  size_t cachedCount() const {
    return _textures.size();
  }
  int64_t cachedPixels() const {
    return _pixels;
  }
  // Pixels of the pictures asked for and not yet uploaded; the budget counts them.
  int64_t incomingPixels() const {
    return _incoming;
  }
  // Main-thread time spent on pictures (rasters waited for, uploads) since the last call.
  double TakeBusyMs();
  // Pictures asked for and not yet uploaded.
  size_t pendingCount() const {
    return _pending.size();
  }
  // Pictures asked for over budget whose rasters wait for the end of the frame to be started.
  size_t waitingForRoomCount() const {
    return _waitingForRoom.size();
  }
  // Pixel budget of the cache.
  void SetBudget(int64_t pixels) {
    _budget = pixels;
  }
  // Times a worker has handed the heap's free pages back after textures were let go.
  int memoryReturns() {
    std::lock_guard lock(_mutex);
    return _memoryReturns;
  }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int64_t pixels = 0;
    uint64_t lastUsed = 0;
  };
  // One picture to make on the worker, and then its result.
  struct Job {
    std::string key;
    std::string name;
    int width = 0;
    int height = 0;
    SDL_Surface* surface = nullptr;  // the worker's result; null when it failed
    std::string error;               // why it failed; empty for a missing file
    bool missing = false;            // no file for the name
  };
  // A finished picture going up in slices.
  struct Upload {
    std::string key;
    std::string name;
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    int rowsDone = 0;
    size_t bytesGivenBack = 0;  // of the rows gone up, what went back to the system
    int64_t asked = 0;          // the pixels it was asked for at, as counted while it comes
  };

  static std::string Key(const std::string& name, int width, int height);
  void Request(const std::string& key, const std::string& name, int width, int height);
  // Gives a job to the workers (or makes it here when there are none).
  void Hand(Job job);
  void HandWaiting();
  void WorkerLoop();
  // Reads and rasterises on the worker.
  void Make(Job& job) const;
  // Takes the worker's finished jobs; with `waitFor`, until that key is done.
  void Collect(const std::string* waitFor);
  // Uploads up to `bytes` of the queued pictures (all of `only`'s when given).
  void UploadSlices(int64_t bytes, const std::string* only);
  void Finish(Job& job);
  SDL_Texture* AnySize(const std::string& name);
  // Whether `key`, a size of `name` not yet cached or coming, is to be made in this frame: at once
  // when no other size of `name` is cached, else once asked for in kSettleFrames frames in a row.
  bool Settled(const std::string& key, const std::string& name);
  SDL_Texture* UploadPixels(const Texture2D& pixels);
  void Remember(const std::string& key, SDL_Texture* texture, int64_t pixels);
  // A picture asked for is in, or will never be: the budget stops counting it.
  void Arrived(const std::string& key, int64_t pixels);
  // Whether a texture may make room: not drawn lately, or only by a scene that has gone.
  bool Expendable(const Entry& entry) const;
  // Lets go of the textures drawn longest ago until what is cached and coming fits the budget.
  void MakeRoom();

  SDL_Renderer* _renderer;
  std::string _artDir;
  RuntimeLookup _runtime;
  bool _waits = true;
  std::unordered_map<std::string, Entry> _textures;  // "name@WxH"; captured ones by name
  std::set<std::string, std::less<>> _missing;       // logged once, never retried
  std::set<std::string, std::less<>> _pending;       // asked for, not yet uploaded
  std::deque<Upload> _uploads;                       // finished, going up in order
  std::vector<Job> _waitingForRoom;                  // asked for over budget, not yet started
  struct Settling {
    uint64_t first = 0, last = 0;  // the frames it was first and last asked for, in this row
  };
  std::unordered_map<std::string, Settling> _settling;  // new sizes of cached pictures
  int64_t _pixels = 0;
  int64_t _incoming = 0;  // pixels of the pictures in _pending
  int64_t _budget = kDefaultBudget;
  uint64_t _frame = 0;
  uint64_t _sceneFrame = 0;  // the first frame of the scene on screen
  double _busyMs = 0;

  // Shared with the worker, under _mutex.
  std::mutex _mutex;
  std::condition_variable _wake;  // the worker: a job came, or stop
  std::condition_variable _done;  // the main thread: a job finished
  std::deque<Job> _jobs;
  std::vector<Job> _finished;
  bool _stopping = false;
  bool _returnMemory = false;  // textures were let go: a worker gives free pages back
  int _memoryReturns = 0;
  std::vector<std::thread> _workers;
};

}  // namespace ak
