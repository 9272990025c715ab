/*
 * Turns the decoded files of a package into one ListeningModel with flat arrays that refer to each
 * other by index, or returns the first problem found. Files are first required and checked for
 * shape and agreement, then converted: vectors, mixtures and HMMs come before the network, whose
 * nodes point at them. The silence states are rewritten last, since that needs the finished nodes
 * and appends to the mixtures. Files are reached through pointers into the package, while the
 * model holds its own converted values. A reader that fails may leave the model half filled, and
 * the caller then drops it.
 */
#include "listen/model_reading.h"

#include <map>
#include <optional>
#include <string_view>

#include "language/model_conventions.h"
#include "proof/package_consistency.h"
#include "proof/package_format.h"

namespace vrz::listen {
namespace {

namespace conventions = language::model_conventions;
using std::to_string;

// A model of another shape than an imported one (three streams of 13
// components, HMMs of three emitting states, 16-bit vectors) is a synthetic
// one, as the demo pack's is: the message says what to compile instead.
const std::string kOnlyImported =
    "the package's acoustic model is not one imported from a trained model (the demo pack's is "
    "made up for tests), so the listener cannot hear with it; compile the configuration with the "
    "English pack (the build's target english_pack, or english-pack/build-english-pack.sh where "
    "installed) and listen to that package";
// Reported when a reference met during conversion falls outside its target, after the package has
// passed find_disagreements.
const std::string kFilesDisagree = "the package's files do not point into each other as they should";

// The decoded files the listener reads.
struct ListenedFiles {
  // These point into the package being read and own nothing, so they must not outlive it. Each is
  // null until its file has been required, and a reader may use only those already set.
  const proof::NetworkFile* network = nullptr;
  const std::vector<std::string>* words = nullptr;
  const proof::TriphoneFile* triphones = nullptr;
  const proof::SwitchFile* switches = nullptr;
  const proof::UnitFile* units = nullptr;
  const proof::VectorFile* means = nullptr;
  const proof::VectorFile* variances = nullptr;
  const proof::HmmFile* hmms = nullptr;
  const proof::MixtureFile* mixtures = nullptr;
  const proof::CountedList* variance_constants = nullptr;
};

// Points at the decoded file; false, with why not, when it is missing or
// does not decode.
template <class T>
bool require(const proof::PackageFile<T>& file, std::string_view name, const T*& decoded,
             std::optional<PackageProblem>& problem) {
  // A missing file is told apart from one that does not decode, which passes on the decoder's own
  // message. The problem is written only on failure.
  if (!file) {
    problem = PackageProblem{"the package has no " + std::string(name)};
  } else if (!file->ok()) {
    problem = PackageProblem{file->error().message()};
  } else {
    decoded = &file->value();
  }
  // This relies on the caller passing a pointer that is still null; one set earlier would make a
  // failure look like success.
  return decoded != nullptr;
}

// Needs the network, switches, means, variances and HMMs to be set. The readers below index by
// these fixed sizes, so this must pass before they run.
bool has_imported_shape(const ListenedFiles& f) {
  bool fits = f.network->streams == kStreams && f.switches->mean_switch == 0 &&
              f.switches->variance_switch == 0 && f.means->words_per_vector == kStreamWidth &&
              f.variances->words_per_vector == kStreamWidth;
  for (const proof::HmmRecord& record : f.hmms->records) {
    // The size counts one place more than the emitting states, so it is 4 for three of them;
    // read_hmms uses it as the row length.
    fits = fits && record.size == kEmittingStates + 1;
  }
  return fits;
}

// The marker for no transition is not a cost and must be caught before decoding.
float decoded_cost(std::uint16_t word) {
  return word == conventions::kNoTransition ? kImpossible
                                            : static_cast<float>(conventions::decode_cost(word));
}

// Units name an HMM by its position in the file, not by its number, so the returned map leads from
// that position to the index in model.hmms.
std::map<std::size_t, std::uint32_t> read_hmms(const proof::HmmFile& file, ListeningModel& model) {
  std::map<std::size_t, std::uint32_t> index_of_position;
  for (const proof::HmmRecord& record : file.records) {
    HmmShape shape;
    // Row 0 holds the entry costs; its first value is skipped, so state 0 is entered at the cost
    // in values[1].
    for (std::size_t j = 0; j < kEmittingStates; ++j) shape.entry[j] = decoded_cost(record.values[1 + j]);
    for (std::size_t i = 0; i < kEmittingStates; ++i) {
      for (std::size_t j = 0; j <= kEmittingStates; ++j) {
        // The rows after the entry row, each kEmittingStates + 1 long. With three emitting states,
        // i = 1 and j = 2 read values[4 + 4 + 2], which is values[10].
        shape.transition[i][j] =
            decoded_cost(record.values[kEmittingStates + 1 + i * (kEmittingStates + 1) + j]);
      }
    }
    // Taken before the push_back, when the size is still the index the new shape will get.
    index_of_position[record.position] = static_cast<std::uint32_t>(model.hmms.size());
    model.hmms.push_back(shape);
  }
  return index_of_position;
}

// The vectors are laid end to end, so vector v starts at v * kStreamWidth. read_mixtures computes
// its offsets that way, which holds because has_imported_shape has checked the width.
void read_vectors(const ListenedFiles& f, ListeningModel& model) {
  for (const std::vector<std::int16_t>& vector : f.means->vectors) {
    for (std::int16_t word : vector) model.means.push_back(static_cast<float>(conventions::decode_mean(word)));
  }
  for (const std::vector<std::int16_t>& vector : f.variances->vectors) {
    for (std::int16_t word : vector) {
      // Half the inverse variance is the factor of the squared distance in a Gaussian's log
      // density: a variance of 2 gives 0.25.
      model.half_precisions.push_back(static_cast<float>(0.5 / conventions::decode_variance(word)));
    }
  }
}

// False when a Gaussian names a variance vector without a constant.
bool read_mixtures(const ListenedFiles& f, ListeningModel& model) {
  const proof::CountedList& constants = *f.variance_constants;
  for (const proof::MixtureRecord& record : f.mixtures->records) {
    // A mixture is a range of model.gaussians, and its start is the size before its own are added.
    // Records of 2 and then 3 Gaussians become {0, 2} and {2, 3}.
    model.mixtures.push_back({static_cast<std::uint32_t>(model.gaussians.size()),
                              static_cast<std::uint32_t>(record.gaussians.size())});
    for (const proof::Gaussian& gaussian : record.gaussians) {
      if (gaussian.variance >= constants.size()) return false;
      const double constant =
          conventions::decode_variance_constant(static_cast<std::int16_t>(constants[gaussian.variance]));
      // The weight's cost and the variance's constant do not depend on the audio, so they are
      // added up once here. Vector numbers become offsets into the flat arrays: mean 2 at a width
      // of 13 starts at 26.
      model.gaussians.push_back({static_cast<float>(conventions::decode_cost(gaussian.weight) + constant),
                                 static_cast<std::uint32_t>(gaussian.mean * kStreamWidth),
                                 static_cast<std::uint32_t>(gaussian.variance * kStreamWidth)});
    }
  }
  return true;
}

// The state's node; nothing when one of its references falls outside the
// file it points into.
std::optional<NetworkNode> read_node(const proof::NetworkState& state, const ListenedFiles& f,
                                     const std::map<std::size_t, std::uint32_t>& hmm_of,
                                     std::size_t mixture_count) {
  NetworkNode node;
  for (std::size_t stream = 0; stream < kStreams; ++stream) {
    // Units are stored stream by stream, with every triphone of one stream before the next. With
    // 100 triphones, triphone 7 in stream 2 is unit 207.
    const std::size_t unit_number = stream * f.network->triphones + state.triphone;
    if (unit_number >= f.units->units.size()) return std::nullopt;
    const proof::UnitRecord& unit = f.units->units[unit_number];
    // A node has one HMM for all its streams, taken from the unit of the first.
    if (stream == 0) {
      const auto hmm = hmm_of.find(unit.hmm_position);
      if (hmm == hmm_of.end()) return std::nullopt;
      node.hmm = hmm->second;
    }
    if (unit.mixtures.size() < kEmittingStates) return std::nullopt;
    for (std::size_t j = 0; j < kEmittingStates; ++j) {
      // The bound is the number of mixtures read so far, so read_mixtures must have finished
      // before the network is read.
      if (unit.mixtures[j] >= mixture_count) return std::nullopt;
      node.mixtures[stream][j] = unit.mixtures[j];
    }
  }
  if (state.word && *state.word >= f.words->size()) return std::nullopt;
  // Silence ends a word of the network, but nothing the recognizer reports.
  node.ends_word = state.word && (*f.words)[*state.word] != proof::kSilenceWord;
  // Without a word this is 0, which is also a valid word number, so ends_word has to be asked
  // first.
  node.word = state.word.value_or(0);
  return node;
}

bool read_network(const ListenedFiles& f, const std::map<std::size_t, std::uint32_t>& hmm_of,
                  ListeningModel& model) {
  const proof::NetworkFile& network = *f.network;
  // One node is added per state, in the same order. State numbers therefore serve as node indices,
  // and successors and entry states are copied unchanged.
  for (const proof::NetworkState& state : network.states) {
    std::optional<NetworkNode> node = read_node(state, f, hmm_of, model.mixtures.size());
    if (!node) return false;
    // The successors of all nodes share one array; a node keeps where its own begin and how many
    // there are.
    node->first_successor = static_cast<std::uint32_t>(model.successors.size());
    node->successor_count = static_cast<std::uint32_t>(state.successors.size());
    model.successors.insert(model.successors.end(), state.successors.begin(), state.successors.end());
    model.nodes.push_back(*node);
  }
  model.entry_nodes.assign(network.entry_states.begin(), network.entry_states.end());
  model.is_final.assign(network.states.size(), false);
  for (std::uint16_t state : network.final_states) model.is_final[state] = true;
  return true;
}

// Stream `stream`'s part of a silence record, as a mixture of its own; the
// whole record when it has no parts (see language/model_conventions.h).
std::uint32_t stream_part(std::uint32_t mixture, std::size_t stream, ListeningModel& model,
                          std::map<std::pair<std::uint32_t, std::size_t>, std::uint32_t>& parts) {
  // A copy and not a reference, because the push_back below can move the vector's storage.
  const Mixture whole = model.mixtures[mixture];
  const std::optional<conventions::RecordPart> part_of_stream =
      conventions::silence_record_part(whole.count, stream);
  if (!part_of_stream) return mixture;
  // The size is the index a new mixture would get, and is kept only if the pair is new. States
  // sharing a silence mixture thus share its part too.
  auto [part, added] = parts.try_emplace({mixture, stream}, static_cast<std::uint32_t>(model.mixtures.size()));
  if (added) {
    // The part is a narrower range over the same Gaussians, none of which are copied. If the
    // record starts at Gaussian 40, a part starting at 2 with 3 Gaussians becomes {42, 3}.
    model.mixtures.push_back({whole.first + static_cast<std::uint32_t>(part_of_stream->first),
                              static_cast<std::uint32_t>(part_of_stream->count)});
  }
  return part->second;
}

// False when a state's triphone has no phone.
bool split_silence(const ListenedFiles& f, ListeningModel& model) {
  const proof::NetworkFile& network = *f.network;
  // Kept across all states, so that each mixture is split at most once per stream.
  std::map<std::pair<std::uint32_t, std::size_t>, std::uint32_t> parts;
  for (std::size_t i = 0; i < network.states.size(); ++i) {
    if (network.states[i].triphone >= f.triphones->size()) return false;
    // Other phones keep their mixtures as read.
    if ((*f.triphones)[network.states[i].triphone] != proof::kSilencePhone) continue;
    for (std::size_t stream = 0; stream < kStreams; ++stream) {
      // Taken by reference, so the node's number is replaced in place. The whole record stays in
      // model.mixtures, and earlier indices remain valid.
      for (std::uint32_t& mixture : model.nodes[i].mixtures[stream]) {
        mixture = stream_part(mixture, stream, model, parts);
      }
    }
  }
  return true;
}

}  // namespace

std::variant<ListeningModel, PackageProblem> read_listening_model(const proof::Package& package) {
  if (!package.words) return PackageProblem{"the package has no " + std::string(kWordFile)};
  ListenedFiles f;
  f.words = &*package.words;
  // This file must be present and decode, but no value is taken from it here.
  const proof::CountedList* mixture_offsets = nullptr;
  std::optional<PackageProblem> problem;
  // The files in the order the listener needs them, so that a package with
  // several faults is refused for the first.
  if (!require(package.units, kUnitFile, f.units, problem) ||
      !require(package.mixture_offsets, kMixtureOffsetFile, mixture_offsets, problem) ||
      !require(package.network, kNetworkFile, f.network, problem) ||
      !require(package.switches, kSwitchFile, f.switches, problem) ||
      !require(package.means, kMeanFile, f.means, problem) ||
      !require(package.variances, kVarianceFile, f.variances, problem) ||
      !require(package.hmms, kHmmFile, f.hmms, problem)) {
    return *problem;
  }
  // Asked before the agreement check and the remaining files, so that a synthetic package gets the
  // advice on what to compile and not a complaint about details.
  if (!has_imported_shape(f)) return PackageProblem{kOnlyImported};
  // Only the first disagreement is reported, as with the files above.
  if (std::vector<std::string> found = proof::find_disagreements(package); !found.empty()) {
    return PackageProblem{found.front()};
  }
  if (!require(package.variance_constants, kVarianceConstantFile, f.variance_constants, problem) ||
      !require(package.mixtures, kMixtureFile, f.mixtures, problem)) {
    return *problem;
  }
  ListeningModel model;
  read_vectors(f, model);
  // The order matters: || runs read_mixtures first, which fills the mixtures read_node checks
  // against, and read_hmms runs as an argument before read_network starts.
  if (!read_mixtures(f, model) || !read_network(f, read_hmms(*f.hmms, model), model)) {
    return PackageProblem{kFilesDisagree};
  }
  if (!require(package.triphones, kTriphoneFile, f.triphones, problem)) return *problem;
  // Must follow read_network, whose nodes it changes, and needs the triphones to tell which states
  // are silence.
  if (!split_silence(f, model)) return PackageProblem{kFilesDisagree};
  return model;
}

}  // namespace vrz::listen
