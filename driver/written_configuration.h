// What the configuration asks of the package, as the compiler's self-check
// compares it with the staged command file: each command section's words as
// written (upper-cased, split at spaces like the command words; an extension
// key stands as its extension number) with the line they stand on, and the
// magic words with their lines.
#pragma once

#include <string>
#include <vector>

#include "config/configuration.h"
#include "proof/self_check.h"
#include "vocab/extension_registry.h"
#include "vocab/vocabulary.h"

namespace vrz {

// magic_line_list: the accepted magic words in configuration order.
proof::SelfCheckInput written_configuration(const Configuration& configuration, const Vocabulary& vocabulary,
                                            ExtensionRegistry& extensions,
                                            const std::vector<std::string>& magic_line_list,
                                            const std::vector<std::string>& stabilizer_words);

}  // namespace vrz
