// The long recording split at its pauses by the speech toolkit's voice
// activity detector; see speech_parts.h.
#include "listen/speech_parts.h"

#include <sphinxbase/cmd_ln.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fe.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "listen/audio_input.h"
#include "listen/features.h"

namespace vrz::listen {
namespace {

struct ConfigDeleter {
  void operator()(cmd_ln_t* config) const { cmd_ln_free_r(config); }
};
struct FrontEndDeleter {
  void operator()(fe_t* fe) const { fe_free(fe); }
};
using Config = std::unique_ptr<cmd_ln_t, ConfigDeleter>;

// The opening the detector learns the noise from.
constexpr double kWarmUpSeconds = 1.0;

std::size_t samples_in(double seconds) {
  return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kListenSampleRate));
}

// The front end of the features, so that the detector weighs the same
// frames the model hears, with the pause that ends speech in frames. Its
// other detector settings (how many voiced frames start speech, the
// signal-to-noise threshold) are the toolkit's own.
Config detector_config(std::size_t pause_frames) {
  std::vector<std::string> arguments = front_end_arguments();
  arguments.insert(arguments.begin(), "listen");  // the place of a program's name
  arguments.insert(arguments.end(), {"-vad_postspeech", std::to_string(pause_frames)});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  err_set_logfp(nullptr);  // the toolkit's progress lines are not the listener's output
  Config config(cmd_ln_parse_r(nullptr, fe_get_args(), static_cast<std::int32_t>(argv.size()),
                               argv.data(), TRUE));
  if (!config) throw std::logic_error("the speech toolkit refused the detector's settings");
  return config;
}

}  // namespace

double SpeechPart::start_seconds() const {
  return static_cast<double>(first_sample) / kListenSampleRate;
}

double SpeechPart::end_seconds() const {
  return static_cast<double>(first_sample + samples.size()) / kListenSampleRate;
}

// The toolkit's front end run over the recording for its speech decisions
// alone. It is given one frame shift of samples at a time, so that each call
// analyses at most one new frame and the detector's state after the call is
// that frame's decision. Its noise estimate starts from the first frame it
// sees, which it would take for speech until the estimate settles: it is
// warmed up on the recording's opening, then starts again on the same
// samples with the estimate kept (a new utterance resets the decisions, not
// the noise).
struct SpeechSplitter::Detector {
  std::unique_ptr<fe_t, FrontEndDeleter> fe;
  std::size_t window = 0, shift = 0;
  std::size_t start_frames = 0;  // voiced frames in a row that start speech
  std::vector<std::int16_t> piece;
  std::size_t fed = 0, frames = 0;
  // Where the toolkit writes the cepstra of the frames it keeps: the frames
  // it held back before speech started, and one more.
  std::vector<mfcc_t> cepstra;
  std::vector<mfcc_t*> rows;

  explicit Detector(std::size_t pause_frames) {
    const Config config = detector_config(pause_frames);
    fe.reset(fe_init_auto_r(config.get()));  // keeps its own reference
    if (!fe) throw std::logic_error("the speech toolkit's front end did not start");
    int frame_shift = 0, frame_size = 0;
    fe_get_input_size(fe.get(), &frame_shift, &frame_size);
    window = static_cast<std::size_t>(frame_size);
    shift = static_cast<std::size_t>(frame_shift);
    start_frames = static_cast<std::size_t>(std::max(cmd_ln_int32_r(config.get(), "-vad_startspeech"), 1));
    const auto held_back = static_cast<std::size_t>(std::max(cmd_ln_int32_r(config.get(), "-vad_prespeech"), 0));
    const auto width = static_cast<std::size_t>(fe_get_output_size(fe.get()));
    cepstra.resize((held_back + 2) * width);
    for (std::size_t i = 0; i < held_back + 2; ++i) rows.push_back(cepstra.data() + i * width);
    fe_start_utt(fe.get());
  }

  void warm_up(std::span<const std::int16_t> opening) {
    feed(opening, [](bool) {});
    fe_start_utt(fe.get());
    piece.clear();
    fed = frames = 0;
  }

  template <typename Decided>
  void feed(std::span<const std::int16_t> samples, Decided decided) {
    while (!samples.empty()) {
      const std::size_t taken = std::min(shift - piece.size(), samples.size());
      piece.insert(piece.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(taken));
      samples = samples.subspan(taken);
      if (piece.size() == shift) analyse_piece(decided);
    }
  }

  template <typename Decided>
  void analyse_piece(Decided decided) {
    const std::int16_t* next = piece.data();
    std::size_t remaining = piece.size();
    while (remaining > 0) {
      const std::size_t before = remaining;
      auto capacity = static_cast<std::int32_t>(rows.size());
      if (fe_process_frames(fe.get(), &next, &remaining, rows.data(), &capacity, nullptr) < 0 ||
          remaining == before) {
        break;
      }
    }
    fed += piece.size() - remaining;
    piece.clear();
    const std::size_t analysed = fed < window ? 0 : (fed - window) / shift + 1;
    const bool speech = fe_get_vad_state(fe.get()) != 0;
    for (; frames < analysed; ++frames) decided(speech);
  }
};

SpeechSplitter::SpeechSplitter(const SplitOptions& options) : options_(options) {
  const std::size_t shift = samples_per_frame_shift();
  pause_frames_ = std::max<std::size_t>(1, samples_in(options.pause_seconds) / shift);
  detector_ = std::make_unique<Detector>(pause_frames_);
  start_frames_ = detector_->start_frames;
  padding_ = samples_in(options.padding_seconds);
  shortest_ = samples_in(options.shortest_seconds);
  longest_ = std::max(samples_in(options.longest_seconds), samples_for_one_frame());
  // Enough to reach back from a decision to the padding before the voiced
  // frames that started speech.
  kept_before_ = padding_ + (start_frames_ + 2) * shift + detector_->window;
}

SpeechSplitter::~SpeechSplitter() = default;

void SpeechSplitter::add(std::span<const std::int16_t> samples, const PartDone& done) {
  held_.insert(held_.end(), samples.begin(), samples.end());
  if (!warmed_up_) {
    if (held_.size() >= samples_in(kWarmUpSeconds)) warm_up_and_catch_up(done);
    return;
  }
  detector_->feed(samples, [&](bool speech) { take_frame_decision(speech, done); });
  forget_old_audio();
}

// The opening held so far teaches the detector the noise, then is decided
// on from its first sample.
void SpeechSplitter::warm_up_and_catch_up(const PartDone& done) {
  warmed_up_ = true;
  const std::span<const std::int16_t> opening(held_);
  detector_->warm_up(opening.first(std::min(opening.size(), samples_in(kWarmUpSeconds))));
  detector_->feed(opening, [&](bool speech) { take_frame_decision(speech, done); });
  forget_old_audio();
}

void SpeechSplitter::finish(const PartDone& done) {
  if (!warmed_up_) warm_up_and_catch_up(done);
  const std::size_t received = held_from_ + held_.size();
  if (part_open_) close_part(received, received, done);
}

void SpeechSplitter::take_frame_decision(bool speech, const PartDone& done) {
  const std::size_t frame = frames_decided_++;
  const std::size_t shift = detector_->shift;
  if (speech && !in_speech_) {
    // The detector has seen start_frames_ voiced frames, this one the last.
    open_part((frame + 1 - std::min(frame + 1, start_frames_)) * shift);
  } else if (!speech && in_speech_ && part_open_) {
    // The detector has seen pause_frames_ frames of silence, this one the last.
    const std::size_t last_voiced = frame - std::min(frame, pause_frames_);
    const std::size_t speech_end = last_voiced * shift + detector_->window;
    close_part(speech_end, std::min(speech_end + padding_, held_from_ + held_.size()), done);
  }
  in_speech_ = speech;
  if (part_open_) cut_long_part(done);
}

void SpeechSplitter::open_part(std::size_t speech_start) {
  speech_start_ = speech_start;
  part_start_ = std::max(held_from_, speech_start - std::min(speech_start, padding_));
  part_open_ = true;
}

void SpeechSplitter::close_part(std::size_t speech_end, std::size_t part_end, const PartDone& done) {
  part_open_ = false;
  if (speech_end < speech_start_ + shortest_ || part_end <= part_start_) return;
  const auto from = held_.begin() + static_cast<std::ptrdiff_t>(part_start_ - held_from_);
  done(SpeechPart{part_start_, std::vector<std::int16_t>(from, from + static_cast<std::ptrdiff_t>(part_end - part_start_))});
}

// A part that reaches the longest length up to the last frame decided is
// cut there; the speech goes on in a part of its own.
void SpeechSplitter::cut_long_part(const PartDone& done) {
  const std::size_t decided_to = (frames_decided_ - 1) * detector_->shift + detector_->window;
  while (decided_to >= part_start_ + longest_) {
    const std::size_t cut = part_start_ + longest_;
    close_part(cut, cut, done);
    part_open_ = true;
    part_start_ = speech_start_ = cut;
  }
}

void SpeechSplitter::forget_old_audio() {
  const std::size_t received = held_from_ + held_.size();
  const std::size_t keep_from = part_open_ ? part_start_ : received - std::min(received, kept_before_);
  if (keep_from <= held_from_) return;
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(keep_from - held_from_));
  held_from_ = keep_from;
}

}  // namespace vrz::listen
