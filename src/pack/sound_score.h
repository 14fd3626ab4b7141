// The text descriptions of sounds and music, as read from content/sounds. docs/content.md has the
// format.
#pragma once

#include <string>
#include <vector>

#include "pack/findings.h"
#include "pack/source_files.h"

namespace qx {

enum class Wave { Sine, Triangle, Square, Saw, Bell, Noise, Hiss };

// How a note sounds. Times are in seconds.
struct Voice {
  Wave wave = Wave::Sine;
  float volume = 1;
  float attack = 0.003f;
  // The time in which the level falls to about a third of its way to `sustain`. 0: it never falls.
  float decay = 0;
  float sustain = 0;
  float release = 0.03f;
  // Of a low-pass filter, in hertz, which closes as the level falls. 0: none.
  float cutoff = 0;
  // Both in semitones.
  float vibrato = 0;
  float transpose = 0;
};

struct Note {
  // In semitones above the A of 440 Hz. The pitch slides from the one to the other.
  float pitch = 0;
  float endPitch = 0;
  // In steps of its track.
  int start = 0;
  int length = 1;
};

// One voice's notes. Times are in beats.
struct Track {
  Voice voice;
  float at = 0;
  float step = 1;
  float repeat = 1;
  int stepCount = 0;
  std::vector<Note> notes;
};

struct SoundScore {
  std::string name;
  // Beats a minute: by default a beat is a second.
  float tempo = 60;
  // The length of a loop in beats; what rings past its end is heard at its start. 0: no loop.
  float loop = 0;
  // The level of the loudest sample.
  float peak = 0.6f;
  // The delay of an echo in beats. 0: none.
  float echo = 0;
  std::vector<Track> tracks;
};

std::vector<SoundScore> ReadSoundScores(const std::vector<SourceFile>& files, Findings& findings);

}  // namespace qx
