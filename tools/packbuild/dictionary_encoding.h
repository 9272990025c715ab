// Encoding of the lexicon's pack files, above all the pronunciation
// dictionary "LRS-12.bin": entries sorted by key, keys sharing their prefix
// with the previous key, scripts (a list of inserts on an empty base
// pronunciation) sharing their prefix with the previous script.
#pragma once

#include <string>

#include "tools/packbuild/dictionary_source.h"

namespace vrz::packbuild {

// "LRS-13.bin": the phone names, one a line.
std::string encode_phone_table(const std::vector<std::string>& phones);

// "LRS-12.bin": a 32-bit length, then the dictionary bytes. SourceError (with
// the dictionary line) for a word with a byte outside the alphabet, a phone
// not in the table or more phones than an entry can hold.
std::string encode_dictionary(const LexiconSource& lexicon);

}  // namespace vrz::packbuild
