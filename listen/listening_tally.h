// How well a package hears labelled recordings: what was spoken in each set
// against what was heard, counted as the measures of the magic word and the
// commands. A recording whose words are a magic word of the package alone
// is missed unless it is heard as that magic word (heard as a variant of
// it, the device rejects it); a recording with no magic word among its words
// that is heard as a magic word is a false wake, counted per recording and
// per hour of such audio; a command heard other than as spoken (another
// command or value, or from speech that holds none) is a false command.
// What a magic word and a command are is the command file's, as the
// inspector names the sentences. Tested by listening_tally_test.cc.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "proof/expected_language.h"

namespace vrz::listen {

// Confusions a summary names, the most common first.
inline constexpr std::size_t kConfusionsNamed = 10;

// One recording: its words and what the package makes of them.
struct Sentence {
  std::vector<std::string> words;
  proof::SentenceKind kind = proof::SentenceKind::kNone;
};

struct Confusion {
  std::string spoken, heard;  // words with a space between, "" for none
  std::size_t count = 0;
};

struct TallySummary {
  std::size_t recordings = 0;  // heard
  std::size_t unreadable = 0;  // listed, not read as audio
  std::size_t heard_as_spoken = 0;
  std::size_t magic_word_recordings = 0, misses = 0;
  std::size_t recordings_without_magic_word = 0, false_wakes = 0;
  double seconds_without_magic_word = 0;
  std::size_t false_commands = 0;
  std::vector<Confusion> confusions;  // at most kConfusionsNamed
};

class ListeningTally {
 public:
  explicit ListeningTally(std::vector<std::string> magic_words);

  void add(const Sentence& spoken, const Sentence& heard, double audio_seconds);
  void add_unreadable() { ++summary_.unreadable; }
  TallySummary summary() const;

 private:
  bool holds_magic_word(const std::vector<std::string>& words) const;

  std::vector<std::string> magic_words_;
  TallySummary summary_;
  std::map<std::pair<std::string, std::string>, std::size_t> confusions_;
};

// The summary as the listener prints it after the recordings' lines.
std::string summary_text(const TallySummary& summary);
// The same as one JSON object: counts, rates (null where nothing was
// counted), false wakes per hour, confusions.
nlohmann::ordered_json summary_json(const TallySummary& summary);

}  // namespace vrz::listen
