// The variant groups the compiler would write into the command file, and the
// variants heard on their own that none of them lists. Up to the fuzzy value
// of five every variant fits, and one left out is a group that other entry
// words filled first: unless the device knows the word for something else,
// the compiler's self-check refuses the package. Beyond five the groups
// cannot hold them all, which the compiler has always let pass.
#include <set>

#include "config/config_syntax.h"
#include "lint/linter.h"
#include "proof/shared_wording.h"
#include "vocab/magic_word_variants.h"

namespace vrz::lint {

using std::to_string;

// Whether the device, told only of the command file, knows a word heard on
// its own: a stabilizer word, a one-word command or the start of a command,
// where an extension at a command's start stands for the words of its value
// table and for every word the command file names nowhere.
struct Linter::KnownAlone {
  std::set<std::string> words;
  std::set<std::string> named;
  std::set<std::string> first_extension_values;
  bool extension_first = false;

  bool operator()(const std::string& word) const {
    return words.count(word) != 0 ||
           (extension_first && (first_extension_values.count(word) != 0 || named.count(word) == 0));
  }
};

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == words.size() ? " and " : ", ") + words[k];
  }
  return text;
}

}  // namespace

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

Linter::KnownAlone Linter::known_alone(const std::vector<std::vector<std::string>>& groups) {
  KnownAlone known;
  for (const std::string& stabilizer : stabilizer_word_list()) known.words.insert(stabilizer);
  known.named = known.words;
  for (const EntryWord& magic : magic_words_) known.named.insert(magic.word);
  for (const std::vector<std::string>& group : groups) known.named.insert(group.begin(), group.end());
  for (const Command& command : commands_) {
    bool first_extension = true;
    for (std::size_t k = 0; k < command.words.size(); ++k) {
      const std::string& word = command.words[k];
      if (pack_.vocabulary().contains(word)) {
        known.named.insert(word);
        if (k == 0) known.words.insert(word);
        continue;
      }
      if (!pack_.is_extension_key(word) || !first_extension) continue;
      // The command file keeps a value table for the first extension of a command.
      first_extension = false;
      const std::vector<std::string> values = pack_.extension_value_words(word);
      known.named.insert(values.begin(), values.end());
      if (k != 0) continue;
      known.extension_first = true;
      known.first_extension_values.insert(values.begin(), values.end());
    }
  }
  return known;
}

void Linter::check_variant_groups() {
  const MagicWordTable& table = pack_.magic_words();
  std::set<std::string> one_word_commands;
  for (const Command& command : commands_) {
    if (command.words.size() == 1) one_word_commands.insert(command.words[0]);
  }
  const std::vector<std::vector<std::string>> groups = variant_groups(one_word_commands);
  std::set<std::string> listed;
  for (std::size_t m = 0; m < magic_words_.size(); ++m) {
    listed.insert(magic_words_[m].word);
    listed.insert(groups[m].begin(), groups[m].end());
  }
  const bool groups_hold_all = options_.fuzzy <= static_cast<std::int32_t>(kVariantGroupSize);
  const KnownAlone known = known_alone(groups);
  for (std::size_t m = 0; m < magic_words_.size(); ++m) {
    const EntryWord& magic = magic_words_[m];
    const std::vector<std::string> heard = fuzzy_variants(table.at(magic.word), options_.fuzzy);
    std::vector<std::string> unlisted;  // in the table's order
    for (auto variant = heard.rbegin(); variant != heard.rend(); ++variant) {
      // Only a word the recognizer can hear is heard on its own.
      if (listed.count(*variant) != 0 || !pack_.vocabulary().contains(*variant) ||
          pack_.pronounce(*variant) != Pronunciation::kFine || (groups_hold_all && known(*variant))) {
        continue;
      }
      listed.insert(*variant);  // reported once
      unlisted.push_back(*variant);
    }
    if (unlisted.empty()) continue;
    if (groups_hold_all) {
      error_at(magic.line, proof::unlisted_variants_text(magic.word, unlisted, groups[m]) +
                               "; the compiler refuses such a package");
    } else {
      warning_at(magic.line, "at fuzzy value " + to_string(options_.fuzzy) + " the recognizer also hears " +
                                 joined(unlisted) + ", which the command file does not list as variants of " +
                                 magic.word);
    }
  }
}

}  // namespace vrz::lint
