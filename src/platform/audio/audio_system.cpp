/*
 * Holds weak references to the voices, so it never keeps one alive, and visits them in OnInput to
 * advance clocks and in OnRender to send changed gains. Voices reach the backend through a shared
 * slot holding this system's address; the destructor nulls it, so a voice may outlive the system.
 */
#include "platform/audio/audio_system.h"

#include <utility>

#include "platform/core/time.h"

namespace ak {

template <class F>
void AudioSystem::ForEachSource(F&& f) {
  // Voices never create or destroy voices from here, so the list holds still meanwhile; dead
  // entries are dropped on the way.
  size_t out = 0;
  for (size_t i = 0; i < _sources.size(); ++i) {
    std::shared_ptr<AudioSource> source = _sources[i].lock();
    if (!source) continue;
    f(*source);
    // Survivors slide down over dead entries and keep their order: with A, dead, C, the last moves
    // to slot 1 and the list shrinks to 2.
    if (out != i) _sources[out] = std::move(_sources[i]);
    ++out;
  }
  _sources.resize(out);
}

AudioSystem::AudioSystem() : _self(std::make_shared<AudioSystem*>(this)) {
  // Null installs the headless backend, so _backend is set from construction on and the other
  // methods use it without a check.
  SetBackend(nullptr);
}

AudioSystem::~AudioSystem() {
  *_self = nullptr;
}

std::shared_ptr<AudioSource> AudioSystem::CreateSource() {
  // The constructor is private: every voice is registered here, so its clock runs.
  std::shared_ptr<AudioSource> source(new AudioSource(++_nextId, _self));
  _sources.push_back(source);
  return source;
}

std::shared_ptr<IAudioBackend> AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) {
  if (_backend) _backend->StopAll();
  std::shared_ptr<IAudioBackend> old = std::move(_backend);
  if (!backend) {
    auto headless = std::make_shared<HeadlessAudioBackend>();
    _headless = headless.get();
    backend = std::move(headless);
  } else {
    _headless = dynamic_cast<HeadlessAudioBackend*>(backend.get());
  }
  _backend = std::move(backend);
  ForEachSource([this](AudioSource& s) {
    if (s._state == AudioSource::State::Stopped || !s._clip) return;
    s._sentGain = s.EffectiveGain();
    _backend->Play(s._id, *s._clip, s._loop, s._sentGain);
    // Play leaves the voice sounding on the new backend, so a paused one has to be paused again
    // after it.
    if (s._state == AudioSource::State::Paused) _backend->Pause(s._id);
  });
  return old;
}

size_t AudioSystem::sourceCount() const {
  size_t count = 0;
  for (const auto& weak : _sources)
    if (!weak.expired()) ++count;
  return count;
}

void AudioSystem::OnInput() {
  double seconds = Time::unscaledDeltaTime();
  int64_t frame = Time::frameCount();
  ForEachSource([&](AudioSource& s) { s.Advance(seconds, frame); });
}

void AudioSystem::OnRender() {
  // Setting a mixer parameter tells no voice, so this comparison is how a moved fader reaches the
  // backend.
  ForEachSource([](AudioSource& s) { s.PushGain(); });
}

void AudioSystem::OnShutdown() {
  _backend->StopAll();
}

}  // namespace ak
