// An acoustic model in the files of the open speech toolkit's model
// directories (mdef, means, variances, sendump, transition_matrices,
// feat.params, noisedict), as the importer reads it: phones, the triphone
// table with its tied states, the Gaussian codebooks, the quantised mixture
// weights and the transition matrices. The readers check every count and
// reference against the file and each other and fail with PackBuildError
// naming the file and the byte (or line) where the fault is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vrz::packbuild {

// Where a triphone sits in its word.
enum class WordPosition : std::uint8_t { internal = 0, begin = 1, end = 2, single = 3 };
inline constexpr int kWordPositions = 4;

// One entry of the model definition: a context-independent phone (the first
// ones, contexts unused) or a triphone.
struct SourcePhone {
  std::uint8_t base = 0;
  std::uint8_t left = 0;
  std::uint8_t right = 0;
  WordPosition position = WordPosition::internal;
  std::uint32_t sequence = 0;    // its row of tied states (senones)
  std::uint32_t transition = 0;  // its transition matrix
};

struct ModelDefinition {
  std::vector<std::string> phones;  // context-independent, in number order
  std::vector<bool> filler;         // per context-independent phone
  std::uint32_t states = 0;         // emitting states of every HMM
  std::uint32_t senones = 0;
  std::uint32_t transitions = 0;
  std::vector<SourcePhone> entries;          // context-independent phones first
  std::vector<std::uint16_t> sequences;      // sequence × states senone numbers
  std::vector<std::uint8_t> senone_phone;    // the base phone of each senone

  std::uint16_t senone(const SourcePhone& phone, std::uint32_t state) const {
    return sequences[phone.sequence * states + state];
  }
};

// Gaussian parameters (means or variances): per codebook, stream and density
// a vector of the stream's width.
struct GaussianTable {
  std::uint32_t codebooks = 0;
  std::uint32_t streams = 0;
  std::uint32_t densities = 0;
  std::vector<std::uint32_t> widths;  // per stream
  std::vector<float> values;

  std::size_t offset(std::uint32_t codebook, std::uint32_t stream, std::uint32_t density) const;
};

// Mixture weights as the toolkit quantises them: per stream, density and
// senone one byte c, the weight being 1.0001^(-1024 c).
struct MixtureWeights {
  std::uint32_t streams = 0;
  std::uint32_t densities = 0;
  std::uint32_t senones = 0;
  std::vector<std::uint8_t> costs;  // [stream][density][senone]

  std::uint8_t cost(std::uint32_t stream, std::uint32_t density, std::uint32_t senone) const {
    return costs[(std::size_t{stream} * densities + density) * senones + senone];
  }
  static double weight(std::uint8_t cost);
};

// Transition probabilities: per matrix, from each emitting state to each
// state including the exit; rows normalised and floored as the toolkit does.
struct TransitionMatrices {
  std::uint32_t count = 0;
  std::uint32_t states = 0;  // emitting states
  std::vector<double> probabilities;  // [matrix][from][to], to < states + 1

  double at(std::uint32_t matrix, std::uint32_t from, std::uint32_t to) const {
    return probabilities[(std::size_t{matrix} * states + from) * (states + 1) + to];
  }
};

struct SourceModel {
  ModelDefinition definition;
  GaussianTable means;
  GaussianTable variances;
  MixtureWeights weights;
  TransitionMatrices transitions;
  std::map<std::string, std::string> front_end;  // feat.params, without the dashes
  std::vector<std::pair<std::string, std::string>> noise_words;  // noisedict: word, phone

  // The codebook whose Gaussians a tied state mixes: the model's only one,
  // the state's own, or (phone-tied mixtures) its base phone's.
  std::uint32_t codebook_of(std::uint32_t senone) const {
    if (means.codebooks == 1) return 0;
    if (means.codebooks == definition.senones) return senone;
    return definition.senone_phone[senone];
  }
};

// The binary form, or the text form when the file starts with its version
// line "0.3".
ModelDefinition read_model_definition(const std::filesystem::path& file);
ModelDefinition read_text_model_definition(const std::filesystem::path& file);
// Sets the base phone of every tied state, which picks its codebook in a
// model of phone-tied mixtures: as in the toolkit, the first phone that uses
// a tied state owns it.
void assign_senone_phones(ModelDefinition& definition);
GaussianTable read_gaussian_table(const std::filesystem::path& file);
MixtureWeights read_mixture_weights(const std::filesystem::path& file, std::uint32_t streams,
                                    std::uint32_t densities, std::uint32_t senones);
TransitionMatrices read_transition_matrices(const std::filesystem::path& file);
std::map<std::string, std::string> read_front_end_parameters(const std::filesystem::path& file);
std::vector<std::pair<std::string, std::string>> read_noise_words(const std::filesystem::path& file);

// Reads every file of the directory and checks that they fit together
// (streams, densities, senones, codebooks, matrices, HMM sizes).
SourceModel read_source_model(const std::filesystem::path& dir);

}  // namespace vrz::packbuild
