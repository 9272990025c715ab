// Reads the list of labelled recordings; see recording_list.h.
#include "listen/recording_list.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace vrz::listen {
namespace {

namespace fs = std::filesystem;

// Problems of a list: the first few kept, the rest counted.
class ProblemLog {
 public:
  explicit ProblemLog(std::string list) : list_(std::move(list)) {}

  void add(std::optional<std::size_t> line, std::string what) {
    // Once the reported list is full only the count grows, so a list of nothing but bad lines
    // cannot fill memory with messages.
    if (problems_.reported.size() < kListProblemsReported) {
      problems_.reported.push_back({list_, line, std::move(what)});
    } else {
      ++problems_.more;
    }
  }
  // Looking at the reported problems is enough, because the count of further ones starts only when
  // these are full.
  bool empty() const { return problems_.reported.empty(); }
  ListProblems take() { return std::move(problems_); }

 private:
  std::string list_;
  ListProblems problems_;
};

std::vector<std::string> upper_case_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    // With no blank left, find_first_of gives npos, which the minimum turns into the end of the
    // text, so the last word needs no special case. Blanks in a row give blank == start and add no
    // empty word.
    const std::size_t blank = std::min(text.find_first_of(" \t", start), text.size());
    if (blank > start) {
      std::string word(text.substr(start, blank - start));
      // The cast to unsigned char is needed because toupper is undefined for negative values,
      // which bytes above 127 have where char is signed.
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      words.push_back(std::move(word));
    }
    start = blank + 1;
  }
  return words;
}

bool blank_or_comment(std::string_view line) {
  // Tabs count as blank here, so a line of tabs alone is skipped before line_fault could report it
  // as naming no file.
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// What is wrong with a line that is neither blank nor a comment, if anything.
std::optional<std::string> line_fault(std::string_view line) {
  // The first fault found is the one reported, so the order of these checks decides the message
  // for a line with several.
  if (line.size() > kLongestListLine) {
    return "is longer than " + std::to_string(kLongestListLine) + " bytes";
  }
  if (line.find('\0') != std::string_view::npos) return std::string("holds a NUL byte");
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    return std::string("has no tab between the file and the words spoken (FILE<TAB>WORDS)");
  }
  if (line.find('\t', tab + 1) != std::string_view::npos) {
    return std::string("has more than one tab (FILE<TAB>WORDS)");
  }
  if (tab == 0) return std::string("names no file before the tab");
  return std::nullopt;
}

std::string resolved(const fs::path& folder, std::string_view file) {
  const fs::path path(file);
  // A list named without a folder has an empty parent path; its relative files then stay as
  // written.
  return path.is_absolute() || folder.empty() ? path.string() : (folder / path).string();
}

}  // namespace

std::string ListProblem::message() const {
  return list + (line ? ":" + std::to_string(*line) : std::string()) + ": " + what;
}

RecordingList parse_recording_list(std::string_view text, const std::string& name,
                                   const fs::path& folder) {
  ProblemLog problems(name);
  std::vector<LabelledRecording> recordings;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a newline ends at the text's size. Moving start past the newline also
    // means that a final newline adds no empty line: for "a\n", start becomes 2, the size, and the
    // loop ends.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before any line is skipped, so the numbers match those an editor shows.
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (blank_or_comment(line)) continue;
    if (const auto fault = line_fault(line)) {
      problems.add(number, *fault);
      continue;
    }
    // Tested before the push, so exactly kMostListedRecordings are accepted. The loop stops at the
    // first one beyond, as each later recording would give the same problem.
    if (recordings.size() == kMostListedRecordings) {
      problems.add(number, "is beyond the " + std::to_string(kMostListedRecordings) +
                               " recordings a list may hold");
      break;
    }
    // line_fault has made sure that there is exactly one tab and a name before it, so this search
    // cannot fail.
    const std::size_t tab = line.find('\t');
    recordings.push_back({resolved(folder, line.substr(0, tab)),
                          upper_case_words(line.substr(tab + 1)), number});
  }
  if (problems.empty() && recordings.empty()) problems.add(std::nullopt, "lists no recording");
  // One problem is enough to withhold all the recordings, including those read correctly.
  if (!problems.empty()) return problems.take();
  return recordings;
}

RecordingList read_recording_list(const std::string& path) {
  ProblemLog problems(path);
  std::error_code error;
  if (fs::is_directory(path, error)) {
    problems.add(std::nullopt, "is a directory, not a list of recordings");
    return problems.take();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.add(std::nullopt, fs::exists(path, error) ? "cannot be opened" : "no such file");
    return problems.take();
  }
  // Read through the stream, so that a pipe is capped as a file is.
  std::string text;
  std::vector<char> block(std::size_t{1} << 16);
  // A last, short block sets the stream's fail state yet still holds bytes, hence the look at
  // gcount. The text can pass the limit by at most one block of 64 KiB before the loop ends, which
  // is how an oversized list is recognised below.
  while (text.size() <= kLargestRecordingList &&
         (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)) {
    text.append(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets the eof and fail bits but not the bad bit, which marks a real read
  // error.
  if (in.bad()) {
    problems.add(std::nullopt, "cannot be read to its end");
    return problems.take();
  }
  if (text.size() > kLargestRecordingList) {
    problems.add(std::nullopt, "is larger than the " + std::to_string(kLargestRecordingList >> 20) +
                                   " MiB a list of recordings may be");
    return problems.take();
  }
  return parse_recording_list(text, path, fs::path(path).parent_path());
}

}  // namespace vrz::listen
