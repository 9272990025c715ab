/*
 * Cuts a text held in one string into physical lines at its line feeds. The constructor
 * upper-cases the whole text once and, if it has a backslash, first copies it unchanged, so next()
 * can cut both with the same offsets. Each call moves position_ past the line it returns.
 */
#include "config/physical_lines.h"

#include <algorithm>

namespace vrz {

// A word list has over a million bytes, so the line feeds are counted in
// blocks with a byte-wide counter, a loop the compiler turns into vector
// instructions.
std::size_t count_line_feeds(std::string_view text) {
  constexpr std::size_t kBlock = 255;  // a byte-wide counter cannot overflow
  std::size_t feeds = 0;
  for (std::size_t begin = 0; begin < text.size(); begin += kBlock) {
    const std::size_t end = std::min(text.size(), begin + kBlock);
    std::uint8_t in_block = 0;
    for (std::size_t at = begin; at < end; ++at) in_block = static_cast<std::uint8_t>(in_block + (text[at] == '\n'));
    feeds += in_block;
  }
  return feeds;
}

// Both flags are computed from upper_, so it must stay declared before them.
PhysicalLines::PhysicalLines(std::string content)
    : upper_(std::move(content)),
      has_returns_(upper_.find('\r') != std::string::npos),
      keeps_raw_(upper_.find('\\') != std::string::npos) {
  if (keeps_raw_) raw_ = upper_;
  to_upper_ascii(upper_);
}

std::size_t PhysicalLines::lines_to_reserve() const {
  return std::min(count_line_feeds(upper_) + 1, kMostLinesReserved);
}

PhysicalLine PhysicalLines::next() {
  ++lines_taken_;
  const std::size_t begin = position_;
  const std::size_t feed = upper_.find('\n', begin);
  std::size_t end = feed;
  // For "a\n" the first call returns "a"; the second finds no feed, returns an empty line and sets
  // at_end_.
  if (feed == std::string::npos) {
    end = upper_.size();
    at_end_ = true;
  }
  position_ = at_end_ ? upper_.size() : feed + 1;
  const std::size_t length = end - begin;
  const char* const raw = keeps_raw_ ? raw_.data() : upper_.data();
  PhysicalLine line{{raw + begin, length}, {upper_.data() + begin, length}};
  if (!has_returns_ || line.raw.find('\r') == std::string_view::npos) return line;
  // Each view needs its own buffer, and the next line with a carriage return overwrites both.
  return {without_returns(line.raw, raw_without_returns_),
          without_returns(line.upper, upper_without_returns_)};
}

std::string_view PhysicalLines::without_returns(std::string_view line, std::string& buffer) {
  buffer.assign(line);
  buffer.erase(std::remove(buffer.begin(), buffer.end(), '\r'), buffer.end());
  return buffer;
}

}  // namespace vrz
