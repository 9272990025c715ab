// The word network built from the start rule: numbered sentence nodes joined
// by arcs that each carry one word, and the table of every word that occurs.
//
// Numbering: sentence node number = table position + 1, arc number = table
// position + 1, word number = word-table position + 2. Word number 1 stands
// for the empty name and is never carried by an arc; 0 is given to no word.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vrz::netcomp {

inline constexpr std::size_t kWordTableStep = 20;
inline constexpr std::size_t kSentenceNodeStep = 20;
inline constexpr std::size_t kArcTableStep = 20;

// Longest name (and word-table entry) in characters.
inline constexpr std::size_t kMaxNameLength = 31;

inline constexpr const char* kSilenceWord = "_SIL";

// Whether the word "_SIL" heads the word table and a silence state loops at
// every place of the state network.
enum class SilenceWord { kLeftOut, kAdded };

struct SentenceNode {
  std::int32_t key = -1;        // grammar node beginning this place; -1 the sentence end
  std::int32_t first_arc = 0;   // number of the first arc leaving it; 0 none
  std::int32_t final = 0;       // 1 when the sentence may end here
  std::int32_t mark = 0;        // visit mark of the network expansion
  std::vector<std::int32_t> entry_states;  // filled by the network expansion
};

struct WordArc {
  std::int32_t from;      // sentence-node number
  std::int32_t to;        // sentence-node number
  std::int32_t word;      // word number, 2 or more
  std::int32_t next_arc;  // next arc leaving the same sentence node; 0 ends the list
};

struct WordNetwork {
  std::vector<std::string> words;
  std::map<std::string, std::int32_t, std::less<>> word_positions;  // word -> table position
  std::vector<SentenceNode> sentence_nodes;
  std::vector<WordArc> arcs;

  // Table position of word, or -1 when the table does not hold it.
  std::int32_t find_word(std::string_view word) const;
  // Adds word unless the table holds it already.
  void add_word(const std::string& word);
  void clear();
};

}  // namespace vrz::netcomp
