// The network files of the package: the word list "/boot5502.bin", the
// state network "/boot5501.bin", the phone of each triphone "/boot5503.bin"
// and the conversion switches "/boot5516.bin". Each writer writes every
// value even after one failed and reports whether all went in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/package_layout.h"
#include "netcomp/state_network.h"

namespace vrz::netcomp {

// The three words of the switch file: the mean and the variance
// normalisation switch (cut to 16 bits) and the byte-order flag. The device
// reads 0 as off and any other number as on.
struct SwitchWords {
  int mean_switch = 0;
  int variance_switch = 0;
  int byte_order = 0;
};

// Network file layout: eight header words, then one record position per
// state; a successor count with this bit ends a word.
inline constexpr std::int64_t kNetworkHeaderWords = 8;
inline constexpr std::int64_t kWordEndFlag = 0x8000;

// What the network file describes.
struct NetworkView {
  std::int64_t streams = 0;
  std::size_t word_count = 0;
  std::size_t triphone_count = 0;
  std::span<const NetState> states;
  std::span<const std::int32_t> start_states;  // entry states of sentence node 1
  std::span<const std::int32_t> final_states;
};

// Each returns true when the file was written whole.
bool write_word_list(const std::string& output_dir, const std::vector<std::string>& words);
bool write_network_file(const std::string& output_dir, std::string_view file_name,
                        const NetworkView& network, bool low_byte_first);
bool write_triphone_phones(const std::string& output_dir, std::span<const Triphone> triphones,
                           bool low_byte_first);
bool write_switch_file(const std::string& output_dir, const SwitchWords& words, bool low_byte_first);

}  // namespace vrz::netcomp
