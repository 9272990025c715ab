// Test support: a second, deliberately plain reading of the whole network
// compiler run: the argument vector, the lexicon and model loading, the
// expansion into word models, triphones and states, and every file the
// compiler writes. Each step follows its description word for word (linear
// searches, recursion, one pass per sentence), so the compiler's own forms
// can be compared against it byte for byte on random packs and grammars.
// The grammar stage comes from reference_grammar.h.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vrz::netcomp::reference {

struct RunResult {
  std::string printed;  // the compiler's lines
  int status = 0;       // 0 or 1
  // The output directory after the run: the files it held before, with
  // every file the run wrote replaced or added.
  std::map<std::string, std::string> output_files;
};

// Runs the compiler on the argument vector; output_files gives the files
// the output directory (element 2) holds before the run, by name.
RunResult run_compiler(const std::vector<std::string>& args, const std::string& grammar_text,
                       const std::map<std::string, std::string>& output_files);

}  // namespace vrz::netcomp::reference
