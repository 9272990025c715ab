// Turns a package read from disk into the listener's model. Every package
// file is untrusted: the readers decode each file on its own, the
// consistency check proves that the files point into each other correctly,
// and only then are the numbers decoded with the imported model's
// conventions. A package whose model has another shape is refused.
#pragma once

#include <string>
#include <variant>

#include "listen/listening_model.h"
#include "proof/package.h"

namespace vrz::listen {

struct PackageProblem {
  std::string message;
};

std::variant<ListeningModel, PackageProblem> read_listening_model(const proof::Package& package);

}  // namespace vrz::listen
