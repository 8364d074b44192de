/*
 * Connects an SDL output device to a Mixer: SDL's audio thread calls back for a block and the
 * mixer fills it. Open starts the audio subsystem before the device, and Close undoes whichever of
 * the two was reached, so it can run at any stage and more than once.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
  // SDL counts bytes and Mix counts stereo frames of 8 bytes, so a block of 8192 bytes is 1024
  // frames.
  static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void Silent(const char* reason) {
  LogPlain(std::string("Audio: no audio device, running silent (") + (reason && *reason ? reason : "unknown error") +
           ")");
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Mixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Silent(SDL_GetError());
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes, so the mixer's rate holds.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Silent(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  device_ = id;
  // SDL opens a device paused; the callback starts running after this.
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

}  // namespace engine
