/*
 * Records requests in one map by voice and counts starts in another by clip name. Play creates a
 * voice's record; the other calls change an existing one and ignore an unknown id. Stop keeps the
 * record, Release erases it, and the counts by clip name outlast both.
 */
#include "platform/audio/headless_audio_backend.h"

namespace ak {

void HeadlessAudioBackend::Play(AudioVoiceId voice, const AudioClip& clip, bool loop, float gain) {
  // Creates the record on the first start and reuses it afterwards, so plays keeps adding up
  // across restarts.
  Voice& v = _voices[voice];
  v.id = voice;
  v.clip = clip.name;
  v.playing = true;
  v.paused = false;
  v.loop = loop;
  v.gain = gain;
  ++v.plays;
  ++_playCounts[clip.name];
}

void HeadlessAudioBackend::Stop(AudioVoiceId voice) {
  if (auto it = _voices.find(voice); it != _voices.end()) {
    it->second.playing = false;
    it->second.paused = false;
  }
}

void HeadlessAudioBackend::Pause(AudioVoiceId voice) {
  // Only a playing voice can be paused, which keeps the rule that a paused record is also a
  // playing one.
  if (auto it = _voices.find(voice); it != _voices.end() && it->second.playing) {
    it->second.paused = true;
  }
}

void HeadlessAudioBackend::Resume(AudioVoiceId voice) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.paused = false;
}

void HeadlessAudioBackend::SetGain(AudioVoiceId voice, float gain) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.gain = gain;
}

void HeadlessAudioBackend::SetLoop(AudioVoiceId voice, bool loop) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.loop = loop;
}

void HeadlessAudioBackend::Release(AudioVoiceId voice) {
  _voices.erase(voice);
}

void HeadlessAudioBackend::StopAll() {
  for (auto& [id, v] : _voices) {
    v.playing = false;
    v.paused = false;
  }
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(AudioVoiceId voice) const {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

// Returns copies, so later calls on the backend do not change a result already taken.
std::vector<HeadlessAudioBackend::Voice> HeadlessAudioBackend::Audible() const {
  std::vector<Voice> out;
  for (const auto& [id, v] : _voices)
    if (v.playing && !v.paused) out.push_back(v);
  return out;
}

int HeadlessAudioBackend::PlayCount(std::string_view clip) const {
  auto it = _playCounts.find(clip);
  return it == _playCounts.end() ? 0 : it->second;
}

}  // namespace ak
