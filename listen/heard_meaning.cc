/*
 * Turns heard words into a meaning in two passes. The first walks the expected language one word
 * at a time and classifies the state reached at the end. The second, for a whole command only,
 * lines the same words up with the command's items to find those spoken for its extension, and
 * combines their values. The reader keeps a reference to the package, which must therefore outlive
 * it.
 */
#include "listen/heard_meaning.h"

#include <algorithm>

#include "config/config_syntax.h"

namespace vrz::listen {

using proof::CommandItem;

namespace {

HeardMeaning nothing() { return {"nothing", {}, {}, proof::SentenceKind::kNone}; }

}  // namespace

std::int64_t combine_spoken_values(const std::vector<std::int64_t>& values) {
  std::int64_t total = 0;
  for (std::int64_t value : values) {
    // The first value has to be added, since multiplying the initial 0 would lose it. For 2, 100,
    // 50, 5 the total runs 2, 200, 250, 255.
    total = (total > 0 && value > total) ? total * value : total + value;
  }
  return total;
}

// expected_ is built from *graph_, so graph_ must stay declared before it in the class.
MeaningReader::MeaningReader(const proof::Package& package)
    : package_(package),
      graph_(std::make_unique<proof::WordGraph>(package.network->value(), *package.words)),
      expected_(std::make_unique<proof::ExpectedLanguage>(package.commands->value(), *graph_,
                                                          stabilizer_word_list())) {}

MeaningReader::~MeaningReader() = default;

HeardMeaning MeaningReader::meaning_of(const std::vector<std::string>& words) {
  proof::ExpectedLanguage::State state = expected_->start();
  for (const std::string& text : words) {
    const std::optional<proof::WordId> word = graph_->find_word(text);
    // One word unknown to the graph makes the whole sentence mean nothing, whatever came before
    // it.
    if (!word) return nothing();
    state = expected_->next(state, *word);
  }
  const proof::SentenceMatch match = expected_->match(state);
  if (words.empty() || match.kind == proof::SentenceKind::kNone) return nothing();
  HeardMeaning meaning{proof::describe(match), {}, {}, match.kind};
  if (match.kind == proof::SentenceKind::kCommand) {
    // Slots count from 0, commands from 1: slot 2 is command 3.
    meaning.command = match.slot + 1;
    meaning.value = extension_value(match.slot, words);
    if (meaning.value) meaning.text += ", value " + std::to_string(*meaning.value);
  }
  return meaning;
}

std::vector<std::string> MeaningReader::magic_words() const {
  std::vector<std::string> texts;
  for (const proof::WordId word : expected_->magic_words()) texts.push_back(graph_->text(word));
  return texts;
}

// Lines the heard words up with the command's items: each word item takes
// one heard word, the first extension the heard words up to the next word
// item's word. Nothing when the command has no extension or a word has no
// value.
std::optional<std::int64_t> MeaningReader::extension_value(
    std::size_t slot, const std::vector<std::string>& words) const {
  const std::optional<std::vector<CommandItem>> items =
      proof::command_items(package_.commands->value(), slot);
  if (!items) return std::nullopt;
  std::size_t next_word = 0;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const CommandItem& item = (*items)[i];
    // Word items are counted, not compared: meaning_of comes here only after the words matched
    // this command.
    if (!item.is_extension) {
      ++next_word;
      continue;
    }
    const proof::ValueTable* table = proof::find_value_table(package_.commands->value(), item.number);
    if (table == nullptr) return std::nullopt;
    // Left empty, stop equals no word, so an extension at the command's end takes all the words
    // that remain.
    std::optional<std::string> stop;
    if (i + 1 < items->size() && !(*items)[i + 1].is_extension) {
      stop = proof::word_text(package_, (*items)[i + 1].number);
    }
    std::vector<std::int64_t> values;
    for (; next_word < words.size() && words[next_word] != stop; ++next_word) {
      const auto entry = std::find_if(table->entries.begin(), table->entries.end(), [&](const auto& e) {
        return proof::word_text(package_, e.boot_number) == words[next_word];
      });
      if (entry == table->entries.end()) return std::nullopt;
      values.push_back(entry->value);
    }
    // Only the first extension is read, and one without words has no value rather than 0.
    return values.empty() ? std::nullopt : std::optional(combine_spoken_values(values));
  }
  return std::nullopt;
}

}  // namespace vrz::listen
