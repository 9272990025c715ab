// Checks every key of the configuration and every setting value, turns the
// settings into the nine codes the command and settings file stores, and
// prints the report lines.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>

#include "config/configuration.h"
#include "config/settings_table.h"

namespace vrz {

using EncodedSettings = std::array<std::int32_t, 9>;

// The nine codes in key order. Appends one user-settings line per key. Ends
// the run with error 11 on an unknown key or an invalid value.
EncodedSettings encode_settings(const Configuration& configuration, SettingsTable& settings);

// The key padded with blanks to 30 characters, then the word.
std::string user_settings_line(const std::string& key, const std::string& word);

// Each line as two blanks, the line and a line end. Internal error 121 (user
// settings) or 122 (recognition lines) when the report stream is not open.
void print_user_settings(std::ofstream& report, const SettingsTable& settings);
void print_recognition_lines(std::ofstream& report, const SettingsTable& settings);

}  // namespace vrz
