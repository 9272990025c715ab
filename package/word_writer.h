// The 16-bit words of the package's binary files, gathered in memory and
// stored little-endian (low byte first). Values are cut to their low 16 bits,
// so a negative value lands in two's complement.
#pragma once

#include <cstdint>
#include <string>

namespace vrz {

class WordWriter {
 public:
  void put(std::int32_t value) {
    const auto word = static_cast<std::uint16_t>(value);
    bytes_.push_back(static_cast<char>(word & 0xFF));
    bytes_.push_back(static_cast<char>(word >> 8));
  }

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace vrz
