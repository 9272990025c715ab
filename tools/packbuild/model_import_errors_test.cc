// Models the importer must refuse: phone tables that disagree with the
// dictionary, a front end other than the documented one, and truncated or
// inconsistent files, each refused with a build error that names the file
// and the place, never a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/pack_builder.h"
#include "tools/packbuild/source_model.h"
#include "tools/packbuild/testing/source_model_writer.h"

namespace vrz::packbuild {
namespace {

using testing::TestModel;

const char* const kModelText = "import ../model\nsilence SIL\nnoise +N+\ngaussians 2\n";

// Builds a pack of the phones A B C around the model; the build error, or "".
std::string build_error(const std::map<std::string, std::string>& model_files,
                        const std::string& model_text = kModelText) {
  testutil::TempDir dir;
  for (const auto& [name, bytes] : model_files) dir.write("model/" + name, bytes);
  dir.write("src/words.txt", "ABC\n");
  dir.write("src/magic_words.txt", "ABC\n");
  dir.write("src/alphabet.txt", "A B C\n");
  dir.write("src/phones.txt", "A B C\n");
  dir.write("src/dictionary.txt", "ABC A B C\n");
  dir.write("src/model.txt", model_text);
  try {
    // Reading and writing share the try block, so a refusal at either step is returned. An
    // exception of another type escapes and fails the test, and the "" of an accepted model
    // contains none of the expected texts, so that fails too.
    write_pack(read_pack_source(dir.path() / "src"), dir.path() / "pack");
  } catch (const PackBuildError& e) {
    return e.what();
  }
  return "";
}

// Gives the truncation and damage tests a triphone entry to cut and alter. The first name is the
// base phone.
TestModel with_triphone() {
  TestModel model;
  model.triphones = {{"A", "B", "C", 'i', {}}};
  return model;
}

struct AgreementCase {
  const char* what;
  TestModel model;
  std::string model_text;
  std::string error;  // a part of the message
};

TEST(ModelImportErrors, PhonesAndFrontEndMustAgree) {
  // missing_c and extra_d cover the two directions of map_phones: a dictionary phone without a
  // model phone, and the reverse.
  TestModel missing_c;
  missing_c.phones = {"+N+", "A", "B", "SIL"};
  TestModel extra_d;
  extra_d.phones = {"+N+", "A", "B", "C", "D", "SIL"};
  TestModel breath;
  // B is a dictionary phone, so the phone tables still agree and the refusal has to come from
  // check_noise_words.
  breath.noise_words.push_back({"[BREATH]", "B"});
  TestModel other_filters;
  other_filters.front_end_changes["nfilt"] = "40";
  TestModel wide;
  // One component short of the 13 the front end calls for.
  wide.width = 12;
  // An empty model means the defaults of TestModel, where the fault lies in model.txt alone. With
  // "silence SP" the phone SIL is unaccounted for as well, but map_phones looks up the silence
  // phone first, so SP is the one named.
  const AgreementCase cases[] = {
      {"a dictionary phone the model lacks", missing_c, kModelText, "the dictionary's phone \"C\""},
      {"a model phone the dictionary lacks", extra_d, kModelText, "the model's phone \"D\""},
      {"noise not named", {}, "import ../model\nsilence SIL\n", "the model's phone \"+N+\""},
      {"silence unknown", {}, "import ../model\nsilence SP\nnoise +N+\n", "the silence phone \"SP\""},
      {"a dictionary phone named noise", {}, "import ../model\nnoise +N+ A\n", "the dictionary's phone \"A\""},
      {"a noise word spoken with a phone", breath, kModelText, "[BREATH] of noisedict is spoken \"B\""},
      {"a class naming an unknown phone", {}, std::string(kModelText) + "class X A Q\n", "model.txt:5: class X: \"Q\""},
      {"another front end", other_filters, kModelText, "-nfilt 40"},
      {"other streams", wide, kModelText, "3 streams of 13 components"},
      {"a gaussian count per stream too few", {}, "import ../model\nnoise +N+\ngaussians 2 2\n", "2 counts for 3"},
      {"an unknown key", {}, std::string(kModelText) + "states 3\n", "model.txt:5: unknown key"},
      {"a boundary state of no kind", {}, std::string(kModelText) + "boundary neighbour\n",
       "model.txt:5: \"neighbour\" is not a boundary state"},
      {"left-out Gaussians of no kind", {}, std::string(kModelText) + "left-out kept\n",
       "model.txt:5: \"kept\" is not what becomes of left-out Gaussians"},
      {"no silence Gaussians", {}, std::string(kModelText) + "silence-gaussians 0\n",
       "model.txt:5: \"0\" is not a Gaussian count from 1 to 256"},
  };
  for (const AgreementCase& c : cases) {
    const std::string error = build_error(testing::write_source_model(c.model), c.model_text);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// Every prefix of every binary file fails with the file's name and a byte
// position inside the prefix.
TEST(ModelImportErrors, TruncatedFilesNameTheFileAndByte) {
  const auto files = testing::write_source_model(with_triphone());
  testutil::TempDir dir;
  for (const auto& [name, bytes] : files) dir.write(name, bytes);
  // The whole files must be readable first, or the failures below would prove nothing about the
  // cuts.
  ASSERT_NO_THROW(read_source_model(dir.path()));
  for (const char* name : {"mdef", "means", "variances", "sendump", "transition_matrices"}) {
    const std::string& whole = files.at(name);
    // Cuts at each of the first 300 bytes, the empty file included, then at every 61st to keep the
    // test short: 299, 300, 361, 422.
    for (std::size_t cut = 0; cut < whole.size(); cut += cut < 300 ? 1 : 61) {
      dir.write(name, whole.substr(0, cut));
      try {
        read_source_model(dir.path());
        ADD_FAILURE() << name << " cut at " << cut << " was read";
      } catch (const PackBuildError& e) {
        const std::string message = e.what();
        // The other files are whole, so the error must name the one that was cut.
        EXPECT_EQ(e.file(), dir.file(name)) << message;
        const std::size_t at = message.find(": byte ");
        ASSERT_NE(at, std::string::npos) << message;
        // The 7 skips ": byte ", and stoul stops at the first character that is not a digit. The
        // position may equal cut, the end of the shortened file.
        EXPECT_LE(std::stoul(message.substr(at + 7)), cut) << message;
      }
    }
    // Restores the file so that the next name is tested with a single damaged file.
    dir.write(name, whole);
  }
}

struct DamageCase {
  const char* what;
  std::string file;
  std::size_t from_end;  // the position of the bytes replaced, counted from the end
  std::string bytes;
  std::string error;
};

TEST(ModelImportErrors, InconsistentFilesNameWhatDisagrees) {
  TestModel fewer_gaussians = with_triphone();
  fewer_gaussians.densities = 4;
  const auto files = testing::write_source_model(with_triphone());
  // Strings with zero bytes are given their length, since a plain literal would end at the first
  // zero. The mean's bytes are a little-endian 32-bit float NaN, 0x7FC00000.
  const DamageCase cases[] = {
      {"a tied state beyond the count", "mdef", 2, std::string("\xFE\x00", 2), "tied state out of range"},
      {"a context beyond the phones", "mdef", 3 * 2 * 6 + 4 + 2, "\x09", "phone out of range"},
      {"a mean that is not a number", "means", 8, std::string("\x00\x00\xC0\x7F", 4), "not a finite number"},
      {"a transition row of zeros", "transition_matrices", 20, std::string(16, '\0'), "without any probability"},
      {"one weight too many", "sendump", 0, "\x01", "weights for"},
  };
  for (const DamageCase& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    auto damaged = files;
    std::string& bytes = damaged[c.file];
    // Zero appends the bytes. Otherwise they overwrite as many bytes in place and the file keeps
    // its length: 4 bytes at 8 from the end leave the last 4 as they were. A case's bytes must
    // therefore not be longer than from_end.
    if (c.from_end == 0) {
      bytes += c.bytes;
    } else {
      bytes.replace(bytes.size() - c.from_end, c.bytes.size(), c.bytes);
    }
    const std::string error = build_error(damaged);
    EXPECT_NE(error.find(c.file + ": byte "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  auto mixed = files;
  // Here the variances come complete from a model with another number of densities, so the clash
  // shows only against the means and no byte position is expected.
  mixed["variances"] = testing::write_source_model(fewer_gaussians).at("variances");
  EXPECT_NE(build_error(mixed).find("variances: does not have the shape of the means"), std::string::npos);
  // The text form of the model definition names the line.
  TestModel text = with_triphone();
  text.text_definition = true;
  auto text_files = testing::write_source_model(text);
  std::string& mdef = text_files["mdef"];
  // rfind lands on the triphone's line, and only its base phone is changed. mdef refers into
  // text_files, so the change is still there for the cut below, which searches for "Q B C i".
  mdef.replace(mdef.rfind("A B C i"), 1, "Q");
  EXPECT_NE(build_error(text_files).find("mdef:15: \"Q\" is not a base phone"), std::string::npos)
      << build_error(text_files);
  // Cuts just before the triphone's line, leaving fewer phones than the file announces.
  text_files["mdef"] = text_files["mdef"].substr(0, text_files["mdef"].rfind("Q B C i"));
  EXPECT_NE(build_error(text_files).find("mdef: the file ends before its last phone"), std::string::npos)
      << build_error(text_files);
}

}  // namespace
}  // namespace vrz::packbuild
