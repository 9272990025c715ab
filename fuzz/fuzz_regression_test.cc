// Replays every seed and every kept input of fuzz/regressions through its
// fuzz target, without the fuzzer: each must return cleanly (no exception
// escapes, no crash, nothing a sanitizer trips over), every target keeps
// inputs of its own, and at least one seed of each target must get through
// every stage, so that the seeds keep reaching the deep end of their target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" {
int vrz_fuzz_configuration_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_pack_text_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_extension_table_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_grammar_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_lexicon_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_model_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_model_import_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_audio_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_listen_package_one_input(const std::uint8_t* data, std::size_t size);
int vrz_fuzz_recording_list_one_input(const std::uint8_t* data, std::size_t size);
}

namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

const FuzzTarget kTargets[] = {
    {"configuration", vrz_fuzz_configuration_one_input},
    {"pack_text", vrz_fuzz_pack_text_one_input},
    {"extension_table", vrz_fuzz_extension_table_one_input},
    {"grammar", vrz_fuzz_grammar_one_input},
    {"lexicon", vrz_fuzz_lexicon_one_input},
    {"model", vrz_fuzz_model_one_input},
    {"model_import", vrz_fuzz_model_import_one_input},
    {"audio", vrz_fuzz_audio_one_input},
    {"listen_package", vrz_fuzz_listen_package_one_input},
    {"recording_list", vrz_fuzz_recording_list_one_input},
};

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

std::vector<fs::path> inputs_in(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs the input; true when it went through every stage of the target. A
// target returns 0 for every input it has run to its end.
bool replay(const FuzzTarget& target, const fs::path& file) {
  const std::string bytes = vrz::fuzz::read_file(file);
  vrz::fuzz::take_complete_run();
  int returned = -1;
  EXPECT_NO_THROW(returned = target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_EQ(returned, 0);
  return vrz::fuzz::take_complete_run();
}

class FuzzRegression : public ::testing::TestWithParam<FuzzTarget> {
 protected:
  fs::path folder(const char* kind) const {
    return fs::path(VRZ_FUZZ_SOURCE_ROOT) / "fuzz" / kind / GetParam().name;
  }
};

TEST_P(FuzzRegression, SeedsReachEveryStage) {
  const std::vector<fs::path> seeds = inputs_in(folder("corpus"));
  ASSERT_FALSE(seeds.empty()) << folder("corpus");
  int complete = 0;
  for (const fs::path& seed : seeds) {
    SCOPED_TRACE(seed.string());
    complete += replay(GetParam(), seed) ? 1 : 0;
  }
  RecordProperty("complete_seeds", complete);
  EXPECT_GT(complete, 0) << "no seed of " << GetParam().name << " gets through every stage";
}

TEST_P(FuzzRegression, KeptInputsRunCleanly) {
  const std::vector<fs::path> inputs = inputs_in(folder("regressions"));
  ASSERT_FALSE(inputs.empty()) << folder("regressions");
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    replay(GetParam(), input);
  }
}

std::string target_name(const ::testing::TestParamInfo<FuzzTarget>& target) {
  return target.param.name;
}

INSTANTIATE_TEST_SUITE_P(fuzz_targets, FuzzRegression, ::testing::ValuesIn(kTargets),
                         target_name);

}  // namespace
