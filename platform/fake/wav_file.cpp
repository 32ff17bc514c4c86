#include "platform/fake/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wf {

namespace {

std::uint32_t u32(const std::string& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
std::uint16_t u16(const std::string& bytes, std::size_t at) {
  std::uint16_t value;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}
void put32(std::string& bytes, std::uint32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); }
void put16(std::string& bytes, std::uint16_t value) { bytes.append(reinterpret_cast<const char*>(&value), 2); }

}  // namespace

std::expected<WavFile, std::string> WavFile::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + path);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return std::unexpected("not a WAV file: " + path);
  WavFile wav;
  int format = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = std::min<std::size_t>(u32(bytes, at + 4), bytes.size() - at - 8);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16) {
      format = u16(bytes, body);
      wav.channelCount = u16(bytes, body + 2);
      wav.sampleRate = u32(bytes, body + 4);
      bits = u16(bytes, body + 14);
      if (format == 0xFFFE && size >= 26) format = u16(bytes, body + 24);
    } else if (id == "data") {
      if (format == 1 && bits == 16) {
        for (std::size_t i = 0; i + 2 <= size; i += 2)
          wav.samples.push_back(static_cast<std::int16_t>(u16(bytes, body + i)) / 32768.0f);
      } else if (format == 3 && bits == 32) {
        wav.samples.resize(size / 4);
        std::memcpy(wav.samples.data(), bytes.data() + body, wav.samples.size() * 4);
      } else {
        return std::unexpected("unsupported WAV encoding in " + path);
      }
      return wav;
    }
    at = body + size + (size & 1);
  }
  return std::unexpected("no audio in " + path);
}

bool WavFile::write(const std::string& path) const {
  std::string data;
  for (float sample : samples) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
  }
  std::string bytes = "RIFF";
  put32(bytes, static_cast<std::uint32_t>(36 + data.size()));
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  put16(bytes, 1);
  put16(bytes, static_cast<std::uint16_t>(channelCount));
  put32(bytes, static_cast<std::uint32_t>(sampleRate));
  put32(bytes, static_cast<std::uint32_t>(sampleRate * channelCount * 2));
  put16(bytes, static_cast<std::uint16_t>(channelCount * 2));
  put16(bytes, 16);
  bytes += "data";
  put32(bytes, static_cast<std::uint32_t>(data.size()));
  bytes += data;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace wf
