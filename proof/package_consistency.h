// Cross-file agreement of a package: the counts the network header gives
// against the word, triphone and unit files, and every reference of the model
// files (unit to HMM record, unit to mixture, mixture to mean and variance
// vector, variance vector to constant) against the file it points into.
#pragma once

#include <string>
#include <vector>

#include "proof/package.h"

namespace vrz::proof {

// Every disagreement found, in file order; empty when the files agree.
// Files that are missing or do not decode are left out.
std::vector<std::string> find_disagreements(const Package& package);

}  // namespace vrz::proof
