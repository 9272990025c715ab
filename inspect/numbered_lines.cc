/*
 * The outer loop takes one physical line, skips it when empty or a comment, and otherwise lets
 * join_continuations() pull more lines from the same PhysicalLines. Both therefore advance one
 * counter, which is why the start number is saved before any joining. They also share at_end:
 * whichever read reaches the end of the input stops both loops.
 */
#include "inspect/numbered_lines.h"

#include <algorithm>
#include <fstream>

namespace vrz::inspect {
namespace {

class PhysicalLines {
 public:
  explicit PhysicalLines(std::istream& in) : in_(in) {}

  // The next line without its line feed and carriage returns; true when the
  // end of the input has been reached with it.
  bool next(std::string& line) {
    std::getline(in_, line);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    ++number_;
    // Input that ends in a line feed yields one further, empty line here, which the caller drops.
    return !in_.good();
  }
  std::size_t number() const { return number_; }

 private:
  std::istream& in_;
  std::size_t number_ = 0;
};

// Joins continuation lines like the compiler's reader; a malformed mark is
// recorded and ends the joining.
void join_continuations(PhysicalLines& physical, std::string& work, bool& at_end,
                        NumberedLines& result) {
  while (!work.empty() && !at_end) {
    std::size_t q = work.size() - 1;
    while (q > 0 && is_white(work[q])) --q;
    if (work[q] != '\\') return;
    // q is the last non-blank character. A blank after the mark puts q before the end, and a lone
    // backslash gives q == 0; catching that here also keeps work[q - 1] in range.
    if (q != work.size() - 1 || q == 0) {
      result.continuation_errors.emplace_back(
          physical.number(), "the line-continuation mark must be exactly two backslashes at the "
                             "very end of the line (no blank after them)");
      return;
    }
    if (work[q - 1] != '\\') {
      result.continuation_errors.emplace_back(
          physical.number(), "a line that continues must end in two backslashes, not one");
      return;
    }
    work.resize(work.size() - 2);
    std::string raw;
    at_end = physical.next(raw);
    // The loop then looks at the new end of the text, so a chain of marked lines is joined one by
    // one. Joined lines are not tested for being comments.
    work += raw;
  }
}

}  // namespace

std::optional<NumberedLines> read_numbered_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  NumberedLines result;
  PhysicalLines physical(in);
  bool at_end = false;
  std::string raw;
  while (!at_end) {
    at_end = physical.next(raw);
    const std::size_t first_line = physical.number();
    if (raw.empty() || is_comment_line(raw)) continue;
    std::string work = raw;
    join_continuations(physical, work, at_end, result);
    trim_blank(work);
    // Joining and trimming can leave nothing. Skipping before both push_back calls keeps lines and
    // line_numbers the same length.
    if (work.empty()) continue;
    to_upper_ascii(work);
    result.lines.push_back(std::move(work));
    result.line_numbers.push_back(first_line);
  }
  return result;
}

}  // namespace vrz::inspect
