// voderurodazeze-packbuild SOURCE_DIR PACK_DIR: builds a language pack from
// its readable source directory.
#include <cstring>
#include <iostream>

#include "cmake/release_version.h"
#include "tools/packbuild/pack_builder.h"

namespace {

// The exit statuses; a bad command line is 3, as for the compiler, the
// inspector and the listener.
constexpr int kBuilt = 0;
constexpr int kSourceFault = 1;
constexpr int kBadCommandLine = 3;

constexpr const char* kUsage =
    "Usage: voderurodazeze-packbuild SOURCE_DIR PACK_DIR\n"
    "       voderurodazeze-packbuild --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << "Builds a language pack (the LRS-NN.bin files) from its readable source directory.\n"
              << kUsage;
    return kBuilt;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "voderurodazeze-packbuild " << vrz::kReleaseVersion << "\n";
    return kBuilt;
  }
  if (argc != 3) {
    std::cerr << kUsage;
    return kBadCommandLine;
  }
  try {
    const vrz::packbuild::PackSource source = vrz::packbuild::read_pack_source(argv[1]);
    for (const std::string& note : source.notes) std::cout << "voderurodazeze-packbuild: " << note << "\n";
    vrz::packbuild::write_pack(source, argv[2]);
  } catch (const vrz::packbuild::PackBuildError& e) {
    std::cerr << "voderurodazeze-packbuild: " << e.what() << "\n";
    return kSourceFault;
  }
  return kBuilt;
}
