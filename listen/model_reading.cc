#include "listen/model_reading.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "netcomp/model_conventions.h"
#include "proof/package_consistency.h"
#include "proof/package_format.h"

namespace vrz::listen {
namespace {

namespace conventions = netcomp::model_conventions;
using std::to_string;

// Raised inside the reader when the package cannot be listened to; caught at
// its edge, where it becomes a PackageProblem.
struct Refusal {
  std::string message;
};

// A model of another shape than an imported one (three streams of 13
// components, HMMs of three emitting states, 16-bit vectors) is a synthetic
// one, as the demo pack's is: the message says what to compile instead.
const std::string kOnlyImported =
    "the package's acoustic model is not one imported from a trained model (the demo pack's is "
    "made up for tests), so the listener cannot hear with it; compile the configuration with the "
    "English pack (the build's target english_pack, or english-pack/build-english-pack.sh where "
    "installed) and listen to that package";

template <class T>
const T& require(const proof::PackageFile<T>& file, std::string_view name) {
  if (!file) throw Refusal{"the package has no " + std::string(name)};
  if (!file->ok()) throw Refusal{file->error().message()};
  return file->value();
}

void check_shape(const proof::Package& package) {
  const proof::NetworkFile& network = require(package.network, kNetworkFile);
  const proof::SwitchFile& switches = require(package.switches, kSwitchFile);
  const proof::VectorFile& means = require(package.means, kMeanFile);
  const proof::VectorFile& variances = require(package.variances, kVarianceFile);
  bool fits = network.streams == kStreams && switches.mean_switch == 0 &&
              switches.variance_switch == 0 && means.words_per_vector == kStreamWidth &&
              variances.words_per_vector == kStreamWidth;
  for (const proof::HmmRecord& record : require(package.hmms, kHmmFile).records) {
    fits = fits && record.size == kEmittingStates + 1;
  }
  if (!fits) throw Refusal{kOnlyImported};
}

float decoded_cost(std::uint16_t word) {
  return word == conventions::kNoTransition ? kImpossible
                                            : static_cast<float>(conventions::decode_cost(word));
}

std::map<std::size_t, std::uint32_t> read_hmms(const proof::HmmFile& file, ListeningModel& model) {
  std::map<std::size_t, std::uint32_t> index_of_position;
  for (const proof::HmmRecord& record : file.records) {
    HmmShape shape;
    for (std::size_t j = 0; j < kEmittingStates; ++j) shape.entry[j] = decoded_cost(record.values[1 + j]);
    for (std::size_t i = 0; i < kEmittingStates; ++i) {
      for (std::size_t j = 0; j <= kEmittingStates; ++j) {
        shape.transition[i][j] =
            decoded_cost(record.values[kEmittingStates + 1 + i * (kEmittingStates + 1) + j]);
      }
    }
    index_of_position[record.position] = static_cast<std::uint32_t>(model.hmms.size());
    model.hmms.push_back(shape);
  }
  return index_of_position;
}

void read_vectors(const proof::Package& package, ListeningModel& model) {
  for (const std::vector<std::int16_t>& vector : require(package.means, kMeanFile).vectors) {
    for (std::int16_t word : vector) model.means.push_back(static_cast<float>(conventions::decode_mean(word)));
  }
  const auto& variances = require(package.variances, kVarianceFile).vectors;
  for (const std::vector<std::int16_t>& vector : variances) {
    for (std::int16_t word : vector) {
      model.half_precisions.push_back(static_cast<float>(0.5 / conventions::decode_variance(word)));
    }
  }
}

void read_mixtures(const proof::Package& package, ListeningModel& model) {
  const proof::CountedList& constants =
      require(package.variance_constants, kVarianceConstantFile);
  for (const proof::MixtureRecord& record : require(package.mixtures, kMixtureFile).records) {
    model.mixtures.push_back({static_cast<std::uint32_t>(model.gaussians.size()),
                              static_cast<std::uint32_t>(record.gaussians.size())});
    for (const proof::Gaussian& gaussian : record.gaussians) {
      const double constant =
          conventions::decode_variance_constant(static_cast<std::int16_t>(constants[gaussian.variance]));
      model.gaussians.push_back({static_cast<float>(conventions::decode_cost(gaussian.weight) + constant),
                                 static_cast<std::uint32_t>(gaussian.mean * kStreamWidth),
                                 static_cast<std::uint32_t>(gaussian.variance * kStreamWidth)});
    }
  }
}

NetworkNode read_node(const proof::NetworkState& state, const proof::UnitFile& units,
                      std::size_t triphones, const std::map<std::size_t, std::uint32_t>& hmm_of,
                      const std::vector<std::string>& words) {
  NetworkNode node;
  for (std::size_t stream = 0; stream < kStreams; ++stream) {
    const proof::UnitRecord& unit = units.units.at(stream * triphones + state.triphone);
    if (stream == 0) node.hmm = hmm_of.at(unit.hmm_position);
    for (std::size_t j = 0; j < kEmittingStates; ++j) node.mixtures[stream][j] = unit.mixtures.at(j);
  }
  // Silence ends a word of the network, but nothing the recognizer reports.
  node.ends_word = state.word && words.at(*state.word) != proof::kSilenceWord;
  node.word = state.word.value_or(0);
  return node;
}

// A silence unit has the same mixture record in every stream, holding the
// Gaussians of every stream's silence state, stream by stream. Each stream
// scores only its own part; the Gaussians of the other streams would score
// features they were never trained on.
std::uint32_t stream_part(std::uint32_t mixture, std::size_t stream, ListeningModel& model,
                          std::map<std::pair<std::uint32_t, std::size_t>, std::uint32_t>& parts) {
  const Mixture whole = model.mixtures.at(mixture);
  if (whole.count % kStreams != 0) return mixture;
  auto [part, added] = parts.try_emplace({mixture, stream}, static_cast<std::uint32_t>(model.mixtures.size()));
  if (added) {
    const std::uint32_t each = whole.count / kStreams;
    model.mixtures.push_back({whole.first + static_cast<std::uint32_t>(stream) * each, each});
  }
  return part->second;
}

void split_silence(const proof::Package& package, ListeningModel& model) {
  const proof::NetworkFile& network = require(package.network, kNetworkFile);
  const proof::TriphoneFile& phones = require(package.triphones, kTriphoneFile);
  std::map<std::pair<std::uint32_t, std::size_t>, std::uint32_t> parts;
  for (std::size_t i = 0; i < network.states.size(); ++i) {
    if (phones.at(network.states[i].triphone) != proof::kSilencePhone) continue;
    for (std::size_t stream = 0; stream < kStreams; ++stream) {
      for (std::uint32_t& mixture : model.nodes[i].mixtures[stream]) {
        mixture = stream_part(mixture, stream, model, parts);
      }
    }
  }
}

void read_network(const proof::Package& package, const std::map<std::size_t, std::uint32_t>& hmm_of,
                  ListeningModel& model) {
  const proof::NetworkFile& network = require(package.network, kNetworkFile);
  const proof::UnitFile& units = require(package.units, kUnitFile);
  for (const proof::NetworkState& state : network.states) {
    NetworkNode node = read_node(state, units, network.triphones, hmm_of, *package.words);
    node.first_successor = static_cast<std::uint32_t>(model.successors.size());
    node.successor_count = static_cast<std::uint32_t>(state.successors.size());
    model.successors.insert(model.successors.end(), state.successors.begin(), state.successors.end());
    model.nodes.push_back(node);
  }
  model.entry_nodes.assign(network.entry_states.begin(), network.entry_states.end());
  model.is_final.assign(network.states.size(), false);
  for (std::uint16_t state : network.final_states) model.is_final[state] = true;
}

}  // namespace

std::variant<ListeningModel, PackageProblem> read_listening_model(const proof::Package& package) {
  try {
    if (!package.words) throw Refusal{"the package has no " + std::string(kWordFile)};
    require(package.units, kUnitFile);
    require(package.mixture_offsets, kMixtureOffsetFile);
    check_shape(package);
    if (std::vector<std::string> found = proof::find_disagreements(package); !found.empty()) {
      throw Refusal{found.front()};
    }
    ListeningModel model;
    read_vectors(package, model);
    read_mixtures(package, model);
    read_network(package, read_hmms(require(package.hmms, kHmmFile), model), model);
    split_silence(package, model);
    return model;
  } catch (const Refusal& refusal) {
    return PackageProblem{refusal.message};
  } catch (const std::out_of_range&) {
    return PackageProblem{"the package's files do not point into each other as they should"};
  }
}

}  // namespace vrz::listen
