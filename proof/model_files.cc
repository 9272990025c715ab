/*
 * Turns the bytes of the acoustic model files into records, with one reader for each layout.
 * decode runs a reader over a WordReader, and the reader goes through the words from front to back
 * and returns false at the first fault. In the unit, HMM and mixture files word 0 is a total and
 * positions count from word 1, which is why in.position() - 1 serves as a record's position.
 * Numbers that point into another file are stored here without a check.
 */
#include "proof/model_files.h"

#include <string>

#include "proof/package_format.h"
#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

using std::to_string;

// Word 0 of the unit, HMM and mixture files counts the words after it.
bool read_total(WordReader& in, std::uint16_t& total) {
  if (!in.next(total, "word 0 (words that follow)")) return false;
  // The total has 16 bits, so a file with more than 65535 words after word 0 cannot match and is
  // refused.
  if (total == in.size() - 1) return true;
  return in.fail_at(0, "word 0 says " + to_string(total) + " words follow, the file has " +
                           to_string(in.size() - 1));
}

bool read_unit(WordReader& in, std::size_t u, const std::vector<std::uint16_t>& positions,
               std::uint16_t total_words, UnitRecord& unit) {
  // A record does not store its length: it runs to the next unit's position, or to the end of the
  // file for the last unit. With 8 words following and positions 2 and 5, unit 0 has its HMM
  // position and 5 - 2 - 1 = 2 mixtures.
  const std::size_t end = u + 1 < positions.size() ? positions[u + 1] : total_words;
  // Each record must start where the one before it ended, so units have to be read in order. An
  // end past the start also keeps end - positions[u] - 1 from wrapping round to a huge count.
  if (positions[u] != in.position() - 1 || end <= positions[u] || end > total_words) {
    return in.fail_at(1 + u, "position " + to_string(positions[u]) + " of unit " + to_string(u) +
                                 " does not start a record of its own");
  }
  unit.position = positions[u];
  return in.next(unit.hmm_position, "HMM position of unit " + to_string(u)) &&
         in.take(end - positions[u] - 1, unit.mixtures, "mixtures of unit " + to_string(u));
}

bool read_units(WordReader& in, UnitFile& file) {
  if (!read_total(in, file.total_words)) return false;
  if (in.at_end()) return true;
  // The first unit starts right after the position table, so its position is
  // the number of units.
  std::uint16_t unit_count = 0;
  std::vector<std::uint16_t> positions;
  if (!in.peek(unit_count, "unit count") || !in.take(unit_count, positions, "unit positions")) {
    return false;
  }
  for (std::size_t u = 0; u < unit_count; ++u) {
    UnitRecord unit;
    if (!read_unit(in, u, positions, file.total_words, unit)) return false;
    file.units.push_back(std::move(unit));
  }
  return true;
}

bool read_hmms(WordReader& in, HmmFile& file) {
  if (!read_total(in, file.total_words)) return false;
  while (!in.at_end()) {
    HmmRecord record;
    record.position = in.position() - 1;
    // The size is peeked at because it is also the first of the record's values. A size of 5 takes
    // 25 words, so the record after position 0 starts at 25.
    if (!in.peek(record.size, "HMM record size")) return false;
    // A size of 0 would take no words, and the loop would never reach the end.
    if (record.size == 0) return in.fail("an HMM record of size 0");
    // Widened first, because 65535 x 65535 overflows int.
    if (!in.take(std::size_t{record.size} * record.size, record.values,
                 "HMM record at position " + to_string(record.position))) {
      return false;
    }
    file.records.push_back(std::move(record));
  }
  return true;
}

bool read_mixtures(WordReader& in, MixtureFile& file) {
  if (!read_total(in, file.total_words)) return false;
  while (!in.at_end()) {
    MixtureRecord record;
    record.position = in.position() - 1;
    std::uint16_t count = 0;
    std::vector<std::uint16_t> values;
    if (!in.next(count, "Gaussian count") ||
        !in.take(3 * std::size_t{count}, values,
                 "mixture record at position " + to_string(record.position))) {
      return false;
    }
    // With a count of 2, six words follow and Gaussian 1 is values[3] to values[5]; a count of 0
    // gives a record without Gaussians.
    for (std::size_t g = 0; g < count; ++g) {
      record.gaussians.push_back({values[3 * g], values[3 * g + 1], values[3 * g + 2]});
    }
    file.records.push_back(std::move(record));
  }
  return true;
}

bool read_vectors(WordReader& in, VectorFile& file) {
  if (!in.next(file.count, "word 0 (vector count)")) return false;
  const std::size_t data = in.remaining();
  if (file.count == 0) {
    if (data != 0) return in.fail(to_string(data) + " words follow a count of 0 vectors");
    return true;
  }
  // Word 0 counts vectors here, not words, so their length comes from a division that must leave
  // nothing over: 78 words for 2 vectors give 39 each.
  if (data == 0 || data % file.count != 0) {
    return in.fail(to_string(data) + " words cannot hold " + to_string(file.count) +
                   " vectors of equal length");
  }
  file.words_per_vector = data / file.count;
  for (std::size_t v = 0; v < file.count; ++v) {
    std::vector<std::uint16_t> words;
    if (!in.take(file.words_per_vector, words, "vector " + to_string(v))) return false;
    std::vector<std::int16_t>& vector = file.vectors.emplace_back();
    // The same 16 bits are taken as a signed value: 65535 becomes -1.
    for (std::uint16_t word : words) vector.push_back(static_cast<std::int16_t>(word));
  }
  return true;
}

bool read_counted_list(WordReader& in, CountedList& list) {
  std::uint16_t count = 0;
  if (!in.next(count, "word 0 (count)") || !in.take(count, list, "the counted values")) return false;
  if (in.at_end()) return true;
  return in.fail(to_string(in.remaining()) + " words follow the counted values");
}

// Runs a file's reader and gives what it made, or its fault as the file's
// DecodeError.
template <class T, class Reader>
Decoded<T> decode(std::string_view bytes, Endian order, const std::string& file_name,
                  Reader read) {
  WordReader in(bytes, order);
  T file{};
  read(in, file);
  return in.result(file_name, std::move(file));
}

}  // namespace

Decoded<UnitFile> decode_unit_file(std::string_view bytes, Endian order) {
  return decode<UnitFile>(bytes, order, std::string(kUnitFile), read_units);
}

Decoded<HmmFile> decode_hmm_file(std::string_view bytes, Endian order) {
  return decode<HmmFile>(bytes, order, std::string(kHmmFile), read_hmms);
}

Decoded<MixtureFile> decode_mixture_file(std::string_view bytes, Endian order) {
  return decode<MixtureFile>(bytes, order, std::string(kMixtureFile), read_mixtures);
}

Decoded<VectorFile> decode_vector_file(std::string_view bytes, Endian order,
                                       const std::string& file_name) {
  return decode<VectorFile>(bytes, order, file_name, read_vectors);
}

Decoded<CountedList> decode_counted_list(std::string_view bytes, Endian order,
                                         const std::string& file_name) {
  return decode<CountedList>(bytes, order, file_name, read_counted_list);
}

}  // namespace vrz::proof
