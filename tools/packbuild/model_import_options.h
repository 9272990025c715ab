// The description of an imported acoustic model (model.txt whose first line
// is "import DIR"): where the model lies, how its silence and noise phones
// stand to the pack's phone table, how many Gaussians each tied state keeps
// per stream (and in the silence records), what becomes of the others, and
// the phonetic classes the decision trees may ask about.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vrz::packbuild {

struct PhoneClass {
  std::string name;
  std::vector<std::string> phones;
  std::size_t line = 0;
};

// What a phone's state beside a word boundary takes, where the compiler
// gives the phone no neighbour: the model's triphone beside silence, or, for
// the state at the word's edge, the phone's context-independent state, which
// the model trained on the phone in every context (the next word's phone as
// well as silence).
enum class BoundaryStates { silence, context_independent };

// What becomes of the Gaussians a record leaves out: dropped, the kept ones'
// weights renormalised to sum to 1; or merged, the last Gaussian of the
// record standing for all the others with their weight, mean and spread, so
// that a frame far from the heaviest Gaussians is still scored as the whole
// mixture would roughly score it.
enum class LeftOutGaussians { dropped, merged };

struct ModelImportOptions {
  std::string directory;             // as written; relative to the source directory
  std::string silence = "SIL";       // the model's silence phone: the pack's silence unit
  std::vector<std::string> noise;    // model phones the pack leaves out on purpose
  std::vector<int> gaussians = {6};  // per stream; one value stands for every stream
  int silence_gaussians = 0;         // per stream in the silence records; 0: as gaussians
  LeftOutGaussians left_out = LeftOutGaussians::dropped;  // of the tied states' records
  std::vector<PhoneClass> classes;
  BoundaryStates boundary = BoundaryStates::silence;
};

// True when model.txt describes an import rather than a synthetic model.
bool is_model_import(const std::string& text);

// SourceError (with the line) for an unknown key, a bad value or a missing
// "import" line. Keys: import DIR, silence PHONE, noise PHONE..., gaussians
// K..., silence-gaussians K, left-out dropped|merged, class NAME PHONE...,
// boundary silence|context-independent
ModelImportOptions parse_model_import_options(const std::string& text);

}  // namespace vrz::packbuild
