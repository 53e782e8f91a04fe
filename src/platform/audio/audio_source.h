// AudioSource: one playback voice — a clip, a volume from 0 to 1, a loop flag and the mixer group
// it feeds — with play, stop, pause and resume. Voices keep their own clock in real time, so the
// game's time scale never slows or stops them; the AudioSystem advances it every frame and a voice
// that is not looping stops by itself once its clip's length has passed. A new voice is silent
// until Play. Made through AudioSource::Create and shared by whoever owns it; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace ak {

class AudioSystem;

class AudioSource {
 public:
  // A stopped voice with no clip, volume 1, no loop and no output group, registered with the
  // current engine's AudioSystem (so an engine must exist).
  static std::shared_ptr<AudioSource> Create();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  AudioVoiceId id() const { return _id; }

  const AudioClipPtr& clip() const { return _clip; }
  // A different clip stops the voice first; setting the one it holds changes nothing.
  void SetClip(AudioClipPtr clip);
  float volume() const { return _volume; }
  // Clamped to [0, 1]; not a number counts as 0. Applies at once, also while playing.
  void SetVolume(float volume);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return _output; }
  // Null sends the voice straight to the master output.
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

  // Starts the clip from its beginning, also when it is playing or paused. Without a clip the
  // voice stays stopped.
  void Play();
  // Stops and rewinds; the clip stays set.
  void Stop();
  // A playing voice holds its place; anything else is left as it is.
  void Pause();
  // A paused voice goes on from where it held.
  void UnPause();

  // Playing and not paused.
  bool isPlaying() const { return _state == State::Playing; }
  bool isPaused() const { return _state == State::Paused; }
  // Seconds into the clip (0 while stopped).
  double time() const { return _time; }

  // What the voice sounds at while it plays: its volume times the gain of its output groups.
  float EffectiveGain() const;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  AudioSource(AudioVoiceId id, std::weak_ptr<AudioSystem*> system)
      : _id(id), _system(std::move(system)) {}

  IAudioBackend* Backend() const;
  // Moves the clock on by `seconds` of real time (the system does, once per frame).
  void Advance(double seconds, int64_t frame);
  // Tells the backend the gain when it has changed since it last heard.
  void PushGain();

  const AudioVoiceId _id;
  const std::weak_ptr<AudioSystem*> _system;  // empty once the system is gone
  AudioClipPtr _clip;
  float _volume = 1.0f;
  bool _loop = false;
  std::shared_ptr<AudioMixerGroup> _output;
  State _state = State::Stopped;
  double _time = 0;
  // The frame in which the voice was started or resumed: that frame's duration had passed
  // before it did, so the clock does not count it.
  int64_t _holdFrame = -1;
  float _sentGain = -1.0f;
};

}  // namespace ak
