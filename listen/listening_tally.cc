// Counts labelled recordings into the measures of a package; see
// listening_tally.h.
#include "listen/listening_tally.h"

#include <algorithm>

#include "listen/listener_text.h"

namespace vrz::listen {
namespace {

using proof::SentenceKind;

// A whole of zero gives no value, so no NaN or infinity reaches a report; the text then shows "-"
// and the JSON null.
std::optional<double> ratio(double part, double whole) {
  if (whole <= 0) return std::nullopt;
  return part / whole;
}

// Both branches are spelled as ordered_json because the conditional needs one common type for a
// number and a null.
nlohmann::ordered_json json_or_null(std::optional<double> value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// "2 of 4 (50.0 %)", "0 of 0 (-)"
std::string share(std::size_t part, std::size_t whole) {
  // The fraction is kept apart from the counts, so 0 of 0 still prints its counts and loses only
  // the percentage.
  const std::optional<double> fraction = ratio(static_cast<double>(part), static_cast<double>(whole));
  return std::to_string(part) + " of " + std::to_string(whole) + " (" +
         (fraction ? fixed(100 * *fraction, 1) + " %" : "-") + ")";
}

std::string spoken_or_heard(const std::string& words) { return words.empty() ? "(no words)" : words; }

}  // namespace

ListeningTally::ListeningTally(std::vector<std::string> magic_words)
    : magic_words_(std::move(magic_words)) {}

// Each word is compared whole with each entry of magic_words_, so one match anywhere is enough:
// COMPUTER LIGHTS ON holds COMPUTER. An empty list of words holds none.
bool ListeningTally::holds_magic_word(const std::vector<std::string>& words) const {
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    return std::find(magic_words_.begin(), magic_words_.end(), word) != magic_words_.end();
  });
}

// The checks below are independent, so one recording can raise several counters. JARVIS heard as
// COMPUTER is a miss and a confusion, but no false wake, since a magic word was spoken.
void ListeningTally::add(const Sentence& spoken, const Sentence& heard, double audio_seconds) {
  ++summary_.recordings;
  // Only the words are compared; a differing kind alone does not make a recording misheard.
  const bool as_spoken = heard.words == spoken.words;
  if (as_spoken) {
    ++summary_.heard_as_spoken;
  } else {
    // A pair seen for the first time starts at zero in the map and becomes 1 here.
    ++confusions_[{joined(spoken.words), joined(heard.words)}];
  }
  // This goes by the kind of the whole sentence, while the next check looks for a magic word among
  // its words. COMPUTER LIGHTS ON of kind kNone therefore falls in neither group, and the two
  // groups need not add up to the recordings.
  if (spoken.kind == SentenceKind::kMagicWord) {
    ++summary_.magic_word_recordings;
    if (!as_spoken) ++summary_.misses;
  }
  if (!holds_magic_word(spoken.words)) {
    ++summary_.recordings_without_magic_word;
    // These seconds are the base of the false wakes per hour, so they must grow under the same
    // condition as the count of recordings.
    summary_.seconds_without_magic_word += audio_seconds;
    if (heard.kind == SentenceKind::kMagicWord) ++summary_.false_wakes;
  }
  // What was spoken does not matter here: a magic word misheard as a command is both a miss and a
  // false command.
  if (heard.kind == SentenceKind::kCommand && !as_spoken) ++summary_.false_commands;
}

// Works on a copy and leaves the member's own confusions empty, so it can be called repeatedly and
// between calls of add without listing a pair twice.
TallySummary ListeningTally::summary() const {
  TallySummary summary = summary_;
  for (const auto& [words, count] : confusions_) summary.confusions.push_back({words.first, words.second, count});
  // Most common first; the map's order (spoken, then heard) among equals.
  std::stable_sort(summary.confusions.begin(), summary.confusions.end(),
                   [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
  // Cut only after sorting, so the rarest go. Without the test, resize would pad a short list with
  // empty confusions.
  if (summary.confusions.size() > kConfusionsNamed) summary.confusions.resize(kConfusionsNamed);
  return summary;
}

std::string summary_text(const TallySummary& s) {
  // One false wake in 3 seconds of audio is 1 / (3 / 3600) = 1200.0 per hour; with no such audio
  // the rate has no value.
  const double hours = s.seconds_without_magic_word / 3600;
  const std::optional<double> per_hour = ratio(static_cast<double>(s.false_wakes), hours);
  std::string text = "recordings heard: " + std::to_string(s.recordings);
  // Unreadable recordings are not part of s.recordings, so they stay out of the shares below.
  if (s.unreadable > 0) text += " (" + std::to_string(s.unreadable) + " more could not be read)";
  text += "\nheard as spoken: " + share(s.heard_as_spoken, s.recordings);
  text += "\nmagic word missed: " + share(s.misses, s.magic_word_recordings);
  text += "\nfalse wakes: " + share(s.false_wakes, s.recordings_without_magic_word) +
          " of the recordings without a magic word, " + (per_hour ? fixed(*per_hour, 1) : "-") +
          " per hour of their " + fixed(hours, 3) + " h of audio";
  text += "\nfalse commands: " + share(s.false_commands, s.recordings);
  text += "\nconfusions (spoken -> heard):" + std::string(s.confusions.empty() ? " none" : "");
  for (const Confusion& c : s.confusions) {
    text += "\n  " + std::to_string(c.count) + "  " + spoken_or_heard(c.spoken) + " -> " +
            spoken_or_heard(c.heard);
  }
  return text + "\n";
}

// Rates are plain fractions here, 0.5 where the text has 50.0 %, and are not rounded.
nlohmann::ordered_json summary_json(const TallySummary& s) {
  const auto rate = [](std::size_t part, std::size_t whole) {
    return json_or_null(ratio(static_cast<double>(part), static_cast<double>(whole)));
  };
  const double hours = s.seconds_without_magic_word / 3600;
  // The ordered type keeps keys as inserted, so the order of these assignments is the order of the
  // output.
  nlohmann::ordered_json object;
  object["recordings"] = s.recordings;
  object["unreadable"] = s.unreadable;
  object["heard_as_spoken"] = s.heard_as_spoken;
  object["sentence_accuracy"] = rate(s.heard_as_spoken, s.recordings);
  object["magic_word_recordings"] = s.magic_word_recordings;
  object["misses"] = s.misses;
  object["miss_rate"] = rate(s.misses, s.magic_word_recordings);
  object["recordings_without_magic_word"] = s.recordings_without_magic_word;
  object["audio_hours_without_magic_word"] = hours;
  object["false_wakes"] = s.false_wakes;
  object["false_wake_rate"] = rate(s.false_wakes, s.recordings_without_magic_word);
  object["false_wakes_per_hour"] = json_or_null(ratio(static_cast<double>(s.false_wakes), hours));
  object["false_commands"] = s.false_commands;
  object["false_command_rate"] = rate(s.false_commands, s.recordings);
  // Set to an array first, so that a summary without confusions gives [] and not null.
  object["confusions"] = nlohmann::ordered_json::array();
  for (const Confusion& c : s.confusions) {
    object["confusions"].push_back({{"spoken", c.spoken}, {"heard", c.heard}, {"count", c.count}});
  }
  return object;
}

}  // namespace vrz::listen
