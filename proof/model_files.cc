#include "proof/model_files.h"

#include <string>

#include "proof/package_format.h"
#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

using std::to_string;

// Word 0 of the unit, HMM and mixture files counts the words after it.
std::uint16_t read_total(WordReader& in) {
  const std::uint16_t total = in.next("word 0 (words that follow)");
  if (total != in.size() - 1) {
    WordReader::fail_at(0, "word 0 says " + to_string(total) + " words follow, the file has " +
                               to_string(in.size() - 1));
  }
  return total;
}

UnitFile read_units(const std::vector<std::uint16_t>& words) {
  WordReader in(words);
  UnitFile file;
  file.total_words = read_total(in);
  if (in.at_end()) return file;
  // The first unit starts right after the position table, so its position is
  // the number of units.
  const std::uint16_t unit_count = words[1];
  const std::vector<std::uint16_t> positions = in.take(unit_count, "unit positions");
  for (std::size_t u = 0; u < unit_count; ++u) {
    const std::size_t end = u + 1 < unit_count ? positions[u + 1] : file.total_words;
    if (positions[u] != in.position() - 1 || end <= positions[u] || end > file.total_words) {
      WordReader::fail_at(1 + u, "position " + to_string(positions[u]) + " of unit " +
                                     to_string(u) + " does not start a record of its own");
    }
    UnitRecord unit;
    unit.position = positions[u];
    unit.hmm_position = in.next("HMM position of unit " + to_string(u));
    unit.mixtures = in.take(end - positions[u] - 1, "mixtures of unit " + to_string(u));
    file.units.push_back(std::move(unit));
  }
  return file;
}

HmmFile read_hmms(const std::vector<std::uint16_t>& words) {
  WordReader in(words);
  HmmFile file;
  file.total_words = read_total(in);
  while (!in.at_end()) {
    HmmRecord record;
    record.position = in.position() - 1;
    record.size = words[in.position()];
    if (record.size == 0) in.fail("an HMM record of size 0");
    record.values = in.take(std::size_t{record.size} * record.size,
                            "HMM record at position " + to_string(record.position));
    file.records.push_back(std::move(record));
  }
  return file;
}

MixtureFile read_mixtures(const std::vector<std::uint16_t>& words) {
  WordReader in(words);
  MixtureFile file;
  file.total_words = read_total(in);
  while (!in.at_end()) {
    MixtureRecord record;
    record.position = in.position() - 1;
    const std::uint16_t count = in.next("Gaussian count");
    const std::vector<std::uint16_t> values =
        in.take(3 * std::size_t{count}, "mixture record at position " + to_string(record.position));
    for (std::size_t g = 0; g < count; ++g) {
      record.gaussians.push_back({values[3 * g], values[3 * g + 1], values[3 * g + 2]});
    }
    file.records.push_back(std::move(record));
  }
  return file;
}

VectorFile read_vectors(const std::vector<std::uint16_t>& words) {
  WordReader in(words);
  VectorFile file;
  file.count = in.next("word 0 (vector count)");
  const std::size_t data = in.remaining();
  if (file.count == 0) {
    if (data != 0) in.fail(to_string(data) + " words follow a count of 0 vectors");
    return file;
  }
  if (data == 0 || data % file.count != 0) {
    in.fail(to_string(data) + " words cannot hold " + to_string(file.count) +
            " vectors of equal length");
  }
  file.words_per_vector = data / file.count;
  for (std::size_t v = 0; v < file.count; ++v) {
    std::vector<std::int16_t> vector;
    for (std::uint16_t word : in.take(file.words_per_vector, "vector " + to_string(v))) {
      vector.push_back(static_cast<std::int16_t>(word));
    }
    file.vectors.push_back(std::move(vector));
  }
  return file;
}

}  // namespace

Decoded<UnitFile> decode_unit_file(const std::vector<std::uint16_t>& words) {
  return decode_words<UnitFile>(std::string(kUnitFile), [&] { return read_units(words); });
}

Decoded<HmmFile> decode_hmm_file(const std::vector<std::uint16_t>& words) {
  return decode_words<HmmFile>(std::string(kHmmFile), [&] { return read_hmms(words); });
}

Decoded<MixtureFile> decode_mixture_file(const std::vector<std::uint16_t>& words) {
  return decode_words<MixtureFile>(std::string(kMixtureFile), [&] { return read_mixtures(words); });
}

Decoded<VectorFile> decode_vector_file(const std::vector<std::uint16_t>& words,
                                       const std::string& file_name) {
  return decode_words<VectorFile>(file_name, [&] { return read_vectors(words); });
}

Decoded<CountedList> decode_counted_list(const std::vector<std::uint16_t>& words,
                                         const std::string& file_name) {
  return decode_words<CountedList>(file_name, [&] {
    WordReader in(words);
    const std::uint16_t count = in.next("word 0 (count)");
    CountedList list = in.take(count, "the counted values");
    if (!in.at_end()) in.fail(to_string(in.remaining()) + " words follow the counted values");
    return list;
  });
}

}  // namespace vrz::proof
