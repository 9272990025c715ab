#include "config/word_list.h"

#include <algorithm>
#include <cstring>

namespace vrz {

WordList::WordList(std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) push_back(word);
}

WordList::WordList(std::string text, std::vector<Span> spans)
    : text_(std::move(text)), spans_(std::move(spans)) {}

void WordList::push_back(std::string_view word) {
  const std::size_t begin = text_.size();
  text_.append(word);
  spans_.push_back({begin, text_.size()});
}

std::vector<std::size_t> WordList::remove_underscores() {
  std::vector<std::size_t> changed;
  // Most word lists have no underscore at all: one scan settles it.
  if (std::memchr(text_.data(), '_', text_.size()) == nullptr) return changed;
  // A word only gets shorter, so it is rewritten where it stands.
  for (std::size_t index = 0; index < spans_.size(); ++index) {
    Span& span = spans_[index];
    char* const begin = text_.data() + span.begin;
    char* const end = text_.data() + span.end;
    char* const kept_end = std::remove(begin, end, '_');
    if (kept_end == end) continue;
    span.end = span.begin + static_cast<std::size_t>(kept_end - begin);
    changed.push_back(index);
  }
  return changed;
}

bool WordList::operator==(const WordList& other) const {
  return std::equal(begin(), end(), other.begin(), other.end());
}

}  // namespace vrz
