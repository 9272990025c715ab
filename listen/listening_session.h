// One package opened for listening: its model read once, then any number of
// recordings decoded against it, each printed as one line (or one JSON
// object) as soon as it is heard. The studio keeps a session per compiled
// package and answers with the same JSON object.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "listen/audio_input.h"
#include "listen/heard_meaning.h"
#include "listen/listener_text.h"
#include "listen/listening_model.h"
#include "listen/model_reading.h"
#include "listen/viterbi_search.h"

namespace vrz::listen {

struct SessionOptions {
  SearchOptions search;
  bool json = false;
};

struct Heard {
  std::vector<std::string> words;  // silence left out
  HeardMeaning meaning;
  bool sentence_ended = false;
  float cost = kImpossible;
  std::size_t frames = 0;
  bool out_of_time = false;  // the deadline passed before the search ended: nothing heard
};

// A recording read and heard.
struct HeardFile {
  Heard heard;
  double audio_seconds = 0;
  double seconds = 0;  // taken to read and hear it
};

// A line of the listener's on standard error: "voderurodazeze-listen: what".
std::string listener_message(const std::string& what);

// What the listener prints for one recording: FILE<TAB>WORDS<TAB>MEANING.
std::string heard_line(const std::string& file, const Heard& heard);

// What --json prints for one recording: file, words, meaning, command,
// value, whether a sentence ended, score, frames, audio length, seconds taken.
nlohmann::ordered_json heard_json(const std::string& file, const Heard& heard, double audio_seconds,
                                  double seconds);

// One JSON object as a line of output. File names and words come from the
// command line and from lists of recordings: bytes that are not UTF-8 are
// written as U+FFFD, where JSON's strict writer would end the run.
std::string json_line(const nlohmann::ordered_json& object);

class ListeningSession {
 public:
  ListeningSession(std::unique_ptr<proof::Package> package, ListeningModel model,
                   SessionOptions options);
  ListeningSession(ListeningSession&&) noexcept;
  ~ListeningSession();

  // What the package hears in 16 kHz mono samples; the search stops at the
  // deadline (out_of_time).
  Heard hear(std::span<const std::int16_t> samples,
             std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
  // Reads and decodes one file, or says why it cannot be read as audio.
  std::variant<HeardFile, AudioFailure> hear_file(const std::string& file);
  // Reads, decodes and prints one file; false (with the reason on err) when
  // it cannot be read as audio.
  bool listen(const std::string& file, std::ostream& out, std::ostream& err);

  const SessionOptions& options() const { return options_; }
  MeaningReader& meanings() { return *meanings_; }

 private:
  std::unique_ptr<proof::Package> package_;
  ListeningModel model_;
  SessionOptions options_;
  std::unique_ptr<MeaningReader> meanings_;
};

std::variant<ListeningSession, PackageProblem> open_listening_session(const std::string& package_dir,
                                                                      const SessionOptions& options);
// The same for a package read already (its directory may be gone).
std::variant<ListeningSession, PackageProblem> open_listening_session(std::unique_ptr<proof::Package> package,
                                                                      const SessionOptions& options);

}  // namespace vrz::listen
