/*
 * Takes a package's bytes, decoded form and check from its directory at construction. The
 * listening session waits for the first recording and serves the later ones too, one at a time.
 */
#include "studio/compiled_package.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/config_syntax.h"

namespace vrz::studio {
namespace {

std::map<std::string, std::string> read_files(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code error;
  // A directory that cannot be opened yields the end iterator, so the map stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

}  // namespace

// Initialisation follows the header's declaration order: package_ must stay declared before
// check_, which reads it.
CompiledPackage::CompiledPackage(CompileRequest request, const std::string& dir)
    : request_(std::move(request)), files_(read_files(dir)), package_(proof::load_package(dir)),
      check_(inspect::check_package(package_, stabilizer_word_list())) {}

std::variant<listen::Heard, listen::PackageProblem> CompiledPackage::hear(
    std::span<const std::int16_t> samples, std::chrono::steady_clock::time_point deadline) {
  // Held while hearing too, so time spent waiting here counts against the caller's deadline.
  std::lock_guard<std::mutex> lock(listening_);
  if (!session_) {
    // The session gets its own copy of the package. A problem is kept as well, so later recordings
    // get the same answer without another attempt.
    session_.emplace(listen::open_listening_session(std::make_unique<proof::Package>(package_),
                                                    listen::SessionOptions{}));
  }
  if (auto* problem = std::get_if<listen::PackageProblem>(&*session_)) return *problem;
  return std::get<listen::ListeningSession>(*session_).hear(samples, deadline);
}

}  // namespace vrz::studio
