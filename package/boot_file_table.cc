#include "package/boot_file_table.h"

#include <fstream>
#include <string_view>
#include <vector>

#include "common/run_error.h"

namespace vrz {
namespace {

// The whole file; internal error 118 when it cannot be opened or sized.
std::string read_word_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw RunError::internal(InternalError::kWordFileMissing);
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  if (length < 0) throw RunError::internal(InternalError::kWordFileMissing);
  in.seekg(0, std::ios::beg);
  // Room for twice the measured length: a file that outgrows even that while
  // it is read is a defect (internal error 120), never an overrun.
  std::vector<char> buffer(static_cast<std::size_t>(length) * 2);
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto bytes_read = static_cast<std::size_t>(in.gcount());
  if (bytes_read == buffer.size() && in.peek() != std::ifstream::traits_type::eof()) {
    throw RunError::internal(InternalError::kWordFileLength);
  }
  return std::string(buffer.data(), bytes_read);
}

}  // namespace

void read_boot_file_table(const std::string& output_dir, BootFileTable& table) {
  const std::string data = read_word_file(output_dir + "/" + "boot5502.bin");
  const std::string_view rest_of_file(data);
  std::size_t start = 0;
  std::int32_t line_number = 0;
  // A final line without its line feed still counts as a line.
  while (start < rest_of_file.size()) {
    std::size_t end = rest_of_file.find('\n', start);
    if (end == std::string_view::npos) end = rest_of_file.size();
    table[std::string(rest_of_file.substr(start, end - start))] = line_number++;
    start = end + 1;
  }
}

}  // namespace vrz
