// Parse and word network of the largest grammar the front end writes: two
// magic words with seven variants each and the three stabilizer words, forty
// five-word commands merged into eight trees, each command ending in a number
// rule of n words. The number rule's size is the argument, so the text grows
// linearly with it while the network grows with n times the forty references.
//
//   netcomp_parse_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/grammar_words.h"
#include "netcomp/compile_stages.h"

namespace {

using vrz::bench::word;

std::string entry_line() {
  std::string alternatives;
  for (const char* magic : {"COMPUTER", "KOMMANDO"}) {
    alternatives += std::string(alternatives.empty() ? "" : " | ") + magic;
    for (int v = 0; v < 7; ++v) alternatives += " | " + word(magic, v);
  }
  alternatives += " | MIRANDOL | PARLOVERSUM | UNTERHALTUNG";
  return "_Entry   ---> (" + alternatives + " ) | _KO .";
}

// Eight trees of five commands each: ROOT X Y Z NUMERO.
std::string command_lines() {
  std::string lines;
  for (int tree = 0; tree < 8; ++tree) {
    std::string line = "     " + word("ROOT", tree) + " [ ";
    for (int command = 0; command < 5; ++command) {
      const int id = tree * 5 + command;
      line += " " + word("X", id) + " " + word("Y", id) + " " + word("Z", id) + " NUMERO" +
              (command < 4 ? " | " : " | _EXITS  ] ");
    }
    lines += line + (tree < 7 ? "| \n" : ").\n");
  }
  return lines;
}

std::string number_rule(std::int64_t words) {
  std::string body;
  for (std::int64_t i = 0; i < words; ++i) body += (i == 0 ? " " : " | ") + word("N", i);
  return "NUMERO ---> (    \n" + body + "\n\n).";
}

std::string front_end_grammar(std::int64_t number_words) {
  return "start( _Entry ).\n" + entry_line() +
         "\n_EXITS ---> ( MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) .\n_KO   ---> (\n" +
         command_lines() + number_rule(number_words);
}

void parse_and_build_network(benchmark::State& state) {
  const std::string text = front_end_grammar(state.range(0));
  std::size_t arcs = 0;
  for (auto _ : state) {
    vrz::netcomp::ParsedGrammar parsed;
    if (vrz::netcomp::parse_grammar_text(text, vrz::netcomp::SilenceWord::kAdded, parsed) !=
        vrz::netcomp::ParseResult::kParsed) {
      state.SkipWithError("the grammar did not compile");
      break;
    }
    arcs = parsed.network.arcs.size();
    benchmark::DoNotOptimize(arcs);
  }
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["arcs"] = static_cast<double>(arcs);
}

BENCHMARK(parse_and_build_network)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
