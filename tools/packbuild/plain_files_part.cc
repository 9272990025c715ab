/*
 * Carries a pack's word list, optional compound list and boot files through a PackSource:
 * read_plain_files fills it from the source directory, and write_plain_files later puts the same
 * bytes into the pack directory. What the reader leaves unset decides what the writer omits.
 */
#include "tools/packbuild/plain_files_part.h"

#include <algorithm>
#include <vector>

#include "tools/packbuild/dictionary_part.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"
#include "vocab/pack_file_names.h"

namespace vrz::packbuild {
namespace {

void read_boot_files(const std::filesystem::path& boot_dir, PackSource& source) {
  std::error_code error;
  if (!std::filesystem::exists(boot_dir, error)) return;
  if (!std::filesystem::is_directory(boot_dir, error)) {
    throw PackBuildError(boot_dir.string(), 0, "must be a directory of boot files");
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(boot_dir)) files.push_back(entry.path());
  // Directory iteration has no specified order; sorting makes the read order, and so which file
  // fails first, repeatable.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    source.boot_files[file.filename().string()] = read_source_bytes(file);
  }
}

}  // namespace

void read_plain_files(const std::filesystem::path& source_dir, PackSource& source) {
  std::error_code error;
  // An imported lexicon brings its word list (the lexicon part reads it).
  if (std::filesystem::exists(source_dir / "words.txt", error) ||
      !std::filesystem::exists(source_dir / kDictionaryImportList, error)) {
    // Skipped only when the import list is there without words.txt; with neither file present the
    // read is still attempted.
    source.words = read_source_bytes(source_dir / "words.txt");
  }
  if (std::filesystem::exists(source_dir / "compounds.txt", error)) {
    source.compounds = read_source_bytes(source_dir / "compounds.txt");
  }
  read_boot_files(source_dir / "boot", source);
}

void write_plain_files(const PackSource& source, PackDirectory& pack) {
  pack.write(kWordListFile, source.words);
  // An empty compounds.txt still counts as present and is written; only a missing one leaves this
  // unset.
  if (source.compounds) pack.write(kCompoundListFile, *source.compounds);
  for (const auto& [name, bytes] : source.boot_files) pack.write(name, bytes);
}

}  // namespace vrz::packbuild
