// voderurodazeze-fuzz-seeds CORPUS_DIR: writes the seed inputs of every fuzz
// target into CORPUS_DIR/<target>/, made from the demo pack's source with the
// pack builder, so that each seed is a valid input that reaches every stage
// of its target (plus a few small ones that stop early on purpose).
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "fuzz/fuzz_model_packs.h"
#include "fuzz/fuzz_support.h"
#include "language/lexicon.h"
#include "tools/packbuild/pack_builder.h"

namespace {

namespace fs = std::filesystem;
using vrz::fuzz::demo_pack_source;
using Seeds = std::map<std::string, std::string>;

const fs::path kSourceRoot = VRZ_FUZZ_SOURCE_ROOT;

std::string example(const std::string& name) {
  return vrz::fuzz::read_file(kSourceRoot / "examples" / name);
}

const char* const kSmallConfig =
    "# one command\n__MAGIC WORD:\nvelaro\n__COMMAND1:\nplay music\n";

Seeds configuration_seeds() {
  return {{"everyday", example("everyday.cfg")},
          {"full", example("full.cfg")},
          {"small", kSmallConfig}};
}

Seeds pack_text_seeds() {
  using namespace vrz::packbuild;
  const PackSource& demo = demo_pack_source();
  ExtensionSource small = demo.extensions->front();
  small.words = {"(", "ONE", "|", "TWO", ")"};
  small.values = {{"ONE", 1}, {"TWO", 2}};
  return {{"magic-words", std::string(1, '\0') +
                              encode_magic_word_lines(magic_word_table_lines(demo.magic_words))},
          {"magic-word-one", std::string(1, '\0') +
                                 encode_magic_word_lines({"COMPUTER COMPUTERS COMMUTER "})},
          {"number-words",
           "\x01" + encode_extension_word_lines(extension_word_lines(demo.extensions->front()))},
          {"number-small", "\x01" + encode_extension_word_lines(extension_word_lines(small))}};
}

Seeds extension_table_seeds() {
  const auto& extensions = *demo_pack_source().extensions;
  return {{"demo", vrz::packbuild::extension_table_text(extensions)},
          {"two-keys", "NUMBER LRS-44.bin\nCOUNT LRS-44.bin\n\nIGNORED LRS-44.bin\n"}};
}

Seeds grammar_seeds() {
  const vrz::fuzz::QuietOutput quiet;
  const vrz::fuzz::FrontEndPack pack = vrz::fuzz::read_front_end_pack(
      vrz::fuzz::write_scratch_pack(demo_pack_source(), "seeds-grammar"));
  Seeds seeds;
  for (const auto& [name, text] : configuration_seeds()) {
    seeds["from-" + name] =
        vrz::fuzz::generate_grammar_text(vrz::fuzz::configuration_lines(text), pack);
  }
  seeds["small"] = "start( _S ).\n_S ---> COMPUTER [ LIGHT ] _R .\n_R ---> ( ON | OFF ) .";
  return seeds;
}

// The mode byte, the alphabet's 16-bit length and the two files.
std::string lexicon_input(int mode, const std::string& pack_dir) {
  const std::string alphabet = vrz::fuzz::read_file(pack_dir + vrz::netcomp::kAlphabetFile);
  std::string input;
  input.push_back(static_cast<char>(mode));
  input.push_back(static_cast<char>(alphabet.size() & 0xFF));
  input.push_back(static_cast<char>(alphabet.size() >> 8));
  return input + alphabet + vrz::fuzz::read_file(pack_dir + vrz::netcomp::kDictionaryFile);
}

// A lexicon of a few words over the demo phones, with the given alphabet.
vrz::packbuild::PackSource small_lexicon(const std::string& alphabet,
                                         const std::vector<std::string>& words) {
  vrz::packbuild::PackSource source;
  vrz::packbuild::LexiconSource lexicon = *demo_pack_source().lexicon;
  lexicon.alphabet = alphabet;
  lexicon.pronunciations.clear();
  for (const std::string& word : words) {
    lexicon.pronunciations.push_back({word, {"k", "aa", "t"}, 0});
    lexicon.pronunciations.push_back({word, {"k", "ae", "t", "s"}, 0});
  }
  source.lexicon = lexicon;
  return source;
}

Seeds lexicon_seeds() {
  const std::string demo = vrz::fuzz::write_scratch_pack(demo_pack_source(), "seeds-lexicon");
  const std::string small = vrz::fuzz::write_scratch_pack(
      small_lexicon("A C K S T", {"CAT", "CATS", "TACK"}), "seeds-small");
  const std::string wide = vrz::fuzz::write_scratch_pack(
      small_lexicon("A C K S T \xC4", {"CAT", "K\xC4T"}), "seeds-wide");
  return {{"demo", lexicon_input(0, demo)},
          {"demo-closures", lexicon_input(1, demo)},
          {"small", lexicon_input(0, small)},
          {"wide", lexicon_input(0, wide)}};
}

Seeds model_seeds() {
  const std::size_t variants = vrz::fuzz::model_pack_variants().size();
  Seeds seeds;
  for (std::size_t v = 0; v < variants; ++v) {
    // Low byte first, no conversion of 16-bit vectors.
    seeds["shape-" + std::to_string(v)] = std::string(1, static_cast<char>(v + variants));
  }
  seeds["shape-0-high-byte-first"] = std::string(1, '\0');
  seeds["shape-0-converted"] = std::string(1, static_cast<char>(3 * variants));
  // One byte of the header and one of the HMM table changed.
  seeds["shape-0-edited"] = std::string("\x00\x00\x00\x05\x00\x00\x01\x01\x00\x07\x00\x00\x02", 13);
  return seeds;
}

// Three Gaussians kept; the pristine test model (its model definition binary
// or text), and one with an edit to its model definition's triphone table
// and one to its weights.
Seeds model_import_seeds() {
  return {{"pristine", std::string(1, '\x02')},
          {"pristine-text", std::string(1, '\x0A')},
          {"edited-mdef", std::string("\x02\x01\x00\xC0\x00\x00\x02", 7)},
          {"edited-weights", std::string("\x05\x04\x00\x40\x02\x00\x30", 7)}};
}

void write_seeds(const fs::path& corpus, const std::string& target, const Seeds& seeds) {
  const fs::path dir = corpus / target;
  fs::create_directories(dir);
  for (const auto& [name, bytes] : seeds) vrz::fuzz::write_file(dir / name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: voderurodazeze-fuzz-seeds CORPUS_DIR\n";
    return 2;
  }
  try {
    const fs::path corpus = argv[1];
    write_seeds(corpus, "configuration", configuration_seeds());
    write_seeds(corpus, "pack_text", pack_text_seeds());
    write_seeds(corpus, "extension_table", extension_table_seeds());
    write_seeds(corpus, "grammar", grammar_seeds());
    write_seeds(corpus, "lexicon", lexicon_seeds());
    write_seeds(corpus, "model", model_seeds());
    write_seeds(corpus, "model_import", model_import_seeds());
  } catch (const vrz::RunError& ended) {
    std::cerr << "voderurodazeze-fuzz-seeds: a seed's run ended with status "
              << ended.exit_status() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "voderurodazeze-fuzz-seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
