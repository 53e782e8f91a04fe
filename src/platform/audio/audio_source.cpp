/*
 * Runs one voice as a small state machine with its own clock and passes changes on to the backend
 * when one can be reached. Play, Pause, UnPause and Stop set the state before they call the
 * backend, Advance moves the clock and ends or wraps the clip, and PushGain sends a gain only when
 * it differs from the last one sent. With no backend the voice still keeps its state.
 */
#include "platform/audio/audio_source.h"

#include <cmath>
#include <utility>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace ak {
namespace {

// Summed frame times may fall a hair short of a clip's end; this much counts as there.
constexpr double kTimeSlack = 1e-6;

int64_t CurrentFrame() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->time().frameCount : 0;
}

}  // namespace

std::shared_ptr<AudioSource> AudioSource::Create() {
  return Engine::Current().GetSystem<AudioSystem>().CreateSource();
}

AudioSource::~AudioSource() {
  if (IAudioBackend* backend = Backend()) backend->Release(_id);
}

IAudioBackend* AudioSource::Backend() const {
  auto link = _system.lock();
  // Two cases give null: the shared slot is already freed, or it still exists but the system's
  // destructor has nulled it.
  return link && *link ? &(*link)->backend() : nullptr;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == _clip) return;
  Stop();
  _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (!(volume > 0.0f)) volume = 0.0f;  // also catches NaN
  if (volume > 1.0f) volume = 1.0f;
  _volume = volume;
  PushGain();
}

void AudioSource::SetLoop(bool loop) {
  if (loop == _loop) return;
  _loop = loop;
  // A stopped voice needs no message, since Play passes the current flag.
  if (_state != State::Stopped)
    if (IAudioBackend* backend = Backend()) backend->SetLoop(_id, loop);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  _output = std::move(group);
  PushGain();
}

void AudioSource::Play() {
  if (!_clip) {
    Stop();
    return;
  }
  _state = State::Playing;
  _time = 0;
  _holdFrame = CurrentFrame();
  // Remembered so that the next PushGain does not send the same gain again.
  _sentGain = EffectiveGain();
  if (IAudioBackend* backend = Backend()) backend->Play(_id, *_clip, _loop, _sentGain);
}

void AudioSource::Stop() {
  _time = 0;
  if (_state == State::Stopped) return;
  _state = State::Stopped;
  if (IAudioBackend* backend = Backend()) backend->Stop(_id);
}

void AudioSource::Pause() {
  if (_state != State::Playing) return;
  _state = State::Paused;
  if (IAudioBackend* backend = Backend()) backend->Pause(_id);
}

void AudioSource::UnPause() {
  if (_state != State::Paused) return;
  _state = State::Playing;
  _holdFrame = CurrentFrame();
  if (IAudioBackend* backend = Backend()) backend->Resume(_id);
}

float AudioSource::EffectiveGain() const {
  return _volume * (_output ? _output->Gain() : 1.0f);
}

void AudioSource::Advance(double seconds, int64_t frame) {
  if (_state != State::Playing || frame == _holdFrame) return;
  double length = _clip ? _clip->length : 0.0;
  _time += seconds;
  // With a length of 1, a clock at 0.9999995 already counts as the end. A clip of length 0 ends on
  // the first advance that counts.
  if (_time + kTimeSlack < length) return;
  if (!_loop) {
    Stop();
  } else if (length > 0) {
    // The overshoot carries into the next round, so a clock of 2.5 on a clip of length 2 goes on
    // at about 0.5, and a frame longer than the clip wraps as often as needed. A clock of
    // 1.9999995 wraps to 0.0000005, which the next line sets to 0.
    _time = std::fmod(_time + kTimeSlack, length);
    if (_time < kTimeSlack) _time = 0;
  } else {
    _time = 0;  // a looping clip of no length plays on at its start
  }
}

void AudioSource::PushGain() {
  if (_state == State::Stopped) return;
  float gain = EffectiveGain();
  if (gain == _sentGain) return;
  _sentGain = gain;
  if (IAudioBackend* backend = Backend()) backend->SetGain(_id, gain);
}

}  // namespace ak
