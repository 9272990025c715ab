// Times whole processes for the benchmark script: runs several commands in
// turn (A B C A B C ...), so that a drift of the machine's speed touches each
// of them alike, and prints for each its median, fastest and slowest wall
// time, its median CPU time and its peak resident set, and for the pairs asked
// for the median of the per-round ratios of their wall and CPU times (on a
// loaded machine a run also waits for a core: its CPU time shows less of that).
//
//   run_timer [--runs N] [--warmup N] [--fresh DIR] [--raw FILE] [--log FILE]
//             [--pair A:B]... -- LABEL CMD [ARG...] [:: LABEL CMD [ARG...]]...
//
// --fresh DIR is emptied (removed and made again) before every run, outside
// the timed span, so that each run writes into a new directory. Commands run
// without a shell, their output going to /dev/null (or appended to --log).
// Standard output gets tab-separated lines:
//   stat LABEL RUNS WALL_MED_MS WALL_MIN_MS WALL_MAX_MS CPU_MED_MS RSS_MED_KB RSS_MAX_KB
//   pair A B WALL_RATIO_MED WALL_RATIO_MIN WALL_RATIO_MAX CPU_RATIO_MED CPU_RATIO_MIN CPU_RATIO_MAX
// Exit status 0; 1 when a command did not end with status 0 (named on
// standard error); 2 for a wrong command line.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string label;
  std::vector<std::string> argv;
};

struct Sample {
  double wall_ms = 0;
  double cpu_ms = 0;
  long rss_kb = 0;
  int status = 0;
};

struct Options {
  int runs = 11;
  int warmup = 1;
  std::string fresh_dir;
  std::string raw_path;
  std::string log_path;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<Command> commands;
};

[[noreturn]] void usage_error(const std::string& what) {
  std::cerr << "run_timer: " << what << "\n"
            << "usage: run_timer [--runs N] [--warmup N] [--fresh DIR] [--raw FILE] [--log FILE]"
               " [--pair A:B]... -- LABEL CMD [ARG...] [:: LABEL CMD [ARG...]]...\n";
  std::exit(2);
}

int parse_count(const std::string& text, int lowest) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < lowest || value > 1000) usage_error("bad count: " + text);
  return static_cast<int>(value);
}

Options parse_options(int argc, char** argv) {
  Options options;
  int i = 1;
  auto value = [&](const std::string& name) -> std::string {
    if (i + 1 >= argc) usage_error(name + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg == "--runs") {
      options.runs = parse_count(value(arg), 1);
    } else if (arg == "--warmup") {
      options.warmup = parse_count(value(arg), 0);
    } else if (arg == "--fresh") {
      options.fresh_dir = value(arg);
    } else if (arg == "--raw") {
      options.raw_path = value(arg);
    } else if (arg == "--log") {
      options.log_path = value(arg);
    } else if (arg == "--pair") {
      const std::string pair = value(arg);
      const auto colon = pair.find(':');
      if (colon == std::string::npos) usage_error("--pair wants A:B, not " + pair);
      options.pairs.emplace_back(pair.substr(0, colon), pair.substr(colon + 1));
    } else {
      usage_error("unknown option " + arg);
    }
  }
  Command current;
  for (++i; i <= argc; ++i) {
    if (i == argc || std::string(argv[i]) == "::") {
      if (current.argv.empty()) usage_error("each command needs a label and a program");
      options.commands.push_back(std::move(current));
      current = Command{};
    } else if (current.label.empty()) {
      current.label = argv[i];
    } else {
      current.argv.emplace_back(argv[i]);
    }
  }
  if (options.commands.empty()) usage_error("no command");
  return options;
}

void make_fresh(const std::string& dir) {
  if (dir.empty()) return;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

double to_ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// One run: fork, exec, wait4; the wall span covers fork to reaping.
Sample run_once(const Command& command, const std::string& log_path) {
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("run_timer: fork");
    std::exit(1);
  }
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = log_path.empty() ? open("/dev/null", O_WRONLY)
                                     : open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("run_timer: wait4");
    std::exit(1);
  }
  const auto end = std::chrono::steady_clock::now();
  Sample sample;
  sample.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  sample.cpu_ms = to_ms(usage.ru_utime) + to_ms(usage.ru_stime);
  sample.rss_kb = usage.ru_maxrss;
  sample.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
std::vector<double> column(const std::vector<Sample>& samples, F field) {
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(static_cast<double>(field(sample)));
  return values;
}

void print_stat(const std::string& label, const std::vector<Sample>& samples) {
  const auto wall = column(samples, [](const Sample& s) { return s.wall_ms; });
  const auto cpu = column(samples, [](const Sample& s) { return s.cpu_ms; });
  const auto rss = column(samples, [](const Sample& s) { return s.rss_kb; });
  std::printf("stat\t%s\t%zu\t%.3f\t%.3f\t%.3f\t%.3f\t%.0f\t%.0f\n", label.c_str(), samples.size(),
              median(wall), *std::min_element(wall.begin(), wall.end()),
              *std::max_element(wall.begin(), wall.end()), median(cpu), median(rss),
              *std::max_element(rss.begin(), rss.end()));
}

// Median, smallest and largest of the round-by-round ratio field(a) / field(b).
template <typename F>
void print_ratio(const std::vector<Sample>& of_a, const std::vector<Sample>& of_b, F field) {
  std::vector<double> ratios;
  for (std::size_t r = 0; r < of_a.size() && r < of_b.size(); ++r) {
    if (field(of_b[r]) > 0) ratios.push_back(field(of_a[r]) / field(of_b[r]));
  }
  if (ratios.empty()) {
    std::printf("\tnan\tnan\tnan");
    return;
  }
  std::printf("\t%.4f\t%.4f\t%.4f", median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
}

void print_pair(const std::string& a, const std::string& b, const std::vector<Sample>& of_a,
                const std::vector<Sample>& of_b) {
  std::printf("pair\t%s\t%s", a.c_str(), b.c_str());
  print_ratio(of_a, of_b, [](const Sample& s) { return s.wall_ms; });
  print_ratio(of_a, of_b, [](const Sample& s) { return s.cpu_ms; });
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  std::map<std::string, const Command*> by_label;
  for (const Command& command : options.commands) {
    if (!by_label.emplace(command.label, &command).second) usage_error("label twice: " + command.label);
  }
  for (const auto& [a, b] : options.pairs) {
    if (!by_label.count(a) || !by_label.count(b)) usage_error("--pair names an unknown label: " + a + ":" + b);
  }

  std::map<std::string, std::vector<Sample>> samples;
  std::optional<std::ofstream> raw;
  if (!options.raw_path.empty()) {
    raw.emplace(options.raw_path, std::ios::app);
    if (!*raw) usage_error("cannot write " + options.raw_path);
  }
  int failures = 0;
  for (int round = -options.warmup; round < options.runs; ++round) {
    for (const Command& command : options.commands) {
      make_fresh(options.fresh_dir);
      const Sample sample = run_once(command, options.log_path);
      if (sample.status != 0) {
        std::cerr << "run_timer: " << command.label << " ended with status " << sample.status << "\n";
        ++failures;
      }
      if (round < 0) continue;
      samples[command.label].push_back(sample);
      if (raw) {
        *raw << command.label << '\t' << round << '\t' << sample.wall_ms << '\t' << sample.cpu_ms << '\t'
             << sample.rss_kb << '\t' << sample.status << '\n';
      }
    }
  }
  for (const Command& command : options.commands) print_stat(command.label, samples[command.label]);
  for (const auto& [a, b] : options.pairs) print_pair(a, b, samples[a], samples[b]);
  return failures == 0 ? 0 : 1;
}
