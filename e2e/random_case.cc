/*
 * Turns a seed into a complete compiler test case: the source of a language pack, a configuration
 * written for it, and the run's options. The pack comes first, because the configuration draws its
 * words from the pack's vocabulary, magic-word keys and extension keys. A single random generator
 * is handed through all the functions, so adding, removing or reordering a draw changes everything
 * drawn after it for the same seed. Rare oddities in the pack and at most one deliberate mistake
 * in the configuration are mixed in, so the cases are not all meant to compile.
 */
#include "e2e/random_case.h"

#include <algorithm>
#include <random>
#include <set>

#include "config/config_syntax.h"
#include "config/settings_table.h"
#include "testutil/paths.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::e2e {
namespace {

// The sequence of std::mt19937 is fixed by the C++ standard, and reducing it with a plain
// remainder keeps these draws the same with every standard library. std::shuffle, which uses
// engine() directly, gives no such promise.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  // Gives 0 to n - 1. n must not be 0, which would divide by zero; one_in and pick pass the same
  // condition on, so pick needs a list that is not empty.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
  // Both ends are included: between(6, 9) is 6 + below(4), so 6, 7, 8 or 9. low must not exceed
  // high.
  std::uint32_t between(std::uint32_t low, std::uint32_t high) { return low + below(high - low + 1); }
  bool one_in(std::uint32_t n) { return below(n) == 0; }
  template <typename T>
  const T& pick(const std::vector<T>& values) {
    return values[below(static_cast<std::uint32_t>(values.size()))];
  }
  std::mt19937& engine() { return engine_; }

 private:
  std::mt19937 engine_;
};

// The position is the number's value in the extension table, so DREI, at index 3, gets 3.
// Reordering the list changes the values.
const std::vector<std::string> kNumbers = {"NULL", "EINS",  "ZWEI",   "DREI", "VIER", "FUENF",
                                           "SECHS", "SIEBEN", "ACHT", "NEUN", "ZEHN"};
const std::vector<std::string> kColours = {"ROT", "GRUEN", "BLAU", "GELB", "WEISS"};

// The words a pack's vocabulary draws its random part from, and what the
// configuration may use.
struct PackWords {
  std::vector<std::string> plain;          // random words of the vocabulary
  // Runs parallel to variants: the key at index i owns the variants at index i. A key can occur
  // twice, since keys are drawn from the vocabulary with repetition.
  std::vector<std::string> magic_heads;    // keys of the magic-word table
  std::vector<std::vector<std::string>> variants;  // of each key
  std::vector<std::string> extension_keys;
};

std::string random_word(Draw& draw) {
  std::string word;
  for (std::uint32_t n = draw.between(1, 9); n > 0; --n) word.push_back(static_cast<char>('A' + draw.below(26)));
  return word;
}

// Draws until it has count words that are not yet in taken, and adds them to it, so later calls
// cannot return them again.
std::vector<std::string> fresh_words(Draw& draw, std::size_t count, std::set<std::string>& taken) {
  std::vector<std::string> words;
  while (words.size() < count) {
    std::string word = random_word(draw);
    if (taken.insert(word).second) words.push_back(word);
  }
  return words;
}

packbuild::LexiconSource lexicon(Draw& draw, const std::vector<std::string>& vocabulary) {
  packbuild::LexiconSource lexicon;
  lexicon.alphabet = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z - ' _";
  // Counts down, so a draw of 5 gives p5, p4, p3, p2, p1.
  for (std::uint32_t p = draw.between(4, 12); p > 0; --p) lexicon.phones.push_back("p" + std::to_string(p));
  // Now and then a word of the vocabulary that the dictionary lacks.
  const std::string missing = draw.one_in(30) ? draw.pick(vocabulary) : "";
  for (const std::string& word : vocabulary) {
    if (word == missing) continue;
    // About one word in four gets two pronunciations. They are drawn independently and may turn
    // out equal.
    for (std::uint32_t v = draw.one_in(4) ? 2 : 1; v > 0; --v) {
      packbuild::PronunciationSource pronunciation{word, {}, 0};
      for (std::uint32_t n = draw.between(1, 5); n > 0; --n) pronunciation.phones.push_back(draw.pick(lexicon.phones));
      lexicon.pronunciations.push_back(pronunciation);
    }
  }
  return lexicon;
}

// Builds two alternatives lists, one bare (NULL | EINS | ...) and one in parentheses (( ROT |
// GRUEN | ... )), so both spellings are covered. The colour values start at 100, which makes BLAU
// 102. The lists stay complete even when random_pack has left one of their words out of the
// vocabulary.
std::vector<packbuild::ExtensionSource> extensions() {
  packbuild::ExtensionSource numbers{"ZAHL", "zahl.bin", {}, {}};
  for (std::size_t k = 0; k < kNumbers.size(); ++k) {
    if (k != 0) numbers.words.push_back("|");
    numbers.words.push_back(kNumbers[k]);
    numbers.values.push_back({kNumbers[k], static_cast<std::int32_t>(k)});
  }
  packbuild::ExtensionSource colours{"FARBE", "farbe.bin", {"("}, {}};
  for (std::size_t k = 0; k < kColours.size(); ++k) {
    if (k != 0) colours.words.push_back("|");
    colours.words.push_back(kColours[k]);
    colours.values.push_back({kColours[k], static_cast<std::int32_t>(100 + k)});
  }
  colours.words.push_back(")");
  return {numbers, colours};
}

// Magic-word table: a few keys, each with six to nine variants drawn from
// the vocabulary, so that tables share variants as real ones do; now and
// then a word the vocabulary lacks, a stabilizer word, or another key.
void magic_table(Draw& draw, const std::vector<std::string>& vocabulary, std::set<std::string>& taken,
                 PackWords& words, packbuild::PackSource& source) {
  // The keys are all drawn before any variants, because a variant may be any of the keys,
  // including one further down the table. random_pack passes words.plain as the vocabulary, so
  // this function must not add to that list while it reads from it.
  for (std::uint32_t n = draw.between(2, 5); n > 0; --n) {
    words.magic_heads.push_back(draw.one_in(25) ? fresh_words(draw, 1, taken)[0] : draw.pick(vocabulary));
  }
  for (const std::string& head : words.magic_heads) {
    std::vector<std::string> variants;
    // Usually six to nine variants, but about one key in sixty gets only three to five.
    for (std::uint32_t n = draw.one_in(60) ? draw.between(3, 5) : draw.between(6, 9); n > 0; --n) {
      // The chances apply in turn: the one in 25 counts only among variants that were not fresh
      // words, and the one in 15 only among what remains after both.
      if (draw.one_in(12)) {
        variants.push_back(fresh_words(draw, 1, taken)[0]);
      } else if (draw.one_in(25)) {
        variants.push_back(std::string(kStabilizerWords[draw.below(3)]));
      } else if (draw.one_in(15)) {
        variants.push_back(draw.pick(words.magic_heads));
      } else {
        variants.push_back(draw.pick(vocabulary));
      }
    }
    words.variants.push_back(variants);
    source.magic_words.push_back({head, variants});
  }
}

// The pack: a shuffled word list of random words, the extension and
// stabilizer words, a lexicon, the extension table, a small synthetic model
// and the demo pack's boot files.
PackWords random_pack(Draw& draw, packbuild::PackSource& source) {
  // Read once and kept for later cases, as only its boot files are used and they do not change.
  static const packbuild::PackSource demo =
      packbuild::read_pack_source(testutil::source_root() / "packs" / "demo");
  // Reserving the number, colour and stabilizer words first keeps the random words from repeating
  // one of them, which would put it into the vocabulary twice.
  std::set<std::string> taken(kNumbers.begin(), kNumbers.end());
  taken.insert(kColours.begin(), kColours.end());
  for (std::string_view stabilizer : kStabilizerWords) taken.emplace(stabilizer);
  PackWords words;
  words.plain = fresh_words(draw, draw.between(20, 70), taken);
  std::vector<std::string> vocabulary = words.plain;
  for (const std::vector<std::string>* list : {&kNumbers, &kColours}) {
    for (const std::string& word : *list) {
      if (!draw.one_in(150)) vocabulary.push_back(word);
    }
  }
  for (std::string_view stabilizer : kStabilizerWords) {
    if (!draw.one_in(4)) vocabulary.emplace_back(stabilizer);
  }
  std::shuffle(vocabulary.begin(), vocabulary.end(), draw.engine());
  for (const std::string& word : vocabulary) source.words += word + "\n";
  source.lexicon = lexicon(draw, vocabulary);
  magic_table(draw, words.plain, taken, words, source);
  // Without the table extension_keys stays empty, and command_words tests for that before it picks
  // a key.
  if (!draw.one_in(40)) {
    source.extensions = extensions();
    words.extension_keys = {"ZAHL", "FARBE"};
  }
  source.model = packbuild::parse_model_options(
      "streams 1\ndimension 4\nstatic_width 2\nstates " + std::to_string(draw.between(1, 3)) +
      "\ngaussians 2\ntrees " + (draw.one_in(3) ? "no" : "yes") + "\nseed " + std::to_string(draw.below(100000)) + "\n");
  source.boot_files = demo.boot_files;
  return words;
}

std::string magic_section(Draw& draw, const PackWords& words) {
  std::string text = std::string(kMagicMarker) + "\n";
  const std::uint32_t roll = draw.below(100);
  // A roll of 0 or 1 gives no magic word, 2 to 61 one, 62 to 98 two, and 99 three: 2, 60, 37 and 1
  // percent.
  const std::uint32_t count = roll < 2 ? 0 : roll < 62 ? 1 : roll < 99 ? 2 : 3;
  for (std::uint32_t n = 0; n < count; ++n) {
    const std::string& word = draw.one_in(40) ? draw.pick(words.plain) : draw.pick(words.magic_heads);
    text += (draw.one_in(5) ? "  " : "") + word + "\n";
  }
  return text;
}

// One command's words: a first word from a few that many commands share,
// then up to four words of the vocabulary or extension keys.
std::vector<std::string> command_words(Draw& draw, const PackWords& words, const std::vector<std::string>& firsts) {
  std::vector<std::string> command = {draw.pick(firsts)};
  // With the first word this makes one to five words, so six arise only through the deliberate
  // mistake.
  for (std::uint32_t n = draw.one_in(10) ? 0 : draw.between(1, 4); n > 0; --n) {
    if (!words.extension_keys.empty() && draw.one_in(10)) {
      command.push_back(draw.pick(words.extension_keys));
    } else {
      command.push_back(draw.pick(words.plain));
    }
  }
  return command;
}

// The mistakes a configuration may carry, one at most.
enum class Mistake { kNone, kSixWords, kUnknownWord, kRepeatedCommand, kVariantAsCommand, kKeyTwice,
                     kWrongSetting, kUnknownKey };

Mistake draw_mistake(Draw& draw) {
  if (!draw.one_in(3)) return Mistake::kNone;
  // The cast relies on the enumerators being numbered without gaps from kNone = 0 to kUnknownKey =
  // 7. A new mistake must raise the upper bound here, or it is never drawn.
  return static_cast<Mistake>(draw.between(1, 7));
}

// A command changed by the configuration's mistake.
void apply_mistake(Draw& draw, Mistake mistake, const PackWords& words,
                   const std::vector<std::vector<std::string>>& earlier, std::vector<std::string>& command) {
  switch (mistake) {
    case Mistake::kSixWords:
      while (command.size() < 6) command.push_back(draw.pick(words.plain));
      break;
    case Mistake::kUnknownWord: command.push_back("QX" + random_word(draw)); break;
    case Mistake::kRepeatedCommand:
      // Only commands before the mistaken one can be repeated. If the mistake falls on the first
      // command, there are none and the command stays as it was.
      if (!earlier.empty()) command = draw.pick(earlier);
      break;
    case Mistake::kVariantAsCommand: command = {draw.pick(draw.pick(words.variants))}; break;
    // kKeyTwice is carried out in command_sections, kWrongSetting and kUnknownKey in settings,
    // since they add lines instead of changing a command.
    default: break;
  }
}

std::string command_sections(Draw& draw, const PackWords& words, Mistake mistake, std::string& after_settings) {
  std::vector<std::string> firsts;
  for (std::uint32_t n = draw.between(3, 8); n > 0; --n) firsts.push_back(draw.pick(words.plain));
  // Shuffling all the key numbers, cutting the list short and sorting it gives a random choice in
  // rising order, with gaps but no repeats. The upper bound of 30 must not exceed kCommandKeys, or
  // resize would add keys numbered 0.
  std::vector<std::uint32_t> keys(kCommandKeys);
  for (std::uint32_t k = 0; k < kCommandKeys; ++k) keys[k] = k + 1;
  std::shuffle(keys.begin(), keys.end(), draw.engine());
  keys.resize(draw.one_in(100) ? 0 : draw.between(1, 30));
  std::sort(keys.begin(), keys.end());
  // The test for an empty list keeps below from being called with 0.
  const std::size_t mistaken = keys.empty() ? 0 : draw.below(static_cast<std::uint32_t>(keys.size()));
  std::vector<std::vector<std::string>> commands;
  std::string text;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    std::vector<std::string> command = command_words(draw, words, firsts);
    if (k == mistaken) apply_mistake(draw, mistake, words, commands, command);
    commands.push_back(command);
    const std::string blank = draw.one_in(10) ? "  " : " ";
    std::string line;
    for (const std::string& word : command) line += (line.empty() ? "" : blank) + word;
    // About one section in 25 is set aside to follow the settings, so that commands also occur
    // after them and out of numerical order.
    std::string& into = draw.one_in(25) ? after_settings : text;
    into += command_key(keys[k]) + "\n" + line + "\n";
  }
  // The repeated key gets a one-word command of its own and goes to the end of the configuration.
  if (!keys.empty() && mistake == Mistake::kKeyTwice) {
    after_settings += command_key(keys[0]) + "\n" + draw.pick(words.plain) + "\n";
  }
  return text;
}

// Each known setting appears with a chance of one half and an allowed value. The mistakes are
// appended after them, so __NOISE: may then stand in the text twice.
std::string settings(Draw& draw, Mistake mistake) {
  std::string text;
  for (const std::string& key : SettingsTable::setting_keys()) {
    if (draw.one_in(2)) continue;
    text += key + "\n" + draw.pick(SettingsTable::allowed_words(key)) + "\n";
  }
  if (mistake == Mistake::kWrongSetting) text += "__NOISE:\nQUITE\n";
  if (mistake == Mistake::kUnknownKey) text += "__VOLUME:\nLOUD\n";
  return text;
}

// Half the cases leave the option out. Of the rest about one in thirty gets a value from the fixed
// list of odd ones, and the others 0 to kLargestFuzzy inclusive.
std::vector<std::string> fuzzy_option(Draw& draw) {
  if (draw.one_in(2)) return {};
  if (draw.one_in(30)) return {"-z", draw.pick(std::vector<std::string>{"8", "9", "-1"})};
  return {"-z", std::to_string(draw.below(kLargestFuzzy + 1))};
}

}  // namespace

RandomCase random_case(std::uint32_t seed) {
  Draw draw(seed);
  RandomCase c;
  const PackWords words = random_pack(draw, c.pack);
  std::string after_settings;
  // Drawn before the sections, because both the commands and the settings need to know it.
  const Mistake mistake = draw_mistake(draw);
  c.config = "# generated\n" + magic_section(draw, words);
  c.config += command_sections(draw, words, mistake, after_settings);
  // after_settings must already be filled, so command_sections has to run in a statement before
  // this one.
  c.config += settings(draw, mistake) + after_settings;
  c.fuzzy = fuzzy_option(draw);
  c.optimizer_off = draw.one_in(3);
  c.state_detection_off = draw.one_in(5);
  return c;
}

}  // namespace vrz::e2e
