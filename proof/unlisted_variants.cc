#include "proof/unlisted_variants.h"

#include <algorithm>

#include "config/config_syntax.h"
#include "proof/expected_language.h"
#include "proof/heard_proof.h"
#include "proof/shared_wording.h"

namespace vrz::proof {
namespace {

std::vector<std::string> group_words(const WordGraph& graph, const CommandFile& file, std::size_t index) {
  std::vector<std::string> words;
  if (index >= file.variant_groups.size()) return words;
  for (std::uint16_t boot : file.variant_groups[index]) {
    auto word = graph.word_at(boot);
    words.push_back(boot == kAbsentEntryWord || !word ? "(absent)" : graph.text(*word));
  }
  return words;
}

// "; DIWZ is also a word of __COMMAND4: (line 8)" for each variant that a
// command uses (the first such command), or nothing.
std::string command_use(const std::vector<std::string>& variants, const std::vector<WrittenCommand>& commands) {
  std::string text;
  for (const std::string& variant : variants) {
    const auto uses = [&](const WrittenCommand& command) {
      return std::any_of(command.items.begin(), command.items.end(),
                         [&](const WrittenItem& item) { return !item.extension_id && item.word == variant; });
    };
    const auto command = std::find_if(commands.begin(), commands.end(), uses);
    if (command == commands.end()) continue;
    text += "; " + variant + " is also a word of " + command->key + " (line " + std::to_string(command->line) + ")";
  }
  return text;
}

}  // namespace

std::optional<std::string> find_unlisted_variant(WordGraph& graph, const CommandFile& file,
                                                 const std::vector<WrittenMagicWord>& magic_words,
                                                 const std::vector<WrittenCommand>& commands) {
  if (file.fuzzy < 0 || static_cast<std::size_t>(file.fuzzy) > kVariantGroupSize) return std::nullopt;
  // What a word heard on its own is to the device, as the inspector's check
  // sees it: the grammar puts the stabilizer words beside the magic words
  // whether or not state detection runs.
  ExpectedLanguage expected(file, graph, stabilizer_word_list());
  for (std::size_t i = 0; i < magic_words.size(); ++i) {
    const WrittenMagicWord& magic = magic_words[i];
    std::vector<std::string> unlisted;
    for (const std::string& variant : magic.variants) {
      auto word = graph.find_word(variant);
      if (!word || !hears_alone(graph, *word)) continue;
      if (expected.match(expected.next(expected.start(), *word)).kind != SentenceKind::kNone) continue;
      unlisted.push_back(variant);
    }
    if (unlisted.empty()) continue;
    return "__MAGIC WORD: (line " + std::to_string(magic.line) + "): " +
           unlisted_variants_text(magic.word, unlisted, group_words(graph, file, i)) +
           command_use(unlisted, commands);
  }
  return std::nullopt;
}

}  // namespace vrz::proof
