/*
 * Compares the decoded files of a package with each other and describes in text where they
 * disagree. Each check gets its files through decoded, which gives null for one that is missing or
 * did not decode, and a comparison is left out when a file it needs is null. The three checks only
 * read the package and append to one shared list. They build on what the decoders have already
 * ensured, such as HMM sizes above 0.
 */
#include "proof/package_consistency.h"

#include <map>

#include "proof/package_format.h"

namespace vrz::proof {
namespace {

using std::to_string;

// The pointer leads into the package, so it is good only as long as the package lives and is not
// changed.
template <class T>
const T* decoded(const PackageFile<T>& file) {
  return file && file->ok() ? &file->value() : nullptr;
}

void check_network_counts(const Package& package, std::vector<std::string>& found) {
  const NetworkFile* network = decoded(package.network);
  if (network == nullptr) return;
  // The word file is a plain optional without a DecodeError, so it is tested directly and not
  // through decoded.
  if (package.words && package.words->size() != network->word_count) {
    found.push_back(std::string(kNetworkFile) + " counts " + to_string(network->word_count) +
                    " words, " + std::string(kWordFile) + " has " +
                    to_string(package.words->size()));
  }
  if (const TriphoneFile* triphones = decoded(package.triphones);
      triphones != nullptr && triphones->size() != network->triphones) {
    found.push_back(std::string(kNetworkFile) + " counts " + to_string(network->triphones) +
                    " triphones, " + std::string(kTriphoneFile) + " has " +
                    to_string(triphones->size()));
  }
  if (const UnitFile* units = decoded(package.units);
      units != nullptr && units->units.size() != network->units) {
    found.push_back(std::string(kNetworkFile) + " counts " + to_string(network->units) +
                    " units, " + std::string(kUnitFile) + " has " +
                    to_string(units->units.size()));
  }
}

void check_units(const Package& package, std::vector<std::string>& found) {
  const UnitFile* units = decoded(package.units);
  const HmmFile* hmms = decoded(package.hmms);
  const CountedList* offsets = decoded(package.mixture_offsets);
  if (units == nullptr) return;
  std::map<std::size_t, std::uint16_t> hmm_sizes;
  if (hmms != nullptr) {
    // Units name an HMM by the position where its record starts, not by its index. Records of
    // sizes 5 and 3 start at 0 and 25, so a unit that names 25 finds size 3.
    for (const HmmRecord& record : hmms->records) hmm_sizes[record.position] = record.size;
  }
  for (std::size_t u = 0; u < units->units.size(); ++u) {
    const UnitRecord& unit = units->units[u];
    const std::string name = std::string(kUnitFile) + " unit " + to_string(u);
    auto hmm = hmm_sizes.find(unit.hmm_position);
    // Without the HMM file the map is empty and hmm is the end iterator, so both branches test
    // hmms before hmm->second is read.
    if (hmms != nullptr && hmm == hmm_sizes.end()) {
      found.push_back(name + " points to HMM position " + to_string(unit.hmm_position) +
                      ", where no record of " + std::string(kHmmFile) + " starts");
    } else if (hmms != nullptr && unit.mixtures.size() + 1 != hmm->second) {
      // An HMM of size n goes with n - 1 mixtures: size 5 needs 4. The size is at least 1, since
      // read_hmms refuses 0, so the subtraction does not go below 0.
      found.push_back(name + " has " + to_string(unit.mixtures.size()) +
                      " mixtures, its HMM of size " + to_string(hmm->second) + " needs " +
                      to_string(hmm->second - 1));
    }
    for (std::uint16_t mixture : unit.mixtures) {
      // The first mixture number out of range ends the whole check, so later units are not looked
      // at, while HMM faults before it are reported unit by unit.
      if (offsets != nullptr && mixture >= offsets->size()) {
        found.push_back(name + " uses mixture " + to_string(mixture) + ", " +
                        std::string(kMixtureOffsetFile) + " lists " + to_string(offsets->size()));
        return;
      }
    }
  }
}

void check_mixtures(const Package& package, std::vector<std::string>& found) {
  const MixtureFile* mixtures = decoded(package.mixtures);
  const CountedList* offsets = decoded(package.mixture_offsets);
  const VectorFile* means = decoded(package.means);
  const VectorFile* variances = decoded(package.variances);
  const CountedList* constants = decoded(package.variance_constants);
  if (mixtures != nullptr && offsets != nullptr) {
    // The sizes are compared first, so that index i is valid in both lists. Entry i must be the
    // position of record i, in the same order; one message covers any mismatch.
    bool agree = offsets->size() == mixtures->records.size();
    for (std::size_t i = 0; agree && i < offsets->size(); ++i) {
      agree = (*offsets)[i] == mixtures->records[i].position;
    }
    if (!agree) {
      found.push_back(std::string(kMixtureOffsetFile) + " does not list the record positions of " +
                      std::string(kMixtureFile));
    }
  }
  if (variances != nullptr && constants != nullptr && constants->size() != variances->count) {
    found.push_back(std::string(kVarianceConstantFile) + " has " + to_string(constants->size()) +
                    " constants for " + to_string(variances->count) + " variance vectors");
  }
  // The return comes only here because the check of the variance constants does not need the
  // mixture file.
  if (mixtures == nullptr) return;
  for (const MixtureRecord& record : mixtures->records) {
    for (const Gaussian& gaussian : record.gaussians) {
      const std::string name = std::string(kMixtureFile) + " record at position " +
                               to_string(record.position);
      // Vector numbers start at 0, so with 200 mean vectors 199 is the last valid one. As with the
      // variances below, the first number out of range ends the check with a single message.
      if (means != nullptr && gaussian.mean >= means->count) {
        found.push_back(name + " uses mean vector " + to_string(gaussian.mean) + " of " +
                        to_string(means->count));
        return;
      }
      if (variances != nullptr && gaussian.variance >= variances->count) {
        found.push_back(name + " uses variance vector " + to_string(gaussian.variance) + " of " +
                        to_string(variances->count));
        return;
      }
    }
  }
}

}  // namespace

// An empty result means that no comparison that could be made found a difference; it is also what
// a package without any decoded files gives. Look at decode_errors as well to tell the two apart
// when files failed to decode.
std::vector<std::string> find_disagreements(const Package& package) {
  std::vector<std::string> found;
  check_network_counts(package, found);
  check_units(package, found);
  check_mixtures(package, found);
  return found;
}

}  // namespace vrz::proof
