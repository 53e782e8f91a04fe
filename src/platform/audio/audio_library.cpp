/*
 * Stores clips as shared read-only objects in a map keyed by name. Add does all its checks before
 * it touches the map, so a refused clip leaves the registry as it was, and Find gives back the
 * same object that Add returned.
 */
#include "platform/audio/audio_library.h"

#include <cmath>
#include <utility>

#include "platform/system/log.h"

namespace ak {

AudioClipPtr AudioLibrary::Add(AudioClip clip) {
  if (clip.name.empty()) {
    Log::Error("AudioLibrary: a clip needs a name; it was not registered.");
    return nullptr;
  }
  if (!std::isfinite(clip.length) || clip.length < 0) {
    Log::Error("AudioLibrary: clip \"" + clip.name +
               "\" has a bad length (seconds, 0 or more); it was not registered.");
    return nullptr;
  }
  if (_clips.count(clip.name) > 0) {
    Log::Error("AudioLibrary: a clip named \"" + clip.name +
               "\" is already registered; give each clip its own name.");
    return nullptr;
  }
  // The key is copied first because the next line moves the clip, name included.
  std::string name = clip.name;
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  _clips.emplace(std::move(name), shared);
  return shared;
}

AudioClipPtr AudioLibrary::Find(std::string_view name) const {
  auto it = _clips.find(name);
  return it == _clips.end() ? nullptr : it->second;
}

}  // namespace ak
