// The variant groups the compiler would write into the command file, and the
// variants heard on their own that none of them lists: the compiler's
// self-check refuses such a package up to the fuzzy value of five.
#include <set>

#include "config/config_syntax.h"
#include "lint/linter.h"
#include "proof/shared_wording.h"
#include "vocab/magic_word_variants.h"

namespace vrz::lint {

void Linter::check_variant_groups() {
  if (options_.fuzzy < 0 || static_cast<std::size_t>(options_.fuzzy) > kVariantGroupSize) return;
  const MagicWordTable& table = pack_.magic_words();
  // A variant that is also a one-word command is left to the command.
  std::set<std::string> one_word_commands;
  for (const Command& command : commands_) {
    if (command.words.size() == 1) one_word_commands.insert(command.words[0]);
  }
  // What the grammar's entry rule accepts, as the groups are chosen from it.
  std::set<std::string> accepted;
  for (const EntryWord& magic : magic_words_) {
    accepted.insert(magic.word);
    for (const std::string& variant : fuzzy_variants(table.at(magic.word), options_.fuzzy)) {
      if (one_word_commands.count(variant) == 0) accepted.insert(variant);
    }
  }
  for (const std::string& stabilizer : stabilizer_word_list()) {
    if (pack_.vocabulary().contains(stabilizer)) accepted.insert(stabilizer);
  }
  std::set<std::string> listed;
  std::vector<std::vector<std::string>> groups;
  for (const EntryWord& magic : magic_words_) {
    listed.insert(magic.word);
    groups.push_back(group_variants(table.at(magic.word), accepted));
    listed.insert(groups.back().begin(), groups.back().end());
  }
  for (std::size_t m = 0; m < magic_words_.size(); ++m) {
    const EntryWord& magic = magic_words_[m];
    std::vector<std::string> unlisted;
    for (const std::string& variant : fuzzy_variants(table.at(magic.word), options_.fuzzy)) {
      if (listed.count(variant) != 0 || one_word_commands.count(variant) != 0) continue;
      // Only a word the recognizer can hear is heard on its own.
      if (!pack_.vocabulary().contains(variant) || pack_.pronounce(variant) != Pronunciation::kFine) continue;
      listed.insert(variant);  // reported once
      unlisted.push_back(variant);
    }
    if (unlisted.empty()) continue;
    error_at(magic.line, proof::unlisted_variants_text(magic.word, unlisted, groups[m]) +
                             "; the compiler refuses such a package");
  }
}

}  // namespace vrz::lint
