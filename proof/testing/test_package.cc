/*
 * Builds package files in memory as 16-bit words and writes them out for tests. Sentences become a
 * tree of nodes, Expander turns the tree into a state network, and encode_network lays that out as
 * words; encode_command_file does the same for the command file. write_test_package puts all files
 * into one directory. The files refer to each other by word position and triphone number, so the
 * word list, the network and the commands of a package must be made from the same words.
 */
#include "proof/testing/test_package.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "proof/package_format.h"

namespace vrz::proof::test_files {
namespace {

// Keeps the low 16 bits, so counts and positions of test data must stay below 65536 to survive.
std::uint16_t u16(std::size_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace

std::vector<std::uint16_t> encode_network(const TestNetwork& network) {
  const std::size_t states = network.states.size();
  // Positions in this file count from the word after word 0, so each is one less than the index in
  // this vector. With two states, one entry and one final state, the entry list starts at index 10
  // and is given as 9, the final list at index 13 and is given as 12.
  std::vector<std::uint16_t> words{0, u16(network.streams * network.triphones), u16(states),
                                   network.word_count, network.streams, network.triphones,
                                   u16(states + 7), u16(states + 9 + network.entry_states.size())};
  std::size_t position = states + 9 + network.entry_states.size() + 2 + network.final_states.size();
  for (const TestState& state : network.states) {
    words.push_back(u16(position));
    // A state record is the triphone, the successor count, the successors and, for a word end, the
    // word. This sum must match what the last loop writes, or every later position is off.
    position += 2 + state.successors.size() + (state.word ? 1 : 0);
  }
  // Entry list before final list, as the header positions above assume. Each has the shape of a
  // state record: one word, here 0, then a count and the state numbers.
  for (const auto* list : {&network.entry_states, &network.final_states}) {
    words.push_back(0);
    words.push_back(u16(list->size()));
    words.insert(words.end(), list->begin(), list->end());
  }
  for (const TestState& state : network.states) {
    words.push_back(state.triphone);
    // The count shares its word with the word-end marker, so it must stay below 0x8000. Two
    // successors on a state that ends a word give 0x8002.
    words.push_back(u16(state.successors.size() | (state.word ? kWordEndBit : 0)));
    words.insert(words.end(), state.successors.begin(), state.successors.end());
    if (state.word) words.push_back(*state.word);
  }
  // The length is known only now; it does not count word 0 itself.
  words[0] = u16(words.size() - 1);
  return words;
}

std::string to_bytes(const std::vector<std::uint16_t>& words, Endian order) {
  std::string bytes;
  for (std::uint16_t word : words) {
    const char low = static_cast<char>(word & 0xFF), high = static_cast<char>(word >> 8);
    bytes += order == Endian::kLittle ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// A word listed twice gives its first position; a word not listed throws.
std::uint16_t boot_number(const std::vector<std::string>& words, const std::string& word) {
  auto found = std::find(words.begin(), words.end(), word);
  if (found == words.end()) throw std::invalid_argument("no word " + word);
  return u16(found - words.begin());
}

namespace {

// One point between words in the sentence tree. The entries are the states through which the node
// is entered; they stay empty until Expander::build has run for it.
struct SentenceNode {
  std::vector<std::pair<std::uint16_t, std::size_t>> arcs;  // word position, target node
  bool final = false;
  bool built = false;
  std::vector<std::uint16_t> entries;
};

// Appends the states of the sentence nodes to the network, depth first. It holds references to
// both, so they must outlive it, and the node list must not grow while build walks through it.
class Expander {
 public:
  Expander(TestNetwork& network, std::vector<SentenceNode>& nodes, std::uint16_t phones)
      : network_(network), nodes_(nodes), phones_(phones) {}

  void build(std::size_t s) {
    // The end node is the target of many arcs; without this flag its silence state would be added
    // again for each of them.
    if (nodes_[s].built) return;
    nodes_[s].built = true;
    for (const auto& [word, target] : nodes_[s].arcs) {
      // The target comes first because the word's last phone takes the target's entries as
      // successors, and they must be complete by then.
      build(target);
      std::uint16_t made = 0;
      // Runs from the last phone to the first, so that each state can name the one added just
      // before it as its successor. After the loop, made is the word's first phone.
      for (std::uint16_t phone = phones_; phone-- > 0;) {
        TestState state;
        // Triphone 0 is left to silence, so words count from position 1. With two phones, word 3
        // gets triphones 5 and 6.
        state.triphone = u16(1 + (word - 1) * phones_ + phone);
        if (phone + 1 == phones_) {
          state.word = word;
          state.successors = nodes_[target].entries;
        } else {
          state.successors = {made};
        }
        made = add(state);
        // The last phone is itself final, so a sentence may end without any silence after it.
        if (phone + 1 == phones_ && nodes_[target].final) network_.final_states.push_back(made);
      }
      nodes_[s].entries.push_back(made);
    }
    // Made after the arcs, so its successors hold the first phone of every word that can follow.
    // Its own number is the current state count, taken before it is added, which gives the
    // self-loop.
    TestState silence{0, nodes_[s].entries, std::uint16_t{0}};
    const std::uint16_t self = u16(network_.states.size());
    silence.successors.push_back(self);
    add(silence);
    // Added to the entries as well, so the word before can pass through silence or go straight to
    // the next word.
    nodes_[s].entries.push_back(self);
    if (nodes_[s].final) network_.final_states.push_back(self);
  }

 private:
  std::uint16_t add(const TestState& state) {
    network_.states.push_back(state);
    return u16(network_.states.size() - 1);
  }

  TestNetwork& network_;
  std::vector<SentenceNode>& nodes_;
  std::uint16_t phones_;
};

}  // namespace

TestNetwork network_for_sentences(const std::vector<std::string>& words,
                                  const std::vector<std::vector<std::string>>& sentences,
                                  std::uint16_t phones_per_word) {
  // Node 0 starts every sentence, node 1 ends every sentence; the others
  // stand for the words heard so far.
  std::vector<SentenceNode> nodes(2);
  nodes[1].final = true;
  // Maps a node and a word to the node reached, so sentences with the same beginning share their
  // states.
  std::map<std::pair<std::size_t, std::uint16_t>, std::size_t> children;
  for (const auto& sentence : sentences) {
    std::size_t node = 0;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
      const std::uint16_t word = boot_number(words, sentence[i]);
      const bool last = i + 1 == sentence.size();
      auto child = children.find({node, word});
      std::size_t next = 0;
      if (child != children.end()) {
        next = child->second;
      } else if (last) {
        next = 1;
      } else {
        // Nodes are addressed by index, since growing the vector may move them.
        next = nodes.size();
        nodes.emplace_back();
      }
      if (child == children.end()) {
        nodes[node].arcs.emplace_back(word, next);
        children[{node, word}] = next;
      }
      // Handles a sentence that begins an earlier one: LIGHT after LIGHT ON finds its node already
      // there and only marks it final.
      if (last && next != 1) nodes[next].final = true;
      // In the reverse order LIGHT already leads to the shared end node, and an arc from there
      // would let every other sentence continue too.
      if (!last && next == 1) throw std::invalid_argument("a sentence continues a shorter one");
      node = next;
    }
  }
  TestNetwork network;
  // One for silence plus the phones of each word but the first: 17 words of two phones give 33,
  // and the highest number build hands out is 32.
  network.triphones = u16(1 + (words.size() - 1) * phones_per_word);
  network.word_count = u16(words.size());
  Expander(network, nodes, phones_per_word).build(0);
  network.entry_states = nodes[0].entries;
  return network;
}

std::vector<std::uint16_t> encode_command_file(const TestCommandFile& file) {
  std::vector<std::uint16_t> words(kCommandHeader.begin(), kCommandHeader.end());
  words[kCommandHeaderTraining] = file.training ? 1 : 0;
  words[kCommandHeaderMagicCount] = u16(file.magic_words.size());
  words.insert(words.end(), file.magic_words.begin(), file.magic_words.end());
  // The number of groups is not written, only the size of each.
  for (const auto& group : file.variant_groups) {
    words.push_back(u16(group.size()));
    words.insert(words.end(), group.begin(), group.end());
  }
  std::vector<std::vector<std::uint16_t>> records;
  // Writes all 40 slots; those the test leaves out get a count of 0, and any beyond the 40 are not
  // written.
  for (std::size_t slot = 0; slot < kCommandSlots; ++slot) {
    const std::vector<std::uint16_t> entries =
        slot < file.slots.size() ? file.slots[slot] : std::vector<std::uint16_t>{};
    words.push_back(u16(entries.size()));
    auto id = std::find_if(entries.begin(), entries.end(),
                           [](std::uint16_t n) { return n >= kFirstExtensionId; });
    if (id == entries.end()) {
      words.insert(words.end(), entries.begin(), entries.end());
      continue;
    }
    // The slot keeps its true count, but all its words become 0xFFFF, the plain ones too; the real
    // numbers go into the record. VOLUME (12) with 256 in slot 3 gives 2, 0xFFFF, 0xFFFF here and
    // the record 3, 256, 1, 12, 256 and three times 0xFFFF.
    words.insert(words.end(), entries.size(), kUnusedEntry);
    std::vector<std::uint16_t> record{u16(slot), *id, u16(id - entries.begin())};
    for (std::size_t j = 0; j < kExtensionRecordEntries; ++j) {
      record.push_back(j < entries.size() ? entries[j] : kUnusedEntry);
    }
    records.push_back(record);
  }
  // The records were held back until now because they follow the last slot.
  words.push_back(u16(records.size()));
  for (const auto& record : records) words.insert(words.end(), record.begin(), record.end());
  words.push_back(u16(file.value_tables.size()));
  for (const auto& table : file.value_tables) {
    words.push_back(table.extension_id);
    words.push_back(u16(table.entries.size()));
    // All boot numbers come first, then all values in the same order, not in pairs.
    for (const auto& entry : table.entries) words.push_back(entry.first);
    for (const auto& entry : table.entries) words.push_back(static_cast<std::uint16_t>(entry.second));
  }
  // Negative codes are stored in two's complement: -12 becomes 0xFFF4.
  for (std::int16_t code : file.settings) words.push_back(static_cast<std::uint16_t>(code));
  words.push_back(static_cast<std::uint16_t>(file.fuzzy));
  return words;
}

void write_words(const std::filesystem::path& path, const std::vector<std::uint16_t>& words,
                 Endian order) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = to_bytes(words, order);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// One HMM of three emitting states shared by every unit; three one-Gaussian
// mixtures over three mean and variance vectors of four words.
void write_model(const std::filesystem::path& dir, const TestNetwork& network,
                 std::uint16_t vector_words) {
  constexpr std::uint16_t kHmmSize = 4, kMixtures = 3;
  const std::size_t units = std::size_t{network.streams} * network.triphones;
  std::vector<std::uint16_t> unit_file{0};
  // As in the network file, positions count from the word after word 0. Each record names HMM 0
  // and then mixtures 0, 1 and 2.
  for (std::size_t u = 0; u < units; ++u) unit_file.push_back(u16(units + u * kHmmSize));
  for (std::size_t u = 0; u < units; ++u) unit_file.insert(unit_file.end(), {0, 0, 1, 2});
  unit_file[0] = u16(unit_file.size() - 1);
  std::vector<std::uint16_t> hmm{16, kHmmSize};
  hmm.insert(hmm.end(), 15, 1);
  // The offsets 0, 4 and 8 point at the four-word mixtures written below, again counted after the
  // leading word, which gives their total of 12.
  std::vector<std::uint16_t> offsets{kMixtures, 0, 4, 8}, mixtures{12};
  std::vector<std::uint16_t> means{kMixtures}, variances{kMixtures}, constants{kMixtures};
  for (std::uint16_t m = 0; m < kMixtures; ++m) {
    mixtures.insert(mixtures.end(), {1, 100, m, m});
    for (std::uint16_t i = 0; i < vector_words; ++i) {
      means.push_back(u16(m * 10 + i));
      variances.push_back(u16(200 + i));
    }
    constants.push_back(u16(50 + m));
  }
  write_words(dir / kUnitFile, unit_file);
  write_words(dir / kHmmFile, hmm);
  write_words(dir / kMixtureOffsetFile, offsets);
  write_words(dir / kMixtureFile, mixtures);
  write_words(dir / kMeanFile, means);
  write_words(dir / kVarianceFile, variances);
  write_words(dir / kVarianceConstantFile, constants);
  write_words(dir / kStaticWidthFile, {2});
}

}  // namespace

void write_test_package(const std::filesystem::path& dir, const TestPackage& package) {
  std::filesystem::create_directories(dir);
  write_words(dir / kNetworkFile, encode_network(package.network));
  std::ofstream word_file(dir / kWordFile, std::ios::binary | std::ios::trunc);
  for (const std::string& word : package.words) word_file << word << "\n";
  word_file.close();
  std::vector<std::uint16_t> phones{kSilencePhone};
  // The remainder keeps these phones below 40, so none can equal the silence phone 255.
  for (std::size_t t = 1; t < package.network.triphones; ++t) phones.push_back(u16(t % 40));
  write_words(dir / kTriphoneFile, phones);
  // The last switch says low byte first, which is the order write_words uses by default; the two
  // must agree.
  write_words(dir / kSwitchFile, {0, 0, 1});
  write_words(dir / kCommandFile, encode_command_file(package.commands));
  if (package.with_model) write_model(dir, package.network, package.vector_words);
}

std::vector<std::vector<std::string>> everyday_sentences() {
  std::vector<std::vector<std::string>> sentences = {
      {"COMPUTER"}, {"COMPUTING"}, {"COMPUTED"}, {"COMPUTE"},
      {"MIRANDOL"}, {"PARLOVERSUM"}, {"UNTERHALTUNG"},
      {"LIGHT", "ON"}, {"LIGHT", "OFF"}, {"MUSIC"},
      {"VOLUME", "TWENTY", "ONE"}, {"VOLUME", "TWENTY", "TWO"}};
  for (const char* number : {"ZERO", "ONE", "TWO", "TWENTY"}) sentences.push_back({"VOLUME", number});
  for (const char* stabilizer : {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}) {
    sentences.push_back({"LIGHT", stabilizer});
    sentences.push_back({"VOLUME", stabilizer});
  }
  // LIGHT alone has to come after the longer sentences that begin with it, or
  // network_for_sentences throws. For the same reason VOLUME TWENTY is added after VOLUME TWENTY
  // ONE.
  sentences.push_back({"LIGHT"});
  return sentences;
}

TestPackage everyday_package() {
  TestPackage package;
  package.words = {"_SIL",     "COMPUTER",    "COMPUTE",      "COMPUTED", "COMPUTING",
                   "MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG", "LIGHT",    "ON",
                   "OFF",      "MUSIC",       "VOLUME",       "ZERO",     "ONE",
                   "TWO",      "TWENTY"};
  package.network = network_for_sentences(package.words, everyday_sentences());
  // Looks positions up in the finished word list, so a change of its order carries over to the
  // commands, and a misspelt word throws.
  const auto b = [&](const char* word) { return boot_number(package.words, word); };
  package.commands.magic_words = {b("COMPUTER")};
  package.commands.variant_groups = {{b("COMPUTING"), b("COMPUTED"), b("COMPUTE")}};
  package.commands.slots = {{b("LIGHT"), b("ON")}, {b("LIGHT"), b("OFF")}, {b("MUSIC")},
                            {b("VOLUME"), 256}};
  package.commands.value_tables = {
      {256, {{b("ZERO"), 0}, {b("ONE"), 1}, {b("TWO"), 2}, {b("TWENTY"), 20}}}};
  return package;
}

}  // namespace vrz::proof::test_files
