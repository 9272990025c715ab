// Reads the binary model definition (mdef): phone names, the triphone table
// and the rows of tied states. The file's context tree only speeds up the
// toolkit's lookups; the importer builds its own index from the entries.
#include <string>

#include "tools/packbuild/source_model.h"
#include "tools/packbuild/source_model_bytes.h"

namespace vrz::packbuild {
namespace {

// Both values are the first four bytes read as little-endian; the second means that the numbers
// after it are big-endian.
constexpr std::uint32_t kMagic = 0x46444D42;  // "BMDF"
constexpr std::uint32_t kSwappedMagic = 0x424D4446;
constexpr std::int32_t kVersion = 1;
// Phone numbers in the entries are bytes; tied-state numbers 16 bits.
constexpr std::size_t kMaxPhones = 255;
constexpr std::size_t kMaxSenones = 0xFFFF;
constexpr std::size_t kMaxStates = 16;
// Two 32-bit numbers and four single bytes, as read_entries takes them. The file size divided by
// this bounds the entry count before any entries are allocated.
constexpr std::size_t kEntryBytes = 12;
constexpr std::size_t kTreeNodeBytes = 8;

struct Counts {
  std::size_t phones, entries, states, ci_senones, senones, transitions, sequences, tree_nodes;
};

// Reads ten header numbers, whose order is fixed by the file. The later steps rely on these
// bounds: phone numbers fit a byte, tied states fit 16 bits, and no count is zero except perhaps
// the tree size.
Counts read_counts(SourceModelBytes& in) {
  const std::size_t limit = in.size();
  Counts c{};
  c.phones = in.count("the phone count", kMaxPhones);
  c.entries = in.count("the triphone count", limit / kEntryBytes);
  const std::size_t at = in.position();
  const std::int32_t states = in.i32();
  if (states <= 0 || static_cast<std::size_t>(states) > kMaxStates) {
    in.fail_at(at, "HMMs of " + std::to_string(states) +
                       " emitting states (only one state count for all, 1 to 16, is supported)");
  }
  c.states = static_cast<std::size_t>(states);
  c.ci_senones = in.count("the context-independent tied-state count", kMaxSenones);
  c.senones = in.count("the tied-state count", kMaxSenones);
  c.transitions = in.count("the transition matrix count", limit);
  c.sequences = in.count("the tied-state sequence count", limit);
  in.i32();  // context width: always triphones here
  c.tree_nodes = in.count("the context tree size", limit / kTreeNodeBytes, 0);
  in.i32();  // silence phone: found again by name
  if (c.entries < c.phones) in.fail("fewer triphones than context-independent phones");
  return c;
}

void read_entries(SourceModelBytes& in, const Counts& c, ModelDefinition& m) {
  in.skip(c.tree_nodes * kTreeNodeBytes);
  m.entries.resize(c.entries);
  m.filler.assign(c.phones, false);
  for (std::size_t i = 0; i < c.entries; ++i) {
    const std::size_t at = in.position();
    SourcePhone& e = m.entries[i];
    e.sequence = in.u32();
    e.transition = in.u32();
    // Braces guarantee that the four reads run from left to right; the arguments of a function
    // call would have no such order.
    const std::uint8_t info[4] = {in.u8(), in.u8(), in.u8(), in.u8()};
    if (e.sequence >= c.sequences) in.fail_at(at, "tied-state sequence out of range");
    if (e.transition >= c.transitions) in.fail_at(at, "transition matrix out of range");
    if (i < c.phones) {
      e.base = e.left = e.right = static_cast<std::uint8_t>(i);
      m.filler[i] = info[0] != 0;
      continue;
    }
    if (info[0] >= kWordPositions) in.fail_at(at, "word position out of range");
    if (info[1] >= c.phones || info[2] >= c.phones || info[3] >= c.phones) {
      in.fail_at(at, "triphone names a phone out of range");
    }
    e.position = static_cast<WordPosition>(info[0]);
    e.base = info[1];
    e.left = info[2];
    e.right = info[3];
  }
}

void read_sequences(SourceModelBytes& in, const Counts& c, ModelDefinition& m) {
  const std::size_t at = in.position();
  const std::uint32_t size = in.u32();
  if (size != c.sequences * c.states) in.fail_at(at, "tied-state sequences of the wrong size");
  // Tested before the resize, at two bytes per value, so a damaged size cannot claim memory for
  // data the file does not hold.
  if (std::size_t{size} * 2 > in.size() - in.position()) in.fail("the file ends inside the sequences");
  m.sequences.resize(size);
  for (std::uint32_t i = 0; i < size; ++i) {
    const std::size_t value_at = in.position();
    m.sequences[i] = in.u16();
    if (m.sequences[i] >= c.senones) in.fail_at(value_at, "tied state out of range");
  }
  if (!in.at_end()) in.fail("data after the tied-state sequences");
}

}  // namespace

// Gives each tied state the base phone of the first entry that uses it. With at most 255 phones
// the highest number is 254, which leaves 0xFF free to mark a state not yet claimed; a state that
// no entry uses keeps that mark. Both readers put the context-independent phones first, so these
// win over triphones that share their states.
void assign_senone_phones(ModelDefinition& m) {
  constexpr std::uint8_t kUnused = 0xFF;
  m.senone_phone.assign(m.senones, kUnused);
  for (const SourcePhone& e : m.entries) {
    for (std::uint32_t k = 0; k < m.states; ++k) {
      std::uint8_t& phone = m.senone_phone[m.senone(e, k)];
      if (phone == kUnused) phone = e.base;
    }
  }
}

ModelDefinition read_model_definition(const std::filesystem::path& file) {
  SourceModelBytes in = SourceModelBytes::read(file);
  if (in.size() >= 3 && in.take(3) == "0.3") return read_text_model_definition(file);
  // The look at the first three bytes moved the cursor, and the magic starts at byte 0.
  in.seek(0);
  const std::uint32_t magic = in.u32();
  // The byte order has to be settled before the version and all later numbers are read.
  if (magic == kSwappedMagic) {
    in.set_swapped(true);
  } else if (magic != kMagic) {
    in.fail_at(0, "neither a binary nor a text model definition");
  }
  if (in.i32() > kVersion) in.fail_at(4, "a newer format version than 1");
  const std::size_t description = in.count("the format description length", in.size());
  in.skip(description);
  const Counts c = read_counts(in);
  ModelDefinition m;
  m.states = static_cast<std::uint32_t>(c.states);
  m.senones = static_cast<std::uint32_t>(c.senones);
  m.transitions = static_cast<std::uint32_t>(c.transitions);
  const std::size_t names_start = in.position();
  for (std::size_t i = 0; i < c.phones; ++i) m.phones.push_back(in.c_string(64));
  // The names are padded to a multiple of 4 counted from their own start: 6 bytes of names skip 2
  // more, 8 skip none. The outer % 4 turns a padding of 4 into 0.
  in.skip((4 - (in.position() - names_start) % 4) % 4);
  read_entries(in, c, m);
  read_sequences(in, c, m);
  assign_senone_phones(m);
  return m;
}

}  // namespace vrz::packbuild
