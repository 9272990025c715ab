// Fuzz target: a configuration file through the front end, from reading its
// logical lines to the grammar text, against the demo pack. A run the input
// ends (a bad section, an unknown word) is an expected outcome.
#include <cstddef>
#include <cstdint>

#include "common/run_error.h"
#include "fuzz/fuzz_support.h"

namespace {

const vrz::fuzz::FrontEndPack& pack() {
  static const vrz::fuzz::FrontEndPack demo = vrz::fuzz::read_front_end_pack(
      vrz::fuzz::write_scratch_pack(vrz::fuzz::demo_pack_source(), "configuration"));
  return demo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vrz::fuzz::QuietOutput quiet;
  try {
    const vrz::LineList lines = vrz::fuzz::configuration_lines(vrz::fuzz::input_text(data, size));
    vrz::fuzz::generate_grammar_text(lines, pack());
    vrz::fuzz::note_complete_run();
  } catch (const vrz::RunError&) {
  }
  return 0;
}
