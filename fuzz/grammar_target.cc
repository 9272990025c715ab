// Fuzz target: a grammar text through the network compiler's parse, rule
// checks, inlining and expansion, and the network and model files written
// into the scratch directory, with the front end's settings on an engine
// that loaded the demo pack once.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "netcomp/net_compiler.h"

namespace {

struct Setup {
  std::unique_ptr<vrz::netcomp::NetCompiler> engine = std::make_unique<vrz::netcomp::NetCompiler>();
  std::string output_dir;
};

Setup& setup() {
  static Setup made = [] {
    Setup s;
    std::setlocale(LC_CTYPE, "");
    const std::string pack =
        vrz::fuzz::write_scratch_pack(vrz::fuzz::demo_pack_source(), "grammar");
    s.engine->run.mode_flags = 2;
    s.engine->run.byte_order = 1;
    if (vrz::netcomp::load_language_files(s.engine->language, pack, "", "", "", 1, 2) != 0) {
      __builtin_trap();  // the demo pack must load
    }
    s.output_dir = (vrz::fuzz::scratch_dir() / "grammar-out").string();
    std::filesystem::create_directories(s.output_dir);
    return s;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& s = setup();
  vrz::netcomp::NetCompiler& engine = *s.engine;
  if (engine.compile_grammar(vrz::fuzz::input_text(data, size), 1, 0, 1) == 0 &&
      engine.write_network_files(s.output_dir, 0, 0, 0) == 0) {
    vrz::fuzz::note_complete_run();
  }
  engine.free_grammar_data();
  return 0;
}
