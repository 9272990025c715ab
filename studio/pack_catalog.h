// The language packs a studio offers, each under a short name: the
// directories given on its command line, or else the packs installed beside
// it. Requests name a pack by that name only, so no request can make the
// compiler read a directory the user did not offer. Tested by
// studio_api_test.cc.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vrz::studio {

struct Pack {
  std::string name;  // the directory's last part; "english (2)" for a second of that name
  std::string dir;
};

class PackCatalog {
 public:
  // Each directory must hold a pack's word list; otherwise the reason.
  static std::variant<PackCatalog, std::string> of_directories(const std::vector<std::string>& dirs);
  // The packs in the subdirectories of dir, in name order (none when it is missing).
  static PackCatalog installed_in(const std::string& dir);

  const std::vector<Pack>& packs() const { return packs_; }
  // The named pack; the first one for an empty name.
  const Pack* find(const std::string& name) const;

 private:
  void add(const std::string& dir);
  std::vector<Pack> packs_;
};

}  // namespace vrz::studio
