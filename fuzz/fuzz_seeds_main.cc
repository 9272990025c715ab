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

#include <sndfile.h>

#include "common/run_error.h"
#include "fuzz/fuzz_model_packs.h"
#include "fuzz/fuzz_support.h"
#include "language/lexicon.h"
#include "listen/testing/test_audio.h"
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
  const std::string alphabet = vrz::fuzz::read_file(pack_dir + vrz::language::kAlphabetFile);
  std::string input;
  input.push_back(static_cast<char>(mode));
  input.push_back(static_cast<char>(alphabet.size() & 0xFF));
  input.push_back(static_cast<char>(alphabet.size() >> 8));
  return input + alphabet + vrz::fuzz::read_file(pack_dir + vrz::language::kDictionaryFile);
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

// Short recordings in several formats, rates and channel counts, each a few
// frames long, and one shorter than a frame that stops early on purpose.
Seeds audio_seeds() {
  using namespace vrz::listen::testing;
  const fs::path dir = vrz::fuzz::scratch_dir() / "seeds-audio";
  fs::create_directories(dir);
  Seeds seeds;
  const auto add = [&](const std::string& name, int format, int rate, int channels,
                       const auto& samples) {
    write_audio((dir / name).string(), format, rate, channels, samples);
    seeds[name] = vrz::fuzz::read_file(dir / name);
  };
  add("wav-16k-mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1, speechlike_signal(0.15, 0.05, 1));
  add("wav-8k-stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2,
      interleave({sine(8000, 0.2, 300, 0.5), sine(8000, 0.2, 500, 0.3)}));
  add("flac-22k", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, sine(22050, 0.3, 700, 0.5));
  add("float-wav-44k", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, sine(44100, 0.04, 1000, 0.8));
  add("aiff-11k-24bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 11025, 1, sine(11025, 0.1, 400, 0.6));
  add("ogg-vorbis-16k", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 16000, 1, sine(16000, 0.3, 440, 0.5));
  add("too-short", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1, std::vector<std::int16_t>(100, 3));
  return seeds;
}

// Edits of six bytes (file, operation, 16-bit position, two values) to a
// small package: none, a mixture reference made large, a vector file cut
// short, a network successor bent to another state.
Seeds listen_package_seeds() {
  return {{"pristine", ""},
          {"mixture-reference", std::string("\x09\x02\x05\x00\xff\x7f", 6)},
          {"short-means", std::string("\x05\x01\x30\x00\x00\x00", 6)},
          {"bent-successor", std::string("\x00\x02\x0c\x00\x02\x00", 6)}};
}

// A list of labelled recordings as a user writes one, and one whose lines
// are all wrong in a different way.
Seeds recording_list_seeds() {
  return {{"kitchen", "# kitchen, evening\ncomputer-1.wav\tcomputer\nlights/on.flac\tLights on\r\n"
                      "/recordings/radio.wav\t\n\n"},
          {"wrong-lines", "no-tab.wav computer\nout.wav\tLIGHTS ON\tcommand 1\n\tlights on\n"}};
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
    write_seeds(corpus, "audio", audio_seeds());
    write_seeds(corpus, "listen_package", listen_package_seeds());
    write_seeds(corpus, "recording_list", recording_list_seeds());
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
