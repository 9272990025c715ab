// voderurodazeze-packbuild SOURCE_DIR PACK_DIR: builds a language pack from
// its readable source directory.
#include <iostream>

#include "tools/packbuild/pack_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: voderurodazeze-packbuild SOURCE_DIR PACK_DIR\n";
    return 2;
  }
  try {
    const vrz::packbuild::PackSource source = vrz::packbuild::read_pack_source(argv[1]);
    for (const std::string& note : source.notes) std::cout << "voderurodazeze-packbuild: " << note << "\n";
    vrz::packbuild::write_pack(source, argv[2]);
  } catch (const vrz::packbuild::PackBuildError& e) {
    std::cerr << "voderurodazeze-packbuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
