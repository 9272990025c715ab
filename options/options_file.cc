#include "options/options_file.h"

#include <string_view>
#include <unordered_map>

#include "config/settings_table.h"
#include "common/run_error.h"

namespace vrz {

void open_options_file(const std::string& path, std::ofstream& out, MessageSink& messages) {
  out.open(path, std::ios::out | std::ios::trunc);
  messages.line("\n Generating file for possible Options >" + path + "<");
  if (!out.is_open()) throw RunError::options_file_unopenable(path);
}

void write_settings_sections(std::ostream& out, const std::string& tool_name,
                             const std::string& version) {
  out << "[Version]\n";
  out << "Compiler:" << tool_name << "\n";
  out << "Version  :" << version << "\n";
  for (const SettingDefinition& setting : SettingsTable::definitions()) {
    out << "[" << setting.key << "]\n";
    for (const SettingWord& word : setting.words) out << word.word << "\n";
    if (setting.default_word.empty()) throw RunError::internal(InternalError::kSettingWithoutDefault);
    out << "DEFAULT:" << setting.default_word << "\n";
  }
}

namespace {

template <typename Words>
void write_words_except(std::ostream& out, const std::string& section_name, const Words& words,
                        const LineList& excluded) {
  // How many equal words each excluded text still takes away. Removing the
  // first remaining equal word for each excluded entry is the same as leaving
  // out the first n occurrences of a word that is excluded n times, and it
  // keeps a word list of 150,000 entries to one pass.
  std::unordered_map<std::string_view, std::size_t> to_remove;
  for (const std::string& word : excluded) ++to_remove[word];
  out << "[" << section_name << "]\n";
  for (std::string_view word : words) {
    auto removal = to_remove.find(word);
    if (removal != to_remove.end() && removal->second > 0) {
      --removal->second;
      continue;
    }
    out << word << "\n";
  }
}

}  // namespace

void write_word_section(std::ostream& out, const std::string& section_name,
                        const LineList& words, const LineList& excluded) {
  write_words_except(out, section_name, words, excluded);
}

void write_word_section(std::ostream& out, const std::string& section_name,
                        const WordList& words, const LineList& excluded) {
  write_words_except(out, section_name, words, excluded);
}

void write_options_file(const std::string& path, const WordList& word_list,
                        const LineList& compound_list, const MagicWordTable& magic_table,
                        ExtensionRegistry& registry, const std::string& tool_name,
                        const std::string& version, MessageSink& messages) {
  LineList magic_words;
  for (const auto& entry : magic_table) magic_words.push_back(entry.first);
  std::ofstream out;
  open_options_file(path, out, messages);
  write_settings_sections(out, tool_name, version);
  write_word_section(out, "__COMMAND:", word_list, compound_list);
  write_word_section(out, "__MAGIC_WORD:", magic_words, compound_list);
  registry.write_extension_section(out);
  // A failed close is not reported.
  out.close();
}

}  // namespace vrz
