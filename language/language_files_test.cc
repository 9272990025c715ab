/*
 * Writes small language packs into a temporary directory, loads them and checks the tables or the
 * failure result. Most tests start from one complete pack of tiny files, then replace, cut short
 * or remove single files to reach one rule of the loader at a time. The fixture keeps its
 * directory and its LanguageData for the whole test, so later loads in a test also show that a
 * reload replaces what the earlier one left.
 */
#include "language/language_files.h"

#include <gtest/gtest.h>

#include <map>

#include "testutil/temp_dir.h"

namespace vrz::language {
namespace {

using testutil::TempDir;

// Little-endian file content built value by value.
struct Le {
  std::string bytes;
  // Pushes the low byte first, so 0x4321 becomes the bytes 0x21 0x43. Bits above the low 16 are
  // dropped.
  Le& u16(std::uint32_t v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  // The low half goes first, which together with u16 gives four bytes in little-endian order.
  Le& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Le& u16s(std::initializer_list<std::uint32_t> values) {
    for (auto v : values) u16(v);
    return *this;
  }
  Le& u32s(std::initializer_list<std::uint32_t> values) {
    for (auto v : values) u32(v);
    return *this;
  }
};

// The defaults describe 16-bit means with the mean offset on, weights kept in the mixture records
// and unpacked counts. The result is eleven 32-bit values, 44 bytes; the tests on header length
// cut this string at byte positions.
Le header(std::int32_t byte_means = 0, std::int32_t mean_offset = 1, std::int32_t weight_mode = 0,
          std::int32_t packed = 0) {
  // dimension 2, static width 1, 2 streams, no per-stream models
  Le le;
  le.u32s({2, 1, static_cast<std::uint32_t>(byte_means), 0, static_cast<std::uint32_t>(mean_offset),
           0, 2, 0, 1, static_cast<std::uint32_t>(weight_mode), static_cast<std::uint32_t>(packed)});
  return le;
}

// A whole small pack: lexicon, header, one HMM with two emitting states, two
// mixture records of one Gaussian each, two means, two variances.
std::map<std::string, std::string> small_pack() {
  // The tables refer to each other, so a changed entry can break another file. The leading counts
  // differ in unit: LRS-10.bin states 8 words, which hold two records of 4 words, while _tree.bin
  // states 6 bytes for three 16-bit values and _tretbl.bin 8 bytes for two 32-bit values. In the
  // dictionary entry the literal is split after \xFF because the hex escape would otherwise take
  // in the letters A and B.
  return {
      {"LRS-14.bin", "A B"},
      {"LRS-13.bin", "a b c"},
      {"LRS-12.bin", Le().u32(5).bytes + std::string("\xFF" "AB\x80", 4) + std::string(1, '\x80')},
      {"LRS-1.bin", header().bytes},
      {"LRS-5.bin", Le().u32(9).u16s({3, 0, 1, 0, 0, 1, 0, 0, 0}).bytes},
      {"LRS-6.bin", Le().u32s({1, 0}).bytes},
      {"LRS-10.bin", Le().u32(8).u16s({1, 100, 0, 1, 1, 200, 1, 0}).bytes},
      {"LRS-11.bin", Le().u32(2).bytes},
      {"LRS-3.bin", Le().u32(2).u16s({10, 11, 20, 0xFFFF}).bytes},
      {"LRS-7.bin", Le().u32(2).u16s({30, 31, 40, 41}).bytes},
      {"LRS-2.bin", Le().u32(2).u16s({7, 8}).bytes},
      {"LRS-4.bin", Le().u16(3).u16s({0, 1, 0}).bytes},
      {"_qs.bin", Le().u32(2).bytes + std::string("\x01\x82", 2)},
      {"_qstbl.bin", Le().u32s({1, 0}).bytes},
      {"_tree.bin", Le().u32(6).u16s({0, 0x8000, 0x8001}).bytes},
      {"_tretbl.bin", Le().u32(8).u32s({0, 0}).bytes},
  };
}

class LanguageFilesTest : public ::testing::Test {
 protected:
  // Overwrites the named files and leaves others in place, so a file that an earlier step added
  // stays until it is removed.
  void write(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
  }
  // Removing a file that does not exist is no error here; the call just returns false.
  void remove(const std::string& name) { std::filesystem::remove(dir.file(name)); }
  // The three subdirectories are empty, so the built paths hold repeated slashes and every file is
  // found directly in the temporary directory.
  LoadResult load(PronunciationSource source = PronunciationSource::kPackLexicon) {
    return load_language_files(data, dir.path().string(), "", "", "", source);
  }

  TempDir dir;
  // Shared by all loads of one test, so references into its tables show the newest load.
  LanguageData data;
};

TEST_F(LanguageFilesTest, LoadsEveryTable) {
  write(small_pack());
  ASSERT_EQ(load(), LoadResult::kLoaded);
  ASSERT_TRUE(data.lexicon);
  // The phone table names a, b and c, so the number after the last name, 3, stands for "sp".
  EXPECT_EQ(data.boundary_phone, 3);
  const ModelTables& t = data.model.tables;
  EXPECT_FALSE(data.model.context_free);
  EXPECT_EQ(data.model.header.dimension, 2);
  EXPECT_EQ(t.max_emitting_states, 2u);
  // Each record is one count word plus three words for its single Gaussian, so the second starts
  // at word 4.
  EXPECT_EQ(t.mixture_starts, (std::vector<std::uint32_t>{0, 4}));
  // The stored 0xFFFF comes back as a signed 16-bit component.
  EXPECT_EQ(t.means.vector(1)[1], -1);
  EXPECT_EQ(t.variances.vector(1)[0], 40);
  EXPECT_EQ(t.variance_constants.values, (std::vector<std::uint16_t>{7, 8}));
  EXPECT_EQ(t.silence, (std::vector<std::uint16_t>{0, 1, 0}));
  EXPECT_EQ(t.questions.values, (std::vector<std::uint8_t>{1, 0x82}));
  // Six bytes of tree data make three 16-bit values.
  EXPECT_EQ(t.tree.count, 3u);
  EXPECT_EQ(t.tree_table.count, 2u);
  // The scale table belongs to byte vectors, and this pack has 16-bit ones.
  EXPECT_TRUE(t.scale.empty());
  const WorkTables& w = data.model.work;
  EXPECT_EQ(w.mean_numbers, (std::vector<std::int32_t>{-1, -1}));
  // One position more than the two mixture records; the HMM positions below likewise have two for
  // one HMM.
  EXPECT_EQ(w.mixture_positions.size(), 3u);
  EXPECT_EQ(w.hmm_numbers, (std::vector<std::int32_t>{-1}));
  EXPECT_EQ(w.hmm_positions.size(), 2u);
  EXPECT_EQ(w.tied_states.size(), 2u);

  // The second call works on tables that are already empty and must change nothing.
  free_language_data(data);
  free_language_data(data);
  EXPECT_EQ(data.model.tables.mixture_count, 0u);
  EXPECT_TRUE(data.model.work.mean_numbers.empty());
}

TEST_F(LanguageFilesTest, HeaderDefaultsAndLength) {
  auto pack = small_pack();
  // Without a header file the loader falls back on default values instead of failing.
  pack.erase("LRS-1.bin");
  // The default dimension is 16.
  pack["LRS-3.bin"] = Le().u32(1).bytes + std::string(32, '\x01');
  // One vector of sixteen 16-bit components takes 32 bytes, the same size as the means above.
  pack["LRS-7.bin"] = Le().u32(1).bytes + std::string(32, '\x02');
  write(pack);
  ASSERT_EQ(load(), LoadResult::kLoaded);
  const ModelHeader& h = data.model.header;
  EXPECT_EQ(h.dimension, 16);
  EXPECT_EQ(h.static_width, 8);
  EXPECT_EQ(h.streams, 2);
  EXPECT_EQ(h.mean_offset, 1);
  EXPECT_EQ(h.weight_mode, 0);
  // Two bytes of 0x01 make each component 0x0101.
  EXPECT_EQ(data.model.tables.means.vector(0)[15], 0x0101);

  // Brings back the header and the vectors of dimension 2, since the files written above fit only
  // dimension 16.
  write(small_pack());
  const std::string full = header(0, 0, 1, 1).bytes;
  // Nine values take 36 bytes, so 35 leave the ninth one incomplete.
  dir.write("LRS-1.bin", full.substr(0, 35));
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "fewer than nine values";
  EXPECT_FALSE(data.lexicon);
  // With exactly nine values the weight mode, which is the tenth, falls back to 0 although the
  // full string holds 1.
  dir.write("LRS-1.bin", full.substr(0, 36));
  ASSERT_EQ(load(), LoadResult::kLoaded);
  EXPECT_EQ(data.model.header.weight_mode, 0);
  // 42 bytes hold ten whole values and two bytes of the eleventh. Those two bytes are 1 and 0, yet
  // the value must read as 0 and not as 1.
  dir.write("LRS-1.bin", full.substr(0, 42));
  // The tenth value is now present and sets weight mode 1, so the load needs a weight table: one
  // weight, stride 1, value 5.
  dir.write("fxweight.cb", Le().u32(1).u16(1).u16(5).bytes);
  EXPECT_EQ(load(), LoadResult::kLoaded) << "a partial last value reads as 0";
  EXPECT_EQ(data.model.header.weight_mode, 1);
  EXPECT_EQ(data.model.header.packed_counts, 0);
}

TEST_F(LanguageFilesTest, UnsupportedHeaders) {
  write(small_pack());
  Le le = header();
  // Nine values are enough for a header, so only the static width of 12 is at fault here.
  dir.write("LRS-1.bin", Le().u32s({2, 12, 0, 0, 1, 0, 2, 0, 1}).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "static width above 11";
  // Width 11 is the largest accepted, and it loads although the dimension is only 2.
  dir.write("LRS-1.bin", Le().u32s({2, 11, 0, 0, 1, 0, 2, 0, 1}).bytes);
  EXPECT_EQ(load(), LoadResult::kLoaded);
  dir.write("LRS-1.bin", header(0, 1, 0, 1).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "packed counts without a weight mode";
  dir.write("LRS-1.bin", header(0, 1, 3, 0).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "unknown weight mode";
  dir.write("LRS-1.bin", Le().u32s({0, 1, 0, 0, 1, 0, 2, 0, 1}).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "dimension 0";
}

TEST_F(LanguageFilesTest, ByteMeansWithMeanOffsetReturnFiveBeforeOtherFiles) {
  // No model table is written, so this result can only come from a check made on the header before
  // the table files are needed. The phone table is absent too, which the lexicon accepts as an
  // empty table.
  write({{"LRS-14.bin", "A"}, {"LRS-12.bin", Le().u32(0).bytes}, {"LRS-1.bin", header(1, 1).bytes}});
  EXPECT_EQ(load(), LoadResult::kByteMeansWithOffset);
  EXPECT_TRUE(data.lexicon) << "the lexicon stays until release";
  EXPECT_EQ(data.model.header.byte_means, 1);
}

TEST_F(LanguageFilesTest, ByteVectorsNeedTheScaleTable) {
  auto pack = small_pack();
  // Byte means are allowed here because the mean offset is 0.
  pack["LRS-1.bin"] = header(1, 0).bytes;
  // Two means of two components take one byte each, four bytes in all.
  pack["LRS-3.bin"] = Le().u32(2).bytes + "\x01\x02\x03\xFF";
  write(pack);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "no scale.bin";
  // Three values are one too few for this pack; four are accepted below.
  dir.write("scale.bin", Le().u16s({1, 2, 3}).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "short scale.bin";
  dir.write("scale.bin", Le().u16s({1, 2, 3, 4}).bytes);
  ASSERT_EQ(load(), LoadResult::kLoaded);
  EXPECT_EQ(data.model.tables.scale, (std::vector<std::uint16_t>{1, 2, 3, 4}));
  EXPECT_TRUE(data.model.tables.means.bytes);
  // Byte components are read unsigned: 0xFF is 255, unlike the 16-bit 0xFFFF that reads as -1.
  EXPECT_EQ(data.model.tables.means.vector(1)[1], 255);
  dir.write("LRS-3.bin", Le().u32(2).bytes + "\x01\x02\x03");
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "short byte means";
}

TEST_F(LanguageFilesTest, WithoutQuestionsTheModelIsContextFree) {
  auto pack = small_pack();
  // Both tree files stay in the pack, so the empty tree below shows that they are ignored when the
  // questions are missing.
  pack.erase("_qs.bin");
  pack.erase("_qstbl.bin");
  write(pack);
  ASSERT_EQ(load(), LoadResult::kLoaded);
  EXPECT_TRUE(data.model.context_free);
  EXPECT_EQ(data.model.tables.tree.count, 0u);

  write(small_pack());
  // Once the questions are back, the tree files are required again.
  remove("_tretbl.bin");
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "questions without a tree table";
}

TEST_F(LanguageFilesTest, MixtureRecordOffsetsFollowTheWeightMode) {
  struct Case {
    const char* name;
    Le header;
    Le mixtures;
    std::vector<std::uint32_t> starts;
  };
  // The record length in words depends on the mode. With weights in the records it is 1 + 3 per
  // Gaussian, so counts 2, 1, 1 start at 0, 7 and 11. A named weight set gives 2 + 2 per Gaussian,
  // so a count of 2 puts the next record at 6. With the set taken from the count, or packed beside
  // it, it is 1 + 2 per Gaussian, which gives 5.
  const std::vector<Case> cases = {
      {"weights in the records", header(),
       Le().u32(15).u16s({2, 1, 0, 0, 1, 1, 1, 1, 1, 0, 3, 1, 0, 0, 1}), {0, 7, 11}},
      {"weight set named", header(0, 1, 1),
       Le().u32(11).u16s({2, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0}), {0, 6}},
      {"weight set from the count", header(0, 1, 2),
       Le().u32(8).u16s({2, 0, 0, 1, 1, 1, 0, 0}), {0, 5}},
      {"packed counts", header(0, 1, 1, 1),
       Le().u32(8).u16s({0x0102, 0, 0, 1, 1, 0x0001, 0, 0}), {0, 5}},
  };
  for (const auto& c : cases) {
    auto pack = small_pack();
    pack["LRS-1.bin"] = c.header.bytes;
    pack["LRS-10.bin"] = c.mixtures.bytes;
    // The record count must match the expected starts, since the loader finds the starts by
    // walking that many records.
    pack["LRS-11.bin"] = Le().u32(static_cast<std::uint32_t>(c.starts.size())).bytes;
    // Four weights with stride 2. The file is written for every case, though the first one keeps
    // its weights in the records.
    pack["fxweight.cb"] = Le().u32(4).u16(2).u16s({1, 2, 3, 4}).bytes;
    write(pack);
    ASSERT_EQ(load(), LoadResult::kLoaded) << c.name;
    EXPECT_EQ(data.model.tables.mixture_starts, c.starts) << c.name;
  }
  // From here on the tables are those of the last case, packed counts.
  const auto& t = data.model.tables;
  const auto second = mixture_record(data.model.header, t, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->gaussians, 1u);
  EXPECT_EQ(second->weight_set, 0u);
  // The second record starts at word 5 and has one packed word before its first Gaussian, hence 6.
  EXPECT_EQ(second->first_gaussian, 6u);
  // Only records 0 and 1 exist, so number 2 gives nothing.
  EXPECT_EQ(mixture_record(data.model.header, t, 2), std::nullopt);
  EXPECT_EQ(t.weight_stride, 2);
  EXPECT_EQ(t.weights, (std::vector<std::uint16_t>{1, 2, 3, 4}));

  remove("fxweight.cb");
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "a weight mode needs the weight table";
}

TEST_F(LanguageFilesTest, CompressedMeans) {
  auto pack = small_pack();
  // Leaving out the plain means file makes the loader build the means from the four compressed
  // files.
  pack.erase("LRS-3.bin");
  // Two centroids of dimension 2, three means, 16 corrections (4-bit numbers).
  pack["cls_centr.bin"] = Le().u16s({2, 0, 100, 200, 1000, 0xFFFF}).bytes;
  // The three means belong to classes 0, 1 and 1.
  pack["ROM2cls.bin"] = Le().u16s({3, 0, 0, 1, 1}).bytes;
  Le corrections;
  corrections.u16(16);
  for (std::uint32_t c = 0; c < 2; ++c) {
    // Each component has its own sixteen corrections: 0 to 15 for the first, 100 to 115 for the
    // second.
    for (std::uint32_t k = 0; k < 16; ++k) corrections.u16(c * 100 + k);
  }
  pack["fxerrcb.bin"] = corrections.bytes;
  // Numbers per component: mean 0: 1, 2; mean 1: 3, 4; mean 2: 15, 0.
  pack["fxenc.bin"] = Le().u32(2).u16s({0x4321, 0x000F}).bytes;
  write(pack);
  ASSERT_EQ(load(), LoadResult::kLoaded);
  // A reference into data, so after the second load below it shows the new means.
  const VectorTable& means = data.model.tables.means;
  ASSERT_EQ(means.count, 3u);
  // A component is the centroid value plus the correction picked by its number, taken from the low
  // four bits upward. Mean 0 is 100 + 1 and 200 + 102. Mean 2 has class 1 and numbers 15 and 0, so
  // it is 1000 + 15 and -1 + 100.
  EXPECT_EQ(std::vector<std::int16_t>(means.components.begin(), means.components.end()),
            (std::vector<std::int16_t>{101, 302, 1003, 103, 1015, 99}));

  // 256 corrections: 8-bit numbers, two per word.
  Le wide;
  wide.u16(256);
  // Component 0 gets corrections 0 to 255 and component 1 gets 256 to 511.
  for (std::uint32_t i = 0; i < 512; ++i) wide.u16(i);
  dir.write("fxerrcb.bin", wide.bytes);
  // The low byte of each word comes first: 0x06FF gives number 255 to the first component of mean
  // 2 and 6 to its second.
  dir.write("fxenc.bin", Le().u32(3).u16s({0x0201, 0x0403, 0x06FF}).bytes);
  ASSERT_EQ(load(), LoadResult::kLoaded);
  EXPECT_EQ(means.components[0], 101);
  EXPECT_EQ(means.components[1], 200 + 256 + 2);
  EXPECT_EQ(means.components[4], 1000 + 255);

  for (const char* name : {"cls_centr.bin", "ROM2cls.bin", "fxerrcb.bin", "fxenc.bin"}) {
    // Writing the whole pack again restores the file removed in the previous round, so just one is
    // missing each time.
    write(pack);
    remove(name);
    EXPECT_EQ(load(), LoadResult::kModelUnreadable) << name << " missing";
  }
  write(pack);
  // With two centroids the valid classes are 0 and 1.
  dir.write("ROM2cls.bin", Le().u16s({3, 0, 0, 2, 1}).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "class beyond the centroids";
  write(pack);
  // Only two corrections per component remain, while the packed numbers go up to 15.
  dir.write("fxerrcb.bin", Le().u16s({2, 0, 0, 0, 0}).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "correction number beyond the table";
  write(pack);
  // One word holds four numbers, but three means of two components need six.
  dir.write("fxenc.bin", Le().u32(1).u16s({0x4321}).bytes);
  EXPECT_EQ(load(), LoadResult::kModelUnreadable) << "too few correction numbers";
}

TEST_F(LanguageFilesTest, TakenAsReadFilesKeepTheirCount) {
  auto pack = small_pack();
  // The file claims five constants and holds one; the load succeeds and the other four read as 0.
  pack["LRS-2.bin"] = Le().u32(5).u16(7).bytes;
  // A length of 100 bytes with no data behind it still gives 50 tree values, all 0.
  pack["_tree.bin"] = Le().u32(100).bytes;
  write(pack);
  ASSERT_EQ(load(), LoadResult::kLoaded);
  const ModelTables& t = data.model.tables;
  EXPECT_EQ(t.variance_constants.count, 5u);
  EXPECT_EQ(t.variance_constants.at(0), 7);
  EXPECT_EQ(t.variance_constants.at(4), 0);
  EXPECT_EQ(t.tree.count, 50u);
  EXPECT_EQ(t.tree.at(49), 0);
}

TEST_F(LanguageFilesTest, InconsistentModelsFail) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
  };
  // Each row breaks one file. Offset 9 is just past the nine-word HMM table. In the record that
  // runs past its table, the second record starts at word 4 with a count of 2, so it needs seven
  // words and would end at 11, beyond the stated 7. The counts beyond any pack check that a huge
  // number ends in a failure result.
  const std::vector<Case> cases = {
      {"HMM offset beyond the table", "LRS-6.bin", Le().u32s({1, 9}).bytes},
      {"HMM record beyond the table", "LRS-6.bin", Le().u32s({1, 1}).bytes},
      {"HMM record of size 0", "LRS-5.bin", Le().u32(9).u16(0).bytes},
      {"HMM offsets beyond any pack", "LRS-6.bin", Le().u32s({0xFFFFFFFF, 0}).bytes},
      {"more mixture records than the table", "LRS-11.bin", Le().u32(3).bytes},
      {"mixture record running past the table", "LRS-10.bin", Le().u32(7).u16s({1, 1, 0, 0, 2}).bytes},
      {"mixture count beyond any pack", "LRS-11.bin", Le().u32(0x7FFFFFFF).bytes},
      {"mixture count cut short", "LRS-11.bin", "\x02"},
      {"means cut short", "LRS-3.bin", Le().u32(2).u16s({1, 2, 3}).bytes},
      {"mean count beyond the file", "LRS-3.bin", Le().u32(0xFFFFFFFF).bytes},
      {"variances cut short", "LRS-7.bin", Le().u32(2).u16s({1, 2, 3}).bytes},
      {"silence model cut short", "LRS-4.bin", Le().u16(3).u16s({0, 1}).bytes},
      {"weights cut short", "fxweight.cb", Le().u32(4).u16(2).u16s({1, 2, 3}).bytes},
  };
  for (const auto& c : cases) {
    auto pack = small_pack();
    // The weight table matters only with a weight mode, so this case needs a header that asks for
    // it.
    if (std::string(c.file) == "fxweight.cb") pack["LRS-1.bin"] = header(0, 1, 2).bytes;
    pack[c.file] = c.bytes;
    write(pack);
    EXPECT_EQ(load(), LoadResult::kModelUnreadable) << c.name;
    // A failed model load also takes down the lexicon that had loaded before it.
    EXPECT_FALSE(data.lexicon) << c.name;
    EXPECT_EQ(data.model.tables.mixture_count, 0u) << c.name;
    // Empties the directory for the next case, so that an extra file such as fxweight.cb does not
    // carry over.
    for (const auto& [name, bytes] : pack) remove(name);
  }
  // LRS-3.bin is not in this list because its absence selects the compressed means.
  for (const char* name : {"LRS-5.bin", "LRS-6.bin", "LRS-10.bin", "LRS-11.bin", "LRS-7.bin",
                           "LRS-2.bin", "LRS-4.bin", "_qstbl.bin", "_tree.bin"}) {
    write(small_pack());
    remove(name);
    EXPECT_EQ(load(), LoadResult::kModelUnreadable) << name << " missing";
  }
}

TEST_F(LanguageFilesTest, LexiconFailureIsResultTwo) {
  write(small_pack());
  remove("LRS-14.bin");
  EXPECT_EQ(load(), LoadResult::kLexiconUnreadable);
  EXPECT_FALSE(data.lexicon);
  write(small_pack());
  // The pack is complete again, so the source alone causes this failure.
  EXPECT_EQ(load(PronunciationSource::kExternalPronouncer), LoadResult::kLexiconUnreadable)
      << "no letter-to-sound pronouncer";
}

}  // namespace
}  // namespace vrz::language
