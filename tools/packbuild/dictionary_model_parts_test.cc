/*
 * Builds packs from a small source with a lexicon and a model, held as a map from file name to
 * content. One test loads the finished pack with the compiler's own loader; the other alters the
 * source case by case and checks which file and line the PackBuildError names.
 */
#include <gtest/gtest.h>

#include "language/language_files.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::packbuild {
namespace {

using SourceFiles = std::map<std::string, std::string>;

// The smallest source these tests start from. HELLO has two pronunciations, the second written in
// lower case, so both lines have to meet under one key.
SourceFiles lexicon_source() {
  return {
      {"words.txt", "HELLO\n"},
      {"magic_words.txt", "HELLO\n"},
      {"alphabet.txt", "E H L O\n"},
      {"phones.txt", "hh eh l ow ax\n"},
      {"dictionary.txt", "# greeting\nHELLO hh eh l ow\nhello hh ax l ow\n"},
      {"model.txt", "trees no\nstates 2\n"},
  };
}

// Writes the source, builds the pack; returns the pack's path.
std::string build(const testutil::TempDir& dir, const SourceFiles& files) {
  for (const auto& [name, bytes] : files) dir.write("src/" + name, bytes);
  write_pack(read_pack_source(dir.path() / "src"), dir.path() / "pack");
  return dir.file("pack");
}

TEST(DictionaryAndModelParts, PackLoadsInTheCompiler) {
  testutil::TempDir dir;
  const std::string pack = build(dir, lexicon_source());
  language::LanguageData data;
  ASSERT_EQ(language::load_language_files(data, pack, "", "", "", language::PronunciationSource::kPackLexicon),
            language::LoadResult::kLoaded);
  EXPECT_TRUE(data.model.context_free);
  // The five phones are numbered 0 to 4 in table order, and the word boundary takes the next
  // number.
  EXPECT_EQ(data.boundary_phone, 5);
  language::PhoneSequence phones;
  EXPECT_EQ(data.lexicon->lookup_pronunciation("hello", 2, phones), 0);
  // The second pronunciation, hh ax l ow, becomes 0 4 2 3 by position in phones.txt.
  EXPECT_EQ(phones, (language::PhoneSequence{0, 4, 2, 3}));
}

TEST(DictionaryAndModelParts, SourceErrorsNameFileAndLine) {
  struct Case {
    const char* name;
    SourceFiles changes;
    std::vector<std::string> removed;
    std::string file;
    std::size_t line;
  };
  // With all three lexicon files removed the lexicon part is simply absent, so the complaint falls
  // on model.txt; with one removed, it falls on the missing file.
  const std::vector<Case> cases = {
      {"phone not in the table", {{"dictionary.txt", "HELLO hh eh l ow\nHELLO hh zz l ow\n"}}, {},
       "dictionary.txt", 2},
      {"letter outside the alphabet", {{"dictionary.txt", "\nHELLO? hh\n"}}, {}, "dictionary.txt", 2},
      {"phone name too long", {{"phones.txt", "a bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"}}, {}, "phones.txt", 0},
      {"partial lexicon", {}, {"phones.txt"}, "phones.txt", 0},
      {"model without lexicon", {}, {"alphabet.txt", "phones.txt", "dictionary.txt"}, "model.txt", 0},
      {"unknown model option", {{"model.txt", "trees no\nshape round\n"}}, {}, "model.txt", 2},
  };
  for (const auto& c : cases) {
    testutil::TempDir dir;
    SourceFiles files = lexicon_source();
    // A change replaces the whole file, so line numbers count within the new text.
    for (const auto& [name, bytes] : c.changes) files[name] = bytes;
    for (const auto& name : c.removed) files.erase(name);
    try {
      build(dir, files);
      ADD_FAILURE() << c.name;
    } catch (const PackBuildError& e) {
      EXPECT_EQ(std::filesystem::path(e.file()).filename(), c.file) << c.name;
      EXPECT_EQ(e.line(), c.line) << c.name;
    }
  }
}

}  // namespace
}  // namespace vrz::packbuild
