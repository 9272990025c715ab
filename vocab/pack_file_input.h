// Reading side of the pack's scrambled word files: opening one (a missing
// file ends the run with exit status 2) and decoding a line into its text
// (a token that is not a decimal integer ends the run with error 16).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace vrz {

// Opens path for reading in binary mode. When it cannot be opened or is not
// a regular file, prints the not-found line on standard error and ends the
// run with exit status 2.
std::ifstream open_pack_file(const std::string& path);

// The not-found line for path on standard error, then the end of the run with
// exit status 2.
[[noreturn]] void report_pack_file_missing(const std::string& path);

// True for a name that stays inside the pack directory when appended to it:
// not empty, not "." or "..", and without '/' or a NUL byte.
bool is_plain_file_name(const std::string& name);

// Error 16 for the file at path.
[[noreturn]] void report_pack_format_error(const std::string& path);

// The text a scrambled line stands for, every token decoded with offset.
std::string decode_pack_line(const std::string& line, std::uint8_t offset, const std::string& path);

}  // namespace vrz
