// What the package proof and the configuration checker say alike, so that a
// user meets one wording for one fact in the compiler's messages, the
// inspector's check and lint.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vrz::proof {

// Two or more commands that the recognizer hears as one sentence:
// "\"VOLUME FIVE\" is heard as command 4 and as command 9; the recognizer
// reports command 4". Commands numbered from 1, ascending.
std::string shared_sentence_text(const std::string& sentence, const std::vector<std::size_t>& commands);

// Variants of a magic word heard on their own that no variant group of the
// command file lists, with what the magic word's own group holds instead.
std::string unlisted_variants_text(const std::string& magic_word, const std::vector<std::string>& variants,
                                   const std::vector<std::string>& group);

}  // namespace vrz::proof
