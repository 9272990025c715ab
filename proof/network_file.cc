#include "proof/network_file.h"

#include <string>

#include "proof/package_format.h"
#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

using std::to_string;

// Positions count words from word 1 and are stored in 16 bits.
std::uint16_t position_of(std::size_t word) { return static_cast<std::uint16_t>(word - 1); }

void expect_equal(std::size_t word, std::size_t stored, std::size_t expected,
                  const std::string& what) {
  if (stored != expected) {
    WordReader::fail_at(word, what + " is " + to_string(stored) + ", expected " +
                                  to_string(expected));
  }
}

std::vector<std::uint16_t> read_state_list(WordReader& in, std::size_t state_count,
                                           const std::string& record) {
  const std::size_t marker_word = in.position();
  const std::uint16_t marker = in.next(record + " marker");
  expect_equal(marker_word, marker, 0, record + " marker");
  const std::uint16_t count = in.next(record + " count");
  const std::size_t first = in.position();
  std::vector<std::uint16_t> states = in.take(count, record);
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i] >= state_count) {
      WordReader::fail_at(first + i, record + " names state " + to_string(states[i]) +
                                         ", but the network has " + to_string(state_count));
    }
  }
  return states;
}

NetworkState read_state(WordReader& in, const NetworkFile& network, std::size_t number,
                        std::size_t state_count) {
  const std::string name = "state " + to_string(number);
  NetworkState state;
  state.record_word = in.position();
  state.triphone = in.next(name + " triphone");
  if (state.triphone >= network.triphones) {
    WordReader::fail_at(state.record_word, name + " has triphone " + to_string(state.triphone) +
                                               ", but the network has " +
                                               to_string(network.triphones));
  }
  const std::uint16_t count_word = in.next(name + " successor count");
  const std::size_t first = in.position();
  state.successors = in.take(count_word & kSuccessorCountMask, name + " successors");
  for (std::size_t i = 0; i < state.successors.size(); ++i) {
    if (state.successors[i] >= state_count) {
      WordReader::fail_at(first + i, name + " has successor " + to_string(state.successors[i]) +
                                         ", but the network has " + to_string(state_count) +
                                         " states");
    }
  }
  if ((count_word & kWordEndBit) != 0) {
    const std::size_t word_at = in.position();
    state.word = in.next(name + " word position");
    if (*state.word >= network.word_count) {
      WordReader::fail_at(word_at, name + " ends word " + to_string(*state.word) +
                                       ", but the word file has " +
                                       to_string(network.word_count) + " words");
    }
  }
  return state;
}

NetworkFile read_network(const std::vector<std::uint16_t>& words) {
  WordReader in(words);
  NetworkFile network;
  network.following_words = in.next("header word 0 (words that follow)");
  network.units = in.next("header word 1 (streams x triphones)");
  const std::uint16_t state_count = in.next("header word 2 (states)");
  network.word_count = in.next("header word 3 (words)");
  network.streams = in.next("header word 4 (streams)");
  network.triphones = in.next("header word 5 (triphones)");
  network.start_position = in.next("header word 6 (start record position)");
  network.final_position = in.next("header word 7 (final record position)");
  expect_equal(0, network.following_words, (words.size() - 1) & 0xFFFF,
               "header word 0 (words that follow)");
  expect_equal(1, network.units, std::size_t{network.streams} * network.triphones,
               "header word 1 (streams x triphones)");

  const std::vector<std::uint16_t> record_positions =
      in.take(state_count, "state record positions");
  expect_equal(6, network.start_position, position_of(in.position()),
               "header word 6 (start record position)");
  network.entry_states = read_state_list(in, state_count, "start record");
  expect_equal(7, network.final_position, position_of(in.position()),
               "header word 7 (final record position)");
  network.final_states = read_state_list(in, state_count, "final record");

  network.states.reserve(state_count);
  for (std::size_t i = 0; i < state_count; ++i) {
    expect_equal(kNetworkHeaderWords + i, record_positions[i], position_of(in.position()),
                 "record position of state " + to_string(i));
    network.states.push_back(read_state(in, network, i, state_count));
  }
  if (!in.at_end()) {
    in.fail(to_string(in.remaining()) + " words follow the last state record");
  }
  return network;
}

}  // namespace

Decoded<NetworkFile> decode_network_file(const std::vector<std::uint16_t>& words) {
  return decode_words<NetworkFile>(std::string(kNetworkFile), [&] { return read_network(words); });
}

}  // namespace vrz::proof
