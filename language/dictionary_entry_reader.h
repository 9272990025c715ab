// Reads the entries of the pronunciation dictionary "LRS-12.bin" one after
// the other, checking each one and resolving its shared key and script
// prefixes. The key and the script are kept as running copies: an entry
// keeps a prefix of the one before and writes its own bytes after it, so
// reading an entry costs a copy of its own bytes only. The dictionary is read
// through once at load, so this is the loader's innermost loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "language/dictionary_format.h"

namespace vrz::language {

class DictionaryEntryReader {
 public:
  DictionaryEntryReader();

  // Goes on after an entry with this key and script (a whole number of edit
  // operations), instead of starting before the first entry.
  void resume_after(std::string_view key, std::string_view script);

  // Reads the entry at at, before end (the end of the dictionary bytes). The
  // position after it (after its separator), or nullptr when the entry is
  // malformed: it is empty, has no script header, is shorter than its header
  // says, refers to a key or script prefix that is not there (the first
  // entry refers to none), or its script ends inside an edit operation.
  // Bytes after the announced script, up to the separator, are not read.
  const std::uint8_t* read(const std::uint8_t* at, const std::uint8_t* end);

  // The key and script of the entry last read.
  std::string_view key() const { return {key_.data(), key_size_}; }
  std::string_view script() const { return {script_.data(), script_size_}; }

 private:
  // Room after a key or script for copies of a fixed size.
  static constexpr std::size_t kSlack = 32;
  // The longest script: a shared prefix below kSharedScriptLimit and the
  // most bytes a script header can announce.
  static constexpr std::size_t kMaxScriptSize =
      dictionary_format::kSharedScriptLimit - 1 + dictionary_format::kMaxScriptHeaderCount;

  // The parts of read, kept inside it.
  [[gnu::always_inline]] inline const std::uint8_t* read_key(const std::uint8_t* at, const std::uint8_t* end);
  [[gnu::always_inline]] inline const std::uint8_t* read_script(const std::uint8_t* at, const std::uint8_t* end);
  // Marks where the operations of the script begin after its first shared
  // bytes; false when the script ends inside one.
  bool mark_operations(std::size_t shared);

  bool has_previous_ = false;
  std::vector<char> key_;
  std::size_t key_size_ = 0;
  std::array<char, kMaxScriptSize + kSlack> script_{};
  std::size_t script_size_ = 0;
  // An edit operation (or the end of the script) begins at this byte. A
  // script that shares a prefix parses like the previous one up to there, so
  // only its own bytes are parsed again.
  std::array<bool, kMaxScriptSize + 2> starts_{};
};

}  // namespace vrz::language
