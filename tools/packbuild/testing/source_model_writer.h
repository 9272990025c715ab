// Writes a small acoustic model in the open speech toolkit's files (mdef,
// means, variances, sendump, transition_matrices, feat.params, noisedict)
// from a readable description, for the importer's tests and fuzz seeds.
// Every triphone gets tied states of its own unless it names them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vrz::packbuild::testing {

struct TestTriphone {
  std::string base, left, right;
  char position = 'i';  // i(nternal), b(egin), e(nd), s(ingle)
  std::vector<std::uint16_t> senones;  // one per state; empty: new ones
};

struct TestModel {
  std::vector<std::string> phones = {"+N+", "A", "B", "C", "SIL"};  // context-independent
  std::vector<std::string> fillers = {"+N+", "SIL"};
  std::uint32_t states = 3;
  std::uint32_t densities = 8;
  std::uint32_t streams = 3;
  std::uint32_t width = 13;
  std::vector<TestTriphone> triphones;
  std::vector<std::pair<std::string, std::string>> noise_words = {{"<sil>", "SIL"}, {"[NOISE]", "+N+"}};
  std::map<std::string, std::string> front_end_changes;  // feat.params values replacing the usual ones
  bool text_definition = false;  // mdef in its text form
};

// The files by name. The tied states of the context-independent phones come
// first (phone × states + state), then the triphones' own in order. The
// weight of Gaussian d of tied state t in stream s falls with
// (d + t + s) mod densities, so each tied state has its own heaviest ones.
std::map<std::string, std::string> write_source_model(const TestModel& model);

// The cost byte of Gaussian d of tied state t in stream s, as written.
std::uint8_t weight_cost(const TestModel& model, std::uint32_t senone, std::uint32_t stream,
                         std::uint32_t density);

// The tied-state numbers each triphone got (in model order).
std::vector<std::vector<std::uint16_t>> triphone_senones(const TestModel& model);

}  // namespace vrz::packbuild::testing
