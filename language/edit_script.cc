/*
 * Rebuilds a pronunciation from a base phone sequence and a byte script. One pass copies untouched
 * base phones up to each operation's target, applies the operation, and finally copies what is
 * left of the base.
 */
#include "language/edit_script.h"

#include "language/dictionary_format.h"

namespace vrz::language {

namespace fmt = dictionary_format;

namespace {

enum class Operation { replace, insert, remove };

Operation operation_of(std::uint8_t first) {
  if (first >= fmt::kReplaceFirst && first < fmt::kInsertFirst) return Operation::replace;
  if (first >= fmt::kInsertFirst && first <= fmt::kInsertLast) return Operation::insert;
  // Bytes below the replace range and above the insert range both land here.
  return Operation::remove;
}

}  // namespace

bool is_complete_script(std::span<const std::uint8_t> script) {
  std::size_t at = 0;
  while (at < script.size()) at += edit_operation_length(script[at]);
  return at == script.size();
}

PhoneSequence apply_edit_script(const PhoneSequence& base, std::span<const std::uint8_t> script) {
  PhoneSequence out;
  std::size_t source = 0;   // base phones consumed (may pass the end after drops)
  std::size_t deleted = 0;  // base phones dropped so far
  std::size_t at = 0;
  while (at < script.size()) {
    const std::uint8_t first = script[at];
    const std::size_t length = edit_operation_length(first);
    if (at + length > script.size()) break;  // an operand missing at the end
    // With base 5, 6, 7 and script 0x01 0x82 0x04, the removal copies 5 and skips 6. The insert at
    // target 2 then counts one output and one deleted phone, so it copies nothing and appends 4,
    // giving 5, 4, 7.
    const std::size_t target = first & fmt::kTargetMask;
    while (deleted + out.size() < target && source < base.size()) out.push_back(base[source++]);
    switch (operation_of(first)) {
      case Operation::replace:
        ++source;
        out.push_back(script[at + 1]);
        break;
      case Operation::insert:
        out.push_back(script[at + 1]);
        break;
      case Operation::remove:
        ++source;
        ++deleted;
        break;
    }
    at += length;
  }
  while (source < base.size()) out.push_back(base[source++]);
  return out;
}

}  // namespace vrz::language
