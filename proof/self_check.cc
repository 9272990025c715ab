/*
 * Runs a chain of checks over a package read back from its directory and returns at the first that
 * fails, with its kind and a message. The order matters: the decoded values are touched only after
 * unreadable has found the files present and decoded, and the word graph built from them then
 * serves the later checks.
 */
#include "proof/self_check.h"

#include "proof/expected_language.h"
#include "proof/heard_proof.h"
#include "proof/package.h"
#include "proof/unlisted_variants.h"

namespace vrz::proof {
namespace {

// Presence is tested first because the calls after it reach through these members. The word file
// is tested for presence only.
std::optional<std::string> unreadable(const Package& package) {
  if (!package.network || !package.words || !package.commands) {
    return "the package's network, word or command file is missing";
  }
  if (!package.network->ok()) return package.network->error().message();
  if (!package.commands->ok()) return package.commands->error().message();
  return std::nullopt;
}

// A magic word the command file holds as absent is named by its line.
std::string absent_magic_word(const SelfCheckInput& input, std::size_t index) {
  // An index past the written words has no line to quote, so it is named by its number from 1:
  // index 2 with two written words gives "magic word 3".
  if (index >= input.magic_words.size()) return "magic word " + std::to_string(index + 1);
  const WrittenMagicWord& magic = input.magic_words[index];
  return "__MAGIC WORD: (line " + std::to_string(magic.line) + ") " + magic.word;
}

}  // namespace

std::optional<SelfCheckFailure> self_check(const std::string& package_dir,
                                           const SelfCheckInput& input) {
  using Kind = SelfCheckFailure::Kind;
  const Package package = load_heard_files(package_dir);
  if (auto problem = unreadable(package)) {
    return SelfCheckFailure{Kind::kUnreadable, "the package cannot be read back: " + *problem};
  }
  const CommandFile& file = package.commands->value();
  WordGraph graph(package.network->value(), *package.words);
  const ExpectedLanguage expected(file, graph, input.stabilizer_words);
  // Comes before the general misfits, so a package with both is reported by its magic word.
  if (!expected.absent_magic_words().empty()) {
    return SelfCheckFailure{Kind::kMagicWordAbsent,
                            absent_magic_word(input, expected.absent_magic_words().front()) +
                                " would not be heard: the package's word file lacks it"};
  }
  if (!expected.problems().empty()) {
    return SelfCheckFailure{Kind::kCommandFileMisfit,
                            "the command file does not fit the network: " + expected.problems().front()};
  }
  if (auto unmatched = find_unmatched(graph, file, input.commands)) {
    return SelfCheckFailure{Kind::kNotAsWritten, *unmatched};
  }
  if (auto unheard = find_unheard(graph, expected, file)) {
    return SelfCheckFailure{Kind::kNotHeard, "the recognizer would not hear it: " + *unheard};
  }
  if (auto unlisted = find_unlisted_variant(graph, file, input.magic_words, input.commands)) {
    return SelfCheckFailure{Kind::kUnlistedVariant, *unlisted};
  }
  return std::nullopt;
}

}  // namespace vrz::proof
