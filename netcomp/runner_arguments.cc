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
  void warning(WarningCode, const std::string& message) override { out_ << message << std::endl; }

 private:
  std::ostream& out_;
};

CompileOptions options_of(const std::vector<std::string>& args) {
  const std::size_t count = args.size();
  const auto number = [&](std::size_t at, int otherwise) {
    return count > at ? argument_number(args[at]) : otherwise;
  };
  CompileOptions options;
  options.output_dir = args[kOutputDir];
  options.language_dir = args[kLanguageDir];
  options.language_subdir = args[kLanguageSubdir];
  if (count > kSilence) {
    options.variant_max = number(kVariantMax, 1);
    options.selection = number(kSelection, 0);
    options.silence = number(kSilence, 1) != 0 ? SilenceWord::kAdded : SilenceWord::kLeftOut;
  }
  options.byte_order = number(kByteOrder, 0);
  if (count > kVarianceSwitch) {
    options.normalisation = NormalisationSwitches{number(kMeanSwitch, 0), number(kVarianceSwitch, 0)};
  }
  options.mode_flags = number(kModeFlags, 1);
  return options;
}

}  // namespace

int argument_number(const std::string& element) {
  // atoi's result: strtol's value taken modulo 2^32.
  return static_cast<int>(std::strtol(element.c_str(), nullptr, 10));
}

int run_argument_vector(const std::vector<std::string>& args, const std::string& grammar_text,
                        std::ostream& out, LanguageLoader load) {
  StreamSink messages(out);
  if (!is_known_form(args.size())) messages.line("Invalid argument set");
  if (args.size() < kShortestForm) return 1;
  return compile_network(options_of(args), grammar_text, messages, load).exit_status();
}

}  // namespace vrz::netcomp
