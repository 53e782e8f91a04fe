// AudioLibrary: the engine's registry of audio clips by name, filled from content at start-up and
// looked up by the game's clip tables. Reached through Engine::Current().GetSystem<AudioLibrary>().
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine_system.h"

namespace ak {

class AudioLibrary final : public EngineSystem {
 public:
  // Registers a clip under its name and returns it. An empty name, a length that is negative or
  // not a number, or a name already taken is refused with an error line and gives null: two
  // clips under one name would make every look-up a guess.
  AudioClipPtr Add(AudioClip clip);
  // The clip registered under `name`, or null.
  AudioClipPtr Find(std::string_view name) const;
  size_t count() const { return _clips.size(); }

 private:
  std::map<std::string, AudioClipPtr, std::less<>> _clips;
};

}  // namespace ak
