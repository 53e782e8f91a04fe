/*
 * Plays the engine's voices through SDL2_mixer channels. Open starts SDL audio, gets the mixer's
 * function table and opens the device, undoing the earlier steps when a later one fails; OpenAsync
 * runs the same path on another thread and delivers the result through a future. Play draws a
 * channel from a free list and a decoded chunk from a cache keyed by path, and later calls find
 * the channel through the voice map until Release puts it back. The function table is shared by
 * the whole process behind a mutex.
 */
#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/system/log.h"
#ifndef __EMSCRIPTEN__
#include "platform/system/runtime_library.h"
#endif

namespace ak {
namespace {

constexpr int kFirstChannels = 16;

// The SDL2_mixer functions used here. On the desktop the library is not linked: its decoders
// bring two dozen libraries that every start would load, set up and search for symbols, so it is
// loaded (kept to itself) on the thread opening the device, once the audio driver is up. The page
// links it.
struct Mixer {
  // decltype reads only the signature from the header and never evaluates the address, so these
  // fields need nothing from the linker.
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Pause) pause = nullptr;
  decltype(&Mix_Resume) resume = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
};

// The mixer's functions, loaded by the first call; null, with `why` set, when it cannot be.
// Any thread. Never unloaded.
const Mixer* LoadMixer(std::string* why) {
  static std::mutex mutex;
  static Mixer mixer;
  static std::string error;
  static bool tried = false;
  std::lock_guard lock(mutex);
  if (!tried) {
    // Set before the attempt, so a failure is remembered too: later calls return the stored error
    // without trying again.
    tried = true;
#ifdef __EMSCRIPTEN__
    // Positional: the order must match the field order in Mixer.
    mixer = {&Mix_OpenAudio,   &Mix_AllocateChannels,
             &Mix_CloseAudio,  &Mix_LoadWAV_RW,
             &Mix_FreeChunk,   &Mix_PlayChannelTimed,
             &Mix_HaltChannel, &Mix_Pause,
             &Mix_Resume,      &Mix_Volume};
#else
    RuntimeLibrary loaded("libSDL2_mixer-2.0.so.0");
    loaded.Get("Mix_OpenAudio", mixer.openAudio)
        .Get("Mix_AllocateChannels", mixer.allocateChannels)
        .Get("Mix_CloseAudio", mixer.closeAudio)
        .Get("Mix_LoadWAV_RW", mixer.loadWavRw)
        .Get("Mix_FreeChunk", mixer.freeChunk)
        .Get("Mix_PlayChannelTimed", mixer.playChannelTimed)
        .Get("Mix_HaltChannel", mixer.haltChannel)
        .Get("Mix_Pause", mixer.pause)
        .Get("Mix_Resume", mixer.resume)
        .Get("Mix_Volume", mixer.volume);
    error = loaded.error();
#endif
  }
  if (!error.empty()) {
    if (why) *why = error;
    return nullptr;
  }
  return &mixer;
}

// The loaded mixer of an open backend (there is one only once LoadMixer succeeded).
const Mixer& Mix() {
  return *LoadMixer(nullptr);
}

int Volume(float gain) {
  // Written as a negation so NaN gives 0 as well as zero and negative gains. Above that, 0.5 gives
  // 64 of 128, and 2.0 is capped at 128.
  if (!(gain > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = std::string("no audio driver: ") + SDL_GetError();
    return nullptr;
  }
  const Mixer* mixer = LoadMixer(why);
  if (!mixer) {
    // No backend will exist to undo the init in its destructor, so it is undone here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // 1024 sample frames at 44100 Hz is a buffer of about 23 ms.
  if (mixer->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (why) *why = std::string("no sound device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  backend->_allocated = mixer->allocateChannels(kFirstChannels);
  // Pushed from high to low because channels are taken from the back: channel 0 goes out first.
  for (int ch = backend->_allocated - 1; ch >= 0; --ch) backend->_free.push_back(ch);
  return backend;
}

std::future<std::shared_ptr<SdlAudioBackend>> SdlAudioBackend::OpenAsync() {
  std::promise<std::shared_ptr<SdlAudioBackend>> promise;
  auto future = promise.get_future();
  // The thread owns the promise, and a future made from a promise does not block when destroyed,
  // unlike one from std::async.
  std::thread([promise = std::move(promise)]() mutable {
    std::string why;
    auto backend = Open(&why);
    if (!backend) Log::Info("Audio: " + why + "; the game runs silently.");
    promise.set_value(std::move(backend));
  }).detach();
  return future;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback ends before the chunks it reads are freed, and they are freed while the mixer is
  // still open.
  Mix().haltChannel(-1);
  for (auto& [path, chunk] : _chunks) Mix().freeChunk(chunk);
  Mix().closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::ChannelOf(AudioVoiceId voice) const {
  auto it = _channels.find(voice);
  return it == _channels.end() ? -1 : it->second;
}

int SdlAudioBackend::Channel(AudioVoiceId voice) {
  if (auto it = _channels.find(voice); it != _channels.end()) return it->second;
  if (_free.empty()) {
    // Doubles when every channel is taken: 16 become 32, and 31 down to 16 are pushed, so 16 is
    // next.
    int grown = Mix().allocateChannels(_allocated * 2);
    for (int ch = grown - 1; ch >= _allocated; --ch) _free.push_back(ch);
    _allocated = grown;
  }
  int channel = _free.back();
  _free.pop_back();
  _channels.emplace(voice, channel);
  return channel;
}

Mix_Chunk* SdlAudioBackend::Chunk(const AudioClip& clip) {
  if (clip.path.empty() || _unreadable.count(clip.path)) return nullptr;
  if (auto it = _chunks.find(clip.path); it != _chunks.end()) return it->second;
  // The final 1 makes the mixer close the file handle, whether or not decoding works.
  Mix_Chunk* chunk = Mix().loadWavRw(SDL_RWFromFile(clip.path.c_str(), "rb"), 1);
  if (!chunk) {
    Log::Error("Audio: cannot read " + clip.path + " for the clip '" + clip.name +
               "': " + Mix_GetError() + "; it stays silent.");
    _unreadable.insert(clip.path);
    return nullptr;
  }
  _chunks.emplace(clip.path, chunk);
  return chunk;
}

void SdlAudioBackend::Play(AudioVoiceId voice, const AudioClip& clip, bool loop, float gain) {
  int channel = Channel(voice);
  // Halted before the clip is looked up, so a clip with no sound still silences what the voice
  // played before.
  Mix().haltChannel(channel);
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  // Channels are reused and keep their volume, so it is set before the first sample plays.
  Mix().volume(channel, Volume(gain));
  Mix().playChannelTimed(channel, chunk, loop ? -1 : 0, -1);
}

void SdlAudioBackend::Stop(AudioVoiceId voice) {
  // The voice keeps its channel after a stop; only Release gives it up.
  if (int channel = ChannelOf(voice); channel >= 0) Mix().haltChannel(channel);
}

void SdlAudioBackend::Pause(AudioVoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix().pause(channel);
}

void SdlAudioBackend::Resume(AudioVoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix().resume(channel);
}

void SdlAudioBackend::SetGain(AudioVoiceId voice, float gain) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix().volume(channel, Volume(gain));
}

void SdlAudioBackend::SetLoop(AudioVoiceId, bool) {}

void SdlAudioBackend::Release(AudioVoiceId voice) {
  auto it = _channels.find(voice);
  if (it == _channels.end()) return;
  // Halted before it joins the free list, so the next voice does not take over a sounding channel.
  Mix().haltChannel(it->second);
  _free.push_back(it->second);
  _channels.erase(it);
}

void SdlAudioBackend::StopAll() {
  Mix().haltChannel(-1);
}

}  // namespace ak
