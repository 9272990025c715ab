// The stand-alone network compiler's argument vector: element 0 "zadezuz",
// 1 the grammar file name (not read), 2 the output directory, 3 the language
// directory, 4 the language sub-directory, 5 the variant maximum, 6 the
// selection switch, 7 the silence flag, 8 the byte order, 9 and 10 the mean
// and variance normalisation switches, 11 the mode flags. The forms have 5,
// 11 or 12 elements; numbers are read like C's atoi. Only the runner
// (netcomp_main.cc) and its tests take this form: everyone else passes
// CompileOptions. Tested by compile_network_test.cc.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "netcomp/compile_network.h"

namespace vrz::netcomp {

// A numeric element read like C's atoi: leading white space, an optional
// sign, digits up to the first other byte; no digits give 0.
int argument_number(const std::string& element);

// The options a vector of at least 5 elements asks for. Fewer than 8
// elements take the variant maximum 1, the dictionary's pronunciations and
// silence; a switch or flag is set when its number is not 0, mode bit 1 asks
// for the pack's own lexicon; fewer than 11 give no byte vectors, so that
// nothing can be written; the switch file records the numbers as given.
CompileOptions compile_options(const std::vector<std::string>& args);

// Compiles grammar_text with the settings of the argument vector and prints
// the compiler's lines to out. Another form than 5, 11 or 12 elements is
// announced as "Invalid argument set"; fewer than 5 fail at once, fewer than
// 8 take the variant maximum 1, selection 0 and silence 1, fewer than 11
// cannot write. Returns the exit status: 0, or 1 when a stage failed.
int run_argument_vector(const std::vector<std::string>& args, const std::string& grammar_text,
                        std::ostream& out = std::cout, LanguageLoader load = &language::load_language_files);

}  // namespace vrz::netcomp
