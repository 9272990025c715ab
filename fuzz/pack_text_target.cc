// Fuzz target: the pack's scrambled text files. The first byte picks the
// file the rest replaces in a copy of the demo pack: even, the magic-word
// table; odd, the word file of the NUMBER extension. The pack is then read
// and the everyday configuration generated against it, so the decoded words
// also reach the grammar writer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/run_error.h"
#include "fuzz/fuzz_support.h"
#include "vocab/pack_file_names.h"

namespace {

struct Setup {
  std::string pack_dir;
  std::string number_file;  // file name of the NUMBER extension
  vrz::LineList config_lines;
};

const Setup& setup() {
  static const Setup made = [] {
    const vrz::fuzz::QuietOutput quiet;
    Setup s;
    const auto& source = vrz::fuzz::demo_pack_source();
    s.pack_dir = vrz::fuzz::write_scratch_pack(source, "pack_text");
    s.number_file = source.extensions->front().file;
    s.config_lines = vrz::fuzz::configuration_lines(vrz::fuzz::read_file(
        std::string(VRZ_FUZZ_SOURCE_ROOT) + "/examples/everyday.cfg"));
    return s;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Setup& s = setup();
  const bool word_file = (data[0] & 1) != 0;
  const std::string replaced = s.pack_dir + (word_file ? s.number_file : vrz::kMagicWordTableFile);
  const std::string pristine = vrz::fuzz::read_file(replaced);
  vrz::fuzz::write_file(replaced, vrz::fuzz::input_text(data + 1, size - 1));
  const vrz::fuzz::QuietOutput quiet;
  try {
    const vrz::fuzz::FrontEndPack pack = vrz::fuzz::read_front_end_pack(s.pack_dir);
    vrz::fuzz::generate_grammar_text(s.config_lines, pack);
    vrz::fuzz::note_complete_run();
  } catch (const vrz::RunError&) {
  }
  vrz::fuzz::write_file(replaced, pristine);
  return 0;
}
