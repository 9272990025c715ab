// Computes the listener's features with the speech toolkit's feature library:
// its signal-processing front end (fe_*) for the cepstra and its feature
// module (feat_*) for the mean normalisation and the dynamic features. The
// numbers come from the model conventions; the settings they leave open are
// chosen below as the model's trainer had them.
#include "listen/features.h"

#include <sphinxbase/cmd_ln.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fe.h>
#include <sphinxbase/feat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "language/model_conventions.h"
#include "listen/noise_floor.h"

namespace vrz::listen {
namespace {

constexpr const auto& kModel = language::model_conventions::kFrontEnd;

// What the code below relies on in the conventions: 13 cepstra, the feature
// type whose rows are cepstra, deltas and double deltas, and three streams
// that split such a row in order (so a row needs no projection to be the
// model's three streams).
static_assert(kModel.cepstra == static_cast<int>(kCepstra));
static_assert(kModel.feature == "1s_c_d_dd");
static_assert(kModel.streams == 3 && kModel.stream_split == "0-12/13-25/26-38");
static_assert(kModel.mean_normalisation == "batch");
static_assert(kModel.gain_control == "none");
static_assert(kModel.variance_normalisation == "no" || kModel.variance_normalisation == "yes");
static_assert(std::is_same_v<mfcc_t, float>, "the toolkit is built with floating-point features");

struct ConfigDeleter {
  void operator()(cmd_ln_t* config) const { cmd_ln_free_r(config); }
};
struct FrontEndDeleter {
  void operator()(fe_t* fe) const { fe_free(fe); }
};
struct FeatureModuleDeleter {
  void operator()(feat_t* feat) const { feat_free(feat); }
};
struct FeatureArrayDeleter {
  void operator()(mfcc_t*** rows) const { feat_array_free(rows); }
};
using FrontEnd = std::unique_ptr<fe_t, FrontEndDeleter>;
using FeatureModule = std::unique_ptr<feat_t, FeatureModuleDeleter>;

// The toolkit reports its progress on stderr; the listener's output is its own.
void quiet_toolkit_log() {
  static const bool quiet = [] {
    err_set_logfp(nullptr);
    return true;
  }();
  (void)quiet;
}

// The front end's settings. From the conventions: sample rate, filter count
// and band, transform, lifter, cepstra. The model's feat.params sets nothing
// else, so its trainer ran the toolkit's sphinx_fe with that program's
// defaults for the rest; left unset here, they are the same defaults: 100
// frames a second, a 0.025625 s Hamming window, a 512-point FFT,
// pre-emphasis 0.97, filter edges rounded to FFT bins, unit-area filters, no
// DC removal. Set explicitly:
// - dither off (also the default): dither adds random noise, and the
//   listener must hear a file the same way every time;
// - noise removal on (the trainer's default): spectral subtraction in the
//   mel energies changes every cepstrum, and the Gaussians were trained on
//   frames that had it;
// - silence removal on (the trainer's default): training frames lack the
//   silence away from speech, and the batch mean is taken over the frames
//   kept, so keeping long silences would shift every normalised frame;
// - input byte order: the machine's own, so that no sample is swapped.
// Pocketsphinx decodes with both removals on by default as well. Each
// utterance gets a new front end, so its noise estimate starts afresh, as
// sphinx_fe's did for each training file.
std::vector<std::string> settings() {
  const char* byte_order = std::endian::native == std::endian::big ? "big" : "little";
  return {"-samprate", std::to_string(kModel.sample_rate),
          "-nfilt", std::to_string(kModel.filters),
          "-lowerf", std::to_string(kModel.lower_frequency),
          "-upperf", std::to_string(kModel.upper_frequency),
          "-transform", std::string(kModel.transform),
          "-lifter", std::to_string(kModel.lifter),
          "-ncep", std::to_string(kModel.cepstra),
          "-dither", "no",
          "-remove_noise", "yes",
          "-remove_silence", "yes",
          "-input_endian", byte_order};
}

std::unique_ptr<cmd_ln_t, ConfigDeleter> front_end_config() {
  std::vector<std::string> arguments = settings();
  arguments.insert(arguments.begin(), "listen");  // the place of a program's name
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  cmd_ln_t* config = cmd_ln_parse_r(nullptr, fe_get_args(),
                                    static_cast<std::int32_t>(argv.size()), argv.data(), TRUE);
  if (config == nullptr) {
    throw std::logic_error("the speech toolkit refused the front end's settings");
  }
  return std::unique_ptr<cmd_ln_t, ConfigDeleter>(config);
}

FrontEnd make_front_end() {
  quiet_toolkit_log();
  const auto config = front_end_config();
  FrontEnd fe(fe_init_auto_r(config.get()));  // keeps its own reference
  if (!fe) throw std::logic_error("the speech toolkit's front end did not start");
  return fe;
}

struct FrameGeometry {
  std::size_t window = 0;
  std::size_t shift = 0;
};

const FrameGeometry& frame_geometry() {
  static const FrameGeometry geometry = [] {
    const FrontEnd fe = make_front_end();
    int shift = 0;
    int window = 0;
    fe_get_input_size(fe.get(), &shift, &window);
    return FrameGeometry{static_cast<std::size_t>(window), static_cast<std::size_t>(shift)};
  }();
  return geometry;
}

std::vector<mfcc_t*> row_pointers(std::vector<float>& values, std::size_t rows,
                                  std::size_t width) {
  std::vector<mfcc_t*> pointers(rows);
  for (std::size_t i = 0; i < rows; ++i) pointers[i] = values.data() + i * width;
  return pointers;
}

// The model's initial cepstral means (the conventions' comma-separated list).
std::vector<float> initial_means() {
  std::vector<float> means;
  const std::string_view text = kModel.initial_means;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    float value = 0;
    const auto parsed = std::from_chars(text.data() + start, text.data() + end, value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + end) {
      throw std::logic_error("the conventions' initial cepstral means do not parse");
    }
    means.push_back(value);
    start = end + 1;
  }
  if (means.size() != kCepstra) throw std::logic_error("the conventions' initial means are not 13");
  return means;
}

// The toolkit's batch mean leaves out frames whose c0 is negative (no
// energy); when every frame is such, it would divide by zero and fill the
// features with NaNs. Those frames are normalised by the model's initial
// means instead, the means the toolkit's live normalisation starts from.
bool batch_mean_defined(const std::vector<float>& cepstra) {
  for (std::size_t i = 0; i < cepstra.size(); i += kCepstra) {
    if (cepstra[i] >= 0) return true;
  }
  return false;
}

void subtract_initial_means(std::vector<float>& cepstra) {
  const std::vector<float> means = initial_means();
  for (std::size_t i = 0; i < cepstra.size(); ++i) cepstra[i] -= means[i % kCepstra];
}

FeatureModule make_feature_module(cmn_type_t mean_normalisation) {
  quiet_toolkit_log();
  const std::string feature(kModel.feature);
  FeatureModule feat(feat_init(feature.c_str(), mean_normalisation,
                               kModel.variance_normalisation == "yes" ? TRUE : FALSE,
                               agc_type_from_str(std::string(kModel.gain_control).c_str()),
                               FALSE, kModel.cepstra));
  if (!feat || feat_dimension(feat.get()) != static_cast<int>(kFeatureWidth)) {
    throw std::logic_error("the speech toolkit's feature module does not make 39-wide rows");
  }
  return feat;
}

}  // namespace

std::vector<std::string> front_end_arguments() { return settings(); }

std::size_t samples_for_one_frame() { return frame_geometry().window; }
std::size_t samples_per_frame_shift() { return frame_geometry().shift; }

// As the toolkit's decoder does for a whole utterance: the frames it can make
// from all samples, then the last, partial window (zero-padded) that ending
// the utterance adds when it falls in speech.
std::vector<float> compute_cepstra(std::span<const std::int16_t> samples_16k) {
  const FrontEnd fe = make_front_end();
  const std::int16_t* next = samples_16k.data();
  std::size_t remaining = samples_16k.size();
  std::int32_t capacity = 0;
  fe_process_frames(fe.get(), nullptr, &remaining, nullptr, &capacity, nullptr);
  const std::size_t rows = static_cast<std::size_t>(std::max(capacity, 0)) + 1;
  std::vector<float> cepstra(rows * kCepstra);
  std::vector<mfcc_t*> pointers = row_pointers(cepstra, rows, kCepstra);

  fe_start_utt(fe.get());
  std::int32_t made = capacity;
  if (fe_process_frames(fe.get(), &next, &remaining, pointers.data(), &made, nullptr) < 0) made = 0;
  made = std::clamp(made, 0, capacity);
  std::int32_t tail = 0;
  fe_end_utt(fe.get(), pointers[static_cast<std::size_t>(made)], &tail);
  cepstra.resize(static_cast<std::size_t>(made + std::clamp(tail, 0, 1)) * kCepstra);
  return cepstra;
}

Features compute_features(std::span<const std::int16_t> samples_16k) {
  return features_from_cepstra(compute_cepstra(with_noise_floor(samples_16k)));
}

Features features_from_cepstra(std::vector<float> cepstra) {
  Features features;
  features.frames = cepstra.size() / kCepstra;
  if (features.frames == 0) return features;
  cepstra.resize(features.frames * kCepstra);

  cmn_type_t mean_normalisation = cmn_type_from_str(std::string(kModel.mean_normalisation).c_str());
  if (!batch_mean_defined(cepstra)) {
    subtract_initial_means(cepstra);
    mean_normalisation = CMN_NONE;
  }
  const FeatureModule feat = make_feature_module(mean_normalisation);
  std::vector<mfcc_t*> input = row_pointers(cepstra, features.frames, kCepstra);
  auto frames = static_cast<std::int32_t>(features.frames);
  const std::unique_ptr<mfcc_t**, FeatureArrayDeleter> rows(feat_array_alloc(feat.get(), frames));
  // Normalises the cepstra in place, repeats the first and last frame beyond
  // the ends, and writes one row per frame.
  const std::int32_t made = feat_s2mfc2feat_live(feat.get(), input.data(), &frames, TRUE, TRUE,
                                                 rows.get());
  if (made != static_cast<std::int32_t>(features.frames)) {
    throw std::logic_error("the speech toolkit's feature module dropped frames");
  }
  features.values.resize(features.frames * kFeatureWidth);
  for (std::size_t i = 0; i < features.frames; ++i) {
    std::copy_n(rows.get()[i][0], kFeatureWidth, features.values.data() + i * kFeatureWidth);
  }
  return features;
}

}  // namespace vrz::listen
