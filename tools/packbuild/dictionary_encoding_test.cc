/*
 * Checks the dictionary encoding in two ways: byte for byte on a tiny lexicon, and by writing the
 * pack files to a temporary directory and reading the words back through language::Lexicon. The
 * fixture's load must run before variants, which queries the loaded lexicon. The last test needs
 * no fixture: it feeds bad input to the encoder and the source parsers and expects SourceError,
 * and also checks what the parsers accept.
 */
#include "tools/packbuild/dictionary_encoding.h"

#include <gtest/gtest.h>

#include "language/lexicon.h"
#include "testutil/temp_dir.h"

namespace vrz::packbuild {
namespace {

using language::PhoneSequence;

PronunciationSource line(const std::string& word, std::vector<std::string> phones) {
  return {word, std::move(phones), 1};
}

// Writes the lexicon's three files and loads them with the compiler's reader.
class DictionaryRoundTrip : public ::testing::Test {
 protected:
  void load(const LexiconSource& source) {
    dir.write("LRS-14.bin", source.alphabet);
    dir.write("LRS-13.bin", encode_phone_table(source.phones));
    dir.write("LRS-12.bin", encode_dictionary(source));
    // A failed assertion here leaves only load, and the calling test goes on, so later failures
    // may merely follow from this one.
    ASSERT_EQ(lexicon.load_lexicon(dir.path().string(), "", "", language::PronunciationSource::kPackLexicon), 0);
  }
  std::vector<PhoneSequence> variants(const std::string& word) {
    std::vector<PhoneSequence> found;
    PhoneSequence phones;
    // The lookup is expected to return 0 even for an absent word such as DOGO; absence shows only
    // in next_pronunciation yielding nothing.
    EXPECT_EQ(lexicon.lookup_pronunciation(word, 0, phones), 0) << word;
    while (lexicon.next_pronunciation(phones) == 0) found.push_back(phones);
    return found;
  }

  // Declared before the lexicon, so it is destroyed after it.
  testutil::TempDir dir;
  language::Lexicon lexicon;
};

TEST_F(DictionaryRoundTrip, SharesKeyAndScriptPrefixes) {
  LexiconSource source{"A B C E", {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"},
                       {line("ABC", {"p3", "p4"}), line("abe", {"p3", "p7"})}};
  // The explicit size of 19 below is needed because the literal holds zero bytes, and the literal
  // is split after \xFF and \xFE so that the letters following are not taken as hex digits.
  const std::string bytes = encode_dictionary(source);
  // Length 15; ABE keeps 2 bytes of ABC's key and 3 bytes of its script.
  EXPECT_EQ(bytes, std::string("\x0F\x00\x00\x00\xFF" "ABC\x84\x80\x03\x81\x04\xFF\xFE" "E\x82\x03\x07", 19));
  load(source);
  EXPECT_EQ(variants("ABE"), (std::vector<PhoneSequence>{{3, 7}}));
}

TEST_F(DictionaryRoundTrip, EveryWordReadsBackWithItsVariantsInOrder) {
  // Longer than a prefix count can express: 256 - 140 would give 116, an ordinary key byte, so
  // these words exercise the cap on sharing.
  const std::string long_stem(140, 'L');
  LexiconSource source{"A B C D E G L O N", {"a", "b", "c", "d", "e", "f"}, {}};
  std::vector<std::pair<std::string, std::vector<std::string>>> lines = {
      {"DOG", {"d", "a", "b"}},     {"A", {"a"}},         {"CAB", {"c", "a"}},
      {"A", {"e"}},                 {"DOG", {"d", "a"}},  {"DOGE", {"d", "a", "b", "e"}},
      {long_stem + "A", {"a"}},     {long_stem + "B", {"b"}}, {long_stem, {"c", "c"}},
      {"DO", {"d"}},                {"DOG", {"d", "a", "b", "f"}},
      {"NODE", std::vector<std::string>(63, "f")},
  };
  // The DOG variants stand apart in the list, so their order below depends on the stable sort. The
  // second, d a, is wholly a prefix of the first: its script is reduced to the count 4 alone.
  for (const auto& [word, phones] : lines) source.pronunciations.push_back(line(word, phones));
  load(source);
  EXPECT_EQ(lexicon.dictionary().size(), lines.size());
  EXPECT_EQ(variants("dog"), (std::vector<PhoneSequence>{{3, 0, 1}, {3, 0}, {3, 0, 1, 5}}));
  EXPECT_EQ(variants("A"), (std::vector<PhoneSequence>{{0}, {4}}));
  EXPECT_EQ(variants("DOGE"), (std::vector<PhoneSequence>{{3, 0, 1, 4}}));
  EXPECT_EQ(variants("DO"), (std::vector<PhoneSequence>{{3}}));
  EXPECT_EQ(variants(long_stem + "B"), (std::vector<PhoneSequence>{{1}}));
  EXPECT_EQ(variants(long_stem), (std::vector<PhoneSequence>{{2, 2}}));
  EXPECT_EQ(variants("NODE"), (std::vector<PhoneSequence>{PhoneSequence(63, 5)}));
  EXPECT_TRUE(variants("DOGO").empty());
}

TEST_F(DictionaryRoundTrip, WideAlphabetStoresLetterCodes) {
  LexiconSource source{"\xC4 A \xD6", {"x", "y"},
                       {line("A\xD6", {"x"}), line("\xC4" "A", {"y"}), line("\xC4", {"x", "y"})}};
  load(source);
  EXPECT_TRUE(lexicon.wide_alphabet());
  // Codes follow the order of the alphabet text, not byte values: \xC4 is listed first and gets 1,
  // although A is the lower byte. The one-letter word therefore sorts first.
  EXPECT_EQ(lexicon.dictionary().key(0), "\x01");
  EXPECT_EQ(variants("\xC4" "a"), (std::vector<PhoneSequence>{{1}}));
  EXPECT_EQ(variants("A\xD6"), (std::vector<PhoneSequence>{{0}}));
}

TEST(DictionarySource, RejectsWhatTheCompilerCouldNotRead) {
  const std::vector<std::string> phones = {"a", "b"};
  struct Case {
    const char* name;
    PronunciationSource pronunciation;
  };
  const std::vector<Case> cases = {
      {"letter outside the alphabet", line("AX", {"a"})},
      {"phone not in the table", line("A", {"a", "sp"})},
      {"more than 63 phones", line("A", std::vector<std::string>(64, "a"))},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(encode_dictionary({"A B", phones, {c.pronunciation}}), SourceError) << c.name;
  }
  // The letters start at 0x80, so \xFE is the 127th and \xFF the 128th, one on each side of the
  // largest code a key can hold.
  std::string many_letters;
  for (int i = 0; i < 130; ++i) many_letters += std::string(1, static_cast<char>(0x80 + i)) + " ";
  EXPECT_THROW(encode_dictionary({many_letters, phones, {line("\xFF", {"a"})}}), SourceError);
  EXPECT_NO_THROW(encode_dictionary({many_letters, phones, {line("\xFE", {"a"})}}));  // code 127

  EXPECT_THROW(parse_phone_table("a " + std::string(21, 'x')), SourceError);
  EXPECT_THROW(parse_phone_table("a b a"), SourceError);
  EXPECT_THROW(parse_phone_table("a sp"), SourceError);
  EXPECT_EQ(parse_phone_table(" a\n\tb \r\n"), (std::vector<std::string>{"a", "b"}));

  const auto lines = parse_dictionary("# comment\n\nCAB k ae b\r\nCAB\tk a\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].word, "CAB");
  EXPECT_EQ(lines[1].phones, (std::vector<std::string>{"k", "a"}));
  EXPECT_EQ(lines[1].line, 4u);
  try {
    parse_dictionary("A a\nLONELY\n");
    ADD_FAILURE() << "a word without phones";
  } catch (const SourceError& e) {
    EXPECT_EQ(e.line(), 2u);
  }
}

}  // namespace
}  // namespace vrz::packbuild
