/*
 * Parses the magic-word source into entries of PackSource, and later encodes those entries into
 * the pack's table file. Each line either names the vowel phones or gives a magic word with its
 * listed variants or a keyword. Keyword entries leave here without variants; complete_magic_words
 * fills them in or drops a candidate, so it has to run between reading and writing.
 */
#include "tools/packbuild/magic_words_part.h"

#include <algorithm>
#include <set>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/pack_encoding.h"
#include "tools/packbuild/source_text.h"
#include "vocab/pack_file_names.h"

namespace vrz::packbuild {
namespace {

// Lower-case words of the source's own, which no word of the table is
// written as (the compiler upper-cases what it reads).
constexpr const char* kByEar = "by-ear";
constexpr const char* kCandidate = "candidate";
constexpr const char* kVowels = "vowels";
constexpr const char* kNot = "not";

DecoySource decoy_source(const std::filesystem::path& file, const SourceLine& line,
                         const std::vector<std::string>& fields) {
  // The search skips the magic word itself, so fields must hold at least one element.
  const auto keyword = std::find_if(fields.begin() + 1, fields.end(),
                                    [](const std::string& f) { return f == kByEar || f == kCandidate; });
  if (keyword == fields.end()) return DecoySource::listed;
  // "MAGIC by-ear" has two fields and "MAGIC by-ear not HUB" four; "MAGIC by-ear not" has three
  // and is refused, as it names no word.
  const bool alone = fields.size() == 2 || (fields.size() > 3 && fields[2] == kNot);
  if (keyword != fields.begin() + 1 || !alone) {
    throw PackBuildError(file.string(), line.number,
                         "\"" + *keyword + "\" stands alone after the magic word: its decoys are chosen by ear"
                         " (\"not\" and the words never to choose may follow)");
  }
  return *keyword == kByEar ? DecoySource::by_ear : DecoySource::candidate;
}

}  // namespace

void read_magic_words(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path file = source_dir / "magic_words.txt";
  std::set<std::string> heads;
  for (const SourceLine& line : read_source_lines(file)) {
    std::vector<std::string> fields = split_fields(line.text);
    if (fields[0] == kVowels) {
      // A vowels line must name at least one phone, so a non-empty list also tells that one was
      // already read.
      if (!source.vowels.empty() || fields.size() == 1) {
        throw PackBuildError(file.string(), line.number, "one \"vowels\" line names the phones of syllables");
      }
      source.vowels.assign(fields.begin() + 1, fields.end());
      continue;
    }
    // The compiler keeps only the last line of a magic word; a second line
    // in the source is a mistake, not a way to replace the first.
    if (!heads.insert(fields[0]).second) {
      throw PackBuildError(file.string(), line.number, "magic word " + fields[0] + " given twice");
    }
    const DecoySource decoys = decoy_source(file, line, fields);
    std::vector<std::string> variants, not_decoys;
    if (decoys == DecoySource::listed) variants.assign(fields.begin() + 1, fields.end());
    // Past two fields, decoy_source has ensured "not" at index 2 and a word after it, so the
    // refused words start at index 3.
    if (decoys != DecoySource::listed && fields.size() > 2) not_decoys.assign(fields.begin() + 3, fields.end());
    // The line number stays with the entry so that later errors and notes can point to it.
    source.magic_words.push_back({fields[0], std::move(variants), decoys, std::move(not_decoys), line.number});
  }
}

void write_magic_words(const PackSource& source, PackDirectory& pack) {
  pack.write(kMagicWordTableFile, encode_magic_word_lines(magic_word_table_lines(source.magic_words)));
}

}  // namespace vrz::packbuild
