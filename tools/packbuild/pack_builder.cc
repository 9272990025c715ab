#include "tools/packbuild/pack_builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/packbuild/dictionary_part.h"
#include "tools/packbuild/extensions_part.h"
#include "tools/packbuild/magic_word_decoys.h"
#include "tools/packbuild/magic_words_part.h"
#include "tools/packbuild/model_part.h"
#include "tools/packbuild/plain_files_part.h"

namespace vrz::packbuild {
namespace {

// One part of a pack: the names it owns in the source directory, how it
// reads them into the PackSource and how it writes its pack files.
struct PackPart {
  std::vector<std::string> source_names;
  void (*read)(const std::filesystem::path& source_dir, PackSource& source);
  void (*write)(const PackSource& source, PackDirectory& pack);
};

// Every part of a pack, in the order they are read and written. A new kind
// of pack content (the lexicon, the acoustic model) adds its entry here.
const std::vector<PackPart>& pack_parts() {
  static const std::vector<PackPart> parts = {
      {{"words.txt", "compounds.txt", "boot"}, read_plain_files, write_plain_files},
      {{"magic_words.txt"}, read_magic_words, write_magic_words},
      {{"extensions.txt", "extensions"}, read_extensions, write_extensions},
      {{"alphabet.txt", "phones.txt", "dictionary.txt", kDictionaryImportList},
       read_dictionary_part, write_dictionary_part},
      {{"model.txt"}, read_model_part, write_model_part},
  };
  return parts;
}

bool is_part_source_name(const std::string& name) {
  return std::any_of(pack_parts().begin(), pack_parts().end(), [&](const PackPart& part) {
    return std::find(part.source_names.begin(), part.source_names.end(), name) !=
           part.source_names.end();
  });
}

void check_source_names(const std::filesystem::path& source_dir) {
  std::error_code error;
  if (!std::filesystem::is_directory(source_dir, error)) {
    throw PackBuildError(source_dir.string(), 0, "not a source directory");
  }
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(source_dir)) {
    entries.push_back(entry.path());
  }
  std::sort(entries.begin(), entries.end());
  for (const std::filesystem::path& entry : entries) {
    if (!is_part_source_name(entry.filename().string())) {
      throw PackBuildError(entry.string(), 0, "unknown file in the source directory");
    }
  }
}

}  // namespace

PackSource read_pack_source(const std::filesystem::path& source_dir) {
  try {
    check_source_names(source_dir);
    PackSource source;
    for (const PackPart& part : pack_parts()) part.read(source_dir, source);
    // Decoys are chosen by ear from the lexicon and the model, read last.
    complete_magic_words(source_dir, source);
    return source;
  } catch (const std::filesystem::filesystem_error& e) {
    throw PackBuildError(e.path1().string(), 0, e.code().message());
  }
}

void write_pack(const PackSource& source, const std::filesystem::path& pack_dir) {
  PackDirectory pack(pack_dir);
  for (const PackPart& part : pack_parts()) part.write(source, pack);
  for (const auto& [name, bytes] : source.raw_files) pack.overwrite(name, bytes);
}

}  // namespace vrz::packbuild
