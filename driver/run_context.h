// The run-wide values that every stage reads: filled from the command line
// before the first stage runs, changed afterwards only where noted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/config_syntax.h"
#include "driver/diagnostics.h"

namespace vrz {

struct RunContext {
  std::string tool_name = kToolName;
  std::string version = "v2.004";  // the driver appends " (Linux Version)"
  std::string source_dir;          // ends in "/" once stored
  std::array<std::string, 3> stabilizer_words{std::string(kStabilizerWords[0]),
                                              std::string(kStabilizerWords[1]),
                                              std::string(kStabilizerWords[2])};
  std::string exits_rule = "_EXITS";
  std::string grammar_text;
  std::string options_file_path;
  std::string word_list_path = "LRS-41.bin";
  std::string training_command_male = "TRAINIERE MANN";
  std::string training_command_female = "TRAINIERE FRAU";
  std::vector<std::string> magic_line_list;
  std::int32_t fuzzy = -1;
  std::int32_t user_fuzzy = 0;
  bool state_detection = true;
  bool stabilizer = true;
  bool stabilizer_off = false;
  bool optimizer_off = false;
  std::string command_file_name = "boot5521.bin";
  std::string magic_marker{kMagicMarker};
  std::string command_marker{kCommandMarker};

  // The driver's own values.
  std::string config_path;
  bool config_given = false;  // --config present (even with an empty value)
  std::string grammar_name = "quenda.grm";
  bool grammar_requested = false;  // --grammar given: the grammar text is saved there
  std::string output_dir = "SD";
};

}  // namespace vrz
