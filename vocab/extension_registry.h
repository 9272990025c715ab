// The pack's extensions: pseudo-words such as spoken numbers that a command
// may use in place of a vocabulary word. Holds the extension table
// "LRS-43.bin" (loaded on first need; its presence is the pack's version
// check) and the expansion state of the extensions that commands use.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vocab/pack_file_names.h"
#include "vocab/vocabulary.h"
#include "vocab/word_index.h"

namespace vrz {

class ExtensionRegistry {
 public:
  // source_dir ends in "/".
  explicit ExtensionRegistry(std::string source_dir) : source_dir_(std::move(source_dir)) {}

  static constexpr std::int32_t id_base = kFirstExtensionId;
  const std::string end_marker = kExtensionEndMarker;
  const std::string section_title = "EXTENSIONS";

  std::vector<std::string> keys;                                   // file order, each once
  std::map<std::string, std::string> files;                        // key to word file name
  std::vector<std::string> expanded_keys;                          // in order of expansion
  std::map<std::string, std::vector<std::string>> rule_tokens;     // key to word-part tokens
  std::map<std::string, std::map<std::string, std::int32_t>> word_values;  // key to values

  // Extension table source_dir + "/" + "LRS-43.bin". A missing or empty table
  // ends the run with error 21, a line of blanks only with internal error 124.
  void load_extension_table();
  void ensure_extension_table();
  std::optional<std::int32_t> extension_id(const std::string& word);
  // Does not load the table; internal error 115 for an ID outside it.
  const std::string& extension_key(std::int32_t id) const;
  void write_extension_section(std::ostream& out);

  // Expansion of extension words into grammar rules. Word numbers come from
  // give_next_number / number_word, so error 14 guards them as well. A word
  // of an extension that is neither numbered nor in the vocabulary ends the
  // run with error 17; an operator token longer than one character with
  // internal error 113; a key without a file name with 117; re-registering a
  // key that was never expanded with 114.
  std::optional<std::int32_t> find_extension_word(const Vocabulary& vocabulary, WordIndex& index,
                                                  const std::string& word,
                                                  std::int32_t& next_word_number,
                                                  std::vector<std::string>& extension_rule_lines);
  bool expand_extension(const Vocabulary& vocabulary, WordIndex& index,
                        std::vector<std::string>& extension_rule_lines,
                        std::int32_t& next_word_number, const std::string& key);
  bool register_extension_words(WordIndex& index, const std::string& word,
                                std::int32_t& next_word_number);
  void forget_expansions() { expanded_keys.clear(); }

  const std::string& source_dir() const { return source_dir_; }

 private:
  std::string source_dir_;
};

}  // namespace vrz
