// The acoustic model writer and state tying on small models held in memory,
// byte for byte.
#include "netcomp/model_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "netcomp/state_tying.h"
#include "testutil/file_words.h"
#include "testutil/temp_dir.h"

namespace vrz::netcomp {
namespace {

using testutil::read_file;
using testutil::TempDir;
using Words = std::vector<std::uint16_t>;

// Keeps the count equal to the number of values; tests that need the two to disagree change one of
// them afterwards. The size is read before the move because braced initialisers are evaluated from
// left to right.
template <typename T>
language::CountedTable<T> counted(std::vector<T> values) {
  return language::CountedTable<T>{static_cast<std::uint32_t>(values.size()), std::move(values)};
}

// Takes the vectors as one flat list: 6 components of dimension 2 make 3 vectors. The count has to
// be taken before the components are moved away.
language::VectorTable vectors(std::uint32_t dimension, bool bytes, std::vector<std::int16_t> components) {
  language::VectorTable table;
  table.dimension = dimension;
  table.bytes = bytes;
  table.count = static_cast<std::uint32_t>(components.size() / dimension);
  table.components = std::move(components);
  return table;
}

// HMM records back to back, with their offsets.
void set_hmms(language::AcousticModel& model, const std::vector<Words>& records) {
  Words values;
  std::vector<std::uint32_t> offsets;
  for (const Words& record : records) {
    // Taken before the record is appended, so it is the record's start: records of 4, 4 and 9
    // words start at 0, 4 and 8.
    offsets.push_back(static_cast<std::uint32_t>(values.size()));
    values.insert(values.end(), record.begin(), record.end());
  }
  model.tables.hmms = counted(values);
  model.tables.hmm_offsets = counted(offsets);
}

// Mixture records back to back, laid out by the header's weight mode.
void set_mixtures(language::AcousticModel& model, const std::vector<Words>& records) {
  Words values;
  // Starts are appended one by one, so the old ones must go first; some tests call this again on a
  // model that already has mixtures.
  model.tables.mixture_starts.clear();
  for (const Words& record : records) {
    model.tables.mixture_starts.push_back(static_cast<std::uint32_t>(values.size()));
    values.insert(values.end(), record.begin(), record.end());
  }
  model.tables.mixtures = counted(values);
  model.tables.mixture_count = static_cast<std::uint32_t>(records.size());
}

// One stream, dimension 2, no mean offset, no trees. Phones 0 and 1 have
// HMMs 0 and 1 of one emitting state each; silence has HMM 2 with two,
// tied to records 2 and 3.
language::AcousticModel context_free_model() {
  language::AcousticModel model;
  model.context_free = true;
  model.header.dimension = 2;
  model.header.static_width = 2;
  model.header.streams = 1;
  model.header.mean_offset = 0;
  // Each record begins with its size n and holds n * n words, hence 4, 4 and 9 words here.
  set_hmms(model, {{2, 1, 2, 3}, {2, 4, 5, 6}, {3, 7, 8, 9, 10, 11, 12, 13, 14}});
  // A record is its Gaussian count, then weight, mean and variance for each Gaussian. Record 1 has
  // two: weight 200 with mean 1 and variance 0, and weight 300 with mean 0 and variance 1.
  set_mixtures(model, {{1, 100, 0, 0}, {2, 200, 1, 0, 300, 0, 1}, {1, 400, 2, 1}, {1, 500, 0, 0}});
  model.tables.means = vectors(2, false, {10, 11, 20, 21, 30, 31});
  model.tables.variances = vectors(2, false, {40, 41, 50, 51});
  model.tables.variance_constants = counted(Words{60, 61});
  // Three entries, the size that HMM 2 records; the writer refuses a silence list of another
  // length.
  model.tables.silence = {2, 3, 2};
  return model;
}

// Entry 0 stands for silence, which the writer takes from the model's silence list; the other
// entries begin with their phone.
const std::vector<Triphone> kTwoPhones = {kSilenceTriphone, {0, 255, 255}, {1, 255, 255}};

Words file_words(const TempDir& dir, const std::string& name) {
  return testutil::file_words(dir.file(name));
}

// In the unit file 10 is the number of words after the first, and 3, 6 and 8 are the unit starts
// counted from there. Silence has HMM position 0 and mixtures 0 and 1, phone 0 has position 9 and
// mixture 2, and phone 1 has position 13 and mixture 3.
TEST(ModelWriter, ContextFreeModelWordForWord) {
  language::AcousticModel model = context_free_model();
  TempDir out;
  ASSERT_EQ(write_model_files(out.path().string(), model, kTwoPhones, true), 0);
  // Units: silence (HMM 2, records 2 and 3), phone 0 (HMM 0, record 0),
  // phone 1 (HMM 1, record 1); everything numbered in order of first use.
  EXPECT_EQ(file_words(out, "boot5507.bin"), (Words{10, 3, 6, 8, 0, 0, 1, 9, 2, 13, 3}));
  // Mean 2 leads because silence's record 2 is the first mixture written; record 3 then brings
  // mean 0, and phone 1's record brings mean 1.
  EXPECT_EQ(file_words(out, "boot5508.bin"), (Words{3, 30, 31, 10, 11, 20, 21}));
  // Record 2 uses variance 1 and record 3 variance 0, so the two swap places.
  EXPECT_EQ(file_words(out, "boot5509.bin"), (Words{2, 50, 51, 40, 41}));
  EXPECT_EQ(file_words(out, "boot5510.bin"),
            (Words{17, 3, 7, 8, 9, 10, 11, 12, 13, 14, 2, 1, 2, 3, 2, 4, 5, 6}));
  // Four mixtures with their starts. A record takes 1 + 3 words per Gaussian, so the three with
  // one Gaussian take 4 words each, and the last, with two, runs from 12 to 19, the total in the
  // mixture file.
  EXPECT_EQ(file_words(out, "boot5511.bin"), (Words{4, 0, 4, 8, 12}));
  EXPECT_EQ(file_words(out, "boot5512.bin"),
            (Words{19, 1, 400, 0, 0, 1, 500, 1, 1, 1, 100, 1, 1, 2, 200, 2, 1, 300, 1, 0}));
  // The constants follow the order of the variance vectors, 61 belonging to the vector 50, 51.
  EXPECT_EQ(file_words(out, "boot5513.bin"), (Words{2, 61, 60}));
  EXPECT_EQ(file_words(out, "boot5506.bin"), (Words{2}));
  // The scale table is written only when the header marks the means or the variances as bytes.
  EXPECT_FALSE(std::filesystem::exists(out.file("scale.bin")));
  // High byte first.
  ASSERT_EQ(write_model_files(out.path().string(), model, kTwoPhones, false), 0);
  EXPECT_EQ(read_file(out.file("boot5506.bin")), std::string("\x00\x02", 2));
}

// Without trees the emitting states are numbered phone by phone and,
// within a phone, stream by stream.
TEST(StateTying, ContextFreeNumbering) {
  // With one HMM per phone, a state's number is streams times the emitting states of the earlier
  // phones, plus stream times the phone's own count, plus k. Phone 1, stream 1, k 1 gives 2 * 3 +
  // 1 * 2 + 1 = 9. With HMMs per stream, phone p and stream s use HMM 2p + s and the states of the
  // earlier HMMs are added up: phone 1, stream 1, k 2 gives 3 + 2 + 1 + 2 = 8.
  language::AcousticModel model;
  model.context_free = true;
  model.header.streams = 2;
  // Emitting states: HMM 0 three, HMM 1 two, HMM 2 one, HMM 3 three.
  set_hmms(model, {Words(16, 4), Words(9, 3), Words(4, 2), Words(16, 4)});
  const struct {
    int per_stream;
    std::int32_t phone, k, stream;
    std::uint64_t tied;
  } cases[] = {
      {0, 0, 0, 0, 0}, {0, 0, 2, 0, 2}, {0, 0, 0, 1, 3},  {0, 0, 2, 1, 5},
      {0, 1, 0, 0, 6}, {0, 1, 1, 1, 9}, {0, 2, 0, 1, 11}, {0, 3, 2, 1, 17},
      {1, 0, 0, 0, 0}, {1, 0, 1, 1, 4}, {1, 1, 0, 0, 5},  {1, 1, 2, 1, 8},
  };
  for (const auto& c : cases) {
    model.header.per_stream_models = c.per_stream;
    // Differs from every expected number, so a call that leaves its output untouched is caught.
    std::uint64_t tied = 99;
    EXPECT_EQ(StateTying(model).tie_state(c.phone, 255, 255, c.k, c.stream, tied), 0)
        << c.per_stream << " " << c.phone << " " << c.k << " " << c.stream;
    EXPECT_EQ(tied, c.tied) << c.per_stream << " " << c.phone << " " << c.k << " " << c.stream;
  }
  std::uint64_t tied = 0;
  model.header.per_stream_models = 0;
  EXPECT_EQ(StateTying(model).tie_state(4, 255, 255, 0, 0, tied), 1);  // no HMM for phone 4
  model.header.per_stream_models = 1;
  // With two streams, phone 2 would begin at HMM 4, and the model has HMMs 0 to 3.
  EXPECT_EQ(StateTying(model).tie_state(2, 255, 255, 0, 0, tied), 1);  // nor for phone 2
}

// Phone 0's tree: question 0, then leaf 3 (yes), leaf 5 (no); phone 1's
// tree: leaf 1. One stream, one emitting state per phone.
language::AcousticModel tree_model(Words question) {
  language::AcousticModel model;
  model.header.streams = 1;
  model.header.dimension = 2;
  model.header.mean_offset = 0;
  // The first two entries lead phones 0 and 1 to their groups at 2 and 4. The last value of each
  // group, 0 and 3, is where the phone's tree starts in the tree data.
  model.tables.tree_table = counted(std::vector<std::uint32_t>{2, 4, 1, 0, 1, 3});
  // A value with the top bit set is a leaf and carries the record number in its lower bits; any
  // other value is a question number, followed by the yes branch and then the no branch.
  model.tables.tree = counted(Words{0, 0x8000 + 3, 0x8000 + 5, 0x8000 + 1});
  model.tables.questions = counted(std::vector<std::uint8_t>(question.begin(), question.end()));
  model.tables.question_offsets = counted(std::vector<std::uint32_t>{0});
  return model;
}

// A question is a length byte and that many contexts; the bit 0x80 makes an entry ask about the
// right context instead of the left. So {2, 0x05, 0x83} is answered yes by left 5 or by right 3,
// and no by left 3 with right 5. Phone 1's tree is a lone leaf, which gives record 1 without
// asking anything.
TEST(StateTying, TreesAskAboutTheContexts) {
  const struct {
    Words question;
    std::int32_t phone, left, right;
    std::uint64_t tied;
  } cases[] = {
      {{1, 0x02}, 0, 2, 7, 3},       {{1, 0x02}, 0, 7, 2, 5},       {{1, 0x82}, 0, 7, 2, 3},
      {{1, 0x82}, 0, 2, 7, 5},       {{2, 0x05, 0x83}, 0, 5, 9, 3}, {{2, 0x05, 0x83}, 0, 9, 3, 3},
      {{2, 0x05, 0x83}, 0, 3, 5, 5}, {{1, 0x02}, 1, 2, 7, 1},
  };
  for (const auto& c : cases) {
    const language::AcousticModel model = tree_model(c.question);
    std::uint64_t tied = 99;
    EXPECT_EQ(StateTying(model).tie_state(c.phone, c.left, c.right, 0, 0, tied), 0);
    EXPECT_EQ(tied, c.tied) << c.question[1] << " " << c.phone << " " << c.left << " " << c.right;
  }
}

TEST(StateTying, TreeDataOutsideItsTablesFails) {
  // The first two cases leave the model as it is and ask for too much, a second state or an
  // unknown phone. The others move one index or length just past its table, or further, such as
  // question 1 where only question 0 exists.
  const struct {
    std::string name;
    std::function<void(language::AcousticModel&)> damage;
    std::int32_t phone, k;
  } cases[] = {
      {"no tree for the state", [](language::AcousticModel&) {}, 0, 1},
      {"no tree table entry for the phone", [](language::AcousticModel&) {}, 3, 0},
      {"group beyond the tree table", [](language::AcousticModel& m) { m.tables.tree_table.values[0] = 9; },
       0, 0},
      {"tree start beyond the tree data",
       [](language::AcousticModel& m) { m.tables.tree_table.values[3] = 4; }, 0, 0},
      {"question beyond the question table", [](language::AcousticModel& m) { m.tables.tree.values[0] = 1; },
       0, 0},
      {"question offset beyond the questions",
       [](language::AcousticModel& m) { m.tables.question_offsets.values[0] = 2; }, 0, 0},
      {"question list beyond the questions",
       [](language::AcousticModel& m) { m.tables.questions.values[0] = 2; }, 0, 0},
      {"subtree running off the tree data",
       [](language::AcousticModel& m) {
         // The answer at the root is no, so the whole yes branch has to be passed over. That
         // branch is a question with only one leaf after it, and the search for its end leaves the
         // data.
         m.tables.tree = counted(Words{0, 0, 0x8001});
       },
       0, 0},
      // Values the file lacks read as question 0: no leaf can follow.
      {"tree data shorter than its count",
       [](language::AcousticModel& m) {
         m.tables.tree = language::CountedTable<std::uint16_t>{0x7FFFFFFF, Words{0}};
       },
       0, 0},
  };
  for (const auto& c : cases) {
    // The question asks for right context 2 and the calls below give 2 on the left and 7 on the
    // right. The answer is therefore no, which makes the walk pass over the yes branch as well.
    language::AcousticModel model = tree_model({1, 0x82});
    c.damage(model);
    std::uint64_t tied = 0;
    EXPECT_EQ(StateTying(model).tie_state(c.phone, 2, 7, c.k, 0, tied), 1) << c.name;
  }
}

// Tree model with a unit per triphone: both triphones of phone 0 use HMM 0.
language::AcousticModel tree_model_with_tables(Words tree) {
  language::AcousticModel model = tree_model({1, 0x02});
  model.tables.tree = counted(std::move(tree));
  set_hmms(model, {{2, 1, 2, 3}, {2, 4, 5, 6}, {2, 7, 8, 9}});
  // Six records, so that leaf 5 of the usual tree has a mixture; only record 0 has two Gaussians.
  set_mixtures(model, {{2, 100, 0, 0, 101, 1, 0},
                       {1, 110, 1, 0},
                       {1, 120, 0, 0},
                       {1, 130, 1, 0},
                       {1, 140, 0, 0},
                       {1, 150, 1, 0}});
  model.tables.means = vectors(2, false, {1, 2, 3, 4});
  model.tables.variances = vectors(2, false, {5, 6});
  model.tables.variance_constants = counted(Words{7});
  // Record 0 for the one emitting state, then HMM 2, whose size is 2.
  model.tables.silence = {0, 2};
  return model;
}

// Two triphones of phone 0 with their contexts exchanged, which the question in the tree tells
// apart, and one of phone 1.
const std::vector<Triphone> kTreeTriphones = {kSilenceTriphone, {0, 2, 7}, {0, 7, 2}, {1, 40, 40}};

// The two units of phone 0 have the same HMM position, 4, but different mixtures, 1 and 2, because
// their contexts lead to leaves 3 and 5.
TEST(ModelWriter, TriphonesSharingAnHmmWriteItOnce) {
  language::AcousticModel model = tree_model_with_tables({0, 0x8000 + 3, 0x8000 + 5, 0x8000 + 1});
  TempDir out;
  ASSERT_EQ(write_model_files(out.path().string(), model, kTreeTriphones, true), 0);
  // Units 1 and 2 start with the position of HMM 0's one record.
  EXPECT_EQ(file_words(out, "boot5507.bin"), (Words{12, 4, 6, 8, 10, 0, 0, 4, 1, 4, 2, 8, 3}));
  // Three records of four words make 12: HMM 2 for silence first, then HMM 0, once, and HMM 1.
  EXPECT_EQ(file_words(out, "boot5510.bin"), (Words{12, 2, 7, 8, 9, 2, 1, 2, 3, 2, 4, 5, 6}));
}

// The leaves name only records 0 and 1, and silence uses record 0 too. Four units thus share two
// mixtures, and records 2 to 5 are left out of the output.
TEST(ModelWriter, TwoMixtureRecordsForEveryState) {
  language::AcousticModel model = tree_model_with_tables({0, 0x8000 + 0, 0x8000 + 1, 0x8000 + 1});
  TempDir out;
  ASSERT_EQ(write_model_files(out.path().string(), model, kTreeTriphones, true), 0);
  EXPECT_EQ(file_words(out, "boot5511.bin"), (Words{2, 0, 7}));
  // The total 11 is 1 + 3 * 2 words for record 0 and 1 + 3 for record 1.
  EXPECT_EQ(file_words(out, "boot5512.bin"), (Words{11, 2, 100, 0, 0, 101, 1, 0, 1, 110, 1, 0}));
  EXPECT_EQ(file_words(out, "boot5507.bin"), (Words{12, 4, 6, 8, 10, 0, 0, 4, 0, 4, 1, 8, 1}));
}

TEST(ModelWriter, BuiltInMeanOffsetIsClampedInTheLoadedTable) {
  language::AcousticModel model = context_free_model();
  model.header.mean_offset = 1;
  // Twice the static width of 2, so that the components the offset must leave alone are there to
  // be checked.
  model.header.dimension = 4;
  // Mean 0 goes over both limits: 32000 + 14951 is held at 32767, and -32000 - 2789 at -32768.
  model.tables.means = vectors(4, false, {32000, -32000, 5, 6, 0, 0, 0, 0, 100, 200, 300, 400});
  model.tables.variances = vectors(4, false, {1, 1, 1, 1, 2, 2, 2, 2});
  TempDir out;
  ASSERT_EQ(write_model_files(out.path().string(), model, kTwoPhones, true), 0);
  // Mean 2 first (silence's record 2), then mean 0, then mean 1; the offset
  // reaches the first two components (the static width).
  const auto s = [](int v) { return static_cast<std::uint16_t>(v); };
  EXPECT_EQ(file_words(out, "boot5508.bin"),
            (Words{3, s(100 + 14951), s(200 - 2789), 300, 400, 32767, s(-32768), 5, 6, s(14951),
                   s(-2789), 0, 0}));
  // The offset is added in the model's own vectors and not in a copy, so the clamped values can be
  // read back after the write.
  EXPECT_EQ(model.tables.means.components[0], 32767);
  EXPECT_EQ(model.tables.means.components[1], -32768);
}

TEST(ModelWriter, ByteComponentVectorsPairAcrossTheStaticWidth) {
  std::vector<std::int16_t> components(16);
  // The components run from 0x10 to 0x1F, so each output byte shows which component it came from.
  for (int i = 0; i < 16; ++i)
    components[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(0x10 + i);
  // Width 8 pairs component 0 with 8, giving 0x1018. With width 6 the pairs are six apart and
  // components 12 to 15 are dropped, as 16 / 6 rounds down to 2. Width 5 gives 3 and is refused,
  // and width 0 is refused before any division.
  const struct {
    std::int32_t static_width;
    int result;
    Words vector;
  } cases[] = {
      {8, 0, {0x1018, 0x1119, 0x121A, 0x131B, 0x141C, 0x151D, 0x161E, 0x171F}},
      {6, 0, {0x1016, 0x1117, 0x1218, 0x1319, 0x141A, 0x151B}},
      {5, 1, {}},
      {0, 1, {}},
  };
  for (const auto& c : cases) {
    language::AcousticModel model = context_free_model();
    model.header.dimension = 16;
    model.header.static_width = c.static_width;
    model.header.byte_means = 1;
    model.header.byte_variances = 1;
    model.tables.scale = Words(32, 9);
    std::vector<std::int16_t> all;
    // Three equal means; the variances take the first 32 values, which are two vectors.
    for (int v = 0; v < 3; ++v) all.insert(all.end(), components.begin(), components.end());
    model.tables.means = vectors(16, true, all);
    model.tables.variances =
        vectors(16, true, std::vector<std::int16_t>(all.begin(), all.begin() + 32));
    TempDir out;
    EXPECT_EQ(write_model_files(out.path().string(), model, kTwoPhones, true), c.result)
        << c.static_width;
    if (c.result != 0) continue;
    const Words means = file_words(out, "boot5508.bin");
    // One word for the count, then three vectors of half as many words as the components used. All
    // three are equal, so comparing the first is enough.
    ASSERT_EQ(means.size(), 1 + 3 * c.vector.size()) << c.static_width;
    EXPECT_EQ(Words(means.begin() + 1, means.begin() + 1 + static_cast<long>(c.vector.size())),
              c.vector);
    // The table goes out as it is, with no count in front.
    EXPECT_EQ(file_words(out, "scale.bin"), Words(32, 9));
  }
}

// Weights kept in a weight table come out inline: count, then weight, mean
// and variance per Gaussian. The four records are alike; each is written.
TEST(ModelWriter, WeightModesWriteInlineWeights) {
  // All three layouts lead to weight set 1. The first names it after the count, the second has no
  // set number and reaches it from the count of 2, and the third packs the set into the high byte
  // of 0x0102 and the count into the low byte.
  const struct {
    std::string name;
    int weight_mode;
    int packed;
    Words record;
  } cases[] = {
      {"weight set in the record", 1, 0, {2, 1, 0, 0, 1, 1}},
      {"weight set from the Gaussian count", 2, 0, {2, 0, 0, 1, 1}},
      {"packed count and weight set", 1, 1, {0x0102, 0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    language::AcousticModel model = context_free_model();
    model.header.weight_mode = c.weight_mode;
    model.header.packed_counts = c.packed;
    model.tables.weight_stride = 2;
    // Two sets of two weights, as the stride says: set 0 is 900 and 901, set 1 is 910 and 911.
    model.tables.weights = {900, 901, 910, 911};
    set_mixtures(model, {c.record, c.record, c.record, c.record});
    TempDir out;
    ASSERT_EQ(write_model_files(out.path().string(), model, kTwoPhones, true), 0) << c.name;
    // Four records of 1 + 3 * 2 words each make 28.
    Words expected = {28};
    for (int r = 0; r < 4; ++r) expected.insert(expected.end(), {2, 910, 0, 0, 911, 1, 1});
    EXPECT_EQ(file_words(out, "boot5512.bin"), expected) << c.name;
  }
}

// Every reference the write stage follows is checked where it is used.
TEST(ModelWriter, ReferencesOutsideTheirTablesFailTheWrite) {
  // Each case changes a model that is otherwise written successfully. The stream count of 30000
  // fails because three units for each stream make 90000, more than a word holds.
  const struct {
    std::string name;
    std::function<void(language::AcousticModel&)> damage;
  } cases[] = {
      {"silence record beyond the mixtures",
       [](language::AcousticModel& m) {
         m.tables.silence = {9, 3, 2};
       }},
      {"silence HMM beyond the HMMs",
       [](language::AcousticModel& m) {
         m.tables.silence = {2, 3, 7};
       }},
      {"silence HMM of another size",
       [](language::AcousticModel& m) {
         // Three entries call for an HMM of size 3, and HMM 0 has size 2.
         m.tables.silence = {2, 3, 0};
       }},
      {"no silence model", [](language::AcousticModel& m) { m.tables.silence = {}; }},
      {"mean beyond the means", [](language::AcousticModel& m) { m.tables.mixtures.values[2] = 3; }},
      {"variance beyond the variances", [](language::AcousticModel& m) { m.tables.mixtures.values[3] = 2; }},
      {"variance without its constant",
       [](language::AcousticModel& m) { m.tables.variance_constants = counted(Words{60}); }},
      {"weight beyond the weight table",
       [](language::AcousticModel& m) {
         m.header.weight_mode = 1;
         m.tables.weight_stride = 2;
         // Only set 0 fits here. The records name set 1, which would start at entry 2, one past
         // the end.
         m.tables.weights = {1, 2};
         set_mixtures(m, {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}});
       }},
      {"phone without an HMM",
       [](language::AcousticModel& m) {
         set_hmms(m, {{2, 1, 2, 3}, {3, 7, 8, 9, 10, 11, 12, 13, 14}});
       }},
      {"tied state beyond the mixtures",
       [](language::AcousticModel& m) {
         set_mixtures(m, {{1, 100, 0, 0}});
         // Silence is moved to the one record left, so its unit is written and the failure comes
         // from phone 1, whose state is tied to record 1.
         m.tables.silence = {0, 0, 2};
       }},
      {"negative stream count", [](language::AcousticModel& m) { m.header.streams = -1; }},
      {"units beyond a word", [](language::AcousticModel& m) { m.header.streams = 30000; }},
      {"HMM record beyond a word",
       [](language::AcousticModel& m) {
         // A size of 300 means a record of 90000 words. The count is raised to cover that many, so
         // the record is refused for its length and not for lying outside the table.
         m.tables.hmms.count = 300 * 300 + 8;
         m.tables.hmms.values[0] = 300;
       }},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so that one case's damage cannot reach the next.
    language::AcousticModel model = context_free_model();
    c.damage(model);
    TempDir out;
    EXPECT_EQ(write_model_files(out.path().string(), model, kTwoPhones, true), 1) << c.name;
  }
}

// The output directory has to exist beforehand: the writer does not create it, and the first file
// that cannot be opened ends the write.
TEST(ModelWriter, UnwritableDirectoryFails) {
  language::AcousticModel model = context_free_model();
  TempDir out;
  EXPECT_EQ(write_model_files(out.file("missing"), model, kTwoPhones, true), 1);
}

}  // namespace
}  // namespace vrz::netcomp
