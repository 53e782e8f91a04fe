// AudioMixer and AudioMixerGroup: named float parameters in decibels, and the output groups that
// voices are routed to. Each group has a fader that reads one of the mixer's parameters and feeds
// its parent group (or the master output), so a voice's gain is its own volume times the faders
// on its way out. At or below -80 dB a fader is silent, as on a mixing desk.
//
//   auto mixer = AudioMixer::Create("Main");
//   mixer->ExposeParameter("SfxVolume");
//   auto sfx = mixer->AddGroup({.name = "Sfx", .volumeParameter = "SfxVolume"});
//   mixer->SetFloat("SfxVolume", -6.0f);
//
// A group keeps its mixer alive, so a voice routed to a group never outlives the faders it reads.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ak {

class AudioMixer;
class AudioMixerGroup;

struct AudioMixerGroupDef {
  std::string name;
  // The parameter this group's fader reads; exposed at 0 dB when the mixer lacks it. Empty: the
  // fader stays at 0 dB.
  std::string volumeParameter = "";
  // The group this one feeds, of the same mixer; null: the master output.
  std::shared_ptr<AudioMixerGroup> parent = nullptr;
};

class AudioMixerGroup {
 public:
  const std::string& name() const { return _name; }
  const std::string& volumeParameter() const { return _volumeParameter; }
  const AudioMixerGroup* parent() const { return _parent; }
  const AudioMixer& mixer() const { return *_mixer; }

  // Linear gain of this group's fader times that of every group it feeds.
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup() = default;

  const AudioMixer* _mixer = nullptr;
  std::string _name;
  std::string _volumeParameter;
  const AudioMixerGroup* _parent = nullptr;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kSilenceDb = -80.0f;

  static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return _name; }

  // Makes `parameter` settable, starting at `defaultDb`; false when it already exists.
  bool ExposeParameter(const std::string& parameter, float defaultDb = 0.0f);
  // False for a parameter that was never exposed. A value that is not a finite number is
  // refused with an error line (and false), so a fader never turns into noise.
  bool SetFloat(std::string_view parameter, float valueDb);
  // False, leaving `value` alone, for a parameter that was never exposed.
  bool GetFloat(std::string_view parameter, float* value) const;

  // Adds an output group. A name already used or a parent from another mixer is a set-up
  // mistake and throws std::invalid_argument saying which.
  std::shared_ptr<AudioMixerGroup> AddGroup(AudioMixerGroupDef def);
  // The group named `name`, or null.
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

  // Linear gain of a fader at `db`: 10^(db / 20), and silence at or below kSilenceDb.
  static float DbToGain(float db);

 private:
  explicit AudioMixer(std::string name) : _name(std::move(name)) {}

  std::string _name;
  std::map<std::string, float, std::less<>> _parameters;
  // Heap-held so the groups' addresses stay put while more are added.
  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
};

}  // namespace ak
