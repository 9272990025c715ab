// The compiler's proof of a staged package before it is published: read back
// as the recognizer reads it, the package must hear every magic word and kept
// variant on its own and every command of its command file as a whole
// sentence, its command file must hold every command of the configuration
// as the user wrote it, and up to the fuzzy value of five it must list every
// variant the recognizer hears on its own. A package that fails would be
// reported as a success while the device ignores a command or a variant.
// Tested by heard_proof_test.cc.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "proof/configuration_match.h"

namespace vrz::proof {

struct SelfCheckInput {
  std::vector<std::string> stabilizer_words;
  std::vector<WrittenMagicWord> magic_words;  // in the order of the magic-word section
  std::vector<WrittenCommand> commands;       // in key order
};

// Why a package would not do what its configuration says: the first failure
// the proof finds, what kind it is and its description for the user.
struct SelfCheckFailure {
  enum class Kind {
    kUnreadable,           // the network, word or command file is missing or does not decode
    kMagicWordAbsent,      // a magic word of the command file is not in the word file
    kCommandFileMisfit,    // the command file names what the network does not have
    kNotAsWritten,         // a command section is not held as the configuration writes it
    kNotHeard,             // the network never hears a word or command of the command file
    kUnlistedVariant,      // a variant heard on its own that no variant group lists
  };
  Kind kind;
  std::string message;
};

// The first failure; nothing when the package holds.
std::optional<SelfCheckFailure> self_check(const std::string& package_dir,
                                           const SelfCheckInput& input);

}  // namespace vrz::proof
