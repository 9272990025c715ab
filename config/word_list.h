// A list of many short lines held in one buffer: the word list of a language
// pack has well over 100,000 entries, and a separate string for each would
// cost an allocation per word and several times the memory. A list read from
// a file keeps the file's text and marks where each word lies in it.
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
  // Where a word lies in the list's text: bytes [begin, end).
  struct Span {
    std::size_t begin;
    std::size_t end;
  };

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
  // The words at spans of text, in the order of spans; every span lies
  // within text and no two overlap (remove_underscores rewrites them in place).
  WordList(std::string text, std::vector<Span> spans);

  void push_back(std::string_view word);

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](std::size_t index) const {
    const Span span = spans_[index];
    return std::string_view(text_.data() + span.begin, span.end - span.begin);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Removes every '_' from the words in place; returns the positions of the
  // words that held one, in order.
  std::vector<std::size_t> remove_underscores();

  // Equal words in equal order, however the text is laid out.
  bool operator==(const WordList& other) const;

 private:
  std::string text_;
  std::vector<Span> spans_;
};

}  // namespace vrz
