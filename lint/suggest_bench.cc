// "Did you mean" on a vocabulary the size of a real pack (134,000 words):
// building the index, and suggestions through it against a full comparison
// with every word. Run by hand: build/<dir>/lint/suggest_bench
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "lint/word_suggester.h"

namespace {

const std::vector<std::string>& vocabulary() {
  static const std::vector<std::string> words = [] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(3, 12), letter('A', 'Z');
    std::vector<std::string> list;
    for (int i = 0; i < 134000; ++i) {
      std::string word(static_cast<std::size_t>(length(random)), 'A');
      for (char& c : word) c = static_cast<char>(letter(random));
      list.push_back(word);
    }
    return list;
  }();
  return words;
}

// Words of the list with two neighbouring letters swapped.
std::vector<std::string> typos() {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < 100; ++i) {
    std::string word = vocabulary()[i * 1301];
    std::swap(word[1], word[2]);
    list.push_back(word);
  }
  return list;
}

void BuildIndex(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vrz::lint::WordSuggester(vocabulary()));
}
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond);

void HundredSuggestionsThroughTheIndex(benchmark::State& state) {
  const vrz::lint::WordSuggester suggester(vocabulary());
  const std::vector<std::string> queries = typos();
  for (auto _ : state) {
    for (const std::string& query : queries) benchmark::DoNotOptimize(suggester.suggest(query));
  }
}
BENCHMARK(HundredSuggestionsThroughTheIndex)->Unit(benchmark::kMillisecond);

void HundredSuggestionsByFullComparison(benchmark::State& state) {
  const std::vector<std::string> queries = typos();
  for (auto _ : state) {
    for (const std::string& query : queries) {
      std::size_t best = 99;
      for (const std::string& word : vocabulary()) {
        best = std::min(best, vrz::edit_distance(query, word));
      }
      benchmark::DoNotOptimize(best);
    }
  }
}
BENCHMARK(HundredSuggestionsByFullComparison)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
