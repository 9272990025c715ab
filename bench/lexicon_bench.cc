// Lexicon load and lookup speed on a dictionary of 150,000 entries, set
// against merely reading the lexicon's files.
//   build/.../bench/lexicon_bench
#include <benchmark/benchmark.h>

#include <random>
#include <set>

#include "language/byte_reader.h"
#include "language/lexicon.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/dictionary_encoding.h"

namespace {

using vrz::language::Lexicon;
using vrz::language::PhoneSequence;

// Builds a synthetic lexicon pack in a temporary directory and times three things on it: reading
// its files as plain bytes, loading them into a Lexicon, and querying a loaded one. pack() makes
// the directory and the lookup words on its first call, and the benchmarks share them. Loading
// starts from a new Lexicon in each pass, while the lookup benchmark loads before its timed loop,
// so its figure holds the queries alone.
constexpr std::size_t kEntries = 150000;
constexpr std::size_t kLookups = 1000;

// A pack directory holding the lexicon, made once, and the words to look up.
struct LexiconPack {
  vrz::testutil::TempDir dir;
  std::vector<std::string> lookups;

  LexiconPack() {
    std::mt19937 random(42);
    vrz::packbuild::LexiconSource source;
    source.alphabet = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z";
    for (int i = 0; i < 42; ++i) source.phones.push_back("p" + std::to_string(i));
    std::set<std::string> words;
    // Counts pronunciations, not words: a word with two takes two entries, so there are fewer
    // distinct words than kEntries. The inner loop checks the limit too, which ends the list at
    // exactly kEntries.
    while (source.pronunciations.size() < kEntries) {
      std::string word;
      const std::size_t length = 3 + random() % 10;
      for (std::size_t i = 0; i < length; ++i) word.push_back(static_cast<char>('A' + random() % 26));
      if (!words.insert(word).second) continue;
      // One word in four has a second pronunciation.
      const std::size_t variants = random() % 4 == 0 ? 2 : 1;
      for (std::size_t v = 0; v < variants && source.pronunciations.size() < kEntries; ++v) {
        vrz::packbuild::PronunciationSource pronunciation{word, {}, 0};
        // A seven-letter word gets 2 + 3 + 0 = 5 phones and its second pronunciation 6, so the two
        // differ in length and cannot be equal.
        for (std::size_t p = 0; p < 2 + length / 2 + v; ++p) {
          pronunciation.phones.push_back(source.phones[random() % source.phones.size()]);
        }
        source.pronunciations.push_back(std::move(pronunciation));
      }
    }
    dir.write(vrz::language::kAlphabetFile, source.alphabet);
    dir.write(vrz::language::kPhoneTableFile, vrz::packbuild::encode_phone_table(source.phones));
    dir.write(vrz::language::kDictionaryFile, vrz::packbuild::encode_dictionary(source));
    std::vector<std::string> all(words.begin(), words.end());
    // Drawn from the words just written, so each has an entry to find; a word may come up more
    // than once.
    for (std::size_t i = 0; i < kLookups; ++i) lookups.push_back(all[random() % all.size()]);
  }
};

LexiconPack& pack() {
  static LexiconPack instance;
  return instance;
}

void BM_ReadLexiconFiles(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* name : {vrz::language::kAlphabetFile, vrz::language::kPhoneTableFile,
                             vrz::language::kDictionaryFile}) {
      benchmark::DoNotOptimize(vrz::language::read_file_bytes(pack().dir.file(name)));
    }
  }
}
BENCHMARK(BM_ReadLexiconFiles)->Unit(benchmark::kMillisecond);

void BM_LoadLexicon(benchmark::State& state) {
  for (auto _ : state) {
    Lexicon lexicon;
    if (lexicon.load_lexicon(pack().dir.path().string(), "", "", vrz::language::PronunciationSource::kPackLexicon) != 0) {
      state.SkipWithError("load failed");
    }
    benchmark::DoNotOptimize(lexicon.dictionary().size());
  }
}
BENCHMARK(BM_LoadLexicon)->Unit(benchmark::kMillisecond);

void BM_Lookup1000Words(benchmark::State& state) {
  Lexicon lexicon;
  if (lexicon.load_lexicon(pack().dir.path().string(), "", "", vrz::language::PronunciationSource::kPackLexicon) != 0) {
    state.SkipWithError("load failed");
    return;
  }
  PhoneSequence phones;
  for (auto _ : state) {
    for (const std::string& word : pack().lookups) {
      int count = 0;
      lexicon.count_pronunciations(word, count);
      // next_pronunciation takes no word and goes on from this lookup, so the lookup must come
      // first; the loop then walks the remaining pronunciations until a nonzero result.
      if (lexicon.lookup_pronunciation(word, 1, phones) != 0) state.SkipWithError("lookup failed");
      while (lexicon.next_pronunciation(phones) == 0) {
      }
      benchmark::DoNotOptimize(phones.data());
    }
  }
}
// One pass covers kLookups words, so a reported 1000 microseconds would mean 1 microsecond per
// word.
BENCHMARK(BM_Lookup1000Words)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
