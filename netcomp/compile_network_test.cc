#include "netcomp/runner_arguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "netcomp/testing/test_pack.h"
#include "testutil/capture.h"

namespace vrz::netcomp {
namespace {

const std::string kGrammar = "start( _Entry ).\n_Entry   ---> (COMPUTER ) | _KO .\n"
                             "_KO   ---> (\n     LICHT [  AN |  AUS  ] ).";

// The front end's twelve elements, cut or padded to count.
std::vector<std::string> arguments(std::size_t count, const std::string& language_dir) {
  std::vector<std::string> args{"zadezuz", "quenda.grm", "/no/such/output", language_dir, "",
                                "1",       "0",          "1",               "1",          "0",
                                "0",       "2"};
  args.resize(count, "7");
  return args;
}

struct LoadCall {
  int calls = 0;
  std::string language_dir, language_subdir, lexicon_subdir, model_subdir;
  int byte_order = -1;
  int mode_flags = -1;
};
LoadCall last_load;

// The pack every stand-in load reads, whatever directory it is given: the
// words of kGrammar.
const std::string& grammar_pack() {
  static const testutil::TempDir dir;
  static const std::string pack = testing::build_pack(
      dir, testing::PackRecipe{5, {"COMPUTER q0 q1", "LICHT q2", "AN q3", "AUS q4"}});
  return pack;
}

language::LoadResult successful_load(language::LanguageData& data, const std::string& language_dir,
                           const std::string& language_subdir, const std::string& lexicon_subdir,
                           const std::string& model_subdir, int byte_order, int mode_flags) {
  last_load = LoadCall{last_load.calls + 1, language_dir,  language_subdir, lexicon_subdir,
                       model_subdir,        byte_order,    mode_flags};
  return language::load_language_files(data, grammar_pack(), "", "", "", byte_order, 2);
}

const char* const kLoaded = " Language files sucessfully loaded \n";
const char* const kDoesNotFit = " ! Grammar doesnot fit to pre-learned vocabulary\n";
const char* const kOutputError = " ! Grammar output error\n";

TEST(CompileNetwork, ArgumentCountsAndMissingLanguageFiles) {
  const struct {
    std::size_t count;
    std::string output;
  } cases[] = {
      {0, "Invalid argument set\n"},
      {4, "Invalid argument set\n"},
      {5, "Files missing\n"},
      {6, "Invalid argument set\nFiles missing\n"},
      {8, "Invalid argument set\nFiles missing\n"},
      {11, "Files missing\n"},
      {12, "Files missing\n"},
      {13, "Invalid argument set\nFiles missing\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(run_argument_vector(arguments(c.count, "/no/such/language/"), kGrammar, out), 1)
        << c.count;
    EXPECT_EQ(out.str(), c.output) << c.count;
  }
}

TEST(CompileNetwork, PrintsOnStandardOutputByDefault) {
  testutil::CapturedOutput captured;
  EXPECT_EQ(run_argument_vector(arguments(12, "/no/such/language/"), kGrammar), 1);
  EXPECT_EQ(captured.out(), "Files missing\n");
}

TEST(CompileNetwork, StagesRunInOrderWithTheirElements) {
  const struct {
    std::string name;
    std::vector<std::string> args;
    std::string grammar;
    std::string output;
    int byte_order;
    int mode_flags;
  } cases[] = {
      {"front end's vector", arguments(12, "/lang/"), kGrammar,
       std::string(kLoaded) + kOutputError, 1, 2},
      {"five elements", arguments(5, "/lang/"), kGrammar, std::string(kLoaded) + kOutputError,
       0, 1},
      {"eleven elements", arguments(11, "/lang/"), kGrammar,
       std::string(kLoaded) + kOutputError, 1, 1},
      {"thirteen elements", arguments(13, "/lang/"), kGrammar,
       std::string("Invalid argument set\n") + kLoaded + kOutputError, 1, 2},
      {"grammar that does not parse", arguments(12, "/lang/"), "start(x). x ---> ( ) .",
       std::string(kLoaded) + kDoesNotFit, 1, 2},
  };
  for (const auto& c : cases) {
    last_load = LoadCall{};
    std::ostringstream out;
    EXPECT_EQ(run_argument_vector(c.args, c.grammar, out, &successful_load), 1) << c.name;
    EXPECT_EQ(out.str(), c.output) << c.name;
    EXPECT_EQ(last_load.calls, 1) << c.name;
    EXPECT_EQ(last_load.language_dir, "/lang/") << c.name;
    EXPECT_EQ(last_load.language_subdir + last_load.lexicon_subdir + last_load.model_subdir, "")
        << c.name;
    EXPECT_EQ(last_load.byte_order, c.byte_order) << c.name;
    EXPECT_EQ(last_load.mode_flags, c.mode_flags) << c.name;
  }
}

// Elements 5 and 6 reach the compile stage from eight elements on; mode flag
// bit 1 forbids a variant maximum of 0 and a non-zero selection switch.
TEST(CompileNetwork, CompileSettingsComeFromTheVector) {
  const struct {
    std::size_t count;
    std::string variant_max;
    std::string selection;
    std::string mode_flags;
    const char* outcome;
  } cases[] = {
      {12, "0", "0", "2", kDoesNotFit},   {12, "1", " +1", "2", kDoesNotFit},
      {12, "0", "1", "1", kOutputError},  {12, " 1x", "0", "3", kOutputError},
      {8, "0", "0", "", kOutputError},    {7, "0", "1", "", kOutputError},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = arguments(12, "/lang/");
    args[5] = c.variant_max;
    args[6] = c.selection;
    args[11] = c.mode_flags;
    args.resize(c.count);
    std::ostringstream out;
    EXPECT_EQ(run_argument_vector(args, kGrammar, out, &successful_load), 1) << c.count;
    EXPECT_EQ(out.str(), std::string(c.count == 12 ? "" : "Invalid argument set\n") + kLoaded +
                             c.outcome)
        << c.count << " " << c.variant_max << " " << c.selection << " " << c.mode_flags;
  }
}

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Groups nested as deep as the parse stack allows, and one deeper, through
// all three stages: each run ends with its stage's usual line, and none may
// exhaust the process's stack on the way (the sanitizers leave it less room).
TEST(CompileNetwork, DeeplyNestedGrammarsEndWithTheirStageLine) {
  testutil::TempDir dir;
  const std::string pack =
      testing::build_pack(dir, testing::PackRecipe{3, {"A q0 q1", "B q1 q2", "C q2"}});
  const std::string written = std::string(kLoaded) + " Quenda Files are written successfully\n";
  const struct {
    const char* name;
    std::string body;
    const char* outcome;
  } cases[] = {
      {"10000 groups", repeated("( ", 10000) + "A" + repeated(" )", 10000), kDoesNotFit},
      {"9989 groups", repeated("( ", 9989) + "A" + repeated(" )", 9989), ""},
      {"9989 optional groups", repeated("[ ", 9989) + "A" + repeated(" ]", 9989), ""},
      {"4900 optional groups after words", repeated("A [ ", 4900) + "B" + repeated(" ]", 4900),
       ""},
      {"2400 nested alternatives", repeated("( A | B ", 2400) + repeated(")", 2400), ""},
      {"10000 optional groups after words", repeated("A [ ", 10000) + "B" + repeated(" ]", 10000),
       kDoesNotFit},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = arguments(12, pack + "/");
    args[2] = dir.file(std::string("out-") + c.name);
    std::filesystem::create_directory(args[2]);
    std::ostringstream out;
    const int status = run_argument_vector(args, "start( _Entry ).\n_Entry ---> " + c.body + " .", out);
    const bool succeeds = std::string(c.outcome).empty();
    EXPECT_EQ(status, succeeds ? 0 : 1) << c.name;
    EXPECT_EQ(out.str(), succeeds ? written : std::string(kLoaded) + c.outcome) << c.name;
  }
}

TEST(CompileNetwork, NumbersReadLikeAtoi) {
  const struct {
    std::string text;
    int value;
  } cases[] = {
      {"12", 12}, {" \t12", 12}, {"-3", -3}, {"+4", 4}, {"7x", 7},
      {"x7", 0},  {"", 0},       {"- 1", 0}, {"0x10", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(argument_number(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace vrz::netcomp
