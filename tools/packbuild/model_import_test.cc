// The importer on small models written by the tests: the pack it builds is
// loaded by the compiler's own loader and tied by the compiler's own tree
// walk, so these tests see what a compiled package will hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "language/language_files.h"
#include "language/model_conventions.h"
#include "netcomp/state_tying.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"
#include "tools/packbuild/source_model.h"
#include "tools/packbuild/testing/source_model_writer.h"

namespace vrz::packbuild {
namespace {

namespace conventions = language::model_conventions;
using testing::TestModel;
using testing::TestTriphone;

constexpr std::uint32_t kSp = 3;  // the boundary: after the pack's phones A B C

TestModel small_model() {
  TestModel model;
  model.triphones = {
      {"A", "B", "C", 'i', {}},       // 0
      {"A", "C", "B", 'i', {}},       // 1
      {"A", "SIL", "B", 'b', {}},     // 2
      {"A", "B", "SIL", 'e', {}},     // 3
      {"A", "SIL", "SIL", 's', {}},   // 4
      {"B", "A", "A", 'i', {}},       // 5
      {"B", "A", "C", 'b', {}},       // 6: beside A at a word's beginning: another word's phone
      {"C", "B", "B", 'i', {9, 10, 11}},  // 7: shares the tied states of C alone
  };
  return model;
}

std::string import_model_text(const std::string& extra = "") {
  return "import ../model\nsilence SIL\nnoise +N+\ngaussians 3\nclass VOWELISH A C\n" + extra;
}

struct Built {
  testutil::TempDir dir;
  std::vector<std::string> notes;
};

// Writes the model and a pack source around it and builds the pack.
void build(Built& b, const TestModel& model, const std::string& model_text = import_model_text()) {
  for (const auto& [name, bytes] : testing::write_source_model(model)) b.dir.write("model/" + name, bytes);
  b.dir.write("src/words.txt", "ABC\n");
  b.dir.write("src/magic_words.txt", "ABC\n");
  b.dir.write("src/alphabet.txt", "A B C\n");
  b.dir.write("src/phones.txt", "A B C\n");
  b.dir.write("src/dictionary.txt", "ABC A B C\n");
  b.dir.write("src/model.txt", model_text);
  const PackSource source = read_pack_source(b.dir.path() / "src");
  b.notes = source.notes;
  write_pack(source, b.dir.path() / "pack");
}

struct TyingCase {
  std::uint32_t phone, left, right;
  int triphone;        // index into small_model().triphones, or -1: the phone alone
  const char* what;
};

const TyingCase kTyingCases[] = {
    {0, 1, 2, 0, "inside a word"},
    {0, 2, 1, 1, "inside a word, contexts swapped"},
    {0, kSp, 1, 2, "first phone: silence on the left"},
    {0, 1, kSp, 3, "last phone: silence on the right"},
    {0, kSp, kSp, 4, "one-phone word"},
    {1, 0, 0, 5, "another phone"},
    {1, 0, 2, 6, "no internal triphone: the one at another word position"},
    {2, 1, 1, 7, "a triphone tied to the phone alone"},
    {2, 0, 0, -1, "no triphone at all: the phone alone"},
    {0, 0, 0, -1, "no triphone at all, first phone"},
};

// The source's tied state of the phone alone ("+N+" comes first).
std::uint32_t phone_alone(const TestModel& model, std::uint32_t phone, std::uint32_t state) {
  return (phone + 1) * model.states + state;
}

// Ties every case's states with the compiler's own walk of the built pack:
// each must land in the record of the tied state expected_senone names, and
// the importer's record numbers must map tied states to records one to one,
// in every stream.
template <typename ExpectedSenone>
void expect_tying(const Built& b, const TestModel& model, ExpectedSenone expected_senone) {
  language::LanguageData data;
  ASSERT_EQ(language::load_language_files(data, b.dir.file("pack"), "", "", "", language::PronunciationSource::kPackLexicon),
            language::LoadResult::kLoaded);
  const netcomp::StateTying tying(data.model);
  std::map<std::pair<std::uint32_t, std::uint64_t>, std::uint32_t> source_of;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint64_t> record_of;
  for (const TyingCase& c : kTyingCases) {
    for (std::uint32_t k = 0; k < model.states; ++k) {
      const std::uint32_t senone = expected_senone(c, k);
      for (std::uint32_t s = 0; s < model.streams; ++s) {
        std::uint64_t record = 0;
        ASSERT_EQ(tying.tie_state(static_cast<int>(c.phone), static_cast<int>(c.left), static_cast<int>(c.right),
                                  static_cast<int>(k), static_cast<int>(s), record), 0)
            << c.what;
        const auto [a, new_record] = source_of.emplace(std::pair{s, record}, senone);
        EXPECT_EQ(a->second, senone) << c.what << ", state " << k << ", stream " << s;
        const auto [b2, new_senone] = record_of.emplace(std::pair{s, senone}, record);
        EXPECT_EQ(b2->second, record) << c.what << ", state " << k << ", stream " << s;
      }
    }
  }
  // Triphones 0-5 and 7 are met; 6 sits beside another word's phone.
  ASSERT_GE(b.notes.size(), 2u);
  EXPECT_NE(b.notes[0].find("give 21 of the 21 triphone states"), std::string::npos) << b.notes[0];
  EXPECT_NE(b.notes[1].find("3 at a word boundary beside a phone other than silence"), std::string::npos)
      << b.notes[1];
}

class TriphoneTable : public ::testing::TestWithParam<bool> {};

// The model definition in its binary and its text form.
TEST_P(TriphoneTable, TreesReproduceIt) {
  Built b;
  TestModel model = small_model();
  model.text_definition = GetParam();
  build(b, model);
  const auto senones = testing::triphone_senones(model);
  expect_tying(b, model, [&](const TyingCase& c, std::uint32_t k) {
    return c.triphone < 0 ? phone_alone(model, c.phone, k) : senones[static_cast<std::size_t>(c.triphone)][k];
  });
}

// With "boundary context-independent" the state at a word's edge is the
// phone alone, whatever the triphone beside silence holds; the states away
// from the boundary, and every state inside a word, keep the triphone's.
TEST(ModelImport, BoundaryStatesTakeThePhoneAloneAtTheWordsEdge) {
  Built b;
  const TestModel model = small_model();
  build(b, model, import_model_text("boundary context-independent\n"));
  const auto senones = testing::triphone_senones(model);
  expect_tying(b, model, [&](const TyingCase& c, std::uint32_t k) {
    const bool edge = (c.left == kSp && k == 0) || (c.right == kSp && k + 1 == model.states);
    return c.triphone < 0 || edge ? phone_alone(model, c.phone, k) : senones[static_cast<std::size_t>(c.triphone)][k];
  });
  // Triphones 2 and 3 have one state at the edge, the one-phone word 4 two.
  EXPECT_NE(b.notes.back().find("4 of the 21 triphone states lie at a word's edge"), std::string::npos)
      << b.notes.back();
}

INSTANTIATE_TEST_SUITE_P(ModelImport, TriphoneTable, ::testing::Bool());

// The record of a tied state holds its k heaviest Gaussians, heaviest
// first, with weights renormalised over them, and the vectors of those
// Gaussians, all within the conventions' stated error.
TEST(ModelImport, RecordsKeepTheHeaviestGaussiansWithinTheirError) {
  Built b;
  const TestModel model = small_model();
  build(b, model);
  language::LanguageData data;
  ASSERT_EQ(language::load_language_files(data, b.dir.file("pack"), "", "", "", language::PronunciationSource::kPackLexicon),
            language::LoadResult::kLoaded);
  const netcomp::StateTying tying(data.model);
  const SourceModel source = read_source_model(b.dir.path() / "model");
  const std::uint32_t senone = testing::triphone_senones(model)[0][1];  // A between B and C, state 1
  for (std::uint32_t s = 0; s < model.streams; ++s) {
    std::uint64_t record = 0;
    ASSERT_EQ(tying.tie_state(0, 1, 2, 1, static_cast<int>(s), record), 0);
    const auto layout = language::mixture_record(data.model.header, data.model.tables, static_cast<std::uint32_t>(record));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->gaussians, 3u);
    double kept = 0;
    for (std::uint32_t i = 0; i < 3; ++i) kept += MixtureWeights::weight(static_cast<std::uint8_t>(10 * i));
    for (std::uint32_t i = 0; i < 3; ++i) {
      // Cost 10 i belongs to Gaussian d with (d + senone + s) mod 8 = i.
      const std::uint32_t density = (i + 2 * model.densities - senone % model.densities - s) % model.densities;
      const std::uint32_t at = layout->first_gaussian + 3 * i;
      const double weight = std::exp(-conventions::decode_cost(data.model.tables.mixtures.at(at)));
      EXPECT_NEAR(weight, MixtureWeights::weight(static_cast<std::uint8_t>(10 * i)) / kept,
                  weight * (std::exp(conventions::kCostError) - 1));
      const auto mean = data.model.tables.means.vector(data.model.tables.mixtures.at(at + 1));
      const auto variance = data.model.tables.variances.vector(data.model.tables.mixtures.at(at + 2));
      const std::size_t offset = source.means.offset(1, s, density);  // codebook of A
      for (std::uint32_t c = 0; c < model.width; ++c) {
        EXPECT_NEAR(conventions::decode_mean(mean[c]), source.means.values[offset + c], conventions::kMeanError);
        const double v = source.variances.values[offset + c];
        EXPECT_NEAR(conventions::decode_variance(variance[c]), v, v * conventions::kVarianceRelativeError);
      }
    }
  }
}

// With "left-out merged" a record holds its k - 1 heaviest Gaussians at their
// share of the whole mixture, then one Gaussian for all the others: their
// summed weight, their weighted mean and the spread of their mixture. The
// silence records keep as many per stream as "silence-gaussians" says.
TEST(ModelImport, LeftOutGaussiansMergeIntoTheLastAndSilenceKeepsItsOwnCount) {
  Built b;
  const TestModel model = small_model();
  build(b, model, import_model_text("left-out merged\nsilence-gaussians 5\n"));
  language::LanguageData data;
  ASSERT_EQ(language::load_language_files(data, b.dir.file("pack"), "", "", "", language::PronunciationSource::kPackLexicon),
            language::LoadResult::kLoaded);
  const netcomp::StateTying tying(data.model);
  const SourceModel source = read_source_model(b.dir.path() / "model");
  const std::uint32_t senone = testing::triphone_senones(model)[0][1];  // A between B and C, state 1
  double total = 0;
  for (std::uint32_t i = 0; i < model.densities; ++i) total += MixtureWeights::weight(static_cast<std::uint8_t>(10 * i));
  const auto weight_at = [&](std::uint32_t at) {
    return std::exp(-conventions::decode_cost(data.model.tables.mixtures.at(at)));
  };
  for (std::uint32_t s = 0; s < model.streams; ++s) {
    std::uint64_t record = 0;
    ASSERT_EQ(tying.tie_state(0, 1, 2, 1, static_cast<int>(s), record), 0);
    const auto layout = language::mixture_record(data.model.header, data.model.tables, static_cast<std::uint32_t>(record));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->gaussians, 3u);
    for (std::uint32_t i = 0; i < 2; ++i) {
      const double weight = weight_at(layout->first_gaussian + 3 * i);
      EXPECT_NEAR(weight, MixtureWeights::weight(static_cast<std::uint8_t>(10 * i)) / total,
                  weight * (std::exp(conventions::kCostError) - 1));
    }
    // The merged one: costs 20 to 70, whose Gaussians d satisfy (d + senone + s) mod 8 = i.
    double rest = 0;
    std::vector<double> mean(model.width, 0);
    for (std::uint32_t i = 2; i < model.densities; ++i) {
      const double w = MixtureWeights::weight(static_cast<std::uint8_t>(10 * i));
      const std::uint32_t density = (i + 2 * model.densities - senone % model.densities - s) % model.densities;
      const std::size_t offset = source.means.offset(1, s, density);
      rest += w;
      for (std::uint32_t c = 0; c < model.width; ++c) mean[c] += w * source.means.values[offset + c];
    }
    const std::uint32_t at = layout->first_gaussian + 3 * 2;
    EXPECT_NEAR(weight_at(at), rest / total, weight_at(at) * (std::exp(conventions::kCostError) - 1));
    const auto merged_mean = data.model.tables.means.vector(data.model.tables.mixtures.at(at + 1));
    for (std::uint32_t c = 0; c < model.width; ++c) {
      EXPECT_NEAR(conventions::decode_mean(merged_mean[c]), mean[c] / rest, conventions::kMeanError) << c;
    }
  }
  ASSERT_EQ(data.model.tables.silence.size(), model.states + 1);
  for (std::uint32_t k = 0; k < model.states; ++k) {
    const auto layout = language::mixture_record(data.model.header, data.model.tables, data.model.tables.silence[k]);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->gaussians, 5u * model.streams) << "silence state " << k;
  }
  const auto report = std::find_if(b.notes.begin(), b.notes.end(), [](const std::string& note) {
    return note.find("Gaussians kept per tied state") != std::string::npos;
  });
  ASSERT_NE(report, b.notes.end());
  EXPECT_NE(report->find("the rest merged into the last Gaussian; silence keeps 5"), std::string::npos) << *report;
}

}  // namespace
}  // namespace vrz::packbuild
