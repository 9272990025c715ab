#include "netcomp/language_files.h"

namespace vrz::netcomp {

// Not built yet: loading always fails, so no run claims a success it did not have.
int load_language_files(LanguageData&, const std::string&, const std::string&, const std::string&,
                        const std::string&, int, int) {
  return 1;
}

void free_language_data(LanguageData&) {}

}  // namespace vrz::netcomp
