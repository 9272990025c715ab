/*
 * Command-line front end for looking into packages and checking configurations. run_inspector
 * takes the first argument as the subcommand and passes the rest to the function of that name. The
 * four package commands parse their options, open the directory and then work on what was loaded,
 * while lint hands a configuration path and its options to the checker and opens no package. Each
 * stage that fails writes to the error stream and returns early, so the status tells a bad command
 * line from an unreadable input and from a package or configuration with problems.
 */
#include "inspect/inspector_cli.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <boost/program_options.hpp>

#include "cmake/release_version.h"
#include "common/directory_kind.h"
#include "config/config_syntax.h"
#include "config/fuzzy_option.h"
#include "inspect/dot_writer.h"
#include "inspect/network_check.h"
#include "inspect/package_dump.h"
#include "inspect/result_json.h"
#include "inspect/sentence_list.h"
#include "lint/config_lint.h"
#include "proof/package.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
using namespace vrz::lint;   // the configuration checker
namespace {

namespace po = boost::program_options;

constexpr int kFine = 0;
constexpr int kProblems = 1;
// Besides missing input this also covers a DOT or PNG file that could not be produced and a lint
// run that ended fatally.
constexpr int kUnreadable = 2;
constexpr int kBadCommandLine = 3;

// subcommand_help() picks single lines out of this text, so the usage of a subcommand must stay on
// one line, with the program name, the subcommand and a space in that order.
constexpr const char* kUsage =
    "Usage:\n"
    "  voderurodazeze-inspect dump PACKAGE_DIR [--json] [--file NAME]\n"
    "  voderurodazeze-inspect check PACKAGE_DIR [--json]\n"
    "  voderurodazeze-inspect sentences PACKAGE_DIR [--limit N] [--json]\n"
    "  voderurodazeze-inspect dot PACKAGE_DIR [--commands | --states] [-o FILE] [--png FILE]\n"
    "  voderurodazeze-inspect lint CONFIG -d PACK_DIR [-w WORDLIST] [-z FUZZY] [-o] [--json]\n";

// What each subcommand does, for its --help.
constexpr std::pair<const char*, const char*> kSubcommands[] = {
    {"dump", "Shows every file of a package in readable form (--json: as JSON; --file: one file)."},
    {"check", "Proves that the network and the command file of a package hold together."},
    {"sentences", "Lists the word sequences the recognizer accepts, shortest first (--limit: at most N; --json: as JSON)."},
    {"dot", "Draws the word network, the command trees or the state network as Graphviz DOT."},
    {"lint", "Checks a configuration against a language pack and reports every problem with its line."},
};

// Looks at every argument, so a help flag counts even where an option expects its value, as in
// --file -h.
bool asks_for_help(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") return true;
  }
  return false;
}

// The subcommand's description and its own usage line; nullopt for an unknown one.
std::optional<std::string> subcommand_help(const std::string& command) {
  for (const auto& [name, description] : kSubcommands) {
    if (command != name) continue;
    std::string help = std::string(description) + "\nUsage:\n";
    std::istringstream usage(kUsage);
    for (std::string line; std::getline(usage, line);) {
      // The space after the name keeps a subcommand from matching a longer one that begins with
      // the same letters.
      if (line.find(std::string(kInspectorName) + " " + name + " ") != std::string::npos) help += line + "\n";
    }
    return help;
  }
  return std::nullopt;
}

struct Parsed {
  po::variables_map values;
  std::string target;  // the package directory, or the configuration for lint
};

// Prints the reason and the usage itself when it returns nothing, so callers just return
// kBadCommandLine.
std::optional<Parsed> parse(const std::vector<std::string>& args, const po::options_description& options,
                            std::ostream& err) {
  po::options_description all;
  // The target is registered as an option because positional arguments need a name to be stored
  // under. It goes into a separate description, which leaves the caller's options without it.
  all.add(options).add_options()("target", po::value<std::string>());
  po::positional_options_description positional;
  positional.add("target", 1);
  Parsed parsed;
  try {
    // A second positional argument is more than the one place allows and throws, as do unknown
    // options and values that do not convert, such as --limit abc.
    po::store(po::command_line_parser(args).options(all).positional(positional).run(), parsed.values);
    po::notify(parsed.values);
  } catch (const po::error& error) {
    err << error.what() << "\n" << kUsage;
    return std::nullopt;
  }
  if (!parsed.values.count("target")) {
    // Only lint defines "source", so its presence decides what the message calls the missing
    // argument. This check comes before lint's own check for the language pack: with neither
    // given, the configuration is reported.
    err << "missing " << (options.find_nothrow("source", false) ? "configuration" : "package directory")
        << "\n" << kUsage;
    return std::nullopt;
  }
  parsed.target = parsed.values["target"].as<std::string>();
  return parsed;
}

// Turns away paths that cannot be a package, each with its own message. A directory of no
// recognized kind is still loaded; files it lacks then show up as unset members of the package,
// which the commands have to test.
std::optional<Package> open_package(const std::string& dir, std::ostream& err) {
  switch (directory_kind(dir)) {
    case DirectoryKind::kAbsent:
    case DirectoryKind::kNotDirectory:
      err << dir << ": no such package directory\n";
      return std::nullopt;
    case DirectoryKind::kLanguagePack:
      err << dir << ": this is a language pack, not a package; compile a configuration with it "
                    "(voderurodazeze -d " << dir << " -c CONFIG -s PACKAGE_DIR) and inspect that package\n";
      return std::nullopt;
    case DirectoryKind::kPackage:
    case DirectoryKind::kOther:
      break;
  }
  return load_package(dir);
}

// The status of a command that cannot use the files it needs: a missing one
// leaves the package unreadable; one that is there but does not decode is a
// problem of the package, as dump reports it.
template <class... Files>
int unusable_status(const Files&... files) {
  // Call this only once a command has failed, and with just the files it needs: it does not look
  // at decoding, and returns kProblems even if all of them are in order. With the network missing
  // and the word file present the answer is kUnreadable; with both present it is kProblems.
  return (!files || ...) ? kUnreadable : kProblems;
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  po::options_description options;
  options.add_options()("json", "the document as JSON")("file", po::value<std::string>(),
                                                         "only this package file");
  auto parsed = parse(args, options, err);
  if (!parsed) return kBadCommandLine;
  auto package = open_package(parsed->target, err);
  if (!package) return kUnreadable;
  const std::string only = parsed->values.count("file") ? parsed->values["file"].as<std::string>() : "";
  const Document document = package_document(*package, only);
  // A name that matches no package file is a mistake on the command line, so it is caught before
  // any output.
  if (!only.empty() && document["files"].empty()) {
    err << only << " is not a package file\n";
    return kBadCommandLine;
  }
  // The document is written even when some files do not decode; the errors follow on the other
  // stream and set the status.
  out << (parsed->values.count("json") ? document.dump(2) + "\n" : document_text(document));
  bool all_decode = true;
  for (const DecodeError& error : decode_errors(*package)) {
    // With --file, decode errors of other files are neither printed nor counted, so the status
    // speaks for the chosen file alone.
    if (!only.empty() && error.file != only) continue;
    err << error.message() << "\n";
    all_decode = false;
  }
  return all_decode ? kFine : kProblems;
}

// Shared by check and lint; lint adds its own options to the copy it receives.
po::options_description json_option() {
  po::options_description options;
  options.add_options()("json", "one JSON object: the verdict and every problem");
  return options;
}

int check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = parse(args, json_option(), err);
  if (!parsed) return kBadCommandLine;
  auto package = open_package(parsed->target, err);
  if (!package) return kUnreadable;
  const CheckResult result = check_package(*package, stabilizer_word_list());
  if (parsed->values.count("json")) {
    out << check_json(parsed->target, result).dump(2) << "\n";
  } else {
    out << format_check_result(parsed->target, result);
  }
  // The result has been printed by now, in either form. An unreadable package is told apart here:
  // a missing file gives kUnreadable, files that are all there give kProblems.
  if (!result.readable) return unusable_status(package->network, package->commands, package->words);
  return result.holds() ? kFine : kProblems;
}

// Explains on the error stream why the word network cannot be used. A network that fails to decode
// is named first, even if the word file is missing too; the caller's status then still follows the
// missing file.
bool require_network(const Package& package, std::ostream& err) {
  if (package.network && package.network->ok() && package.words) return true;
  if (package.network && !package.network->ok()) {
    err << package.network->error().message() << "\n";
  } else {
    err << package.dir << ": the network file or the word file is missing\n";
  }
  return false;
}

int sentences(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  po::options_description options;
  options.add_options()("limit,n", po::value<std::size_t>()->default_value(1000),
                        "list at most this many (0: all)")("json", "one JSON object: the sentences and their count");
  auto parsed = parse(args, options, err);
  if (!parsed) return kBadCommandLine;
  auto package = open_package(parsed->target, err);
  if (!package) return kUnreadable;
  if (!require_network(*package, err)) return unusable_status(package->network, package->words);
  const std::size_t limit = parsed->values["limit"].as<std::size_t>();
  // A limit of 0 is passed on as it stands and means all sentences. The default of 1000 keeps a
  // plain call from printing an unbounded list.
  const SentenceListing listing = list_sentences(*package, limit);
  if (parsed->values.count("json")) {
    out << sentences_json(parsed->target, listing).dump(2) << "\n";
  } else {
    out << format_sentence_listing(listing, limit);
  }
  return kFine;
}

int dot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  po::options_description options;
  options.add_options()("commands", "the command trees of the command file")(
      "states", "the state network")("output,o", po::value<std::string>(), "write the DOT text here")(
      "png", po::value<std::string>(), "also draw a PNG with Graphviz");
  auto parsed = parse(args, options, err);
  if (!parsed) return kBadCommandLine;
  auto package = open_package(parsed->target, err);
  if (!package) return kUnreadable;
  // If both --commands and --states are given, the command trees win.
  const DotView view = parsed->values.count("commands") ? DotView::kCommands
                       : parsed->values.count("states") ? DotView::kStates
                                                        : DotView::kWords;
  const std::optional<std::string> text = write_dot(*package, view);
  if (!text) {
    err << parsed->target << ": the files for this picture are missing or do not decode\n";
    // The files named for each view mirror the checks in write_dot; a view that comes to need
    // another file has to change in both places.
    if (view == DotView::kCommands) return unusable_status(package->commands);
    if (view == DotView::kStates) return unusable_status(package->network);
    return unusable_status(package->network, package->words);
  }
  if (parsed->values.count("output")) {
    const std::string path = parsed->values["output"].as<std::string>();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << *text;
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // at the very end, as on a full disk. A failed open is caught here as well, because the stream
    // stays in its failed state.
    file.close();
    if (!file) {
      err << path << ": cannot be written\n";
      return kUnreadable;
    }
  } else if (!parsed->values.count("png")) {
    // The text goes to standard output only when no file was asked for. With both -o and --png the
    // text file is written first and remains if drawing the PNG fails.
    out << *text;
  }
  if (parsed->values.count("png")) {
    if (auto problem = render_png(*text, parsed->values["png"].as<std::string>())) {
      err << *problem << "\n";
      return kUnreadable;
    }
  }
  return kFine;
}

int lint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  po::options_description options = json_option();
  // Here -o switches the optimizer off, as the compiler's option does, whereas for dot it names
  // the output file.
  options.add_options()("source,d", po::value<std::string>(), "the language pack")(
      "wordlist,w", po::value<std::string>(), "the vocabulary instead of the pack's LRS-41.bin")(
      "fuzzy,z", po::value<FuzzyValue>(), "as the compiler's --fuzzy")(
      "disable-optimizer,o", "as the compiler's --disable-optimizer");
  auto parsed = parse(args, options, err);
  if (!parsed) return kBadCommandLine;
  if (!parsed->values.count("source")) {
    // Named as the usage names it, not by the option's long name.
    err << "missing language pack: -d PACK_DIR\n" << kUsage;
    return kBadCommandLine;
  }
  LintOptions lint_options;
  lint_options.pack_dir = parsed->values["source"].as<std::string>();
  // Options that were not given leave the defaults of LintOptions untouched.
  if (parsed->values.count("wordlist")) lint_options.word_list = parsed->values["wordlist"].as<std::string>();
  if (parsed->values.count("fuzzy")) {
    lint_options.fuzzy = static_cast<std::int32_t>(parsed->values["fuzzy"].as<FuzzyValue>().value);
  }
  if (parsed->values.count("disable-optimizer")) lint_options.optimizer = Optimizer::kOff;
  const LintResult result = lint_configuration(parsed->target, lint_options);
  // As JSON the result goes to standard output even when it is fatal, so a program reading it
  // still gets a document. As text, a fatal result goes to the error stream.
  if (parsed->values.count("json")) {
    out << lint_json(parsed->target, result).dump(2) << "\n";
  } else {
    (result.fatal ? err : out) << format_lint_result(parsed->target, result);
  }
  // Asked before compiles(), so a fatal run returns kUnreadable whatever compiles() would say.
  if (result.fatal) return kUnreadable;
  return result.compiles() ? kFine : kProblems;
}

}  // namespace

// Returns the process status. The count is tested first because argv[1] and the range from argv +
// 2 exist only with at least two entries.
int run_inspector(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  if (argc < 2) {
    err << kUsage;
    return kBadCommandLine;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--version") {
    out << kInspectorName << " " << kReleaseVersion << "\n";
    return kFine;
  }
  // Must come before the subcommands run, since their parsers do not define a help option. An
  // unknown command followed by --help finds no description, falls through and is reported as
  // unknown, while "help --help" reaches the general usage below.
  if (asks_for_help(args)) {
    if (auto help = subcommand_help(command)) {
      out << *help;
      return kFine;
    }
  }
  if (command == "dump") return dump(args, out, err);
  if (command == "check") return check(args, out, err);
  if (command == "sentences") return sentences(args, out, err);
  if (command == "dot") return dot(args, out, err);
  if (command == "lint") return lint(args, out, err);
  if (command == "-h" || command == "--help" || command == "help") {
    out << kUsage << "  " << kInspectorName << " COMMAND --help\n  " << kInspectorName << " --version\n";
    return kFine;
  }
  err << "unknown command \"" << command << "\"\n" << kUsage;
  return kBadCommandLine;
}

}  // namespace vrz::inspect
