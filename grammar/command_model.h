// The command model: one slot entry and one word sequence per command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vocab/word_index.h"

namespace vrz {

// One entry per command number (entry k belongs to command k + 1); each entry
// holds at most five numbers: word numbers below 256, extension IDs from 256.
using CommandSlotTable = std::vector<std::vector<std::int32_t>>;

// The words of one command line in order, extensions included as written.
using WordSequence = std::vector<std::string>;

}  // namespace vrz
