// Reading the builder's source files: whole files as bytes, and the text
// files as numbered lines with blank lines and '#' comments left out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vrz::packbuild {

struct SourceLine {
  std::size_t number;  // counted from 1
  std::string text;    // without its line end (LF or CR LF)
};

// The bytes of a file; PackBuildError when it cannot be read.
std::string read_source_bytes(const std::filesystem::path& file);

// The lines of a text file that hold something other than blanks or a comment.
std::vector<SourceLine> read_source_lines(const std::filesystem::path& file);

// The fields of a line, separated by runs of blanks and tabs.
std::vector<std::string> split_fields(const std::string& text);

// True for a name that can stand for one file inside a directory.
bool is_plain_file_name(const std::string& name);

}  // namespace vrz::packbuild
