// Imports a model of the open speech toolkit: checks that its phones and
// front end agree with the pack, grows the decision trees from its triphone
// table and measures how well they reproduce it. The numeric tables are made
// in model_import_tables.cc.
#include "tools/packbuild/model_import.h"

#include <algorithm>
#include <cstdio>

#include "language/model_conventions.h"
#include "language/model_files.h"
#include "tools/packbuild/model_importer.h"

namespace vrz::packbuild {

namespace conventions = language::model_conventions;
namespace files = language::model_files;

namespace {
// Question entries hold phone numbers in 7 bits, the boundary included.
constexpr std::size_t kMaxPackPhones = 126;

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A phone's number is its position in the model's phone list, which later indexes def_.entries;
// the cast keeps 8 bits, so the list must not pass 256 names.
std::optional<std::uint8_t> source_phone_named(const ModelDefinition& d, const std::string& name) {
  const auto it = std::find(d.phones.begin(), d.phones.end(), name);
  if (it == d.phones.end()) return std::nullopt;
  return static_cast<std::uint8_t>(it - d.phones.begin());
}
}  // namespace

// index_ is built from def_, and kept_sum_ and kept_records_ take their size from streams_, so the
// class must declare def_ and streams_ before them: members are initialised in declaration order,
// not in the order written here.
ModelImporter::ModelImporter(const SourceModel& source, const std::vector<std::string>& pack_phones,
                             const ModelImportOptions& options)
    : src_(source), def_(source.definition), pack_phones_(pack_phones), o_(options), index_(def_),
      streams_(source.means.streams), contexts_(static_cast<std::uint32_t>(pack_phones.size() + 1)),
      kept_sum_(streams_), kept_records_(streams_) {}

// Sorts the model's phones into three groups that may not overlap: dictionary phones, the silence
// and noise. source_phone_ is filled in the order of pack_phones_, so entry i is the model's
// number for pack phone i; make_hmms relies on that to make HMM numbers equal phone numbers.
void ModelImporter::map_phones() {
  if (pack_phones_.empty() || pack_phones_.size() > kMaxPackPhones) {
    throw SourceError(0, "decision trees need 1 to 126 dictionary phones");
  }
  const auto silence = source_phone_named(def_, o_.silence);
  if (!silence) throw SourceError(0, "the silence phone \"" + o_.silence + "\" is not a phone of the model");
  silence_ = *silence;
  // Catches a mistyped noise name under its own spelling. With "+M+" written for "+N+", the last
  // loop would otherwise complain only that "+N+" is unaccounted for.
  for (const std::string& noise : o_.noise) {
    if (!source_phone_named(def_, noise)) throw SourceError(0, "the noise phone \"" + noise + "\" is not a phone of the model");
  }
  for (const std::string& phone : pack_phones_) {
    const auto p = source_phone_named(def_, phone);
    if (!p) throw SourceError(0, "the dictionary's phone \"" + phone + "\" is not a phone of the model");
    // A phone in both groups would be kept and left out at once, as with "noise +N+ A" when A is
    // in the dictionary.
    if (phone == o_.silence || contains(o_.noise, phone)) {
      throw SourceError(0, "the dictionary's phone \"" + phone + "\" is named as silence or noise");
    }
    source_phone_.push_back(*p);
  }
  // The opposite direction: a model phone D that the dictionary lacks is refused unless it is
  // named as silence or noise, so that nothing is left out unnoticed.
  for (const std::string& phone : def_.phones) {
    if (!contains(pack_phones_, phone) && phone != o_.silence && !contains(o_.noise, phone)) {
      throw SourceError(0, "the model's phone \"" + phone +
                               "\" is not a phone of the dictionary; name it as silence or noise to leave it out");
    }
  }
}

// Every noise word is spoken with the silence or a noise phone: the pack has
// no words of its own for them.
void ModelImporter::check_noise_words() const {
  for (const auto& [word, phone] : src_.noise_words) {
    if (phone != o_.silence && !contains(o_.noise, phone)) {
      throw SourceError(0, "the noise word " + word + " of noisedict is spoken \"" + phone +
                               "\", neither the silence nor a noise phone");
    }
  }
}

// Compares the model's front-end settings with the conventions as text, then checks the shape of
// the Gaussians. It must run before make_header and gaussians_in, which rely on the stream widths
// and on the number of counts tested here.
void ModelImporter::check_front_end() const {
  const conventions::FrontEnd& f = conventions::kFrontEnd;
  // Gives both sides one spelling, so "40" and "40.0" compare equal. %g prints six significant
  // digits, so a difference beyond them does not count.
  auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  const std::map<std::string, std::string> expected = {
      {"samprate", number(f.sample_rate)},       {"nfilt", number(f.filters)},
      {"lowerf", number(f.lower_frequency)},     {"upperf", number(f.upper_frequency)},
      {"transform", std::string(f.transform)},   {"lifter", number(f.lifter)},
      {"feat", std::string(f.feature)},          {"svspec", std::string(f.stream_split)},
      {"agc", std::string(f.gain_control)},      {"cmn", std::string(f.mean_normalisation)},
      {"varnorm", std::string(f.variance_normalisation)}, {"cmninit", std::string(f.initial_means)},
      {"ncep", number(f.cepstra)}};
  for (const auto& [key, value] : src_.front_end) {
    const auto it = expected.find(key);
    // Settings the conventions say nothing about are passed over.
    if (it == expected.end()) continue;
    // These keys hold words or lists and are compared as written; strtod would turn a word into 0.
    const bool numeric = key != "transform" && key != "feat" && key != "svspec" && key != "agc" &&
                         key != "cmn" && key != "varnorm" && key != "cmninit";
    const std::string given = numeric ? number(std::strtod(value.c_str(), nullptr)) : value;
    if (given != it->second) {
      throw SourceError(0, "feat.params: -" + key + " " + value + " is not the front end the package is made for (" +
                               it->second + ")");
    }
  }
  // With this check passed all streams have the same width, which is why make_header can take the
  // first one as the dimension.
  const GaussianTable& g = src_.means;
  if (g.streams != static_cast<std::uint32_t>(f.streams) ||
      std::any_of(g.widths.begin(), g.widths.end(), [&](std::uint32_t w) { return w != static_cast<std::uint32_t>(f.cepstra); })) {
    throw SourceError(0, "the model's Gaussians are not " + number(f.streams) + " streams of " + number(f.cepstra) + " components");
  }
  // One count serves all streams; otherwise gaussians_in indexes the list by stream number, so it
  // needs one count per stream. "gaussians 2 2" is refused for three streams.
  if (o_.gaussians.size() != 1 && o_.gaussians.size() != streams_) {
    throw SourceError(0, "gaussians gives " + std::to_string(o_.gaussians.size()) + " counts for " +
                             std::to_string(streams_) + " streams");
  }
}

void ModelImporter::make_header() {
  language::ModelHeader& h = m_.header;
  h.dimension = static_cast<std::int32_t>(src_.means.widths[0]);
  h.static_width = conventions::kStaticWidth;
  h.byte_means = 0;
  h.byte_variances = 0;
  h.mean_offset = 0;
  h.streams = static_cast<std::int32_t>(streams_);
  h.per_stream_models = 0;
  h.weight_mode = 0;
  h.packed_counts = 0;
  m_.header_form = HeaderForm::full;
  m_.trees = true;
}

// The order matters: the checks come first, map_phones sets silence_ and source_phone_ for
// make_hmms and make_silence, and make_header reads the widths check_front_end has tested. The
// tables are moved out at the end, so an importer can run only once.
ImportedModel ModelImporter::run() {
  check_front_end();
  map_phones();
  check_noise_words();
  make_header();
  make_hmms();
  make_questions();
  make_trees();
  make_silence();
  measure_agreement();
  for (std::uint32_t s = 0; s < streams_; ++s) {
    report_.gaussians.push_back(gaussians_in(s));
    // The mean over the records made by record_of, each counted once however often it is asked
    // for: two records keeping 0.9 and 0.7 give 0.8. Silence records are not part of it. A stream
    // without records reports 0 instead of dividing by zero.
    report_.kept_weight.push_back(kept_records_[s] ? kept_sum_[s] / static_cast<double>(kept_records_[s]) : 0);
  }
  report_.left_out_merged = o_.left_out == LeftOutGaussians::merged;
  report_.silence_gaussians = o_.silence_gaussians;
  // These sizes must be read before m_ is moved from in the return statement.
  report_.records = m_.mixture_starts.size();
  report_.vectors = m_.mean_count;
  report_.tree_values = m_.tree.size();
  report_.questions = m_.question_offsets.size();
  return {std::move(m_), report_};
}

ImportedModel import_model(const SourceModel& source, const std::vector<std::string>& pack_phones,
                           const ModelImportOptions& options) {
  return ModelImporter(source, pack_phones, options).run();
}

namespace {
std::string percent(std::size_t part, std::size_t whole) {
  char text[32];
  // An empty whole gives "0.00%" rather than a division by zero; 1 of 3 gives "33.33%".
  std::snprintf(text, sizeof text, "%.2f%%", whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}
}  // namespace

std::vector<std::string> describe_import(const ImportReport& r) {
  std::vector<std::string> lines;
  // edge_states is left out of the sum because those states are already counted in met_states.
  const std::size_t all = r.met_states + r.cross_word_states + r.filler_context_states + r.filler_phone_states;
  lines.push_back("model: the trees give " + std::to_string(r.agreeing_states) + " of the " +
                  std::to_string(r.met_states) + " triphone states the compiler's contexts meet their own tied state (" +
                  percent(r.agreeing_states, r.met_states) + ")");
  lines.push_back("model: of the source's " + std::to_string(all) + " triphone states the compiler never meets " +
                  std::to_string(r.cross_word_states) + " at a word boundary beside a phone other than silence, " +
                  std::to_string(r.filler_context_states) + " with silence or noise inside a word and " +
                  std::to_string(r.filler_phone_states) + " of the silence and noise phones");
  lines.push_back("model: " + std::to_string(r.backed_off_pairs) + " of " + std::to_string(r.context_pairs) +
                  " phone contexts have no triphone of their own and take the nearest one");
  std::string kept = "model: Gaussians kept per tied state and stream:";
  for (int k : r.gaussians) kept += " " + std::to_string(k);
  // When merged, the last Gaussian stands for the rest and its weight is not in kept_weight, so
  // the line speaks of the heaviest only.
  kept += r.left_out_merged ? "; mixture weight of the heaviest:" : "; mixture weight kept:";
  // The share becomes a count out of a million so that percent can format it: 0.8765432 turns into
  // 876543 and prints as "87.65%".
  for (double w : r.kept_weight) kept += " " + percent(static_cast<std::size_t>(w * 1e6), 1000000);
  if (r.left_out_merged) kept += ", the rest merged into the last Gaussian";
  // Zero means the silence records use the same counts as the tied states, which the line has
  // already given.
  if (r.silence_gaussians != 0) kept += "; silence keeps " + std::to_string(r.silence_gaussians);
  lines.push_back(kept);
  lines.push_back("model: " + std::to_string(r.records) + " mixture records, " + std::to_string(r.vectors) +
                  " Gaussian vectors, " + std::to_string(r.tree_values) + " tree values, " +
                  std::to_string(r.questions) + " questions");
  if (r.edge_states != 0) {
    lines.push_back("model: " + std::to_string(r.edge_states) + " of the " + std::to_string(r.met_states) +
                    " triphone states lie at a word's edge and take their phone's context-independent state");
  }
  return lines;
}

}  // namespace vrz::packbuild
