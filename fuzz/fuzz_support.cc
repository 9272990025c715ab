/*
 * Gives fuzz code its files, packs, silenced streams and grammar generation. Packs and
 * configuration texts go through real files under one per-process directory, so the readers take
 * paths rather than memory. That directory, the null stream buffer and the completion flag are
 * shared by the whole process without locking.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "config/settings_table.h"
#include "driver/front_end_steps.h"
#include "driver/run_request.h"
#include "grammar/grammar_passes.h"
#include "tools/packbuild/pack_builder.h"
#include "vocab/extension_registry.h"
#include "vocab/pack_file_names.h"

namespace vrz::fuzz {
namespace {

// Removes the directory when the process ends normally.
class OwnedDir {
 public:
  OwnedDir() {
    // mkdtemp overwrites the six X's in place, hence the writable, NUL-terminated copy below.
    const std::string name = "vrz-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
  }
  ~OwnedDir() {
    // With an error code, a failed removal does not throw filesystem_error, which would terminate
    // the process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Swallows everything written to it.
class NullBuffer : public std::streambuf {
 protected:
  // Returning anything but eof reports success, so the stream never sets its bad bit; not_eof
  // covers the case where c itself is eof.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

NullBuffer null_buffer;
bool complete_run = false;

}  // namespace

const std::filesystem::path& scratch_dir() {
  static const OwnedDir dir;
  return dir.path();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing here brings out a failed open or a full disk; the destructor would close the file
  // without reporting either.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string input_text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// rdbuf returns the buffer it replaces, which the destructor puts back. Nested objects must
// therefore end in reverse order of creation.
QuietOutput::QuietOutput()
    : out_(std::cout.rdbuf(&null_buffer)), err_(std::cerr.rdbuf(&null_buffer)) {}

QuietOutput::~QuietOutput() {
  std::cout.rdbuf(out_);
  std::cerr.rdbuf(err_);
  std::cout.clear();
  std::cerr.clear();
}

const packbuild::PackSource& demo_pack_source() {
  static const packbuild::PackSource source =
      packbuild::read_pack_source(std::filesystem::path(VRZ_FUZZ_SOURCE_ROOT) / "packs" / "demo");
  return source;
}

std::string write_scratch_pack(const packbuild::PackSource& source, const std::string& name) {
  const std::filesystem::path dir = scratch_dir() / name;
  // Clears files left by an earlier pack of the same name; reusing a name replaces that pack.
  std::filesystem::remove_all(dir);
  packbuild::write_pack(source, dir);
  return dir.string() + "/";
}

FrontEndPack read_front_end_pack(const std::string& dir) {
  FrontEndPack pack;
  pack.dir = dir;
  read_word_material(dir, dir + kWordListFile, pack.vocabulary, pack.compounds, pack.magic_words);
  return pack;
}

LineList configuration_lines(const std::string& text) {
  // Each call overwrites this one file.
  const std::filesystem::path path = scratch_dir() / "configuration.cfg";
  write_file(path, text);
  LineList lines;
  read_logical_lines(path.string(), InputFile::kRequired, lines);
  return lines;
}

std::string generate_grammar_text(const LineList& config_lines, const FrontEndPack& pack) {
  const Configuration configuration = Configuration::from_lines(config_lines);
  // Registry, settings and sink are made anew for each call, so none carries over to the next
  // text.
  ExtensionRegistry extensions(pack.dir);
  SettingsTable settings;
  DiscardingSink messages;
  const GrammarInputs inputs{configuration, pack.vocabulary, pack.magic_words, extensions, settings, messages};
  return generate_grammar(inputs, grammar_options(RunRequest{})).text;
}

void note_complete_run() { complete_run = true; }

bool take_complete_run() {
  // A second call without a new note in between returns false.
  const bool was = complete_run;
  complete_run = false;
  return was;
}

}  // namespace vrz::fuzz
