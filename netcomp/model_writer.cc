/*
 * Walks the units stream by stream and copies each HMM, mixture, mean and variance record into its
 * output file when a unit first leads to it, giving it the next free number. Control runs from the
 * units to their HMM and mixtures, and from a mixture to its mean and variance vectors. The
 * model's work tables remember the numbers already given, with -1 for a record not yet written.
 * Totals and positions are known only after the walk, so the files start with placeholder words
 * that are overwritten before closing. A reference outside its table ends the walk with a failure.
 */
#include "netcomp/model_writer.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "netcomp/state_tying.h"
#include "netcomp/word_output.h"

namespace vrz::netcomp {
namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;

// Positions and totals are written as words: once one passes a word's range
// the write has failed, and nothing after it can mend that.
bool fits_word(std::uint64_t value) { return value <= static_cast<std::uint64_t>(kMaxWordValue); }

// The sum is formed in int, so it cannot wrap before it is clamped: 32000 + 14951 is 46951 and
// becomes 32767.
std::int16_t add_clamped(std::int16_t value, std::int16_t offset) {
  const int sum = value + offset;
  return static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
}

// Serves one write: the counters start at 0 with the object and reset_work_tables does not clear
// them. It keeps references to the model and a view of the triphones, so both must outlive it.
class ModelWriter {
 public:
  ModelWriter(language::AcousticModel& model, std::span<const Triphone> triphones, bool low_byte_first)
      : header_(model.header),
        tables_(model.tables),
        work_(model.work),
        triphones_(triphones),
        low_byte_first_(low_byte_first),
        tying_(model) {}

  bool write(const std::string& dir) {
    if (header_.streams < 0) return false;
    // Each stream has its own run of units, silence included: 2 streams and 3 triphones give 6
    // units. The negative stream count is turned away first because the cast would make it a huge
    // number.
    const std::uint64_t unit_count =
        static_cast<std::uint64_t>(header_.streams) * triphones_.size();
    if (!fits_word(unit_count)) return false;
    // Must come before open_files, which takes the number of placeholders in the unit file from
    // the size of unit_positions_.
    reset_work_tables(unit_count);
    if (!open_files(dir)) return false;
    if ((header_.byte_means != 0 || header_.byte_variances != 0) && !write_scale(dir)) {
      return false;
    }
    if (!write_units()) return false;
    // This file needs no placeholder, since it is written in one go once all mixtures are out. The
    // loop leaves out the last position, which is the end of the last mixture and becomes the
    // total in the mixture file.
    mixture_offsets_.put(mixtures_written_);
    for (std::int32_t m = 0; m < mixtures_written_; ++m) {
      mixture_offsets_.put(work_.mixture_positions[static_cast<std::size_t>(m)]);
    }
    write_totals();
    WordOutput static_width;
    bool written = static_width.open(package_path(dir, kStaticWidthFile), low_byte_first_);
    static_width.put(header_.static_width);
    // close stands on the left of && so that it runs even after an earlier failure; the loop below
    // does the same for the other files.
    written = static_width.close() && written;
    for (WordOutput* file : files()) written = file->close() && written;
    return written;
  }

 private:
  std::array<WordOutput*, 7> files() {
    return {&units_, &means_, &variances_, &hmms_, &mixture_offsets_, &mixtures_, &constants_};
  }

  void reset_work_tables(std::uint64_t unit_count) {
    work_.mean_numbers.assign(tables_.means.count, -1);
    // The reverse of mean_numbers: entry n is the model's number of the mean written as n. Entries
    // beyond the means written stay 0.
    work_.mean_list.assign(tables_.means.count, 0);
    work_.variance_numbers.assign(tables_.variances.count, -1);
    work_.mixture_numbers.assign(tables_.mixture_count, -1);
    work_.hmm_numbers.assign(tables_.hmm_offsets.count, -1);
    // Both position lists start with 0, so their last entry is at once the end of what is written
    // and the start of the next record.
    work_.mixture_positions.assign(1, 0);
    work_.hmm_positions.assign(1, 0);
    unit_positions_.assign(unit_count + 1, 0);
    // Positions count from the word after the file's total. The table of unit starts comes first
    // there, so unit 0 begins at unit_count: with 3 units, at 3.
    unit_positions_[0] = unit_count;
  }

  // Each file starts with its placeholders: room for the unit positions, a
  // word 0 to be filled in at the end.
  bool open_files(const std::string& dir) {
    const struct {
      WordOutput* file;
      std::string_view name;
      // The unit file needs unit_count + 1 words, one for the total and one for the start of each
      // unit.
      std::size_t placeholders;
    } opened[] = {
        {&units_, kUnitFile, unit_positions_.size()},
        {&means_, kMeanFile, 1},
        {&variances_, kVarianceFile, 1},
        {&hmms_, kHmmFile, 1},
        {&mixture_offsets_, kMixtureOffsetFile, 0},
        {&mixtures_, kMixtureFile, 1},
        {&constants_, kVarianceConstantFile, 1},
    };
    for (const auto& file : opened) {
      if (!file.file->open(package_path(dir, file.name), low_byte_first_)) return false;
      for (std::size_t i = 0; i < file.placeholders; ++i) file.file->put(0);
    }
    return true;
  }

  bool write_scale(const std::string& dir) {
    WordOutput scale;
    if (!scale.open(package_path(dir, kScaleFile), low_byte_first_)) return false;
    for (const std::uint16_t value : tables_.scale) scale.put(value);
    return scale.close();
  }

  bool write_units() {
    const auto streams = static_cast<std::uint64_t>(header_.streams);
    std::size_t unit = 0;
    for (std::uint64_t s = 0; s < streams; ++s) {
      if (!write_silence_unit(unit++)) return false;
      // Entry 0 is the silence unit, already written from the silence model at the head of this
      // stream.
      for (std::size_t j = 1; j < triphones_.size(); ++j) {
        if (!write_triphone_unit(unit++, triphones_[j], static_cast<std::int32_t>(s))) return false;
      }
    }
    return true;
  }

  // The silence model: its emitting states' mixture records, then its HMM.
  bool write_silence_unit(std::size_t unit) {
    const std::vector<std::uint16_t>& silence = tables_.silence;
    // back() and end() - 1 below need at least one entry. The list is as long as the HMM's size:
    // {2, 3, 2} names records 2 and 3 and HMM 2, whose size must be 3.
    if (silence.empty()) return false;
    const std::vector<std::uint64_t> tied(silence.begin(), silence.end() - 1);
    return write_unit(unit, silence.size(), silence.back(), tied);
  }

  bool write_triphone_unit(std::size_t unit, const Triphone& triphone, std::int32_t stream) {
    if (triphone.phone < 0) return false;
    const auto phone = static_cast<std::uint64_t>(triphone.phone);
    // With models per stream, a phone's HMMs lie side by side: phone 2 of 2 streams has HMMs 4 and
    // 5.
    const std::uint64_t hmm = header_.per_stream_models != 0
                                  ? phone * static_cast<std::uint64_t>(header_.streams) +
                                        static_cast<std::uint64_t>(stream)
                                  : phone;
    if (!tables_.hmm_offsets.holds(hmm)) return false;
    const std::uint64_t size = tables_.hmms.at(tables_.hmm_offsets.at(hmm));
    // The record's first value is its size. A size of 0 would make size - 1 below wrap to an
    // enormous vector length.
    if (size == 0) return false;
    std::vector<std::uint64_t> tied(size - 1);
    for (std::size_t k = 0; k < tied.size(); ++k) {
      if (tying_.tie_state(triphone.phone, triphone.left, triphone.right,
                           static_cast<std::int32_t>(k), stream, tied[k]) != 0) {
        return false;
      }
    }
    return write_unit(unit, size, hmm, tied);
  }

  // A unit: the position of its HMM record, then the output number of each
  // emitting state's mixture record.
  bool write_unit(std::size_t unit, std::uint64_t size, std::uint64_t hmm,
                  std::span<const std::uint64_t> tied) {
    if (!tables_.hmm_offsets.holds(hmm)) return false;
    const std::uint64_t offset = tables_.hmm_offsets.at(hmm);
    // A record takes size * size words, the size itself being the first. The comparison matters
    // for silence, whose size comes from its own list and not from the HMM record. The range check
    // comes before the copy, so an oversized record is not written out.
    if (tables_.hmms.at(offset) != size || !fits_word(size * size)) return false;
    std::int32_t& hmm_number = work_.hmm_numbers[hmm];
    // hmm_number refers into the work table, so assigning it also marks the HMM as written; later
    // units reuse the position stored under that number.
    if (hmm_number < 0) {
      hmm_number = hmms_written_++;
      for (std::uint64_t i = 0; i < size * size; ++i) hmms_.put(tables_.hmms.at(offset + i));
      const std::uint64_t end = work_.hmm_positions.back() + size * size;
      if (!fits_word(end)) return false;
      work_.hmm_positions.push_back(static_cast<std::int32_t>(end));
    }
    units_.put(work_.hmm_positions[static_cast<std::size_t>(hmm_number)]);
    for (const std::uint64_t record : tied) {
      if (record >= tables_.mixture_count) return false;
      std::int32_t& mixture_number = work_.mixture_numbers[record];
      if (mixture_number < 0) {
        mixture_number = mixtures_written_++;
        if (!write_mixture(static_cast<std::uint32_t>(record))) return false;
      }
      units_.put(mixture_number);
    }
    // A unit takes size words: one HMM position and size - 1 mixture numbers.
    unit_positions_[unit + 1] = unit_positions_[unit] + size;
    return fits_word(unit_positions_[unit + 1]);
  }

  // Gaussian count, then weight, mean number and variance number of each
  // Gaussian, whatever way the pack stores the weights.
  bool write_mixture(std::uint32_t record_number) {
    const std::optional<language::MixtureRecord> record = language::mixture_record(header_, tables_, record_number);
    if (!record) return false;
    mixtures_.put(record->gaussians);
    for (std::uint32_t g = 0; g < record->gaussians; ++g) {
      // In either weight layout, at points to the mean number once the weight has been fetched; an
      // inline weight is stepped over by at++.
      std::uint64_t at = record->first_gaussian + std::uint64_t{g} * record->values_per_gaussian;
      std::uint64_t weight = 0;
      if (record->weights_inline) {
        weight = tables_.mixtures.at(at++);
      } else {
        // Sets lie back to back, weight_stride apart: set 1, stride 2, Gaussian 1 is entry 3.
        const std::uint64_t index = std::uint64_t{record->weight_set} * tables_.weight_stride + g;
        if (index >= tables_.weights.size()) return false;
        weight = tables_.weights[index];
      }
      mixtures_.put(static_cast<std::int64_t>(weight));
      const std::int32_t mean = mean_number(tables_.mixtures.at(at));
      const std::int32_t variance = variance_number(tables_.mixtures.at(at + 1));
      if (mean < 0 || variance < 0) return false;
      mixtures_.put(mean);
      mixtures_.put(variance);
    }
    const std::uint64_t end =
        work_.mixture_positions.back() + 1 + 3 * std::uint64_t{record->gaussians};
    // Checked in 64 bits before the position is narrowed to 32.
    if (!fits_word(end)) return false;
    work_.mixture_positions.push_back(static_cast<std::int32_t>(end));
    return true;
  }

  // Output number of the mean vector, writing it on first use; -1 when the
  // vector is not there or cannot be written.
  std::int32_t mean_number(std::uint32_t mean) {
    if (mean >= tables_.means.count) return -1;
    std::int32_t& number = work_.mean_numbers[mean];
    if (number >= 0) return number;
    number = means_written_++;
    work_.mean_list[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(mean);
    // A view into the loaded table, so the offset changes the model itself. Within one write it is
    // added once per vector, because later uses return at the number check above.
    const std::span<std::int16_t> vector = tables_.means.vector(mean);
    if (!tables_.means.bytes && header_.mean_offset != 0) add_mean_offset(vector);
    return put_vector(means_, vector, tables_.means.bytes) ? number : -1;
  }

  std::int32_t variance_number(std::uint32_t variance) {
    if (variance >= tables_.variances.count || !tables_.variance_constants.holds(variance)) {
      return -1;
    }
    std::int32_t& number = work_.variance_numbers[variance];
    if (number >= 0) return number;
    number = variances_written_++;
    // Written together with the vector's number, so constant n belongs to variance n and both
    // files can share one total.
    constants_.put(tables_.variance_constants.at(variance));
    return put_vector(variances_, tables_.variances.vector(variance), tables_.variances.bytes)
               ? number
               : -1;
  }

  void add_mean_offset(std::span<std::int16_t> vector) const {
    const std::size_t width =
        std::min(static_cast<std::size_t>(header_.static_width), vector.size());
    for (std::size_t i = 0; i < width; ++i) {
      vector[i] = add_clamped(vector[i], kBuiltInMeanOffset[i]);
    }
  }

  // 16-bit components one a word; byte components two a word, component i in
  // the high byte and component i + static width in the low byte.
  bool put_vector(WordOutput& out, std::span<const std::int16_t> vector, bool bytes) const {
    if (!bytes) {
      for (const std::int16_t component : vector) out.put(component);
      return true;
    }
    const std::int32_t width = header_.static_width;
    // The division rounds down: 16 components pass with width 6, leaving the last four unwritten,
    // and fail with width 5. Testing width first avoids dividing by 0, and a quotient of 2 keeps
    // the low index below inside the vector.
    if (width <= 0 || static_cast<std::int64_t>(vector.size()) / width != kByteComponentsPerWord) {
      return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i) {
      // The mask strips the sign extension: -1 becomes 0xFF and leaves the other byte alone.
      const int high = vector[i] & 0xFF;
      const int low = vector[i + static_cast<std::size_t>(width)] & 0xFF;
      out.put((high << 8) | low);
    }
    return true;
  }

  // Runs after the last record, since rewinding makes the next words replace the placeholders.
  // Means and variances get a count of vectors, the HMM, mixture and unit files a length in words
  // that leaves out the total itself.
  void write_totals() {
    means_.rewind();
    means_.put(means_written_);
    variances_.rewind();
    variances_.put(variances_written_);
    constants_.rewind();
    constants_.put(variances_written_);
    hmms_.rewind();
    hmms_.put(work_.hmm_positions.back());
    mixtures_.rewind();
    mixtures_.put(work_.mixture_positions.back());
    units_.rewind();
    units_.put(static_cast<std::int64_t>(unit_positions_.back()));
    // Stops before the last entry, which is the end of the units and was just written as the
    // total; the words put here match the placeholders exactly.
    for (std::size_t u = 0; u + 1 < unit_positions_.size(); ++u) {
      units_.put(static_cast<std::int64_t>(unit_positions_[u]));
    }
  }

  const language::ModelHeader& header_;
  language::ModelTables& tables_;
  language::WorkTables& work_;
  std::span<const Triphone> triphones_;
  const bool low_byte_first_;
  StateTying tying_;
  // Entry u is the start of unit u and entry u + 1 its end; kept in 64 bits so that a sum can be
  // tested before it is written as a word.
  std::vector<std::uint64_t> unit_positions_;
  // Each counter is both the next free number of its kind and the count written so far.
  std::int32_t means_written_ = 0;
  std::int32_t variances_written_ = 0;
  std::int32_t hmms_written_ = 0;
  std::int32_t mixtures_written_ = 0;
  WordOutput units_, means_, variances_, hmms_, mixture_offsets_, mixtures_, constants_;
};

}  // namespace

int write_model_files(const std::string& output_dir, language::AcousticModel& model,
                      std::span<const Triphone> triphones, bool low_byte_first) {
  try {
    // A fresh writer for each call starts its counters at 0. Only a failed allocation is turned
    // into a result here; other exceptions reach the caller.
    return ModelWriter(model, triphones, low_byte_first).write(output_dir) ? kWritten : kNotWritten;
  } catch (const std::bad_alloc&) {
    return kNotWritten;
  }
}

}  // namespace vrz::netcomp
