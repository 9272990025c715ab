// Every package file decoded into a readable document: as JSON for scripts,
// or as indented text for people (the same document, so the two never
// disagree). A file that is missing or does not decode appears with that
// fact and, for the latter, the file and position where decoding stopped.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "proof/package.h"

namespace vrz::inspect {

using Document = nlohmann::ordered_json;

// only_file: one file's name, or every file when empty.
Document package_document(const proof::Package& package, const std::string& only_file = "");

// Objects as "key: value" lines indented by depth, lists of values on one
// line, lists of small records one record a line.
std::string document_text(const Document& document);

}  // namespace vrz::inspect
