/*
 * Loads source files whole and cuts text into numbered lines and fields. read_source_lines builds
 * on read_source_bytes, so both report an unreadable file in the same way, and its lines are what
 * split_fields is meant to take apart.
 */
#include "tools/packbuild/source_text.h"

#include <fstream>
#include <iterator>

#include <boost/tokenizer.hpp>

#include "tools/packbuild/pack_build_error.h"

namespace vrz::packbuild {
namespace {

bool is_blank_or_comment(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos || text[first] == '#';
}

}  // namespace

std::string read_source_bytes(const std::filesystem::path& file) {
  std::error_code error;
  // With the error argument a missing file gives false instead of a filesystem exception, so the
  // caller gets a PackBuildError.
  if (!std::filesystem::is_regular_file(file, error)) {
    throw PackBuildError(file.string(), 0, "not found or not a regular file");
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) throw PackBuildError(file.string(), 0, "cannot be read");
  return bytes;
}

std::vector<SourceLine> read_source_lines(const std::filesystem::path& file) {
  const std::string bytes = read_source_bytes(file);
  std::vector<SourceLine> lines;
  std::size_t number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Counted before the filter, so a line after two comment lines is still number 3 and messages
    // match the file.
    ++number;
    if (!is_blank_or_comment(text)) lines.push_back({number, std::move(text)});
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> split_fields(const std::string& text) {
  using Tokenizer = boost::tokenizer<boost::char_separator<char>>;
  // char_separator drops empty tokens by default, so repeated or leading blanks yield no empty
  // fields.
  const boost::char_separator<char> blanks(" \t");
  Tokenizer fields(text, blanks);
  return std::vector<std::string>(fields.begin(), fields.end());
}

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace vrz::packbuild
