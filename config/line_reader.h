// Reads every line-oriented text input (configuration file, word list) into
// logical lines: comments and blank lines dropped, continuation marks joined,
// white space trimmed, ASCII letters upper-cased.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/word_list.h"

namespace vrz {

// The logical lines of a text file, in file order. Every stored line is
// non-empty and neither begins nor ends with white space.
using LineList = std::vector<std::string>;

// Whether a text input must be there.
enum class InputFile {
  kRequired,  // a file that cannot be opened ends the run (status 2)
  kOptional,  // a file that cannot be opened is skipped silently
};

// Appends the logical lines of the file at path to lines. A required file
// that cannot be opened ends the run with a RunError (the not-found line,
// status 2). A malformed continuation mark ends the run with error 4.
void read_logical_lines(const std::string& path, InputFile presence, LineList& lines);
// The same for a word list, which keeps its lines in one buffer.
void read_logical_lines(const std::string& path, InputFile presence, WordList& lines);

// The content of a text file; nothing when it cannot be opened and is
// optional. A required file that cannot be opened ends the run with a
// RunError: the not-found line on standard error, status 2.
std::optional<std::string> read_text_input(const std::string& path, InputFile presence);

// A malformed continuation mark: not at the very end of its line (or alone
// on it), or a single backslash.
struct ContinuationFault {
  enum class Kind { kMarkNotAtEnd, kSingleBackslash };
  Kind kind;
  std::size_t line;  // physical line (from 1) of the mark
};

// The logical lines of a configuration with the physical line (from 1) where
// each begins, for messages that name lines.
struct NumberedLines {
  LineList lines;
  std::vector<std::size_t> line_numbers;
  std::vector<ContinuationFault> continuation_faults;  // only when collected
};

enum class ContinuationFaults {
  kEndRun,   // error 4, as for every text input of the compiler
  kCollect,  // noted, and the line taken as it stands: the checker reports all
};

// The same logical lines as read_logical_lines makes of a file's content.
NumberedLines read_numbered_lines(std::string content, ContinuationFaults faults);

// White space of the text inputs: the space and the bytes 0x09..0x0D.
inline bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Spaces and tabs, then '#', then anything.
bool is_comment_line(std::string_view line);

// Removes leading and trailing white space (space and 0x09..0x0D) in place.
void trim_blank(std::string& line);

// Upper-cases the ASCII letters a..z in place; every other byte stays.
void to_upper_ascii(std::string& text);

// Removes every '_' from the word-list entries that hold one, in place, and
// lists those changed entries in compound (which is emptied first).
void strip_underscores(LineList& compound, WordList& word_list);

}  // namespace vrz
