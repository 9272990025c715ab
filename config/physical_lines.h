// The physical lines of a text input (configuration file, word list): the
// file's bytes split at line feeds, upper-cased, carriage returns removed.
// The line reader builds logical lines from them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "config/line_reader.h"

namespace vrz {

// One physical line as the file holds it (for messages) and upper-cased (for
// everything else); both without the line feed and without carriage returns.
struct PhysicalLine {
  std::string_view raw;
  std::string_view upper;
};

// True for a line that is stored exactly as it stands: it neither begins
// nor ends with white space, is no comment and cannot continue. Nearly every
// line of a word list is one, so the general steps are skipped for it.
inline bool is_plain_line(std::string_view line) {
  return !line.empty() && !is_white(line.front()) && line.front() != '#' && !is_white(line.back()) &&
         line.back() != '\\';
}

// The first line feed from at on, or end. The lines of a word list are
// short: their first sixteen bytes are searched eight at a time, which
// spares a library call per line; longer ones go on with memchr.
inline const char* find_line_feed(const char* at, const char* const end) {
  constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
  constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
  for (int chunk = 0; chunk < 2 && end - at >= 8; ++chunk, at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    // A line feed becomes a zero byte; the lowest marked byte is the first
    // zero byte.
    const std::uint64_t flipped = bytes ^ (kLowBits * '\n');
    const std::uint64_t zeros = (flipped - kLowBits) & ~flipped & kTopBits;
    if (zeros != 0) return at + std::countr_zero(zeros) / 8;
  }
  const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
  return feed == nullptr ? end : static_cast<const char*>(feed);
}

// The line feeds in text.
std::size_t count_line_feeds(std::string_view text);

// The physical lines of a file, read one after the other. Reaching the end of
// the data while reading a line (a last line without a line feed, or a read
// after the last line feed) sets the end-of-file state. The whole content is
// upper-cased in one pass, which costs far less than a pass per line of a
// word list with over 100,000 lines. The text as the file holds it is shown
// only in the message about a malformed continuation mark, so a file without
// a backslash keeps no copy of it.
class PhysicalLines {
 public:
  static constexpr std::size_t kMostLinesReserved = std::size_t{1} << 18;

  explicit PhysicalLines(std::string content);

  bool at_end() const { return at_end_; }
  // The whole content upper-cased; take_upper_text hands it over once the
  // lines have been read.
  std::string_view upper_text() const { return upper_; }
  std::string take_upper_text() { return std::move(upper_); }

  // Room to set aside for the logical lines: one per physical line, but never
  // more than kMostLinesReserved, so that a huge file of blank lines or
  // comments does not claim memory (even unused address space) for lines it
  // does not have. Longer files grow the list as they go.
  std::size_t lines_to_reserve() const;

  // Takes the next line when it is plain (see is_plain_line) and holds no
  // carriage return, giving its place in upper_text(); otherwise takes
  // nothing and returns false. The bulk of a word list goes this way.
  bool take_plain(std::size_t& begin, std::size_t& end) {
    if (at_end_) return false;
    const char* const text = upper_.data();
    const char* const feed = find_line_feed(text + position_, text + upper_.size());
    const auto stop = static_cast<std::size_t>(feed - text);
    const std::string_view line(text + position_, stop - position_);
    if (!is_plain_line(line) || (has_returns_ && line.find('\r') != std::string_view::npos)) return false;
    begin = position_;
    end = stop;
    at_end_ = stop == upper_.size();
    position_ = at_end_ ? upper_.size() : stop + 1;
    ++lines_taken_;
    return true;
  }

  PhysicalLine next();
  // The number (from 1) of the line taken last.
  std::size_t line_number() const { return lines_taken_; }

 private:
  static std::string_view without_returns(std::string_view line, std::string& buffer);

  std::string upper_;
  bool has_returns_;
  bool keeps_raw_;
  std::string raw_;  // the content as read, kept when it has a backslash
  std::size_t position_ = 0;
  std::size_t lines_taken_ = 0;
  bool at_end_ = false;
  std::string raw_without_returns_;
  std::string upper_without_returns_;
};

}  // namespace vrz
