/*
 * Turns lines of text into SoundScore records. ReadSoundScores gives each file a Parser of its
 * own, but all parsers append to one list, so voices belong to a file while the names of sounds
 * are unique across files. Order matters within a file: a voice must be defined before a `play`
 * line uses it, `play` adds a track to the latest sound, and notes go to the latest track. A word
 * that cannot be read throws an Error, which becomes a finding with the file and line.
 */
#include "pack/sound_score.h"

#include <algorithm>
#include <map>
#include <span>

#include "engine/base/error.h"
#include "engine/text/text.h"

namespace qx {
namespace {

using Words = std::span<const std::string>;

// A number that a `name=value` word sets.
template <class Target>
struct Setting {
  std::string_view name;
  float Target::* field;
  float min;
  float max;
};

// The limits guard the synthesiser as well as the ear. It divides by `release`, which must
// therefore stay above 0, and the highest cutoff, 11000, lies just below half of the sample rate
// of 22050.
constexpr Setting<Voice> kVoiceSettings[] = {
    {"volume", &Voice::volume, 0, 10},        {"attack", &Voice::attack, 0.0001f, 10},
    {"decay", &Voice::decay, 0, 10},          {"sustain", &Voice::sustain, 0, 1},
    {"release", &Voice::release, 0.001f, 10}, {"cutoff", &Voice::cutoff, 0, 11000},
    {"vibrato", &Voice::vibrato, 0, 12},      {"transpose", &Voice::transpose, -48, 48}};
constexpr Setting<Track> kTrackSettings[] = {{"at", &Track::at, 0, 256},
                                             {"step", &Track::step, 0.001f, 16},
                                             {"repeat", &Track::repeat, 1, 256}};
// `tempo` is a divisor when beats become seconds, and a `peak` of at most 1 keeps samples within
// what ToWav can store. `loop` and `echo` cannot be set to 0: leaving them out is what turns them
// off.
constexpr Setting<SoundScore> kScoreSettings[] = {{"tempo", &SoundScore::tempo, 30, 300},
                                                  {"loop", &SoundScore::loop, 1, 256},
                                                  {"peak", &SoundScore::peak, 0, 1},
                                                  {"echo", &SoundScore::echo, 0.01f, 4}};
constexpr std::string_view kWaveWords[] = {"wave=sine", "wave=triangle", "wave=square", "wave=saw",
                                           "wave=bell", "wave=noise",    "wave=hiss"};

// False when the word names none of the settings.
template <class Target, std::size_t kCount>
bool Apply(std::string_view word, const Setting<Target> (&settings)[kCount], Target& target) {
  const auto parts = Text::Split(word, '=');
  const auto setting = std::ranges::find(settings, parts.front(), &Setting<Target>::name);
  // A word without `=`, or with two of them, does not have exactly two parts and is no setting.
  if (parts.size() != 2 || setting == std::end(settings)) {
    return false;
  }
  const auto value = Text::ParseFloat(parts.back());
  // An empty optional compares as less than any number, so `volume=loud` fails at the lower limit
  // and gets the same message as a number out of range. This throws instead of returning false, so
  // a caller never tries a known name elsewhere.
  Check(value >= setting->min && value <= setting->max, "{} is a number from {} to {}",
        setting->name, setting->min, setting->max);
  target.*setting->field = *value;
  return true;
}

void ApplyToVoice(std::string_view word, Voice& voice) {
  if (const auto wave = std::ranges::find(kWaveWords, word); wave != std::end(kWaveWords)) {
    // The position in `kWaveWords` is the value of the enum: `wave=square` is at 2, which is
    // Wave::Square. Both lists must keep the same order.
    voice.wave = static_cast<Wave>(wave - kWaveWords);
  } else {
    Check(Apply(word, kVoiceSettings, voice), "'{}' is no setting", word);
  }
}

// "A4", "C#5" or "Bb2".
float ParsePitch(std::string_view text) {
  // A letter's position is its distance from C in semitones, with dots for the black keys: C is 0,
  // E 4, F 5, A 9.
  constexpr std::string_view kScale = "C.D.EF.G.A.B";
  const bool lettered = text.size() >= 2 && text[0] >= 'A' && text[0] <= 'G';
  const int accidental = !lettered ? 0 : text[1] == '#' ? 1 : text[1] == 'b' ? -1 : 0;
  const auto octave = lettered ? Text::ParseInt(text.substr(accidental ? 2 : 1)) : std::nullopt;
  // Text without a note letter has no octave and fails here too, so the next line can rely on
  // finding `text[0]` in the scale.
  Check(octave >= 0 && octave <= 8, "'{}' is no note", text);
  const int aboveA = static_cast<int>(kScale.find(text[0]) - kScale.find('A'));
  // Octaves begin at C, so letters before A in the scale count down from it. "C#5" gives 12 - 9 +
  // 1 = 4, and "Bb2" gives -24 + 2 - 1 = -23.
  return (*octave - 4) * 12 + aboveA + accidental;
}

void AddStep(std::string_view word, Track& track) {
  if (word == "-") {
    for (Note& note : track.notes) {
      // The comparison adds 1 to just those notes that end where this step begins, so a whole
      // chord is held together. In "A4 - -" the length goes from 1 to 2 to 3. After a rest no note
      // ends here and `-` is silent too.
      note.length += note.start + note.length == track.stepCount;
    }
  } else if (word != ".") {
    for (const std::string& tone : Text::Split(word, '+')) {
      const auto slide = Text::Split(tone, '>');
      Check(slide.size() <= 2, "'{}' slides more than once", tone);
      // Without a `>` the front and the back are the same part, so the pitch stays level.
      track.notes.push_back({ParsePitch(slide.front()), ParsePitch(slide.back()), track.stepCount});
    }
  }
  // Rests and holds count as well, because `stepCount` is also the distance between repeats of the
  // track.
  ++track.stepCount;
}

// Reads one file, whose voices are its own.
class Parser {
 public:
  explicit Parser(std::vector<SoundScore>& scores) : _scores(scores) {}

  // Needs at least one word, which ForEachLine ensures by skipping empty lines.
  void ParseLine(Words words) {
    if (words[0] == "|") {
      AddSteps(words);
      return;
    }
    Check(words.size() >= 2, "'{}' needs a name", words[0]);
    if (words[0] == "voice") {
      DefineVoice(words[1], words.subspan(2));
    } else if (words[0] == "sound") {
      BeginScore(words[1], words.subspan(2));
    } else {
      Check(words[0] == "play", "A line cannot begin with '{}'", words[0]);
      BeginTrack(words[1], words.subspan(2));
    }
  }

 private:
  void DefineVoice(const std::string& name, Words settings) {
    Check(!_voices.contains(name), "The voice '{}' exists already", name);
    // The voice is stored before its settings are read. If one is refused, later `play` lines
    // still find the voice and do not add errors of their own.
    Voice& voice = _voices[name];
    for (const std::string& word : settings) {
      ApplyToVoice(word, voice);
    }
  }

  void BeginScore(const std::string& name, Words settings) {
    Check(Text::PercentEncode(name) == name, "'{}' cannot name a file", name);
    Check(std::ranges::count(_scores, name, &SoundScore::name) == 0,
          "The sound '{}' exists already", name);
    _scores.push_back({.name = name});
    for (const std::string& word : settings) {
      Check(Apply(word, kScoreSettings, _scores.back()), "'{}' is no setting", word);
    }
  }

  void BeginTrack(const std::string& voice, Words words) {
    Check(!_scores.empty(), "'play' stands before any sound");
    Check(_voices.contains(voice), "There is no voice '{}'", voice);
    // A copy, so settings on the `play` line change this track and not the voice it names.
    Track track{.voice = _voices.at(voice)};
    // Words before the first bar are settings, the rest are notes. Without a bar the notes come
    // from the `|` lines that follow.
    const auto firstBar = std::ranges::find(words, "|");
    for (const std::string& word : Words(words.begin(), firstBar)) {
      if (!Apply(word, kTrackSettings, track)) {
        ApplyToVoice(word, track.voice);
      }
    }
    // The track must be in the score before its notes are read, as AddSteps writes to the last
    // track there.
    _scores.back().tracks.push_back(track);
    AddSteps(Words(firstBar, words.end()));
  }

  void AddSteps(Words words) {
    Check(!_scores.empty() && !_scores.back().tracks.empty(), "Notes stand before any 'play'");
    for (const std::string& word : words) {
      if (word != "|") {
        AddStep(word, _scores.back().tracks.back());
      }
    }
  }

  std::vector<SoundScore>& _scores;
  std::map<std::string, Voice> _voices;
};

}  // namespace

std::vector<SoundScore> ReadSoundScores(const std::vector<SourceFile>& files, Findings& findings) {
  std::vector<SoundScore> scores;
  for (const SourceFile& file : files) {
    Parser parser(scores);
    ForEachLine(file, [&](std::string_view line, int number) {
      // Caught line by line, so one run reports the mistakes of all lines. The scores returned may
      // then be incomplete.
      try {
        parser.ParseLine(Text::Words(line));
      } catch (const Error& error) {
        findings.AddError("{}:{}: {}", file.path, number, error.what());
      }
    });
  }
  return scores;
}

}  // namespace qx
