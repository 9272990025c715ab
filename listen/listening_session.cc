/*
 * Opens a compiled package and decodes recordings against it. Opening checks the directory and the
 * command file, builds the scoring model from the package, then drops the package parts that only
 * the model needed. Each recording then goes from samples to features, through the Viterbi search
 * to word numbers, and from their texts to a meaning. The model and the slimmed package stay in
 * the session and serve every later recording.
 */
#include "listen/listening_session.h"

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "listen/audio_input.h"
#include "listen/features.h"

namespace vrz::listen {
namespace {

// The space goes in front of a word once the text has content, so {"LIGHTS", "ON"} gives "LIGHTS
// ON" with no space at either end.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Keys come out in the order they are assigned here. A command, value or score that does not exist
// is written as null, so the key is still present.
void print_json(const std::string& file, const Heard& heard, double audio_seconds, double seconds,
                std::ostream& out) {
  nlohmann::ordered_json object;
  object["file"] = file;
  object["words"] = joined(heard.words);
  object["meaning"] = heard.meaning.text;
  object["command"] = heard.meaning.command ? nlohmann::ordered_json(*heard.meaning.command) : nullptr;
  object["value"] = heard.meaning.value ? nlohmann::ordered_json(*heard.meaning.value) : nullptr;
  object["sentence_ended"] = heard.sentence_ended;
  // The sign is flipped so that a higher score is better: a cost of 120.5 becomes -120.5.
  object["score"] = heard.sentence_ended ? nlohmann::ordered_json(-heard.cost) : nullptr;
  object["frames"] = heard.frames;
  object["audio_seconds"] = audio_seconds;
  object["seconds"] = seconds;
  out << object.dump() << "\n";
}

// The model's files live on in the listening model, decoded; the session
// keeps only what the meaning of the words needs (network, words, commands).
void release_model_files(proof::Package& package) {
  package.units.reset();
  package.means.reset();
  package.variances.reset();
  package.hmms.reset();
  package.mixture_offsets.reset();
  package.mixtures.reset();
  package.variance_constants.reset();
  package.scale.reset();
}

}  // namespace

// The reader is built from the member package_, since the parameter has been moved from by then;
// this relies on package_ being declared before meanings_.
ListeningSession::ListeningSession(std::unique_ptr<proof::Package> package, ListeningModel model,
                                   SessionOptions options)
    : package_(std::move(package)), model_(std::move(model)), options_(options),
      meanings_(std::make_unique<MeaningReader>(*package_)) {}

// A move hands over the pointers only, so the package and its reader keep their addresses.
ListeningSession::ListeningSession(ListeningSession&&) noexcept = default;
ListeningSession::~ListeningSession() = default;

Heard ListeningSession::hear(std::span<const std::int16_t> samples) {
  const Features features = compute_features(samples);
  const SearchResult found = viterbi_search(model_, features.values, features.frames, options_.search);
  Heard heard;
  // The search reports word numbers; the package turns them into the texts that the meaning is
  // read from.
  for (std::uint16_t word : found.words) heard.words.push_back(proof::word_text(*package_, word));
  heard.meaning = meanings_->meaning_of(heard.words);
  heard.sentence_ended = found.sentence_ended;
  heard.cost = found.cost;
  heard.frames = features.frames;
  return heard;
}

bool ListeningSession::listen(const std::string& file, std::ostream& out, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  std::variant<AudioInput, AudioFailure> audio = read_audio(file);
  if (const auto* failure = std::get_if<AudioFailure>(&audio)) {
    err << "voderurodazeze-listen: " << failure->message() << "\n";
    return false;
  }
  const AudioInput& input = std::get<AudioInput>(audio);
  const Heard heard = hear(input.samples);
  // Taken before printing, so the time covers reading and decoding only.
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  if (options_.json) {
    print_json(file, heard, input.seconds(), seconds.count(), out);
  } else {
    out << file << '\t' << joined(heard.words) << '\t' << heard.meaning.text << "\n";
  }
  out.flush();
  return true;
}

std::variant<ListeningSession, PackageProblem> open_listening_session(const std::string& package_dir,
                                                                      const SessionOptions& options) {
  std::error_code error;
  // With the error_code overload, a path that cannot be examined counts as no directory instead of
  // throwing.
  if (!std::filesystem::is_directory(package_dir, error)) return PackageProblem{"not a directory"};
  auto package = std::make_unique<proof::Package>(proof::load_package(package_dir));
  if (package->commands && !package->commands->ok()) {
    return PackageProblem{package->commands->error().message()};
  }
  if (!package->commands) return PackageProblem{"the package has no " + std::string(kCommandFile)};
  std::variant<ListeningModel, PackageProblem> model = read_listening_model(*package);
  if (auto* problem = std::get_if<PackageProblem>(&model)) return std::move(*problem);
  // Must follow read_listening_model, which takes its data from the package.
  release_model_files(*package);
  return ListeningSession(std::move(package), std::move(std::get<ListeningModel>(model)), options);
}

}  // namespace vrz::listen
