// Inputs far beyond what a user writes, and pack files made to mislead: every
// run ends in its time with the stage's usual outcome, and its memory stays
// within a small multiple of what it was given.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "e2e/e2e_support.h"
#include "testutil/paths.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::e2e {
namespace {

namespace fs = std::filesystem;
using testutil::TempDir;

const std::string kEveryday = (testutil::source_root() / "examples" / "everyday.cfg").string();

// The memory a run may take for an input of input_bytes: a few copies of it
// (the file read whole, its lines, a key taken from a line, a message that
// quotes it as it grows). Where the address sanitizer keeps freed memory and
// its shadow, more of it is resident.
std::uint64_t memory_bound(std::uint64_t input_bytes) {
#if defined(__SANITIZE_ADDRESS__)
  return 10 * input_bytes + (512u << 20);
#else
  return 8 * input_bytes + (64u << 20);
#endif
}

// A run of a hostile input: killed if it has not ended after two minutes, a
// time no sound run comes near (ten under the sanitizers, whose debug builds
// take a minute for 50 million comment lines), and, but under the address
// sanitizer, which reserves vast address space up front, with an address
// space bounded by memory_bound, so that even memory set aside and never used
// counts.
ProgramRun bounded_compile(const TempDir& dir, const std::vector<std::string>& args,
                           std::uint64_t input_bytes) {
  RunConditions bounds;
#if defined(__SANITIZE_ADDRESS__)
  bounds.kill_after = std::chrono::minutes(10);
#else
  bounds.kill_after = std::chrono::minutes(2);
  bounds.address_space_limit = memory_bound(input_bytes);
#endif
  ProgramRun run = run_program(compiler_program(), args, dir.path(), bounds);
  EXPECT_EQ(run.signal, 0) << "the run did not end in its time, or crashed";
  EXPECT_LT(static_cast<std::uint64_t>(run.peak_memory_kib) * 1024, memory_bound(input_bytes));
  return run;
}

// Writes the everyday example, a beginning, a piece of text repeat times
// over and an ending, without ever holding the whole file in memory.
std::string write_large_config(const TempDir& dir, const std::string& beginning,
                               const std::string& piece, std::size_t repeat,
                               const std::string& ending) {
  const std::string path = dir.file("large.cfg");
  std::ofstream out(path, std::ios::binary);
  out << testutil::read_file(kEveryday) << beginning;
  // Whole megabytes of pieces at a time, then the rest piece by piece.
  const std::size_t per_chunk = std::max<std::size_t>(1, (1u << 20) / piece.size());
  std::string chunk;
  for (std::size_t i = 0; i < per_chunk; ++i) chunk += piece;
  std::size_t left = repeat;
  for (; left >= per_chunk; left -= per_chunk) out << chunk;
  for (; left > 0; --left) out << piece;
  out << ending;
  return path;
}

// A configuration of 100 MB: lines the reader drops (blank, white space,
// comments) after the everyday example give its package; a key or a command
// of 100 MB gives the usual error, quoting it. Memory grows with the file,
// not beyond.
TEST(HostileInputs, HundredMegabyteConfiguration) {
  constexpr std::size_t kSize = 100u << 20;
  const struct {
    const char* name;
    std::string beginning, piece;
    std::size_t repeat;
    std::string ending;
    int status;
    std::string message_start;
  } cases[] = {
      {"blank lines", "", "\n", kSize, "", 0, ""},
      {"white space lines", "", " \t\r\n", kSize / 4, "", 0, ""},
      {"comment lines", "", "# " + std::string(61, 'c') + "\n", kSize / 64, "", 0, ""},
      {"short comment lines", "", "#\n", kSize / 2, "", 0, ""},
      {"one key", "__", "X", kSize, ":\n", 11, "Unkown Option or Keyword >__XXXX"},
      {"one command", "__COMMAND11:\n", "light on ", kSize / 9, "\n", 8,
       "Too long word-sequence (Max 5 words):  LIGHT ON LIGHT ON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string config = write_large_config(dir, c.beginning, c.piece, c.repeat, c.ending);
    const ProgramRun run =
        bounded_compile(dir, {"-d", demo_pack().string(), "-c", config}, fs::file_size(config));
    EXPECT_EQ(run.status, c.status) << run.out.substr(0, 1000);
    if (c.status == 0) {
      EXPECT_TRUE(run.out.ends_with(kClosing)) << run.out;
    } else {
      EXPECT_NE(run.out.find("\n  ! Error: " + c.message_start), std::string::npos)
          << run.out.substr(0, 1000);
      EXPECT_TRUE(run.out.ends_with(" EC:" + std::to_string(c.status) +
                                    "\n\n VoderuRodazeze has is ended with errors.\n"));
      EXPECT_FALSE(fs::exists(dir.path() / "SD"));
    }
  }
}

// A word of 1 MB in the pack's word list: a configuration that does not use
// it compiles as with the demo pack; one that does fails in the network
// compiler, whose names are short.
TEST(HostileInputs, MegabyteLineInThePackWordList) {
  TempDir dir;
  const std::string long_word(1u << 20, 'W');
  const std::string pack = demo_variant(dir, "pack", [&](packbuild::PackSource& source) {
    source.words += long_word + "\n";
  });
  const ProgramRun plain = compile(dir, {"-d", demo_pack().string(), "-c", kEveryday, "-s", "A"});
  ASSERT_EQ(plain.status, 0) << plain.out;
  const ProgramRun run = bounded_compile(dir, {"-d", pack, "-c", kEveryday, "-s", "B"}, 1u << 20);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, plain.out);
  const auto a = directory_files(dir.path() / "A");
  const auto b = directory_files(dir.path() / "B");
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].first != "boot5500.bin") {
      EXPECT_EQ(a[i], b[i]);
    }
  }

  dir.write("long.cfg", testutil::read_file(kEveryday) + "__COMMAND11:\n" + long_word + "\n");
  const ProgramRun uses =
      bounded_compile(dir, {"-d", pack, "-c", "long.cfg", "-s", "C"}, 2u << 20);
  EXPECT_EQ(uses.status, 1);
  EXPECT_TRUE(uses.out.ends_with(" ! Grammar doesnot fit to pre-learned vocabulary\n"))
      << uses.out.substr(0, 2000);
  EXPECT_FALSE(fs::exists(dir.path() / "C"));
}

// The first entry of the dictionary claims the start of a previous key,
// where there is none: the load fails, and no package is begun.
TEST(HostileInputs, DictionaryPrefixBeforeTheFirstEntry) {
  TempDir dir;
  const std::string pack = demo_variant(dir, "pack", [](packbuild::PackSource&) {});
  std::string dictionary = testutil::read_file(pack + "/LRS-12.bin");
  ASSERT_GT(dictionary.size(), 5u);
  // A 32-bit little-endian length, the leading separator, the first entry.
  ASSERT_EQ(static_cast<unsigned char>(dictionary[4]), 0xFF);
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(dictionary[i]);
  ASSERT_EQ(length, dictionary.size() - 4);
  ++length;
  for (int i = 0; i < 4; ++i) dictionary[i] = static_cast<char>(length >> (8 * i) & 0xFF);
  dictionary.insert(5, 1, '\xFE');  // the first two bytes of the previous key
  packbuild::write_pack_file(pack, "LRS-12.bin", dictionary);

  const ProgramRun run = compile(dir, {"-d", pack, "-c", kEveryday});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kBanner + kWarranty + "Files missing\n");
  EXPECT_FALSE(fs::exists(dir.path() / "SD"));
}

// A pack file that is a pipe fails like a missing one and never blocks the
// run: the lexicon, the extension table, a boot file, and the optional
// compound list, which is then simply absent.
TEST(HostileInputs, PackFilesThatAreNoRegularFilesCountAsMissing) {
  RunConditions bounds;
  bounds.kill_after = std::chrono::seconds(60);
  for (const char* name : {"LRS-12.bin", "LRS-43.bin", "LRS-15.bin", "LRS-22.bin"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string pack = demo_variant(dir, "pack", [](packbuild::PackSource&) {});
    fs::remove(pack + "/" + name);
    // Both runs write into SD, which the error stream of a failed run names.
    const ProgramRun missing = run_program(compiler_program(), {"-d", pack, "-c", kEveryday, "-s", "SD"},
                                           dir.path(), bounds);
    ASSERT_EQ(::mkfifo((pack + "/" + name).c_str(), 0600), 0);
    const ProgramRun pipe = run_program(compiler_program(), {"-d", pack, "-c", kEveryday, "-s", "SD"},
                                        dir.path(), bounds);
    EXPECT_EQ(pipe.signal, 0) << "the run blocked on the pipe";
    EXPECT_EQ(pipe.status, missing.status);
    EXPECT_EQ(pipe.err, missing.err);
  }
}

// The configuration keeps working from a pipe.
TEST(HostileInputs, ConfigurationFromAPipe) {
  TempDir dir;
  const ProgramRun run = run_program(
      "/bin/sh", {"-c", "cat '" + kEveryday + "' | '" + compiler_program().string() + "' -d '" +
                            demo_pack().string() + "' -c /dev/stdin -s SD"},
      dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(fs::exists(dir.path() / "SD" / "boot5521.bin"));
}

#if !defined(__SANITIZE_ADDRESS__)
// Running out of memory ends the run with one line on the error stream and
// status 1, never an abort, and the earlier package stays as it was. A word
// list of 64 MiB cannot be read within 48 MiB of address space.
TEST(HostileInputs, OutOfMemoryIsStatusOneWithItsLine) {
  TempDir dir;
  ASSERT_EQ(compile(dir, {"-d", demo_pack().string(), "-c", kEveryday, "-s", "SD"}).status, 0);
  const auto earlier = directory_files(dir.path() / "SD");
  const std::string words = dir.file("words.txt");
  {
    std::ofstream out(words, std::ios::binary);
    const std::string line = std::string(63, 'W') + "\n";
    for (int i = 0; i < (1 << 20); ++i) out << line;
  }
  RunConditions bounds;
  bounds.kill_after = std::chrono::minutes(2);
  bounds.address_space_limit = std::uint64_t{48} << 20;
  const ProgramRun run = run_program(
      compiler_program(), {"-d", demo_pack().string(), "-c", kEveryday, "-s", "SD", "-w", words},
      dir.path(), bounds);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Out of memory\n");
  EXPECT_EQ(directory_files(dir.path() / "SD"), earlier);
}
#endif

}  // namespace
}  // namespace vrz::e2e
