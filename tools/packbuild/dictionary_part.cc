#include "tools/packbuild/dictionary_part.h"

#include "netcomp/lexicon.h"
#include "tools/packbuild/dictionary_encoding.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

namespace {

constexpr const char* kSources[] = {"alphabet.txt", "phones.txt", "dictionary.txt"};

template <typename Parse>
auto parse_source(const std::filesystem::path& file, Parse parse) {
  try {
    return parse(read_source_bytes(file));
  } catch (const SourceError& e) {
    throw PackBuildError(file.string(), e.line(), e.what());
  }
}

}  // namespace

void read_dictionary_part(const std::filesystem::path& source_dir, PackSource& source) {
  std::error_code error;
  int present = 0;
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
  lexicon.pronunciations = parse_source(source_dir / "dictionary.txt", parse_dictionary);
  // The encoder's checks (letters, phones, lengths) name dictionary lines.
  parse_source(source_dir / "dictionary.txt",
               [&](const std::string&) { return encode_dictionary(lexicon); });
  source.lexicon = std::move(lexicon);
}

void write_dictionary_part(const PackSource& source, PackDirectory& pack) {
  if (!source.lexicon) return;
  std::string dictionary;
  try {
    dictionary = encode_dictionary(*source.lexicon);
  } catch (const SourceError& e) {
    throw PackBuildError("dictionary.txt", e.line(), e.what());
  }
  pack.write(netcomp::kAlphabetFile, source.lexicon->alphabet);
  pack.write(netcomp::kPhoneTableFile, encode_phone_table(source.lexicon->phones));
  pack.write(netcomp::kDictionaryFile, dictionary);
}

}  // namespace vrz::packbuild
