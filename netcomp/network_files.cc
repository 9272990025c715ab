/*
 * Writes the package's word list as text lines and its other network files as 16-bit words. In the
 * state network, successors are state numbers, and a table after the header leads from a number to
 * the position of that state's record. write_network_file works these positions out from lengths
 * before it writes a record, so record_length and put_state_record must agree on a record's size.
 * Positions wrap at 16 bits, while counts go out uncut and fail the write when they do not fit.
 */
#include "netcomp/network_files.h"

#include <cstdio>

#include "netcomp/word_output.h"

namespace vrz::netcomp {
namespace {

// Positions count words from word 1 and, like word 0, are kept in 16 bits.
using Position = std::uint16_t;

// Keeps the low 16 bits of the sum: 65530 advanced by 10 gives 4.
Position advance(Position position, std::size_t words) {
  return static_cast<Position>(position + words);
}

std::size_t record_length(const NetState& state) {
  return 2 + state.successors.size() + (state.ends_word() ? 1 : 0);
}

// Has the form of a record that ends no word, with 0 in the triphone's place, so it takes 2 words
// more than the list has states.
void put_state_list(WordOutput& out, std::span<const std::int32_t> states) {
  out.put(0);
  out.put(static_cast<std::int64_t>(states.size()));
  for (const std::int32_t state : states) out.put(state);
}

void put_state_record(WordOutput& out, const NetState& state) {
  const auto count = static_cast<std::int64_t>(state.successors.size());
  out.put(state.triphone);
  // A count that reaches bit 15 of a word end does not fit the word.
  out.put(state.ends_word() ? kWordEndFlag + count : count);
  for (const std::int32_t successor : state.successors) out.put(successor);
  if (state.ends_word()) out.put(state.word);
}

}  // namespace

bool write_word_list(const std::string& output_dir, const std::vector<std::string>& words) {
  std::FILE* file = std::fopen(package_path(output_dir, kWordFile).c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = true;
  for (const std::string& word : words) {
    if (std::fwrite(word.data(), 1, word.size(), file) != word.size() ||
        std::fputc('\n', file) == EOF) {
      ok = false;
    }
  }
  // The close comes first so that it runs after a failed write too; it can itself report buffered
  // bytes that could not be written.
  return std::fclose(file) == 0 && ok;
}

bool write_network_file(const std::string& output_dir, std::string_view file_name,
                        const NetworkView& network, bool low_byte_first) {
  WordOutput out;
  if (!out.open(package_path(output_dir, file_name), low_byte_first)) return false;
  const std::size_t state_count = network.states.size();
  // Word 1 is position 0, hence the minus 1: with 4 states the start list is at 8 - 1 + 4 = 11,
  // and with two start states the final list follows at 15.
  const Position start_record = advance(Position{0}, kNetworkHeaderWords - 1 + state_count);
  const Position final_record = advance(start_record, 2 + network.start_states.size());
  out.put(0);  // the total, written when it is known
  out.put(network.streams * static_cast<std::int64_t>(network.triphone_count));
  out.put(static_cast<std::int64_t>(state_count));
  out.put(static_cast<std::int64_t>(network.word_count));
  out.put(network.streams);
  out.put(static_cast<std::int64_t>(network.triphone_count));
  out.put(start_record);
  out.put(final_record);
  Position record = advance(final_record, 2 + network.final_states.size());
  for (const NetState& state : network.states) {
    out.put(record);
    record = advance(record, record_length(state));
  }
  put_state_list(out, network.start_states);
  put_state_list(out, network.final_states);
  for (const NetState& state : network.states) put_state_record(out, state);
  // The last record ends at the total of words after word 0.
  out.rewind();
  out.put(record);
  return out.close();
}

bool write_triphone_phones(const std::string& output_dir, std::span<const Triphone> triphones,
                           bool low_byte_first) {
  WordOutput out;
  if (!out.open(package_path(output_dir, kTriphoneFile), low_byte_first)) return false;
  for (const Triphone& triphone : triphones) out.put(triphone.phone);
  return out.close();
}

bool write_switch_file(const std::string& output_dir, const SwitchWords& words, bool low_byte_first) {
  WordOutput out;
  if (!out.open(package_path(output_dir, kSwitchFile), low_byte_first)) return false;
  out.put(static_cast<std::uint16_t>(words.mean_switch));
  out.put(static_cast<std::uint16_t>(words.variance_switch));
  // Not cut like the switches: 70000 does not fit a word and fails the write.
  out.put(words.byte_order);
  return out.close();
}

}  // namespace vrz::netcomp
