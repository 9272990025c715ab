// The run-wide values the driver owns: filled from the command line before
// the first stage runs, changed afterwards only where noted. The stages get
// what they need of them as typed options (GrammarOptions, CompileOptions).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "vocab/pack_file_names.h"

namespace vrz {

struct RunContext {
  std::string tool_name = kToolName;
  std::string version = "v2.004";  // the driver appends " (Linux Version)"
  std::string source_dir;          // ends in "/" once stored
  std::string grammar_text;
  std::string options_file_path;
  std::string word_list_path{kWordListFile};  // the pack's own unless -w names another
  std::string training_command_male = "TRAINIERE MANN";
  std::string training_command_female = "TRAINIERE FRAU";
  std::vector<std::string> magic_line_list;
  std::int32_t fuzzy = -1;
  std::int32_t user_fuzzy = 0;
  bool state_detection = true;
  bool stabilizer = true;
  bool stabilizer_off = false;
  bool optimizer_off = false;

  // The driver's own values.
  bool fuzzy_given = false;  // --fuzzy present; user_fuzzy alone cannot tell 0 from absent
  std::string config_path;
  bool config_given = false;  // --config present (even with an empty value)
  std::string grammar_name = "quenda.grm";
  bool grammar_requested = false;  // --grammar given: the grammar text is saved there
  std::string output_dir = "SD";
};

}  // namespace vrz
