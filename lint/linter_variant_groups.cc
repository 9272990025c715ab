// The variant groups the compiler would write into the command file, and the
// variants heard on their own that none of them lists. Up to the fuzzy value
// of five every variant fits, and one left out is a group that other entry
// words filled first, which the compiler's self-check refuses; beyond five
// the groups cannot hold them all, which the compiler has always let pass.
#include <set>

#include "config/config_syntax.h"
#include "lint/linter.h"
#include "proof/shared_wording.h"
#include "vocab/magic_word_variants.h"

namespace vrz::lint {

using std::to_string;

// Each magic word's group, chosen from what the grammar's entry rule accepts.
std::vector<std::vector<std::string>> Linter::variant_groups(const std::set<std::string>& one_word_commands) {
  const MagicWordTable& table = pack_.magic_words();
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
  std::vector<std::vector<std::string>> groups;
  for (const EntryWord& magic : magic_words_) groups.push_back(group_variants(table.at(magic.word), accepted));
  return groups;
}

void Linter::check_variant_groups() {
  const MagicWordTable& table = pack_.magic_words();
  // A variant that is also a one-word command is left to the command.
  std::set<std::string> one_word_commands;
  for (const Command& command : commands_) {
    if (command.words.size() == 1) one_word_commands.insert(command.words[0]);
  }
  const std::vector<std::vector<std::string>> groups = variant_groups(one_word_commands);
  std::set<std::string> listed(one_word_commands);
  for (std::size_t m = 0; m < magic_words_.size(); ++m) {
    listed.insert(magic_words_[m].word);
    listed.insert(groups[m].begin(), groups[m].end());
  }
  const bool groups_hold_all = options_.fuzzy <= static_cast<std::int32_t>(kVariantGroupSize);
  for (std::size_t m = 0; m < magic_words_.size(); ++m) {
    const EntryWord& magic = magic_words_[m];
    const std::vector<std::string> heard = fuzzy_variants(table.at(magic.word), options_.fuzzy);
    std::vector<std::string> unlisted;  // in the table's order
    for (auto variant = heard.rbegin(); variant != heard.rend(); ++variant) {
      // Only a word the recognizer can hear is heard on its own.
      if (listed.count(*variant) != 0 || !pack_.vocabulary().contains(*variant) ||
          pack_.pronounce(*variant) != Pronunciation::kFine) {
        continue;
      }
      listed.insert(*variant);  // reported once
      unlisted.push_back(*variant);
    }
    if (unlisted.empty()) continue;
    if (groups_hold_all) {
      error_at(magic.line, proof::unlisted_variants_text(magic.word, unlisted, groups[m]) +
                               "; the compiler refuses such a package");
      continue;
    }
    std::string extra;
    for (std::size_t k = 0; k < unlisted.size(); ++k) {
      extra += (k == 0 ? "" : k + 1 == unlisted.size() ? " and " : ", ") + unlisted[k];
    }
    warning_at(magic.line, "at fuzzy value " + to_string(options_.fuzzy) + " the recognizer also hears " +
                               extra + ", which the command file does not list as variants of " + magic.word);
  }
}

}  // namespace vrz::lint
