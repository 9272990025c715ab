// The lexicon part of a pack: alphabet.txt, phones.txt and dictionary.txt to
// "LRS-14.bin", "LRS-13.bin" and "LRS-12.bin". Optional, but all three or none.
// Or dictionary_import.txt, a list of pronunciation dictionaries in the common
// form, from which the lexicon and the word list are made (dictionary.txt
// then adds words of its own).
#pragma once

#include <filesystem>

#include "tools/packbuild/pack_directory.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

inline constexpr const char* kDictionaryImportList = "dictionary_import.txt";

void read_dictionary_part(const std::filesystem::path& source_dir, PackSource& source);
void write_dictionary_part(const PackSource& source, PackDirectory& pack);

}  // namespace vrz::packbuild
