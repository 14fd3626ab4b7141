// The sound output and its clips. A service of the stage, which `AudioSource` plays through.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace qx {

// One playing of a clip through the speakers. It falls silent when it is destroyed.
class AudioChannel {
 public:
  explicit AudioChannel(int number) : _number(number) {}
  ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  bool hasEnded() const;
  void SetPaused(bool paused);
  void SetVolume(float volume);

 private:
  int _number;
};

enum class AudioOutput { Speakers, Silent };

class AudioDevice {
 public:
  // The clip "click" is the file click.wav of the folder, in 16-bit mono at 22,050 Hz. A machine
  // without speakers runs silently. Only one device at a time may use the speakers.
  AudioDevice(std::string clipFolder, AudioOutput output);
  ~AudioDevice();

  bool isSilent() const { return _channels.empty(); }

  // Both load the clip at its first use; one that is missing or damaged is an error.
  float ClipSeconds(const std::string& clip);
  // Null when the device is silent or every channel is held.
  std::shared_ptr<AudioChannel> Play(const std::string& clip, float volume, bool loop);

 private:
  Mix_Chunk& Load(const std::string& clip);

  std::string _clipFolder;
  std::map<std::string, std::shared_ptr<Mix_Chunk>> _clips;
  std::vector<std::weak_ptr<AudioChannel>> _channels;
};

}  // namespace qx
