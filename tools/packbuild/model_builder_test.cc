/*
 * Checks the synthetic models by writing them as real packs and loading them with the language
 * loader. The ModelPack fixture turns option text into a model, its encoded files and a directory;
 * the tests then compare the loaded tables with the model in memory, or damage single files and
 * expect the load to fail. One test skips the loader and walks the generated trees directly. In
 * the fixture, write must come before load, since it fills the directory that load reads.
 */
#include "tools/packbuild/model_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "language/language_files.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/dictionary_encoding.h"

namespace vrz::packbuild {
namespace {

const std::vector<std::string> kPhones = {"a", "b", "c", "d", "e"};

// A pack directory with a small lexicon and the model's files.
class ModelPack : public ::testing::Test {
 protected:
  // Empties the directory first, because the set of files depends on the options: tree or
  // compressed-mean files of an earlier case would otherwise sit beside the new model. The model
  // is made for the same phones as the phone table written here.
  void write(const std::string& options_text) {
    model = synthesize_model(parse_model_options(options_text), kPhones.size());
    files = encode_model_files(model);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::filesystem::remove(entry.path());
    }
    LexiconSource lexicon{"A", kPhones, {{"A", {"a"}, 1}}};
    dir.write("LRS-14.bin", lexicon.alphabet);
    dir.write("LRS-13.bin", encode_phone_table(lexicon.phones));
    dir.write("LRS-12.bin", encode_dictionary(lexicon));
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
  }
  // Successive loads fill the same data member, so a context-free case after one with trees also
  // shows that the loader leaves no old tree tables behind.
  language::LoadResult load() { return language::load_language_files(data, dir.path().string(), "", "", "", language::PronunciationSource::kPackLexicon); }

  testutil::TempDir dir;
  SyntheticModel model;
  std::map<std::string, std::string> files;
  language::LanguageData data;
};

template <typename T>
std::vector<T> whole(const language::CountedTable<T>& table) {
  // A non-fatal check, since ASSERT macros cannot be used in a function that returns a value.
  // Tables absent from a pack have to come back with a count of 0 and no values.
  EXPECT_EQ(table.values.size(), table.count);
  return table.values;
}

TEST_F(ModelPack, LoaderReadsBackWhatTheBuilderWrote) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"decision trees", ""},
      {"context-free", "trees no"},
      {"weight set named", "weight_mode 1\ngaussians 3\nseed 7"},
      {"weight set from the count", "weight_mode 2\ngaussians 4"},
      {"packed, weight set named", "weight_mode 1\npacked_counts yes\ngaussians 3"},
      {"packed, weight set from the count", "weight_mode 2\npacked_counts yes"},
      {"byte vectors", "byte_means yes\nbyte_variances yes\nmean_offset no"},
      {"byte variances", "byte_variances yes"},
      {"compressed means, 4-bit", "compressed_means 16\ndimension 5"},
      {"compressed means, 8-bit", "compressed_means 256\nbyte_means yes\nmean_offset no"},
      {"no header", "header none"},
      {"nine-value header", "header nine\nstreams 1\ndimension 4\nstatic_width 2"},
      {"per-stream models", "per_stream_models yes\nstreams 3\nstates 2"},
      {"static width 11", "static_width 11\ndimension 22\n# comment\n\nstates 1"},
      {"tied states spread over the trees", "tied_states 100\nquestions 30\nquestion_phones 6"},
  };
  for (const auto& [name, options] : cases) {
    SCOPED_TRACE(name);
    write(options);
    ASSERT_EQ(load(), language::LoadResult::kLoaded);
    const language::ModelHeader& h = data.model.header;
    EXPECT_EQ(h.dimension, model.header.dimension);
    EXPECT_EQ(h.static_width, model.header.static_width);
    // Compressed means are rebuilt as 16-bit sums, so the loader is expected to clear the flag
    // even where the options set byte_means.
    EXPECT_EQ(h.byte_means, model.compressed ? 0 : model.header.byte_means);
    EXPECT_EQ(h.byte_variances, model.header.byte_variances);
    EXPECT_EQ(h.mean_offset, model.header.mean_offset);
    EXPECT_EQ(h.streams, model.header.streams);
    EXPECT_EQ(h.per_stream_models, model.header.per_stream_models);
    EXPECT_EQ(h.weight_mode, model.header.weight_mode);
    EXPECT_EQ(h.packed_counts, model.header.packed_counts);
    EXPECT_EQ(data.model.context_free, !model.trees);

    const language::ModelTables& t = data.model.tables;
    EXPECT_EQ(t.scale, model.scale);
    EXPECT_EQ(whole(t.questions), model.questions);
    EXPECT_EQ(whole(t.question_offsets), model.question_offsets);
    EXPECT_EQ(whole(t.tree), model.tree);
    EXPECT_EQ(whole(t.tree_table), model.tree_table);
    EXPECT_EQ(whole(t.hmms), model.hmms);
    EXPECT_EQ(whole(t.hmm_offsets), model.hmm_offsets);
    // The first word of an HMM record is its size, one more than the number of emitting states.
    EXPECT_EQ(t.max_emitting_states, static_cast<std::uint32_t>(model.hmms[0] - 1));
    EXPECT_EQ(whole(t.mixtures), model.mixtures);
    // The pack stores only how many records there are, so equality here shows that the loader
    // found each start by walking the mixture table.
    EXPECT_EQ(t.mixture_starts, model.mixture_starts);
    EXPECT_EQ(t.weight_stride, model.weight_stride);
    EXPECT_EQ(t.weights, model.weights);
    EXPECT_EQ(t.means.count, model.mean_count);
    EXPECT_EQ(t.means.components, model.means);
    EXPECT_EQ(t.variances.count, model.variance_count);
    EXPECT_EQ(t.variances.components, model.variances);
    EXPECT_EQ(whole(t.variance_constants), model.variance_constants);
    EXPECT_EQ(t.silence, model.silence);
  }
}

TEST_F(ModelPack, HeaderCombinationsTheLoaderRefuses) {
  // Byte means load only with mean_offset no, as the round-trip cases set it; here the offset
  // keeps its default and the loader gives a result of its own for that.
  write("byte_means yes");
  EXPECT_EQ(load(), language::LoadResult::kByteMeansWithOffset);
  write("static_width 12");
  EXPECT_EQ(load(), language::LoadResult::kModelUnreadable);
  EXPECT_THROW(parse_model_options("packed_counts yes"), SourceError);
  // With no header file the stream count would be written nowhere, and the nine-value form has no
  // place for a weight mode, so the parser refuses both.
  EXPECT_THROW(parse_model_options("header none\nstreams 1"), SourceError);
  EXPECT_THROW(parse_model_options("header nine\nweight_mode 2"), SourceError);
  EXPECT_THROW(parse_model_options("colour blue"), SourceError);
  EXPECT_THROW(parse_model_options("states 0"), SourceError);
  EXPECT_THROW(parse_model_options("trees maybe"), SourceError);
  EXPECT_THROW(parse_model_options("streams 2 3"), SourceError);
  EXPECT_THROW(synthesize_model(ModelOptions(), 0), SourceError);
  // One phone more than the 126 that trees allow.
  EXPECT_THROW(synthesize_model(ModelOptions(), 127), SourceError);
}

// The leaves of the tree that starts at position at, in prefix order; at
// moves past the tree.
std::vector<std::uint16_t> tree_leaves(const std::vector<std::uint16_t>& tree, std::size_t& at) {
  const std::uint16_t value = tree.at(at++);
  // The high bit marks a leaf and the other 15 bits are its record number. A word without it is a
  // question, followed by two subtrees.
  if (value & 0x8000) return {static_cast<std::uint16_t>(value & 0x7FFF)};
  // Because at is passed by reference, this call leaves it at the start of the second subtree,
  // which the next call reads.
  std::vector<std::uint16_t> leaves = tree_leaves(tree, at);
  for (std::uint16_t leaf : tree_leaves(tree, at)) leaves.push_back(leaf);
  return leaves;
}

TEST(ModelBuilder, TiedStatesSpreadEvenlyOverEveryTree) {
  // 5 phones × 2 streams × 3 states: 30 trees; 100 tied states give ten trees
  // of 4 leaves and twenty of 3.
  const SyntheticModel model =
      synthesize_model(parse_model_options("tied_states 100\nquestions 20\nquestion_phones 6"), kPhones.size());
  std::map<std::size_t, int> trees_of_size;
  std::set<std::uint16_t> records;
  for (std::size_t group = 0; group < kPhones.size() * 2; ++group) {
    const std::uint32_t position = model.tree_table.at(group);
    ASSERT_EQ(model.tree_table.at(position), 3u);
    for (std::uint32_t k = 0; k < 3; ++k) {
      std::size_t at = model.tree_table.at(position + 1 + k);
      const std::vector<std::uint16_t> leaves = tree_leaves(model.tree, at);
      ++trees_of_size[leaves.size()];
      // insert reports false for a number already present, so a record shared by two leaves fails
      // here.
      for (std::uint16_t leaf : leaves) EXPECT_TRUE(records.insert(leaf).second) << "leaf " << leaf;
    }
  }
  // Ten trees of 4 and twenty of 3 add up to 100 leaves. As they are all distinct, a largest
  // number of 99 means that 0 to 99 are each used once.
  EXPECT_EQ(trees_of_size, (std::map<std::size_t, int>{{3, 20}, {4, 10}}));
  EXPECT_EQ(model.mixture_starts.size(), 100u + 3u);  // and the silence model's states
  EXPECT_EQ(*records.rbegin(), 99);
  for (std::size_t q = 0; q < model.question_offsets.size(); ++q) {
    const std::uint8_t phones = model.questions.at(model.question_offsets[q]);
    EXPECT_GE(phones, 1);
    EXPECT_LE(phones, 6);
  }
  // One fewer than the 30 trees, so some tree would have no leaf.
  EXPECT_THROW(synthesize_model(parse_model_options("tied_states 29"), kPhones.size()), SourceError);
  EXPECT_THROW(parse_model_options("tied_states 100\ntrees no"), SourceError);
}

// Files whose every byte the loader needs; the others are taken as read.
const std::set<std::string> kWholeFiles = {
    "LRS-1.bin",  "scale.bin",     "fxweight.cb", "LRS-11.bin",  "LRS-3.bin", "LRS-7.bin",
    "LRS-4.bin",  "cls_centr.bin", "ROM2cls.bin", "fxerrcb.bin", "fxenc.bin"};

TEST_F(ModelPack, FilesCutShortFailOrAreTakenAsRead) {
  // Between them the two option sets cover the tree files and, without trees, the weight, scale
  // and compressed-mean files.
  for (const char* options : {"", "weight_mode 1\npacked_counts yes\ncompressed_means 16\n"
                                  "byte_variances yes\ntrees no"}) {
    write(options);
    for (const auto& [name, bytes] : files) {
      // The cuts fall inside and just after a leading count, in the middle of the data and at its
      // end, odd ones splitting a 16-bit value. The set drops duplicates, and cuts that would not
      // shorten a small file are skipped below.
      std::set<std::size_t> cuts = {0, 1, 2, 3, 4, 5, 7, bytes.size() / 3, bytes.size() / 2,
                                    bytes.size() - 2, bytes.size() - 1};
      for (std::size_t cut : cuts) {
        if (cut >= bytes.size()) continue;
        SCOPED_TRACE(name + " cut at " + std::to_string(cut));
        dir.write(name, bytes.substr(0, cut));
        const language::LoadResult result = load();
        // A header of nine values or more is whole; the optional values then read as 0.
        if (kWholeFiles.count(name) && !(name == "LRS-1.bin" && cut >= 36)) {
          EXPECT_EQ(result, language::LoadResult::kModelUnreadable);
        } else {
          EXPECT_TRUE(result == language::LoadResult::kLoaded ||
                      result == language::LoadResult::kModelUnreadable);
        }
        // The first four bytes hold the count, so once they survive the load succeeds and reports
        // the full count, however few values follow.
        if (name == "LRS-2.bin" && cut >= 4) {
          EXPECT_EQ(result, language::LoadResult::kLoaded);
          EXPECT_EQ(data.model.tables.variance_constants.count, model.variance_constants.size());
        }
      }
      dir.write(name, bytes);
      std::filesystem::remove(dir.file(name));
      const language::LoadResult result = load();
      // For the two named files the result is compared with itself, so either outcome passes;
      // without one of the others the load must fail.
      EXPECT_EQ(result, name == "LRS-1.bin" || name == "_qs.bin" ? result : language::LoadResult::kModelUnreadable) << name << " missing";
      dir.write(name, bytes);
    }
    // With each file restored the pack loads again, which ties the failures above to the damage
    // alone.
    ASSERT_EQ(load(), language::LoadResult::kLoaded);
  }
}

// Overwrites two bytes in place, low byte first, without growing the string; at + 1 must lie
// inside it.
void put_u16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
  put_u16(bytes, at, value & 0xFFFF);
  put_u16(bytes, at + 2, value >> 16);
}

TEST_F(ModelPack, ReferencesOutOfRangeFailTheLoad) {
  struct Case {
    const char* name;
    const char* options;
    const char* file;
    // A plain function pointer, so the lambdas below can capture nothing and get the model as an
    // argument to work out where to write.
    void (*damage)(std::string& bytes, const SyntheticModel& model);
  };
  const std::vector<Case> cases = {
      {"one mixture record more than the table holds", "", "LRS-11.bin",
       [](std::string& b, const SyntheticModel& m) {
         put_u32(b, 0, static_cast<std::uint32_t>(m.mixture_starts.size() + 1));
       }},
      {"HMM offset at the end of the table", "", "LRS-6.bin",
       [](std::string& b, const SyntheticModel& m) {
         // The last four bytes are the offset of the silence HMM; the new value points one past
         // the last table entry.
         put_u32(b, b.size() - 4, static_cast<std::uint32_t>(m.hmms.size()));
       }},
      {"HMM record longer than the table", "", "LRS-5.bin",
       [](std::string& b, const SyntheticModel& m) {
         // Skips the 4-byte count, then 2 bytes per value, to reach the size of the last HMM. A
         // size of 200 claims 40000 values where a record of 3 states has 16.
         put_u16(b, 4 + 2 * m.hmm_offsets.back(), 200);
       }},
      {"last mixture record running past the table", "", "LRS-10.bin",
       [](std::string& b, const SyntheticModel& m) {
         put_u16(b, 4 + 2 * m.mixture_starts.back(), 255);
       }},
      {"mean class beyond the centroids", "compressed_means 16", "ROM2cls.bin",
       [](std::string& b, const SyntheticModel& m) {
         // The classes start at byte 4, after a 16-bit count and a 16-bit zero. Valid classes end
         // at centroid_count - 1, so this is the first one out of range.
         put_u16(b, 4, m.compressed_means.centroid_count);
       }},
      {"more correction numbers than the file holds", "compressed_means 256", "fxenc.bin",
       [](std::string& b, const SyntheticModel& m) {
         put_u32(b, 0, static_cast<std::uint32_t>(m.compressed_means.number_words.size() + 1));
       }},
  };
  for (const auto& c : cases) {
    write(c.options);
    // The damage is done to a copy, and write rebuilds the whole pack for each case, so one case
    // does not affect the next.
    std::string bytes = files.at(c.file);
    c.damage(bytes, model);
    dir.write(c.file, bytes);
    EXPECT_EQ(load(), language::LoadResult::kModelUnreadable) << c.name;
  }
}

}  // namespace
}  // namespace vrz::packbuild
