// The pronunciation dictionary "LRS-12.bin", decoded once when it is loaded:
// each entry's start, its key with the shared prefix resolved and its edit
// script with the shared script prefix resolved. Lookups are then a binary
// search over the sorted keys instead of a walk from the first entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "netcomp/uninitialised_buffer.h"

namespace vrz::netcomp {

// Byte-by-byte comparison of signed bytes; a proper prefix sorts first.
bool key_less(std::string_view a, std::string_view b);

class PronunciationDictionary {
 public:
  // Decodes the dictionary bytes (the part after the 32-bit length). False
  // when an entry refers to a key or script prefix that is not there, has no
  // script header, is shorter than its header says, or ends inside an edit
  // operation; the dictionary is then empty.
  bool decode(std::span<const std::uint8_t> data);
  void clear();

  std::size_t size() const { return key_ends_.size(); }
  std::string_view key(std::size_t entry) const;
  std::span<const std::uint8_t> script(std::size_t entry) const;

  // The first of the entries whose key equals key.
  std::optional<std::size_t> first_entry(std::string_view key) const;
  // Number of entries with this key (0 when none).
  int count_entries(std::string_view key) const;

 private:
  // Decodes the entry at at (before end); nothing when it is malformed,
  // else the position after its last byte.
  const std::uint8_t* decode_entry(const std::uint8_t* at, const std::uint8_t* end);
  // The end of the next decoded key or script, which must fit in 32 bits.
  static std::uint32_t checked_end(std::size_t end);

  // Offsets are 32-bit: a dictionary has fewer than 2^32 bytes, and its
  // decoded keys and scripts that many bytes in all or the load fails.
  UninitialisedBuffer keys_;     // all decoded keys, back to back
  std::vector<std::uint32_t> key_ends_;
  UninitialisedBuffer scripts_;  // all decoded scripts, back to back (bytes)
  std::vector<std::uint32_t> script_ends_;
};

// Reads "LRS-12.bin": a 32-bit length L, then L dictionary bytes. Nothing
// when the file cannot be read, is shorter than its length says, or is
// malformed.
std::optional<PronunciationDictionary> read_pronunciation_dictionary(const std::string& path);

}  // namespace vrz::netcomp
