// The whole compiler on the demo pack with the grammar the front end writes
// for the everyday example: every network and model file is written and the
// files agree with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "netcomp/runner_arguments.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::netcomp {
namespace {

using testutil::read_file;
using testutil::TempDir;

const std::string kEverydayGrammar =
    "start( _Entry ).\n"
    "_Entry   ---> (COMPUTER | COMPANY | COMPOSER | COMPUTING | MIRANDOL | PARLOVERSUM | "
    "UNTERHALTUNG ) | _KO .\n"
    "_EXITS ---> ( MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) .\n"
    "_KO   ---> (\n"
    "     LIGHT [  ON |  OFF | _EXITS  ] | \n"
    "     KITCHEN LIGHT [  ON |  OFF | _EXITS  ] | \n"
    "     PLAY ( MUSIC | _EXITS )  | \n"
    "     STOP ( MUSIC | _EXITS )  | \n"
    "     NEXT ( SONG | _EXITS )  | \n"
    "     VOLUME NUMBER ( PERCENT | _EXITS )  | \n"
    "     SET TEMPERATURE NUMBER ( DEGREES | _EXITS )  | \n"
    "     GOOD ( NIGHT | _EXITS )  ).\n"
    "NUMBER ---> (    \n"
    " ZERO | ONE | TWO | THREE | FOUR | FIVE | SIX | SEVEN | EIGHT | NINE | TEN | ELEVEN | "
    "TWELVE | THIRTEEN | FOURTEEN | FIFTEEN | SIXTEEN | SEVENTEEN | EIGHTEEN | NINETEEN | ( "
    "TWENTY | THIRTY | FORTY | FIFTY | SIXTY | SEVENTY | EIGHTY | NINETY ) [ ONE | TWO | THREE | "
    "FOUR | FIVE | SIX | SEVEN | EIGHT | NINE ]\n"
    "\n"
    ").";

const std::vector<std::string> kPackageFiles = {
    "boot5501.bin", "boot5502.bin", "boot5503.bin", "boot5506.bin", "boot5507.bin", "boot5508.bin",
    "boot5509.bin", "boot5510.bin", "boot5511.bin", "boot5512.bin", "boot5513.bin", "boot5516.bin"};

std::vector<std::uint16_t> words_of(const std::string& bytes, bool low_byte_first) {
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    words.push_back(
        static_cast<std::uint16_t>(low_byte_first ? first | second << 8 : first << 8 | second));
  }
  return words;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CompileDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pack_dir_ = new TempDir();
    packbuild::write_pack(packbuild::read_pack_source(testutil::source_root() / "packs" / "demo"),
                          pack_dir_->path());
  }
  static void TearDownTestSuite() { delete pack_dir_; }

  // Compiles with the front end's vector, elements 5 and 8 replaced.
  std::string compile(const std::string& variant_max, const std::string& byte_order) {
    std::ostringstream lines;
    status_ = run_argument_vector(
        {"zadezuz", "quenda.grm", out_.path().string(), pack_dir_->path().string() + "/", "",
         variant_max, "0", "1", byte_order, "0", "0", "2"},
        kEverydayGrammar, lines);
    return lines.str();
  }

  std::vector<std::uint16_t> file(const std::string& name, bool low) const {
    return words_of(read_file(out_.file(name)), low);
  }

  static TempDir* pack_dir_;
  TempDir out_;
  int status_ = -1;
};

TempDir* CompileDemo::pack_dir_ = nullptr;

TEST_F(CompileDemo, FrontEndValuesWriteEveryFileInAgreement) {
  for (const bool low : {true, false}) {
    EXPECT_EQ(compile("1", low ? "1" : "0"),
              " Language files sucessfully loaded \n Quenda Files are written successfully\n");
    EXPECT_EQ(status_, 0);
    for (const std::string& name : kPackageFiles) {
      EXPECT_TRUE(std::filesystem::exists(out_.file(name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(out_.file("scale.bin")));
    const auto network = file("boot5501.bin", low);
    const auto words = lines_of(read_file(out_.file("boot5502.bin")));
    const auto phones = file("boot5503.bin", low);
    const auto units = file("boot5507.bin", low);
    ASSERT_GT(network.size(), 8u);
    EXPECT_EQ(network[0], network.size() - 1);
    EXPECT_EQ(network[1], 2 * phones.size());  // two streams
    EXPECT_EQ(network[3], words.size());
    EXPECT_EQ(network[4], 2);
    EXPECT_EQ(network[5], phones.size());
    EXPECT_EQ(words.front(), "_SIL");
    EXPECT_EQ(phones.front(), 255);
    EXPECT_EQ(units[0], units.size() - 1);
    EXPECT_EQ(units[1], network[1]);  // the first unit follows the position table
    EXPECT_EQ(file("boot5511.bin", low).size(), file("boot5511.bin", low).front() + 1u);
    EXPECT_EQ(file("boot5506.bin", low), std::vector<std::uint16_t>{8});
    EXPECT_EQ(file("boot5516.bin", low), (std::vector<std::uint16_t>{0, 0, std::uint16_t{low}}));
  }
}

TEST_F(CompileDemo, VariantsBecomeWordsOfTheirOwn) {
  EXPECT_EQ(compile("3", "1"),
            " Language files sucessfully loaded \n Quenda Files are written successfully\n");
  const auto words = lines_of(read_file(out_.file("boot5502.bin")));
  // The demo dictionary has two pronunciations of ON, ZERO and TWENTY.
  for (const char* variant : {"ON+1", "ZERO+1", "TWENTY+1"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), variant), words.end()) << variant;
  }
  EXPECT_EQ(std::find(words.begin(), words.end(), "ON+2"), words.end());
  EXPECT_EQ(file("boot5501.bin", true)[3], words.size());
}

}  // namespace
}  // namespace vrz::netcomp
