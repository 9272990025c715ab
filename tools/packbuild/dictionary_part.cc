/*
 * Reads the lexicon of a pack from its source directory and writes it as pack files. Reading takes
 * one of two routes: if the import list exists, the word list and the lexicon are merged from the
 * dictionaries it names; otherwise the three hand-written files are parsed, or the part is left
 * out when none exists. Parsers know only text and lines, so parse_source adds the file name to
 * their errors. Writing relies on the lexicon left in PackSource and does nothing without one.
 */
#include "tools/packbuild/dictionary_part.h"

#include "language/lexicon.h"
#include "tools/packbuild/dictionary_encoding.h"
#include "tools/packbuild/dictionary_import.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

namespace {

constexpr const char* kSources[] = {"alphabet.txt", "phones.txt", "dictionary.txt"};

// Reads the file, hands its bytes to parse and returns the result. A SourceError leaves as a
// PackBuildError with the same line and the file's path.
template <typename Parse>
auto parse_source(const std::filesystem::path& file, Parse parse) {
  try {
    return parse(read_source_bytes(file));
  } catch (const SourceError& e) {
    throw PackBuildError(file.string(), e.line(), e.what());
  }
}

// The dictionaries that dictionary_import.txt names, one a line; a relative
// path is taken from the source directory.
std::vector<std::filesystem::path> imported_paths(const std::filesystem::path& source_dir) {
  const std::filesystem::path list = source_dir / kDictionaryImportList;
  std::vector<std::filesystem::path> paths;
  for (const SourceLine& line : read_source_lines(list)) {
    // Both searches need a character other than blank or tab in the line: without one, first would
    // be npos and substr would throw.
    const std::size_t first = line.text.find_first_not_of(" \t");
    const std::size_t last = line.text.find_last_not_of(" \t");
    // The / operator drops source_dir when the right side is an absolute path, so both kinds of
    // path work here.
    paths.push_back(source_dir / line.text.substr(first, last + 1 - first));
  }
  if (paths.empty()) throw PackBuildError(list.string(), 0, "names no dictionary");
  return paths;
}

void read_imported_lexicon(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path list = source_dir / kDictionaryImportList;
  std::error_code error;
  // The merge makes these three itself, so a hand-written one would conflict with it.
  // dictionary.txt is not in the list because it may add words.
  for (const char* name : {"words.txt", "alphabet.txt", "phones.txt"}) {
    if (std::filesystem::exists(source_dir / name, error)) {
      throw PackBuildError((source_dir / name).string(), 0,
                           std::string("comes from the dictionaries of ") + kDictionaryImportList);
    }
  }
  std::vector<ImportFile> files;
  for (const std::filesystem::path& path : imported_paths(source_dir)) {
    files.push_back({path.string(), parse_source(path, parse_alternates_dictionary)});
  }
  // dictionary.txt adds words of the pack's own, after the imported ones.
  const std::filesystem::path own = source_dir / "dictionary.txt";
  if (std::filesystem::exists(own, error)) {
    files.push_back({own.string(), parse_source(own, [](const std::string& text) {
                       std::vector<PronunciationSource> pronunciations = parse_dictionary(text);
                       check_phone_names(pronunciations);
                       return pronunciations;
                     })});
  }
  // The list's text is ignored here; parse_source is used so that an error of the merge, which
  // concerns all files together, is reported against the import list.
  DictionaryImport imported =
      parse_source(list, [&](const std::string&) { return merge_imported_dictionaries(files); });
  source.words = std::move(imported.words);
  source.lexicon = std::move(imported.lexicon);
  for (const std::string& note : imported.notes) source.notes.push_back(list.string() + ": " + note);
}

}  // namespace

void read_dictionary_part(const std::filesystem::path& source_dir, PackSource& source) {
  std::error_code error;
  if (std::filesystem::exists(source_dir / kDictionaryImportList, error)) {
    read_imported_lexicon(source_dir, source);
    return;
  }
  int present = 0;
  // Each existing file adds 1, so 0 means that the pack has no lexicon.
  for (const char* name : kSources) present += std::filesystem::exists(source_dir / name, error);
  if (present == 0) return;
  for (const char* name : kSources) {
    if (!std::filesystem::exists(source_dir / name, error)) {
      throw PackBuildError((source_dir / name).string(), 0,
                           "the lexicon needs alphabet.txt, phones.txt and dictionary.txt");
    }
  }
  LexiconSource lexicon;
  lexicon.alphabet = read_source_bytes(source_dir / "alphabet.txt");
  lexicon.phones = parse_source(source_dir / "phones.txt", parse_phone_table);
  // A lambda passed to parse_source would serve no purpose here, as parse_dictionary already takes
  // the text and throws SourceError with its line.
  lexicon.pronunciations = parse_source(source_dir / "dictionary.txt", parse_dictionary);
  // The encoder's checks (letters, phones, lengths) name dictionary lines.
  parse_source(source_dir / "dictionary.txt",
               [&](const std::string&) { return encode_dictionary(lexicon); });
  source.lexicon = std::move(lexicon);
}

// The dictionary is encoded before the first write, so an encoding error leaves none of the three
// lexicon files in the pack.
void write_dictionary_part(const PackSource& source, PackDirectory& pack) {
  if (!source.lexicon) return;
  std::string dictionary;
  try {
    dictionary = encode_dictionary(*source.lexicon);
  } catch (const SourceError& e) {
    throw PackBuildError("dictionary.txt", e.line(), e.what());
  }
  pack.write(language::kAlphabetFile, source.lexicon->alphabet);
  pack.write(language::kPhoneTableFile, encode_phone_table(source.lexicon->phones));
  pack.write(language::kDictionaryFile, dictionary);
}

}  // namespace vrz::packbuild
