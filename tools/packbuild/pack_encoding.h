// Turns pack content into the bytes of the pack's scrambled word files and
// of its extension table. The encoders take the lines as the compiler will
// decode them, so that a test can also encode lines that no source file
// could express (an empty variant, a magic line without its final blank).
#pragma once

#include <string>
#include <vector>

#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

// The decoded lines of the magic-word table: every word, the last one
// included, followed by a blank.
std::vector<std::string> magic_word_table_lines(const std::vector<MagicWordSource>& magic_words);

// The decoded lines of an extension word file: the word part, the end marker,
// then one "WORD VALUE" line per value.
std::vector<std::string> extension_word_lines(const ExtensionSource& extension);

// The extension table: one "KEY FILE" line per extension.
std::string extension_table_text(const std::vector<ExtensionSource>& extensions);

// File bytes for decoded lines, each encoded line followed by a line feed.
std::string encode_magic_word_lines(const std::vector<std::string>& lines);
std::string encode_extension_word_lines(const std::vector<std::string>& lines);

}  // namespace vrz::packbuild
