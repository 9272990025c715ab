/*
 * Reads the extension table and one word file per extension into PackSource, and writes them out
 * as the pack's table and scrambled word files. For each table line the key and file name are
 * checked first, then the word file named after the key is read, first its word part and, after
 * the end marker, its value part. The keys collected on the way decide at the end which files may
 * lie in the extensions directory. Errors stop the reading at once and name the file and, where
 * there is one, the line.
 */
#include "tools/packbuild/extensions_part.h"

#include <algorithm>
#include <set>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/pack_encoding.h"
#include "tools/packbuild/source_text.h"
#include "vocab/pack_file_names.h"
#include "vocab/pack_text_format.h"

namespace vrz::packbuild {
namespace {

// True for a token with an operator character anywhere in it, so "a|b" counts as well as "|".
bool is_operator_text(const std::string& token) {
  return token.find_first_of("|()[]") != std::string::npos;
}

// Each value-part line must be a word and a signed 32-bit decimal number.
void add_value_line(const std::filesystem::path& file, const SourceLine& line,
                    ExtensionSource& extension, std::set<std::string>& value_words) {
  std::vector<std::string> fields = split_fields(line.text);
  if (fields.size() != 2) {
    throw PackBuildError(file.string(), line.number, "a value line is WORD VALUE");
  }
  // The end marker cannot carry a value, so "@END 5" is refused here with the same message as a
  // repeated word. The insert both tests for and records the word.
  if (fields[0] == kExtensionEndMarker || !value_words.insert(fields[0]).second) {
    throw PackBuildError(file.string(), line.number, "value of " + fields[0] + " given twice");
  }
  std::optional<std::int32_t> value = parse_pack_token(fields[1]);
  if (!value) throw PackBuildError(file.string(), line.number, "value is not a 32-bit integer");
  extension.values.push_back({fields[0], *value});
}

// A word-part line holds one word or one operator character.
void add_word_line(const std::filesystem::path& file, const SourceLine& line,
                   ExtensionSource& extension) {
  std::vector<std::string> fields = split_fields(line.text);
  if (fields.size() != 1) {
    throw PackBuildError(file.string(), line.number, "a word-part line holds one token");
  }
  // Operators have to stand on lines of their own: "(" passes, while "(HELLO" and "||" are
  // refused.
  if (is_operator_text(fields[0]) && fields[0].size() != 1) {
    throw PackBuildError(file.string(), line.number, "an operator is one of | ( ) [ ] alone");
  }
  extension.words.push_back(fields[0]);
}

// Goes from the word part to the value part at the first end marker and never back. Either part
// may be empty, but the marker itself has to be there.
void read_word_file(const std::filesystem::path& file, ExtensionSource& extension) {
  bool in_value_part = false;
  std::set<std::string> value_words;
  for (const SourceLine& line : read_source_lines(file)) {
    if (in_value_part) {
      // Checked before the marker test, so a second "@END" is read as a value line and fails for
      // having one field.
      add_value_line(file, line, extension, value_words);
    } else if (split_fields(line.text) == std::vector<std::string>{kExtensionEndMarker}) {
      in_value_part = true;
    } else {
      add_word_line(file, line, extension);
    }
  }
  // Without the marker every line was taken as a word, so the end of the word part is unknown.
  if (!in_value_part) throw PackBuildError(file.string(), 0, "has no @END line");
}

// Checks one "KEY FILE" line against the lines before it, through the two sets that the caller
// keeps for the whole table. The words and values of the result are still empty; read_word_file
// fills them.
ExtensionSource read_table_line(const std::filesystem::path& file, const SourceLine& line,
                                std::set<std::string>& keys, std::set<std::string>& files) {
  std::vector<std::string> fields = split_fields(line.text);
  if (fields.size() != 2) throw PackBuildError(file.string(), line.number, "a line is KEY FILE");
  const std::string& key = fields[0];
  const std::string& name = fields[1];
  // KEY becomes the name of a file under extensions/ and FILE that of a file in the pack, so
  // neither may be a path.
  if (!is_plain_file_name(key) || !is_plain_file_name(name)) {
    throw PackBuildError(file.string(), line.number, "KEY and FILE must be plain file names");
  }
  if (!keys.insert(key).second) {
    throw PackBuildError(file.string(), line.number, "extension " + key + " given twice");
  }
  // Two extensions with one FILE would write to the same pack file, and the later would replace
  // the earlier.
  if (!files.insert(name).second) {
    throw PackBuildError(file.string(), line.number, "word file " + name + " given twice");
  }
  return {key, name, {}, {}};
}

// Every file of extensions/ must belong to a key of the table.
void check_word_file_names(const std::filesystem::path& dir, const std::set<std::string>& keys) {
  std::error_code error;
  if (!std::filesystem::exists(dir, error)) return;
  if (!std::filesystem::is_directory(dir, error)) {
    throw PackBuildError(dir.string(), 0, "must be a directory of extension word files");
  }
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) entries.push_back(entry.path());
  // Directory order is unspecified; sorting makes the same source report the same file first each
  // time.
  std::sort(entries.begin(), entries.end());
  for (const std::filesystem::path& entry : entries) {
    // For key NUM the only accepted name is NUM.txt; another suffix or an unknown stem is refused.
    if (entry.extension() != ".txt" || keys.count(entry.stem().string()) == 0) {
      throw PackBuildError(entry.string(), 0, "unknown file: no extension of extensions.txt");
    }
  }
}

}  // namespace

// A missing table leaves source.extensions unset, which write_extensions takes as nothing to
// write. The check of the directory still runs then, with no keys, so any file in it is an error.
void read_extensions(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path table = source_dir / "extensions.txt";
  const std::filesystem::path word_dir = source_dir / "extensions";
  std::set<std::string> keys;
  std::error_code error;
  if (std::filesystem::exists(table, error)) {
    std::set<std::string> files;
    // Set before the lines are read, so that a table without entries can be told from a missing
    // one.
    source.extensions.emplace();
    for (const SourceLine& line : read_source_lines(table)) {
      ExtensionSource extension = read_table_line(table, line, keys, files);
      const std::filesystem::path word_file = word_dir / (extension.key + ".txt");
      if (!std::filesystem::is_regular_file(word_file, error)) {
        throw PackBuildError(table.string(), line.number, "no word file " + word_file.string());
      }
      read_word_file(word_file, extension);
      source.extensions->push_back(std::move(extension));
    }
    // The compiler takes an empty table for a pack of the old format and
    // refuses the pack (error 21) once a command needs an extension.
    if (source.extensions->empty()) {
      throw PackBuildError(table.string(), 0,
                           "names no extension; the compiler refuses a pack whose extension table "
                           "is empty (error 21): name at least one extension, or leave the file out "
                           "for a pack of the old format");
    }
  }
  check_word_file_names(word_dir, keys);
}

void write_extensions(const PackSource& source, PackDirectory& pack) {
  // Tests whether a table was given at all, not whether it has entries; read_extensions has
  // refused an empty one.
  if (!source.extensions) return;
  pack.write(kExtensionTableFile, extension_table_text(*source.extensions));
  for (const ExtensionSource& extension : *source.extensions) {
    pack.write(extension.file, encode_extension_word_lines(extension_word_lines(extension)));
  }
}

}  // namespace vrz::packbuild
