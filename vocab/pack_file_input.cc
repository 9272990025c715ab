#include "vocab/pack_file_input.h"

#include <filesystem>
#include <iostream>

#include "common/run_error.h"
#include "vocab/pack_text_format.h"

namespace vrz {

void report_pack_file_missing(const std::string& path) {
  throw RunError::input_missing(path);
}

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::ifstream open_pack_file(const std::string& path) {
  // Only a regular file is read: a pipe or a device in the pack (/dev/zero,
  // say) would block the run or never end.
  std::error_code no_status;
  if (!std::filesystem::is_regular_file(path, no_status)) report_pack_file_missing(path);
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) report_pack_file_missing(path);
  return in;
}

void report_pack_format_error(const std::string& path) {
  throw RunError::error(ExitStatus::kMalformedPackFile, "File : \"" + path + " \" not in proper format");
}

std::string decode_pack_line(const std::string& line, std::uint8_t offset, const std::string& path) {
  std::string text;
  for (const std::string& token : split_at_blanks(line)) {
    std::optional<std::int32_t> value = parse_pack_token(token);
    if (!value) report_pack_format_error(path);
    text += decode_pack_token(*value, offset);
  }
  return text;
}

}  // namespace vrz
