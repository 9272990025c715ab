#include "vocab/pack_file_input.h"

#include <iostream>

#include "driver/diagnostics.h"
#include "vocab/pack_text_format.h"

namespace vrz {

std::ifstream open_pack_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    std::cerr << "File : \"" << path << " \" not found" << std::endl;
    end_run(2);
  }
  return in;
}

void report_pack_format_error(const std::string& path) {
  report_error(16, "File : \"" + path + " \" not in proper format");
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
