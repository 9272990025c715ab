// Fuzz target: the acoustic model files of builder-made packs, damaged by the
// input's edits, through the language load, a small grammar's expansion and
// the network and model write stage. Input: a selector byte (pack variant,
// byte order, and whether 16-bit vectors are converted to bytes as well;
// byte vectors always are), then edits of six bytes each: file, operation,
// a 24-bit position (low byte first) and a value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_model_packs.h"
#include "fuzz/fuzz_support.h"
#include "netcomp/compile_stages.h"

namespace {

constexpr std::size_t kEditSize = 6;

const std::string kGrammar =
    "start( _S ).\n"
    "_S ---> ( COMPUTER | LIGHT [ ON | OFF ] | PLAY MUSIC | GOOD NIGHT | VOLUME FIVE PERCENT ) .";

struct VariantPack {
  std::string dir;
  std::map<std::string, std::string> files;  // pristine model files by name
  std::set<std::string> dirty;               // names changed by the last input
};

struct Setup {
  std::vector<VariantPack> packs;
  std::string output_dir;
};

Setup& setup() {
  static Setup made = [] {
    Setup s;
    const auto variants = vrz::fuzz::model_pack_variants();
    for (std::size_t v = 0; v < variants.size(); ++v) {
      VariantPack pack;
      pack.dir = vrz::fuzz::write_scratch_pack(variants[v], "model-" + std::to_string(v));
      for (const std::string& name : vrz::fuzz::model_file_names()) {
        if (std::filesystem::exists(pack.dir + name)) {
          pack.files[name] = vrz::fuzz::read_file(pack.dir + name);
        }
      }
      s.packs.push_back(std::move(pack));
    }
    s.output_dir = (vrz::fuzz::scratch_dir() / "model-out").string();
    std::filesystem::create_directories(s.output_dir);
    return s;
  }();
  return made;
}

// Applies one edit to a file's bytes.
void apply_edit(std::string& bytes, const std::uint8_t* edit) {
  const std::size_t position = edit[2] | edit[3] << 8 | edit[4] << 16;
  const char value = static_cast<char>(edit[5]);
  switch (edit[1] % 4) {
    case 0:  // overwrite one byte
      if (!bytes.empty()) bytes[position % bytes.size()] = value;
      break;
    case 1:  // truncate
      bytes.resize(position % (bytes.size() + 1));
      break;
    case 2:  // overwrite a 16-bit word with an extreme value
      if (bytes.size() >= 2) {
        const std::size_t at = position % (bytes.size() - 1);
        bytes[at] = value;
        bytes[at + 1] = static_cast<char>(value & 0x80 ? 0xFF : 0x00);
      }
      break;
    default:  // append value bytes
      bytes.append(position % 64 + 1, value);
      break;
  }
}

// Writes the variant's files as the edits leave them; files the last input
// changed are restored first.
void write_edited_files(VariantPack& pack, const std::uint8_t* edits, std::size_t count) {
  std::map<std::string, std::string> edited;
  std::vector<std::string> names;
  for (const auto& file : pack.files) names.push_back(file.first);
  for (std::size_t e = 0; e < count; ++e) {
    const std::uint8_t* edit = edits + e * kEditSize;
    const std::string& name = names[edit[0] % names.size()];
    auto it = edited.try_emplace(name, pack.files[name]).first;
    apply_edit(it->second, edit);
  }
  for (const std::string& name : pack.dirty) {
    if (!edited.count(name)) vrz::fuzz::write_file(pack.dir + name, pack.files[name]);
  }
  pack.dirty.clear();
  for (const auto& [name, bytes] : edited) {
    vrz::fuzz::write_file(pack.dir + name, bytes);
    pack.dirty.insert(name);
  }
}

// Load, grammar and write stage as a run makes them; true when all succeeded.
bool run_stages(const std::string& pack_dir, vrz::Endian byte_order, bool force_conversion) {
  namespace netcomp = vrz::netcomp;
  vrz::language::LanguageData language;
  netcomp::ParsedGrammar parsed;
  netcomp::ExpansionState expansion;
  const netcomp::ExpansionSettings settings;  // the front end's
  if (vrz::language::load_language_files(language, pack_dir, "", "", "",
                                         vrz::language::PronunciationSource::kPackLexicon) !=
          vrz::language::LoadResult::kLoaded ||
      netcomp::parse_grammar_text(kGrammar, settings.silence, parsed) !=
          netcomp::ParseResult::kParsed ||
      netcomp::expand_network(settings, language, parsed.network, expansion) !=
          netcomp::ExpandResult::kExpanded) {
    return false;
  }
  const auto& header = language.model.header;
  const netcomp::ByteVectors byte_vectors{force_conversion || header.byte_means != 0,
                                          force_conversion || header.byte_variances != 0};
  netcomp::OutputSettings output;
  output.dir = setup().output_dir;
  output.byte_vectors = byte_vectors;
  output.byte_order = byte_order;
  return netcomp::write_network_files(output, language.model, parsed.network, expansion) ==
         netcomp::WriteResult::kWritten;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Setup& s = setup();
  const std::size_t variant_count = s.packs.size();
  VariantPack& pack = s.packs[data[0] % variant_count];
  const vrz::Endian byte_order =
      ((data[0] / variant_count) & 1) != 0 ? vrz::Endian::kLittle : vrz::Endian::kBig;
  const bool force_conversion = ((data[0] / variant_count / 2) & 1) != 0;
  write_edited_files(pack, data + 1, (size - 1) / kEditSize);

  if (run_stages(pack.dir, byte_order, force_conversion)) vrz::fuzz::note_complete_run();
  return 0;
}
