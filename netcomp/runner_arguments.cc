/*
 * Turns a positional argument vector into CompileOptions and runs the compiler with them. The
 * element count decides which settings are read and which fall back to defaults. Messages go
 * through a sink that writes them to the caller's stream, and the result's exit status is handed
 * back.
 */
#include "netcomp/runner_arguments.h"

#include <cstdlib>
#include <string_view>

namespace vrz::netcomp {
namespace {

// Element positions of the argument vector.
constexpr std::size_t kOutputDir = 2;
constexpr std::size_t kLanguageDir = 3;
constexpr std::size_t kLanguageSubdir = 4;
constexpr std::size_t kVariantMax = 5;
constexpr std::size_t kSelection = 6;
constexpr std::size_t kSilence = 7;
constexpr std::size_t kByteOrder = 8;
constexpr std::size_t kMeanSwitch = 9;
constexpr std::size_t kVarianceSwitch = 10;
constexpr std::size_t kModeFlags = 11;
constexpr std::size_t kShortestForm = 5;

bool is_known_form(std::size_t count) { return count == 5 || count == 11 || count == 12; }

// The compiler's lines on a stream, each flushed as it comes.
class StreamSink : public MessageSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void line(std::string_view text) override { out_ << text << std::endl; }
  // The code is dropped; on the stream a warning looks like any other line.
  void warning(WarningCode, const std::string& message) override { out_ << message << std::endl; }

 private:
  std::ostream& out_;
};

// Mode-flag bit that asks for the pack's own pronunciation lexicon.
constexpr int kPackLexiconBit = 2;

}  // namespace

// Elements 2 to 4 are read without a length check, so the caller must pass at least 5.
CompileOptions compile_options(const std::vector<std::string>& args) {
  const std::size_t count = args.size();
  const auto number = [&](std::size_t at, int otherwise) {
    return count > at ? argument_number(args[at]) : otherwise;
  };
  CompileOptions options;
  options.output_dir = args[kOutputDir];
  options.language_dir = args[kLanguageDir];
  options.language_subdir = args[kLanguageSubdir];
  ExpansionSettings& expansion = options.expansion;
  // These three are taken together or not at all: with 6 or 7 elements even a given variant
  // maximum is ignored and the defaults of ExpansionSettings stand.
  if (count > kSilence) {
    expansion.variant_max = number(kVariantMax, 1);
    expansion.base_pronunciation_only = number(kSelection, 0) != 0;
    expansion.silence = number(kSilence, 1) != 0 ? SilenceWord::kAdded : SilenceWord::kLeftOut;
  }
  // The flags are a bit mask: 3 has the bit of value 2 set and selects the pack lexicon, while 1,
  // also the value for a missing element, selects the external pronouncer.
  expansion.source = (number(kModeFlags, 1) & kPackLexiconBit) != 0
                         ? language::PronunciationSource::kPackLexicon
                         : language::PronunciationSource::kExternalPronouncer;
  const int byte_order = number(kByteOrder, 0);
  options.byte_order = byte_order != 0 ? Endian::kLittle : Endian::kBig;
  options.byte_vectors.reset();
  // Both switches must be present, so 10 elements still leave byte_vectors empty.
  if (count > kVarianceSwitch) {
    const int mean_switch = number(kMeanSwitch, 0);
    const int variance_switch = number(kVarianceSwitch, 0);
    options.byte_vectors = ByteVectors{mean_switch != 0, variance_switch != 0};
    options.switch_words_as_given = SwitchWords{mean_switch, variance_switch, byte_order};
  }
  return options;
}

int argument_number(const std::string& element) {
  // atoi's result: strtol's value taken modulo 2^32.
  return static_cast<int>(std::strtol(element.c_str(), nullptr, 10));
}

int run_argument_vector(const std::vector<std::string>& args, const std::string& grammar_text,
                        std::ostream& out, LanguageLoader load) {
  StreamSink messages(out);
  // An unknown form is announced but does not stop the run by itself: 7 elements print the line
  // and still compile, 3 print it and return 1 below.
  if (!is_known_form(args.size())) messages.line("Invalid argument set");
  if (args.size() < kShortestForm) return 1;
  return compile_network(compile_options(args), grammar_text, messages, load).exit_status();
}

}  // namespace vrz::netcomp
