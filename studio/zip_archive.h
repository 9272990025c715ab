// A package's files as one .zip in memory, for the browser to download and
// the user to unpack onto the card: every file at the archive's top level,
// in name order. Tested by studio_api_test.cc.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace vrz::studio {

struct ZipProblem {
  std::string message;
};

// files: name to bytes.
std::variant<std::string, ZipProblem> zip_files(const std::map<std::string, std::string>& files);

}  // namespace vrz::studio
