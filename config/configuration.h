// The configuration file parsed once: its logical lines, with the physical
// line each begins on, and where the compiler finds each of its parts. The
// compiler has always found its parts by containment: a key belongs to the
// first line that holds its text anywhere, and a part's lines follow from
// there by the rules below, quirks included, because packages and the
// checker's findings depend on them. The grammar writer, the settings, the
// package proof and the checker all take the parts from here. Nothing is
// refused here: each stage raises its own error for what it finds wrong, in
// the run's order. Tested by configuration_test.cc.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <boost/tokenizer.hpp>

#include "config/config_syntax.h"
#include "config/line_reader.h"

namespace vrz {

// The magic-word section: every line after the first line holding
// "__MAGIC WORD:" up to the first line holding "__COMMAND", settings and
// other keys between them included.
struct MagicSection {
  std::size_t marker;  // the line holding "__MAGIC WORD:"
  std::size_t begin;   // marker + 1: the file's end when the marker is its last line
  std::size_t end;

  std::size_t size() const { return end - begin; }
};

// One command key's section: the lines after the first line holding the key
// up to the next line holding a colon. A section that runs to the end of the
// file loses its last line when it has several.
struct CommandSection {
  std::size_t number;       // 1 to 40
  std::string key;          // "__COMMAND7:"
  std::size_t key_line;     // the first line holding the key
  std::optional<std::size_t> repeated_key_line;  // the next line holding it
  std::size_t begin;        // the value lines [begin, end)
  std::size_t end;
  bool lost_last_line = false;  // the file's last line was left out

  bool empty() const { return begin >= end; }
  std::size_t line_count() const { return end - begin; }
};

// One setting key: its value is the line after the first line holding it.
struct SettingLine {
  std::string key;
  std::optional<std::size_t> key_line;
  std::optional<std::size_t> value_line;  // nothing when the key is absent or the last line
  std::optional<std::size_t> repeated_key_line;
};

class Configuration {
 public:
  explicit Configuration(NumberedLines lines);
  // Lines without their physical line numbers: each counts as its own line.
  static Configuration from_lines(LineList lines);

  const LineList& lines() const { return lines_.lines; }
  const std::string& line(std::size_t index) const { return lines_.lines[index]; }
  // The physical line (from 1) where a logical line begins; 0 beyond the file.
  std::size_t line_number(std::size_t index) const;
  const std::vector<ContinuationFault>& continuation_faults() const {
    return lines_.continuation_faults;
  }

  // The key lines (those whose key_of_line is not empty), in file order.
  const std::vector<std::size_t>& key_lines() const { return key_lines_; }
  // "__NOISE:" for a key line, the empty text for any other.
  std::string key_at(std::size_t index) const;
  // Nothing when no line holds "__MAGIC WORD:".
  const std::optional<MagicSection>& magic_section() const { return magic_section_; }
  // The command keys the file holds, by number.
  const std::vector<CommandSection>& command_sections() const { return command_sections_; }
  // The section of command `number`; nullptr when no line holds its key.
  const CommandSection* command_section(std::size_t number) const;
  // The nine setting keys in the settings table's order.
  const std::vector<SettingLine>& setting_lines() const { return setting_lines_; }
  // The value line's text, or the empty text. Internal error 106 for a key
  // that is not one of the nine setting keys.
  std::string setting_value(const std::string& setting_key) const;

 private:
  NumberedLines lines_;
  std::vector<std::size_t> key_lines_;
  std::optional<MagicSection> magic_section_;
  std::vector<CommandSection> command_sections_;
  std::array<std::optional<std::size_t>, kCommandKeys> section_of_number_;
  std::vector<SettingLine> setting_lines_;
};

// The words of a command line, split at blanks (empty words left out) as the
// compiler has always split them, and read one at a time: a line of millions
// of words costs nothing beyond the word where a reader stops.
using CommandWords = boost::tokenizer<boost::char_separator<char>>;
CommandWords command_words(const std::string& line);

}  // namespace vrz
