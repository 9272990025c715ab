/*
 * Loads the acoustic model's files into one AcousticModel and sizes the work tables to match.
 * load_acoustic_model clears the old contents and calls load_tables, which reads the files in
 * order of dependence: the header fixes the dimension and value widths, the HMM and mixture tables
 * must be present before the offsets and record starts are checked against them, and the work
 * tables come last because their sizes are the loaded counts. Some tables may be shorter than they
 * declare, while vectors, weights, scales and the silence model must be whole.
 */
#include "language/model_loader.h"

#include <algorithm>

#include "language/byte_reader.h"
#include "language/compressed_means.h"
#include "language/model_files.h"

namespace vrz::language {

namespace {

namespace files = model_files;

// One overload per element width lets read_taken_as_read serve tables of 8-, 16- and 32-bit
// values.
bool read_element(ByteCursor& reader, std::uint8_t& value) { return reader.u8(value); }
bool read_element(ByteCursor& reader, std::uint16_t& value) { return reader.u16(value); }
bool read_element(ByteCursor& reader, std::uint32_t& value) { return reader.u32(value); }

// A 32-bit count (a size in bytes when bytes_per_count is above 1), then the
// values, taken as read: the count stays as declared and what the file lacks
// reads as 0. Only a file that cannot be opened fails.
template <typename T>
bool read_taken_as_read(const std::string& path, CountedTable<T>& table,
                        std::uint32_t bytes_per_count = 1) {
  table.clear();
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  std::uint32_t declared = 0;
  reader.u32(declared);
  table.count = declared / bytes_per_count;
  // Memory follows what the file holds, not what it claims: 100 declared 16-bit values with 60
  // bytes left give 30 stored values and a count of 100. Code that walks such a table by count
  // must therefore read through its accessors rather than index values directly.
  const std::size_t held = std::min<std::size_t>(table.count, reader.remaining() / sizeof(T));
  table.values.resize(held);
  for (auto& value : table.values) read_element(reader, value);
  return true;
}

// Mean or variance vectors: a 32-bit count, then every component.
bool read_vectors(const Bytes& bytes, std::uint32_t dimension, bool bytes_per_component,
                  VectorTable& table) {
  table.clear();
  ByteCursor reader(bytes);
  std::uint32_t count = 0;
  if (!reader.u32(count)) return false;
  // Widened first, since 65536 vectors of 65536 components would wrap to 0 in 32 bits and pass the
  // check below.
  const std::uint64_t total = std::uint64_t{count} * dimension;
  const std::size_t width = bytes_per_component ? 1 : 2;
  // Tested before the resize, so a false count cannot cause a huge allocation. Bytes after the
  // last component are ignored.
  if (reader.remaining() / width < total) return false;
  table.count = count;
  table.dimension = dimension;
  table.bytes = bytes_per_component;
  table.components.resize(total);
  // Every component is there (checked above).
  for (std::int16_t& component : table.components) {
    if (bytes_per_component) {
      std::uint8_t byte = 0;
      reader.u8(byte);
      // A byte component is unsigned, 0 to 255, whereas a word is reinterpreted as signed: 0xFFFF
      // becomes -1.
      component = byte;
    } else {
      std::uint16_t word = 0;
      reader.u16(word);
      component = static_cast<std::int16_t>(word);
    }
  }
  return true;
}

bool read_scale(const std::string& path, std::uint32_t dimension, std::vector<std::uint16_t>& scale) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  // Two values per component: a dimension of 39 needs 78.
  return reader.u16s(2 * std::uint64_t{dimension}, scale);
}

bool read_trees(const std::string& dir, ModelTables& tables) {
  return read_taken_as_read(dir + std::string(files::kQuestions), tables.questions) &&
         read_taken_as_read(dir + std::string(files::kQuestionOffsets), tables.question_offsets) &&
         read_taken_as_read(dir + std::string(files::kTree), tables.tree, 2) &&
         read_taken_as_read(dir + std::string(files::kTreeTable), tables.tree_table, 4);
}

// Every HMM offset must name a whole record of the HMM table: a first value
// n of at least 1 followed by the rest of its n × n values.
bool check_hmm_offsets(ModelTables& tables) {
  // The count is as declared, even if the file is short, and it sizes two work tables, so it is
  // limited before use.
  if (tables.hmm_offsets.count > kMaxModelTableCount) return false;
  tables.max_emitting_states = 0;
  for (std::uint32_t i = 0; i < tables.hmm_offsets.count; ++i) {
    const std::uint64_t offset = tables.hmm_offsets.at(i);
    if (!tables.hmms.holds(offset)) return false;
    const std::uint64_t n = tables.hmms.at(offset);
    // With n = 3 at offset 10 the record takes positions 10 to 18, so the table must count at
    // least 19. Refusing n = 0 also keeps n - 1 below from wrapping.
    if (n == 0 || offset + n * n > tables.hmms.count) return false;
    tables.max_emitting_states = std::max(tables.max_emitting_states, static_cast<std::uint32_t>(n - 1));
  }
  return true;
}

bool read_weights(const std::string& path, ModelTables& tables) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  std::uint32_t count = 0;
  return reader.u32(count) && reader.u16(tables.weight_stride) && reader.u16s(count, tables.weights);
}

// Record i + 1 starts where record i ends; every record must lie wholly
// inside the mixture table.
bool compute_mixture_starts(const std::string& path, const ModelHeader& header,
                            ModelTables& tables) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  // Limited before the resize, because the count file holds no records that could confirm the
  // number.
  if (!reader.u32(tables.mixture_count) || tables.mixture_count > kMaxModelTableCount) return false;
  tables.mixture_starts.resize(tables.mixture_count);
  std::uint64_t start = 0;
  for (auto& record_start : tables.mixture_starts) {
    if (!tables.mixtures.holds(start)) return false;
    const auto position = static_cast<std::uint32_t>(start);
    const MixtureRecord record = mixture_record_layout(
        header, position, tables.mixtures.at(start), tables.mixtures.at(start + 1));
    // Keeps start within the table's 32-bit count, so the narrowing to position loses nothing.
    // Records of 5 and 7 values start at 0 and 5, and a third would start at 12.
    if (start + record.length > tables.mixtures.count) return false;
    record_start = position;
    start += record.length;
  }
  return true;
}

bool read_silence_model(const std::string& path, std::vector<std::uint16_t>& silence) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  // This count is 16 bits wide, unlike the 32-bit counts of the other tables.
  std::uint16_t count = 0;
  return reader.u16(count) && reader.u16s(count, silence);
}

// Needs max_emitting_states from check_hmm_offsets and the final counts, so it must run after all
// tables are read. The position tables get one entry more than there are records.
void size_work_tables(const ModelTables& tables, WorkTables& work) {
  work.mean_numbers.assign(tables.means.count, -1);
  work.mean_list.assign(tables.means.count, 0);
  work.variance_numbers.assign(tables.variances.count, -1);
  work.mixture_numbers.assign(tables.mixture_count, -1);
  work.mixture_positions.assign(std::size_t{tables.mixture_count} + 1, 0);
  work.hmm_numbers.assign(tables.hmm_offsets.count, -1);
  work.hmm_positions.assign(std::size_t{tables.hmm_offsets.count} + 1, 0);
  work.tied_states.assign(tables.max_emitting_states, 0);
}

int load_tables(const std::string& dir, AcousticModel& model) {
  ModelHeader& header = model.header;
  ModelTables& tables = model.tables;
  if (read_model_header(dir + std::string(files::kHeader), header) == HeaderRead::failed ||
      !header_is_supported(header)) {
    return 1;
  }
  const auto dimension = static_cast<std::uint32_t>(header.dimension);
  // Comes before any other file is opened, so this result leaves the tables empty but the header
  // filled in.
  if (header.byte_means != 0 && header.mean_offset != 0) return 5;
  if ((header.byte_means != 0 || header.byte_variances != 0) &&
      !read_scale(dir + std::string(files::kScale), dimension, tables.scale)) {
    return 1;
  }

  // The question file alone decides: without it the model is context-free and the other tree files
  // are not looked at; with it, all four must open.
  model.context_free = !read_file_bytes(dir + std::string(files::kQuestions)).has_value();
  if (!model.context_free && !read_trees(dir, tables)) return 1;

  if (!read_taken_as_read(dir + std::string(files::kHmmTable), tables.hmms) ||
      !read_taken_as_read(dir + std::string(files::kHmmOffsets), tables.hmm_offsets) ||
      !check_hmm_offsets(tables) ||
      !read_taken_as_read(dir + std::string(files::kMixtureTable), tables.mixtures)) {
    return 1;
  }
  if (header.weight_mode != 0 && !read_weights(dir + std::string(files::kWeights), tables)) {
    return 1;
  }
  if (!compute_mixture_starts(dir + std::string(files::kMixtureCount), header, tables)) return 1;

  // Only a means file that cannot be read leads to the compressed form; one that is present but
  // too short fails the load.
  if (const auto means = read_file_bytes(dir + std::string(files::kMeans))) {
    if (!read_vectors(*means, dimension, header.byte_means != 0, tables.means)) return 1;
  } else {
    if (!read_compressed_means(dir, dimension, tables.means)) return 1;
    // Rebuilt means are 16-bit whatever the header says.
    header.byte_means = 0;
  }
  const auto variances = read_file_bytes(dir + std::string(files::kVariances));
  if (!variances ||
      !read_vectors(*variances, dimension, header.byte_variances != 0, tables.variances) ||
      !read_taken_as_read(dir + std::string(files::kVarianceConstants),
                          tables.variance_constants) ||
      !read_silence_model(dir + std::string(files::kSilenceModel), tables.silence)) {
    return 1;
  }
  size_work_tables(tables, model.work);
  return 0;
}

}  // namespace

// Wraps load_tables so that result 1 never leaves half-filled tables: whatever was read is
// dropped, also when memory runs out. The header and context_free are not reset then and may hold
// values from the failed attempt.
int load_acoustic_model(const std::string& model_dir, AcousticModel& model) {
  model.tables.clear();
  model.work.clear();
  model.context_free = false;
  int result = 1;
  try {
    result = load_tables(model_dir, model);
  } catch (const std::bad_alloc&) {
    result = 1;
  }
  if (result == 1) {
    model.tables.clear();
    model.work.clear();
  }
  return result;
}

}  // namespace vrz::language
