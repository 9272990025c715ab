// Shared pieces of the fuzz targets: a scratch directory each process owns,
// quiet standard streams while an input runs, the demo pack written from its
// readable source, the front end's grammar generation, and the flag a target
// raises when an input went through every one of its stages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/line_reader.h"
#include "tools/packbuild/pack_source.h"
#include "vocab/magic_word_table.h"
#include "vocab/vocabulary.h"

namespace vrz::fuzz {

// The process's own scratch directory, created on first use and removed with
// everything in it when the process ends normally.
const std::filesystem::path& scratch_dir();

// Writes bytes to path, replacing the file.
void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

// The input as a string.
std::string input_text(const std::uint8_t* data, std::size_t size);

// Sends std::cout and std::cerr nowhere while it lives: the stages print
// their progress and error blocks there.
class QuietOutput {
 public:
  QuietOutput();
  ~QuietOutput();
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  std::streambuf* out_;
  std::streambuf* err_;
};

// The demo pack's readable source (packs/demo), read once.
const packbuild::PackSource& demo_pack_source();

// Writes source as a pack into the scratch directory under name and returns
// the pack's path with a final "/".
std::string write_scratch_pack(const packbuild::PackSource& source, const std::string& name);

// The pack's word list and magic-word table, read as the front end reads them.
struct FrontEndPack {
  std::string dir;  // ends in "/"
  Vocabulary vocabulary;
  LineList compounds;
  MagicWordTable magic_words;
};

// Reads the word list, compound list and magic-word table of the pack at dir.
// Ends the run (RunError) as the front end does when one is bad.
FrontEndPack read_front_end_pack(const std::string& dir);

// The configuration lines of a text, as the front end reads a file: written
// to the scratch directory and read as logical lines (which upper-cases them).
LineList configuration_lines(const std::string& text);

// Both generation passes with the driver's default options; returns the
// grammar text. Ends the run (RunError) where the front end would.
std::string generate_grammar_text(const LineList& config_lines, const FrontEndPack& pack);

// Set by a target when the input went through every stage.
void note_complete_run();
// Whether note_complete_run was called since the last call; clears the flag.
bool take_complete_run();

}  // namespace vrz::fuzz
