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
// an unreadable grammar file ends with exit status 2. --help prints the usage
// and --version the release number, each with exit status 0.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cmake/release_version.h"
#include "netcomp/runner_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: voderurodazeze-netcomp GRAMMAR_FILE LANGUAGE_DIR OUTPUT_DIR [ELEMENT...]\n"
    "       voderurodazeze-netcomp --help | --version\n";

bool is_option(const char* arg, const char* long_name, const char* short_name) {
  return std::strcmp(arg, long_name) == 0 || (short_name && std::strcmp(arg, short_name) == 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && is_option(argv[1], "--help", "-h")) {
    std::cout << "Compiles a grammar file into the recognizer's network and model files.\n"
              << kUsage
              << "ELEMENTs: variant maximum, selection switch, silence flag, byte order,\n"
                 "mean switch, variance switch, mode flags (the compiler uses 1 0 1 1 0 0 2).\n"
                 "OUTPUT_DIR must exist.\n";
    return 0;
  }
  if (argc == 2 && is_option(argv[1], "--version", nullptr)) {
    std::cout << "voderurodazeze-netcomp " << vrz::kReleaseVersion << "\n";
    return 0;
  }
  if (argc < 4) {
    std::cerr << kUsage;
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
