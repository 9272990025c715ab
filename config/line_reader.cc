#include "config/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>

#include <boost/spirit/include/classic_core.hpp>

#include "driver/diagnostics.h"

namespace vrz {
namespace {

// The whole file in memory. A read that fails part-way (a directory, say)
// ends the input there, as the end of the file would.
std::string read_whole_file(const std::string& path, std::ifstream& in) {
  std::string content;
  std::error_code no_size;
  const std::uintmax_t size = std::filesystem::file_size(path, no_size);
  if (!no_size) content.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    content.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  return content;
}

// True for a line that is stored exactly as it stands: it neither begins
// nor ends with white space, is no comment and cannot continue. Nearly every
// line of a word list is one, so the general steps are skipped for it.
bool is_plain_line(std::string_view line) {
  return !line.empty() && !is_white(line.front()) && line.front() != '#' && !is_white(line.back()) &&
         line.back() != '\\';
}

// The first line feed from at on, or end. The lines of a word list are
// short: their first sixteen bytes are searched eight at a time, which
// spares a library call per line; longer ones go on with memchr.
const char* find_line_feed(const char* at, const char* const end) {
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

// The line feeds in text: a word list has over a million bytes, so they are
// counted in blocks with a byte-wide counter, a loop the compiler turns into
// vector instructions.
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

// One physical line as the file holds it (for messages) and upper-cased (for
// everything else); both without the line feed and without carriage returns.
struct PhysicalLine {
  std::string_view raw;
  std::string_view upper;
};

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

  explicit PhysicalLines(std::string content)
      : upper_(std::move(content)),
        has_returns_(upper_.find('\r') != std::string::npos),
        keeps_raw_(upper_.find('\\') != std::string::npos) {
    if (keeps_raw_) raw_ = upper_;
    to_upper_ascii(upper_);
  }

  bool at_end() const { return at_end_; }
  // The whole content upper-cased; take_upper_text hands it over once the
  // lines have been read.
  std::string_view upper_text() const { return upper_; }
  std::string take_upper_text() { return std::move(upper_); }

  // Room to set aside for the logical lines: one per physical line, but never
  // more than kMostLinesReserved, so that a huge file of blank lines or
  // comments does not claim memory (even unused address space) for lines it
  // does not have. Longer files grow the list as they go.
  std::size_t lines_to_reserve() const {
    const std::size_t feeds = count_line_feeds(upper_);
    return std::min(feeds + 1, kMostLinesReserved);
  }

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
    return true;
  }

  PhysicalLine next() {
    const std::size_t begin = position_;
    const std::size_t feed = upper_.find('\n', begin);
    std::size_t end = feed;
    if (feed == std::string::npos) {
      end = upper_.size();
      at_end_ = true;
    }
    position_ = at_end_ ? upper_.size() : feed + 1;
    const std::size_t length = end - begin;
    const char* const raw = keeps_raw_ ? raw_.data() : upper_.data();
    PhysicalLine line{{raw + begin, length}, {upper_.data() + begin, length}};
    if (!has_returns_ || line.raw.find('\r') == std::string_view::npos) return line;
    return {without_returns(line.raw, raw_without_returns_),
            without_returns(line.upper, upper_without_returns_)};
  }

 private:
  static std::string_view without_returns(std::string_view line, std::string& buffer) {
    buffer.assign(line);
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '\r'), buffer.end());
    return buffer;
  }

  std::string upper_;
  bool has_returns_;
  bool keeps_raw_;
  std::string raw_;  // the content as read, kept when it has a backslash
  std::size_t position_ = 0;
  bool at_end_ = false;
  std::string raw_without_returns_;
  std::string upper_without_returns_;
};

// Index of the last byte that is not white space; 0 when there is none.
std::size_t last_non_white(std::string_view line) {
  std::size_t q = line.size() - 1;
  while (q > 0 && is_white(line[q])) --q;
  return q;
}

[[noreturn]] void continuation_error(const std::string& text, std::string_view raw) {
  report_error(4, text + " in >" + std::string(raw) + "<");
}

// Joins continued physical lines onto work while it ends in a continuation mark.
void join_continuations(PhysicalLines& input, std::string_view raw, std::string& work) {
  while (!work.empty() && !input.at_end()) {
    std::size_t q = last_non_white(work);
    if (work[q] != '\\') return;
    if (q != work.size() - 1 || q == 0) {
      continuation_error(
          "Line break with exact two Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende "
          "(Leerzeichen beachten)",
          raw);
    }
    if (work[q - 1] != '\\') continuation_error("Line break with two >\\<-characters at the end", raw);
    work.resize(work.size() - 2);
    const PhysicalLine next = input.next();
    raw = next.raw;
    work += next.upper;
  }
}

// True when the line may continue: its last byte that is not white space is a
// backslash (the cheap test that spares most lines the joining step).
bool may_continue(std::string_view line) { return line[last_non_white(line)] == '\\'; }

// The line without white space at either end.
std::string_view trimmed(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && is_white(line[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_white(line[begin])) ++begin;
  return line.substr(begin, end - begin);
}

// The lines of a word list, kept as places in the file's upper-cased text,
// which the list then takes over: most lines are stored as they stand, and
// only a line that had to be put together (continuations joined, carriage
// returns removed) is copied, behind the text.
class WordListSink {
 public:
  explicit WordListSink(std::string_view text) : text_(text) {}

  void reserve(std::size_t lines) { spans_.reserve(lines); }

  void add_in_text(std::size_t begin, std::size_t end) { spans_.push_back({begin, end}); }

  void add(std::string_view line) {
    const char* const at = line.data();
    if (std::less_equal<const char*>{}(text_.data(), at) &&
        std::less<const char*>{}(at, text_.data() + text_.size())) {
      const auto begin = static_cast<std::size_t>(at - text_.data());
      spans_.push_back({begin, begin + line.size()});
      return;
    }
    assembled_.push_back(spans_.size());
    spans_.push_back({assembled_text_.size(), assembled_text_.size() + line.size()});
    assembled_text_.append(line);
  }

  WordList finish(std::string text) {
    for (std::size_t index : assembled_) {
      spans_[index].begin += text.size();
      spans_[index].end += text.size();
    }
    text += assembled_text_;
    return WordList(std::move(text), std::move(spans_));
  }

 private:
  std::string_view text_;
  std::vector<WordList::Span> spans_;
  std::vector<std::size_t> assembled_;  // the lines that lie in assembled_text_
  std::string assembled_text_;
};

void add_line(std::string_view line, LineList& lines) { lines.emplace_back(line); }
void add_line(std::string_view line, WordListSink& lines) { lines.add(line); }

template <typename Lines>
void store_line(std::string_view line, Lines& lines) {
  line = trimmed(line);
  if (line.empty()) return;
  add_line(line, lines);
}

// Plain lines of a word list go straight to it; only the others take the
// general steps below.
bool take_plain_lines(PhysicalLines& input, WordListSink& lines) {
  std::size_t begin = 0;
  std::size_t end = 0;
  while (input.take_plain(begin, end)) lines.add_in_text(begin, end);
  return !input.at_end();
}
bool take_plain_lines(PhysicalLines& input, LineList&) { return !input.at_end(); }

template <typename Lines>
void read_physical_lines(PhysicalLines& input, Lines& lines) {
  while (take_plain_lines(input, lines)) {
    const PhysicalLine line = input.next();
    if (is_plain_line(line.upper)) {
      add_line(line.upper, lines);
      continue;
    }
    if (line.upper.empty() || is_comment_line(line.upper)) continue;
    if (!may_continue(line.upper)) {
      store_line(line.upper, lines);
      continue;
    }
    std::string work(line.upper);
    join_continuations(input, line.raw, work);
    store_line(work, lines);
  }
}

// The file's content; nothing when it cannot be opened and is optional. When
// it cannot be opened and is not optional the run ends with the not-found
// line on standard error and exit status 2.
std::optional<std::string> read_text_input(const std::string& path, bool optional) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    if (optional) return std::nullopt;
    std::cerr << "File : \"" << path << " \" not found" << std::endl;
    end_run(2);
  }
  return read_whole_file(path, in);
}

}  // namespace

bool is_comment_line(std::string_view line) {
  // Only a line that begins with a blank, a tab or '#' can match the rule.
  if (line.empty() || (line[0] != ' ' && line[0] != '\t' && line[0] != '#')) return false;
  namespace sp = boost::spirit::classic;
  const std::string text(line);
  return sp::parse(text.c_str(), *(sp::ch_p(' ') | sp::ch_p('\t')) >> sp::ch_p('#') >> *sp::anychar_p)
      .full;
}

void trim_blank(std::string& line) { line = std::string(trimmed(line)); }

void to_upper_ascii(std::string& text) {
  // Without a branch, so that the loop over a whole file vectorises: bit 5
  // is cleared exactly for the bytes 'a' to 'z'.
  for (char& c : text) {
    const bool lower = static_cast<unsigned char>(c - 'a') < 26;
    c = static_cast<char>(c ^ (lower << 5));
  }
}

void read_logical_lines(const std::string& path, bool optional, LineList& lines) {
  for (std::string& line : lines) to_upper_ascii(line);
  std::optional<std::string> content = read_text_input(path, optional);
  if (!content) return;
  PhysicalLines input(std::move(*content));
  lines.reserve(lines.size() + input.lines_to_reserve());
  read_physical_lines(input, lines);
}

void read_logical_lines(const std::string& path, bool optional, WordList& lines) {
  std::optional<std::string> content = read_text_input(path, optional);
  if (!content) return;
  PhysicalLines input(std::move(*content));
  WordListSink sink(input.upper_text());
  sink.reserve(input.lines_to_reserve());
  read_physical_lines(input, sink);
  WordList read = sink.finish(input.take_upper_text());
  if (lines.empty()) {
    lines = std::move(read);
    return;
  }
  for (std::string_view word : read) lines.push_back(word);
}

void strip_underscores(LineList& compound, WordList& word_list) {
  compound.clear();
  for (std::size_t changed : word_list.remove_underscores()) compound.emplace_back(word_list[changed]);
}

}  // namespace vrz
