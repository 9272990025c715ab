// The network compiler's entry: runs the three stages (load the language
// files, compile the grammar, write the network and model files) on one
// engine and prints one line per outcome.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "netcomp/language_files.h"

namespace vrz::netcomp {

// The stage that loads the language files; load_language_files in a run.
using LanguageLoader = int (*)(LanguageData& data, const std::string& language_dir,
                               const std::string& language_subdir,
                               const std::string& lexicon_subdir,
                               const std::string& model_subdir, int byte_order, int mode_flags);

// Compiles grammar_text with the settings of the argument vector args, in
// the manner of a command line: element 0 "zadezuz", 1 the grammar file name
// (not read), 2 the output directory, 3 the language directory, 4 the
// language sub-directory, 5 the variant maximum, 6 the selection switch,
// 7 the silence flag, 8 the byte order, 9 and 10 the mean and variance
// normalisation switches, 11 the mode flags. The forms have 5, 11 or 12
// elements. Returns the exit status: 0 when every stage succeeded, 1 when one
// failed. Never ends the process.
int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out = std::cout);

// The same with another loading stage in place of load_language_files.
int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out, LanguageLoader load);

// Which stage failed, for a caller that says more about some failures.
enum class CompileFailure { kNone, kArguments, kLanguageFiles, kGrammar, kOutput, kOutOfMemory };

int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out, CompileFailure& failure);
int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out, LanguageLoader load, CompileFailure& failure);

// A numeric element read like C's atoi: leading white space, an optional
// sign, digits up to the first other byte; no digits give 0.
int argument_number(const std::string& element);

}  // namespace vrz::netcomp
