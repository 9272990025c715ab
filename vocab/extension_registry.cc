/*
 * Turns the pack's extension table into numbered keys and, when a command uses a key, its word
 * file into grammar rule lines. find_extension_word loads the table if needed, derives the ID from
 * the key's position and expands the key on first use. The stored tokens then let
 * register_extension_words number the same words in another index without reading the file. Only
 * expanded_keys decides whether a key is expanded again; rule_tokens and word_values outlive
 * forget_expansions.
 */
#include "vocab/extension_registry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "common/run_error.h"
#include "vocab/extension_word_file.h"
#include "vocab/pack_file_input.h"
#include "vocab/pack_text_format.h"

namespace vrz {
namespace {

// A token of an extension's word part that stands for a grammar operator
// rather than a word.
bool is_operator_token(const std::string& token) {
  // One such character anywhere is enough, so "||" is an operator token too; the callers then
  // insist on a length of one.
  return token.find_first_of("|()[]") != std::string::npos;
}

}  // namespace

void ExtensionRegistry::load_extension_table() {
  // source_dir ends in "/" already; the doubled slash is harmless. Anything
  // but a regular file reads as a missing table.
  const std::string path = source_dir_ + "/" + kExtensionTableFile;
  // With an error_code, is_regular_file reports a failed status query as false instead of
  // throwing.
  std::error_code no_status;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, no_status)) in.open(path, std::ios::binary);
  std::string line;
  // The table ends at the end of the file or at its first empty line.
  while (in.is_open() && std::getline(in, line) && !line.empty()) {
    std::vector<std::string> tokens = split_at_blanks(line);
    if (tokens.empty()) throw RunError::internal(InternalError::kBlankExtensionLine);
    const std::string& key = tokens[0];
    // A line with a single token uses the key as its file name; tokens after the second are
    // ignored.
    const std::string& file = tokens.size() > 1 ? tokens[1] : tokens[0];
    // The first line of a key wins: A X.bin, B Y.bin, A Z.bin gives the keys A, B, and A keeps
    // X.bin. The order of keys fixes the IDs.
    if (files.emplace(key, file).second) keys.push_back(key);
  }
  if (keys.empty()) throw RunError::error(ExitStatus::kPackTooOld, "This Version of quendacompiler needs Lexibank > V2.026");
}

void ExtensionRegistry::ensure_extension_table() {
  if (keys.empty()) load_extension_table();
}

std::optional<std::int32_t> ExtensionRegistry::extension_id(const std::string& word) {
  ensure_extension_table();
  auto it = std::find(keys.begin(), keys.end(), word);
  if (it == keys.end()) return std::nullopt;
  return id_base + static_cast<std::int32_t>(it - keys.begin());
}

const std::string& ExtensionRegistry::extension_key(std::int32_t id) const {
  // The first test keeps id - id_base from being negative, which the cast below relies on. While
  // the table is not loaded, keys is empty and every ID is refused.
  if (id < id_base || id - id_base >= static_cast<std::int32_t>(keys.size())) {
    throw RunError::internal(InternalError::kExtensionIdOutsideTable);
  }
  return keys[static_cast<std::size_t>(id - id_base)];
}

void ExtensionRegistry::write_extension_section(std::ostream& out) {
  ensure_extension_table();
  out << "[" << section_title << "]" << std::endl;
  for (const std::string& key : keys) out << key << '\n';
}

std::optional<std::int32_t> ExtensionRegistry::find_extension_word(
    const Vocabulary& vocabulary, WordIndex& index, const std::string& word,
    std::int32_t& next_word_number, std::vector<std::string>& extension_rule_lines) {
  std::optional<std::int32_t> id = extension_id(word);
  if (id) expand_extension(vocabulary, index, extension_rule_lines, next_word_number, word);
  return id;
}

bool ExtensionRegistry::expand_extension(const Vocabulary& vocabulary, WordIndex& index,
                                         std::vector<std::string>& extension_rule_lines,
                                         std::int32_t& next_word_number, const std::string& key) {
  if (std::find(expanded_keys.begin(), expanded_keys.end(), key) != expanded_keys.end()) {
    return false;
  }
  auto file = files.find(key);
  if (file == files.end()) throw RunError::internal(InternalError::kExtensionWithoutFile);
  ExtensionWordFile content;
  // The extension table names its word files; a name that would leave the
  // pack directory is a file the pack does not have.
  const std::string path = source_dir_ + file->second;
  if (!is_plain_file_name(file->second)) report_pack_file_missing(path);
  read_extension_word_file(content.words, content.values, path, end_marker);

  extension_rule_lines.push_back(key + " ---> (    ");
  std::string body;
  for (const std::string& token : content.words) {
    body += " " + token;
    // A numbered word needs no vocabulary entry. The token is already in body at this point, so a
    // repeated word still appears each time in the rule.
    if (index.count(token) != 0) continue;
    if (is_operator_token(token)) {
      if (token.size() != 1) throw RunError::internal(InternalError::kOperatorToken);
      continue;
    }
    if (!vocabulary.contains(token)) throw RunError::error(ExitStatus::kExtensionWordsMissing, "Numbers are not fully in vocabulary");
    give_next_number(index, token, next_word_number);
  }
  extension_rule_lines.push_back(body);
  extension_rule_lines.push_back("\n).");

  // Recorded last, so a key counts as expanded only after all its tokens have passed. The
  // assignments replace what an expansion before forget_expansions left behind.
  expanded_keys.push_back(key);
  rule_tokens[key] = std::move(content.words);
  word_values[key] = std::move(content.values);
  return true;
}

bool ExtensionRegistry::register_extension_words(WordIndex& index, const std::string& word,
                                                 std::int32_t& next_word_number) {
  if (std::find(keys.begin(), keys.end(), word) == keys.end()) return false;
  auto tokens = rule_tokens.find(word);
  // Looks at rule_tokens, not expanded_keys, so registering still works after forget_expansions.
  if (tokens == rule_tokens.end()) throw RunError::internal(InternalError::kExtensionNotExpanded);
  for (const std::string& token : tokens->second) {
    if (is_operator_token(token)) {
      if (token.size() != 1) throw RunError::internal(InternalError::kOperatorToken);
      continue;
    }
    number_word(index, token, next_word_number);
  }
  return true;
}

}  // namespace vrz
