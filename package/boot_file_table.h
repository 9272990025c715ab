// The network's word file read back: each word with its boot number, the
// position of its line in "boot5502.bin".
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vrz {

using BootFileTable = std::map<std::string, std::int32_t>;

// Reads "<output_dir>/boot5502.bin" into table. Internal error 118 when the
// file cannot be opened.
void read_boot_file_table(const std::string& output_dir, BootFileTable& table);

}  // namespace vrz
