#include "listen/listening_session.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "listen/audio_input.h"
#include "listen/features.h"

namespace vrz::listen {

std::string listener_message(const std::string& what) { return "voderurodazeze-listen: " + what; }

std::string json_line(const nlohmann::ordered_json& object) {
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string heard_line(const std::string& file, const Heard& heard) {
  return file + '\t' + joined(heard.words) + '\t' + heard.meaning.text;
}

nlohmann::ordered_json heard_json(const std::string& file, const Heard& heard, double audio_seconds,
                                  double seconds) {
  nlohmann::ordered_json object;
  object["file"] = file;
  object["words"] = joined(heard.words);
  object["meaning"] = heard.meaning.text;
  object["command"] = heard.meaning.command ? nlohmann::ordered_json(*heard.meaning.command) : nullptr;
  object["value"] = heard.meaning.value ? nlohmann::ordered_json(*heard.meaning.value) : nullptr;
  object["sentence_ended"] = heard.sentence_ended;
  object["score"] = heard.sentence_ended ? nlohmann::ordered_json(-heard.cost) : nullptr;
  object["frames"] = heard.frames;
  object["audio_seconds"] = audio_seconds;
  object["seconds"] = seconds;
  return object;
}

namespace {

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

ListeningSession::ListeningSession(std::unique_ptr<proof::Package> package, ListeningModel model,
                                   SessionOptions options)
    : package_(std::move(package)), model_(std::move(model)), options_(options),
      meanings_(std::make_unique<MeaningReader>(*package_)) {}

ListeningSession::ListeningSession(ListeningSession&&) noexcept = default;
ListeningSession::~ListeningSession() = default;

Heard ListeningSession::hear(std::span<const std::int16_t> samples,
                             std::chrono::steady_clock::time_point deadline) {
  const Features features = compute_features(samples);
  SearchOptions search = options_.search;
  search.deadline = std::min(search.deadline, deadline);
  const SearchResult found = viterbi_search(model_, features.values, features.frames, search);
  Heard heard;
  heard.out_of_time = found.out_of_time;
  for (std::uint16_t word : found.words) heard.words.push_back(proof::word_text(*package_, word));
  heard.meaning = meanings_->meaning_of(heard.words);
  heard.sentence_ended = found.sentence_ended;
  heard.cost = found.cost;
  heard.frames = features.frames;
  return heard;
}

std::variant<HeardFile, AudioFailure> ListeningSession::hear_file(const std::string& file) {
  const auto started = std::chrono::steady_clock::now();
  std::variant<AudioInput, AudioFailure> audio = read_audio(file);
  if (auto* failure = std::get_if<AudioFailure>(&audio)) return std::move(*failure);
  const AudioInput& input = std::get<AudioInput>(audio);
  HeardFile heard{hear(input.samples), input.seconds(), 0};
  heard.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return heard;
}

bool ListeningSession::listen(const std::string& file, std::ostream& out, std::ostream& err) {
  const std::variant<HeardFile, AudioFailure> result = hear_file(file);
  if (const auto* failure = std::get_if<AudioFailure>(&result)) {
    err << listener_message(failure->message()) << "\n";
    return false;
  }
  const HeardFile& heard = std::get<HeardFile>(result);
  if (options_.json) {
    out << json_line(heard_json(file, heard.heard, heard.audio_seconds, heard.seconds));
  } else {
    out << heard_line(file, heard.heard) << "\n";
  }
  out.flush();
  return true;
}

std::variant<ListeningSession, PackageProblem> open_listening_session(const std::string& package_dir,
                                                                      const SessionOptions& options) {
  std::error_code error;
  if (!std::filesystem::is_directory(package_dir, error)) return PackageProblem{"not a directory"};
  return open_listening_session(std::make_unique<proof::Package>(proof::load_package(package_dir)), options);
}

std::variant<ListeningSession, PackageProblem> open_listening_session(std::unique_ptr<proof::Package> package,
                                                                      const SessionOptions& options) {
  if (package->commands && !package->commands->ok()) {
    return PackageProblem{package->commands->error().message()};
  }
  if (!package->commands) return PackageProblem{"the package has no " + std::string(kCommandFile)};
  std::variant<ListeningModel, PackageProblem> model = read_listening_model(*package);
  if (auto* problem = std::get_if<PackageProblem>(&model)) return std::move(*problem);
  release_model_files(*package);
  return ListeningSession(std::move(package), std::move(std::get<ListeningModel>(model)), options);
}

}  // namespace vrz::listen
