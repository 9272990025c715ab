// The check and lint results as JSON, for scripts and CI: one object with the
// verdict and the problems, each with its severity, the property or rule that
// found it and its text (and, for lint, the file and line).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "inspect/network_check.h"
#include "lint/config_lint.h"

namespace vrz::inspect {

nlohmann::ordered_json check_json(const std::string& package_dir, const CheckResult& result);
nlohmann::ordered_json lint_json(const std::string& config_path, const lint::LintResult& result);

}  // namespace vrz::inspect
