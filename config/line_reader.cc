#include "config/line_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>

#include <boost/spirit/include/classic_core.hpp>

#include "common/run_error.h"
#include "config/physical_lines.h"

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

// Index of the last byte that is not white space; 0 when there is none.
std::size_t last_non_white(std::string_view line) {
  std::size_t q = line.size() - 1;
  while (q > 0 && is_white(line[q])) --q;
  return q;
}

// What to do about a malformed continuation mark: end the run with error 4
// (the compiler), or note it and take the line as it stands (the checker).
class ContinuationPolicy {
 public:
  explicit ContinuationPolicy(std::vector<ContinuationFault>* faults) : faults_(faults) {}

  // Returns only when the fault is noted; the joining then stops.
  void fault(ContinuationFault::Kind kind, std::size_t line, std::string_view raw) {
    if (faults_ != nullptr) {
      faults_->push_back({kind, line});
      return;
    }
    const std::string text =
        kind == ContinuationFault::Kind::kMarkNotAtEnd
            ? "Line break with exact two Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende "
              "(Leerzeichen beachten)"
            : "Line break with two >\\<-characters at the end";
    throw RunError::error(ExitStatus::kBadContinuation, text + " in >" + std::string(raw) + "<");
  }

 private:
  std::vector<ContinuationFault>* faults_;
};

// Joins continued physical lines onto work while it ends in a continuation mark.
void join_continuations(PhysicalLines& input, std::string_view raw, std::string& work,
                        ContinuationPolicy& policy) {
  while (!work.empty() && !input.at_end()) {
    std::size_t q = last_non_white(work);
    if (work[q] != '\\') return;
    if (q != work.size() - 1 || q == 0) {
      return policy.fault(ContinuationFault::Kind::kMarkNotAtEnd, input.line_number(), raw);
    }
    if (work[q - 1] != '\\') {
      return policy.fault(ContinuationFault::Kind::kSingleBackslash, input.line_number(), raw);
    }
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

void add_line(std::string_view line, std::size_t, LineList& lines) { lines.emplace_back(line); }
void add_line(std::string_view line, std::size_t, WordListSink& lines) { lines.add(line); }
void add_line(std::string_view line, std::size_t number, NumberedLines& lines) {
  lines.lines.emplace_back(line);
  lines.line_numbers.push_back(number);
}

template <typename Lines>
void store_line(std::string_view line, std::size_t number, Lines& lines) {
  line = trimmed(line);
  if (line.empty()) return;
  add_line(line, number, lines);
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
bool take_plain_lines(PhysicalLines& input, NumberedLines&) { return !input.at_end(); }

template <typename Lines>
void read_physical_lines(PhysicalLines& input, Lines& lines, ContinuationPolicy& policy) {
  while (take_plain_lines(input, lines)) {
    const PhysicalLine line = input.next();
    const std::size_t number = input.line_number();
    if (is_plain_line(line.upper)) {
      add_line(line.upper, number, lines);
      continue;
    }
    if (line.upper.empty() || is_comment_line(line.upper)) continue;
    if (!may_continue(line.upper)) {
      store_line(line.upper, number, lines);
      continue;
    }
    std::string work(line.upper);
    join_continuations(input, line.raw, work, policy);
    store_line(work, number, lines);
  }
}

}  // namespace

std::optional<std::string> read_text_input(const std::string& path, InputFile presence) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    if (presence == InputFile::kOptional) return std::nullopt;
    throw RunError::input_missing(path);
  }
  return read_whole_file(path, in);
}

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

void read_logical_lines(const std::string& path, InputFile presence, LineList& lines) {
  for (std::string& line : lines) to_upper_ascii(line);
  std::optional<std::string> content = read_text_input(path, presence);
  if (!content) return;
  PhysicalLines input(std::move(*content));
  lines.reserve(lines.size() + input.lines_to_reserve());
  ContinuationPolicy end_run_on_fault(nullptr);
  read_physical_lines(input, lines, end_run_on_fault);
}

NumberedLines read_numbered_lines(std::string content, ContinuationFaults faults) {
  NumberedLines lines;
  PhysicalLines input(std::move(content));
  ContinuationPolicy policy(faults == ContinuationFaults::kCollect ? &lines.continuation_faults
                                                                   : nullptr);
  read_physical_lines(input, lines, policy);
  return lines;
}

void read_logical_lines(const std::string& path, InputFile presence, WordList& lines) {
  std::optional<std::string> content = read_text_input(path, presence);
  if (!content) return;
  PhysicalLines input(std::move(*content));
  WordListSink sink(input.upper_text());
  sink.reserve(input.lines_to_reserve());
  ContinuationPolicy end_run_on_fault(nullptr);
  read_physical_lines(input, sink, end_run_on_fault);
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
