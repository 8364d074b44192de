#pragma once
// The sound output: an SDL audio device (48 kHz stereo float, about 1024 frames a block) whose
// callback pulls from a Mixer. Without a device the game runs silent; the caller then moves the
// mixer on with Mixer::Advance so that sounds still end on time.
#include <cstdint>

namespace engine {

class Mixer;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output and starts mixing from `mixer` (which must outlive the device or
  // Close()). On failure writes one plain log line, "Audio: no audio device, running silent
  // (<reason>)", and returns false. Opening again first closes the current device.
  bool Open(Mixer& mixer);
  void Close();
  bool isOpen() const { return device_ != 0; }

 private:
  uint32_t device_ = 0;
  bool subsystem_ = false;
};

}  // namespace engine
