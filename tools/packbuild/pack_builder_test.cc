/*
 * Runs the pack builder on sources written below a temporary directory or filled in memory, then
 * checks the pack through the vocab readers or byte for byte. The tests of refused sources start
 * from valid_source() and change or remove entries, so they rest on that source building without
 * an error of its own. Where a call must throw inside a try block, ADD_FAILURE follows it, as a
 * call that returns normally would otherwise let the test pass.
 */
#include "tools/packbuild/pack_builder.h"

#include <gtest/gtest.h>

#include "testutil/temp_dir.h"
#include "vocab/extension_registry.h"
#include "vocab/extension_word_file.h"
#include "vocab/magic_word_table.h"

namespace vrz::packbuild {
namespace {

using testutil::read_file;
using testutil::TempDir;
using SourceFiles = std::map<std::string, std::string>;

// A source directory that builds: every part present once.
SourceFiles valid_source() {
  // The entries mix comments, blank lines, tabs, repeated blanks, CRLF endings, a magic word
  // without variants and a negative value. LRS-0.bin gives its length of 5, because its first byte
  // is zero and a plain literal would end there.
  return {
      {"words.txt", "EINS\nZWEI\nDREI\nHALLO_VOX\r\n"},
      {"compounds.txt", "HALLO_VOX\n"},
      {"magic_words.txt",
       "# magic word, then its variants\n"
       "HALLO HALO HALLOH\n"
       "\n"
       "  VOX\tFOX  VOKS \r\n"
       "SOLO\n"},
      {"extensions.txt", "NUMERO LRS-44.bin\n# none yet\nMASS LRS-45.bin\n"},
      {"extensions/NUMERO.txt", "EINS\n|\nZWEI\n@END\nEINS 1\nZWEI   -2\n"},
      {"extensions/MASS.txt", "(\nDREI\n)\n@END\n"},
      {"boot/LRS-0.bin", std::string("\0\x01\r\n\xFF", 5)},
      {"boot/LRS-40.bin", ""},
  };
}

// Source files stay below src and the pack goes elsewhere, since read_pack_source refuses a name
// in src that no part owns.
void write_source(const TempDir& dir, const SourceFiles& files) {
  for (const auto& [name, bytes] : files) dir.write("src/" + name, bytes);
}

TEST(PackBuilder, SourceRoundTripsThroughTheCompilersReaders) {
  TempDir dir;
  const SourceFiles files = valid_source();
  write_source(dir, files);
  write_pack(read_pack_source(dir.path() / "src"), dir.path() / "pack");
  const std::string pack = dir.file("pack") + "/";

  // Both lists are compared with their source text, so even the CRLF at the end of words.txt has
  // to survive.
  EXPECT_EQ(read_file(pack + "LRS-41.bin"), files.at("words.txt"));
  EXPECT_EQ(read_file(pack + "LRS-22.bin"), files.at("compounds.txt"));
  EXPECT_EQ(read_file(pack + "LRS-0.bin"), files.at("boot/LRS-0.bin"));
  EXPECT_TRUE(std::filesystem::exists(pack + "LRS-40.bin"));

  MagicWordTable magic;
  read_magic_word_table(pack + "LRS-21.bin", magic);
  // Tabs and doubled blanks in the source only separate words, and SOLO comes back with an empty
  // variant list.
  EXPECT_EQ(magic, (MagicWordTable{
                       {"HALLO", {"HALO", "HALLOH"}}, {"VOX", {"FOX", "VOKS"}}, {"SOLO", {}}}));

  ExtensionRegistry registry(pack);
  registry.load_extension_table();
  EXPECT_EQ(registry.keys, (std::vector<std::string>{"NUMERO", "MASS"}));
  EXPECT_EQ(registry.files,
            (std::map<std::string, std::string>{{"NUMERO", "LRS-44.bin"}, {"MASS", "LRS-45.bin"}}));

  ExtensionWordFile numero;
  read_extension_word_file(numero.words, numero.values, pack + "LRS-44.bin", registry.end_marker);
  // The operator line "|" is kept among the words in its place, while the end marker belongs to
  // neither words nor values.
  EXPECT_EQ(numero.words, (std::vector<std::string>{"EINS", "|", "ZWEI"}));
  EXPECT_EQ(numero.values, (std::map<std::string, std::int32_t>{{"EINS", 1}, {"ZWEI", -2}}));
  ExtensionWordFile mass;
  read_extension_word_file(mass.words, mass.values, pack + "LRS-45.bin", registry.end_marker);
  EXPECT_EQ(mass.words, (std::vector<std::string>{"(", "DREI", ")"}));
  EXPECT_TRUE(mass.values.empty());
}

TEST(PackBuilder, ScrambledFilesHaveTheirExactBytes) {
  PackSource source;
  source.magic_words = {{"AB", {"C"}}};
  source.extensions = std::vector<ExtensionSource>{{"N", "LRS-44.bin", {"A"}, {{"A", 1}}}};
  TempDir dir;
  write_pack(source, dir.path());
  // The decoded line is "AB C " with its final blank. Each character is written as its code less
  // 23: A (65) gives 42, B 43, the blank (32) 9 and C 44.
  EXPECT_EQ(read_file(dir.file("LRS-21.bin")), "42 43 9 44 9\n");
  EXPECT_EQ(read_file(dir.file("LRS-43.bin")), "N LRS-44.bin\n");
  // The offset grows with the line: "A" is written less 5 (65 gives 60), "@END" less 6 (64 gives
  // 58) and "A 1" less 7 (65 gives 58, the blank 25, the digit 42).
  EXPECT_EQ(read_file(dir.file("LRS-44.bin")), "60\n58 63 72 62\n58 25 42\n");
  EXPECT_EQ(read_file(dir.file("LRS-41.bin")), "");
  // compounds has no value here, which differs from an empty text: no file may appear.
  EXPECT_FALSE(std::filesystem::exists(dir.file("LRS-22.bin")));
}

TEST(PackBuilder, ExtensionTableIsWrittenOnlyWhenTheSourceHasOne) {
  TempDir dir;
  PackSource source;
  write_pack(source, dir.path() / "old");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "old" / "LRS-43.bin"));
  // emplace() makes the optional hold an empty list, so from here on the table file exists but has
  // no lines.
  source.extensions.emplace();
  write_pack(source, dir.path() / "empty");
  EXPECT_EQ(read_file(dir.file("empty/LRS-43.bin")), "");

  SourceFiles files = valid_source();
  // The word files go together with the table, because a file in extensions that no table line
  // names is itself an error.
  files.erase("extensions.txt");
  files.erase("extensions/NUMERO.txt");
  files.erase("extensions/MASS.txt");
  write_source(dir, files);
  EXPECT_FALSE(read_pack_source(dir.path() / "src").extensions.has_value());
}

// The compiler refuses a pack with an empty extension table (error 21), so
// the builder refuses the source that would make one.
TEST(PackBuilder, AnExtensionTableWithoutExtensionsIsRefused) {
  TempDir dir;
  SourceFiles files = valid_source();
  // The file has text, but comments and blank lines name no extension, so it counts as an empty
  // table.
  files["extensions.txt"] = "# the numbers come later\n\n";
  files.erase("extensions/NUMERO.txt");
  files.erase("extensions/MASS.txt");
  write_source(dir, files);
  try {
    read_pack_source(dir.path() / "src");
    ADD_FAILURE() << "no error for an empty extensions.txt";
  } catch (const PackBuildError& e) {
    EXPECT_TRUE(e.file().ends_with("extensions.txt")) << e.what();
    EXPECT_NE(std::string(e.what()).find("names no extension"), std::string::npos) << e.what();
  }
}

TEST(PackBuilder, RawFilesReplaceGeneratedOnes) {
  PackSource source;
  source.magic_words = {{"A", {"B"}}};
  // The first name is one that the magic words part also generates, the second belongs to no part;
  // both must end up with the raw bytes.
  source.raw_files = {{"LRS-21.bin", "42 x\n"}, {"LRS-99.bin", "raw"}};
  TempDir dir;
  write_pack(source, dir.path());
  EXPECT_EQ(read_file(dir.file("LRS-21.bin")), "42 x\n");
  EXPECT_EQ(read_file(dir.file("LRS-99.bin")), "raw");
  // write_pack_file keeps no record of names, so it may replace a file of a finished pack.
  write_pack_file(dir.path(), "LRS-99.bin", "again");
  EXPECT_EQ(read_file(dir.file("LRS-99.bin")), "again");
}

TEST(PackBuilder, ConflictingPackFilesAreErrors) {
  struct Case {
    PackSource source;
    std::string file;
  };
  Case cases[3];
  // In the first two cases two parts claim one name: a boot file meets the magic-word table, then
  // an extension's word file meets the word list. The third name leaves the pack directory and is
  // refused before anything is written under it.
  cases[0].source.boot_files = {{"LRS-21.bin", "boot"}};
  cases[0].file = "LRS-21.bin";
  cases[1].source.extensions = std::vector<ExtensionSource>{{"N", "LRS-41.bin", {}, {}}};
  cases[1].file = "LRS-41.bin";
  cases[2].source.boot_files = {{"../LRS-0.bin", "x"}};
  cases[2].file = "../LRS-0.bin";
  for (const Case& c : cases) {
    TempDir dir;
    try {
      write_pack(c.source, dir.path() / "pack");
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const PackBuildError& e) {
      EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
    }
  }
}

TEST(PackBuilder, SourceErrorsNameFileAndLine) {
  struct Case {
    std::string name;  // the file changed, "" for none
    std::string bytes;
    std::string file;  // ends the file named by the error
    std::size_t line;
  };
  const Case cases[] = {
      {"notes.txt", "x", "src/notes.txt", 0},
      {"boot/sub/LRS-1.bin", "x", "boot/sub", 0},
      {"extensions/OTHER.txt", "@END\n", "extensions/OTHER.txt", 0},
      {"magic_words.txt", "A B\n\nC D\nA E\n", "magic_words.txt", 4},
      {"extensions.txt", "NUMERO LRS-44.bin\nMASS\n", "extensions.txt", 2},
      {"extensions.txt", "NUMERO LRS-44.bin\nMASS LRS-45.bin x\n", "extensions.txt", 2},
      {"extensions.txt", "NUMERO LRS-44.bin\nNUMERO LRS-45.bin\n", "extensions.txt", 2},
      {"extensions.txt", "NUMERO LRS-44.bin\nMASS LRS-44.bin\n", "extensions.txt", 2},
      {"extensions.txt", "NUMERO ../LRS-44.bin\n", "extensions.txt", 1},
      {"extensions.txt", "NUMERO LRS-44.bin\nMASS LRS-45.bin\nZAHL LRS-46.bin\n",
       "extensions.txt", 3},  // no extensions/ZAHL.txt
      {"extensions/NUMERO.txt", "EINS\nEINS ZWEI\n@END\n", "extensions/NUMERO.txt", 2},
      {"extensions/NUMERO.txt", "EINS\n||\n@END\n", "extensions/NUMERO.txt", 2},
      {"extensions/NUMERO.txt", "EINS\n(EINS\n@END\n", "extensions/NUMERO.txt", 2},
      {"extensions/NUMERO.txt", "EINS\n", "extensions/NUMERO.txt", 0},
      {"extensions/NUMERO.txt", "@END\nEINS 1\nEINS\n", "extensions/NUMERO.txt", 3},
      {"extensions/NUMERO.txt", "@END\nEINS x\n", "extensions/NUMERO.txt", 2},
      {"extensions/NUMERO.txt", "@END\n\nEINS 99999999999\n", "extensions/NUMERO.txt", 3},
      {"extensions/NUMERO.txt", "@END\nEINS 1\nEINS 2\n", "extensions/NUMERO.txt", 3},
      {"extensions/NUMERO.txt", "@END\n@END 1\n", "extensions/NUMERO.txt", 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SourceFiles files = valid_source();
    // This replaces an entry of the valid source or adds one, so notes.txt becomes an extra file
    // while the rest stays intact.
    files[c.name] = c.bytes;
    write_source(dir, files);
    try {
      read_pack_source(dir.path() / "src");
      ADD_FAILURE() << "no error for " << c.name << ": " << c.bytes;
    } catch (const PackBuildError& e) {
      EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
      EXPECT_EQ(e.line(), c.line) << e.what();
      const std::string where = c.line == 0 ? e.file() + ": " : e.file() + ":" + std::to_string(c.line) + ": ";
      EXPECT_TRUE(std::string(e.what()).starts_with(where)) << e.what();
    }
  }
}

TEST(PackBuilder, RequiredSourceFiles) {
  for (const std::string name : {"words.txt", "magic_words.txt"}) {
    TempDir dir;
    SourceFiles files = valid_source();
    files.erase(name);
    write_source(dir, files);
    try {
      read_pack_source(dir.path() / "src");
      ADD_FAILURE() << "no error without " << name;
    } catch (const PackBuildError& e) {
      EXPECT_TRUE(e.file().ends_with(name)) << e.what();
    }
  }
  TempDir dir;
  // The directory was never created; this has to surface as PackBuildError, not as a
  // filesystem_error.
  EXPECT_THROW(read_pack_source(dir.path() / "absent"), PackBuildError);
}

}  // namespace
}  // namespace vrz::packbuild
