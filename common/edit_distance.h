// The edit distance between two words: the fewest insertions, deletions and
// replacements of single bytes that turn one into the other. The checker
// ranks its suggestions by it, and the compiler's self-check finds the
// sentence nearest to what the user wrote.
#pragma once

#include <cstddef>
#include <string_view>

namespace vrz {

std::size_t edit_distance(std::string_view a, std::string_view b);

}  // namespace vrz
