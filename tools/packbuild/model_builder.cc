/*
 * Generates a pseudo-random acoustic model from options and a phone count, and encodes it as the
 * little-endian contents of named files. Synthesizer::run fills one SyntheticModel in order: HMMs,
 * questions and trees or plain records, the silence model, then the vectors. Mixture records take
 * mean and variance numbers from running counters, so the vectors can be drawn only after the last
 * record. All draws come from one generator, so changing their order or number changes the model a
 * seed gives.
 */
#include "tools/packbuild/model_builder.h"

#include <algorithm>
#include <random>
#include <string>

#include "language/model_files.h"
#include "tools/packbuild/dictionary_source.h"

namespace vrz::packbuild {

namespace files = language::model_files;

namespace {

// Tree leaves hold 15-bit record numbers; mixtures and the silence model
// refer to vectors and records with 16-bit values.
constexpr std::uint32_t kMaxTreeRecords = 0x8000;
constexpr std::uint32_t kMaxReferences = 0x10000;
// Question entries hold phone numbers in 7 bits (the boundary phone included).
constexpr std::size_t kMaxTreePhones = 127;

class Synthesizer {
 public:
  Synthesizer(const ModelOptions& options, std::size_t phone_count)
      : o_(options), phones_(static_cast<std::uint32_t>(phone_count)), random_(options.seed) {}

  SyntheticModel run();

 private:
  // Gives 0 to n - 1; n must not be zero, so counts such as gaussians have to be at least 1. The
  // standard fixes the output of mt19937 for a seed, and a plain remainder keeps the draws the
  // same across standard libraries, which std::uniform_int_distribution does not promise.
  std::uint32_t draw(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
  std::int16_t signed_draw(std::int32_t magnitude) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(draw(2 * magnitude + 1)) - magnitude);
  }
  void make_header();
  void make_hmms();
  std::uint32_t make_record();
  void make_tree(int depth);
  void make_tree_of(std::uint32_t leaves);
  void make_trees();
  void make_questions();
  void make_vectors();
  void make_compressed_means();

  // Held by reference, so the options must outlive the object; the temporary in synthesize_model
  // ends before they do.
  const ModelOptions& o_;
  std::uint32_t phones_;
  std::mt19937 random_;
  SyntheticModel m_;
  std::uint32_t silence_hmm_ = 0;
};

void Synthesizer::make_header() {
  language::ModelHeader& h = m_.header;
  h.dimension = o_.dimension;
  h.static_width = o_.static_width;
  h.byte_means = o_.byte_means;
  h.byte_variances = o_.byte_variances;
  h.mean_offset = o_.mean_offset;
  h.streams = o_.streams;
  h.per_stream_models = o_.per_stream_models;
  h.weight_mode = o_.weight_mode;
  h.packed_counts = o_.packed_counts;
  m_.header_form = o_.header;
}

// One HMM per phone (per phone and stream with per-stream models), then the
// silence HMM; each a record of n × n values starting with n.
void Synthesizer::make_hmms() {
  // With 5 phones, 3 streams and per-stream models this is 16 records, otherwise 6. The extra one
  // is the silence HMM, numbered count - 1.
  const std::uint32_t count = phones_ * (o_.per_stream_models ? o_.streams : 1) + 1;
  const std::uint32_t n = static_cast<std::uint32_t>(o_.states) + 1;
  for (std::uint32_t h = 0; h < count; ++h) {
    m_.hmm_offsets.push_back(static_cast<std::uint32_t>(m_.hmms.size()));
    // The size takes the place of the first of the n × n values, so the loop starts at 1. With 2
    // states a record is the value 3 followed by 8 drawn ones.
    m_.hmms.push_back(static_cast<std::uint16_t>(n));
    for (std::uint32_t i = 1; i < n * n; ++i) m_.hmms.push_back(static_cast<std::uint16_t>(draw(0x8000)));
  }
  silence_hmm_ = count - 1;
}

// A mixture record of 1 to gaussians Gaussians, each with a mean and a
// variance vector of its own, laid out by the weight mode.
std::uint32_t Synthesizer::make_record() {
  const auto record = static_cast<std::uint32_t>(m_.mixture_starts.size());
  const std::uint32_t g = 1 + draw(static_cast<std::uint32_t>(o_.gaussians));
  // Weight mode 1 draws a set number; otherwise the set follows from the Gaussian count, 3
  // Gaussians giving set 2. Either way it stays below gaussians, the number of weight sets that
  // run creates.
  const std::uint32_t set = o_.weight_mode == 1 ? draw(static_cast<std::uint32_t>(o_.gaussians)) : g - 1;
  m_.mixture_starts.push_back(static_cast<std::uint32_t>(m_.mixtures.size()));
  if (o_.packed_counts) {
    m_.mixtures.push_back(static_cast<std::uint16_t>(g | set << files::kPackedSetShift));
  } else {
    m_.mixtures.push_back(static_cast<std::uint16_t>(g));
    if (o_.weight_mode == 1) m_.mixtures.push_back(static_cast<std::uint16_t>(set));
  }
  for (std::uint32_t i = 0; i < g; ++i) {
    if (o_.weight_mode == 0) m_.mixtures.push_back(static_cast<std::uint16_t>(draw(0x8000)));
    m_.mixtures.push_back(static_cast<std::uint16_t>(m_.mean_count++));
    m_.mixtures.push_back(static_cast<std::uint16_t>(m_.variance_count++));
  }
  // Means and variances are numbered in step, so one check covers both. It comes after the numbers
  // were narrowed to 16 bits, but the exception discards the model before a wrapped number can be
  // returned.
  if (m_.mean_count >= kMaxReferences) throw SourceError(0, "more than 65535 Gaussians");
  return record;
}

// Prefix order: a question, its yes subtree, its no subtree (a leaf here).
void Synthesizer::make_tree(int depth) {
  if (depth == 0) {
    // Each leaf gets a fresh record, so no two leaves share a tied state. The limit keeps the
    // record number clear of the bit that marks a leaf.
    const std::uint32_t record = make_record();
    if (record >= kMaxTreeRecords) throw SourceError(0, "more than 32768 tied states");
    m_.tree.push_back(static_cast<std::uint16_t>(files::kTreeLeafBit | record));
    return;
  }
  // Only the yes side grows, so depth d gives d + 1 leaves: depth 2 writes question, question,
  // leaf, leaf, leaf.
  m_.tree.push_back(static_cast<std::uint16_t>(draw(static_cast<std::uint32_t>(o_.questions))));
  make_tree(depth - 1);
  make_tree(0);
}

// A tree of exactly this many leaves; each question splits its leaves
// unevenly, as grown trees do.
void Synthesizer::make_tree_of(std::uint32_t leaves) {
  if (leaves == 1) return make_tree(0);
  m_.tree.push_back(static_cast<std::uint16_t>(draw(static_cast<std::uint32_t>(o_.questions))));
  // For 8 leaves this gives 2 to 6, for 2 leaves 1 or 2. The cap at leaves - 1 turns that last 2
  // into 1, so both sides keep a leaf and the recursion ends. The caller must ask for at least one
  // leaf, or the subtraction wraps.
  const std::uint32_t yes = std::max<std::uint32_t>(1, leaves / 4) + draw(leaves / 2 + 1);
  const std::uint32_t kept = std::min(yes, leaves - 1);
  make_tree_of(kept);
  make_tree_of(leaves - kept);
}

// A question is a count byte followed by that many phone bytes, and its offset points at the
// count. Entries are drawn independently, so a phone may occur twice in one question.
void Synthesizer::make_questions() {
  for (int q = 0; q < o_.questions; ++q) {
    m_.question_offsets.push_back(static_cast<std::uint32_t>(m_.questions.size()));
    const std::uint32_t n = 1 + draw(static_cast<std::uint32_t>(o_.question_phones));
    m_.questions.push_back(static_cast<std::uint8_t>(n));
    for (std::uint32_t i = 0; i < n; ++i) {
      // Phones are numbered from 0, so the extra value phones_ is the boundary: 5 when there are 5
      // phones. The limit of 126 phones in run keeps it within 7 bits.
      const std::uint32_t phone = draw(phones_ + 1);  // the boundary phone too
      const std::uint32_t side = draw(2) ? files::kQuestionRightContext : 0;
      m_.questions.push_back(static_cast<std::uint8_t>(phone | side));
    }
  }
}

// The tree table: one group position per (phone, stream), then each group:
// its emitting-state count and the start of every state's tree.
void Synthesizer::make_trees() {
  const std::uint32_t streams = static_cast<std::uint32_t>(o_.streams);
  const std::uint32_t trees = phones_ * streams * static_cast<std::uint32_t>(o_.states);
  const auto tied = static_cast<std::uint32_t>(o_.tied_states);
  // Zero means no total was asked for. Any other total must give each tree a leaf: 5 phones, 2
  // streams and 3 states make 30 trees, so 29 is refused.
  if (tied != 0 && tied < trees) {
    throw SourceError(0, "tied_states " + std::to_string(tied) + " leaves one of the " +
                             std::to_string(trees) + " trees without a tied state");
  }
  std::uint32_t tree_number = 0;
  // These leading slots are filled as the groups are appended behind them. With 5 phones, 2
  // streams and 3 states they are positions 0 to 9, the first group starts at 10 and the next at
  // 14.
  m_.tree_table.assign(std::size_t{phones_} * streams, 0);
  for (std::uint32_t p = 0; p < phones_; ++p) {
    for (std::uint32_t s = 0; s < streams; ++s) {
      const auto group = static_cast<std::uint32_t>(m_.tree_table.size());
      m_.tree_table[s + p * streams] = group;
      m_.tree_table.push_back(static_cast<std::uint32_t>(o_.states));
      m_.tree_table.resize(m_.tree_table.size() + static_cast<std::size_t>(o_.states));
      for (int k = 0; k < o_.states; ++k) {
        // Taken before the tree is made, while the size is still the index of its first word.
        m_.tree_table[group + 1 + static_cast<std::uint32_t>(k)] =
            static_cast<std::uint32_t>(m_.tree.size());
        if (tied == 0) {
          make_tree(1 + static_cast<int>(draw(2)));
        } else {
          // The remainder goes to the first trees, one leaf each: 100 tied states over 30 trees
          // give 4 leaves to the first 10 and 3 to the other 20.
          make_tree_of(tied / trees + (tree_number < tied % trees ? 1 : 0));
        }
        ++tree_number;
      }
    }
  }
}

// Draws centroids, corrections and, for each mean, a class and its correction numbers. The sums go
// into m_.means for comparison with what a loader reconstructs; they are not written to the pack.
void Synthesizer::make_compressed_means() {
  CompressedMeans& c = m_.compressed_means;
  const auto dimension = static_cast<std::uint32_t>(o_.dimension);
  c.centroid_count = static_cast<std::uint16_t>(4 + draw(5));
  for (std::uint32_t i = 0; i < c.centroid_count * dimension; ++i) {
    c.centroids.push_back(static_cast<std::uint16_t>(signed_draw(10000)));
  }
  c.correction_count = static_cast<std::uint16_t>(o_.compressed_means);
  for (std::uint32_t i = 0; i < c.correction_count * dimension; ++i) {
    c.corrections.push_back(static_cast<std::uint16_t>(signed_draw(1000)));
  }
  const unsigned bits = c.correction_count == files::kWideCorrectionTable ? 8 : 4;
  const unsigned per_word = 16 / bits;
  for (std::uint32_t mean = 0; mean < m_.mean_count; ++mean) {
    const std::uint16_t cls = static_cast<std::uint16_t>(draw(c.centroid_count));
    c.classes.push_back(cls);
    for (std::uint32_t component = 0; component < dimension; ++component) {
      // The index runs on across vectors without padding. With dimension 5 and 4-bit numbers,
      // component 0 of mean 1 has index 5 and lands in word 1, shifted by 4.
      const std::size_t index = std::size_t{mean} * dimension + component;
      const std::uint32_t number = draw(c.correction_count);
      if (index % per_word == 0) c.number_words.push_back(0);
      c.number_words.back() = static_cast<std::uint16_t>(
          c.number_words.back() | number << ((index % per_word) * bits));
      // The sum wraps at 16 bits and is then read as signed: centroid 10 plus correction -3, held
      // as 65533, gives 65543, which narrows to 7.
      m_.means.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(
          c.centroids[std::size_t{cls} * dimension + component] +
          c.corrections[std::size_t{component} * c.correction_count + number])));
    }
  }
}

void Synthesizer::make_vectors() {
  const std::size_t dimension = static_cast<std::size_t>(o_.dimension);
  // Compressed means take precedence over byte_means: the vectors are then 16-bit sums, even if
  // the header still says bytes.
  if (o_.compressed_means != 0) {
    m_.compressed = true;
    make_compressed_means();
  } else {
    for (std::size_t i = 0; i < m_.mean_count * dimension; ++i) {
      m_.means.push_back(o_.byte_means ? static_cast<std::int16_t>(draw(256)) : signed_draw(8000));
    }
  }
  for (std::size_t i = 0; i < m_.variance_count * dimension; ++i) {
    m_.variances.push_back(static_cast<std::int16_t>(o_.byte_variances ? draw(256) : 1 + draw(0x7FFF)));
  }
  for (std::uint32_t i = 0; i < m_.variance_count; ++i) {
    m_.variance_constants.push_back(static_cast<std::uint16_t>(draw(0x10000)));
  }
  if (o_.byte_means || o_.byte_variances) {
    for (std::size_t i = 0; i < 2 * dimension; ++i) m_.scale.push_back(static_cast<std::uint16_t>(draw(16)));
  }
}

SyntheticModel Synthesizer::run() {
  if (phones_ == 0) throw SourceError(0, "the model needs a phone table");
  if (o_.trees && phones_ > kMaxTreePhones - 1) {
    throw SourceError(0, "decision trees ask about at most 126 phones and the boundary");
  }
  make_header();
  make_hmms();
  m_.trees = o_.trees;
  if (o_.trees) {
    make_questions();
    make_trees();
  } else {
    // Context-free: the emitting states of all HMMs numbered phone by phone,
    // stream by stream.
    for (std::uint32_t i = 0; i < phones_ * static_cast<std::uint32_t>(o_.streams * o_.states); ++i) {
      make_record();
    }
  }
  // Made after all other records, so the tied states keep the numbers from 0 up: 100 of them put
  // three silence states at 100 to 102.
  for (int k = 0; k < o_.states; ++k) m_.silence.push_back(static_cast<std::uint16_t>(make_record()));
  m_.silence.push_back(static_cast<std::uint16_t>(silence_hmm_));
  if (m_.mixture_starts.size() >= kMaxReferences) throw SourceError(0, "more than 65535 tied states");
  if (o_.weight_mode != 0) {
    m_.weight_stride = static_cast<std::uint16_t>(o_.gaussians);
    // One row of gaussians weights per set, with the stride as row length: 4 Gaussians give 16
    // weights, in rows starting at 0, 4, 8 and 12.
    for (int i = 0; i < o_.gaussians * o_.gaussians; ++i) {
      m_.weights.push_back(static_cast<std::uint16_t>(draw(0x8000)));
    }
  }
  make_vectors();
  return m_;
}

// Appends values low byte first whatever the byte order of the host: u32(0x12345678) adds 78 56 34
// 12. Calls chain in the order of the file's fields.
class LeBytes {
 public:
  LeBytes& u8(std::uint32_t v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  LeBytes& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
  LeBytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  template <typename T>
  LeBytes& u16s(const std::vector<T>& values) {
    for (T v : values) u16(static_cast<std::uint16_t>(v));
    return *this;
  }
  LeBytes& u32s(const std::vector<std::uint32_t>& values) {
    for (auto v : values) u32(v);
    return *this;
  }
  // Refers into the object, so on a chained temporary the bytes must be copied before the
  // statement ends, as the callers here do.
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string count_u32(std::size_t count) { return LeBytes().u32(static_cast<std::uint32_t>(count)).bytes(); }

std::string header_file(const SyntheticModel& m) {
  const language::ModelHeader& h = m.header;
  LeBytes le;
  // The order here is the file layout. Nine 32-bit values make 36 bytes; the full form adds two
  // more, for 44.
  for (std::int32_t v : {h.dimension, h.static_width, h.byte_means, h.byte_variances, h.mean_offset,
                         h.reserved1, h.streams, h.per_stream_models, h.reserved2}) {
    le.u32(static_cast<std::uint32_t>(v));
  }
  if (m.header_form == HeaderForm::full) {
    le.u32(static_cast<std::uint32_t>(h.weight_mode)).u32(static_cast<std::uint32_t>(h.packed_counts));
  }
  return le.bytes();
}

// The count is of vectors, not components, so a reader must know the dimension. Byte form keeps
// the low 8 bits, which loses nothing for the values 0 to 255 that make_vectors draws.
std::string vector_file(std::uint32_t count, const std::vector<std::int16_t>& components, bool bytes) {
  LeBytes le;
  le.u32(count);
  for (std::int16_t c : components) {
    if (bytes) {
      le.u8(static_cast<std::uint32_t>(c));
    } else {
      le.u16(static_cast<std::uint16_t>(c));
    }
  }
  return le.bytes();
}

}  // namespace

SyntheticModel synthesize_model(const ModelOptions& options, std::size_t phone_count) {
  return Synthesizer(options, phone_count).run();
}

std::map<std::string, std::string> encode_model_files(const SyntheticModel& m) {
  std::map<std::string, std::string> out;
  auto put = [&](std::string_view name, std::string bytes) { out[std::string(name)] = std::move(bytes); };
  if (m.header_form != HeaderForm::none) put(files::kHeader, header_file(m));
  if (!m.scale.empty()) put(files::kScale, LeBytes().u16s(m.scale).bytes());
  if (m.trees) {
    std::string questions = count_u32(m.questions.size());
    for (std::uint8_t q : m.questions) questions.push_back(static_cast<char>(q));
    put(files::kQuestions, questions);
    put(files::kQuestionOffsets, LeBytes().u32(static_cast<std::uint32_t>(m.question_offsets.size()))
                                     .u32s(m.question_offsets).bytes());
    // The tree and tree table files open with a size in bytes, while the question offsets and the
    // HMM and mixture tables open with a number of elements.
    put(files::kTree, LeBytes().u32(static_cast<std::uint32_t>(2 * m.tree.size())).u16s(m.tree).bytes());
    put(files::kTreeTable, LeBytes().u32(static_cast<std::uint32_t>(4 * m.tree_table.size()))
                               .u32s(m.tree_table).bytes());
  }
  put(files::kHmmTable, count_u32(m.hmms.size()) + LeBytes().u16s(m.hmms).bytes());
  put(files::kHmmOffsets, count_u32(m.hmm_offsets.size()) + LeBytes().u32s(m.hmm_offsets).bytes());
  put(files::kMixtureTable, count_u32(m.mixtures.size()) + LeBytes().u16s(m.mixtures).bytes());
  // Only the number of records is stored, not their starts; a reader has to walk the mixture
  // table, finding each next record from the Gaussian count of the one before.
  put(files::kMixtureCount, count_u32(m.mixture_starts.size()));
  if (m.header.weight_mode != 0) {
    put(files::kWeights, LeBytes().u32(static_cast<std::uint32_t>(m.weights.size()))
                             .u16(m.weight_stride).u16s(m.weights).bytes());
  }
  if (m.compressed) {
    const CompressedMeans& c = m.compressed_means;
    put(files::kCentroids, LeBytes().u16(c.centroid_count).u16(0).u16s(c.centroids).bytes());
    put(files::kMeanClasses,
        LeBytes().u16(static_cast<std::uint32_t>(c.classes.size())).u16(0).u16s(c.classes).bytes());
    put(files::kCorrections, LeBytes().u16(c.correction_count).u16s(c.corrections).bytes());
    put(files::kCorrectionNumbers, LeBytes().u32(static_cast<std::uint32_t>(c.number_words.size()))
                                       .u16s(c.number_words).bytes());
  } else {
    put(files::kMeans, vector_file(m.mean_count, m.means, m.header.byte_means != 0));
  }
  put(files::kVariances, vector_file(m.variance_count, m.variances, m.header.byte_variances != 0));
  put(files::kVarianceConstants,
      count_u32(m.variance_constants.size()) + LeBytes().u16s(m.variance_constants).bytes());
  // The count includes the closing HMM number, so 3 states give 4.
  put(files::kSilenceModel,
      LeBytes().u16(static_cast<std::uint32_t>(m.silence.size())).u16s(m.silence).bytes());
  return out;
}

}  // namespace vrz::packbuild
