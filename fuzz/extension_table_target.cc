// Fuzz target: the extension table "LRS-43.bin" in a copy of the demo pack,
// loaded by the extension registry, every key looked up by word and by ID,
// the section of the settings file written, and the everyday configuration
// (which uses the NUMBER extension) generated against it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/run_error.h"
#include "fuzz/fuzz_support.h"
#include "vocab/extension_registry.h"
#include "vocab/pack_file_names.h"

namespace {

struct Setup {
  vrz::fuzz::FrontEndPack pack;
  vrz::LineList config_lines;
};

const Setup& setup() {
  static const Setup made = [] {
    const vrz::fuzz::QuietOutput quiet;
    Setup s;
    s.pack = vrz::fuzz::read_front_end_pack(
        vrz::fuzz::write_scratch_pack(vrz::fuzz::demo_pack_source(), "extension_table"));
    s.config_lines = vrz::fuzz::configuration_lines(vrz::fuzz::read_file(
        std::string(VRZ_FUZZ_SOURCE_ROOT) + "/examples/everyday.cfg"));
    return s;
  }();
  return made;
}

void use_registry(const std::string& pack_dir) {
  vrz::ExtensionRegistry registry(pack_dir);
  registry.load_extension_table();
  for (const std::string& key : std::vector<std::string>(registry.keys)) {
    const auto id = registry.extension_id(key);
    if (!id || registry.extension_key(*id) != key) __builtin_trap();
  }
  std::ostringstream section;
  registry.write_extension_section(section);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Setup& s = setup();
  vrz::fuzz::write_file(s.pack.dir + vrz::kExtensionTableFile, vrz::fuzz::input_text(data, size));
  const vrz::fuzz::QuietOutput quiet;
  try {
    use_registry(s.pack.dir);
    vrz::fuzz::generate_grammar_text(s.config_lines, s.pack);
    vrz::fuzz::note_complete_run();
  } catch (const vrz::RunError&) {
  }
  return 0;
}
