// Import of pronunciation dictionaries in the common "WORD PH1 PH2 ..." form,
// alternates written "WORD(2) ...": the whole lexicon of a pack (word list,
// alphabet, phone table, dictionary) made from one or more such files. Words
// the pack cannot serve are left out and counted, never refused as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/packbuild/dictionary_source.h"

namespace vrz::packbuild {

// The pronunciations of one source file, each word's in the order they are to
// be tried.
struct ImportFile {
  std::string name;  // names the file in the notes
  std::vector<PronunciationSource> pronunciations;
};

// What the import made: the word list "LRS-41.bin", the lexicon, and one note
// line for the builder's user per finding (how much was imported, what was
// skipped and why).
struct DictionaryImport {
  std::string words;
  LexiconSource lexicon;
  std::vector<std::string> notes;
};

// A longer pronunciation is beyond the compiler's word model.
inline constexpr std::size_t kMaxImportedPhones = 31;

// Parses one file of the common form. Lines of blanks and comment lines
// (";;;") are skipped; a '#' among the phones starts a comment. "WORD(n)"
// (n decimal) is a further pronunciation of WORD; each word's pronunciations
// come out in the order of n (the plain word counts as 1), words in the order
// they first appear. A word without phones is kept (the merge skips it).
// SourceError (with the line) for a phone name that the phone table cannot
// hold.
std::vector<PronunciationSource> parse_alternates_dictionary(const std::string& text);

// SourceError (with the line) for a phone name longer than 20 characters or
// "sp", which a phone table cannot hold.
void check_phone_names(const std::vector<PronunciationSource>& pronunciations);

// Merges the files (a word's pronunciations file after file) into a pack's
// lexicon: every word that the pack can serve, upper-cased, in byte order;
// the alphabet of the bytes the keys use; the phones in byte order of their
// names. SourceError (line 0) when the phones do not fit one phone table.
DictionaryImport merge_imported_dictionaries(const std::vector<ImportFile>& files);

}  // namespace vrz::packbuild
