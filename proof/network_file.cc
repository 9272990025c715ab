/*
 * Decodes the state network in one pass from front to back: header, table of state record
 * positions, start record, final record, then the state records. Stored positions are never used
 * to jump; each is compared with the place the reader has reached, so the parts must follow each
 * other without gaps. The header comes first because its counts are the limits for the state,
 * triphone and word numbers after it. The first fault ends the chain of reads, and in.result
 * returns it in place of the network.
 */
#include "proof/network_file.h"

#include <string>

#include "proof/package_format.h"
#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

using std::to_string;

// Positions count words from word 1 and are stored in 16 bits.
std::uint16_t position_of(std::size_t word) { return static_cast<std::uint16_t>(word - 1); }

// The word argument is where the stored value sits, which the reader has often passed by the time
// the expected value is known.
bool expect_equal(WordReader& in, std::size_t word, std::size_t stored, std::size_t expected,
                  const std::string& what) {
  if (stored == expected) return true;
  return in.fail_at(word, what + " is " + to_string(stored) + ", expected " + to_string(expected));
}

bool read_state_list(WordReader& in, std::size_t state_count, const std::string& record,
                     std::vector<std::uint16_t>& states) {
  // Kept before reading, so that a fault in the marker is reported at the marker itself.
  const std::size_t marker_word = in.position();
  std::uint16_t marker = 0;
  std::uint16_t count = 0;
  if (!in.next(marker, record + " marker") ||
      !expect_equal(in, marker_word, marker, 0, record + " marker") ||
      !in.next(count, record + " count")) {
    return false;
  }
  const std::size_t first = in.position();
  if (!in.take(count, states, record)) return false;
  // The states are not read yet at this point, so the numbers are checked against the header's
  // count. A count of 0 leaves the list empty and passes.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i] >= state_count) {
      return in.fail_at(first + i, record + " names state " + to_string(states[i]) +
                                       ", but the network has " + to_string(state_count));
    }
  }
  return true;
}

bool read_successors(WordReader& in, const std::string& name, std::uint16_t count,
                     std::size_t state_count, NetworkState& state) {
  const std::size_t first = in.position();
  if (!in.take(count, state.successors, name + " successors")) return false;
  // A successor may be a state whose record comes later, so the limit is the header's count and
  // not the number of states read so far.
  for (std::size_t i = 0; i < state.successors.size(); ++i) {
    if (state.successors[i] >= state_count) {
      return in.fail_at(first + i, name + " has successor " + to_string(state.successors[i]) +
                                       ", but the network has " + to_string(state_count) +
                                       " states");
    }
  }
  return true;
}

bool read_state(WordReader& in, const NetworkFile& network, std::size_t number,
                std::size_t state_count, NetworkState& state) {
  const std::string name = "state " + to_string(number);
  state.record_word = in.position();
  if (!in.next(state.triphone, name + " triphone")) return false;
  if (state.triphone >= network.triphones) {
    return in.fail_at(state.record_word, name + " has triphone " + to_string(state.triphone) +
                                             ", but the network has " +
                                             to_string(network.triphones));
  }
  // This word holds two things: the successor count under kSuccessorCountMask, and kWordEndBit,
  // which tells whether a word position follows the successors.
  std::uint16_t count_word = 0;
  if (!in.next(count_word, name + " successor count") ||
      !read_successors(in, name, count_word & kSuccessorCountMask, state_count, state)) {
    return false;
  }
  // Without the bit the record ends here and state.word stays empty. Position 0 is a valid word,
  // so 0 could not stand for "no word".
  if ((count_word & kWordEndBit) == 0) return true;
  const std::size_t word_at = in.position();
  std::uint16_t word = 0;
  if (!in.next(word, name + " word position")) return false;
  state.word = word;
  if (word >= network.word_count) {
    return in.fail_at(word_at, name + " ends word " + to_string(word) + ", but the word file has " +
                                   to_string(network.word_count) + " words");
  }
  return true;
}

// The && chain reads the eight words in file order, and the two checks run once all are there.
// Word 0 keeps only the low 16 bits of the length: with 70000 words following it must be 4464. The
// product is formed in size_t, so one above 65535 fails instead of wrapping to a match.
bool read_header(WordReader& in, NetworkFile& network, std::uint16_t& state_count) {
  return in.next(network.following_words, "header word 0 (words that follow)") &&
         in.next(network.units, "header word 1 (streams x triphones)") &&
         in.next(state_count, "header word 2 (states)") &&
         in.next(network.word_count, "header word 3 (words)") &&
         in.next(network.streams, "header word 4 (streams)") &&
         in.next(network.triphones, "header word 5 (triphones)") &&
         in.next(network.start_position, "header word 6 (start record position)") &&
         in.next(network.final_position, "header word 7 (final record position)") &&
         expect_equal(in, 0, network.following_words, (in.size() - 1) & 0xFFFF,
                      "header word 0 (words that follow)") &&
         expect_equal(in, 1, network.units, std::size_t{network.streams} * network.triphones,
                      "header word 1 (streams x triphones)");
}

bool read_network(WordReader& in, NetworkFile& network) {
  std::uint16_t state_count = 0;
  std::vector<std::uint16_t> record_positions;
  // The order of this chain matters, since position_of(in.position()) is evaluated only when its
  // link is reached. With an 8-word header and 100 states, the start record is at word 108,
  // position 107; if it lists 2 states it takes 4 words, and the final record must be at 111.
  if (!read_header(in, network, state_count) ||
      !in.take(state_count, record_positions, "state record positions") ||
      !expect_equal(in, 6, network.start_position, position_of(in.position()),
                    "header word 6 (start record position)") ||
      !read_state_list(in, state_count, "start record", network.entry_states) ||
      !expect_equal(in, 7, network.final_position, position_of(in.position()),
                    "header word 7 (final record position)") ||
      !read_state_list(in, state_count, "final record", network.final_states)) {
    return false;
  }
  network.states.reserve(state_count);
  for (std::size_t i = 0; i < state_count; ++i) {
    NetworkState state;
    // The table comes right after the header, so the entry for state i is word kNetworkHeaderWords
    // + i.
    if (!expect_equal(in, kNetworkHeaderWords + i, record_positions[i], position_of(in.position()),
                      "record position of state " + to_string(i)) ||
        !read_state(in, network, i, state_count, state)) {
      return false;
    }
    network.states.push_back(std::move(state));
  }
  // The header's total only matches the file's length; this finds words that belong to no record.
  if (!in.at_end()) return in.fail(to_string(in.remaining()) + " words follow the last state record");
  return true;
}

}  // namespace

Decoded<NetworkFile> decode_network_file(std::string_view bytes, Endian order) {
  WordReader in(bytes, order);
  NetworkFile network;
  read_network(in, network);
  return in.result(std::string(kNetworkFile), std::move(network));
}

}  // namespace vrz::proof
