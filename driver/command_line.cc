#include "driver/command_line.h"

#include <ostream>

#include <boost/lexical_cast.hpp>
#include <boost/program_options.hpp>

#include "config/config_syntax.h"
#include "driver/run_notes.h"

namespace vrz {
namespace po = boost::program_options;

// The --fuzzy value: how many variants of each magic word the recognizer
// also accepts, 0 to 7. Anything else is refused as the parser refuses a
// value that is no number (a negative one would wrap around otherwise).
struct FuzzyValue {
  unsigned value = 0;
};

void validate(boost::any& holder, const std::vector<std::string>& values, FuzzyValue*, int) {
  po::validators::check_first_occurrence(holder);
  const std::string& text = po::validators::get_single_string(values);
  unsigned value = 0;
  try {
    value = boost::lexical_cast<unsigned>(text);
  } catch (const boost::bad_lexical_cast&) {
    throw po::invalid_option_value(text);
  }
  if (value > kLargestFuzzy) throw po::invalid_option_value(text);
  holder = FuzzyValue{value};
}

namespace {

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

std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string text_option(const po::variables_map& vm, const char* name) {
  return vm[name].as<std::string>();
}

void apply_source(const std::string& value, RunContext& context) {
  context.source_dir = value;
  if (!value.empty() && value.back() != '/') context.source_dir += "/";
  if (!value.empty()) context.word_list_path = context.source_dir + context.word_list_path;
}

// Fills the context in the order the driver reads the options.
void apply_options(const po::variables_map& vm, RunContext& context) {
  if (vm.count("config")) {
    context.config_path = text_option(vm, "config");
    context.config_given = true;
  }
  if (vm.count("grammar")) {
    context.grammar_name = text_option(vm, "grammar");
    context.grammar_requested = true;
  }
  if (vm.count("sdcard")) context.output_dir = text_option(vm, "sdcard");
  if (vm.count("male")) context.training_command_male = text_option(vm, "male");
  if (vm.count("source")) apply_source(text_option(vm, "source"), context);
  if (vm.count("female")) context.training_command_female = text_option(vm, "female");
  if (vm.count("fuzzy")) {
    context.fuzzy = static_cast<std::int32_t>(vm["fuzzy"].as<FuzzyValue>().value);
    context.user_fuzzy = context.fuzzy;
    context.fuzzy_given = true;
  } else {
    context.fuzzy = static_cast<std::int32_t>(kDefaultFuzzy);
  }
  if (vm.count("disable-optimizer")) context.optimizer_off = true;
  if (vm.count("disable-statedetection")) {
    context.state_detection = false;
    context.stabilizer = false;
  }
  if (vm.count("showcustomize")) context.options_file_path = text_option(vm, "showcustomize");
  if (vm.count("wordlist")) context.word_list_path = text_option(vm, "wordlist");
}

}  // namespace

CommandLineRequest parse_command_line(int argc, const char* const* argv, RunContext& context) {
  po::variables_map vm;
  po::store(po::parse_command_line(argc, argv, declare_options()), vm);
  po::notify(vm);
  apply_options(vm, context);

  CommandLineRequest request;
  request.show_help = vm.count("help") != 0;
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
  if (refused == nullptr || refused->get_option_name() != "--fuzzy") return "";
  return note_line("-z (--fuzzy) takes a whole number from 0 to " + std::to_string(kLargestFuzzy) +
                   ": how many variants of each magic word the recognizer also accepts");
}

std::string maker_notice() {
  return " VoderuRodazeze speech command compiler\n"
         " made by the VoderuRodazeze developers\n";
}

void print_banner(std::ostream& out, const RunContext& context) {
  out << "\n" << "   +---+ " << context.tool_name << "  - " << context.version << " +---+  " << "\n";
}

void print_usage(std::ostream& out, const RunContext& context, bool help) {
  if (help) out << declare_options() << "\n";
  const std::string program = lower_case(context.tool_name);
  out << "Usage: " << program << " -c Config -w Wordlist [Options]" << "\n";
  out << "       " << program << " -h help info     " << "\n";
  print_closing_line(out, context);
}

void print_closing_line(std::ostream& out, const RunContext& context) {
  out << "\n\n" << " " << context.tool_name << " has been sucessfully ended" << "\n";
  out << maker_notice() << std::flush;
}

void print_warranty(std::ostream& out) {
  out << "\n" << " This program comes with no warranty of any kind." << "\n" << std::flush;
}

}  // namespace vrz
