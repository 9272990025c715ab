// What the configuration asks of the package, as the compiler's self-check
// compares it with the staged command file: each command section's words as
// written (upper-cased, split at spaces like the command words; an extension
// key stands as its extension number) with the line they stand on, and the
// magic words with their lines and the variants asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "proof/self_check.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/vocabulary.h"

namespace vrz {

// The accepted magic words in configuration order, with the variants the
// fuzzy value asks for from the pack's table.
struct WrittenMagicWords {
  const std::vector<std::string>& magic_line_list;
  const MagicWordTable& table;
  std::int32_t fuzzy;
};

proof::SelfCheckInput written_configuration(const Configuration& configuration, const Vocabulary& vocabulary,
                                            ExtensionRegistry& extensions, const WrittenMagicWords& magic,
                                            const std::vector<std::string>& stabilizer_words);

}  // namespace vrz
