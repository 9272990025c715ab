/*
 * Tests the way from dictionary text to a lexicon that the compiler's loader accepts. Two tests
 * lay out a source directory and go through read_pack_source; the other two hand text straight to
 * the parser and the merge, then use load_imported to encode the result into a temporary directory
 * and load it. Results are compared both as raw text (word list, alphabet, notes) and as
 * pronunciations looked up again through language::Lexicon, so the encoder and the loader have to
 * agree. The lexicon's calls return a status, with 0 for success.
 */
#include "tools/packbuild/dictionary_import.h"

#include <gtest/gtest.h>

#include "language/lexicon.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/dictionary_encoding.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::packbuild {
namespace {

// Every pronunciation of a word as the compiler's lexicon gives them, in
// order, each as its phone names.
std::vector<std::string> pronunciations_of(language::Lexicon& lexicon, const std::string& word) {
  int count = 0;
  // EXPECT is used here because a fatal ASSERT cannot stand in a function that returns a value.
  EXPECT_EQ(lexicon.count_pronunciations(word, count), 0) << word;
  std::vector<std::string> texts;
  // Pronunciations are numbered from 1, as in "WORD(2)", so the loop includes count itself.
  for (int n = 1; n <= count; ++n) {
    language::PhoneSequence phones;
    std::string text;
    EXPECT_EQ(lexicon.lookup_pronunciation(word, n, phones, &text), 0) << word << " " << n;
    texts.push_back(text);
  }
  return texts;
}

// Writes the imported lexicon as pack files and loads it in the compiler.
void load_imported(const DictionaryImport& imported, const testutil::TempDir& dir,
                   language::Lexicon& lexicon) {
  dir.write("LRS-14.bin", imported.lexicon.alphabet);
  dir.write("LRS-13.bin", encode_phone_table(imported.lexicon.phones));
  dir.write("LRS-12.bin", encode_dictionary(imported.lexicon));
  // A failed ASSERT leaves only this helper, which has to return void for that; the calling test
  // still goes on to its lookups.
  ASSERT_EQ(lexicon.load_lexicon(dir.path().string(), "", "", language::PronunciationSource::kPackLexicon), 0);
}

// Sends three files through the whole builder. HELLO is written in the order 1, 3, 2 and has to
// come back as 1, 2, 3. WORLD is spread over two files, the second of which lists its alternate
// before the plain word.
TEST(DictionaryImport, ImportedFilesBecomeWordListAndLexiconWithAlternatesInOrder) {
  testutil::TempDir dir;
  dir.write("dicts/common.dict",
            ";;; alternates out of order, a comment after the phones\n"
            "hello HH AH L OW\n"
            "world W ER L D\n"
            "hello(3) HH EH L OW W   # the third\r\n"
            "don't D OW N T\n"
            "hello(2) HH EH L OW\n"
            "x(y) EH K S\n");
  const std::string more = dir.write("dicts/more.dict", "world(2) W AO L D\nworld W ER R L D\n");
  // The list holds a comment, a path relative to src, and a full path with blanks around it that
  // have to be trimmed.
  dir.write("src/dictionary_import.txt", "# common first\n../dicts/common.dict\n  " + more + "  \n");
  dir.write("src/dictionary.txt", "# the pack's own words\nMIRANDOL M IH R AE N D AO L\n");
  dir.write("src/magic_words.txt", "HELLO WORLD\n");

  const PackSource source = read_pack_source(dir.path() / "src");
  ASSERT_EQ(source.notes.size(), 1u);
  // The five words are HELLO, WORLD, DON'T, X(Y) and MIRANDOL, with 3 + 3 + 1 + 1 + 1 = 9
  // pronunciations. dictionary.txt counts as the third file.
  EXPECT_EQ(source.notes[0], (dir.path() / "src" / "dictionary_import.txt").string() +
                                 ": imported 5 words with 9 pronunciations and 17 phones from 3 files");
  write_pack(source, dir.path() / "pack");

  // X(Y) stays a word of its own because its brackets hold no decimal number. The order is that of
  // the upper-cased bytes, not that of the files.
  EXPECT_EQ(testutil::read_file(dir.file("pack/LRS-41.bin")), "DON'T\nHELLO\nMIRANDOL\nWORLD\nX(Y)\n");
  // These are only the bytes that occur in the five keys, which is why the apostrophe and the
  // brackets are letters here.
  EXPECT_EQ(testutil::read_file(dir.file("pack/LRS-14.bin")), "' ( ) A D E H I L M N O R T W X Y\n");
  EXPECT_EQ(testutil::read_file(dir.file("pack/LRS-13.bin")),
            "AE\nAH\nAO\nD\nEH\nER\nHH\nIH\nK\nL\nM\nN\nOW\nR\nS\nT\nW\n");
  language::Lexicon lexicon;
  ASSERT_EQ(lexicon.load_lexicon(dir.file("pack"), "", "", language::PronunciationSource::kPackLexicon), 0);
  // The lower-case spelling finds the upper-cased key.
  EXPECT_EQ(pronunciations_of(lexicon, "hello"),
            (std::vector<std::string>{"HH AH L OW", "HH EH L OW", "HH EH L OW W"}));
  // A word of two files: the first file's pronunciations, then the second's.
  EXPECT_EQ(pronunciations_of(lexicon, "WORLD"),
            (std::vector<std::string>{"W ER L D", "W ER R L D", "W AO L D"}));
  EXPECT_EQ(pronunciations_of(lexicon, "DON'T"), (std::vector<std::string>{"D OW N T"}));
  EXPECT_EQ(pronunciations_of(lexicon, "X(Y)"), (std::vector<std::string>{"EH K S"}));
  EXPECT_EQ(pronunciations_of(lexicon, "MIRANDOL"), (std::vector<std::string>{"M IH R AE N D AO L"}));
}

TEST(DictionaryImport, WordsThePackCannotServeAreSkippedAndCounted) {
  std::string too_long = "long";
  // Gives 32 phones, one more than kMaxImportedPhones.
  for (int i = 0; i < 32; ++i) too_long += " L";
  const std::string text =
      "#hash HH AE SH\n"
      "back\\ B AE K\n"
      "ab EY B IY\n"
      "a_b EY B IY\n"
      "new_york N UW Y AO R K\n"
      "silent\n" +
      too_long +
      "\n"
      "long(2) L AO NG\n"
      "___ AH\n";
  const DictionaryImport imported =
      merge_imported_dictionaries({{"t.dict", parse_alternates_dictionary(text)}});
  // LONG survives through long(2) although its plain pronunciation is dropped: the length limit
  // removes a pronunciation, and the word goes only when none is left.
  EXPECT_EQ(imported.words, "AB\nLONG\nNEW_YORK\n");
  // The 11 phones come from the kept words alone: EY B IY, L AO NG, and N UW Y R K, with AO
  // shared. HH, AE, SH and AH occur only in skipped words and are not counted. "silent" shows up
  // in two notes, once as a word and once as a pronunciation.
  EXPECT_EQ(imported.notes,
            (std::vector<std::string>{
                "imported 3 words with 3 pronunciations and 11 phones from 1 file",
                "skipped 1 word beginning with '#' (the word list would read them as comments), "
                "first \"#hash\" at t.dict:1",
                "skipped 1 word ending in a backslash (the word list would read a line "
                "continuation), first \"back\\\" at t.dict:2",
                "skipped 2 words that are empty or another word once their underscores are "
                "removed, first \"a_b\" at t.dict:4",
                "skipped 1 word without a pronunciation left, first \"silent\" at t.dict:6",
                "skipped 1 pronunciation without phones, first \"silent\" at t.dict:6",
                "skipped 1 pronunciation longer than 31 phones, first \"long\" at t.dict:7",
            }));
  // The front end hands the compiler NEW_YORK without its underscore.
  testutil::TempDir dir;
  language::Lexicon lexicon;
  load_imported(imported, dir, lexicon);
  EXPECT_EQ(pronunciations_of(lexicon, "NEWYORK"), (std::vector<std::string>{"N UW Y AO R K"}));
  EXPECT_EQ(pronunciations_of(lexicon, "LONG"), (std::vector<std::string>{"L AO NG"}));
  EXPECT_EQ(pronunciations_of(lexicon, "AB"), (std::vector<std::string>{"EY B IY"}));
}

TEST(DictionaryImport, ByteAboveAsciiMakesTheAlphabetWideUpTo127Letters) {
  // "q", a byte, "q" for every byte from '!' on but the lower-case letters
  // and '_': 67 bytes below 0x80 and 128 above; the lowest 127 become letters.
  std::string text;
  // The loop has to count in int: an unsigned char could never exceed 0xFF, and the loop would not
  // end.
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    // Lower-case letters would repeat the keys of their capitals once upper-cased, and an
    // underscore is removed from keys, so neither would add a letter.
    if ((byte >= 'a' && byte <= 'z') || byte == '_' || byte == 0x7F) continue;
    text += "q" + std::string(1, static_cast<char>(byte)) + "q K\n";
  }
  const DictionaryImport imported = merge_imported_dictionaries({{"w.dict", parse_alternates_dictionary(text)}});
  const LetterCodes letters = letter_codes(imported.lexicon.alphabet);
  EXPECT_TRUE(letters.wide);
  // The 67 low bytes leave 127 - 67 = 60 codes for bytes from 0x80 on, so 0xBB, the 60th of them,
  // gets the last code and 0xBC gets none.
  EXPECT_EQ(letters.codes[0xBB], 127);
  EXPECT_EQ(letters.codes[0xBC], 0);
  ASSERT_EQ(imported.notes.size(), 2u);
  EXPECT_EQ(imported.notes[1],
            "skipped 68 words needing a letter beyond the 127 of a wide alphabet, first \"q\xBCq\" at w.dict:128");

  testutil::TempDir dir;
  language::Lexicon lexicon;
  load_imported(imported, dir, lexicon);
  EXPECT_TRUE(lexicon.wide_alphabet());
  // The samples take in a lower-case query, the first and the last high byte with a code, and a
  // punctuation letter.
  for (const char* word : {"QAQ", "qzq", "Q\x80Q", "Q\xBBQ", "Q'Q"}) {
    EXPECT_EQ(pronunciations_of(lexicon, word), (std::vector<std::string>{"K"})) << word;
  }
  // A byte without a letter code: the word has no entry.
  int count = 0;
  // Status 1 is what the lexicon returns for a word it does not have.
  EXPECT_EQ(lexicon.count_pronunciations("Q\xBCQ", count), 1);
}

TEST(DictionaryImport, SourceErrorsNameFileAndLine) {
  std::string many_phones;
  // Makes 255 different phones, p0 to p254, one more than a phone table holds. The limit applies
  // to the merged set, so the error names the import list and not x.dict.
  for (int i = 0; i < 255; ++i) many_phones += "w" + std::to_string(i) + " p" + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // besides magic_words.txt
    std::string file;
    std::size_t line;
  };
  const std::vector<Case> cases = {
      {"phone name too long",
       {{"dictionary_import.txt", "../x.dict\n"}, {"../x.dict", "a AH\nb PHONE_NAME_OF_21_BYTE\n"}},
       "x.dict", 2},
      {"word boundary among the own words",
       {{"dictionary_import.txt", "../x.dict\n"}, {"../x.dict", "a AH\n"}, {"dictionary.txt", "b sp\n"}},
       "dictionary.txt", 1},
      {"more phones than a table holds",
       {{"dictionary_import.txt", "../x.dict\n"}, {"../x.dict", many_phones}},
       "dictionary_import.txt", 0},
      {"word list beside the import",
       {{"dictionary_import.txt", "../x.dict\n"}, {"../x.dict", "a AH\n"}, {"words.txt", "A\n"}},
       "words.txt", 0},
      {"phone table beside the import",
       {{"dictionary_import.txt", "../x.dict\n"}, {"../x.dict", "a AH\n"}, {"phones.txt", "AH\n"}},
       "phones.txt", 0},
      {"no dictionary named", {{"dictionary_import.txt", "# none yet\n"}}, "dictionary_import.txt", 0},
      {"dictionary missing", {{"dictionary_import.txt", "../missing.dict\n"}}, "missing.dict", 0},
  };
  for (const auto& c : cases) {
    testutil::TempDir dir;
    dir.write("src/magic_words.txt", "A B\n");
    // A name such as "../x.dict" lands beside src, which is where the same relative path in the
    // import list leads.
    for (const auto& [name, bytes] : c.files) dir.write("src/" + name, bytes);
    try {
      read_pack_source(dir.path() / "src");
      // Reached only when no exception came, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << c.name;
    } catch (const PackBuildError& e) {
      // Only the last path component is compared, since the directory is a temporary one.
      EXPECT_EQ(std::filesystem::path(e.file()).filename(), c.file) << c.name;
      EXPECT_EQ(e.line(), c.line) << c.name;
    }
  }
}

}  // namespace
}  // namespace vrz::packbuild
