// The configuration linter against the demo language pack: every problem of
// a configuration at once with its line, suggestions for misspelt words, and
// the verdict whether the compiler will take it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/line_reader.h"
#include "inspect/inspector_cli.h"
#include "lint/config_lint.h"
#include "lint/word_suggester.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::lint {
namespace {

// The demo pack, with GLOWWORM in the vocabulary but not in the dictionary.
class DemoPack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string root = testutil::source_root().string();
    pack_ = new testutil::TempDir;
    packbuild::PackSource source =
        packbuild::read_pack_source(std::filesystem::path(root) / "packs" / "demo");
    source.words += "GLOWWORM\n";
    packbuild::write_pack(source, pack_->path());
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }

  LintResult lint(const std::string& config) {
    const std::string path = dir_.write("home.cfg", config);
    LintOptions options;
    options.pack_dir = pack_->path().string();
    return lint_configuration(path, options);
  }

  static std::string lines_of(const LintResult& result) {
    std::string text;
    for (const LintProblem& problem : result.problems) {
      text += std::to_string(problem.line) + (problem.severity == Severity::kError ? " E " : " W ") +
              problem.message + "\n";
    }
    return text;
  }

  static testutil::TempDir* pack_;
  testutil::TempDir dir_;
};

testutil::TempDir* DemoPack::pack_ = nullptr;

TEST_F(DemoPack, FiveMistakesOnFiveLinesAreAllReportedWithTheirLines) {
  const std::string config =
      "# my home\n"
      "__MAGIC WORD:\n"
      "computer\n"
      "__COMMAND1:\n"
      "lihgt on\n"
      "__COMMAND2:\n"
      "turn the kitchen light on now\n"
      "__COMMAND3:\n"
      "glowworm on\n"
      "__COMMAND4:\n"
      "music\n"
      "__COMMAND5:\n"
      "music\n"
      "__NOISE:\n"
      "quite\n";
  const std::string path = dir_.write("home.cfg", config);
  const std::string pack = pack_->path().string();
  const char* argv[] = {inspect::kInspectorName, "lint", path.c_str(), "-d", pack.c_str()};
  std::ostringstream out, err;
  EXPECT_EQ(inspect::run_inspector(5, argv, out, err), 1) << err.str();
  EXPECT_EQ(out.str(),
            path + ":5: error: LIHGT is neither in the vocabulary nor an extension key; did you mean \"LIGHT\"?\n" +
            path + ":7: error: command 2 has 6 words; at most five are allowed\n" +
            path + ":9: error: GLOWWORM is in the vocabulary, but the pronunciation dictionary lacks it\n" +
            path + ":13: error: command 5 repeats command 4 (line 11)\n" +
            path + ":15: error: \"QUITE\" is not a value of __NOISE:; allowed: SILENT, QUIET, CALM, NOISY, "
                   "NORMAL, TALKING, LOUD, HEAVY, EXTREME; did you mean \"QUIET\"?\n" +
            "5 errors, 0 warnings: the configuration will not compile\n");

  // The same findings as one JSON object, for scripts: each with the check
  // that found it, its file and line.
  const char* json_argv[] = {inspect::kInspectorName, "lint", path.c_str(), "-d", pack.c_str(), "--json"};
  std::ostringstream json_out, json_err;
  EXPECT_EQ(inspect::run_inspector(6, json_argv, json_out, json_err), 1) << json_err.str();
  const nlohmann::json document = nlohmann::json::parse(json_out.str());
  EXPECT_EQ(document["verdict"], "will not compile");
  ASSERT_EQ(document["problems"].size(), 5u);
  const nlohmann::json& first = document["problems"][0];
  EXPECT_EQ(first["severity"], "error");
  EXPECT_EQ(first["rule"], "commands");
  EXPECT_EQ(first["file"], path);
  EXPECT_EQ(first["line"], 5);
  EXPECT_EQ(first["text"], "LIHGT is neither in the vocabulary nor an extension key; did you mean \"LIGHT\"?");
  EXPECT_EQ(document["problems"][2]["rule"], "pronunciations");
  EXPECT_EQ(document["problems"][4]["rule"], "settings");
  // A misspelling carries what was written and what it may mean, so that an
  // editor can put the suggestion in its place; other problems carry none.
  EXPECT_EQ(first["written"], "LIHGT");
  EXPECT_EQ(first["suggestions"], nlohmann::json::array({"LIGHT"}));
  EXPECT_EQ(document["problems"][4]["written"], "QUITE");
  EXPECT_EQ(document["problems"][4]["suggestions"], nlohmann::json::array({"QUIET"}));
  EXPECT_EQ(document["problems"][1]["written"], nullptr);
  EXPECT_EQ(document["problems"][1]["suggestions"], nlohmann::json::array());
  EXPECT_EQ(document["magic words"][0]["word"], "COMPUTER");
  EXPECT_EQ(document["magic words"][0]["line"], 3);
}

// The compiler takes only 0 to 7 for its fuzzy value and refuses anything
// else on the command line; the lint command refuses the same values with
// the same message, so that it never says "will compile" of a run that
// cannot start.
TEST_F(DemoPack, LintTakesTheFuzzyValuesTheCompilerTakes) {
  const std::string path =
      dir_.write("home.cfg", "__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT ON\n");
  const std::string pack = pack_->path().string();
  for (const std::string fuzzy : {"0", "7", "007", "8", "-1", "99", "4294967303", "abc"}) {
    const char* argv[] = {inspect::kInspectorName, "lint", path.c_str(), "-d", pack.c_str(), "-z",
                          fuzzy.c_str()};
    std::ostringstream out, err;
    const int status = inspect::run_inspector(7, argv, out, err);
    const bool taken = fuzzy == "0" || fuzzy == "7" || fuzzy == "007";
    if (taken) {
      EXPECT_EQ(status, 0) << fuzzy << ": " << err.str();
      EXPECT_TRUE(out.str().ends_with("the configuration will compile\n")) << fuzzy << ": " << out.str();
    } else {
      EXPECT_EQ(status, 3) << fuzzy;
      EXPECT_EQ(out.str(), "") << fuzzy;
      EXPECT_TRUE(err.str().starts_with("the argument ('" + fuzzy + "') for option '--fuzzy' is invalid\n"))
          << err.str();
    }
  }
}

TEST_F(DemoPack, ACleanConfigurationWillCompile) {
  const LintResult result = lint(
      "__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT ON\n__COMMAND2:\nVOLUME NUMBER PERCENT\n"
      "__COMMAND3:\nMUSIC \\\\\n  OFF\n__DYNAMIC:\nOFF\n");
  EXPECT_TRUE(result.compiles()) << lines_of(result);
  EXPECT_EQ(lines_of(result), "");
  EXPECT_EQ(format_lint_result("c", result), "0 errors, 0 warnings: the configuration will compile\n");
}

TEST_F(DemoPack, TheExampleConfigurationsWillCompile) {
  const std::filesystem::path examples = testutil::source_root() / "examples";
  for (const char* name : {"everyday.cfg", "full.cfg"}) {
    LintOptions options;
    options.pack_dir = pack_->path().string();
    const LintResult result = lint_configuration((examples / name).string(), options);
    EXPECT_TRUE(result.compiles()) << name << "\n" << lines_of(result);
  }
}

TEST_F(DemoPack, EachKindOfMistake) {
  struct Case {
    std::string config;
    std::string expected;
  };
  const std::string head = "__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT ON\n";
  const std::vector<Case> cases = {
      {"__MAGIC WORD:\nCOMPUTR\n__COMMAND1:\nLIGHT ON\n",
       "2 E COMPUTR is not a magic word of this pack; its magic words, nearest first: COMPUTER, VELARO, "
       "ZARINDA; did you mean \"COMPUTER\"?\n"},
      {head + "__VOLUME:\nLOUD\n", "5 E unknown key \"__VOLUME:\"\n"},
      {head + "__NOIZE:\nLOUD\n", "5 E unknown key \"__NOIZE:\"; did you mean \"__NOISE:\"?\n"},
      // Past the last command key the nearest spellings would mislead.
      {head + "__COMMAND41:\nLIGHT OFF\n",
       "5 E unknown key \"__COMMAND41:\": commands are numbered __COMMAND1: to __COMMAND40:, so a "
       "configuration holds at most 40\n"},
      {head + "__COMMAND0:\nLIGHT OFF\n",
       "5 E unknown key \"__COMMAND0:\": commands are numbered __COMMAND1: to __COMMAND40:, so a "
       "configuration holds at most 40\n"},
      // A number within the keys is an unknown key like any other.
      {head + "__COMMAND05:\nLIGHT OFF\n",
       "5 E unknown key \"__COMMAND05:\"; did you mean \"__COMMAND15:\", \"__COMMAND25:\" or \"__COMMAND35:\"?\n"},
      {head + "__COMMAND2:\nLIGHT OFF\nLIGHT DIM\n__NOISE:\nLOUD\n",
       "7 E command 2 has more than one line; a command is one line of up to five words\n"},
      {head + "__COMMAND2:\nCOMPUTER\n", "6 E command 2 is COMPUTER, the magic word; a magic word cannot be a command\n"},
      {head + "__COMMAND2:\nCOMPANY\n",
       "6 W command 2 is COMPANY, a variant of the magic word COMPUTER, which the recognizer then no longer "
       "takes for it\n"},
      {head + "__COMMAND2:\nMIRANDOL\n",
       "6 E command 2 is MIRANDOL, a stabilizer word; a magic word cannot be a command\n"},
      {"__MAGIC WORD:\nCOMPUTER\n", "0 E no command: at least one __COMMAND section is needed\n"},
      {"__COMMAND1:\nLIGHT ON\n",
       "0 E no \"__MAGIC WORD:\" line; the compiler stops with \"Wrong grammar for Magic Word\"\n"},
      {"__MAGIC WORD:\nCOMPUTER\n__NOISE:\nLOUD\n__COMMAND1:\nLIGHT ON\n",
       "4 E more than two magic words: every line between \"__MAGIC WORD:\" and the first command counts "
       "as one (settings belong after the commands)\n"
       "4 E LOUD is not a magic word of this pack; its magic words, nearest first: VELARO, COMPUTER, ZARINDA\n"},
      {head + "__NOISE: QUIET\n__DISPLAY:\nNOTHING\n",
       "5 W the text after \"__NOISE:\" on its own line is never read; write it on the line below the key\n"
       "6 E \"__DISPLAY:\" is not a value of __NOISE: (a key line stands where its value belongs); allowed: "
       "SILENT, QUIET, CALM, NOISY, NORMAL, TALKING, LOUD, HEAVY, EXTREME\n"},
      {head + "__COMMAND2:\nLIGHT OFF\nDIM\n", "7 W this line is left out: the last command of the file loses "
                                              "its last line when no key line follows it\n"},
      {head + "LIGHTS\n__COMMAND2:\nMUSIC\n",
       "5 E command 1 has more than one line; a command is one line of up to five words\n"},
      // What the compiler's self-check refuses is an error here too.
      {head + "__COMMAND1:\nLIGHT OFF\n",
       "5 E __COMMAND1: is given again; the compiler keeps only the command below line 3 and would "
       "lose this one\n6 W this line belongs to no key and is read by nothing\n"},
      {"__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT\tON\n",
       "4 E LIGHT\tON is neither in the vocabulary nor an extension key (a tab or a no-break space "
       "joins words; separate them with spaces)\n"},
      // A number in digits: the pack's number key takes its place.
      {"__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nVOLUME 20 PERCENT\n",
       "4 E 20 is neither in the vocabulary nor an extension key (the recognizer cannot hear 20, a "
       "number written in digits; write the pack's number key NUMBER in its place, as in \"VOLUME "
       "NUMBER PERCENT\")\n"},
      {"__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT ON1\n",
       "4 E ON1 is neither in the vocabulary nor an extension key (the recognizer cannot hear digits; "
       "numbers are spoken through the pack's number key NUMBER); did you mean \"ON\" or \"ONE\"?\n"},
      // Marks are named, and the suggestions quoted apart from them.
      {"__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT, OFF!?!\n",
       "4 E LIGHT, is neither in the vocabulary nor an extension key (the recognizer hears no "
       "punctuation; leave out \",\"); did you mean \"LIGHT\", \"LIGHTS\" or \"EIGHT\"?\n"
       "4 E OFF!?! is neither in the vocabulary nor an extension key (the recognizer hears no "
       "punctuation; leave out \"!\" or \"?\")\n"},
      {"__MAGIC_WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT ON\n",
       "0 E no \"__MAGIC WORD:\" line; the compiler stops with \"Wrong grammar for Magic Word\"\n"
       "1 E unknown key \"__MAGIC_WORD:\"; did you mean \"__MAGIC WORD:\"?\n"},
      // A line far beyond five words is counted whole but looked at only
      // as far as its first words.
      {"__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\n" + [] {
         std::string line;
         for (int k = 0; k < 35; ++k) line += "LIGHT ON ";
         return line;
       }() + "\n",
       "4 E command 1 has 70 words; at most five are allowed\n"},
      // A byte-order mark is no line of its own for the compiler either.
      {"\xEF\xBB\xBF" + head, ""},
  };
  for (const Case& c : cases) {
    const LintResult result = lint(c.config);
    std::string got = lines_of(result);
    EXPECT_EQ(got, c.expected) << c.config;
  }
}

TEST(WordSuggester, FindsWhatAFullComparisonFindsAndRanksSwapsFirst) {
  std::vector<std::string> words = {"LIGHT", "LIGHTS", "NIGHT", "RIGHT", "FLIGHT", "KITCHEN",
                                    "KITTEN", "ON", "OFF", "OF", "MUSIC", "MAGIC", "QUIET", "QUITE"};
  const WordSuggester suggester(words);
  for (const std::string typo : {"LIHGT", "LIGT", "KICHEN", "OM", "MUSIK", "QIUET", "XYZZYXYZZY"}) {
    std::vector<std::string> full;
    const std::size_t limit = typo.size() <= 4 ? 1 : typo.size() <= 8 ? 2 : 3;
    for (const std::string& word : words) {
      const std::size_t distance = edit_distance(typo, word);
      if (distance > 0 && distance <= limit) full.push_back(word);
    }
    std::vector<std::string> found = suggester.suggest(typo, words.size());
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    std::sort(full.begin(), full.end());
    EXPECT_EQ(sorted, full) << typo;
  }
  EXPECT_EQ(suggester.suggest("LIHGT", 1), (std::vector<std::string>{"LIGHT"}));
  EXPECT_EQ(typo_distance("LIHGT", "LIGHT"), 1u);
  EXPECT_EQ(edit_distance("LIHGT", "LIGHT"), 2u);
}

// At fuzzy 6 and 7 the recognizer hears more variants than the command file
// lists, which the device does not take for the magic word.
TEST_F(DemoPack, VariantsBeyondTheGroupAreAWarning) {
  const std::string path = dir_.write("c.cfg", "__MAGIC WORD:\nCOMPUTER\n__COMMAND1:\nLIGHT ON\n");
  LintOptions options;
  options.pack_dir = pack_->path().string();
  options.fuzzy = 7;
  EXPECT_EQ(lines_of(lint_configuration(path, options)),
            "2 W at fuzzy value 7 the recognizer also hears COMPOSER and COMPANY, which the command "
            "file does not list as variants of COMPUTER\n");
  options.fuzzy = 5;
  EXPECT_EQ(lines_of(lint_configuration(path, options)), "");
}

// The variants the recognizer hears besides each magic word grow with the
// fuzzy value, from the end of the pack's variant list.
TEST_F(DemoPack, EachMagicWordComesWithTheVariantsTheFuzzyValueAdds) {
  const std::string path = dir_.write("c.cfg", "__MAGIC WORD:\nCOMPUTER\nCOMPUTR\n__COMMAND1:\nLIGHT ON\n");
  const struct {
    std::int32_t fuzzy;
    std::vector<std::string> variants;
  } cases[] = {
      {0, {}},
      {2, {"COMPOSER", "COMPANY"}},
      {7, {"COMPUTERS", "COMMUTER", "COMPUTE", "COMPUTED", "COMPUTING", "COMPOSER", "COMPANY"}},
  };
  for (const auto& c : cases) {
    LintOptions options;
    options.pack_dir = pack_->path().string();
    options.fuzzy = c.fuzzy;
    const LintResult result = lint_configuration(path, options);
    // The misspelt second one is no magic word of the pack: it has no variants to show.
    ASSERT_EQ(result.magic_words.size(), 1u) << c.fuzzy;
    EXPECT_EQ(result.magic_words[0].word, "COMPUTER");
    EXPECT_EQ(result.magic_words[0].line, 2u);
    EXPECT_EQ(result.magic_words[0].variants, c.variants) << c.fuzzy;
  }
}

}  // namespace
}  // namespace vrz::lint
