/*
 * Turns model.txt into fields of PackSource and later into pack files. Reading first looks at the
 * text: an import leads to converted tables in imported_model and to the phone divergences,
 * anything else to parsed options in model. Both ways need source.lexicon, so the dictionary part
 * has to be read before this one. Writing takes the imported tables when there are any, otherwise
 * synthesizes the model from the options, and writes nothing when there are neither.
 */
#include "tools/packbuild/model_part.h"

#include "tools/packbuild/model_builder.h"
#include "tools/packbuild/model_import.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/phone_divergence.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {
namespace {

// The model is read and converted here, once, so that its report reaches
// the builder's user with the other findings.
void import_model_part(const std::filesystem::path& file, const std::string& text, PackSource& source) {
  ModelImportOptions options;
  try {
    options = parse_model_import_options(text);
    if (!source.lexicon) throw SourceError(0, "the model needs the lexicon's phones");
  } catch (const SourceError& e) {
    throw PackBuildError(file.string(), e.line(), e.what());
  }
  // The import directory is taken relative to the place of model.txt, not to the working
  // directory.
  const std::filesystem::path dir = file.parent_path() / options.directory;
  const SourceModel model = read_source_model(dir);
  try {
    ImportedModel imported = import_model(model, source.lexicon->phones, options);
    for (const std::string& line : describe_import(imported.report)) source.notes.push_back(file.string() + ": " + line);
    source.imported_model = std::move(imported.tables);
    source.phone_divergences = measure_phone_divergences(model, source.lexicon->phones, options.silence);
  } catch (const SourceError& e) {
    throw PackBuildError(file.string(), e.line(), e.what());
  }
}

}  // namespace

void read_model_part(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path file = source_dir / "model.txt";
  std::error_code error;
  // A source without model.txt is valid: both model fields stay empty. The overload with an error
  // code returns false instead of throwing.
  if (!std::filesystem::exists(file, error)) return;
  const std::string text = read_source_bytes(file);
  if (is_model_import(text)) return import_model_part(file, text, source);
  try {
    source.model = parse_model_options(text);
    if (!source.lexicon) throw SourceError(0, "the model needs the lexicon's phones.txt");
    // Generating once here reports what the phone table cannot carry.
    synthesize_model(*source.model, source.lexicon->phones.size());
  } catch (const SourceError& e) {
    throw PackBuildError(file.string(), e.line(), e.what());
  }
}

void write_model_part(const PackSource& source, PackDirectory& pack) {
  if (source.imported_model) {
    for (const auto& [name, bytes] : encode_model_files(*source.imported_model)) pack.write(name, bytes);
    return;
  }
  if (!source.model) return;
  // A PackSource filled in memory may have options but no lexicon; synthesize_model then gets a
  // phone count of 0.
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
