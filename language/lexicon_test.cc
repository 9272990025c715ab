/*
 * Checks how Lexicon loads a language pack and answers pronunciation queries. write_pack puts an
 * alphabet, a phone table and a dictionary into a temporary directory, load() reads them into the
 * fixture's Lexicon, and the test then queries it, often loading again into the same object. The
 * dictionary bytes are written by hand, so the tests also pin the stored format, including the
 * prefixes an entry takes from the one before it. In the results expected here, 0 is success, 1 an
 * unusable word, state or pack, and 4 a pronunciation that does not exist.
 */
#include "language/lexicon.h"

#include <gtest/gtest.h>

#include "testutil/temp_dir.h"

namespace vrz::language {
namespace {

using testutil::TempDir;

// "LRS-12.bin": the 32-bit length, then the dictionary bytes.
std::string dictionary_file(const std::string& data) {
  std::string file;
  const auto length = static_cast<std::uint32_t>(data.size());
  // Lowest byte first: three bytes of data give the length bytes 03 00 00 00.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  return file + data;
}

// ABC: phones 3, 4; ABC again: phone 5; ABE: phones 5, 7 (sharing the previous
// script's first two bytes); ABEL: phone 1.
const std::string kDictionary =
    "\xFF"
    "ABC\x84\x80\x03\x81\x04"
    "\xFF\xFD\x82\x80\x05"
    "\xFF\xFE" "E\x83\x02\x81\x07"
    "\xFF\xFD" "L\x82\x80\x01";

class LexiconTest : public ::testing::Test {
 protected:
  void write_pack(const std::string& alphabet, const std::string& phones,
                  const std::string& dictionary_data) {
    dir.write("LRS-14.bin", alphabet);
    dir.write("LRS-13.bin", phones);
    dir.write("LRS-12.bin", dictionary_file(dictionary_data));
  }
  int load(PronunciationSource source = PronunciationSource::kPackLexicon) {
    return lexicon.load_lexicon(dir.path().string(), "", "", source);
  }

  // Declared before the lexicon, so the directory outlives it on destruction.
  TempDir dir;
  Lexicon lexicon;
};

TEST_F(LexiconTest, SecondEntrySharesKeyAndScriptPrefixes) {
  // The literals are split because a hex escape swallows every hex digit after it: without the
  // break, A, B, C or E would become part of the preceding escape.
  write_pack("A B C E", "a b c d e f g h", "\xFF" "ABC\x84\x80\x03\x81\x04\xFF\xFE" "E\x83\x02\x81\x07");
  ASSERT_EQ(load(), 0);
  const auto& dictionary = lexicon.dictionary();
  ASSERT_EQ(dictionary.size(), 2u);
  EXPECT_EQ(dictionary.key(1), "ABE");
  // The first two bytes come from the script of "ABC" and only 0x81 0x07 is stored anew, hence
  // phones 3 and 7.
  EXPECT_EQ(dictionary.script(1), (std::vector<std::uint8_t>{0x80, 0x03, 0x81, 0x07}));
  PhoneSequence phones;
  EXPECT_EQ(lexicon.lookup_pronunciation("ABE", 1, phones), 0);
  EXPECT_EQ(phones, (PhoneSequence{3, 7}));
}

TEST_F(LexiconTest, LooksUpVariantsOfSortedEntries) {
  write_pack("A B C E L", "a b c d e f g h", kDictionary);
  ASSERT_EQ(load(), 0);
  const auto& dictionary = lexicon.dictionary();
  ASSERT_EQ(dictionary.size(), 4u);
  EXPECT_EQ(dictionary.key(3), "ABEL");

  struct Lookup {
    const char* word;
    int variant;
    int result;
    PhoneSequence phones;
  };
  // Besides plain hits, the table covers a lower-case word, a variant past the last one (4), "AB",
  // which only begins stored keys (4), variant 0, which succeeds with no phones, and "AB1", whose
  // digit is not in the alphabet (1).
  const std::vector<Lookup> lookups = {
      {"ABC", 1, 0, {3, 4}},   {"abc", 2, 0, {5}},    {"ABC", 3, 4, {}},
      {"ABE", 1, 0, {5, 7}},   {"ABEL", 1, 0, {1}},   {"AB", 1, 4, {}},
      {"ABCE", 1, 4, {}},      {"ABC", 0, 0, {}},     {"AB1", 1, 1, {}},
  };
  for (const auto& l : lookups) {
    // Starts non-empty, so a lookup that leaves old phones behind is noticed. For result 1 the
    // contents are left unchecked.
    PhoneSequence phones{99};
    EXPECT_EQ(lexicon.lookup_pronunciation(l.word, l.variant, phones), l.result) << l.word;
    if (l.result != 1) {
      EXPECT_EQ(phones, l.phones) << l.word << " " << l.variant;
    }
  }
}

TEST_F(LexiconTest, WalksVariantsInStoredOrder) {
  write_pack("A B C E L", "a b c d e f g h", kDictionary);
  ASSERT_EQ(load(), 0);
  int count = -1;
  EXPECT_EQ(lexicon.count_pronunciations("abc", count), 0);
  EXPECT_EQ(count, 2);
  // None of these letters is in the alphabet, yet the count succeeds with 0. With the wide
  // alphabet tested further down, a word with an unlisted letter gives 1 instead.
  EXPECT_EQ(lexicon.count_pronunciations("XYZ", count), 0);
  EXPECT_EQ(count, 0);

  PhoneSequence phones;
  std::string text;
  EXPECT_EQ(lexicon.next_pronunciation(phones), 1);  // no current word yet
  // Variant 0 makes "ABC" the current word without choosing a pronunciation, so the walk starts at
  // the first one.
  ASSERT_EQ(lexicon.lookup_pronunciation("ABC", 0, phones), 0);
  EXPECT_EQ(lexicon.next_pronunciation(phones, &text), 0);
  EXPECT_EQ(phones, (PhoneSequence{3, 4}));
  // Phone numbers count from 0 in the phone table: a is 0, so 3 and 4 are d and e.
  EXPECT_EQ(text, "d e");
  EXPECT_EQ(lexicon.next_pronunciation(phones), 0);
  EXPECT_EQ(phones, (PhoneSequence{5}));
  EXPECT_EQ(lexicon.variant_counter(), 2);
  // Both variants are used up; the call reports 4 and empties the output.
  EXPECT_EQ(lexicon.next_pronunciation(phones), 4);
  EXPECT_TRUE(phones.empty());

  // Looking up variant 1 also sets the walk's position, so the next step gives variant 2.
  ASSERT_EQ(lexicon.lookup_pronunciation("ABC", 1, phones), 0);
  EXPECT_EQ(lexicon.next_pronunciation(phones), 0);
  EXPECT_EQ(phones, (PhoneSequence{5}));
  EXPECT_EQ(lexicon.lookup_pronunciation("A?", 1, phones), 1);
  EXPECT_EQ(lexicon.next_pronunciation(phones), 1);  // the failed lookup left no word
}

// Line breaks separate names just as spaces do. "sp" answers to the number right after the last
// phone, here 3, but is neither counted nor found by name.
TEST_F(LexiconTest, PhoneTableEndsWithSp) {
  write_pack("A", "a b\n c", "");
  ASSERT_EQ(load(), 0);
  EXPECT_EQ(lexicon.phone_count(), 3);
  EXPECT_EQ(lexicon.phone_index("c"), 2);
  EXPECT_EQ(lexicon.phone_index("sp"), -1);
  EXPECT_EQ(lexicon.phone_name(3), "sp");
  EXPECT_EQ(lexicon.dictionary().size(), 0u);
}

TEST_F(LexiconTest, WideAlphabetKeysAreLetterCodes) {
  // Letters: A=1, \xC4=2, B=3; "xx" is no letter. Entry key: codes 1, 2, 3.
  write_pack("A \xC4 xx B", "p q", std::string("\xFF\x01\x02\x03\x82\x80\x01", 7));
  ASSERT_EQ(load(), 0);
  EXPECT_TRUE(lexicon.wide_alphabet());
  EXPECT_EQ(lexicon.letter_count(), 3);
  PhoneSequence phones;
  // Lower-case a and b still find the entry, so case is folded before letters become codes. The
  // literal is split because b is a hex digit.
  EXPECT_EQ(lexicon.lookup_pronunciation("a\xC4" "b", 1, phones), 0);
  EXPECT_EQ(phones, (PhoneSequence{1}));
  int count = 0;
  // Z has no letter code, so no key can be built for the word and both queries give 1.
  EXPECT_EQ(lexicon.count_pronunciations("AZ", count), 1);
  EXPECT_EQ(lexicon.lookup_pronunciation("AZ", 1, phones), 1);
}

TEST_F(LexiconTest, LoadFailures) {
  write_pack("A B C E L", "a b", kDictionary);
  EXPECT_EQ(load(PronunciationSource::kExternalPronouncer), 1) << "no letter-to-sound pronouncer";
  EXPECT_EQ(load(), 0);
  PhoneSequence phones;
  // The phone table holds only two names, yet phones 5 and 7 come back: the load does not hold
  // dictionary phone numbers against the table.
  EXPECT_EQ(lexicon.lookup_pronunciation("ABE", 1, phones), 0);
  EXPECT_EQ(phones, (PhoneSequence{5, 7}));

  dir.write("LRS-13.bin", "a " + std::string(21, 'x'));
  EXPECT_EQ(load(), 1) << "phone name over 20 characters";
  dir.write("LRS-13.bin", "a " + std::string(20, 'x'));
  EXPECT_EQ(load(), 0);
  std::filesystem::remove(dir.file("LRS-13.bin"));
  EXPECT_EQ(load(), 0) << "the phone table may be missing";
  EXPECT_EQ(lexicon.phone_count(), 0);
  EXPECT_EQ(lexicon.phone_name(0), "sp");

  std::filesystem::remove(dir.file("LRS-12.bin"));
  EXPECT_EQ(load(), 1);
  // Puts all three files back, so that the missing alphabet alone makes this load fail.
  write_pack("A", "a", kDictionary);
  std::filesystem::remove(dir.file("LRS-14.bin"));
  EXPECT_EQ(load(), 1);
  EXPECT_EQ(lexicon.phone_count(), 0) << "a failed load leaves the lexicon empty";
}

TEST_F(LexiconTest, MalformedDictionariesFailTheLoad) {
  struct Case {
    const char* name;
    std::string data;
  };
  // Strings with an explicit length may hold a zero byte, where the plain literal constructor
  // would stop: the one of length 10 ends in 0x00. In the last case "B" takes one byte, 0x80, from
  // the script before and adds 0x05 0x80, so the final operation has no operand.
  const std::vector<Case> cases = {
      {"first entry shares a key prefix", "\xFF\xFE\x80"},
      {"prefix longer than the previous key", "\xFF" "AB\x80\xFF\xFD\x80"},
      {"first entry shares a script prefix", std::string("\xFF" "A\x82\x01\x80", 5)},
      {"script prefix longer than the previous script",
       std::string("\xFF" "A\x82\x80\x01\xFF" "B\x82\x03\x00", 10)},
      {"no script header", "\xFF" "ABC"},
      {"entry shorter than its header", "\xFF" "A\x84\x80\x01\xFF" "B\x80"},
      {"last entry cut short", "\xFF" "A\x84\x80\x01"},
      {"operand missing", "\xFF" "A\x81\x80"},
      {"separator after the last entry", "\xFF" "A\x80\xFF"},
      {"empty entry", "\xFF" "A\x80\xFF\xFF" "B\x80"},
      {"separator among the script bytes", "\xFF" "A\x82\x01\xFF" "B\x80"},
      {"separator among many script bytes, with more entries after",
       "\xFF" "A\x8C\xC1\xC1\xC1\xC1\xC1\xC1\xC1\xC1\xC1\xFF" "B\x80\xFF" "C\x80\xFF" "D\x80\xFF" "E\x80"},
      {"operand missing after a prefix that ends inside an operation",
       "\xFF" "A\x82\x80\x03\xFF" "B\x83\x01\x05\x80"},
  };
  for (const auto& c : cases) {
    write_pack("A B C", "a", c.data);
    EXPECT_EQ(load(), 1) << c.name;
  }
  struct Loadable {
    const char* name;
    std::string data;
    std::size_t entries;
  };
  // These are the near neighbours of the failing cases. In the last one "B" takes 0x80 from the
  // previous script and adds 0x05, which makes a whole operation, so a prefix may cut an operation
  // as long as the new bytes complete it.
  const std::vector<Loadable> loadable = {
      {"no bytes", "", 0},
      {"only the leading separator", "\xFF", 0},
      {"bytes after the script, up to the separator", "\xFF" "A\x81\xC5\x05\x06\xFF" "B\x80", 2},
      {"bytes after the last entry's script", "\xFF" "A\x81\xC5\x05", 1},
      {"a prefix that ends inside an operation", "\xFF" "A\x82\x80\x03\xFF" "B\x82\x01\x05", 2},
  };
  for (const auto& c : loadable) {
    write_pack("A B C", "a", c.data);
    EXPECT_EQ(load(), 0) << c.name;
    EXPECT_EQ(lexicon.dictionary().size(), c.entries) << c.name;
  }
  write_pack("A", "a", "");
  std::string file = dictionary_file("\xFF" "A\x80");
  // The length still says 3, but only two dictionary bytes follow.
  dir.write("LRS-12.bin", file.substr(0, file.size() - 1));
  EXPECT_EQ(load(), 1) << "file shorter than its length";
  dir.write("LRS-12.bin", file + "trailing");
  EXPECT_EQ(load(), 0) << "bytes after the dictionary are not read";
  // Two of the four length bytes; the explicit size keeps the zero byte.
  dir.write("LRS-12.bin", std::string("\x01\x00", 2));
  EXPECT_EQ(load(), 1) << "length cut short";
}

}  // namespace
}  // namespace vrz::language
