#include "tools/packbuild/magic_words_part.h"

#include <set>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/pack_encoding.h"
#include "tools/packbuild/source_text.h"
#include "vocab/pack_file_names.h"

namespace vrz::packbuild {

void read_magic_words(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path file = source_dir / "magic_words.txt";
  std::set<std::string> heads;
  for (const SourceLine& line : read_source_lines(file)) {
    std::vector<std::string> fields = split_fields(line.text);
    // The compiler keeps only the last line of a magic word; a second line
    // in the source is a mistake, not a way to replace the first.
    if (!heads.insert(fields[0]).second) {
      throw PackBuildError(file.string(), line.number, "magic word " + fields[0] + " given twice");
    }
    source.magic_words.push_back({fields[0], {fields.begin() + 1, fields.end()}});
  }
}

void write_magic_words(const PackSource& source, PackDirectory& pack) {
  pack.write(kMagicWordTableFile, encode_magic_word_lines(magic_word_table_lines(source.magic_words)));
}

}  // namespace vrz::packbuild
