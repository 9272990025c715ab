// The whole compiler on the demo pack with the grammar the front end writes
// for the everyday example: every network and model file is written, and the
// package readers find the files whole and agreeing with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "config/configuration.h"
#include "grammar/grammar_passes.h"
#include "netcomp/runner_arguments.h"
#include "proof/package.h"
#include "proof/package_consistency.h"
#include "proof/package_format.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"
#include "vocab/pack_file_names.h"

namespace vrz::netcomp {
namespace {

using testutil::read_file;
using testutil::TempDir;

// The files a run must leave in the output directory. The first test looks for each by name, so a
// file added to the package belongs here too.
const std::vector<std::string> kPackageFiles = {
    "boot5501.bin", "boot5502.bin", "boot5503.bin", "boot5506.bin", "boot5507.bin", "boot5508.bin",
    "boot5509.bin", "boot5510.bin", "boot5511.bin", "boot5512.bin", "boot5513.bin", "boot5516.bin"};

// The grammar the front end writes for the everyday example with the pack at
// pack_dir (ending in "/"), at its default options.
std::string everyday_grammar(const std::string& pack_dir) {
  WordList words;
  read_logical_lines(pack_dir + kWordListFile, InputFile::kRequired, words);
  LineList compounds;
  // The list has to be complete and stripped before the next statement moves it into the
  // vocabulary; after that, words must not be read again.
  strip_underscores(compounds, words);
  const Vocabulary vocabulary(std::move(words));
  MagicWordTable magic_words;
  read_magic_word_table(pack_dir + kMagicWordTableFile, magic_words);
  const Configuration configuration(read_numbered_lines(
      read_file((testutil::source_root() / "examples" / "everyday.cfg").string()),
      ContinuationFaults::kEndRun));
  ExtensionRegistry extensions(pack_dir);
  SettingsTable settings;
  DiscardingSink messages;
  return generate_grammar({configuration, vocabulary, magic_words, extensions, settings, messages},
                          GrammarOptions{})
      .text;
}

// The pack and the grammar are made once for the whole suite, because the runs only take them as
// input. Each test gets its own out_, but runs within one test share it, so a later run writes
// over the files of the one before.
class CompileDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pack_dir_ = new TempDir();
    packbuild::write_pack(packbuild::read_pack_source(testutil::source_root() / "packs" / "demo"),
                          pack_dir_->path());
    // This must follow write_pack: the grammar is generated from the word list and the magic word
    // table in the pack just written.
    grammar_ = new std::string(everyday_grammar(pack_dir_->path().string() + "/"));
  }
  static void TearDownTestSuite() {
    delete pack_dir_;
    delete grammar_;
  }

  // Compiles with the front end's vector, elements 5 and 8 replaced.
  std::string compile(const std::string& variant_max, const std::string& byte_order) {
    std::ostringstream lines;
    // The exit status goes into status_ while the printed lines are returned, so status_ describes
    // the latest call only. The last element, "2", selects the pack's own lexicon, which rules out
    // a variant_max of "0".
    status_ = run_argument_vector(
        {"zadezuz", "quenda.grm", out_.path().string(), pack_dir_->path().string() + "/", "",
         variant_max, "0", "1", byte_order, "0", "0", "2"},
        *grammar_, lines);
    return lines.str();
  }

  static TempDir* pack_dir_;
  static std::string* grammar_;
  TempDir out_;
  int status_ = -1;
};

TempDir* CompileDemo::pack_dir_ = nullptr;
std::string* CompileDemo::grammar_ = nullptr;

TEST_F(CompileDemo, FrontEndValuesWriteEveryFileInAgreement) {
  // Both byte orders are tried in the same directory. The package's detected order, checked below,
  // shows that the second run really replaced the little-endian files of the first.
  for (const bool low : {true, false}) {
    EXPECT_EQ(compile("1", low ? "1" : "0"),
              " Language files sucessfully loaded \n Quenda Files are written successfully\n");
    EXPECT_EQ(status_, 0);
    for (const std::string& name : kPackageFiles) {
      EXPECT_TRUE(std::filesystem::exists(out_.file(name))) << name;
    }
    // With both vector switches at "0" the run is expected to leave no such file.
    EXPECT_FALSE(std::filesystem::exists(out_.file("scale.bin")));
    const proof::Package package = proof::load_package(out_.path().string());
    EXPECT_EQ(package.byte_order, low ? Endian::kLittle : Endian::kBig);
    for (const proof::DecodeError& error : proof::decode_errors(package)) {
      ADD_FAILURE() << error.message();
    }
    EXPECT_EQ(proof::find_disagreements(package), std::vector<std::string>{});
    // An assertion rather than an expectation, because the lines below dereference every one of
    // these results and would have nothing to read if one were absent.
    ASSERT_TRUE(package.network && package.network->ok() && package.words && package.triphones &&
                package.units && package.static_width && package.switches);
    const proof::NetworkFile& network = package.network->value();
    EXPECT_EQ(network.streams, 2);
    EXPECT_EQ(network.word_count, package.words->size());
    EXPECT_EQ(package.words->front(), proof::kSilenceWord);
    EXPECT_EQ(package.triphones->value().front(), proof::kSilencePhone);
    // The first unit starts right after the table of unit positions.
    const proof::UnitFile& units = package.units->value();
    ASSERT_FALSE(units.units.empty());
    EXPECT_EQ(units.units.front().position, units.units.size());
    EXPECT_EQ(package.static_width->value(), 8);
    const proof::SwitchFile& switches = package.switches->value();
    // These echo the vector that compile passes: elements 9 and 10 are "0", and element 8 is "1"
    // for low byte first.
    EXPECT_EQ(switches.mean_switch, 0);
    EXPECT_EQ(switches.variance_switch, 0);
    EXPECT_EQ(switches.low_byte_first, low ? 1 : 0);
  }
}

// A variant maximum above 1 turns on the step that adds further pronunciations to the word list,
// so the written list grows beyond the grammar's own words.
TEST_F(CompileDemo, VariantsBecomeWordsOfTheirOwn) {
  EXPECT_EQ(compile("3", "1"),
            " Language files sucessfully loaded \n Quenda Files are written successfully\n");
  const proof::Package package = proof::load_package(out_.path().string());
  ASSERT_TRUE(package.network && package.network->ok() && package.words);
  const std::vector<std::string>& words = *package.words;
  // The demo dictionary has two pronunciations of ON, ZERO and TWENTY.
  for (const char* variant : {"ON+1", "ZERO+1", "TWENTY+1"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), variant), words.end()) << variant;
  }
  // The maximum of 3 leaves room for a third pronunciation, so the absence of ON+2 shows that the
  // dictionary's two entries set the count, not the maximum.
  EXPECT_EQ(std::find(words.begin(), words.end(), "ON+2"), words.end());
  // The network has to count the added variants as well, or its word positions would not match the
  // list.
  EXPECT_EQ(package.network->value().word_count, words.size());
}

}  // namespace
}  // namespace vrz::netcomp
