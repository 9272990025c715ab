/*
 * Runs the built compiler on the example configurations in a fresh temporary directory per test
 * and compares console text, exit status and package files with expectations composed here. The
 * expected report and command file share the list of everyday commands, so its order sets both the
 * numbering in the report and the sequence in the command file. Word numbers are looked up in the
 * word file the same run produced, which ties the two files to each other without fixing the
 * numbering itself. Later tests vary the source path, the fuzzy value and the example, and one
 * provokes a failure over an earlier package.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "e2e/e2e_support.h"
#include "testutil/file_words.h"
#include "testutil/paths.h"

namespace vrz::e2e {
namespace {

using testutil::TempDir;
using Words = std::vector<std::int32_t>;

const std::filesystem::path kExamples = testutil::source_root() / "examples";
// Parentheses matter: std::string{53, '-'} would be read as a list of two characters and give
// "5-".
const std::string kDashes(53, '-');

std::string everyday() { return (kExamples / "everyday.cfg").string(); }

// A package file's words as numbers, to compare with the lists built here.
Words file_words(const std::filesystem::path& path) {
  const std::vector<std::uint16_t> words = testutil::file_words(path);
  // Widening from unsigned 16-bit keeps each value between 0 and 65535, so a stored 0xFFFF arrives
  // as 65535 and not as -1.
  return Words(words.begin(), words.end());
}

std::string pack_file(const std::string& name) {
  return testutil::read_file((demo_pack() / name).string());
}

// The report appended to "boot5500.bin", with its date line replaced by DATE.
std::string expected_report(int fuzzy, const std::vector<std::string>& settings,
                            const std::vector<std::string>& recognition) {
  // Spacing and blank lines are compared exactly, so a change to the layout of the report has to
  // be repeated here.
  std::string report = "\n\n" + kDashes + "\n User specific\n   Tool      : VoderuRodazeze\n" +
                       "   Version   : v2.004 (Linux Version)\n   compiled  : DATE\n\n" +
                       "   fuzzy     : " + std::to_string(fuzzy) + "\n" + kDashes + "\n\n\n" +
                       kDashes + "\n User Settings \n";
  for (const std::string& line : settings) report += "  " + line + "\n";
  report += kDashes + "\n\n\n" + kDashes + "\n Speech Recognition \n";
  for (const std::string& line : recognition) report += "  " + line + "\n";
  return report + kDashes + "\n";
}

std::string masked_report(const std::filesystem::path& package) {
  // Cuts off as many bytes as LRS-0.bin has, by length alone; whether those bytes equal the pack's
  // file has to be checked separately. A boot5500.bin shorter than that makes substr throw.
  std::string report = testutil::read_file((package / "boot5500.bin").string())
                           .substr(pack_file("LRS-0.bin").size());
  // The day is two characters wide, padded with a space below ten, so both " 5" and "31" match. A
  // date line in any other form is left as it is, and the comparison with DATE then fails.
  static const std::regex date(
      "   compiled  : (Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"
      " [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n");
  return std::regex_replace(report, date, "   compiled  : DATE\n");
}

const std::vector<std::string> kEverydaySettings = {
    "__ROOMSIZE:                   4",        "__NOISE:                      QUIET",
    "__CONFIRMTIME:                FAST",     "__CONFIRMSOUND:               NO",
    "__EXECSOUND:                  YES",      "__DYNAMIC:                    MINIMAL",
    "__SPEAKERQUALITY_COMMANDS:    VERYLOW",  "__SPEAKERQUALITY_ACTIVATION:  MEDIUM",
    "__DISPLAY:                    STANDARD"};

// Commands in report order: the first becomes Command1. The three parts of the command file that
// depend on them are the word lists, built from this list, and the two NUMBER blocks, which are
// written out by hand and must be changed along with it.
const std::vector<std::string> kEverydayCommands = {
    "LIGHT ON",   "LIGHT OFF", "KITCHEN LIGHT ON",       "KITCHEN LIGHT OFF",
    "PLAY MUSIC", "STOP MUSIC", "NEXT SONG", "VOLUME NUMBER PERCENT",
    "SET TEMPERATURE NUMBER DEGREES", "GOOD NIGHT"};

// boot5521.bin of the everyday example, built from the package's word file.
Words expected_command_file(const std::vector<std::string>& word_lines, int fuzzy) {
  // A word's number is its zero-based line in the word file. A missing word records a failure but
  // does not stop the test; it yields the line count, one past the last valid number.
  auto boot = [&](const std::string& word) {
    auto it = std::find(word_lines.begin(), word_lines.end(), word);
    EXPECT_NE(it, word_lines.end()) << word;
    return static_cast<std::int32_t>(it - word_lines.begin());
  };
  // The 3 counts the three variants of COMPUTER that follow. Both are fixed, so this list fits
  // only a run that keeps all three; with -z 2, COMPUTING is not in the word file and its lookup
  // would fail.
  Words file{40, 1, 5, 0, 0, 1, 1, boot("COMPUTER"), 3, boot("COMPUTING"), boot("COMPOSER"),
             boot("COMPANY")};
  for (const std::string& command : kEverydayCommands) {
    std::vector<std::string> words;
    // Splits at single spaces. For "PLAY MUSIC" next is 4, then at is 5 and the failed find is
    // capped to the length, 10; at becomes 11 and the loop ends. Without the cap, npos + 1 would
    // wrap to 0 and start over.
    for (std::size_t at = 0, next; at < command.size(); at = next + 1) {
      next = std::min(command.find(' ', at), command.size());
      words.push_back(command.substr(at, next - at));
    }
    file.push_back(static_cast<std::int32_t>(words.size()));
    // One NUMBER turns every word of the command into 0xFFFF while the count stays: "VOLUME NUMBER
    // PERCENT" gives 3, 0xFFFF, 0xFFFF, 0xFFFF.
    const bool extension = std::count(words.begin(), words.end(), "NUMBER") != 0;
    for (const std::string& w : words) file.push_back(extension ? 0xFFFF : boot(w));
  }
  file.insert(file.end(), 30, 0);
  // The fixed words around NUMBER, left out of the command list above, appear here by number:
  // VOLUME and PERCENT, then SET TEMPERATURE and DEGREES.
  file.insert(file.end(), {2, 7, 256, 1, boot("VOLUME"), 256, boot("PERCENT"), 0xFFFF, 0xFFFF,
                           8, 256, 2, boot("SET"), boot("TEMPERATURE"), 256, boot("DEGREES"), 0xFFFF});
  const std::map<std::string, int> values = {
      {"ZERO", 0},      {"ONE", 1},       {"TWO", 2},        {"THREE", 3},     {"FOUR", 4},
      {"FIVE", 5},      {"SIX", 6},       {"SEVEN", 7},      {"EIGHT", 8},     {"NINE", 9},
      {"TEN", 10},      {"ELEVEN", 11},   {"TWELVE", 12},    {"THIRTEEN", 13}, {"FOURTEEN", 14},
      {"FIFTEEN", 15},  {"SIXTEEN", 16},  {"SEVENTEEN", 17}, {"EIGHTEEN", 18}, {"NINETEEN", 19},
      {"TWENTY", 20},   {"THIRTY", 30},   {"FORTY", 40},     {"FIFTY", 50},    {"SIXTY", 60},
      {"SEVENTY", 70},  {"EIGHTY", 80},   {"NINETY", 90}};
  // Keyed by word number, so the map puts the number words in word-file order, not in order of
  // value. Both loops below walk the same map, which keeps the nth value paired with the nth word;
  // with all words found there are 28 of each.
  std::map<std::int32_t, int> by_boot;
  for (const auto& [word, value] : values) by_boot[boot(word)] = value;
  file.insert(file.end(), {1, 256, static_cast<std::int32_t>(by_boot.size())});
  for (const auto& entry : by_boot) file.push_back(entry.first);
  for (const auto& entry : by_boot) file.push_back(entry.second);
  // The mask gives the negative code the form it has when read back as an unsigned word: -12
  // becomes 65524.
  for (std::int32_t code : {-12, 1, 0, 0, 1, 6, 1, 3, 2}) file.push_back(code & 0xFFFF);
  file.push_back(fuzzy);
  return file;
}

std::vector<std::string> recognition_lines(const std::string& magic,
                                           const std::vector<std::string>& commands) {
  std::vector<std::string> lines{"MagicWord:  " + magic};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    // The space after the command is part of the expected line; the magic word's line has none.
    lines.push_back("Command" + std::to_string(i + 1) + ":      " + commands[i] + " ");
  }
  return lines;
}

TEST(PackageEndToEnd, EverydayExampleWritesTheCompletePackage) {
  TempDir dir;
  ProgramRun run = compile(dir, {"-d", demo_pack().string(), "-c", everyday(), "-s", "SD"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::filesystem::path package = dir.path() / "SD";
  const std::vector<std::string> word_lines = word_file_lines(package);
  ASSERT_FALSE(word_lines.empty());
  EXPECT_EQ(word_lines[0], "_SIL");
  EXPECT_EQ(run.out, kBanner + kWarranty + kCompilerSuccess + "\n " +
                         std::to_string(word_lines.size() - 1) +
                         " words used.\n Fuzzy parameter: 0" + kClosing);
  EXPECT_EQ(run.err, kDefaultFuzzyNote);

  std::vector<std::string> names;
  for (const auto& [name, bytes] : directory_files(package)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "boot5500.bin", "boot5501.bin", "boot5502.bin", "boot5503.bin",
                       "boot5505.bin", "boot5506.bin", "boot5507.bin", "boot5508.bin",
                       "boot5509.bin", "boot5510.bin", "boot5511.bin", "boot5512.bin",
                       "boot5513.bin", "boot5516.bin", "boot5517.bin", "boot5518.bin",
                       "boot5519.bin", "boot5520.bin", "boot5521.bin", "boot5523.bin",
                       "boot5524.bin"}));
  const std::vector<std::pair<std::string, std::string>> copies = {
      {"boot5524.bin", "LRS-15.bin"}, {"boot5517.bin", "LRS-16.bin"}, {"boot5518.bin", "LRS-17.bin"},
      {"boot5519.bin", "LRS-18.bin"}, {"boot5520.bin", "LRS-19.bin"}, {"boot5505.bin", "LRS-20.bin"},
      {"boot5523.bin", "LRS-40.bin"}};
  for (const auto& [target, source] : copies) {
    EXPECT_EQ(testutil::read_file((package / target).string()), pack_file(source)) << target;
  }
  // Covers the front part that masked_report drops unseen, so the two checks together span the
  // whole file.
  EXPECT_TRUE(testutil::read_file((package / "boot5500.bin").string()).starts_with(pack_file("LRS-0.bin")));
  EXPECT_EQ(masked_report(package),
            expected_report(0, kEverydaySettings, recognition_lines("COMPUTER", kEverydayCommands)));
  // Without -z the command file ends in 3, although the console and the report both show 0.
  EXPECT_EQ(file_words(package / "boot5521.bin"), expected_command_file(word_lines, 3));
  EXPECT_EQ(file_words(package / "boot5516.bin"), (Words{0, 0, 1}));

  ProgramRun check = run_program(inspector_program(), {"check", package.string()}, dir.path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(PackageEndToEnd, SourceWithOrWithoutSlashGivesTheSamePackage) {
  TempDir dir;
  ASSERT_EQ(compile(dir, {"-d", demo_pack().string(), "-c", everyday(), "-s", "A"}).status, 0);
  ASSERT_EQ(compile(dir, {"-d", demo_pack().string() + "/", "-c", everyday(), "-s", "B"}).status, 0);
  auto a = directory_files(dir.path() / "A");
  auto b = directory_files(dir.path() / "B");
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    // The report's date line can differ between the two runs, so this file is left out here and
    // compared below with its date masked.
    if (a[i].first != "boot5500.bin") {
      EXPECT_EQ(a[i].second, b[i].second) << a[i].first;
    }
  }
  EXPECT_EQ(masked_report(dir.path() / "A"), masked_report(dir.path() / "B"));
}

TEST(PackageEndToEnd, FuzzyTwoReducesTheWordCount) {
  TempDir dir;
  ProgramRun run = compile(dir, {"-d", demo_pack().string(), "-c", everyday(), "-z", "2"});
  ASSERT_EQ(run.status, 0) << run.out;
  // _SIL aside, the words of the word file are the words of the run.
  const std::vector<std::string> word_lines = word_file_lines(dir.path() / "SD");
  EXPECT_TRUE(run.out.ends_with("\n " + std::to_string(word_lines.size() - 1 - 2) +
                                " words used.\n Fuzzy parameter: 2" + kClosing));
  EXPECT_EQ(std::count(word_lines.begin(), word_lines.end(), "COMPUTING"), 0);
  EXPECT_EQ(file_words(dir.path() / "SD" / "boot5521.bin").back(), 2);
  EXPECT_NE(masked_report(dir.path() / "SD").find("   fuzzy     : 2\n"), std::string::npos);
}

TEST(PackageEndToEnd, EveryFeatureExampleHoldsTogether) {
  TempDir dir;
  const std::string full = (kExamples / "full.cfg").string();
  ProgramRun run = compile(dir, {"-d", demo_pack().string(), "-c", full, "-z", "5", "-g", "full.grm",
                                 "-u", "options.txt"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The possible-options file comes first, with a closing line of its own.
  EXPECT_TRUE(run.out.starts_with(kBanner + kWarranty +
                                  "\n Generating file for possible Options >options.txt<\n" +
                                  kClosing + kCompilerSuccess));
  EXPECT_TRUE(run.out.ends_with(kClosing));
  EXPECT_TRUE(testutil::read_file(dir.file("full.grm")).starts_with("start( _Entry ).\n_Entry   ---> ("));
  EXPECT_TRUE(testutil::read_file(dir.file("full.grm")).ends_with(").\n"));
  ProgramRun check = run_program(inspector_program(), {"check", "SD"}, dir.path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;

  // At fuzzy 7 the grammar carries seven variants, while the command file can
  // list five of them; the package is still written.
  ProgramRun seven = compile(dir, {"-d", demo_pack().string(), "-c", full, "-z", "7", "-s", "SD7"});
  EXPECT_EQ(seven.status, 0) << seven.out;
}

TEST(PackageEndToEnd, FailedRunLeavesTheEarlierPackageIntact) {
  TempDir dir;
  ASSERT_EQ(compile(dir, {"-d", demo_pack().string(), "-c", everyday()}).status, 0);
  // Taken as raw bytes, date line included: a failed run that rewrote even an identical package
  // would show up once the clock had moved on.
  const auto before = directory_files(dir.path() / "SD");

  std::string config = testutil::read_file(everyday());
  // The section is appended to a configuration that has just compiled, so it alone causes the
  // failure. The example must end in a newline, or __VOLUME: would join its last line.
  dir.write("volume.cfg", config + "__VOLUME:\nloud\n");
  ProgramRun failed = compile(dir, {"-d", demo_pack().string(), "-c", "volume.cfg", "-z", "5"});
  EXPECT_EQ(failed.status, 11);
  // The success text still comes first in a failed run; the error block follows it, and the status
  // equals the EC number.
  EXPECT_EQ(failed.out, kBanner + kWarranty + kCompilerSuccess +
                            "\n  ! Error: Unkown Option or Keyword >__VOLUME:<\n EC:11\n"
                            "\n VoderuRodazeze has is ended with errors.\n");
  EXPECT_EQ(directory_files(dir.path() / "SD"), before);
}

}  // namespace
}  // namespace vrz::e2e
