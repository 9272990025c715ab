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

  std::size_t size() const { return entry_starts_.size(); }
  // Position of the entry's first byte in the dictionary bytes.
  std::size_t entry_start(std::size_t entry) const { return entry_starts_[entry]; }
  std::string_view key(std::size_t entry) const;
  std::span<const std::uint8_t> script(std::size_t entry) const;

  // The first of the entries whose key equals key.
  std::optional<std::size_t> first_entry(std::string_view key) const;
  // Number of entries with this key (0 when none).
  int count_entries(std::string_view key) const;

 private:
  bool decode_entry(std::span<const std::uint8_t> entry);

  std::vector<std::size_t> entry_starts_;
  UninitialisedBuffer keys_;            // all decoded keys, back to back
  std::vector<std::size_t> key_ends_;
  UninitialisedBuffer scripts_;         // all decoded scripts, back to back (bytes)
  std::vector<std::size_t> script_ends_;
};

// Reads "LRS-12.bin": a 32-bit length L, then L dictionary bytes. Nothing
// when the file cannot be read, is shorter than its length says, or is
// malformed.
std::optional<PronunciationDictionary> read_pronunciation_dictionary(const std::string& path);

}  // namespace vrz::netcomp
