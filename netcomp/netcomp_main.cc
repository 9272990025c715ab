// Runs the network compiler alone on a grammar file:
//
//   voderurodazeze-netcomp GRAMMAR_FILE LANGUAGE_DIR OUTPUT_DIR [ELEMENT...]
//
// The compiler's argument vector is built as "zadezuz", GRAMMAR_FILE,
// OUTPUT_DIR, LANGUAGE_DIR, an empty language sub-directory, then the further
// ELEMENTs in order: variant maximum, selection switch, silence flag, byte
// order, mean switch, variance switch, mode flags. Without further elements
// the five-element form runs; the front end passes "1 0 1 1 0 0 2". The
// compiler's lines go to standard output and its status is the exit status;
// an unreadable grammar file ends with exit status 2.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "netcomp/runner_arguments.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: " << argv[0]
              << " GRAMMAR_FILE LANGUAGE_DIR OUTPUT_DIR [ELEMENT...]\n";
    return 2;
  }
  std::ifstream grammar_file(argv[1], std::ios::binary);
  if (!grammar_file) {
    std::cerr << "cannot read the grammar file " << argv[1] << "\n";
    return 2;
  }
  const std::string grammar_text((std::istreambuf_iterator<char>(grammar_file)),
                                 std::istreambuf_iterator<char>());
  std::vector<std::string> args{"zadezuz", argv[1], argv[3], argv[2], ""};
  args.insert(args.end(), argv + 4, argv + argc);
  return vrz::netcomp::run_argument_vector(args, grammar_text);
}
