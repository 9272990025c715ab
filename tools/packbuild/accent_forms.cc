/*
 * Derives non-rhotic pronunciations from the given ones. accent_phones finds the numbers of the
 * phones concerned in a phone table, and accent_forms uses them to rewrite each pronunciation and
 * append the result if it is new.
 */
#include "tools/packbuild/accent_forms.h"

#include <algorithm>
#include <string>

namespace vrz::packbuild {

std::optional<AccentPhones> accent_phones(const std::vector<std::string>& phone_table, std::vector<bool> vowel) {
  const auto number = [&](const char* name) -> std::optional<std::uint8_t> {
    const auto it = std::find(phone_table.begin(), phone_table.end(), name);
    if (it == phone_table.end()) return std::nullopt;
    return static_cast<std::uint8_t>(it - phone_table.begin());
  };
  const auto er = number("ER"), ah = number("AH"), r = number("R");
  // non_rhotic indexes vowel by phone number without a check, so there must be one flag per phone.
  if (!er || !ah || !r || vowel.size() != phone_table.size()) return std::nullopt;
  return AccentPhones{*er, *ah, *r, std::move(vowel)};
}

namespace {

Phones non_rhotic(const Phones& phones, const AccentPhones& accent) {
  Phones said;
  for (std::size_t i = 0; i < phones.size(); ++i) {
    const std::uint8_t p = phones[i];
    if (p == accent.er) {
      said.push_back(accent.ah);
      continue;
    }
    // Neighbours are read from the original phones, not from said. With AA and AH as vowels, K AA
    // R loses its R, while AA R AH keeps it.
    const bool after_vowel = i > 0 && accent.vowel[phones[i - 1]];
    const bool before_vowel = i + 1 < phones.size() && accent.vowel[phones[i + 1]];
    if (p == accent.r && after_vowel && !before_vowel) continue;
    said.push_back(p);
  }
  return said;
}

}  // namespace

std::vector<Phones> accent_forms(const std::vector<Phones>& pronunciations, const AccentPhones& phones) {
  std::vector<Phones> forms = pronunciations;
  for (const Phones& pronunciation : pronunciations) {
    Phones said = non_rhotic(pronunciation, phones);
    // The search includes forms already added, so two pronunciations that become alike add one
    // form.
    if (std::find(forms.begin(), forms.end(), said) == forms.end()) forms.push_back(std::move(said));
  }
  return forms;
}

}  // namespace vrz::packbuild
