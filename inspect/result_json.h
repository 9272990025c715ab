// The check, lint and sentence results as JSON, for scripts, CI and the
// studio's API: one object with the verdict and the problems, each with its
// severity, the property or rule that found it and its text (and, for lint,
// the file and line, what a misspelling may have meant, and the variants
// heard for each magic word); or the sentences with their meaning and count.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "inspect/network_check.h"
#include "inspect/sentence_list.h"
#include "lint/config_lint.h"

namespace vrz::inspect {

nlohmann::ordered_json check_json(const std::string& package_dir, const CheckResult& result);
nlohmann::ordered_json lint_json(const std::string& config_path, const lint::LintResult& result);
// "count" is null when there are infinitely many or the network is too large
// to follow; otherwise it may exceed the sentences listed.
nlohmann::ordered_json sentences_json(const std::string& package_dir, const SentenceListing& listing);

}  // namespace vrz::inspect
