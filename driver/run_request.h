// What one run of the compiler is asked to do, read from the command line
// before the first stage runs and never changed afterwards. What the stages
// make travels in the results they return (RunLists in run_sequence.cc).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_syntax.h"
#include "vocab/pack_file_names.h"

namespace vrz {

// The release the banner, the usage output and the report name.
inline constexpr std::string_view kBannerVersion = "v2.004 (Linux Version)";

struct RunRequest {
  std::string source_dir;                     // ends in "/" once given
  std::string word_list_path{kWordListFile};  // the pack's own unless -w names another
  std::string config_path;
  bool config_given = false;                  // --config present (even with an empty value)
  std::optional<std::string> grammar_path;    // --grammar: the grammar text is saved there too
  std::string options_file_path;              // --showcustomize
  std::string output_dir = "SD";
  std::optional<std::int32_t> fuzzy_given;    // --fuzzy as given, 0 to 7
  bool optimizer = true;                      // --disable-optimizer clears it
  bool state_detection = true;                // --disable-statedetection clears it

  // The fuzzy value the run works with.
  std::int32_t fuzzy() const { return fuzzy_given.value_or(static_cast<std::int32_t>(kDefaultFuzzy)); }
  // The fuzzy value the user gave, as the word count and the report show it:
  // 0 when none was given.
  std::int32_t user_fuzzy() const { return fuzzy_given.value_or(0); }
  // The stabilizer words follow the commands unless state detection is off.
  bool stabilizer() const { return state_detection; }
};

}  // namespace vrz
