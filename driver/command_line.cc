/*
 * Turns the argument list into a CommandLineRequest and prints the driver's fixed texts. The
 * option declarations serve both the parser and the help listing, so the two cannot drift apart.
 * Parsed values go into a run request first, and then the request is marked for usage output when
 * the options do not describe a run. Parser exceptions pass through to the caller, which can ask
 * command_line_note for an extra explanation.
 */
#include "driver/command_line.h"

#include <ostream>

#include <boost/program_options.hpp>

#include "common/diagnostics.h"
#include "config/config_syntax.h"
#include "config/fuzzy_option.h"
#include "driver/run_notes.h"

namespace vrz {
namespace po = boost::program_options;

namespace {

// The fuzzy option has its own value type, so a bad number is refused while parsing and never
// reaches the run request. The 80 is the line width at which the help text wraps.
po::options_description declare_options() {
  po::options_description options("Options", 80);
  options.add_options()
      ("help,h", "produce help message")
      ("source,d", po::value<std::string>(), "'arg'= path to LRS-NN.bin files")
      ("config,c", po::value<std::string>(), "'arg'= name (and path) to config file")
      ("fuzzy,z", po::value<FuzzyValue>(),
       "abnormal spoken magic word, 'arg' as graduate (0 for fuzzy, 7 for no fuzzy)")
      ("male,m", po::value<std::string>(), "'arg' valid command for entering training mode (male)")
      ("female,f", po::value<std::string>(),
       "'arg' valid command for entering training mode (female)")
      ("sdcard,s", po::value<std::string>(), "'arg' path to directory or SD Card")
      ("grammar,g", po::value<std::string>(), "'arg'= name (and path) to grammar output")
      ("showcustomize,u", po::value<std::string>(),
       "'arg'= name (and path) to file which shows possible options")
      ("disable-optimizer,o", "disables the optimizer (not recommended)")
      ("disable-statedetection,n",
       "disables the end state recognition stabilization algorithm (not recommended)")
      ("wordlist,w", po::value<std::string>(),
       "'arg'= name (and path) to word list, default LRS-41.bin of the source path")
      ("version,v", "show version");
  return options;
}

// Changes only the letters A to Z and leaves all other bytes as they are, whatever the locale.
std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string text_option(const po::variables_map& vm, const char* name) {
  return vm[name].as<std::string>();
}

// Puts the source directory in front of the word list name already in the run: pack gives pack/
// and pack/LRS-41.bin. An empty value leaves the word list path alone and the source directory
// empty.
void apply_source(const std::string& value, RunRequest& run) {
  run.source_dir = value;
  // The test for an empty value must come first, since back() needs at least one character.
  if (!value.empty() && value.back() != '/') run.source_dir += "/";
  if (!value.empty()) run.word_list_path = run.source_dir + run.word_list_path;
}

// The run the options ask for. --male and --female are accepted for
// compatibility and change nothing.
RunRequest run_request(const po::variables_map& vm) {
  RunRequest run;
  if (vm.count("config")) {
    run.config_path = text_option(vm, "config");
    run.config_given = true;
  }
  if (vm.count("grammar")) run.grammar_path = text_option(vm, "grammar");
  if (vm.count("sdcard")) run.output_dir = text_option(vm, "sdcard");
  if (vm.count("source")) apply_source(text_option(vm, "source"), run);
  // Set only when the option is present, so that an explicit 0 stays distinct from no option at
  // all.
  if (vm.count("fuzzy")) run.fuzzy_given = static_cast<std::int32_t>(vm["fuzzy"].as<FuzzyValue>().value);
  if (vm.count("disable-optimizer")) run.optimizer = false;
  if (vm.count("disable-statedetection")) run.state_detection = false;
  if (vm.count("showcustomize")) run.options_file_path = text_option(vm, "showcustomize");
  // -w replaces the word list after -d has named the pack's own.
  if (vm.count("wordlist")) run.word_list_path = text_option(vm, "wordlist");
  return run;
}

}  // namespace

CommandLineRequest parse_command_line(int argc, const char* const* argv) {
  po::variables_map vm;
  // Both steps can throw: parsing on an unknown option or a missing argument, storing on a refused
  // value or an option given twice.
  po::store(po::parse_command_line(argc, argv, declare_options()), vm);
  po::notify(vm);

  CommandLineRequest request;
  request.run = run_request(vm);
  request.show_help = vm.count("help") != 0;
  // Asking for the version leads to usage output whatever else is given. Otherwise --showcustomize
  // is a run of its own that needs no configuration, so it suppresses the usage output even next
  // to --help. In the remaining cases help or a missing --config brings up the usage.
  if (vm.count("version")) {
    request.show_usage = true;
  } else if (!vm.count("showcustomize")) {
    request.show_usage = request.show_help || argc <= 1 || !vm.count("config");
  }
  return request;
}

std::string command_line_note(const std::exception& error) {
  // The parser's own message, which stays as it is on standard output, names
  // the refused value but not the range.
  const auto* refused = dynamic_cast<const po::invalid_option_value*>(&error);
  // Other refused values and other kinds of error get an empty note, because the parser's message
  // is enough for them.
  if (refused == nullptr || refused->get_option_name() != "--fuzzy") return "";
  return note_line("-z (--fuzzy) takes a whole number from 0 to " + std::to_string(kLargestFuzzy) +
                   ": how many variants of each magic word the recognizer also accepts");
}

std::string maker_notice() {
  return " VoderuRodazeze speech command compiler\n"
         " made by the VoderuRodazeze developers\n";
}

void print_banner(std::ostream& out) {
  out << "\n" << "   +---+ " << kToolName << "  - " << kBannerVersion << " +---+  " << "\n";
}

void print_usage(std::ostream& out, bool help) {
  if (help) out << declare_options() << "\n";
  // The usage lines show the command as it is typed, in lower case, while the banner and closing
  // line keep the tool's own spelling.
  const std::string program = lower_case(kToolName);
  out << "Usage: " << program << " -c Config -w Wordlist [Options]" << "\n";
  out << "       " << program << " -h help info     " << "\n";
  print_closing_line(out);
}

// Ends with a flush, so print_usage, which finishes here, leaves nothing in the stream's buffer.
void print_closing_line(std::ostream& out) {
  out << "\n\n" << " " << kToolName << " has been sucessfully ended" << "\n";
  out << maker_notice() << std::flush;
}

void print_warranty(std::ostream& out) {
  out << "\n" << " This program comes with no warranty of any kind." << "\n" << std::flush;
}

}  // namespace vrz
