// The description of an imported acoustic model (model.txt whose first line
// is "import DIR"): where the model lies, how its silence and noise phones
// stand to the pack's phone table, how many Gaussians each tied state keeps
// per stream, and the phonetic classes the decision trees may ask about.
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

struct ModelImportOptions {
  std::string directory;             // as written; relative to the source directory
  std::string silence = "SIL";       // the model's silence phone: the pack's silence unit
  std::vector<std::string> noise;    // model phones the pack leaves out on purpose
  std::vector<int> gaussians = {6};  // per stream; one value stands for every stream
  std::vector<PhoneClass> classes;
  BoundaryStates boundary = BoundaryStates::silence;
};

// True when model.txt describes an import rather than a synthetic model.
bool is_model_import(const std::string& text);

// SourceError (with the line) for an unknown key, a bad value or a missing
// "import" line. Keys: import DIR, silence PHONE, noise PHONE..., gaussians
// K..., class NAME PHONE..., boundary silence|context-independent
ModelImportOptions parse_model_import_options(const std::string& text);

}  // namespace vrz::packbuild
