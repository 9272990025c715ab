// The whole compile of the largest grammar the front end writes, against a
// model of 3,000 tied states: expansion into triphones and states, and every
// network and model file written. Two magic words with seven variants each
// and the three stabilizer words; n five-word commands, every sixth ending in
// a number rule for 0 to 999. The front end stops at n = 40; larger n show
// that the time keeps growing in step with the output (no search over the
// triphones or states that grows with them).
//
//   netcomp_compile_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/grammar_words.h"
#include "netcomp/testing/test_pack.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/model_options.h"
#include "tools/packbuild/pack_builder.h"

namespace {

using vrz::netcomp::ExpandResult;
using vrz::netcomp::WriteResult;
using Engine = vrz::netcomp::testing::Engine;

using vrz::bench::word;

const std::vector<std::string> kUnits = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                         "SIX", "SEVEN", "EIGHT", "NINE"};
const std::vector<std::string> kTeens = {"TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                         "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const std::vector<std::string> kTens = {"TWENTY", "THIRTY",  "FORTY",  "FIFTY",
                                        "SIXTY",  "SEVENTY", "EIGHTY", "NINETY"};

std::string alternatives(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? " " : " | ") + w;
  return text;
}

// Spoken numbers from zero to 999, as the pack's extension word file gives them.
std::string number_rule() {
  const std::string below_hundred = alternatives(kUnits) + " |" + alternatives(kTeens) + " | (" +
                                    alternatives(kTens) + " ) [" + alternatives(kUnits) + " ]";
  return "ANYNUMBER ---> (    \n ZERO |" + below_hundred + " | (" + alternatives(kUnits) +
         " ) HUNDRED [" + below_hundred + " ]\n\n).\n";
}

std::string entry_line() {
  std::vector<std::string> entry;
  for (const char* magic : {"COMPUTER", "JARVIS"}) {
    entry.push_back(magic);
    for (int v = 0; v < 7; ++v) entry.push_back(word(magic, v));
  }
  for (const char* stabilizer : {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}) {
    entry.push_back(stabilizer);
  }
  return "_Entry   ---> (" + alternatives(entry) + " ) | _KO .\n";
}

std::string front_end_grammar(int commands) {
  std::string lines;
  for (int c = 0; c < commands; ++c) {
    std::string command = "     ";
    for (int w = 0; w < 4; ++w) command += word("C", c * 5 + w) + " ";
    const std::string last = c % 6 == 5 ? "ANYNUMBER" : word("C", c * 5 + 4);
    lines += command + "( " + last + " | _EXITS ) " + (c + 1 < commands ? " | \n" : " ).\n");
  }
  return "start( _Entry ).\n" + entry_line() +
         "_EXITS ---> ( MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) .\n_KO   ---> (\n" + lines +
         number_rule();
}

// Every name of the grammar that is no rule, with a pronunciation of three
// to seven phones.
vrz::packbuild::LexiconSource lexicon_for(const std::string& grammar) {
  vrz::packbuild::LexiconSource lexicon;
  lexicon.alphabet = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z _";
  for (int p = 0; p < 39; ++p) lexicon.phones.push_back("q" + std::to_string(p));
  std::set<std::string> names;
  std::string name;
  for (const char c : grammar + " ") {
    if ((c >= 'A' && c <= 'Z') || c == '_') {
      name += c;
    } else if (!name.empty()) {
      if (name[0] != '_' && name != "ANYNUMBER") names.insert(name);
      name.clear();
    }
  }
  std::mt19937 random(7);
  for (const std::string& w : names) {
    vrz::packbuild::PronunciationSource pronunciation{w, {}, 0};
    for (std::size_t p = 0, n = 3 + random() % 5; p < n; ++p) {
      pronunciation.phones.push_back(lexicon.phones[random() % lexicon.phones.size()]);
    }
    lexicon.pronunciations.push_back(pronunciation);
  }
  return lexicon;
}

constexpr int kMostCommands = 160;

// The pack for the largest grammar, made once; every smaller grammar uses
// a part of its words.
struct CompilePack {
  vrz::testutil::TempDir dir;
  std::string path = dir.file("pack");

  CompilePack() {
    vrz::packbuild::PackSource source;
    source.lexicon = lexicon_for(front_end_grammar(kMostCommands));
    source.model = vrz::packbuild::parse_model_options(
        "tied_states 3000\nquestions 120\nquestion_phones 12\ngaussians 4\nseed 20240601\n");
    vrz::packbuild::write_pack(source, path);
  }
};

CompilePack& pack() {
  static CompilePack instance;
  return instance;
}

std::uintmax_t output_bytes(const std::filesystem::path& dir) {
  std::uintmax_t bytes = 0;
  for (const auto& file : std::filesystem::directory_iterator(dir)) bytes += file.file_size();
  return bytes;
}

// An engine that has loaded the pack as the front end's run does.
bool load(Engine& engine, benchmark::State& state) {
  engine.byte_order = vrz::Endian::kLittle;
  if (vrz::language::load_language_files(engine.language, pack().path, "", "", "",
                                         vrz::language::PronunciationSource::kPackLexicon) ==
      vrz::language::LoadResult::kLoaded) {
    return true;
  }
  state.SkipWithError("the pack did not load");
  return false;
}

// Parse, word network and expansion: N is the number of states.
void expand(benchmark::State& state) {
  const std::string text = front_end_grammar(static_cast<int>(state.range(0)));
  Engine engine;
  if (!load(engine, state)) return;
  for (auto _ : state) {
    if (engine.compile_grammar(text) != ExpandResult::kExpanded) {
      state.SkipWithError("the grammar did not compile");
      break;
    }
  }
  const auto states = static_cast<std::int64_t>(engine.expansion.states.size());
  state.SetComplexityN(states);
  state.counters["states"] = static_cast<double>(states);
  state.counters["triphones"] = static_cast<double>(engine.expansion.triphones.size());
}

// The same and every file written: N is the number of bytes written. The
// files are rewritten in place, so the wall time also holds what the file
// system makes of that; the CPU time is the compiler's.
void compile_and_write(benchmark::State& state) {
  const std::string text = front_end_grammar(static_cast<int>(state.range(0)));
  vrz::testutil::TempDir out;
  Engine engine;
  if (!load(engine, state)) return;
  for (auto _ : state) {
    if (engine.compile_grammar(text) != ExpandResult::kExpanded ||
        engine.write_network_files(out.path().string()) != WriteResult::kWritten) {
      state.SkipWithError("the grammar did not compile");
      break;
    }
  }
  const auto bytes = static_cast<std::int64_t>(output_bytes(out.path()));
  state.SetComplexityN(bytes);
  state.counters["states"] = static_cast<double>(engine.expansion.states.size());
  state.counters["output_bytes"] = static_cast<double>(bytes);
}

// Command counts up to the front end's 40 and beyond it, fitted against the output.
void command_counts(benchmark::internal::Benchmark* bench) {
  for (int commands : {10, 20, 40, 80, kMostCommands}) bench->Arg(commands);
  bench->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(expand)->Apply(command_counts);

BENCHMARK(compile_and_write)->Apply(command_counts);

}  // namespace

BENCHMARK_MAIN();
