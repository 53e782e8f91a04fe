// The game's sound clips: every sound key and the "Home" and "Play" music loops, registered with
// the engine's audio library under their key, each with the WAV file the build synthesised for
// it and its length read from that file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ak {

class AudioLibrary;

// The clip names: the sound keys, then the music loops.
const std::vector<std::string>& GameClipNames();

// Registers every clip found in `soundsDir` and returns how many; a missing or unreadable file
// is left out with one error line naming it.
int RegisterSoundClips(AudioLibrary& library, const std::string& soundsDir);

// The length in seconds of a PCM WAV file, or nullopt (with `*why`) when it is not one.
std::optional<float> WavLength(const std::string& path, std::string* why);

}  // namespace ak
