/*
 * Keeps decibel parameters in a map and turns them into linear gain on request. A group holds only
 * the name of its parameter, so SetFloat notifies nobody: a new value shows the next time Gain
 * walks from a group up through its parents. The mixer owns the groups, and the pointers it hands
 * out share ownership of the whole mixer.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/system/log.h"

namespace ak {

// Each fader is converted to linear gain before multiplying: a group at -20 dB feeding a parent at
// -20 dB gives 0.1 * 0.1 = 0.01. One silent group on the way makes the whole product 0.
float AudioMixerGroup::Gain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->_parent) {
    float db = 0.0f;
    if (!g->_volumeParameter.empty()) g->_mixer->GetFloat(g->_volumeParameter, &db);
    gain *= AudioMixer::DbToGain(db);
  }
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  // The constructor is private so every mixer is shared: groups hand out aliases of it.
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

bool AudioMixer::ExposeParameter(const std::string& parameter, float defaultDb) {
  // NaN or either infinity starts the parameter silent, whereas SetFloat refuses such values.
  if (!std::isfinite(defaultDb)) defaultDb = kSilenceDb;
  return _parameters.emplace(parameter, defaultDb).second;
}

bool AudioMixer::SetFloat(std::string_view parameter, float valueDb) {
  auto it = _parameters.find(parameter);
  if (it == _parameters.end()) return false;
  if (!std::isfinite(valueDb)) {
    Log::Error("AudioMixer " + _name + ": parameter " + std::string(parameter) +
               " takes a finite number of decibels; the value was refused.");
    return false;
  }
  it->second = valueDb;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* value) const {
  auto it = _parameters.find(parameter);
  if (it == _parameters.end()) return false;
  if (value) *value = it->second;
  return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(AudioMixerGroupDef def) {
  if (FindGroup(def.name)) {
    throw std::invalid_argument("AudioMixer " + _name + ": a group named \"" + def.name +
                                "\" already exists; give each group its own name.");
  }
  if (def.parent && &def.parent->mixer() != this) {
    throw std::invalid_argument("AudioMixer " + _name + ": group \"" + def.name +
                                "\" can only feed a group of the same mixer.");
  }
  // A false result only means the parameter already exists. It keeps its current value, and groups
  // that name the same parameter move together.
  if (!def.volumeParameter.empty()) ExposeParameter(def.volumeParameter);
  auto group = std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup());
  group->_mixer = this;
  group->_name = std::move(def.name);
  group->_volumeParameter = std::move(def.volumeParameter);
  // A raw pointer is enough: the parent belongs to this same mixer, which never removes a group.
  group->_parent = def.parent.get();
  AudioMixerGroup* raw = group.get();
  _groups.push_back(std::move(group));
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), raw);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : _groups) {
    if (group->_name == name) {
      // The aliasing form ties the group's lifetime to the mixer's.
      auto self = std::const_pointer_cast<AudioMixer>(shared_from_this());
      return std::shared_ptr<AudioMixerGroup>(self, group.get());
    }
  }
  return nullptr;
}

float AudioMixer::DbToGain(float db) {
  // The negated comparison also sends NaN to 0. For example, -80 gives 0, -20 gives 0.1 and 0
  // gives 1.
  if (!(db > kSilenceDb)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace ak
