// Random configurations, each with a random language pack of its own and a
// random command line, all drawn from one seed: the sample on which the
// compiler, lint and check are held against each other (agreement.h). Most
// cases are configurations a user could write; a few carry one of the
// mistakes the compiler refuses, so that both verdicts are exercised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packbuild/pack_source.h"

namespace vrz::e2e {

struct RandomCase {
  packbuild::PackSource pack;
  std::string config;
  std::vector<std::string> fuzzy;  // "-z", N, or nothing for the default
  bool optimizer_off = false;      // -o
  bool state_detection_off = false;  // -n
};

RandomCase random_case(std::uint32_t seed);

}  // namespace vrz::e2e
