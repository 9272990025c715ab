// A second, deliberately plain writer of the command and settings file, run
// against the real one on thousands of random magic-word tables, slot tables,
// word numberings, network word files and extension states. A difference in
// the bytes, the exit status, the printed text or the boot-file table points
// at a fault in one of the two.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "config/settings_encoding.h"
#include "package/command_file.h"
#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using Lines = std::vector<std::string>;

// One random set of inputs that the model and the real writer both start from.
struct Inputs {
  Lines magic_words;
  MagicWordTable magic_table;
  WordIndex index;
  // The state before writing; each side works on its own copy because writing adds entries.
  BootFileTable boot_table;
  CommandSlotTable slots;
  // Kept as plain lines so that each side parses them inside run_until_ended, where an error turns
  // into an exit status that can be compared.
  LineList config_lines;
  Lines magic_line_list;
  // An extension's ID is its position here plus 256.
  Lines keys;
  std::map<std::string, Lines> rule_tokens;
  std::map<std::string, std::map<std::string, std::int32_t>> word_values;
  bool training = false;
  std::int32_t fuzzy = 3;
};

// The parts that are compared. bytes stays empty when the run ended with an error.
struct Outcome {
  int status = 0;
  std::string printed;
  std::string bytes;
  BootFileTable boot_table;
};

// Thrown instead of ending the run, so that run() can still collect the printed text and the boot
// table.
struct ModelStop {
  int status;
};

// Works out the expected file with linear searches. The settings codes come from the same
// encode_settings that the real writer calls, so for them the comparison covers their place in the
// file, not their values.
class Model {
 public:
  explicit Model(const Inputs& in) : in_(in), boot_(in.boot_table) {}

  Outcome run() {
    Outcome o;
    try {
      write();
      o.bytes = bytes_;
    } catch (const ModelStop& stop) {
      o.status = stop.status;
    }
    o.printed = printed_;
    o.boot_table = boot_;
    return o;
  }

 private:
  const Inputs& in_;
  BootFileTable boot_;
  std::string bytes_;
  std::string printed_;

  // An internal error's exit status equals its code, so one number serves for both the block and
  // the stop.
  [[noreturn]] void internal(int code) {
    printed_ += testutil::internal_error_block(code);
    throw ModelStop{code};
  }

  // Low byte first. The unsigned cast lets negative values wrap, so -12 becomes F4 FF, and -1
  // gives the same bytes as 0xFFFF.
  void put(std::int64_t value) {
    const std::uint64_t v = static_cast<std::uint64_t>(value);
    bytes_ += static_cast<char>(v % 256);
    bytes_ += static_cast<char>((v / 256) % 256);
  }

  std::int32_t boot_or_zero(const std::string& word) {
    if (boot_.find(word) == boot_.end()) boot_[word] = 0;
    return boot_[word];
  }

  // Stops at the first word in key order that has the number. If the network lacks that word the
  // run ends, even when a later word with the same number is known.
  std::int32_t to_boot(std::int32_t number) {
    if (number >= 256) return number;
    for (const auto& [word, n] : in_.index) {
      if (n != number) continue;
      if (boot_.find(word) == boot_.end()) internal(119);
      return boot_[word];
    }
    internal(119);
  }

  // The checks must come in the same order as in the real writer: with two faults in one input,
  // the first one met decides the status.
  void write() {
    for (std::int64_t w : {40, 1, 5}) put(w);
    put(in_.training ? 1 : 0);
    put(0);
    put(1);
    put(static_cast<std::int64_t>(in_.magic_line_list.size()));
    for (const std::string& m : in_.magic_line_list) put(boot_or_zero(m));
    for (const std::string& m : in_.magic_line_list) {
      if (in_.magic_table.find(m) == in_.magic_table.end()) continue;
      Lines kept;
      // The outer loop follows the table, so its order and its repeats survive; the break adds a
      // variant once per table entry.
      for (const std::string& v : in_.magic_table.at(m)) {
        for (const std::string& accepted : in_.magic_words) {
          if (accepted == v) {
            kept.push_back(v);
            break;
          }
        }
      }
      // The limit applies after filtering, so variants that are not accepted take up no place.
      // Those past the fifth are not entered in the boot table either.
      const std::size_t count = kept.size() < 5 ? kept.size() : 5;
      put(static_cast<std::int64_t>(count));
      for (std::size_t i = 0; i < count; ++i) put(boot_or_zero(kept[i]));
    }
    if (in_.slots.size() != 40) internal(100);
    struct Remembered {
      std::size_t slot;
      std::int32_t id;
      std::size_t position;
    };
    std::vector<Remembered> remembered;
    std::vector<std::int32_t> used;
    for (std::size_t i = 0; i < 40; ++i) {
      const std::vector<std::int32_t>& list = in_.slots[i];
      if (list.size() > 5) internal(102);
      std::size_t k = 0;
      while (k < list.size() && list[k] < 256) ++k;
      if (k == list.size()) {
        put(static_cast<std::int64_t>(list.size()));
        for (std::int32_t n : list) put(to_boot(n));
        continue;
      }
      // The slot's numbers are converted later, with the records. With {9, 256} in slot 2, no word
      // for 9 and six entries in slot 5, the status is therefore 102 and not 119.
      remembered.push_back({i, list[k], k});
      bool known = false;
      for (std::int32_t u : used) known = known || u == list[k];
      if (!known) used.push_back(list[k]);
      put(static_cast<std::int64_t>(list.size()));
      for (std::size_t j = 0; j < list.size(); ++j) put(0xFFFF);
    }
    put(static_cast<std::int64_t>(remembered.size()));
    for (const Remembered& r : remembered) {
      // The -1 filling leaves 0xFFFF in places without an entry. Lists are at most five long by
      // the check above, so 3 + j stays within the eight.
      std::int64_t record[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
      record[0] = static_cast<std::int64_t>(r.slot);
      record[1] = r.id;
      record[2] = static_cast<std::int64_t>(r.position);
      const std::vector<std::int32_t>& list = in_.slots[r.slot];
      for (std::size_t j = 0; j < list.size(); ++j) record[3 + j] = to_boot(list[j]);
      for (std::int64_t w : record) put(w);
    }
    put(static_cast<std::int64_t>(used.size()));
    for (std::int32_t id : used) {
      // An ID in used is at least 256, so the index below cannot be negative.
      if (id - 256 >= static_cast<std::int32_t>(in_.keys.size())) internal(115);
      const std::string& key = in_.keys[static_cast<std::size_t>(id - 256)];
      if (in_.rule_tokens.find(key) == in_.rule_tokens.end()) internal(114);
      if (in_.word_values.find(key) == in_.word_values.end()) internal(116);
      std::map<std::int32_t, std::int32_t> table;
      for (const auto& [word, value] : in_.word_values.at(key)) {
        if (boot_.find(word) == boot_.end()) internal(116);
        table[boot_[word]] = value;
      }
      put(id);
      put(static_cast<std::int64_t>(table.size()));
      for (const auto& entry : table) put(entry.first);
      for (const auto& entry : table) put(entry.second);
    }
    SettingsTable settings;
    EncodedSettings codes;
    // A status of 0 or more means that the settings check ended the run; its text and status then
    // become the model's own.
    testutil::EndedRun ended =
        testutil::run_until_ended([&] {
          codes = encode_settings(Configuration::from_lines(in_.config_lines), settings);
        });
    if (ended.status >= 0) {
      printed_ += ended.out;
      throw ModelStop{ended.status};
    }
    for (std::int32_t code : codes) put(code);
    put(in_.fuzzy);
  }
};

// Draws mostly valid inputs with rare faults, so that most rounds get as far as the end of the
// file.
class RandomInputs {
 public:
  explicit RandomInputs(unsigned seed) : rng_(seed) {}

  Inputs next() {
    Inputs in;
    const Lines pool = words();
    for (const std::string& w : pool) {
      if (chance(0.5)) in.magic_words.push_back(w);
    }
    // Draws 0 to 9 variants with repeats, so a group can exceed the limit of five.
    in.magic_table["M1"] = some(pool, pick(10));
    in.magic_table["M2"] = some(pool, pick(10));
    // M3 has no variants and thus no group. M1 to M3 are not in the pool, so the boot table lacks
    // them at first, while W0 may have a position there.
    const Lines magic{"M1", "M2", "M3", "W0"};
    for (std::size_t i = pick(3); i > 0; --i) in.magic_line_list.push_back(magic[pick(magic.size())]);
    std::int32_t number = 0;
    std::vector<std::int32_t> numbers;
    for (const std::string& w : pool) {
      if (chance(0.8)) {
        // Sometimes takes the number just below the counter, so two words can share one; the extra
        // step below leaves numbers without a word.
        in.index[w] = chance(0.05) && number > 0 ? number - 1 : number++;
        numbers.push_back(in.index[w]);
      }
      if (chance(0.1)) ++number;
    }
    for (const std::string& w : pool) {
      if (chance(0.995)) in.boot_table[w] = static_cast<std::int32_t>(pick(60));
    }
    in.keys = {"E0", "E1", "E2"};
    for (const std::string& key : in.keys) {
      if (chance(0.99)) in.rule_tokens[key] = {"("};
      if (chance(0.99)) {
        // Creates the entry even if no word is chosen, because an empty value table is valid and a
        // missing one is internal error 116.
        in.word_values[key];
        for (const std::string& w : some(pool, pick(5))) {
          // Values from -100000 to 99999 do not all fit in 16 bits, so both writers must cut them
          // alike.
          in.word_values[key][w] = static_cast<std::int32_t>(pick(200000)) - 100000;
        }
      }
    }
    in.slots.resize(chance(0.01) ? 39 : 40);
    for (auto& slot : in.slots) {
      if (chance(0.6)) continue;
      for (std::size_t n = 1 + pick(chance(0.01) ? 6 : 5); n > 0; --n) {
        if (chance(0.12)) {
          // Three keys make 256 to 258 valid; the rare 259 lies beyond them.
          slot.push_back(256 + static_cast<std::int32_t>(pick(chance(0.05) ? 4 : 3)));
        } else {
          // Usually a number that a word has. The other draw runs up to number itself, which no
          // word has, and also avoids pick(0) when the index is empty.
          slot.push_back(chance(0.01) || numbers.empty()
                             ? static_cast<std::int32_t>(pick(static_cast<std::size_t>(number) + 1))
                             : numbers[pick(numbers.size())]);
        }
      }
    }
    in.config_lines = {"__MAGIC WORD:", "M1"};
    if (chance(0.2)) in.config_lines.insert(in.config_lines.end(), {"__NOISE:", "QUIET"});
    if (chance(0.02)) in.config_lines.push_back("__VOLUME:");
    in.training = chance(0.5);
    in.fuzzy = chance(0.2) ? static_cast<std::int32_t>(rng_()) : static_cast<std::int32_t>(pick(8));
    return in;
  }

 private:
  std::mt19937 rng_;

  // n must be at least 1, since n - 1 would wrap around for 0.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  static Lines words() {
    Lines pool;
    for (int i = 0; i < 20; ++i) pool.push_back("W" + std::to_string(i));
    pool.push_back("");
    return pool;
  }

  Lines some(const Lines& pool, std::size_t count) {
    Lines chosen;
    for (std::size_t i = 0; i < count; ++i) chosen.push_back(pool[pick(pool.size())]);
    return chosen;
  }
};

Outcome run_real(const Inputs& in, const testutil::TempDir& dir) {
  Outcome o;
  o.boot_table = in.boot_table;
  ExtensionRegistry registry("/no-pack/");
  registry.keys = in.keys;
  for (const std::string& key : in.keys) registry.files[key] = key + ".bin";
  registry.rule_tokens = in.rule_tokens;
  registry.word_values = in.word_values;
  SettingsTable settings;
  testutil::EndedRun ended = testutil::run_until_ended([&] {
    write_command_file(OutputLocation::direct(dir.path().string()), "boot5521.bin",
                       {in.magic_words, in.magic_table, in.index, o.boot_table, in.slots,
                        Configuration::from_lines(in.config_lines), in.magic_line_list, registry, settings,
                        {in.training, in.fuzzy}});
  });
  // A negative status means that the writer returned normally, which the model reports as 0.
  o.status = ended.status < 0 ? 0 : ended.status;
  o.printed = ended.out;
  if (o.status == 0) o.bytes = testutil::read_file(dir.file("boot5521.bin"));
  return o;
}

TEST(CommandFileCrossCheck, RandomInputsAgreeWithPlainModel) {
  testutil::TempDir dir;
  // The fixed seed repeats the same inputs with the same standard library, so the number in a
  // failure message leads back to them.
  RandomInputs inputs(77031);
  std::map<int, int> statuses;
  int failures = 0;
  for (int i = 0; i < 2000 && failures < 5; ++i) {
    const Inputs in = inputs.next();
    const Outcome expected = Model(in).run();
    const Outcome actual = run_real(in, dir);
    ++statuses[expected.status];
    // The boot tables have to agree only when the file was written; after an error the status and
    // the text decide.
    if (expected.status != actual.status || expected.printed != actual.printed ||
        expected.bytes != actual.bytes ||
        (expected.status == 0 && expected.boot_table != actual.boot_table)) {
      ++failures;
      ADD_FAILURE() << "inputs " << i << ": status " << expected.status << " / " << actual.status
                    << ", " << expected.bytes.size() << " / " << actual.bytes.size() << " bytes";
    }
  }
  // These bounds fail if a change to the random inputs makes good files or the two lookup errors
  // too rare to be tested.
  EXPECT_GT(statuses[0], 1000);
  EXPECT_GT(statuses[119], 50);
  EXPECT_GT(statuses[116], 20);
}

}  // namespace
}  // namespace vrz
