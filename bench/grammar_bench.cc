// Grammar generation for the largest configuration (two magic words at fuzzy
// 7, forty five-word commands) against a 150,000-word vocabulary, set against
// merely reading that vocabulary once.
//   build/.../bench/grammar_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <set>

#include "config/line_reader.h"
#include "grammar/grammar_passes.h"
#include "testutil/temp_dir.h"

namespace {

using vrz::LineList;

// Times three stages over one generated data set: reading the word list from disk, indexing it,
// and generating a grammar from the index. inputs() builds the data on its first call and the
// benchmarks share it, so they work from the same words. Indexing and generation read the
// vocabulary before their timed loops, which keeps file reading out of their figures.
constexpr std::size_t kWords = 150000;

struct Inputs {
  vrz::testutil::TempDir dir;
  std::string word_list_path;
  LineList config;
  vrz::MagicWordTable magic_table;

  Inputs() {
    // The fixed seed gives the same draws on every run, so figures from different runs measure the
    // same work.
    std::mt19937 random(7);
    std::set<std::string> words;
    // The set drops repeated words, so the loop counts distinct ones; lengths run from 3 to 12
    // letters.
    while (words.size() < kWords) {
      std::string word;
      const std::size_t length = 3 + random() % 10;
      for (std::size_t i = 0; i < length; ++i) word.push_back(static_cast<char>('A' + random() % 26));
      words.insert(word);
    }
    std::vector<std::string> all(words.begin(), words.end());
    for (const char* magic : {"COMPUTER", "JARVIS"}) {
      std::vector<std::string> variants;
      for (int v = 0; v < 8; ++v) variants.push_back(all[random() % all.size()]);
      magic_table[magic] = variants;
      all.push_back(magic);
    }
    for (const char* stabilizer : {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}) all.push_back(stabilizer);
    std::string text;
    for (const std::string& w : all) text += w + "\n";
    word_list_path = dir.write("LRS-41.bin", text);

    config = {"__MAGIC WORD:", "COMPUTER", "JARVIS"};
    for (int c = 1; c <= 40; ++c) {
      config.push_back("__COMMAND" + std::to_string(c) + ":");
      std::string line;
      // The index stays below kWords, so commands draw on the generated words and not on the magic
      // and stabilizer words appended after them.
      for (int k = 0; k < 5; ++k) line += (k ? " " : "") + all[random() % kWords];
      config.push_back(line);
    }
  }
};

Inputs& inputs() {
  static Inputs instance;
  return instance;
}

vrz::WordList read_vocabulary() {
  vrz::WordList words;
  vrz::read_logical_lines(inputs().word_list_path, vrz::InputFile::kRequired, words);
  return words;
}

void BM_ReadVocabulary(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(read_vocabulary());
}
BENCHMARK(BM_ReadVocabulary)->Unit(benchmark::kMillisecond);

void BM_GenerateGrammar(benchmark::State& state) {
  const vrz::Vocabulary vocabulary(read_vocabulary());
  for (auto _ : state) {
    // Registry, settings and sink are made anew in each pass, so nothing a pass leaves in them
    // reaches the next; making them and parsing the configuration count in the measured time.
    vrz::ExtensionRegistry registry(inputs().dir.path().string() + "/");
    vrz::SettingsTable settings;
    vrz::GrammarOptions options;
    options.fuzzy = 7;
    vrz::DiscardingSink messages;
    const vrz::Configuration configuration = vrz::Configuration::from_lines(inputs().config);
    const vrz::GrammarInputs in{configuration, vocabulary, inputs().magic_table, registry, settings, messages};
    benchmark::DoNotOptimize(vrz::generate_grammar(in, options));
  }
}
BENCHMARK(BM_GenerateGrammar)->Unit(benchmark::kMillisecond);

void BM_IndexVocabulary(benchmark::State& state) {
  const vrz::WordList words = read_vocabulary();
  for (auto _ : state) benchmark::DoNotOptimize(vrz::Vocabulary(words));
}
BENCHMARK(BM_IndexVocabulary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
