#include "listen/listen_cli.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <boost/program_options.hpp>

#include "cmake/release_version.h"
#include "listen/listening_session.h"

namespace vrz::listen {
namespace {

namespace po = boost::program_options;

constexpr const char* kListenerName = "voderurodazeze-listen";
constexpr const char* kUsage =
    "Usage: voderurodazeze-listen [--beam NATS] [--json] PACKAGE_DIR FILE...\n"
    "Decodes each recording (WAV or any format libsndfile reads, any rate) against a\n"
    "compiled package and prints FILE<TAB>WORDS<TAB>MEANING for each.\n";

struct ListenArguments {
  std::string package_dir;
  std::vector<std::string> files;
  SessionOptions options;
  bool help = false;
  bool version = false;
};

po::options_description named_options(ListenArguments& args) {
  po::options_description named("Options");
  named.add_options()
      ("help,h", po::bool_switch(&args.help), "show this help")
      ("version", po::bool_switch(&args.version), "show the release")
      ("json", po::bool_switch(&args.options.json),
       "one JSON object a line per file: words, meaning, command, value, score, seconds")
      ("beam", po::value<float>(&args.options.search.beam)->default_value(args.options.search.beam),
       "how far (in nats) a path may lie above the best one and still be followed: "
       "smaller is faster, larger misses less");
  return named;
}

// Nothing when the command line is wrong; the reason is then on err.
std::optional<ListenArguments> parse_arguments(int argc, const char* const* argv, std::ostream& err) {
  ListenArguments args;
  po::options_description named = named_options(args);
  po::options_description all;
  all.add(named).add_options()("input", po::value<std::vector<std::string>>());
  po::positional_options_description positional;
  positional.add("input", -1);
  try {
    po::variables_map values;
    po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), values);
    po::notify(values);
    if (args.help || args.version) return args;
    std::vector<std::string> inputs;
    if (values.count("input")) inputs = values["input"].as<std::vector<std::string>>();
    if (inputs.size() < 2) throw po::error("a package directory and at least one file are needed");
    if (!(args.options.search.beam > 0)) throw po::error("the beam must be a positive number of nats");
    args.package_dir = inputs.front();
    args.files.assign(inputs.begin() + 1, inputs.end());
    return args;
  } catch (const po::error& error) {
    err << kListenerName << ": " << error.what() << "\n" << kUsage;
    return std::nullopt;
  }
}

}  // namespace

int run_listener(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::optional<ListenArguments> args = parse_arguments(argc, argv, err);
  if (!args) return static_cast<int>(ListenStatus::kBadCommandLine);
  if (args->help) {
    ListenArguments defaults;
    out << kUsage << named_options(defaults);
    return static_cast<int>(ListenStatus::kDecoded);
  }
  if (args->version) {
    out << kListenerName << " " << kReleaseVersion << "\n";
    return static_cast<int>(ListenStatus::kDecoded);
  }
  std::variant<ListeningSession, PackageProblem> session =
      open_listening_session(args->package_dir, args->options);
  if (const auto* problem = std::get_if<PackageProblem>(&session)) {
    err << kListenerName << ": " << args->package_dir << ": " << problem->message << "\n";
    return static_cast<int>(ListenStatus::kPackageUnusable);
  }
  ListenStatus status = ListenStatus::kDecoded;
  for (const std::string& file : args->files) {
    if (!std::get<ListeningSession>(session).listen(file, out, err)) {
      status = ListenStatus::kInputUnreadable;
    }
  }
  return static_cast<int>(status);
}

}  // namespace vrz::listen
