// Writers for the package files the inspector reads, for tests: the network
// file from a list of states, a state network built from sentences the way
// the compiler expands a word network, the command and settings file from its
// sections, and a small consistent acoustic model. They use the layout
// constants of inspect/package_format.h, like the readers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "proof/word_reader.h"

namespace vrz::proof::test_files {

struct TestState {
  std::uint16_t triphone = 0;
  std::vector<std::uint16_t> successors;
  std::optional<std::uint16_t> word;  // word position for a state that ends a word
};

struct TestNetwork {
  std::uint16_t streams = 1;
  std::uint16_t triphones = 1;
  std::uint16_t word_count = 0;
  std::vector<std::uint16_t> entry_states;
  std::vector<std::uint16_t> final_states;
  std::vector<TestState> states;
};

std::vector<std::uint16_t> encode_network(const TestNetwork& network);
std::string to_bytes(const std::vector<std::uint16_t>& words,
                     Endian order = Endian::kLittle);

// The state network of a grammar that accepts exactly the given sentences
// (words of the word file, which starts with "_SIL"): a tree of sentence
// nodes whose sentences all end in one end node, expanded like the compiler
// does: every word a chain of phone states (last phone first), a self-looping
// silence state at every sentence node. A sentence that is the beginning of
// another must come after it.
TestNetwork network_for_sentences(const std::vector<std::string>& words,
                                  const std::vector<std::vector<std::string>>& sentences,
                                  std::uint16_t phones_per_word = 2);

struct TestCommandFile {
  bool training = false;
  std::vector<std::uint16_t> magic_words;
  std::vector<std::vector<std::uint16_t>> variant_groups;
  // Command slots from slot 0; numbers from 256 are extension IDs.
  std::vector<std::vector<std::uint16_t>> slots;
  struct Values {
    std::uint16_t extension_id;
    std::vector<std::pair<std::uint16_t, std::int16_t>> entries;  // boot number, value
  };
  std::vector<Values> value_tables;
  std::array<std::int16_t, 9> settings{-12, 4, 0, 1, 1, 6, 1, 3, 2};  // the defaults
  std::int16_t fuzzy = 3;
};

// The slots as the command file stores them: a slot with an extension as
// 0xFFFF words and an extension record.
std::vector<std::uint16_t> encode_command_file(const TestCommandFile& file);

struct TestPackage {
  std::vector<std::string> words;  // the word file
  TestNetwork network;
  TestCommandFile commands;
  bool with_model = true;
  // Words of each mean and variance vector: 13, with three streams, is the
  // shape of an imported model.
  std::uint16_t vector_words = 4;
};

// Writes the network, word, triphone, switch and command files, and a small
// acoustic model that fits the network's triphones.
void write_test_package(const std::filesystem::path& dir, const TestPackage& package);

void write_words(const std::filesystem::path& path, const std::vector<std::uint16_t>& words,
                 Endian order = Endian::kLittle);

// A small package like the compiler makes for a home configuration: magic
// word COMPUTER with three variants, the stabilizer words, commands LIGHT ON,
// LIGHT OFF, MUSIC and VOLUME NUMBER (NUMBER is extension 256 with the words
// ZERO, ONE, TWO and TWENTY), with the shortened forms that state detection
// and the stabilizer add.
TestPackage everyday_package();
// The sentences its network accepts.
std::vector<std::vector<std::string>> everyday_sentences();

// The position of a word in the word file.
std::uint16_t boot_number(const std::vector<std::string>& words, const std::string& word);

}  // namespace vrz::proof::test_files
