// Shared pieces of the end-to-end tests: the texts every run prints, and a
// scratch directory holding the configurations and packages of one test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::e2e {

inline const std::string kBanner = "\n   +---+ VoderuRodazeze  - v2.004 (Linux Version) +---+  \n";
inline const std::string kWarranty = "\n This program comes with no warranty of any kind.\n";
inline const std::string kClosing =
    "\n\n VoderuRodazeze has been sucessfully ended\n"
    " VoderuRodazeze speech command compiler\n"
    " made by the VoderuRodazeze developers\n";
// What standard error says after a run without -z.
inline const std::string kDefaultFuzzyNote =
    "voderurodazeze: fuzzy value 3 was used, the default (\"Fuzzy parameter: 0\" means that -z was "
    "not given)\n";
inline const std::string kCompilerSuccess =
    " Language files sucessfully loaded \n Quenda Files are written successfully\n";

// Runs the compiler in dir.
inline ProgramRun compile(const testutil::TempDir& dir, const std::vector<std::string>& args) {
  return run_program(compiler_program(), args, dir.path());
}

// The demo pack built afresh from its source into dir/name, after change has
// had its say; returns the pack's path.
std::string demo_variant(const testutil::TempDir& dir, const std::string& name,
                         const std::function<void(packbuild::PackSource&)>& change);

// The files of a directory, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> directory_files(const std::filesystem::path& dir);

// The lines of the network's word file.
std::vector<std::string> word_file_lines(const std::filesystem::path& package);

}  // namespace vrz::e2e
