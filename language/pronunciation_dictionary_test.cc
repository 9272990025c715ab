#include "language/pronunciation_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace vrz::language {
namespace {

struct Entry {
  std::string key;
  std::vector<std::uint8_t> script;
};

std::size_t common_prefix(const std::string& a, const std::string& b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// The dictionary bytes of entries, each key and script sharing as much of the
// previous one as the format allows; a shared script prefix may end inside
// an edit operation.
std::vector<std::uint8_t> encode(const std::vector<Entry>& entries) {
  std::vector<std::uint8_t> bytes{0xFF};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) bytes.push_back(0xFF);
    const Entry& entry = entries[i];
    std::size_t key_shared = 0;
    std::size_t script_shared = 0;
    if (i > 0) {
      key_shared = std::min<std::size_t>(common_prefix(entries[i - 1].key, entry.key), 128);
      if (key_shared < 2) key_shared = 0;
      const auto& previous = entries[i - 1].script;
      script_shared = static_cast<std::size_t>(
          std::mismatch(previous.begin(), previous.end(), entry.script.begin(), entry.script.end()).first -
          previous.begin());
      script_shared = std::min<std::size_t>(script_shared, 63);
    }
    if (key_shared > 0) bytes.push_back(static_cast<std::uint8_t>(256 - key_shared));
    bytes.insert(bytes.end(), entry.key.begin() + static_cast<std::ptrdiff_t>(key_shared), entry.key.end());
    std::vector<std::uint8_t> own(entry.script.begin() + static_cast<std::ptrdiff_t>(script_shared),
                                  entry.script.end());
    // The generated operations all begin at 0x40 or above, so a script that
    // spells itself out never begins like a count.
    if (script_shared > 0) {
      own.insert(own.begin(), static_cast<std::uint8_t>(script_shared));
    }
    bytes.push_back(static_cast<std::uint8_t>(0x80 + own.size()));
    bytes.insert(bytes.end(), own.begin(), own.end());
  }
  return bytes;
}

// Sorted entries over a small alphabet, so that keys share long prefixes,
// with up to four variants a word and scripts of every kind of operation.
std::vector<Entry> random_entries(std::mt19937& random, std::size_t words) {
  std::vector<Entry> entries;
  std::map<std::string, int> keys;
  while (keys.size() < words) {
    std::string key;
    const int length = 1 + static_cast<int>(random() % 9);
    for (int i = 0; i < length; ++i) key.push_back(static_cast<char>('A' + random() % 3));
    keys[key] = 1 + static_cast<int>(random() % 4);
  }
  for (const auto& [key, variants] : keys) {
    std::vector<std::vector<std::uint8_t>> operations;
    for (int v = 0; v < variants; ++v) {
      // Each variant keeps some operations of the one before and adds more.
      operations.resize(std::min<std::size_t>(operations.size(), random() % 4));
      const int added = static_cast<int>(random() % 5);
      for (int o = 0; o < added; ++o) {
        // Few targets and phones, so that a script often shares the first
        // byte of an operation with the previous script but not its operand;
        // phone numbers that would read as the first byte of an operation
        // show whether the operand is taken for one.
        const auto target = static_cast<std::uint8_t>(random() % 4);
        const std::uint8_t phones[] = {1, 0x41, 0x81};
        const std::uint8_t phone = phones[random() % 3];
        switch (random() % 3) {
          case 0: operations.push_back({static_cast<std::uint8_t>(0x80 | target), phone}); break;
          case 1: operations.push_back({static_cast<std::uint8_t>(0x40 | target), phone}); break;
          default: operations.push_back({static_cast<std::uint8_t>(0xC0 | target)}); break;
        }
      }
      std::vector<std::uint8_t> script;
      for (const auto& operation : operations) script.insert(script.end(), operation.begin(), operation.end());
      entries.push_back({key, script});
    }
  }
  return entries;
}

TEST(PronunciationDictionary, EveryEntryAndEveryLookupMatchTheEntriesEncoded) {
  std::mt19937 random(12);
  for (std::size_t words : {1u, 31u, 32u, 33u, 200u, 1000u}) {
    std::vector<Entry> entries = random_entries(random, words);
    PronunciationDictionary dictionary;
    ASSERT_TRUE(dictionary.decode(encode(entries))) << words;
    ASSERT_EQ(dictionary.size(), entries.size());

    // Entries in an order that jumps back and forth.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) {
      ASSERT_EQ(dictionary.key(i), entries[i].key) << i;
      ASSERT_EQ(dictionary.script(i), entries[i].script) << i;
    }

    std::map<std::string, std::pair<std::size_t, int>> first_and_count;
    for (std::size_t i = entries.size(); i-- > 0;) {
      auto& [first, count] = first_and_count[entries[i].key];
      first = i;
      ++count;
    }
    for (const auto& [key, expected] : first_and_count) {
      EXPECT_EQ(dictionary.first_entry(key), expected.first) << key;
      EXPECT_EQ(dictionary.count_entries(key), expected.second) << key;
      // Words just after and just before the key, and one that sorts last.
      std::string after = key;
      after.push_back('D');
      std::string before = key;
      before.back() = '@';
      for (const std::string& absent : {after, before, std::string("B\x7F")}) {
        if (first_and_count.count(absent) == 0) {
          EXPECT_EQ(dictionary.count_entries(absent), 0) << absent;
        }
      }
    }
    EXPECT_FALSE(dictionary.first_entry(""));
  }
}

}  // namespace
}  // namespace vrz::language
