// Completes the magic-word table once the whole source is read, as it needs
// the lexicon and the acoustic model: chooses the decoys of the magic words
// that ask for them by ear, keeps a candidate magic word only when it is
// distinct enough to serve as one, and refuses a listed variant that is a
// homophone of its magic word. Phones are compared by the divergences of an
// imported model, else by identity. Tested by magic_word_decoys_test.cc.
#pragma once

#include <cstddef>
#include <filesystem>

#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

// A candidate is kept with one pronunciation of this many syllables (the
// vowels line's phones), and no other speech below the homophone distance:
// its own forms (words that begin with its spelling: plurals, possessives)
// and words pronounced exactly as it is are the same speech.
inline constexpr std::size_t kFewestSyllables = 2;
inline constexpr std::size_t kMostSyllables = 4;

// PackBuildError (naming magic_words.txt and the line) for a homophone among
// listed variants, a magic word to choose for without a pronunciation (or
// without a dictionary), candidates without a vowels line, and a dictionary
// too small to give seven decoys. What was chosen, and which candidates
// were left out and why, go to the notes.
void complete_magic_words(const std::filesystem::path& source_dir, PackSource& source);

}  // namespace vrz::packbuild
