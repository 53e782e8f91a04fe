/*
 * Supplies the game's fixed list of clip names and turns each into a library entry. Registration
 * builds the path as name plus ".wav" in the sounds folder, measures the file by walking its RIFF
 * chunks, and adds the clip with that length. A file that can't be measured is logged and skipped,
 * so one bad sound doesn't stop the others.
 */
#include "app/sound_clips.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "audio/sound_define.h"
#include "platform/audio/audio_library.h"
#include "platform/system/log.h"

namespace ak {
namespace {

// Works from the last byte down, so p[0] ends up lowest: the bytes 44 AC 00 00 give 0xAC44, which
// is 44100. At most 4 bytes fit the result.
uint32_t ReadLE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

const std::vector<std::string>& GameClipNames() {
  static const std::vector<std::string> names = {SoundDefine::Click,
                                                 SoundDefine::Shoot,
                                                 SoundDefine::LightSkill,
                                                 SoundDefine::IceSkill,
                                                 SoundDefine::BombSkill,
                                                 SoundDefine::EnemyAttack,
                                                 SoundDefine::Buy,
                                                 SoundDefine::Hit,
                                                 SoundDefine::Lose,
                                                 SoundDefine::Win,
                                                 "Home",
                                                 "Play"};
  return names;
}

std::optional<float> WavLength(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot open it";
    return std::nullopt;
  }
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) ||
      std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE") {
    if (why) *why = "not a WAV file";
    return std::nullopt;
  }
  uint32_t byteRate = 0;
  unsigned char header[8];
  while (in.read(reinterpret_cast<char*>(header), 8)) {
    std::string id(reinterpret_cast<char*>(header), 4);
    uint32_t size = ReadLE(header + 4, 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      // A format chunk shorter than 16 bytes ends the walk and is reported like a missing chunk.
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      byteRate = ReadLE(fmt + 8, 4);
      // 16 bytes are already read, so this skips just the rest: 2 for a size of 18, and 2 for a
      // size of 17, whose padding byte counts too.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      // Data before a usable format chunk has no rate to divide by.
      if (byteRate == 0) break;
      // The samples aren't read: 176400 bytes at 88200 bytes per second give 2 seconds.
      return static_cast<float>(static_cast<double>(size) / byteRate);
    } else {
      in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to an even size
    }
  }
  if (why) *why = "no format or data chunk";
  return std::nullopt;
}

int RegisterSoundClips(AudioLibrary& library, const std::string& soundsDir) {
  int registered = 0;
  for (const std::string& name : GameClipNames()) {
    std::string path = (std::filesystem::path(soundsDir) / (name + ".wav")).string();
    std::string why;
    std::optional<float> length = WavLength(path, &why);
    if (!length) {
      Log::Error("Sound " + name + ": " + path + ": " + why + "; it stays silent.");
      continue;
    }
    if (library.Add(AudioClip{name, *length, path})) ++registered;
  }
  return registered;
}

}  // namespace ak
