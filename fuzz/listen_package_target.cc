// Fuzz target: a small package of an imported model's shape, its files
// damaged by the input's edits, opened by the listener (every reader, the
// consistency check, the model's conventions) and, when it opens, made to
// hear a fixed third of a second of sound. Input: edits of six bytes each:
// file, operation, a 16-bit position (low byte first), a value, and a second
// value for the operation that writes a 16-bit word.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "common/package_layout.h"
#include "fuzz/fuzz_support.h"
#include "listen/listening_session.h"
#include "proof/testing/test_package.h"

namespace {

constexpr std::size_t kEditSize = 6;

const std::map<std::string, std::string>& pristine_files() {
  static const std::map<std::string, std::string> files = [] {
    vrz::proof::test_files::TestPackage package = vrz::proof::test_files::everyday_package();
    package.network.streams = 3;
    package.vector_words = 13;
    const auto dir = vrz::fuzz::scratch_dir() / "listen-pristine";
    vrz::proof::test_files::write_test_package(dir, package);
    std::map<std::string, std::string> read;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      read[entry.path().filename().string()] = vrz::fuzz::read_file(entry.path());
    }
    return read;
  }();
  return files;
}

void apply_edit(std::string& bytes, const std::uint8_t* edit) {
  const std::size_t position = edit[2] | edit[3] << 8;
  switch (edit[1] % 4) {
    case 0:
      if (!bytes.empty()) bytes[position % bytes.size()] = static_cast<char>(edit[4]);
      break;
    case 1:
      bytes.resize(position % (bytes.size() + 1));
      break;
    case 2:  // a whole 16-bit word: counts, positions and references
      if (bytes.size() >= 2) {
        const std::size_t at = (position % (bytes.size() / 2)) * 2;
        bytes[at] = static_cast<char>(edit[4]);
        bytes[at + 1] = static_cast<char>(edit[5]);
      }
      break;
    default:
      bytes.append(position % 64 + 1, static_cast<char>(edit[4]));
      break;
  }
}

// A third of a second of a deterministic, never silent sound.
const std::vector<std::int16_t>& sound() {
  static const std::vector<std::int16_t> samples = [] {
    std::vector<std::int16_t> made(5333);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < made.size(); ++i) {
      state = state * 1664525u + 1013904223u;
      made[i] = static_cast<std::int16_t>(static_cast<int>(state >> 20) - 2048 + (i % 80 < 40 ? 3000 : -3000));
    }
    return made;
  }();
  return samples;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<std::string, std::string> files = pristine_files();
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file.first);
  for (std::size_t e = 0; e < size / kEditSize; ++e) {
    const std::uint8_t* edit = data + e * kEditSize;
    apply_edit(files[names[edit[0] % names.size()]], edit);
  }
  const auto dir = vrz::fuzz::scratch_dir() / "listen-package";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : files) vrz::fuzz::write_file(dir / name, bytes);

  auto session = vrz::listen::open_listening_session(dir.string(), {});
  if (auto* opened = std::get_if<vrz::listen::ListeningSession>(&session)) {
    opened->hear(sound());
    vrz::fuzz::note_complete_run();
  }
  return 0;
}
