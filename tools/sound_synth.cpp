// ak-sound-synth: writes the game's sound effects and its two music loops as WAV files (16-bit
// mono PCM, 44.1 kHz) into a directory, from nothing but oscillators, noise and envelopes. The
// build runs it, so no recorded audio is ever committed. Every sound key the audio manager knows
// has a recipe here; the music loops end exactly on a bar line and fold their tails back onto
// the start, so they loop without a seam.
//
//   ak-sound-synth OUTPUT_DIR      writes OUTPUT_DIR/<Name>.wav for every recipe and a stamp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ak::synth {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// A fixed-seed generator, so every build writes the same bytes.
class Noise {
 public:
  explicit Noise(uint32_t seed) : _state(seed ? seed : 1) {}
  float Next() {  // -1..1
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t _state;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoff) { SetCutoff(cutoff); }
  void SetCutoff(double cutoff) { _a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate); }
  float Step(float x) {
    _y += _a * (x - _y);
    return static_cast<float>(_y);
  }

 private:
  double _a = 0, _y = 0;
};

double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

size_t Samples(double seconds) {
  return static_cast<size_t>(std::lround(seconds * kRate));
}

// Adds `value(t)` for t in [0, seconds) at `start`; past the end it wraps when `wrap` is set (the
// music loops), else the buffer grows.
void Mix(Buffer& out, double start, double seconds, bool wrap,
         const std::function<float(double)>& value) {
  size_t from = Samples(start), n = Samples(seconds);
  if (!wrap && out.size() < from + n) out.resize(from + n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    size_t at = from + i;
    if (wrap) at %= out.size();
    out[at] += value(static_cast<double>(i) / kRate);
  }
}

float Env(double t, double attack, double decay) {  // fast rise, exponential fall
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Triangle(double phase) {
  double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

float Square(double phase, double duty = 0.5) {
  return phase - std::floor(phase) < duty ? 0.6f : -0.6f;
}

float Saw(double phase) {
  return static_cast<float>(2 * (phase - std::floor(phase)) - 1);
}

// A soft bell: a sine with a quiet octave and fifth above it.
float Bell(double hz, double t) {
  return static_cast<float>(std::sin(2 * kPi * hz * t) + 0.35 * std::sin(2 * kPi * 2 * hz * t) +
                            0.15 * std::sin(2 * kPi * 3 * hz * t));
}

// Scales to the peak and rounds the edges off, so nothing clicks or clips.
void Finish(Buffer& b, float peak, bool fadeEdges = true) {
  float max = 0;
  for (float v : b) max = std::max(max, std::fabs(v));
  if (max > 0)
    for (float& v : b) v = std::tanh(v / max * 1.2f) / std::tanh(1.2f) * peak;
  if (!fadeEdges) return;
  size_t fade = std::min(b.size() / 4, Samples(0.004));
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

// --- effects ---

Buffer Click() {
  Buffer b;
  Noise noise(7);
  Mix(b, 0, 0.045, false, [&](double t) {
    return Env(t, 0.001, 0.008) *
           (0.8f * static_cast<float>(std::sin(2 * kPi * 1700 * t)) + 0.3f * noise.Next());
  });
  Finish(b, 0.6f);
  return b;
}

Buffer Shoot() {
  Buffer b;
  Noise noise(11);
  LowPass lp(3000);
  // The string's twang, then the arrow's whoosh falling away.
  Mix(b, 0, 0.12, false, [&](double t) {
    double hz = 190 - 300 * t;
    return Env(t, 0.002, 0.03) * Triangle(hz * t) * 0.9f;
  });
  Mix(b, 0.01, 0.3, false, [&](double t) {
    lp.SetCutoff(4200 * std::exp(-t * 8) + 300);
    return lp.Step(noise.Next()) * Env(t, 0.03, 0.08) * 1.4f;
  });
  Finish(b, 0.7f);
  return b;
}

Buffer Thud(double startHz, double endHz, double seconds, double noiseLevel, uint32_t seed) {
  Buffer b;
  Noise noise(seed);
  LowPass lp(900);
  double phase = 0;
  Mix(b, 0, seconds, false, [&](double t) {
    double hz = endHz + (startHz - endHz) * std::exp(-t * 18);
    phase += hz / kRate;
    float body = static_cast<float>(std::sin(2 * kPi * phase));
    float grit = lp.Step(noise.Next()) * static_cast<float>(noiseLevel);
    return (body + grit) * Env(t, 0.002, seconds / 4);
  });
  Finish(b, 0.8f);
  return b;
}

Buffer IceSkill() {
  Buffer b(Samples(1.1), 0.0f);
  Noise noise(23);
  LowPass lp(9000);
  // Glassy chimes scattered over a frosty hiss.
  const int notes[] = {96, 91, 100, 93, 98, 103, 95, 101};
  for (int i = 0; i < 8; ++i) {
    double hz = NoteHz(notes[i] - 12);
    Mix(b, i * 0.07, 0.6, false, [hz](double t) { return Bell(hz, t) * Env(t, 0.002, 0.15); });
  }
  Mix(b, 0, 1.1, false, [&](double t) {
    float hiss = noise.Next() - lp.Step(noise.Next());
    return hiss * 0.25f * Env(t, 0.05, 0.35);
  });
  Finish(b, 0.7f);
  return b;
}

Buffer BombSkill() {
  Buffer b;
  Noise noise(31);
  LowPass lp(2000);
  LowPass rumble(120);
  double phase = 0;
  Mix(b, 0, 1.3, false, [&](double t) {
    lp.SetCutoff(2500 * std::exp(-t * 4) + 80);
    float blast = lp.Step(noise.Next()) * Env(t, 0.004, 0.25) * 2.0f;
    float low = rumble.Step(noise.Next()) * Env(t, 0.02, 0.5) * 4.0f;
    phase += (30 + 60 * std::exp(-t * 6)) / kRate;
    float sub = static_cast<float>(std::sin(2 * kPi * phase)) * Env(t, 0.003, 0.3);
    return blast + low + sub;
  });
  Finish(b, 0.85f);
  return b;
}

Buffer LightSkill() {
  Buffer b;
  Noise noise(43);
  Noise jitter(47);
  LowPass rumble(160);
  double phase = 0, hz = 110;
  // An electric buzz that crackles, then thunder rolling off.
  Mix(b, 0, 0.45, false, [&](double t) {
    if (Samples(t) % 220 == 0) hz = 90 + 60 * (jitter.Next() + 1);
    phase += hz / kRate;
    float buzz = Saw(phase) * 0.6f + Square(phase * 2.01) * 0.3f;
    float crackle = std::fabs(noise.Next()) > 0.93f ? noise.Next() * 2.5f : 0.0f;
    return (buzz + crackle) * Env(t, 0.003, 0.18);
  });
  Mix(b, 0.12, 0.9, false,
      [&](double t) { return rumble.Step(noise.Next()) * 5.0f * Env(t, 0.08, 0.3); });
  Finish(b, 0.8f);
  return b;
}

Buffer Buy() {
  Buffer b;
  // Two bright coin tones, the second a fourth above.
  Mix(b, 0, 0.12, false,
      [](double t) { return Square(NoteHz(83) * t, 0.25) * Env(t, 0.002, 0.05); });
  Mix(b, 0.08, 0.4, false, [](double t) {
    return (Square(NoteHz(88) * t, 0.25) * 0.7f + Bell(NoteHz(88), t) * 0.4f) * Env(t, 0.002, 0.12);
  });
  Finish(b, 0.6f);
  return b;
}

Buffer Win() {
  Buffer b;
  const int arpeggio[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    double hz = NoteHz(arpeggio[i]);
    Mix(b, i * 0.13, 0.5, false, [hz](double t) { return Bell(hz, t) * Env(t, 0.003, 0.18); });
  }
  for (int note : {72, 76, 79, 84}) {
    double hz = NoteHz(note);
    Mix(b, 0.55, 1.2, false, [hz](double t) {
      return (Triangle(hz * t) * 0.5f + Bell(hz, t) * 0.3f) * Env(t, 0.01, 0.4);
    });
  }
  Finish(b, 0.7f);
  return b;
}

Buffer Lose() {
  Buffer b;
  const int line[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    double hz = NoteHz(line[i]);
    double length = i == 3 ? 1.0 : 0.32;
    Mix(b, i * 0.3, length, false, [hz, length](double t) {
      double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5 * t);
      return Triangle(hz * vibrato * t) * Env(t, 0.01, length / 2);
    });
  }
  Mix(b, 0.9, 1.0, false, [](double t) {
    return static_cast<float>(std::sin(2 * kPi * NoteHz(40) * t)) * 0.6f * Env(t, 0.05, 0.4);
  });
  Finish(b, 0.7f);
  return b;
}

// --- music ---

struct Song {
  double bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // one per bar, MIDI notes of the triad
  std::vector<int> melody;               // one note per eighth; 0 rests, -1 holds
};

double Beat(const Song& s) {
  return 60.0 / s.bpm;
}

void AddMelody(Buffer& b, const Song& s, const std::function<float(double hz, double t)>& voice,
               double gain) {
  double eighth = Beat(s) / 2;
  for (size_t i = 0; i < s.melody.size(); ++i) {
    int note = s.melody[i];
    if (note <= 0) continue;
    size_t held = 1;
    while (i + held < s.melody.size() && s.melody[i + held] == -1) ++held;
    double hz = NoteHz(note), length = eighth * static_cast<double>(held) + 0.15;
    Mix(b, i * eighth, length, true,
        [&, hz](double t) { return voice(hz, t) * static_cast<float>(gain); });
  }
}

Buffer Home() {
  // Calm: C, A minor, F, G twice, plucked arpeggios under a soft bell melody.
  Song s{96, 8, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, {}};
  const int tune[] = {76, -1, 79, -1, 76, 74, 72, -1, 72, -1, 76, -1, 74, -1, 0,  0,
                      69, -1, 72, -1, 74, 72, 69, -1, 71, -1, 74, -1, 79, -1, 0,  0,
                      76, -1, 79, -1, 81, 79, 76, -1, 72, -1, 76, -1, 74, 72, 69, -1,
                      69, -1, 72, -1, 77, 76, 74, -1, 74, -1, 71, -1, 67, -1, 0,  0};
  s.melody.assign(std::begin(tune), std::end(tune));
  double beat = Beat(s), bar = beat * 4;
  Buffer b(Samples(bar * s.bars), 0.0f);
  for (int i = 0; i < s.bars; ++i) {
    const std::vector<int>& chord = s.chords[i % s.chords.size()];
    double at = i * bar;
    for (int note : chord) {  // the pad
      double hz = NoteHz(note);
      Mix(b, at, bar + 0.3, true, [hz, bar](double t) {
        float swell = static_cast<float>(std::min(1.0, t / 0.3) * std::exp(-t / (bar * 1.2)));
        return Triangle(hz * t) * 0.12f * swell;
      });
    }
    for (int step = 0; step < 8; ++step) {  // the arpeggio
      int note = chord[step % 3] + (step >= 4 ? 12 : 0);
      double hz = NoteHz(note);
      Mix(b, at + step * beat / 2, 0.6, true,
          [hz](double t) { return Triangle(hz * t) * 0.22f * Env(t, 0.003, 0.12); });
    }
    double bass = NoteHz(chord[0] - 24);
    for (int half = 0; half < 2; ++half)
      Mix(b, at + half * beat * 2, beat * 1.8, true, [bass](double t) {
        return static_cast<float>(std::sin(2 * kPi * bass * t)) * 0.35f * Env(t, 0.01, 0.4);
      });
  }
  AddMelody(
      b, s, [](double hz, double t) { return Bell(hz, t) * Env(t, 0.005, 0.35); }, 0.3);
  Finish(b, 0.6f, false);
  return b;
}

Buffer Play() {
  // Driving: A minor, F, C, G with a pulsing bass, drums and a square lead.
  Song s{132, 8, {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}, {}};
  const int tune[] = {69, -1, 72, 69, 76, -1, 74, 72, 69, -1, 72, 74, 72, -1, 0,  0,
                      67, -1, 71, 74, 79, -1, 77, 76, 74, -1, 72, 71, 67, -1, 0,  0,
                      69, 72, 76, 72, 81, -1, 79, 76, 77, -1, 76, 74, 72, -1, 69, -1,
                      76, -1, 74, 72, 71, -1, 72, 74, 71, -1, -1, -1, 0,  0,  0,  0};
  s.melody.assign(std::begin(tune), std::end(tune));
  double beat = Beat(s), bar = beat * 4;
  Buffer b(Samples(bar * s.bars), 0.0f);
  Noise noise(59);
  for (int i = 0; i < s.bars; ++i) {
    const std::vector<int>& chord = s.chords[i % s.chords.size()];
    double at = i * bar;
    double bass = NoteHz(chord[0] - 24);
    for (int step = 0; step < 8; ++step) {
      double octave = step % 2 ? 2.0 : 1.0;
      Mix(b, at + step * beat / 2, beat / 2, true, [bass, octave](double t) {
        return Square(bass * octave * t, 0.4) * 0.35f * Env(t, 0.003, 0.09);
      });
      Mix(b, at + step * beat / 2, 0.05, true,  // the hi-hat
          [&noise](double t) { return noise.Next() * 0.12f * Env(t, 0.001, 0.012); });
    }
    for (int k = 0; k < 4; ++k) {
      double when = at + k * beat;
      if (k % 2 == 0) {  // the kick
        Mix(b, when, 0.25, true, [](double t) {
          double hz = 45 + 90 * std::exp(-t * 30);
          return static_cast<float>(std::sin(2 * kPi * hz * t)) * 0.8f * Env(t, 0.001, 0.08);
        });
      } else {  // the snare
        Mix(b, when, 0.2, true, [&noise](double t) {
          float tone = static_cast<float>(std::sin(2 * kPi * 190 * t)) * 0.3f;
          return (noise.Next() * 0.4f + tone) * Env(t, 0.001, 0.05);
        });
      }
    }
    for (int note : chord) {
      double hz = NoteHz(note);
      for (int half = 0; half < 2; ++half)
        Mix(b, at + half * beat * 2, beat * 1.5, true,
            [hz](double t) { return Saw(hz * t) * 0.05f * Env(t, 0.02, 0.3); });
    }
  }
  AddMelody(
      b, s, [](double hz, double t) { return Square(hz * t, 0.3) * 0.5f * Env(t, 0.005, 0.2); },
      0.35);
  Finish(b, 0.6f, false);
  return b;
}

// --- output ---

void PutLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& path, const Buffer& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  PutLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);         // format chunk size
  PutLE(out, 1, 2);          // PCM
  PutLE(out, 1, 2);          // mono
  PutLE(out, kRate, 4);      // sample rate
  PutLE(out, kRate * 2, 4);  // byte rate
  PutLE(out, 2, 2);          // block align
  PutLE(out, 16, 2);         // bits per sample
  out.write("data", 4);
  PutLE(out, dataBytes, 4);
  for (float v : samples) {
    auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    PutLE(out, static_cast<uint16_t>(s), 2);
  }
  return static_cast<bool>(out);
}

struct Recipe {
  const char* name;
  std::function<Buffer()> make;
};

}  // namespace
}  // namespace ak::synth

int main(int argc, char** argv) {
  using namespace ak::synth;
  if (argc != 2) {
    std::fprintf(stderr, "usage: ak-sound-synth OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "ak-sound-synth: cannot create %s: %s\n", dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  // The sound keys of the audio manager, then the music loops.
  const Recipe recipes[] = {
      {"Click", Click},
      {"Shoot", Shoot},
      {"LightSkill", LightSkill},
      {"IceSkill", IceSkill},
      {"BombSkill", BombSkill},
      {"EnemyAttack", [] { return Thud(130, 45, 0.35, 1.2, 71); }},
      {"Buy", Buy},
      {"Hit", [] { return Thud(220, 80, 0.16, 0.8, 73); }},
      {"Lose", Lose},
      {"Win", Win},
      {"Home", Home},
      {"Play", Play},
  };
  for (const Recipe& r : recipes) {
    std::filesystem::path file = dir / (std::string(r.name) + ".wav");
    if (!WriteWav(file, r.make())) {
      std::fprintf(stderr, "ak-sound-synth: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  std::ofstream(dir / "sounds.stamp") << "written by ak-sound-synth\n";
  return 0;
}
