/*
 * Loads sounds into float AudioClips. LoadAudioClip picks a decoder by file extension, reads the
 * whole file into memory, and passes the bytes to DecodeWav or to Synth::Render. DecodeWav checks
 * the header and format before it allocates or converts a sample, then scales every supported
 * encoding to the range -1 to 1, with stereo samples kept interleaved. Failure is a null pointer
 * plus a text in the optional error string; no exception is thrown on purpose.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

// Files larger than this are refused before reading: no sound of ours comes close.
constexpr size_t kMaxFileBytes = size_t{256} * 1024 * 1024;
// Highest rate DecodeWav accepts, in Hz; it also guarantees that the unsigned rate fits the clip's
// int frequency.
constexpr int kMaxRate = 384000;

// Lets callers pass null when they do not want the reason.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Assembles little-endian bytes one at a time, so it works at unaligned positions and on any host.
// Each byte is widened to uint32_t first, because shifting a promoted int of 0x80 or more by 24
// would reach the sign bit.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// File name without folders and extension.
std::string Stem(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  // Only the last extension goes: "sfx/jump.v2.wav" gives "jump.v2". A leading dot alone does not
  // start an extension, so ".wav" stays whole.
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::string Extension(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: "pack.v1/jump" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Lower(path.substr(dot + 1));
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open the file";
    return false;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg returns -1 on failure; this must be caught before the value is cast to an unsigned type.
  if (size < 0) {
    why = "cannot read the file";
    return false;
  }
  if (static_cast<uint64_t>(size) > kMaxFileBytes) {
    why = "file too large";
    return false;
  }
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(size));
  // An empty file succeeds with an empty buffer, leaving the decoder to judge it.
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
    why = "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace

// Makes a silent clip. `samples` counts per channel, so 44100 samples in stereo allocate 88200
// floats; 0 gives an empty clip, and arguments out of range give null.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, int frequency, int channels, int samples) {
  if (frequency <= 0 || (channels != 1 && channels != 2) || samples < 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = frequency;
  clip->channels = channels;
  clip->data.assign(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f);
  return clip;
}

std::shared_ptr<AudioClip> DecodeWav(const unsigned char* bytes, size_t size, const std::string& name,
                                     std::string* error) {
  // The length test comes first so that both comparisons stay inside the buffer. The overall size
  // stored at bytes 4 to 7 is not consulted.
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    SetError(error, "not a WAV file (no RIFF/WAVE header)");
    return nullptr;
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* samples = nullptr;
  size_t sampleBytes = 0;

  // Chunks follow the 12-byte header; each is id, size, payload and a pad byte to an even size.
  size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so a short tail is ignored.
  while (pos + 8 <= size) {
    const unsigned char* id = bytes + pos;
    uint32_t chunkSize = U32(bytes + pos + 4);
    size_t body = pos + 8;
    // Compared by subtraction, which cannot wrap because body is at most size here; body +
    // chunkSize could overflow where size_t has 32 bits.
    if (chunkSize > size - body) {
      SetError(error, std::string("chunk '") + std::string(reinterpret_cast<const char*>(id), 4) +
                          "' runs past the end of the file (damaged or truncated)");
      return nullptr;
    }
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // The fields read below end at byte 16 of the payload.
      if (chunkSize < 16) {
        SetError(error, "format chunk too short");
        return nullptr;
      }
      const unsigned char* f = bytes + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == 0xFFFE) {  // extensible: the real format is the first two bytes of the sub-format
        if (chunkSize < 40) {
          SetError(error, "extensible format chunk too short");
          return nullptr;
        }
        format = U16(f + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      samples = bytes + body;
      sampleBytes = chunkSize;
      break;  // everything needed is known once the data is found (the format comes first)
    }
    // Unknown chunks are stepped over here. An odd size of 5 advances by 6; if the pad byte is
    // absent at the end of the file, pos passes size and the loop stops.
    pos = body + chunkSize + (chunkSize & 1u);
  }
  // Also reached when the format chunk stands after the data, since the walk stops at the data.
  if (!haveFormat) {
    SetError(error, "no format chunk");
    return nullptr;
  }
  if (!samples) {
    SetError(error, "no data chunk");
    return nullptr;
  }
  if (format != 1 && format != 3) {
    SetError(error, "unsupported encoding " + std::to_string(format) + " (PCM or float only)");
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    SetError(error, "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)");
    return nullptr;
  }
  if (rate == 0 || rate > static_cast<uint32_t>(kMaxRate)) {
    SetError(error, "bad sample rate " + std::to_string(rate));
    return nullptr;
  }
  bool intOk = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floatOk = format == 3 && bits == 32;
  if (!intOk && !floatOk) {
    SetError(error, "unsupported sample size " + std::to_string(bits) + " bits" +
                        (format == 3 ? " for float samples" : ""));
    return nullptr;
  }
  const size_t bytesPerSample = bits / 8u;
  const size_t frameBytes = bytesPerSample * channels;
  // Samples must be tightly packed: 16-bit stereo needs a block of 4. Earlier checks make
  // frameBytes at least 1, so the division below is defined.
  if (blockAlign != frameBytes) {
    SetError(error, "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                        " channels of " + std::to_string(bits) + " bits");
    return nullptr;
  }
  const size_t frames = sampleBytes / frameBytes;  // a partial last frame is dropped
  // The halved limit keeps frames times two channels within a 32-bit int.
  if (frames > static_cast<size_t>(INT32_MAX / 2)) {
    SetError(error, "too many samples");
    return nullptr;
  }

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = static_cast<int>(rate);
  clip->channels = channels;
  const size_t count = frames * channels;
  clip->data.resize(count);
  const unsigned char* p = samples;
  for (size_t i = 0; i < count; ++i, p += bytesPerSample) {
    float v = 0.0f;
    if (format == 3) {
      uint32_t u = U32(p);
      // Copies the bit pattern into the float without breaking aliasing rules.
      std::memcpy(&v, &u, 4);
      if (!(v == v)) v = 0.0f;  // NaN would poison the whole mix
      v = std::clamp(v, -1.0f, 1.0f);
    } else if (bits == 8) {
      // 0 becomes -1, 128 becomes 0 and 255 becomes 0.9921875.
      v = (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    } else if (bits == 16) {
      // The cast to int16_t restores the sign: 0x8000 is -32768 and gives exactly -1.
      v = static_cast<int16_t>(U16(p)) / 32768.0f;
    } else if (bits == 24) {
      // Places the three bytes in the top of the word and shifts back down so the sign is
      // extended: FF FF FF becomes 0xFFFFFF00, then -1.
      int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      // The division is done in double and rounded to float at the end; the largest positive
      // sample, 2147483647, rounds to 1.0.
      v = static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
    }
    clip->data[i] = v;
  }
  return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& filePath, std::string* error) {
  const std::string ext = Extension(filePath);
  // Tested before the file is opened, so another type is refused without reading it. Extension has
  // lowered the case, so "JUMP.WAV" passes.
  if (ext != "wav" && ext != "synth") {
    SetError(error, filePath + ": unsupported audio file type (expected .wav or .synth)");
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  std::string why;
  if (!ReadFile(filePath, bytes, why)) {
    SetError(error, filePath + ": " + why);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  if (ext == "wav") {
    // The decoder writes to the local `why`, not to the caller's string, so the path can be put in
    // front of the reason below.
    clip = DecodeWav(bytes.data(), bytes.size(), Stem(filePath), &why);
  } else {
    // A view into `bytes`, without a copy; it is valid only while that buffer lives.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    clip = Synth::Render(text, Stem(filePath), &why);
  }
  if (!clip) SetError(error, filePath + ": " + why);
  return clip;
}

}  // namespace engine
