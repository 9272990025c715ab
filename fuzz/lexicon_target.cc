// Fuzz target: the lexicon's alphabet "LRS-14.bin" and dictionary
// "LRS-12.bin" beside the demo pack's phone table, through the load and the
// lookups the compiler makes. Input: one byte that once chose a mode bit
// which changed nothing (kept so that the seeds still read), a 16-bit length
// (low byte first), that many bytes of alphabet, and the rest as the
// dictionary file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "language/lexicon.h"

namespace {

// Words of the demo pack and a few the alphabet may lack.
const std::vector<std::string> kFixedWords = {"COMPUTER", "LIGHT", "A", "", "NUMBER",
                                              "\xC4Z", "_SIL", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"};
constexpr std::size_t kKeysLookedUp = 24;
constexpr int kVariantsTried = 4;

const std::string& pack_dir() {
  static const std::string dir =
      vrz::fuzz::write_scratch_pack(vrz::fuzz::demo_pack_source(), "lexicon");
  return dir;
}

// The words whose entries the dictionary holds (narrow alphabets only: wide
// ones store letter codes), at most kKeysLookedUp of them.
std::vector<std::string> dictionary_words(const vrz::language::Lexicon& lexicon) {
  std::vector<std::string> words;
  if (lexicon.wide_alphabet()) return words;
  const auto& dictionary = lexicon.dictionary();
  for (std::size_t e = 0; e < dictionary.size() && words.size() < kKeysLookedUp; ++e) {
    words.emplace_back(dictionary.key(e));
  }
  return words;
}

// Every lookup of the word the compiler may make; true when all succeeded.
bool look_up(vrz::language::Lexicon& lexicon, const std::string& word) {
  int count = 0;
  if (lexicon.count_pronunciations(word, count) != 0) return false;
  bool all_found = true;
  vrz::language::PhoneSequence phones;
  std::string text;
  for (int variant = 0; variant <= std::min(count, kVariantsTried); ++variant) {
    all_found = lexicon.lookup_pronunciation(word, variant, phones, &text) == 0 && all_found;
  }
  for (int next = 0; next < kVariantsTried; ++next) {
    if (lexicon.next_pronunciation(phones, &text) != 0) break;
  }
  return all_found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t alphabet_size = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  const std::string& dir = pack_dir();
  vrz::fuzz::write_file(dir + vrz::language::kAlphabetFile,
                        vrz::fuzz::input_text(data + 3, alphabet_size));
  vrz::fuzz::write_file(dir + vrz::language::kDictionaryFile,
                        vrz::fuzz::input_text(data + 3 + alphabet_size, size - 3 - alphabet_size));
  vrz::language::Lexicon lexicon;
  if (lexicon.load_lexicon(dir, "", "", vrz::language::PronunciationSource::kPackLexicon) != 0) {
    return 0;
  }
  bool every_key_found = true;
  for (const std::string& word : dictionary_words(lexicon)) {
    every_key_found = look_up(lexicon, word) && every_key_found;
  }
  for (const std::string& word : kFixedWords) look_up(lexicon, word);
  for (int p = 0; p <= lexicon.phone_count() + 1; ++p) {
    lexicon.phone_index(lexicon.phone_name(static_cast<std::size_t>(p)));
  }
  if (every_key_found && lexicon.dictionary().size() > 0) vrz::fuzz::note_complete_run();
  return 0;
}
