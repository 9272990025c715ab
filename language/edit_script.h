// Edit scripts of the pronunciation dictionary: the operations that turn a
// word's base pronunciation into one of its dictionary pronunciations.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "language/dictionary_format.h"

namespace vrz::language {

// Phone numbers in order; a number equal to the phone count is "sp", 255 a
// name that was not found.
using PhoneSequence = std::vector<std::uint8_t>;

// Bytes taken by the operation that begins with this byte (1 or 2): a
// replace or an insert carries a phone number. Inline, since the dictionary
// load parses every script of the pack.
inline std::size_t edit_operation_length(std::uint8_t first) {
  namespace fmt = dictionary_format;
  return first >= fmt::kReplaceFirst && first <= fmt::kInsertLast ? 2 : 1;
}

// True when the script is a whole number of operations (no operand missing
// at its end).
bool is_complete_script(std::span<const std::uint8_t> script);

// Applies a complete script to the base. Target positions count output
// phones plus deleted phones, so a deletion does not move later targets.
PhoneSequence apply_edit_script(const PhoneSequence& base, std::span<const std::uint8_t> script);

}  // namespace vrz::language
