#include "config/word_list.h"

#include <cstring>

namespace vrz {

WordList::WordList(std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) push_back(word);
}

void WordList::push_back(std::string_view word) {
  text_.append(word);
  ends_.push_back(text_.size());
}

void WordList::reserve(std::size_t words, std::size_t bytes) {
  ends_.reserve(ends_.size() + words);
  text_.reserve(text_.size() + bytes);
}

std::vector<std::size_t> WordList::remove_underscores() {
  std::vector<std::size_t> changed;
  // Most word lists have no underscore at all: one scan settles it.
  if (std::memchr(text_.data(), '_', text_.size()) == nullptr) return changed;
  // The words only get shorter, so they are moved forward within text_.
  std::size_t write = 0;
  std::size_t begin = 0;
  for (std::size_t index = 0; index < ends_.size(); ++index) {
    const std::size_t end = ends_[index];
    bool had_underscore = false;
    for (std::size_t read = begin; read < end; ++read) {
      if (text_[read] == '_') {
        had_underscore = true;
      } else {
        text_[write++] = text_[read];
      }
    }
    if (had_underscore) changed.push_back(index);
    begin = end;
    ends_[index] = write;
  }
  text_.resize(write);
  return changed;
}

std::vector<std::string> WordList::to_strings() const {
  std::vector<std::string> strings;
  strings.reserve(size());
  for (std::string_view word : *this) strings.emplace_back(word);
  return strings;
}

}  // namespace vrz
