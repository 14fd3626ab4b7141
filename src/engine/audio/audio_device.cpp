/*
 * Opens the mixer, keeps every loaded clip for the device's life and hands out channels. `Play`
 * gets its samples from `Load`, takes the first slot whose weak pointer has expired and returns
 * the strong pointer, so letting go of that pointer both halts the sound and frees the slot. An
 * empty channel table marks the device as silent; clips still load and can be measured then.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

constexpr int kSampleRate = 22050;
constexpr int kBufferSamples = 512;
constexpr int kChannelCount = 48;

// The mixer runs in the clips' own format and SDL converts its output, so no clip is resampled.
bool OpenSpeakers() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16LSB, 1, kBufferSamples, nullptr, 0) != 0) {
    // Balances the init above, so a failed opening leaves no audio subsystem held.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// `SDL_LoadWAV` allocated the samples and `new` the chunk, so each goes back its own way.
void FreeChunk(Mix_Chunk* chunk) {
  SDL_FreeWAV(chunk->abuf);
  delete chunk;
}

}  // namespace

AudioChannel::~AudioChannel() {
  Mix_HaltChannel(_number);
}

bool AudioChannel::hasEnded() const {
  return Mix_Playing(_number) == 0;
}

void AudioChannel::SetPaused(bool paused) {
  (paused ? Mix_Pause : Mix_Resume)(_number);
}

void AudioChannel::SetVolume(float volume) {
  // With SDL_mixer's maximum of 128, a volume of 0.5 becomes 64.
  Mix_Volume(_number, RoundToInt(Clamp01(volume) * MIX_MAX_VOLUME));
}

AudioDevice::AudioDevice(std::string clipFolder, AudioOutput output)
    : _clipFolder(std::move(clipFolder)) {
  if (output == AudioOutput::Silent) {
    return;
  }
  if (OpenSpeakers()) {
    // The mixer returns how many channels it really has. A slot's index is its channel number.
    _channels.resize(Mix_AllocateChannels(kChannelCount));
  } else {
    Log::Info("Running without sound: {}", SDL_GetError());
  }
}

AudioDevice::~AudioDevice() {
  // This body runs before the members are destroyed, so the mixer has closed by the time `_clips`
  // frees the samples.
  if (!isSilent()) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

Mix_Chunk& AudioDevice::Load(const std::string& clip) {
  if (const auto loaded = _clips.find(clip); loaded != _clips.end()) {
    return *loaded->second;
  }
  const std::string path = fmt::format("{}/{}.wav", _clipFolder, clip);
  Mix_Chunk samples{.volume = MIX_MAX_VOLUME};
  SDL_AudioSpec format{};
  if (!SDL_LoadWAV(path.c_str(), &format, &samples.abuf, &samples.alen)) {
    Fail("Cannot load the clip '{}': {}", clip, SDL_GetError());
  }
  // Owned before the format check, so a clip that fails it is freed.
  const std::shared_ptr<Mix_Chunk> chunk(new Mix_Chunk(samples), FreeChunk);
  Check(format.freq == kSampleRate && format.channels == 1 && format.format == AUDIO_S16LSB,
        "The clip '{}' is not 16-bit mono at {} Hz", clip, kSampleRate);
  _clips.emplace(clip, chunk);
  return *chunk;
}

float AudioDevice::ClipSeconds(const std::string& clip) {
  // A mono sample takes two bytes: 44,100 bytes are 22,050 samples, or one second.
  return static_cast<float>(Load(clip).alen / sizeof(Sint16)) / kSampleRate;
}

std::shared_ptr<AudioChannel> AudioDevice::Play(const std::string& clip, float volume, bool loop) {
  Mix_Chunk& chunk = Load(clip);
  // A clip that has ended still occupies its slot while somebody holds its channel.
  const auto free = std::ranges::find_if(_channels, &std::weak_ptr<AudioChannel>::expired);
  if (free == _channels.end()) {
    return nullptr;
  }
  const int number = free - _channels.begin();
  const auto channel = std::make_shared<AudioChannel>(number);
  *free = channel;
  // A mixer channel keeps its volume between clips, so this one's is set before it starts.
  channel->SetVolume(volume);
  Mix_PlayChannel(number, &chunk, loop ? -1 : 0);
  return channel;
}

}  // namespace qx
