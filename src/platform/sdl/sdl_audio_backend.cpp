#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/system/log.h"

namespace ak {
namespace {

constexpr int kFirstChannels = 16;

int Volume(float gain) {
  if (!(gain > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = std::string("no audio driver: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (why) *why = std::string("no sound device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  backend->_allocated = Mix_AllocateChannels(kFirstChannels);
  for (int ch = backend->_allocated - 1; ch >= 0; --ch) backend->_free.push_back(ch);
  return backend;
}

std::future<std::shared_ptr<SdlAudioBackend>> SdlAudioBackend::OpenAsync() {
  std::promise<std::shared_ptr<SdlAudioBackend>> promise;
  auto future = promise.get_future();
  std::thread([promise = std::move(promise)]() mutable {
    std::string why;
    auto backend = Open(&why);
    if (!backend) Log::Info("Audio: " + why + "; the game runs silently.");
    promise.set_value(std::move(backend));
  }).detach();
  return future;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::ChannelOf(AudioVoiceId voice) const {
  auto it = _channels.find(voice);
  return it == _channels.end() ? -1 : it->second;
}

int SdlAudioBackend::Channel(AudioVoiceId voice) {
  if (auto it = _channels.find(voice); it != _channels.end()) return it->second;
  if (_free.empty()) {
    int grown = Mix_AllocateChannels(_allocated * 2);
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
  Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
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
  Mix_HaltChannel(channel);
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  Mix_Volume(channel, Volume(gain));
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::Stop(AudioVoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::Pause(AudioVoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::Resume(AudioVoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::SetGain(AudioVoiceId voice, float gain) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, Volume(gain));
}

void SdlAudioBackend::SetLoop(AudioVoiceId, bool) {}

void SdlAudioBackend::Release(AudioVoiceId voice) {
  auto it = _channels.find(voice);
  if (it == _channels.end()) return;
  Mix_HaltChannel(it->second);
  _free.push_back(it->second);
  _channels.erase(it);
}

void SdlAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
}

}  // namespace ak
