// Fuzz target: a grammar text through the network compiler's parse, rule
// checks, inlining and expansion, and the network and model files written
// into the scratch directory, with the front end's settings and the demo
// pack loaded once.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "netcomp/compile_stages.h"

namespace {

namespace language = vrz::language;
namespace netcomp = vrz::netcomp;

struct Setup {
  std::unique_ptr<language::LanguageData> language = std::make_unique<language::LanguageData>();
  std::string output_dir;
};

Setup& setup() {
  static Setup made = [] {
    Setup s;
    std::setlocale(LC_CTYPE, "");
    const std::string pack =
        vrz::fuzz::write_scratch_pack(vrz::fuzz::demo_pack_source(), "grammar");
    if (language::load_language_files(*s.language, pack, "", "", "",
                                      language::PronunciationSource::kPackLexicon) !=
        language::LoadResult::kLoaded) {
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
  netcomp::ParsedGrammar parsed;
  netcomp::ExpansionState expansion;
  // The front end's settings and output.
  const netcomp::ExpansionSettings settings;
  netcomp::OutputSettings output;
  output.dir = s.output_dir;
  if (netcomp::parse_grammar_text(vrz::fuzz::input_text(data, size), settings.silence, parsed) ==
          netcomp::ParseResult::kParsed &&
      netcomp::expand_network(settings, *s.language, parsed.network, expansion) ==
          netcomp::ExpandResult::kExpanded &&
      netcomp::write_network_files(output, s.language->model, parsed.network, expansion) ==
          netcomp::WriteResult::kWritten) {
    vrz::fuzz::note_complete_run();
  }
  return 0;
}
