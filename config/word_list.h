// A list of many short lines held back to back in one buffer: the word list
// of a language pack has well over 100,000 entries, and a separate string for
// each would cost an allocation per word and several times the memory.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vrz {

class WordList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const WordList* list, std::size_t at) : list_(list), at_(at) {}
    std::string_view operator*() const { return (*list_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const WordList* list_ = nullptr;
    std::size_t at_ = 0;
  };

  WordList() = default;
  WordList(std::initializer_list<std::string_view> words);

  void push_back(std::string_view word);
  // Room for this many more words of this many bytes in all.
  void reserve(std::size_t words, std::size_t bytes);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_.data() + begin, ends_[index] - begin);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Removes every '_' from the words in place; returns the positions of the
  // words that held one, in order.
  std::vector<std::size_t> remove_underscores();

  // Every word as a string of its own, for callers that keep strings.
  std::vector<std::string> to_strings() const;

  bool operator==(const WordList& other) const = default;

 private:
  std::string text_;               // the words back to back, no separators
  std::vector<std::size_t> ends_;  // end of each word in text_
};

}  // namespace vrz
