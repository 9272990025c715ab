// The network file "boot5501.bin": the recognizer's state network. Each state
// has a triphone and successor states; a state that ends a word carries the
// word's position in the word file. The start record lists the entry states
// of the first sentence node, the final record the states after which a
// sentence may end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/byte_cursor.h"
#include "proof/decode_result.h"

namespace vrz::proof {

struct NetworkState {
  std::uint16_t triphone = 0;
  std::vector<std::uint16_t> successors;
  std::optional<std::uint16_t> word;  // word position, for a state that ends a word
  std::size_t record_word = 0;        // where the record starts in the file
};

struct NetworkFile {
  std::uint16_t following_words = 0;  // header word 0
  std::uint16_t units = 0;            // streams x triphones
  std::uint16_t word_count = 0;       // words in the word file
  std::uint16_t streams = 0;
  std::uint16_t triphones = 0;
  std::uint16_t start_position = 0;
  std::uint16_t final_position = 0;
  std::vector<std::uint16_t> entry_states;
  std::vector<std::uint16_t> final_states;
  std::vector<NetworkState> states;
};

// Decodes the file's words in its byte order. Every count, position and
// state, triphone and word number is checked against what the header and the
// file hold.
Decoded<NetworkFile> decode_network_file(std::string_view bytes, Endian order);

}  // namespace vrz::proof
