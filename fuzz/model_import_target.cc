// Fuzz target: the pack builder's importer of the open speech toolkit's
// acoustic models, on the files of a small test model damaged by the
// input's edits: every reader, the cross-checks between the files, the tree
// growing, the Gaussian selection and the encoding of the pack's model
// files. Input: a byte choosing the Gaussians kept per tied state, then
// edits of six bytes each: file, operation, a 24-bit position (low byte
// first) and a value, as the model target's edits.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/packbuild/dictionary_source.h"
#include "tools/packbuild/model_import.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/testing/source_model_writer.h"

namespace {

constexpr std::size_t kEditSize = 6;

const std::map<std::string, std::string>& pristine_files(bool text_definition) {
  static const auto make = [](bool text) {
    vrz::packbuild::testing::TestModel model;
    model.densities = 4;
    model.text_definition = text;
    model.triphones = {{"A", "B", "C", 'i', {}}, {"A", "SIL", "B", 'b', {}}, {"C", "B", "B", 'i', {9, 10, 11}}};
    return vrz::packbuild::testing::write_source_model(model);
  };
  static const std::map<std::string, std::string> binary = make(false);
  static const std::map<std::string, std::string> text = make(true);
  return text_definition ? text : binary;
}

void apply_edit(std::string& bytes, const std::uint8_t* edit) {
  const std::size_t position = edit[2] | edit[3] << 8 | edit[4] << 16;
  const char value = static_cast<char>(edit[5]);
  switch (edit[1] % 4) {
    case 0:
      if (!bytes.empty()) bytes[position % bytes.size()] = value;
      break;
    case 1:
      bytes.resize(position % (bytes.size() + 1));
      break;
    case 2:  // a 32-bit count or reference made extreme
      if (bytes.size() >= 4) {
        const std::size_t at = position % (bytes.size() - 3);
        for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = i == 0 ? value : static_cast<char>(value & 0x80 ? 0xFF : 0);
      }
      break;
    default:
      bytes.append(position % 64 + 1, value);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::map<std::string, std::string> files = pristine_files((data[0] & 0x08) != 0);
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file.first);
  for (std::size_t e = 0; e < (size - 1) / kEditSize; ++e) {
    const std::uint8_t* edit = data + 1 + e * kEditSize;
    apply_edit(files[names[edit[0] % names.size()]], edit);
  }
  const auto dir = vrz::fuzz::scratch_dir() / "model-import";
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : files) vrz::fuzz::write_file(dir / name, bytes);

  vrz::packbuild::ModelImportOptions options;
  options.noise = {"+N+"};
  options.gaussians = {1 + data[0] % 8};
  options.classes = {{"VOWELISH", {"A", "C"}, 1}};
  try {
    const vrz::packbuild::SourceModel model = vrz::packbuild::read_source_model(dir);
    const auto imported = vrz::packbuild::import_model(model, {"A", "B", "C"}, options);
    vrz::packbuild::encode_model_files(imported.tables);
    vrz::packbuild::describe_import(imported.report);
    vrz::fuzz::note_complete_run();
  } catch (const vrz::packbuild::PackBuildError&) {
  } catch (const vrz::packbuild::SourceError&) {
  }
  return 0;
}
