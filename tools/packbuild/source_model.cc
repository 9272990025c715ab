// Reads a whole model directory and checks that its files fit together; the
// text files (front-end parameters, noise words) are read here too.
#include "tools/packbuild/source_model.h"

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

// Values stay as text. A name that occurs twice keeps the value of its last line.
std::map<std::string, std::string> read_front_end_parameters(const std::filesystem::path& file) {
  std::map<std::string, std::string> parameters;
  for (const SourceLine& line : read_source_lines(file)) {
    const std::vector<std::string> fields = split_fields(line.text);
    // Needs a dash and at least one character after it, so a bare "-" is refused. Only the name is
    // checked for a dash, so a negative number passes as a value.
    if (fields.size() != 2 || fields[0].size() < 2 || fields[0][0] != '-') {
      throw PackBuildError(file.string(), line.number, "expected \"-name value\"");
    }
    parameters[fields[0].substr(1)] = fields[1];
  }
  return parameters;
}

std::vector<std::pair<std::string, std::string>> read_noise_words(const std::filesystem::path& file) {
  // A list of pairs rather than a map keeps the file's order and any repeated word.
  std::vector<std::pair<std::string, std::string>> words;
  for (const SourceLine& line : read_source_lines(file)) {
    const std::vector<std::string> fields = split_fields(line.text);
    if (fields.size() != 2) throw PackBuildError(file.string(), line.number, "expected \"word phone\"");
    words.emplace_back(fields[0], fields[1]);
  }
  return words;
}

namespace {

void check_gaussians(const std::filesystem::path& dir, const SourceModel& m) {
  const GaussianTable& a = m.means;
  const GaussianTable& b = m.variances;
  // With equal shapes, the same codebook, stream and density address a mean and its variance at
  // matching places.
  if (a.codebooks != b.codebooks || a.streams != b.streams || a.densities != b.densities ||
      a.widths != b.widths) {
    throw PackBuildError((dir / "variances").string(), 0, "does not have the shape of the means");
  }
  const std::uint32_t c = a.codebooks;
  // These are the three layouts SourceModel::codebook_of can resolve: it returns 0, the senone
  // itself, or the senone's base phone. Any other count would fall through to the base phone and
  // pick codebooks that do not correspond.
  if (c != 1 && c != m.definition.phones.size() && c != m.definition.senones) {
    throw PackBuildError((dir / "means").string(), 0,
                         std::to_string(c) + " codebooks: neither one, one per phone nor one per tied state");
  }
}

void check_transitions(const std::filesystem::path& dir, const SourceModel& m) {
  // Both sizes matter: the count bounds the matrix numbers that entries of the definition refer
  // to, and the states set the stride TransitionMatrices::at uses to find a row.
  if (m.transitions.count != m.definition.transitions || m.transitions.states != m.definition.states) {
    throw PackBuildError((dir / "transition_matrices").string(), 0,
                         std::to_string(m.transitions.count) + " matrices of " +
                             std::to_string(m.transitions.states) + " states where mdef has " +
                             std::to_string(m.definition.transitions) + " of " +
                             std::to_string(m.definition.states));
  }
}

}  // namespace

// The order matters: the definition comes first because the later checks compare against it, and
// the means come before the weights, whose reader is given their streams and densities. A failed
// check throws, so no partly filled model is returned.
SourceModel read_source_model(const std::filesystem::path& dir) {
  SourceModel m;
  m.definition = read_model_definition(dir / "mdef");
  m.means = read_gaussian_table(dir / "means");
  m.variances = read_gaussian_table(dir / "variances");
  // Runs before the weights are read, so the stream and density counts passed on are ones that
  // means and variances agree on.
  check_gaussians(dir, m);
  m.weights = read_mixture_weights(dir / "sendump", m.means.streams, m.means.densities, m.definition.senones);
  m.transitions = read_transition_matrices(dir / "transition_matrices");
  check_transitions(dir, m);
  m.front_end = read_front_end_parameters(dir / "feat.params");
  m.noise_words = read_noise_words(dir / "noisedict");
  return m;
}

}  // namespace vrz::packbuild
