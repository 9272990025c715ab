#include "studio/studio_cli.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/program_options.hpp>

#include "cmake/release_version.h"
#include "studio/browser_open.h"
#include "studio/http_server.h"
#include "studio/studio_api.h"

namespace vrz::studio {
namespace {

namespace fs = std::filesystem;
namespace po = boost::program_options;

constexpr int kDefaultPort = 8400;
constexpr int kPortsTried = 100;
// Where Debian's libjs-codemirror keeps the editor.
constexpr const char* kCodeMirrorDir = "/usr/share/javascript/codemirror";

constexpr const char* kUsage =
    "Usage: voderurodazeze-studio [--pack DIR]... [--port N] [--open] [--compiler PROGRAM]\n"
    "Write, check, compile and hear a speech-command configuration in the browser: a web\n"
    "server on 127.0.0.1 with one page and a JSON API. Ctrl-C ends it.\n";

// The one error that ends a start: what is missing, and the status to end with.
struct StartError {
  StudioStatus status;
  std::string message;
};

struct StudioArguments {
  std::vector<std::string> packs;
  int port = kDefaultPort;
  bool open = false;
  std::string compiler;
  bool help = false;
  bool version = false;
};

po::options_description named_options(StudioArguments& args) {
  po::options_description named("Options");
  named.add_options()
      ("help,h", po::bool_switch(&args.help), "show this help")
      ("version", po::bool_switch(&args.version), "show the release")
      ("pack", po::value<std::vector<std::string>>(&args.packs)->composing(),
       "a language pack to offer (give it again for more); default: the packs installed with the studio")
      ("port", po::value<int>(&args.port)->default_value(kDefaultPort),
       "the port to listen on, or the next free one after it (0: any free port)")
      ("open", po::bool_switch(&args.open), "start the desktop's browser on the page")
      ("compiler", po::value<std::string>(&args.compiler),
       "the compiler to run (default: voderurodazeze beside this program, else on PATH)");
  return named;
}

std::optional<StudioArguments> parse_arguments(int argc, const char* const* argv, std::ostream& err) {
  StudioArguments args;
  po::options_description named = named_options(args);
  try {
    po::variables_map values;
    po::store(po::command_line_parser(argc, argv).options(named).run(), values);
    po::notify(values);
    if (args.port < 0 || args.port > 65535) throw po::error("the port must be from 0 to 65535");
    return args;
  } catch (const po::error& error) {
    err << kStudioName << ": " << error.what() << "\n" << kUsage;
    return std::nullopt;
  }
}

fs::path program_dir() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

// Installed, the packs, the page and the compiler lie beside the program:
// bin/ and share/voderurodazeze/.
StudioSetup studio_setup(const StudioArguments& args, const fs::path& share) {
  StudioSetup setup;
  if (!args.packs.empty()) {
    auto catalog = PackCatalog::of_directories(args.packs);
    if (const std::string* problem = std::get_if<std::string>(&catalog)) {
      throw StartError{StudioStatus::kInputMissing, *problem};
    }
    setup.packs = std::move(std::get<PackCatalog>(catalog));
  } else {
    setup.packs = PackCatalog::installed_in((share / "packs").string());
    if (setup.packs.packs().empty()) {
      throw StartError{StudioStatus::kInputMissing,
                       "no language pack installed in " + (share / "packs").string() + "; give one with --pack DIR"};
    }
  }
  // The compiler runs in a directory of its own: a path given relative to
  // where the studio started is made whole first.
  const fs::path beside = program_dir() / "voderurodazeze";
  if (!args.compiler.empty()) {
    setup.compiler = args.compiler.find('/') == std::string::npos ? args.compiler
                                                                  : fs::absolute(args.compiler).string();
  } else {
    setup.compiler = access(beside.c_str(), X_OK) == 0 ? beside.string() : "voderurodazeze";
  }
  return setup;
}

ServerFiles server_files(const fs::path& share) {
  ServerFiles files{(share / "studio").string(), kCodeMirrorDir};
  std::error_code ignored;
  if (!fs::is_regular_file(fs::path(files.page_dir) / "index.html", ignored)) {
    throw StartError{StudioStatus::kInputMissing, "the studio's page is missing: " + files.page_dir + "/index.html"};
  }
  if (!fs::is_regular_file(fs::path(files.codemirror_dir) / "lib/codemirror.js", ignored)) {
    throw StartError{StudioStatus::kInputMissing, "the editor's files are missing from " + files.codemirror_dir +
                                                      " (apt-get install libjs-codemirror)"};
  }
  return files;
}

// SIGINT and SIGTERM end the studio. They are blocked before its address is
// printed and before any thread starts (the server's threads inherit the
// mask), so that serve_until_signalled takes them with sigwait however early
// they come.
sigset_t ending_signals() {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  return ending;
}

void serve_until_signalled(StudioServer& server) {
  const sigset_t ending = ending_signals();
  std::thread serving([&server] {
    server.serve();
    kill(getpid(), SIGTERM);  // a server that ends by itself ends the wait below
  });
  int signal_number = 0;
  sigwait(&ending, &signal_number);
  server.stop();
  serving.join();
}

int start_and_serve(const StudioArguments& args, std::ostream& out, std::ostream& err) {
  const fs::path share = program_dir() / ".." / "share" / "voderurodazeze";
  StudioApi api(studio_setup(args, share));
  StudioServer server(api, server_files(share), [&err](const std::string& refusal) {
    err << kStudioName << ": " << refusal << std::endl;
  });
  const int port = server.bind(args.port, kPortsTried);
  if (port == 0) {
    throw StartError{StudioStatus::kNoPort, "no free port on " + std::string(kLoopbackAddress) + " from " +
                                                std::to_string(args.port) + " to " +
                                                std::to_string(args.port + kPortsTried - 1)};
  }
  // From here on a signal may come: whoever has the address may send one.
  const sigset_t ending = ending_signals();
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  const std::string url = "http://" + std::string(kLoopbackAddress) + ":" + std::to_string(port) + "/";
  out << kStudioName << ": " << url << std::endl;
  if (args.open) {
    if (auto problem = open_browser(url)) err << kStudioName << ": " << *problem << "; open " << url << " yourself\n";
  }
  serve_until_signalled(server);
  return static_cast<int>(StudioStatus::kEnded);
}

}  // namespace

int run_studio(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::optional<StudioArguments> args = parse_arguments(argc, argv, err);
  if (!args) return static_cast<int>(StudioStatus::kBadCommandLine);
  if (args->help) {
    StudioArguments defaults;
    out << kUsage << named_options(defaults);
    return static_cast<int>(StudioStatus::kEnded);
  }
  if (args->version) {
    out << kStudioName << " " << kReleaseVersion << "\n";
    return static_cast<int>(StudioStatus::kEnded);
  }
  // A browser that closes a connection while an answer is written must not
  // end the server.
  signal(SIGPIPE, SIG_IGN);
  try {
    return start_and_serve(*args, out, err);
  } catch (const StartError& error) {
    err << kStudioName << ": " << error.message << "\n";
    return static_cast<int>(error.status);
  }
}

}  // namespace vrz::studio
