#include "tools/packbuild/model_part.h"

#include "tools/packbuild/model_builder.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

void read_model_part(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path file = source_dir / "model.txt";
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  try {
    source.model = parse_model_options(read_source_bytes(file));
    if (!source.lexicon) throw SourceError(0, "the model needs the lexicon's phones.txt");
    // Generating once here reports what the phone table cannot carry.
    synthesize_model(*source.model, source.lexicon->phones.size());
  } catch (const SourceError& e) {
    throw PackBuildError(file.string(), e.line(), e.what());
  }
}

void write_model_part(const PackSource& source, PackDirectory& pack) {
  if (!source.model) return;
  const std::size_t phones = source.lexicon ? source.lexicon->phones.size() : 0;
  SyntheticModel model;
  try {
    model = synthesize_model(*source.model, phones);
  } catch (const SourceError& e) {
    throw PackBuildError("model.txt", e.line(), e.what());
  }
  for (const auto& [name, bytes] : encode_model_files(model)) pack.write(name, bytes);
}

}  // namespace vrz::packbuild
