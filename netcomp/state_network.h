// The recognizer's state network as the expansion builds it: the triphone
// table (each phone with its left and right neighbour), the model states with
// their successors, and the final state list. The network writers and the
// model writer read it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace vrz::netcomp {

inline constexpr std::size_t kTriphoneTableStep = 50;
inline constexpr std::size_t kStateTableStep = 200;
inline constexpr std::size_t kListStep = 5;

// Phone number that stands for no phone: the silence phone and a missing
// context.
inline constexpr std::int32_t kNoPhone = 255;
// Word field of a state that does not end a word.
inline constexpr std::int32_t kNoWordEnd = 0xFFFE;

// Successor entries of all states together. Each state copies the entry
// states of the place its word leads to, so wide places that follow each
// other multiply; the limit makes such a grammar fail instead of exhausting
// memory. No network that the package format can carry comes near it.
inline constexpr std::size_t kMaxSuccessorEntries = std::size_t{1} << 24;

struct Triphone {
  std::int32_t phone;
  std::int32_t left;
  std::int32_t right;
};

// Entry 0 is always the silence unit.
inline constexpr Triphone kSilenceTriphone{kNoPhone, kNoPhone, kNoPhone};

// Triphones numbered from 0 in the order they were first added, with an
// index from the triple to its number so that lookups need no scan.
class TriphoneTable {
 public:
  // Appends the triple unless the table holds it already.
  void add(const Triphone& triphone);
  // Number of the triple; raises "Error: triphone not in the list\n" when
  // the table does not hold it.
  std::int32_t find(const Triphone& triphone) const;

  const std::vector<Triphone>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  void clear();

 private:
  using Key = std::array<std::int32_t, 3>;
  static Key key_of(const Triphone& t) { return {t.phone, t.left, t.right}; }

  std::vector<Triphone> entries_;
  std::map<Key, std::int32_t> numbers_;
};

struct NetState {
  std::int32_t triphone = 0;
  std::int32_t word = kNoWordEnd;  // word position on a word's last phone and on silence
  std::vector<std::int32_t> successors;

  bool ends_word() const { return word != kNoWordEnd; }
};

// Appends values to a list of state numbers, creating it on first use and
// growing it by kListStep entries at least. A list beyond the table size
// limit aborts the step with "Memory Allocation Error".
void append_list(std::vector<std::int32_t>& list, std::span<const std::int32_t> values);
void append_list(std::vector<std::int32_t>& list, std::int32_t value);

}  // namespace vrz::netcomp
