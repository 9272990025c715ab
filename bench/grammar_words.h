// Word names for the benchmarks' generated grammars: capital letters only,
// since digits are no name characters of the grammar language.
#pragma once

#include <cstdint>
#include <string>

namespace vrz::bench {

// prefix followed by number i written in the letters A..Z.
inline std::string word(const std::string& prefix, std::int64_t i) {
  std::string letters;
  do {
    letters.insert(letters.begin(), static_cast<char>('A' + i % 26));
    i /= 26;
  } while (i > 0);
  return prefix + letters;
}

}  // namespace vrz::bench
