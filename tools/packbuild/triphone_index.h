// Finds the triphone of a model definition for a phone in its contexts and
// word position, backing off as the toolkit's decoder does when the model
// has no such triphone: the other word positions, then the phone without
// context.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "tools/packbuild/source_model.h"

namespace vrz::packbuild {

class TriphoneIndex {
 public:
  explicit TriphoneIndex(const ModelDefinition& definition);

  std::optional<std::uint32_t> find(std::uint8_t base, std::uint8_t left, std::uint8_t right,
                                    WordPosition position) const;
  // The entry to use and whether it is the triphone asked for.
  std::uint32_t nearest(std::uint8_t base, std::uint8_t left, std::uint8_t right, WordPosition position,
                        bool& exact) const;

 private:
  static std::uint32_t key(std::uint8_t base, std::uint8_t left, std::uint8_t right, WordPosition position) {
    return std::uint32_t{base} << 24 | std::uint32_t{left} << 16 | std::uint32_t{right} << 8 |
           static_cast<std::uint32_t>(position);
  }
  std::unordered_map<std::uint32_t, std::uint32_t> entries_;
};

}  // namespace vrz::packbuild
