/*
 * Drives the compiler through its argument vector and judges each run by its exit status and
 * printed lines. Most tests pass an output directory that does not exist, so a run that gets
 * through loading, parsing and expansion still ends with the output error; the last line therefore
 * tells how far it came. A substitute loader records what it was asked for in last_load and loads
 * a small pack instead. The nesting test uses the real loader and real directories, and two tests
 * check the reading of options and numbers without running a stage.
 */
#include "netcomp/runner_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "netcomp/testing/test_pack.h"
#include "testutil/capture.h"

namespace vrz::netcomp {
namespace {

// _KO is used before the rule that defines it, so the runs also cover a forward reference. A word
// added here must be added to grammar_pack too.
const std::string kGrammar = "start( _Entry ).\n_Entry   ---> (COMPUTER ) | _KO .\n"
                             "_KO   ---> (\n     LICHT [  AN |  AUS  ] ).";

// The front end's twelve elements, cut or padded to count.
std::vector<std::string> arguments(std::size_t count, const std::string& language_dir) {
  std::vector<std::string> args{"zadezuz", "quenda.grm", "/no/such/output", language_dir, "",
                                "1",       "0",          "1",               "1",          "0",
                                "0",       "2"};
  // Shortening drops elements from the end: with 11 the mode flags at index 11 are gone, and with
  // 5 everything after the language subdirectory is. A count of 13 keeps all twelve and adds one
  // "7".
  args.resize(count, "7");
  return args;
}

// What the substitute loader was last asked for. The source is optional so that a load that never
// happened differs from a load with either source.
struct LoadCall {
  int calls = 0;
  std::string language_dir, language_subdir, lexicon_subdir, model_subdir;
  std::optional<language::PronunciationSource> source;
};
// Global because the loader is passed as a plain function pointer, which cannot carry captured
// state. A test that reads it resets it before each run.
LoadCall last_load;

// The pack every stand-in load reads, whatever directory it is given: the
// words of kGrammar.
const std::string& grammar_pack() {
  // Both are static, so the pack is built on the first load and its directory stays until the
  // process ends; dir comes first because the pack is built inside it.
  static const testutil::TempDir dir;
  static const std::string pack = testing::build_pack(
      dir, testing::PackRecipe{5, {"COMPUTER q0 q1", "LICHT q2", "AN q3", "AUS q4"}});
  return pack;
}

language::LoadResult successful_load(language::LanguageData& data, const std::string& language_dir,
                                     const std::string& language_subdir,
                                     const std::string& lexicon_subdir,
                                     const std::string& model_subdir,
                                     language::PronunciationSource source) {
  // The old count is read before the assignment replaces the record, so calls adds up while the
  // other fields show the latest call.
  last_load = LoadCall{last_load.calls + 1, language_dir, language_subdir, lexicon_subdir,
                       model_subdir, source};
  // The requested source is only recorded. The load itself takes the pack's lexicon, so cases that
  // ask for the external pronouncer still find their words.
  return language::load_language_files(data, grammar_pack(), "", "", "",
                                       language::PronunciationSource::kPackLexicon);
}

// The spaces at the start and end belong to the printed text, and the line break comes from the
// sink.
const char* const kLoaded = " Language files sucessfully loaded \n";
const char* const kDoesNotFit = " ! Grammar doesnot fit to pre-learned vocabulary\n";
const char* const kOutputError = " ! Grammar output error\n";

TEST(CompileNetwork, ArgumentCountsAndMissingLanguageFiles) {
  // Below five elements the run stops at the complaint, before any loading. With 6, 8 or 13 it
  // complains and goes on, so both lines appear; 5, 11 and 12 are accepted silently. The status is
  // 1 throughout, because the language directory does not exist.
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
  // Capturing has to begin before the run, which here gets no stream argument.
  testutil::CapturedOutput captured;
  EXPECT_EQ(run_argument_vector(arguments(12, "/no/such/language/"), kGrammar), 1);
  EXPECT_EQ(captured.out(), "Files missing\n");
}

TEST(CompileNetwork, StagesRunInOrderWithTheirElements) {
  // The pronunciation source follows from the mode flags in element 11. Vectors of 5 and 11
  // elements lack it and get the external pronouncer; 12 and 13 elements hold "2" there and get
  // the pack's lexicon. The last case fails at its empty group, so it ends one stage earlier than
  // the others.
  const struct {
    std::string name;
    std::vector<std::string> args;
    std::string grammar;
    std::string output;
    language::PronunciationSource source;
  } cases[] = {
      {"front end's vector", arguments(12, "/lang/"), kGrammar,
       std::string(kLoaded) + kOutputError, language::PronunciationSource::kPackLexicon},
      {"five elements", arguments(5, "/lang/"), kGrammar, std::string(kLoaded) + kOutputError,
       language::PronunciationSource::kExternalPronouncer},
      {"eleven elements", arguments(11, "/lang/"), kGrammar,
       std::string(kLoaded) + kOutputError, language::PronunciationSource::kExternalPronouncer},
      {"thirteen elements", arguments(13, "/lang/"), kGrammar,
       std::string("Invalid argument set\n") + kLoaded + kOutputError,
       language::PronunciationSource::kPackLexicon},
      {"grammar that does not parse", arguments(12, "/lang/"), "start(x). x ---> ( ) .",
       std::string(kLoaded) + kDoesNotFit, language::PronunciationSource::kPackLexicon},
  };
  for (const auto& c : cases) {
    // Without this reset the check for exactly one call would count the earlier cases as well.
    last_load = LoadCall{};
    std::ostringstream out;
    EXPECT_EQ(run_argument_vector(c.args, c.grammar, out, &successful_load), 1) << c.name;
    EXPECT_EQ(out.str(), c.output) << c.name;
    EXPECT_EQ(last_load.calls, 1) << c.name;
    EXPECT_EQ(last_load.language_dir, "/lang/") << c.name;
    // The joined text is empty only if each of the three subdirectories is.
    EXPECT_EQ(last_load.language_subdir + last_load.lexicon_subdir + last_load.model_subdir, "")
        << c.name;
    EXPECT_EQ(last_load.source, c.source) << c.name;
  }
}

// Elements 5 and 6 reach the compile stage from eight elements on; mode flag
// bit 1 forbids a variant maximum of 0 and a non-zero selection switch.
TEST(CompileNetwork, CompileSettingsComeFromTheVector) {
  // The first two rows are refused by the expansion: "0" as maximum, and " +1", which reads as 1,
  // as selection switch. Flags of "1" lack the deciding bit, so 0 and 1 pass. Flags of "3" have
  // it, but " 1x" reads as 1 and is allowed. The rows of 8 and 7 elements have no flags at all and
  // reach the output stage.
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
    // The cut comes last, since the assignment to element 11 needs a vector of twelve; for the
    // shorter rows it then removes that element again.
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
  // An empty outcome stands for success. The mixed bodies open with about as many tokens as the
  // bare brackets: 4900 times "A [" makes 9800, and 2400 times "( A | B" makes 9600, against 9989
  // single brackets.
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
    // The directory must exist before the run, as the compiler's output stage fails on a missing
    // one. Each case has its own, so no files of an earlier case are found there.
    std::filesystem::create_directory(args[2]);
    std::ostringstream out;
    const int status = run_argument_vector(args, "start( _Entry ).\n_Entry ---> " + c.body + " .", out);
    const bool succeeds = std::string(c.outcome).empty();
    EXPECT_EQ(status, succeeds ? 0 : 1) << c.name;
    EXPECT_EQ(out.str(), succeeds ? written : std::string(kLoaded) + c.outcome) << c.name;
  }
}

// The elements a vector holds become named options; the switch file records
// the numbers as they were given.
TEST(CompileNetwork, TheVectorsElementsBecomeNamedOptions) {
  using language::PronunciationSource;
  struct Expected {
    int variant_max;
    bool base_pronunciation_only;
    SilenceWord silence;
    PronunciationSource source;
    Endian byte_order;
    std::optional<ByteVectors> byte_vectors;
    std::optional<SwitchWords> switch_words;
  };
  // In the third case "2" asks for byte means and "-1" for low byte first, while the switch words
  // keep 2 and -1 unchanged. In the fourth, 70000 is likewise kept whole. With nine elements or
  // fewer the vector switches are absent, so both optionals stay empty. Five elements give the
  // high-byte-first order, unlike the default of CompileOptions.
  const struct {
    std::vector<std::string> elements;  // from element 5 on
    Expected expected;
  } cases[] = {
      {{"1", "0", "1", "1", "0", "0", "2"},
       {1, false, SilenceWord::kAdded, PronunciationSource::kPackLexicon, Endian::kLittle,
        ByteVectors{false, false}, SwitchWords{0, 0, 1}}},
      {{}, {1, false, SilenceWord::kAdded, PronunciationSource::kExternalPronouncer, Endian::kBig,
            std::nullopt, std::nullopt}},
      {{"3", " +1", "0", "-1", "2", "0", "6"},
       {3, true, SilenceWord::kLeftOut, PronunciationSource::kPackLexicon, Endian::kLittle,
        ByteVectors{true, false}, SwitchWords{2, 0, -1}}},
      {{"2", "0", "1", "0", "0", "70000"},
       {2, false, SilenceWord::kAdded, PronunciationSource::kExternalPronouncer, Endian::kBig,
        ByteVectors{false, true}, SwitchWords{0, 70000, 0}}},
      {{"0", "1", "1", "1"},
       {0, true, SilenceWord::kAdded, PronunciationSource::kExternalPronouncer, Endian::kLittle,
        std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"zadezuz", "quenda.grm", "out", "/lang/", "sub"};
    args.insert(args.end(), c.elements.begin(), c.elements.end());
    const CompileOptions options = compile_options(args);
    const Expected& e = c.expected;
    const std::string name = std::to_string(args.size()) + " elements";
    EXPECT_EQ(options.output_dir, "out") << name;
    EXPECT_EQ(options.language_dir, "/lang/") << name;
    EXPECT_EQ(options.language_subdir, "sub") << name;
    EXPECT_EQ(options.expansion.variant_max, e.variant_max) << name;
    EXPECT_EQ(options.expansion.base_pronunciation_only, e.base_pronunciation_only) << name;
    EXPECT_EQ(options.expansion.silence, e.silence) << name;
    EXPECT_EQ(options.expansion.source, e.source) << name;
    EXPECT_EQ(options.byte_order, e.byte_order) << name;
    EXPECT_EQ(options.byte_vectors.has_value(), e.byte_vectors.has_value()) << name;
    // Presence was compared just above, so a mismatch is already reported there; this guard keeps
    // the test from dereferencing an empty optional.
    if (options.byte_vectors && e.byte_vectors) {
      EXPECT_EQ(options.byte_vectors->means, e.byte_vectors->means) << name;
      EXPECT_EQ(options.byte_vectors->variances, e.byte_vectors->variances) << name;
    }
    EXPECT_EQ(options.switch_words_as_given.has_value(), e.switch_words.has_value()) << name;
    if (options.switch_words_as_given && e.switch_words) {
      EXPECT_EQ(options.switch_words_as_given->mean_switch, e.switch_words->mean_switch) << name;
      EXPECT_EQ(options.switch_words_as_given->variance_switch, e.switch_words->variance_switch)
          << name;
      EXPECT_EQ(options.switch_words_as_given->byte_order, e.switch_words->byte_order) << name;
    }
  }
}

TEST(CompileNetwork, NumbersReadLikeAtoi) {
  // Leading blanks are skipped and one sign may stand directly before the digits; reading stops at
  // the first other character. So "7x" gives 7, "0x10" stops at the x and gives 0, and "- 1" gives
  // 0 because a blank follows the sign.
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
