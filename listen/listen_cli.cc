/*
 * Runs the listener from its command line: the arguments are parsed and checked, one session is
 * opened on the package, and that session hears the recordings in one of three modes (plain files,
 * a labelled list, or long recordings split at pauses). A bad command line or an unusable package
 * ends the run before any recording is heard. Results go to out and problems to err, and the
 * outcome becomes the exit status.
 */
#include "listen/listen_cli.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <boost/program_options.hpp>

#include "cmake/release_version.h"
#include "listen/labelled_listening.h"
#include "listen/listening_session.h"
#include "listen/long_listening.h"
#include "listen/recording_list.h"

namespace vrz::listen {
namespace {

namespace po = boost::program_options;

constexpr const char* kListenerName = "voderurodazeze-listen";
constexpr const char* kUsage =
    "Usage: voderurodazeze-listen [--beam NATS] [--json] PACKAGE_DIR FILE...\n"
    "       voderurodazeze-listen [--beam NATS] [--json] --labels LIST PACKAGE_DIR\n"
    "       voderurodazeze-listen [--beam NATS] [--json] --long PACKAGE_DIR FILE...\n"
    "Decodes each recording (WAV or any format libsndfile reads, any rate) against a\n"
    "compiled package and prints FILE<TAB>WORDS<TAB>MEANING for each. With --labels,\n"
    "the recordings are those of LIST, one FILE<TAB>WORDS SPOKEN a line, and a summary\n"
    "follows: sentences heard as spoken, magic words missed, false wakes, confusions.\n"
    "With --long, each FILE is split at its pauses and each part printed as\n"
    "FILE<TAB>START<TAB>END<TAB>WORDS<TAB>MEANING, then the wakes per hour.\n";

// package_dir, files and labels are filled only once the command line is parsed and neither help
// nor version was asked for; with either switch they stay empty.
struct ListenArguments {
  std::string package_dir;
  std::vector<std::string> files;
  std::optional<std::string> labels;  // the list of labelled recordings (--labels)
  bool long_recordings = false;
  SessionOptions options;
  bool help = false;
  bool version = false;
};

// The switches and the beam are bound to args by pointer and written when po::notify runs, so args
// must stay alive and in place until then. The beam's default is whatever args holds at this call.
// --labels is not bound: its field is an optional, which parse_arguments fills from the parsed
// values.
po::options_description named_options(ListenArguments& args) {
  po::options_description named("Options");
  named.add_options()
      ("help,h", po::bool_switch(&args.help), "show this help")
      ("version", po::bool_switch(&args.version), "show the release")
      ("json", po::bool_switch(&args.options.json),
       "one JSON object a line per file (or part): words, meaning, command, value, score, "
       "seconds; after them, with --labels or --long, one of the summary")
      ("beam", po::value<float>(&args.options.search.beam)->default_value(args.options.search.beam),
       "how far (in nats) a path may lie above the best one and still be followed: "
       "smaller is faster, larger misses less")
      ("labels", po::value<std::string>()->value_name("LIST"),
       "hear the recordings of LIST (FILE<TAB>WORDS SPOKEN a line, a relative FILE taken "
       "from LIST's folder) and sum up how well they were heard")
      ("long", po::bool_switch(&args.long_recordings),
       "split each recording at its pauses and hear each part (recordings up to 6 h)");
  return named;
}

// The package and the recordings each mode needs.
void check_inputs(const ListenArguments& args, const std::vector<std::string>& inputs) {
  // These checks throw po::error, as the parser itself does, so that parse_arguments reports them
  // all in one place with the usage text.
  if (args.labels && args.long_recordings) throw po::error("--labels and --long cannot be used together");
  if (args.labels && inputs.size() != 1) {
    throw po::error("with --labels, give the package directory alone: the recordings come from LIST");
  }
  if (!args.labels && inputs.size() < 2) {
    throw po::error("a package directory and at least one file are needed");
  }
}

// Nothing when the command line is wrong; the reason is then on err.
std::optional<ListenArguments> parse_arguments(int argc, const char* const* argv, std::ostream& err) {
  ListenArguments args;
  po::options_description named = named_options(args);
  po::options_description all;
  // "input" is added to the full set only, not to named, so that the help text does not list it as
  // an option.
  all.add(named).add_options()("input", po::value<std::vector<std::string>>());
  po::positional_options_description positional;
  // -1 sets no limit: every argument that is not an option becomes an input, the package directory
  // first.
  positional.add("input", -1);
  try {
    po::variables_map values;
    po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), values);
    // Until this call args holds only its defaults, so nothing in it may be tested earlier.
    po::notify(values);
    // Returning before the checks lets --help and --version work without a package directory.
    if (args.help || args.version) return args;
    std::vector<std::string> inputs;
    if (values.count("input")) inputs = values["input"].as<std::vector<std::string>>();
    if (values.count("labels")) args.labels = values["labels"].as<std::string>();
    check_inputs(args, inputs);
    // Written as a negation so that NaN is refused along with zero and negative values: NaN > 0 is
    // false.
    if (!(args.options.search.beam > 0)) throw po::error("the beam must be a positive number of nats");
    // check_inputs has made sure of at least one input. With --labels it is the only one, and
    // files stays empty.
    args.package_dir = inputs.front();
    args.files.assign(inputs.begin() + 1, inputs.end());
    return args;
  } catch (const po::error& error) {
    err << kListenerName << ": " << error.what() << "\n" << kUsage;
    return std::nullopt;
  }
}

// Hears the recordings of a list, or reports what is wrong with it.
bool listen_to_labelled(const std::string& list_file, ListeningSession& session, std::ostream& out,
                        std::ostream& err) {
  const RecordingList list = read_recording_list(list_file);
  // A list with any problem is not heard at all, not even its good lines. The false returned here
  // ends in the same exit status as an unreadable recording.
  if (const auto* problems = std::get_if<ListProblems>(&list)) {
    for (const ListProblem& problem : problems->reported) {
      err << listener_message(problem.message()) << "\n";
    }
    // Only the problems in reported are printed one by one; the rest appear as a count.
    if (problems->more > 0) {
      err << listener_message(list_file + ": " + std::to_string(problems->more) + " more lines are wrong")
          << "\n";
    }
    return false;
  }
  return listen_to_list(session, std::get<std::vector<LabelledRecording>>(list), out, err);
}

// Hears the recordings as the command line asks; false when one could not
// be read.
bool listen_in_mode(const ListenArguments& args, ListeningSession& session, std::ostream& out,
                    std::ostream& err) {
  // check_inputs has ruled out --labels together with --long, so the order of these two tests does
  // not matter.
  if (args.labels) return listen_to_labelled(*args.labels, session, out, err);
  if (args.long_recordings) {
    return listen_to_long_recordings(session, args.files, SplitOptions{}, out, err);
  }
  bool all_read = true;
  // The call to listen stands left of && so that it runs for every file. The other way round, the
  // first failure would short-circuit the rest and leave them unheard.
  for (const std::string& file : args.files) all_read = session.listen(file, out, err) && all_read;
  return all_read;
}

}  // namespace

// Help is tested before version, so it wins when both are given. Either one reports kDecoded, the
// status of success, though nothing was decoded.
int run_listener(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::optional<ListenArguments> args = parse_arguments(argc, argv, err);
  if (!args) return static_cast<int>(ListenStatus::kBadCommandLine);
  if (args->help) {
    // Fresh arguments make the help show the built-in beam. With the parsed ones, "--beam 5
    // --help" would print 5 as the default.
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
  const bool all_read = listen_in_mode(*args, std::get<ListeningSession>(session), out, err);
  // One unreadable recording is enough for kInputUnreadable, even if all the others were heard and
  // printed.
  return static_cast<int>(all_read ? ListenStatus::kDecoded : ListenStatus::kInputUnreadable);
}

}  // namespace vrz::listen
