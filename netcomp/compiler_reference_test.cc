// Whole compiler runs against a plain second reading of the compiler
// (reference_compiler.h) on random packs and grammars: every model option
// of the pack builder (weight modes, packed counts, byte means and
// variances, compressed means, context-free and per-stream models, header
// forms), pronunciation variants, both byte orders, the argument vector's
// forms and the model conversion. The printed lines, the exit status and,
// after a successful run, every file of the output directory must agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "netcomp/compile_network.h"
#include "netcomp/testing/reference_compiler.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::netcomp {
namespace {

// Takes the remainder of raw mt19937 output, a sequence the standard fixes for a given seed. One
// engine feeds the whole test case, so adding, dropping or moving a single draw changes the later
// choices made from the same seed.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // n must be above 0. The result lies between 0 and n - 1, so one_in(8) holds for about one call
  // in eight.
  std::uint32_t draw(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
  bool one_in(std::uint32_t n) { return draw(n) == 0; }
  // Returns a reference into values, so a caller that passes a temporary vector has to copy the
  // element within the same expression. An empty vector would make draw divide by zero.
  template <typename T>
  const T& pick(const std::vector<T>& values) {
    return values[draw(static_cast<std::uint32_t>(values.size()))];
  }

 private:
  std::mt19937 engine_;
};

// Writes the option text for parse_model_options. Some options depend on others: packed counts
// need a weight mode other than 0, the nine header needs weight mode 0, and tied states need
// trees.
std::string model_text(Random& r, int phones) {
  if (r.one_in(15)) return "header none\nseed " + std::to_string(r.draw(1000)) + "\n";
  std::ostringstream m;
  const int dimension = r.pick(std::vector<int>{1, 2, 3, 4, 6, 8, 12, 16});
  const int weight_mode = static_cast<int>(r.draw(3));
  const bool packed = weight_mode != 0 && r.one_in(2);
  const bool byte_means = r.one_in(5);
  const bool byte_variances = r.one_in(5);
  const bool trees = !r.one_in(3);
  const int streams = 1 + static_cast<int>(r.draw(3));
  const int states = 1 + static_cast<int>(r.draw(4));
  // Picks 0 to 11 at most, or up to the dimension if that is smaller: dimension 16 allows 0 to 11,
  // dimension 3 allows 0 to 3.
  int static_width = static_cast<int>(r.draw(static_cast<std::uint32_t>(std::min(dimension, 11)) + 1));
  // With byte vectors, three texts in four get half the dimension instead.
  if ((byte_means || byte_variances) && !r.one_in(4)) static_width = dimension / 2;
  // Applied last and whatever the dimension is, so the width can exceed it, as 12 does with
  // dimension 4.
  if (r.one_in(40)) static_width = 12;
  // A tied state count, when given, starts at the product of phones, streams and states: 10
  // phones, 2 streams and 3 states give 60 to 359. One text in four carries a second gaussians
  // line with 1 to 12, after the first with 1 to 3.
  m << "streams " << streams << "\ndimension " << dimension << "\nstatic_width "
    << static_width << "\nstates " << states << "\ngaussians " << 1 + r.draw(3)
    << "\ntrees " << (trees ? "yes" : "no") << "\ntied_states "
    << (trees && r.one_in(3) ? phones * streams * states + static_cast<int>(r.draw(300)) : 0) << "\nquestions " << 1 + r.draw(8)
    << "\nquestion_phones " << 1 + r.draw(4) << "\nweight_mode " << weight_mode
    << "\npacked_counts " << (packed ? "yes" : "no") << "\nbyte_means "
    << (byte_means ? "yes" : "no") << "\nbyte_variances " << (byte_variances ? "yes" : "no")
    << "\nmean_offset " << ((byte_means ? r.one_in(8) : !r.one_in(3)) ? "yes" : "no")
    << (r.one_in(4) ? "\ngaussians " + std::to_string(1 + r.draw(12)) : std::string())
    << "\nper_stream_models " << (r.one_in(2) ? "yes" : "no") << "\ncompressed_means "
    << r.pick(std::vector<std::string>{"no", "no", "16", "256"}) << "\nheader "
    << (weight_mode == 0 && r.one_in(4) ? "nine" : "full") << "\nseed " << r.draw(100000)
    << "\n";
  return m.str();
}

struct Pack {
  std::string dir;
  std::vector<std::string> words;  // the dictionary's words
};

// Writes a random pack below temp and returns its directory with the words a grammar may use. The
// directory lives only as long as temp does.
Pack make_pack(Random& r, const testutil::TempDir& temp) {
  packbuild::PackSource source;
  packbuild::LexiconSource lexicon;
  // The letters sit at even offsets with a space after each; the insertion below picks an even
  // offset and brings its own space, which keeps them separated.
  lexicon.alphabet = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z _ - '";
  // A letter with the top bit set: keys are stored as letter codes.
  if (r.one_in(4)) lexicon.alphabet.insert(2 * r.draw(20), "\xC4 ");
  const int phones = 1 + static_cast<int>(r.draw(30));
  for (int p = 0; p < phones; ++p) lexicon.phones.push_back("q" + std::to_string(p));
  Pack pack;
  const int words = 3 + static_cast<int>(r.draw(10));
  for (int w = 0; w < words; ++w) {
    std::string word;
    // One to five letters out of A to F, so short words can repeat; a repeated word simply gains
    // further pronunciations.
    for (std::uint32_t n = 1 + r.draw(5); n > 0; --n) word.push_back(static_cast<char>('A' + r.draw(6)));
    if (r.one_in(10)) word += r.one_in(2) ? "-X" : "_Y";
    pack.words.push_back(word);
    for (std::uint32_t v = r.one_in(2) ? 1 : 1 + r.draw(4); v > 0; --v) {
      packbuild::PronunciationSource pronunciation;
      pronunciation.word = word;
      // About one pronunciation in 60 has 30 to 34 phones, and one in 40 of the others has none at
      // all; the remaining ones have 1 to 6.
      const std::uint32_t length = r.one_in(60) ? 30 + r.draw(5) : r.one_in(40) ? 0 : 1 + r.draw(6);
      for (std::uint32_t i = 0; i < length; ++i) {
        pronunciation.phones.push_back("q" + std::to_string(r.draw(static_cast<std::uint32_t>(phones))));
      }
      lexicon.pronunciations.push_back(pronunciation);
    }
  }
  source.lexicon = lexicon;
  source.model = packbuild::parse_model_options(model_text(r, phones));
  pack.dir = temp.file("pack");
  packbuild::write_pack(source, pack.dir);
  return pack;
}

// Kinds 0 and 5 to 7 fall through to a plain word, as does depth 0, which ends the recursion.
std::string grammar_item(Random& r, const Pack& pack, int depth) {
  const std::uint32_t kind = depth > 0 ? r.draw(8) : 0;
  if (kind == 1) {
    return "( " + grammar_item(r, pack, depth - 1) + " " + grammar_item(r, pack, depth - 1) + " )";
  }
  if (kind == 2) return "[ " + grammar_item(r, pack, depth - 1) + " ]";
  if (kind == 3) return "( " + grammar_item(r, pack, depth - 1) + " | " + grammar_item(r, pack, depth - 1) + " )";
  // Only items drawn at depth 2 can name _SUB. Its own body is drawn at depth 1, so the rule
  // cannot refer to itself and form a cycle.
  if (kind == 4 && depth > 1) return "_SUB";
  // Pack words use A to F plus the suffixes -X and _Y, so this one is never in the dictionary.
  if (r.one_in(150)) return "UNKNOWNWORD";
  if (r.one_in(40)) return "_SILENCE";
  std::string word = r.pick(pack.words);
  if (r.one_in(10)) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return word;
}

std::string make_grammar(Random& r, const Pack& pack) {
  std::string body;
  for (std::uint32_t a = 1 + r.draw(4); a > 0; --a) {
    if (!body.empty()) body += " | ";
    for (std::uint32_t i = 1 + r.draw(3); i > 0; --i) body += grammar_item(r, pack, 2) + " ";
  }
  std::string sub;
  for (std::uint32_t a = 1 + r.draw(2); a > 0; --a) {
    if (!sub.empty()) sub += " | ";
    sub += grammar_item(r, pack, 1);
  }
  // _SUB is written even if _S does not name it, which puts unused rules among the cases.
  return "start( _S ).\n_S ---> " + body + ".\n_SUB ---> " + sub + " .\n";
}

std::string words_of(Random& r, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    // A third of the values span the full 16 bits, the others stay below 2000. The low byte goes
    // first: 1000 is 0x03E8 and becomes E8 03.
    const std::uint32_t value = r.one_in(3) ? r.draw(0x10000) : r.draw(2000);
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
  }
  return bytes;
}

// The conversion's inputs, put into the output directory beforehand.
std::map<std::string, std::string> conversion_inputs(Random& r) {
  std::map<std::string, std::string> files;
  if (r.one_in(8)) return files;
  const std::size_t d = 1 + r.draw(4);
  // The braces make a two-byte string, the value and a high byte of 0. Parentheses would select
  // the constructor that repeats a character.
  files["dim.bin"] = std::string{static_cast<char>(d), 0};
  for (const char* name : {"mu.bin", "var.bin"}) {
    if (r.one_in(8)) continue;
    // With d = 3 and a count of 2, the file holds the two count bytes and then 12 values, 26 bytes
    // in all. A count of 0 leaves just the two bytes.
    const std::size_t count = r.draw(4);
    files[name] = std::string{static_cast<char>(count), 0} + words_of(r, count * 2 * d);
  }
  if (r.one_in(2)) files["scale.bin"] = words_of(r, 4 * d);
  return files;
}

std::vector<std::string> make_arguments(Random& r, const std::string& pack, const std::string& out,
                                        bool byte_vectors) {
  // A byte-vector model forces both conversion arguments away from 0; otherwise each is switched
  // on in about one case in six.
  const std::string mean = byte_vectors || r.one_in(6) ? "1" : "0";
  const std::string variance = byte_vectors || r.one_in(6) ? r.pick(std::vector<std::string>{"1", "3"}) : "0";
  std::vector<std::string> args = {
      "zadezuz", "quenda.grm", out, pack + "/", "",
      r.one_in(20) ? r.pick(std::vector<std::string>{" 2x", "0", "9"}) : r.pick(std::vector<std::string>{"1", "2", "3"}),
      r.one_in(30) ? "1" : "0",
      r.pick(std::vector<std::string>{"1", "1", "0", "+1"}),
      r.pick(std::vector<std::string>{"1", "0", "-1", "70000"}),
      mean, variance,
      r.one_in(10) ? r.pick(std::vector<std::string>{"3", "6", "1", "0"}) : "2"};
  // Sizes 5, 9 and 11 cut the twelve arguments short, while 13 appends one more "1".
  if (r.one_in(10)) args.resize(r.pick(std::vector<std::size_t>{5, 9, 11, 13}), "1");
  return args;
}

std::map<std::string, std::string> directory_files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] = testutil::read_file(entry.path().string());
  }
  return files;
}

TEST(CompilerReference, RandomPacksAndGrammarsGiveTheSameLinesAndFiles) {
  std::map<std::string, int> outcomes;
  for (std::uint32_t seed = 1; seed <= 500; ++seed) {
    Random r(seed);
    const testutil::TempDir temp;
    const Pack pack = make_pack(r, temp);
    const std::string grammar = make_grammar(r, pack);
    const std::string out = temp.file("out");
    std::filesystem::create_directory(out);
    const std::string model = testutil::read_file(pack.dir + "/LRS-1.bin");
    // The size test comes first so that a short model file is not read past its end.
    const bool byte_vectors = model.size() >= 16 && (model[8] != 0 || model[12] != 0);
    const std::vector<std::string> args = make_arguments(r, pack.dir, out, byte_vectors);
    // The argument vector may have been cut to 5 or 9 entries, so its size is tested before
    // entries 9 and 10 are read.
    const bool converts = args.size() > 10 && (args[9] != "0" || args[10] != "0");
    const bool given = converts ? !r.one_in(4) : r.one_in(3);
    const auto before = given ? conversion_inputs(r) : std::map<std::string, std::string>();
    // The reference gets the same files as a map. Those the compile leaves in place are read back
    // by directory_files and count in the comparison.
    for (const auto& [name, bytes] : before) temp.write("out/" + name, bytes);

    const reference::RunResult expected = reference::run_compiler(args, grammar, before);
    std::ostringstream printed;
    const int status = compile_network(args, grammar, printed);
    // Seed, grammar and arguments go into each failure message, as the first mismatch ends the
    // test.
    std::string context = "seed " + std::to_string(seed) + "\n" + grammar;
    for (const std::string& arg : args) context += " [" + arg + "]";
    ASSERT_EQ(printed.str(), expected.printed) << context;
    ASSERT_EQ(status, expected.status) << context;
    if (status == 0) {
      const auto files = directory_files(out);
      // Equal counts, together with finding each expected name below, rule out extra files as well
      // as absent ones.
      ASSERT_EQ(files.size(), expected.output_files.size()) << context;
      for (const auto& [name, bytes] : expected.output_files) {
        ASSERT_TRUE(files.contains(name)) << name << "\n" << context;
        ASSERT_EQ(files.at(name), bytes) << name << "\n" << context;
      }
    }
    // Takes the last printed line as the key. The search starts before the final newline: in
    // "a\nbc\n" it finds index 1 and yields "bc\n". With a single line rfind gives npos, and
    // adding 1 wraps to 0, the whole text.
    ++outcomes[expected.printed.substr(expected.printed.rfind('\n', expected.printed.size() - 2) + 1)];
  }
  // Every outcome line is among the runs, success most often.
  ASSERT_EQ(outcomes.size(), 4u);
  for (const auto& [line, count] : outcomes) {
    EXPECT_LE(count, outcomes.at(" Quenda Files are written successfully\n")) << line;
  }
}

// A network file beyond 65536 words: its positions and word 0 wrap.
TEST(CompilerReference, LargeNetworkGivesTheSameLinesAndFiles) {
  Random r(7);
  const testutil::TempDir temp;
  const Pack pack = make_pack(r, temp);
  std::string place = "(";
  // Ten copies of 3 to 12 words give each place 30 to 120 alternatives.
  for (int copy = 0; copy < 10; ++copy) {
    for (const std::string& word : pack.words) place += (place.size() > 1 ? " | " : " ") + word;
  }
  place += " )";
  std::string grammar = "start( _S ).\n_S ---> ";
  for (int i = 0; i < 16; ++i) grammar += place + " [ " + place + " ] ";
  grammar += ".\n";
  const std::string out = temp.file("out");
  std::filesystem::create_directory(out);
  // Both conversion arguments are 0, so no input files are needed.
  const std::vector<std::string> args = {"zadezuz", "quenda.grm", out, pack.dir + "/", "", "3",
                                         "0",       "1",          "1", "0",            "0", "2"};
  const reference::RunResult expected = reference::run_compiler(args, grammar, {});
  std::ostringstream printed;
  ASSERT_EQ(compile_network(args, grammar, printed), expected.status);
  ASSERT_EQ(printed.str(), expected.printed);
  // Two runs agreeing on an error would also match, so success is required explicitly.
  ASSERT_EQ(expected.printed.substr(expected.printed.find('\n') + 1),
            " Quenda Files are written successfully\n");
  // 65536 words of 16 bits take 131072 bytes.
  EXPECT_GT(expected.output_files.at("boot5501.bin").size(), 2u * 65536);
  EXPECT_EQ(directory_files(out), expected.output_files);
}

}  // namespace
}  // namespace vrz::netcomp
