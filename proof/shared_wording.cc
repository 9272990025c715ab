/*
 * Builds two user messages from fixed phrases and lists of names; both leave the joints between
 * the names to listing.
 */
#include "proof/shared_wording.h"

namespace vrz::proof {
namespace {

// "A", "A and B", "A, B and C", with the joints given.
std::string listing(const std::vector<std::string>& items, const std::string& joint,
                    const std::string& last_joint) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // A single item gets no joint. With two items the second is already the last, so only
    // last_joint is used; an empty list gives an empty text.
    text += (k == 0 ? "" : k + 1 == items.size() ? last_joint : joint) + items[k];
  }
  return text;
}

}  // namespace

std::string shared_sentence_text(const std::string& sentence, const std::vector<std::size_t>& commands) {
  std::vector<std::string> names;
  for (std::size_t number : commands) names.push_back("command " + std::to_string(number));
  // The command reported is the first in the list, so it is the lowest only if the caller passes
  // the numbers in ascending order.
  return "\"" + sentence + "\" is heard as " + listing(names, ", as ", " and as ") + "; the recognizer reports " +
         (names.empty() ? std::string("none") : names.front());
}

std::string unlisted_variants_text(const std::string& magic_word, const std::vector<std::string>& variants,
                                   const std::vector<std::string>& group) {
  // Keeps noun, verb and pronouns in step; any count other than one takes the plural.
  const bool one = variants.size() == 1;
  return std::string(one ? "the variant " : "the variants ") + listing(variants, ", ", " and ") + " of " +
         magic_word + (one ? " is heard on its own" : " are heard on their own") +
         ", but no variant group of the command file lists " + (one ? "it" : "them") + " (" + magic_word +
         "'s holds " + (group.empty() ? std::string("nothing") : listing(group, ", ", " and ")) +
         "), so the device would not take " + (one ? "it" : "them") + " for the magic word";
}

}  // namespace vrz::proof
