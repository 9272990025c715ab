// The pack's magic-word table "LRS-21.bin": every word that may serve as a
// magic word, with its ordered list of variant words.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vrz {

// Magic word to its variants in file order; keys in byte order.
using MagicWordTable = std::map<std::string, std::vector<std::string>>;

// Decodes the scrambled table at path into table. A missing file ends the run
// (not-found line on standard error, exit status 2). Always returns true.
bool read_magic_word_table(const std::string& path, MagicWordTable& table);

}  // namespace vrz
