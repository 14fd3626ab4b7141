/*
 * Renders a SoundScore to samples and packs samples into a WAV file. Each note is an Oscillator
 * sent through a LowPass and shaped by its voice's level, and MixTrack adds it to one shared mono
 * buffer wherever it is repeated. Echo, loop and loudness then work on the whole buffer in that
 * order: the echo's tail must exist before it is folded into the loop, and both change the loudest
 * sample, so the level is set last.
 */
#include "pack/sound_synth.h"

#include <map>
#include <tuple>

#include "engine/base/error.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

using Samples = std::vector<float>;

constexpr float kRate = kSynthSampleRate;
constexpr float kTurn = 2 * kPi;
// 9922.5 Hz, a little under half the sample rate, above which a tone would come out as a false
// lower one.
constexpr float kHighestHertz = 0.45f * kRate;
constexpr int kCycleSize = 1024;
constexpr int kMaxHarmonics = 24;
// Pitch and filter move once in so many samples.
constexpr int kControlInterval = 16;
constexpr float kVibratoHertz = 5.5f;
// How far a voice's filter stays open when its level has fallen to nothing.
constexpr float kClosedFilter = 0.3f;
constexpr float kEchoLevels[] = {0.25f, 0.09f, 0.03f};

int ToSamples(float seconds) {
  return RoundToInt(seconds * kRate);
}

float ToHertz(float pitch) {
  // Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
  return std::min(440 * std::exp2(pitch / 12), kHighestHertz);
}

float HarmonicLevel(Wave wave, int number) {
  constexpr float kBell[] = {0.8f, 0.12f, 0.04f, 0.22f, 0, 0, 0.05f};
  const bool odd = number % 2 == 1;
  switch (wave) {
    case Wave::Triangle:
      // Odd harmonics alternate in sign and fall with the square of their number: 0.8, then -0.8 /
      // 9, then 0.8 / 25.
      return odd ? (number % 4 == 1 ? 0.8f : -0.8f) / (number * number) : 0;
    case Wave::Square:
      return odd ? 0.8f / number : 0;
    case Wave::Saw:
      return 0.6f / number;
    case Wave::Bell:
      return number <= std::ssize(kBell) ? kBell[number - 1] : 0;
    default:
      // Just the first harmonic, at full level, which is a sine. Noise and hiss get this too but
      // do not read their cycle.
      return number == 1;
  }
}

// One period, of only those harmonics that the sample rate can hold at that pitch.
Samples Cycle(Wave wave, float hertz) {
  Samples cycle(kCycleSize);
  // At 440 Hz, 9922.5 / 440 leaves 22 harmonics and at 3000 Hz 3. At 110 Hz there is room for 90,
  // so the maximum of 24 applies.
  const int harmonics = Clamp(TruncToInt(kHighestHertz / hertz), 1, kMaxHarmonics);
  for (int number = 1; number <= harmonics; ++number) {
    const float level = HarmonicLevel(wave, number);
    for (int i = 0; level != 0 && i < kCycleSize; ++i) {
      cycle[i] += level * std::sin(kTurn * number * i / kCycleSize);
    }
  }
  return cycle;
}

// Two equal smoothing steps in a row, each moving a share of the way to its input. Until Tune is
// called the share is 1 and the input passes unchanged, which RenderNote relies on for voices
// without a cutoff.
class LowPass {
 public:
  void Tune(float hertz) { _share = 1 - std::exp(-kTurn * hertz / kRate); }
  float Filter(float input) {
    _first += (input - _first) * _share;
    _second += (_first - _second) * _share;
    return _second;
  }
  // Makes up for what white noise loses in the filter.
  float noiseGain() const { return 1 / std::sqrt(_share); }

 private:
  float _share = 1;
  float _first = 0;
  float _second = 0;
};

class Oscillator {
 public:
  // The cycle is built once, for the highest pitch of the note's slide. Lower pitches may lack
  // some harmonics they could hold.
  Oscillator(Wave wave, float highestPitch)
      : _wave(wave), _cycle(Cycle(wave, ToHertz(highestPitch))) {}

  void Tune(float pitch) {
    // Table entries to advance for each sample: 440 Hz gives 440 / 22050 * 1024, about 20.4.
    _stride = ToHertz(pitch) / kRate * kCycleSize;
    _noiseFilter.Tune(ToHertz(pitch));
  }

  float Next() {
    if (_wave == Wave::Noise || _wave == Wave::Hiss) {
      const float white = _random.Range(-1.0f, 1.0f);
      const float low = _noiseFilter.Filter(white);
      // What the filter lets through is the low part, so subtracting it leaves the high part, the
      // hiss.
      return _wave == Wave::Hiss ? white - low : low * _noiseFilter.noiseGain();
    }
    // One subtraction is enough to wrap, since ToHertz limits the stride to 0.45 * 1024, less than
    // half a cycle.
    _phase += _phase + _stride < kCycleSize ? _stride : _stride - kCycleSize;
    return _cycle[static_cast<int>(_phase) % kCycleSize];
  }

 private:
  Wave _wave;
  Samples _cycle;
  float _phase = 0;
  float _stride = 0;
  Random _random;
  LowPass _noiseFilter;
};

Samples RenderNote(const Voice& voice, const Note& note, float seconds) {
  Samples samples(ToSamples(seconds + voice.release));
  Oscillator oscillator(voice.wave, std::max(note.pitch, note.endPitch) + voice.transpose);
  LowPass filter;
  // The factor by which the distance to `sustain` shrinks at each sample. After `decay` seconds
  // about 0.37 of it is left: with a sustain of 0.2 the level is then 0.2 + 0.8 * 0.37, about 0.5.
  // A factor of 1 keeps the level at 1.
  const float fall = voice.decay > 0 ? std::exp(-1 / (voice.decay * kRate)) : 1;
  float level = 1;
  for (int i = 0, count = samples.size(); i < count; ++i) {
    const float time = i / kRate;
    // True for the first sample as well, so the oscillator is tuned before it is first read.
    if (i % kControlInterval == 0) {
      const float vibrato = voice.vibrato * std::sin(kTurn * kVibratoHertz * time);
      oscillator.Tune(Lerp(note.pitch, note.endPitch, time / seconds) + voice.transpose + vibrato);
      if (voice.cutoff > 0) {
        filter.Tune(voice.cutoff * Lerp(kClosedFilter, 1.0f, level));
      }
    }
    level = voice.sustain + (level - voice.sustain) * fall;
    const float fadeIn = time < voice.attack ? time / voice.attack : 1;
    const float fadeOut = time > seconds ? 1 - (time - seconds) / voice.release : 1;
    // The fade-out is squared, so halfway through the release a quarter of the level is left.
    samples[i] = filter.Filter(oscillator.Next()) * level * fadeIn * fadeOut * fadeOut;
  }
  return samples;
}

void MixInto(Samples& mix, int start, const Samples& samples, float level) {
  // Grows the mix with silence where needed and never shortens it. `start` must not be negative.
  // The pointer is taken afterwards because growing can move the buffer.
  mix.resize(std::max(mix.size(), start + samples.size()));
  float* out = mix.data() + start;
  for (const float* in = samples.data(), *end = in + samples.size(); in != end; ++in, ++out) {
    *out += *in * level;
  }
}

void MixTrack(Samples& mix, const Track& track, float beatSeconds) {
  // Music repeats its notes, so each is rendered once.
  std::map<std::tuple<float, float, int>, Samples> rendered;
  for (const Note& note : track.notes) {
    // The key leaves out the start, which does not change the sound. Voice and step are the same
    // for the whole track. An empty entry is one not rendered yet.
    Samples& samples = rendered[{note.pitch, note.endPitch, note.length}];
    if (samples.empty()) {
      samples = RenderNote(track.voice, note, note.length * track.step * beatSeconds);
    }
    for (int round = 0; round < track.repeat; ++round) {
      // With `at` 4, `step` 0.5 and 8 steps, a note at step 2 falls in its second round on beat 4
      // + (8 + 2) * 0.5 = 9.
      const float beat = track.at + (round * track.stepCount + note.start) * track.step;
      MixInto(mix, ToSamples(beat * beatSeconds), samples, track.voice.volume);
    }
  }
}

void AddEcho(Samples& mix, int delay) {
  // A copy, so that every echo repeats the original sound and not the echoes already mixed in.
  const Samples dry = mix;
  int start = 0;
  for (const float level : kEchoLevels) {
    MixInto(mix, start += delay, dry, level);
  }
}

void FoldIntoLoop(Samples& mix, std::size_t length) {
  for (std::size_t i = length; i < mix.size(); ++i) {
    // With a length of 4, samples 4 and 5 are added to 0 and 1. The remainder also handles tails
    // longer than a whole loop. A mix shorter than the loop is filled up with silence below.
    mix[i % length] += mix[i];
  }
  mix.resize(length);
}

void Normalize(Samples& mix, const SoundScore& score) {
  float loudest = 0;
  for (const float sample : mix) {
    loudest = std::max(loudest, std::abs(sample));
  }
  // Also keeps the division below from dividing by zero.
  Check(loudest > 0, "Nothing sounds in '{}'", score.name);
  for (float& sample : mix) {
    sample *= score.peak / loudest;
  }
}

// Lowest byte first, as WAV needs: 22050 is 0x5622 and becomes 22 56 00 00 in four bytes.
std::string LittleEndian(std::uint32_t value, int size) {
  std::string bytes;
  for (; size > 0; --size, value >>= 8) {
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::string Chunk(const std::string& tag, const std::string& content) {
  // The size counts the content alone, without the tag and the size itself.
  return tag + LittleEndian(content.size(), 4) + content;
}

}  // namespace

std::vector<float> Synthesize(const SoundScore& score) {
  const float beatSeconds = 60 / score.tempo;
  Samples mix;
  for (const Track& track : score.tracks) {
    MixTrack(mix, track, beatSeconds);
  }
  if (score.echo > 0) {
    AddEcho(mix, ToSamples(score.echo * beatSeconds));
  }
  if (score.loop > 0) {
    FoldIntoLoop(mix, ToSamples(score.loop * beatSeconds));
  }
  Normalize(mix, score);
  return mix;
}

std::string ToWav(const std::vector<float>& samples) {
  constexpr int kPcm = 1;
  constexpr int kChannels = 1;
  constexpr int kSampleSize = 2;
  const std::string format = LittleEndian(kPcm, 2) + LittleEndian(kChannels, 2) +
                             LittleEndian(kSynthSampleRate, 4) +
                             LittleEndian(kSynthSampleRate * kSampleSize, 4) +
                             LittleEndian(kSampleSize, 2) + LittleEndian(8 * kSampleSize, 2);
  std::string data(samples.size() * kSampleSize, '\0');
  char* out = data.data();
  for (const float sample : samples) {
    // Maps 1 to 32767. Nothing is clamped here, so samples must already lie between -1 and 1, as
    // Normalize leaves them.
    const int value = static_cast<int>(sample * INT16_MAX);
    *out++ = static_cast<char>(value);
    *out++ = static_cast<char>(value >> 8);
  }
  return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", data));
}

}  // namespace qx
