// Synthesises the game's sounds and music from their descriptions.
#pragma once

#include <string>
#include <vector>

#include "pack/sound_score.h"

namespace qx {

inline constexpr int kSynthSampleRate = 22050;

// Mono samples from -1 to 1. A score in which nothing sounds is an error.
std::vector<float> Synthesize(const SoundScore& score);

// The bytes of a 16-bit WAV file.
std::string ToWav(const std::vector<float>& samples);

}  // namespace qx
